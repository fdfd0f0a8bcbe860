#pragma once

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

class ChampTexte;

// The form's own checks, each a field, whether it is refused and why, in
// order: the first refused shows its message under its field, which takes the
// cursor, and the line of the request's error is cleared. True when none is
// refused. The marks of an earlier refusal go first.
struct ControleChamp
{
    ChampTexte *champ;
    bool refuse;
    QString message;
};
bool controlerFormulaire(QWidget *page, EtatFormulaire &etat, const std::function<void()> &reconstruire,
                         std::initializer_list<ControleChamp> controles);

QCoro::Task<> envoyerFormulaire(QPointer<QWidget> page, EtatFormulaire &etat, std::function<void()> reconstruire,
                                std::function<QCoro::Task<>()> requete);
