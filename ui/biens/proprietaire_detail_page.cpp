/*
 * Shows one owner with the balance due and the payouts made, and offers to edit, delete or pay
 * out. Three watches drive it: one on the owner's row, one on the payouts and one on the tables
 * behind the balance. Each rebuilds the body once the page is loaded, the last two after running
 * _calculerSolde(). _corps() only displays the stored state, and the actions write through the
 * service without changing that state themselves, so their effects come back through the watches.
 */
#include "ui/biens/proprietaire_detail_page.h"

#include "domain/format_fr.h"
#include "biens/biens_service.h"
#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/contexte_bien.h"
#include "ui/biens/dialogue_reversement.h"
#include "ui/commun/elements_fiche.h"
#include "ui/commun/formats_biens.h"
#include "ui/biens/formats_pages.h"
#include "ui/biens/proprietaire_form_page.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/executer.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

} // namespace

ProprietaireDetailPage::ProprietaireDetailPage(SessionController &session, QString uuid, QWidget *parent)
    : PageChargee(QString(), parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _monnaie(Monnaie::parDefaut())
    , _modifier(boutonTitre(QStringLiteral("modifier"), icones::Forme::stylo, QColor(couleurs::surCouleur), QStringLiteral("Modifier")))
    , _supprimerBouton(boutonTitre(QStringLiteral("supprimer"), icones::Forme::supprimer, QColor(couleurs::rouge),
                                   QStringLiteral("Supprimer")))
{
    setObjectName(QStringLiteral("proprietaireDetail"));
    page()->placerSousTitre(new BandeauSynchro(session));
    // The button does nothing once the owner is gone. Otherwise the form gets the row as it stands
    // at the click.
    connect(_modifier, &QToolButton::clicked, this, [this] {
        if (_proprietaire)
            NavigationGlobale::empiler(new ProprietaireFormPage(_session, _proprietaire));
    });
    connect(_supprimerBouton, &QToolButton::clicked, this,
            [this] { lancerAction(this, [this] { return _supprimer(); }); });
    page()->ajouterAction(_modifier);
    page()->ajouterAction(_supprimerBouton);

    AppDatabase &db = *session.db();
    const auto &table = db.proprietairesLocaux();
    // The condition on the uuid selects this owner alone, so the first row is the one wanted.
    _surveillances.push_back(db.surveiller(table, {.condition = table.uuid().egal(_uuid)},
                                           [this](const std::vector<ProprietaireLocal> &lignes) {
                                               // An empty result means the owner does not exist or
                                               // no longer does; construireCorps() then replaces
                                               // the page with a message.
                                               _proprietaire = lignes.empty() ? std::nullopt
                                                                              : std::optional(lignes.front());
                                               // Rows may arrive before loading has ended. They are
                                               // then only stored, and the first body is built from
                                               // them later.
                                               if (estChargee())
                                                   reconstruire();
                                           }));
    _surveillances.push_back(
        biensDe(session).observerReversements(_uuid, [this](const std::vector<ReversementLocal> &reversements) {
            _reversements = reversements;
            if (estChargee()) {
                // A payout changes what is still owed, and the balance has to be computed before
                // the rebuild because _corps() reads _solde.
                _calculerSolde();
                reconstruire();
            }
        }));
    // Whatever the balance reads: a rent collected, a lease, a property, a
    // payout or the rate changed, here or by the pull.
    _surveillances.push_back(db.surveiller(QStringLiteral("SELECT 1"), {},
                                           {QStringLiteral("echeances_loyer_locales"), QStringLiteral("biens_locaux"),
                                            QStringLiteral("locations_biens_locales"),
                                            QStringLiteral("reversements_locaux"), QStringLiteral("proprietaires_locaux")},
                                           [this](const auto &) {
                                               // The row itself is ignored: the constant query
                                               // exists only to be run again when one of the listed
                                               // tables changes, and the figures are read by
                                               // _calculerSolde().
                                               if (estChargee()) {
                                                   _calculerSolde();
                                                   reconstruire();
                                               }
                                           }));
}

// Defined here because the header only declares RequeteSurveillee, and destroying the vector of
// unique_ptr needs its complete type.
ProprietaireDetailPage::~ProprietaireDetailPage() = default;

// The rights are read once per load and reused by later rebuilds, unlike the balance, which the
// watches compute again.
QCoro::Task<> ProprietaireDetailPage::charger()
{
    _droits = biensDe(_session).mesDroits();
    _calculerSolde();
    co_return;
}

void ProprietaireDetailPage::_calculerSolde()
{
    // Cleared first, so that a missing owner or a failed computation leaves no balance instead of
    // an outdated one.
    _solde.reset();
    if (!_proprietaire)
        return;
    // A balance that cannot be computed leaves its card out; the page stays.
    reussir(this, [this] { _solde = biensDe(_session).soldeProprietaire(_uuid); });
}

QWidget *ProprietaireDetailPage::construireCorps()
{
    // Set at each build, as the owner can disappear while the page is open. The two rights are
    // separate: a user may see the edit button without the delete one.
    _modifier->setVisible(_proprietaire && _droits.contains(droits::immobilier_biens_manage));
    _supprimerBouton->setVisible(_proprietaire && _droits.contains(droits::immobilier_biens_supprimer));
    if (!_proprietaire) {
        definirTitre(QString());
        return ecranVide(QStringLiteral("Propriétaire introuvable."));
    }
    definirTitre(_proprietaire->nom());
    // _corps() formats its amounts with _monnaie, so it is passed along with that field as a
    // function to run, not called beforehand.
    return corpsEnMonnaie(_session, _monnaie, [this] { return _corps(*_proprietaire); });
}

QWidget *ProprietaireDetailPage::_corps(const ProprietaireLocal &proprietaire)
{
    auto *corps = new QWidget;
    QVBoxLayout *colonne = colonneCorps(corps);
    if (proprietaire.telephone())
        ajouterTexte(colonne, QStringLiteral("telephone"), QStringLiteral("Téléphone : ") + *proprietaire.telephone());
    if (proprietaire.email())
        ajouterTexte(colonne, QStringLiteral("email"), QStringLiteral("E-mail : ") + *proprietaire.email());
    // The rate is held in hundredths of a percent: 1050 stands for 10.50 %.
    ajouterTexte(colonne, QStringLiteral("commission"),
                 QStringLiteral("Commission de l'agence : ") + FormatFr::decimal(proprietaire.tauxCommissionCentiemes(), 2)
                     + QStringLiteral(" %"));
    // Without a balance, both the card and the payout button are left out, while the rest of the
    // page is still shown.
    if (_solde) {
        colonne->addWidget(_carteSolde(*_solde));
        // A balance of zero or below leaves nothing to pay out, so the card then stands alone.
        // Either of the two rights is enough for the button.
        if (_solde->solde > 0
            && (_droits.contains(droits::immobilier_paiements_manage)
                || _droits.contains(droits::immobilier_biens_manage))) {
            auto *reverser = new QPushButton(icones::icone(icones::Forme::renvoyer, QColor(couleurs::surCouleur)),
                                             QStringLiteral("Faire un reversement"));
            reverser->setObjectName(QStringLiteral("reverser"));
            reverser->setCursor(Qt::PointingHandCursor);
            reverser->setAutoDefault(false);
            donnerRole(reverser, Role::primaire);
            // Copied for the handler, because _solde may be emptied or replaced before the click;
            // the dialog thus opens on the figure this body shows.
            const qint64 solde = _solde->solde;
            connect(reverser, &QPushButton::clicked, this, [this, solde] { _reverser(solde); });
            colonne->addWidget(reverser);
        }
    }
    ajouterTexte(colonne, QStringLiteral("titreReversements"), QStringLiteral("Reversements"))
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    if (_reversements.empty()) {
        ajouterTexte(colonne, QStringLiteral("aucunReversement"), QStringLiteral("Aucun reversement."))
            ->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::gris).name()));
    }
    for (const ReversementLocal &reversement : _reversements) {
        QStringList parties{dateFrOuTexte(reversement.dateReversement())};
        // Both parts are optional, and an empty text counts as absent, so that no separator is
        // left dangling. A payout with neither shows just its date.
        for (const auto &partie : {reversement.modePaiement(), reversement.notes()}) {
            if (partie && !partie->isEmpty())
                parties << *partie;
        }
        auto *ligne = new LigneCompte(icones::dessin(icones::Forme::renvoyer, 22, QColor(couleurs::gris)),
                                      _monnaie.formater(reversement.montantMineur()), parties.join(QStringLiteral("  -  ")));
        ligne->setObjectName(QStringLiteral("reversement"));
        colonne->addWidget(ligne);
    }
    colonne->addStretch(1);
    return corps;
}

