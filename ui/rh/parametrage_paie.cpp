/*
 * Builds the payroll settings as one scrolling column: an introduction, then the contributions and
 * the tax brackets, each under a heading with an add button. Two subscriptions copy their table
 * into a member list and ask _monnaie to rebuild, and _construire then redraws both sections from
 * those lists with the currency it is handed. Adding and editing go through the dialogs, deleting
 * goes straight to the payroll service. No handler changes the lists itself: a saved or deleted
 * row shows up when its table's subscription fires.
 */
#include "ui/rh/parametrage_paie.h"

#include "data/paie/paie_taux.h"
#include "data/requete_surveillee.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/confirmer.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/executer.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/rh/formulaires_paie.h"
#include "ui/rh/paie_de.h"
#include "ui/commun/avec_monnaie.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *grise(const QString &nom, const QString &texte)
{
    QLabel *etiquette = texteSimple(nom, Role::secondaire, texte);
    etiquette->setWordWrap(true);
    return etiquette;
}

// A missing rate reads "-", which keeps it apart from a stored rate of zero, formatted as a
// number.
QString taux(const std::optional<qint64> &milli)
{
    return milli ? texteTauxMilli(*milli) : QStringLiteral("-");
}

// LigneCompte expects an icon; these rows have none, so it gets an empty pixmap and its icon label
// is hidden.
LigneCompte *ligneParametre(const QString &nom, const QString &titre, const QString &sousTitre)
{
    auto *ligne = new LigneCompte(QPixmap(), titre, sousTitre);
    ligne->setObjectName(nom);
    ligne->icone()->hide();
    return ligne;
}

} // namespace

// The builder given to _monnaie reads both lists, so a build that runs before the subscriptions
// deliver shows the two "none yet" messages.
ParametragePaie::ParametragePaie(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _monnaie(new AvecMonnaie(session, [this](const Monnaie &monnaie) { return _construire(monnaie); }))
{
    setObjectName(QStringLiteral("parametrage"));
    auto *defilement = new QScrollArea;
    // The content follows the width of the viewport, which lets the word-wrapped labels break
    // their lines instead of forcing a sideways scroll.
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of _monnaie; the member is a plain pointer for asking for
    // rebuilds.
    defilement->setWidget(_monnaie);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(defilement);

    PaieService &paie = paieDe(session);
    // The list is stored before the rebuild is asked for, because _construire receives just the
    // currency and finds the rows in the members.
    _suiviCotisations = paie.observerCotisations([this](const std::vector<CotisationLocale> &cotisations) {
        _listeCotisations = cotisations;
        _monnaie->reconstruire();
    });
    _suiviBareme = paie.observerBareme([this](const std::vector<BaremeItsLocal> &tranches) {
        _tranches = tranches;
        _monnaie->reconstruire();
    });
}

ParametragePaie::~ParametragePaie() = default;

// Returns a new widget at each call, with no state kept from the previous one. The handlers
// capture the currency by value, since the reference may be gone by the time a button is clicked.
QWidget *ParametragePaie::_construire(const Monnaie &monnaie)
{
    auto *corps = new QWidget;
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(10);
    colonne->addWidget(grise(QStringLiteral("intro"),
                             QStringLiteral("Rien n'est figé : adaptez les cotisations et le barème ITS à votre pays. "
                                            "Le serveur les applique au calcul des bulletins.")));
    colonne->addWidget(_entete(QStringLiteral("enteteCotisations"), QStringLiteral("Cotisations sociales"),
                               [this, monnaie] { FormCotisation::ouvrir(this, _session, monnaie); }));
    colonne->addWidget(_cotisations(monnaie));
    colonne->addWidget(_entete(QStringLiteral("enteteBareme"), QStringLiteral("Barème ITS (par tranches)"),
                               [this, monnaie] { FormTranche::ouvrir(this, _session, monnaie); }));
    colonne->addWidget(_bareme(monnaie));
    colonne->addStretch(1);
    return corps;
}

// Leaves the action to the caller, so both sections share the same heading; the object name passed
// in tells them apart.
QWidget *ParametragePaie::_entete(const QString &nom, const QString &titre, std::function<void()> ajouter)
{
    auto *entete = new QWidget;
    entete->setObjectName(nom);
    auto *rangee = new QHBoxLayout(entete);
    rangee->setContentsMargins(0, 8, 0, 0);
    QLabel *texte = texteSimple(QStringLiteral("titreSection"), Role::texte, titre);
    texte->setStyleSheet(QStringLiteral("font-size: 15pt; font-weight: 700;"));
    rangee->addWidget(texte, 1);
    auto *bouton = new QToolButton;
    bouton->setObjectName(QStringLiteral("ajouter"));
    bouton->setText(QStringLiteral("Ajouter"));
    bouton->setIcon(icones::icone(icones::Forme::ajout, QColor::fromRgba(couleurs::marine)));
    bouton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bouton->setAutoRaise(true);
    // The theme's tool buttons are white, for the title bar.
    bouton->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(couleurs::marine).name()));
    bouton->setCursor(Qt::PointingHandCursor);
    // The page is the context of the connection, so the action cannot run once the page is
    // destroyed.
    connect(bouton, &QToolButton::clicked, this, std::move(ajouter));
    rangee->addWidget(bouton);
    return entete;
}

