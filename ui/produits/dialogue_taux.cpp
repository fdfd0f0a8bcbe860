/*
 * Asks for one percentage in a modal dialog and gives it to the coroutine that waits for it.
 * _valider sets _resultat just before it accepts, so a dialog left any other way yields none.
 */
#include "ui/produits/dialogue_taux.h"

#include "ui/commun/modale.h"
#include "socle/widgets/champ_texte.h"
#include "ui/referentiels/formats_referentiels.h"

#include <QLineEdit>
#include <QPointer>

DialogueTaux::DialogueTaux(QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueTaux"), QStringLiteral("Nouveau taux de TVA"), parent,
                     {.libelle = QStringLiteral("Ajouter"), .nom = QStringLiteral("ajouter")})
    , _taux(new ChampTexte(QStringLiteral("Taux (%)")))
{
    _taux->setObjectName(QStringLiteral("taux"));
    _taux->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    ajouter(_taux);
    _taux->champ()->setFocus();
}

void DialogueTaux::_valider()
{
    const auto taux = tauxSaisi(_taux->texte());
    if (!taux || *taux < 0 || *taux > 100) {
        refuser(_taux, QStringLiteral("Taux invalide (0 à 100)."));
        return;
    }
    _resultat = taux;
    accept();
}

QCoro::Task<std::optional<double>> DialogueTaux::demander(QWidget *page)
{
    // The dialog is a child of the page's window and can be destroyed during the wait; that
    // outcome returns before _resultat is read.
    QPointer<DialogueTaux> dialogue(new DialogueTaux(page->window()));
    if (co_await modale(dialogue) == FinModale::disparue)
        co_return std::nullopt;
    co_return dialogue->_resultat;
}