// Lays out figures that the service has already worked out. Nothing is subtracted here: the minus
// signs are text put before the commission and the amount already paid out, and the last line
// shows solde.solde as received.
QWidget *ProprietaireDetailPage::_carteSolde(const SoldeProprietaire &solde)
{
    auto *carte = new QFrame;
    carte->setObjectName(QStringLiteral("carteSolde"));
    carte->setFrameShape(QFrame::StyledPanel);
    auto *colonne = new QVBoxLayout(carte);
    colonne->addWidget(ligneValeur(QStringLiteral("loyers"), QStringLiteral("Loyers encaissés"), _monnaie.formater(solde.loyers)));
    colonne->addWidget(ligneValeur(QStringLiteral("commissionAgence"), QStringLiteral("Commission de l'agence"),
                                   QStringLiteral("- ") + _monnaie.formater(solde.commission)));
    colonne->addWidget(ligneValeur(QStringLiteral("dejaReverse"), QStringLiteral("Déjà reversé"),
                                   QStringLiteral("- ") + _monnaie.formater(solde.reverse)));
    auto *separateur = new QFrame;
    separateur->setFrameShape(QFrame::HLine);
    colonne->addWidget(separateur);
    colonne->addWidget(
        ligneValeur(QStringLiteral("solde"), QStringLiteral("Solde à reverser"), _monnaie.formater(solde.solde), true));
    return carte;
}

