#pragma once

#include <QString>

#include <exception>

// The French sentence the screens show for any failure.
QString messageUtilisateur(const std::exception &erreur);

// The text of a failure caught whole: a refusal's own message (the system's
// refusals carry theirs), else as messageUtilisateur.
QString messageEchec(const std::exception_ptr &echec);
