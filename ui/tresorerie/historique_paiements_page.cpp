/*
 * Lists the payments received from clients or made to suppliers, one class serving both sides
 * through _clients. The constructor follows the table of its side only, _paiements() brings the
 * rows to the common Paiement form, and _ligne() draws them without knowing the side. Cancelling
 * starts from a row's button and goes through _annuler(), which asks for confirmation and then
 * calls the service method of the right side.
 */
#include "ui/tresorerie/historique_paiements_page.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "session/session_controller.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/page_titree.h"
#include "tresorerie/paiements_service.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/synchro/bandeau_synchro.h"
#include "ui/tresorerie/reglements_de.h"

#include <QLabel>
#include <algorithm>
#include <QToolButton>

namespace {

// Each table has its own status enumeration, hence two overloads; the generic lambda in
// _paiements() gets the right one from the row type.
bool estAnnule(const PaiementClientLocal &paiement)
{
    return paiement.statut() == texteDe(PaiementClientLocalStatut::annule);
}

bool estAnnule(const PaiementFournisseurLocal &paiement)
{
    return paiement.statut() == texteDe(PaiementFournisseurLocalStatut::annule);
}

} // namespace

HistoriquePaiementsPage::HistoriquePaiementsPage(SessionController &session, bool clients, QWidget *parent)
    : PageListe(session, clients ? QStringLiteral("paiementsClients") : QStringLiteral("paiementsFournisseurs"),
                clients ? QStringLiteral("Paiements des clients") : QStringLiteral("Paiements aux fournisseurs"),
                QStringLiteral("Aucun paiement."), parent)
    , _session(session)
    , _clients(clients)
{
    page()->placerSousTitre(new BandeauSynchro(session));
    listerLignes([this](const QSet<QString> &enAttente) {
        std::vector<QWidget *> lignes;
        for (const Paiement &p : _paiements())
            lignes.push_back(_ligne(p, enAttente.contains(p.uuid)));
        return lignes;
    });
    if (AppDatabase *db = session.db()) {
        // One vector is filled and the other stays empty for the life of the page. No condition is
        // set on the status, so cancelled payments stay in the list, marked as such.
        if (clients) {
            const auto &table = db->paiementsClientsLocaux();
            suivre(*db, table, {.ordre = {table.datePaiement().decroissant()}}, _deClients);
        } else {
            const auto &table = db->paiementsFournisseursLocaux();
            suivre(*db, table, {.ordre = {table.datePaiement().decroissant()}}, _auxFournisseurs);
        }
    }
    montrerSansCharger();
}

std::vector<HistoriquePaiementsPage::Paiement> HistoriquePaiementsPage::_paiements() const
{
    std::vector<Paiement> paiements;
    // Compiled once for each row type, so both must offer the accessors used here. The designated
    // initializers must follow the order in which Paiement declares its fields.
    const auto ajouter = [&paiements](const auto &p) {
        paiements.push_back({.uuid = p.uuid(),
                             .code = p.code(),
                             .montantMineur = p.montantMineur(),
                             .datePaiement = p.datePaiement(),
                             .mode = p.modePaiement(),
                             .reference = p.reference(),
                             .annule = estAnnule(p)});
    };
    if (_clients)
        std::for_each(_deClients.begin(), _deClients.end(), ajouter);
    else
        std::for_each(_auxFournisseurs.begin(), _auxFournisseurs.end(), ajouter);
    return paiements;
}

QWidget *HistoriquePaiementsPage::_ligne(const Paiement &paiement, bool enAttente)
{
    const Monnaie monnaie = monnaieSession(_session);
    // The means always follows the date; the reference and the cancelled mark are added only when
    // they apply. A cancelled payment by "CHEQUE" with reference "123" ends in "CHEQUE  -  123  -
    // ANNULÉ".
    QString sousTitre = FormatFr::dateIso(paiement.datePaiement) + QStringLiteral("  -  ") + paiement.mode;
    if (paiement.reference && !paiement.reference->isEmpty())
        sousTitre += QStringLiteral("  -  ") + *paiement.reference;
    if (paiement.annule)
        sousTitre += QStringLiteral("  -  ANNULÉ");
    // A payment that has no code yet is titled "Nouveau".
    LigneCompte *ligne = lignes_referentiels::ligne(
        QPixmap(), paiement.code.value_or(QStringLiteral("Nouveau")) + QStringLiteral("  -  ") + monnaie.formater(paiement.montantMineur),
        sousTitre, !paiement.annule, enAttente);
    ligne->setObjectName(QStringLiteral("paiement"));
    ligne->setProperty("uuid", paiement.uuid);
    // Appended to the present style sheet, since setting the weight alone would drop the rest of
    // the title's style.
    ligne->titre()->setStyleSheet(ligne->titre()->styleSheet() + QStringLiteral(" font-weight: 600;"));
    // A payment still waiting or already cancelled gets no cancel button.
    if (!enAttente && !paiement.annule) {
        QToolButton *annuler = lignes_referentiels::bouton(QStringLiteral("annuler"), icones::Forme::reinitialiser,
                                                           QStringLiteral("Annuler ce paiement"));
        // The identifier is copied because the Paiement belongs to a temporary vector, gone long
        // before the click.
        connect(annuler, &QToolButton::clicked, this, [this, uuid = paiement.uuid] {
            lancerAction(this, [this, uuid] { return _annuler(uuid); });
        });
        ligne->ajouterFin(annuler);
    }
    return ligne;
}

// Taken by value so that the coroutine's frame holds the identifier while the confirmation is
// open; a reference could dangle by then.
QCoro::Task<> HistoriquePaiementsPage::_annuler(QString uuid)
{
    SessionController &session = _session;
    const bool clients = _clients;
    co_await confirmerPuisExecuter(
        this, session, QStringLiteral("Annuler ce paiement ?"), QStringLiteral("Le reste à payer est restauré."),
        [&session, &uuid, clients] {
            if (clients)
                paiementsDe(session).annulerPaiementClient(uuid);
            else
                paiementsDe(session).annulerPaiementFournisseur(uuid);
        },
        QStringLiteral("Paiement annulé."), QStringLiteral("Annuler le paiement"));
}