// Gives the dialog the balance in two forms, one formatted with the currency and one as plain
// decimal text.
void ProprietaireDetailPage::_reverser(qint64 solde)
{
    auto *dialogue = new DialogueReversement(_monnaie.formater(solde), decimalCourt(solde, _monnaie.decimales()), this);
    // Becomes null when the dialog is destroyed, which lets the callback find out before reading
    // from it.
    const QPointer<DialogueReversement> saisie(dialogue);
    // The callback answers true when the dialog is gone or the payout was recorded, and false when
    // the amount cannot be read or the recording failed.
    dialogue->ouvrirPour(this, [this, saisie] {
        if (!saisie)
            return true;
        const std::optional<qint64> montant = saisie->montantLu(QStringLiteral("montant"), _monnaie);
        if (!montant)
            return false;
        const QString mode = saisie->mode();
        // The payout is dated with the service's today, not with a day chosen by the user. The
        // list is not touched here, since the payouts observer brings the new row.
        return executer(this, _session,
                 [&] { biensDe(_session).creerReversement(_uuid, *montant, biensDe(_session).aujourdhui(), mode); },
                 QStringLiteral("Reversement enregistré."));
    });
}

QCoro::Task<> ProprietaireDetailPage::_supprimer()
{
    // Suspends until the question is answered and, if confirmed, the deletion has been tried.
    const bool fait = co_await confirmerPuisExecuter(
        this, _session, QStringLiteral("Supprimer ce propriétaire ?"),
        QStringLiteral("Impossible s'il a des biens ou des reversements."),
        [this] { biensDe(_session).supprimerProprietaire(_uuid); },
        QStringLiteral("Propriétaire supprimé."));
    // A refused confirmation or a failed deletion leaves the page open on the owner.
    if (fait)
        fermerPage(this);
}
