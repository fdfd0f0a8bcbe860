/*
 * Asks for a password in a modal dialog and keeps it for the caller to read. Enter in the field
 * and the Continuer button both end in _valider, which stores the text and accepts; Annuler
 * rejects and stores nothing. The caller reads motDePasse() once the dialog has closed.
 */
#include "ui/compte/dialogue_mot_de_passe.h"

#include "socle/widgets/orvantis_password_field.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

DialogueMotDePasse::DialogueMotDePasse(QWidget *parent)
    : QDialog(parent)
    , _champ(new OrvantisPasswordField(QStringLiteral("Mot de passe"), OrvantisPasswordField::ActionClavier::termine,
                                       [this](const QString &) { _valider(); }))
{
    setObjectName(QStringLiteral("activerEmpreinte"));
    setWindowTitle(QStringLiteral("Activer l'empreinte"));
    setModal(true);
    setMinimumWidth(420);

    auto *titre = new QLabel(windowTitle());
    titre->setObjectName(QStringLiteral("titreDialogue"));
    titre->setTextFormat(Qt::PlainText);
    auto *explication = texteSimple(QStringLiteral("explication"), Role::texte,
                                    QStringLiteral("Confirmez votre mot de passe une fois. Il n'est jamais enregistré "
                                                   "sur cet appareil : ensuite votre empreinte suffit."));
    _champ->setObjectName(QStringLiteral("motDePasse"));

    auto *annuler = new QPushButton(QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("annuler"));
    donnerRole(annuler, Role::texte);
    auto *continuer = new QPushButton(QStringLiteral("Continuer"));
    continuer->setObjectName(QStringLiteral("continuer"));
    donnerRole(continuer, Role::texte);
    // Enter belongs to the password field, which validates by itself.
    annuler->setAutoDefault(false);
    // Push buttons in a QDialog are auto-default unless told otherwise, so one Enter could both
    // validate the field and click a button.
    continuer->setAutoDefault(false);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(continuer, &QPushButton::clicked, this, &DialogueMotDePasse::_valider);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(annuler);
    boutons->addWidget(continuer);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(24, 22, 24, 18);
    disposition->setSpacing(14);
    disposition->addWidget(titre);
    disposition->addWidget(explication);
    disposition->addWidget(_champ);
    disposition->addLayout(boutons);
    // Focus given to the dialog goes to the field, so typing can start at once.
    setFocusProxy(_champ);
}

void DialogueMotDePasse::_valider()
{
    // Taken as typed: a password of spaces is a password.
    const QString texte = _champ->texte();
    // An empty field leaves the dialog open with no message; accepting it would hand over an empty
    // password as if one had been typed.
    if (texte.isEmpty())
        return;
    // Stored before accept(), whose signals may already lead a listener to read motDePasse().
    _motDePasse = texte;
    accept();
}
