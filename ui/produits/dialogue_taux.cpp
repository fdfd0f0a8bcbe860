#include "ui/produits/dialogue_taux.h"

#include "src/widgets/champ_texte.h"
#include "ui/referentiels/formats_referentiels.h"

#include <QLineEdit>
#include <QPointer>

#include <QCoro/QCoroSignal>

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
    QPointer<DialogueTaux> dialogue(new DialogueTaux(page->window()));
    dialogue->open();
    co_await qCoro(dialogue.data(), &QDialog::finished);
    if (!dialogue)
        co_return std::nullopt;
    const std::optional<double> resultat = dialogue->_resultat;
    dialogue->deleteLater();
    co_return resultat;
}
