/*
 * Lays out the common entry dialog and runs its confirmation in steps. The confirm button calls
 * the virtual _valider, which by default calls accept; accept clears the old error marks, runs the
 * callback given to ouvrirPour if there is one, and closes only if that agrees. A dialog opened
 * without ouvrirPour has no callback and closes at once.
 */
#include "ui/commun/dialogue_saisie.h"

#include "domain/monnaie.h"
#include "socle/base/traduction.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigateur.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

DialogueSaisie::DialogueSaisie(const QString &nom, const QString &titre, QWidget *parent,
                               const Confirmation &confirmation)
    : QDialog(parent)
    , _champs(new QVBoxLayout)
{
    setObjectName(nom);
    setWindowTitle(titre);
    setModal(true);
    setMinimumWidth(420);

    auto *entete = new QLabel(titre);
    entete->setObjectName(QStringLiteral("titreDialogue"));
    entete->setTextFormat(Qt::PlainText);
    auto *annuler = new QPushButton(traduction::tr(QStringLiteral("Annuler")));
    annuler->setObjectName(QStringLiteral("annuler"));
    donnerRole(annuler, Role::texte);
    // Without this, "Annuler" would take over Enter while it has the focus; Enter is meant for the
    // confirm button, the default one.
    annuler->setAutoDefault(false);
    auto *enregistrer = new QPushButton(confirmation.libelle);
    enregistrer->setObjectName(confirmation.nom);
    donnerRole(enregistrer, Role::primaire);
    enregistrer->setDefault(true);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(enregistrer, &QPushButton::clicked, this, [this] { _valider(); });

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(annuler);
    boutons->addWidget(enregistrer);
    _champs->setSpacing(12);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(24, 22, 24, 18);
    disposition->setSpacing(14);
    disposition->addWidget(entete);
    disposition->addLayout(_champs);
    disposition->addLayout(boutons);
}

void DialogueSaisie::ajouter(QWidget *element)
{
    _champs->addWidget(element);
}

void DialogueSaisie::ouvrirPour(QWidget *page, std::function<bool()> enregistrer)
{
    _page = page;
    _enregistrer = std::move(enregistrer);
    // The dialog deletes itself after any ending, accepted or not, so a caller must not keep a
    // plain pointer to it past that point.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    open();
}

void DialogueSaisie::accept()
{
    // What enregistrer refuses this time is marked again.
    for (QLineEdit *zone : findChildren<QLineEdit *>())
        marquerRefus(zone, false);
    for (ChampTexte *champ : findChildren<ChampTexte *>())
        champ->definirErreur(std::nullopt);
    // The order of the tests matters: enregistrer runs only if one was given and the page is still
    // shown. If the page has gone, nothing is saved and the dialog simply closes.
    if (_enregistrer && estAffichee(_page) && !_enregistrer())
        return;
    QDialog::accept();
}

void DialogueSaisie::refuser(ChampTexte *champ, const QString &message)
{
    for (ChampTexte *autre : findChildren<ChampTexte *>())
        if (autre != champ && autre->erreur())
            autre->definirErreur(std::nullopt);
    champ->refuser(message);
}

std::optional<qint64> DialogueSaisie::montantLu(const QString &nom, const Monnaie &monnaie, const QString &refus)
{
    // nom must be the object name of a ChampTexte already added to this dialog, since the pointer
    // found is used without a test.
    auto *champ = findChild<ChampTexte *>(nom);
    const std::optional<qint64> montant = monnaie.analyser(champ->texte());
    if (!montant)
        refuser(champ, refus);
    return montant;
}