// One row per contribution, inactive ones included and marked in the title. Clicking the row opens
// its form, and the button at its end deletes it.
QWidget *ParametragePaie::_cotisations(const Monnaie &monnaie)
{
    if (_listeCotisations.empty())
        return grise(QStringLiteral("aucuneCotisation"), QStringLiteral("Aucune cotisation. Ajoutez CNPS, CMU, FDFP..."));
    std::vector<QWidget *> lignes;
    for (const CotisationLocale &cotisation : _listeCotisations) {
        QString sousTitre = QStringLiteral("Salarié ") + taux(cotisation.tauxEmployeMilli())
                            + QStringLiteral("  -  employeur ") + taux(cotisation.tauxEmployeurMilli())
                            + QStringLiteral("  -  assiette ") + cotisation.baseRetenue();
        // Tests whether a ceiling is present, not its amount: without one the subtitle stops at
        // the base.
        if (cotisation.plafondMineur())
            sousTitre += QStringLiteral("  -  plafond ") + monnaie.formater(*cotisation.plafondMineur());
        LigneCompte *ligne = ligneParametre(QStringLiteral("cotisation"),
                                            cotisation.code() + QStringLiteral("  -  ") + cotisation.libelle()
                                                + (cotisation.actif() ? QString() : QStringLiteral(" (inactive)")),
                                            sousTitre);
        QToolButton *supprimer = lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer,
                                                             QStringLiteral("Supprimer"));
        // Copies for the click handler: a rebuild can replace _listeCotisations, and the
        // references into it, before the button is used.
        const QString uuid = cotisation.uuid();
        const QString libelle = cotisation.libelle();
        connect(supprimer, &QToolButton::clicked, this, [this, uuid, libelle] {
            lancerAction(this, [this, uuid, libelle] { return _supprimerCotisation(uuid, libelle); });
        });
        ligne->ajouterFin(supprimer);
        // The form receives the whole contribution as it was when the row was built; a later
        // change in the table rebuilds the row with a fresh copy.
        connect(ligne, &LigneCompte::clicked, this,
                [this, monnaie, cotisation] { FormCotisation::ouvrir(this, _session, monnaie, cotisation); });
        lignes.push_back(ligne);
    }
    return lignes_referentiels::liste(lignes);
}

// One row per bracket, in the order of _tranches.
QWidget *ParametragePaie::_bareme(const Monnaie &monnaie)
{
    if (_tranches.empty())
        return grise(QStringLiteral("aucuneTranche"), QStringLiteral("Aucune tranche : l'ITS sera nul."));
    std::vector<QWidget *> lignes;
    for (const BaremeItsLocal &tranche : _tranches) {
        // A bracket without a maximum is open-ended: its title is the formatted minimum followed
        // by " -> et plus".
        const QString titre = monnaie.formater(tranche.trancheMinMineur()) + QStringLiteral(" -> ")
                              + (tranche.trancheMaxMineur() ? monnaie.formater(*tranche.trancheMaxMineur())
                                                            : QStringLiteral("et plus"));
        QString sousTitre = QStringLiteral("Taux ") + texteTauxMilli(tranche.tauxMilli());
        // Amounts are in minor units, so 1 is the smallest that counts; a deductible part of 0 is
        // left out of the subtitle.
        if (tranche.partDeductibleMineur() >= 1)
            sousTitre += QStringLiteral("  -  part déductible ") + monnaie.formater(tranche.partDeductibleMineur());
        LigneCompte *ligne = ligneParametre(QStringLiteral("tranche"), titre, sousTitre);
        QToolButton *supprimer = lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer,
                                                             QStringLiteral("Supprimer"));
        const QString uuid = tranche.uuid();
        // Runs without a question, unlike a contribution's deletion, so it needs no coroutine and
        // no check that the page is still there.
        connect(supprimer, &QToolButton::clicked, this,
                [this, uuid] { executer(this, _session, [&] { paieDe(_session).supprimerTranche(uuid); }); });
        ligne->ajouterFin(supprimer);
        connect(ligne, &LigneCompte::clicked, this,
                [this, monnaie, tranche] { FormTranche::ouvrir(this, _session, monnaie, tranche); });
        lignes.push_back(ligne);
    }
    return lignes_referentiels::liste(lignes);
}

// Both texts are taken by value so that they live in the coroutine while the question is open,
// even if a rebuild removes the row that asked. The label is the dialog's message, so the user
// sees which contribution goes.
QCoro::Task<> ParametragePaie::_supprimerCotisation(QString uuid, QString libelle)
{
    // Watches the page across the wait; if it is no longer displayed, the deletion is dropped even
    // when the answer was yes.
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Supprimer cette cotisation ?"), libelle);
    if (!confirme || !estAffichee(moi))
        co_return;
    executer(this, _session, [&] { paieDe(_session).supprimerCotisation(uuid); });
}
