#include "dialogue_taux.h"

#include "champ_texte.h"
#include "orvantis_theme.h"
#include "referentiels/formats_referentiels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

DialogueTaux::DialogueTaux(QWidget *parent)
    : QDialog(parent)
    , _taux(new ChampTexte(QStringLiteral("Taux (%)")))
{
    setObjectName(QStringLiteral("dialogueTaux"));
    const QString titre = QStringLiteral("Nouveau taux de TVA");
    setWindowTitle(titre);
    setModal(true);
    setMinimumWidth(420);
    auto *entete = new QLabel(titre);
    entete->setObjectName(QStringLiteral("titreDialogue"));
    entete->setTextFormat(Qt::PlainText);
    _taux->setObjectName(QStringLiteral("taux"));
    _taux->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(_taux->champ(), &QLineEdit::returnPressed, this, &DialogueTaux::_valider);

    auto *annuler = new QPushButton(QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("annuler"));
    donnerRole(annuler, Role::texte);
    annuler->setAutoDefault(false);
    auto *ajouter = new QPushButton(QStringLiteral("Ajouter"));
    ajouter->setObjectName(QStringLiteral("ajouter"));
    donnerRole(ajouter, Role::primaire);
    ajouter->setAutoDefault(false);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(ajouter, &QPushButton::clicked, this, &DialogueTaux::_valider);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(annuler);
    boutons->addWidget(ajouter);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(24, 22, 24, 18);
    disposition->setSpacing(14);
    disposition->addWidget(entete);
    disposition->addWidget(_taux);
    disposition->addLayout(boutons);
    _taux->champ()->setFocus();
}

void DialogueTaux::_valider()
{
    const auto taux = tauxSaisi(_taux->texte());
    if (!taux || *taux < 0 || *taux > 100) {
        _taux->definirErreur(QStringLiteral("Taux invalide (0 a 100)."));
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
