#pragma once

#include <QString>

#include <exception>

// The French sentence the screens show for any failure.
QString messageUtilisateur(const std::exception &erreur);
