#pragma once

#include "socle/widgets/champ_texte.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// One request of a form page: the page is busy while it lasts and gets the
// request's French error to show. The page may close meanwhile: its state is
// touched only while it is still shown, and the request checks the same
// before it goes on after its own waits.
struct EtatFormulaire
{
    bool occupe = false;
    std::optional<QString> erreur;
};

// The form's own checks (see controlerChamps): on a refusal, the line of the
// request's error is cleared too.
bool controlerFormulaire(QWidget *page, EtatFormulaire &etat, const std::function<void()> &reconstruire,
                         std::initializer_list<ControleChamp> controles);

QCoro::Task<> envoyerFormulaire(QPointer<QWidget> page, EtatFormulaire &etat, std::function<void()> reconstruire,
                                std::function<QCoro::Task<>()> requete);
