#pragma once

#include "caisse/annulation_vente.h"
#include "data/app_database.h"
#include "caisse/attentes_caisse.h"
#include "caisse/calcul_panier.h"
#include "caisse/commande_resto_caisse.h"
#include "caisse/compteur_tickets.h"
#include "caisse/contexte_caisse.h"
#include "caisse/corrections_cloture.h"
#include "caisse/ecriture_vente.h"
#include "caisse/ligne_panier.h"
#include "caisse/options_vente.h"
#include "domain/paiement.h"
#include "caisse/panier_caisse.h"
#include "caisse/panier_calcule.h"
#include "caisse/recherche_caisse.h"
#include "caisse/reduction_vente.h"
#include "prix/reglages_prix.h"
#include "caisse/remises_panier.h"
#include "caisse/resultat_fermeture.h"
#include "caisse/sessions_caisse.h"
#include "caisse/stock_caisse.h"
#include "caisse/ticket_vente.h"
#include "caisse/vente_caisse.h"
#include "caisse/vente_directe.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ObservationPanier;
class RequeteSurveillee;

// The till of the workstation, as the screens and the session see it: one
// entry over the use cases that share its context (the basket and its
// computation, the discounts, the sale of each kind, the sessions, the
// parked baskets, the stock, the closing corrections, the search). A refusal
// is a CaisseException thrown before anything is written. Nothing is kept
// between calls but the price and promotion caches: every operation reads
// anew.
class CaisseService
{
public:
    using Json = ContexteCaisse::Json;
    using Horloge = ContexteCaisse::Horloge;
    using GenerateurUuid = ContexteCaisse::GenerateurUuid;

    // codeAppareil: the four characters codeAppareil makes of the device
    // identifier.
    CaisseService(AppDatabase &db, QString codeAppareil, Horloge horloge, GenerateurUuid nouvelUuid);
    ~CaisseService();

    // The identifier without its dashes, in capitals, padded with "0" to four
    // characters and cut there: every receipt number holds it.
    static QString codeAppareil(const QString &identifiant);
    const QString &codeAppareil() const { return _contexte.codeAppareil(); }

    bool aUnDroit(const QStringList &codes);
    std::optional<SessionCaisseLocale> sessionOuverte();

    // One unit more of an active product: its line's quantity grows, or a
    // new line goes to the end of the basket with the product's label,
    // barcode, catalogue price and VAT rate of now.
    void ajouterAuPanier(const QString &produitUuid);
    // Below 1 the line goes. Only a rise checks the stock.
    void changerQuantite(const QString &ligneUuid, qint64 quantiteMilli);
    // Neither of these two needs the session nor a right.
    void retirerLigne(const QString &ligneUuid);
    // Every line, the global discount back to 0, no context, no client.
    void viderPanier();
    // None for no choice.
    std::optional<QString> contextePanier();
    std::optional<QString> clientPanier();
    void definirContextePanier(const std::optional<QString> &uuid);
    void definirClientPanier(const std::optional<QString> &uuid);

    // The stored lines at the prices the price rules give them now.
    std::vector<LignePanier> panier();
    // From 0 (no discount) up to the line's amount at its current price.
    void appliquerRemiseLigne(const QString &ligneUuid, qint64 remiseMineur);
    // From 0 up to the basket's total before it. The stored value is a wish:
    // each computation caps it again at what the basket comes to.
    void definirRemiseTotale(qint64 remiseMineur);
    // The global discount as stored; 0 when absent or not a number.
    qint64 remiseGlobale();
    // The till basket, or a restaurant order's open lines (promotions only:
    // no price rule, no global discount).
    PanierCalcule panierCalcule(const std::optional<QString> &commandeUuid = std::nullopt);
    // The till basket at once, then after every change of its lines, the
    // promotions, products, price rules, clients or state keys.
    std::unique_ptr<ObservationPanier> observerPanierCalcule(std::function<void(const PanierCalcule &)> ecouteur);
    ReglagesPrix reglagesPrix();

    // Computes the basket, splits the payments over it and, in one
    // transaction, writes the sale with its receipt number, lines, stock
    // outflows, payments and reductions, closes the basket (only its sold
    // lines) or the order, and queues "vente.creer". A refusal for the
    // payments carries the problem's name as its code; a transaction
    // reference already used for the same means is refused as
    // "reference_deja_utilisee".
    VenteLocale validerVente(std::vector<PaiementSaisi> paiements, OptionsVente options = {});
    // Whether a payment by this means carries a transaction reference.
    static bool porteReference(const QString &moyenCode);
    // The VAT of each line is taken out of its amount, then shared out in
    // proportion to what the reductions leave. Reductions beyond the lines'
    // amount count as that amount: a total is never below 0.
    static TotauxPanier totaux(const std::vector<LignePanier> &lignes, qint64 reductionsMineur = 0);

    // The till session: opened with its float for the first usable store,
    // closed with the counted cash against the cash expected in the drawer.
    // Each queues its operation with the row it writes, and no undo.
    SessionCaisseLocale ouvrirSession(qint64 fondInitialMineur);
    // Refused while the basket holds a line. The valid sales are counted in
    // the transaction that writes the closing. Needs no right.
    ResultatFermeture fermerSession(qint64 declareMineur);
    // The float plus the cash kept by the session's valid sales ("especes"
    // rows only, the change already taken off).
    qint64 especesAttendues(const SessionCaisseLocale &session);

    // Parked baskets: the workstation's own, never sent to the server.
    // Empties the basket and its global discount, keeps its client and
    // context; an empty or blank label becomes "Client " and the rank.
    void mettreEnAttente(const QString &libelle);
    // Only into an empty basket. A lines document that does not read
    // restores nothing and keeps the parked basket.
    void reprendreAttente(const QString &uuid);
    // Needs no right nor session; 0 when nothing had that uuid.
    int supprimerAttente(const QString &uuid);
    // Oldest first, at once and after every change.
    std::unique_ptr<RequeteSurveillee> observerAttentes(std::function<void(const std::vector<PanierAttenteLocal> &)> ecouteur);

    // Active products whose label or barcode holds each word of the text (the
    // runs between white space), in any order, by label; a "%" or "_" typed
    // is a wildcard, and only ASCII letters match in either case. Every active
    // product for a blank text.
    std::vector<ProduitLocal> rechercher(const QString &texte, int limite = 50);
    // The active product carrying exactly that barcode, spaces around it
    // aside; of two, the first stored.
    std::optional<ProduitLocal> parCodeBarres(const QString &code);
    // Refuses "vente_inconnue" when no sale has this uuid.
    TicketVente ticket(const QString &venteUuid);
    // The promotions' reductions of the sale, then its global discount.
    std::vector<ReductionVente> reductionsDeVente(const QString &venteUuid);
    // A valid sale of any session, with the reason given (none when blank).
    // Its outflows the server has not counted go at once, so that the stock
    // shown rises; if the server refuses "vente.annuler", its undo gives back
    // the sale's state and those outflows.
    void annulerVente(const QString &venteUuid, const QString &motif);
    // The 60 latest sales of the workstation, newest first, live.
    std::unique_ptr<RequeteSurveillee> observerDernieresVentes(std::function<void(const std::vector<VenteLocale> &)> ecouteur);
    // By label.
    std::vector<ContexteVenteLocal> contextesActifs();

    // Thousandths of units that can be sold now: a simple product's stock
    // less what this workstation sold and the server has not counted yet
    // (possibly negative); for a dish or a menu, its prepared stock or the
    // portions its components allow, whichever is greater. 0 for an unknown
    // uuid.
    qint64 stockAffiche(const QString &produitUuid);
    // The check the restaurant runs before an order line grows to
    // quantiteMilli; a product on sale or not.
    void verifierStockPour(const QString &produitUuid, qint64 quantiteMilli);

    // Corrections of a closed session's declared cash, asked of the server:
    // each checks its input and queues one operation, and the outcome comes
    // back through the closing history; no session row changes. Checked in
    // this order: the right, then (not for a withdrawal) a trimmed reason of
    // five characters at least and an amount not negative, then (for a
    // request) a session row that is closed and declared another amount.
    // montantMineur: the whole cash that should have been declared. Returns
    // the new request's uuid.
    QString demanderCorrectionCloture(qint64 montantMineur, const QString &motif, const QString &sessionUuid);
    // Whether the request is still open is the server's to say.
    void modifierCorrectionCloture(qint64 montantMineur, const QString &motif, const QString &regularisationUuid);
    // The reason may be blank: it is then left out.
    void annulerCorrectionCloture(const QString &motif, const QString &regularisationUuid);
    // The 60 most recently closed sessions of this workstation, newest first.
    std::vector<SessionCaisseLocale> sessionsFermees();

    // A direct sale's line: one active product at the price the price rules
    // give that quantity (no client, no context) in the store the direct sale
    // is recorded for, else at its catalogue price. Reads only.
    LignePanier ligneDirecte(const QString &produitUuid, qint64 quantiteMilli);

private:
    ContexteCaisse _contexte;
    StockCaisse _stock;
    PanierCaisse _panier;
    CalculPanier _calcul;
    RemisesPanier _remises;
    CommandeRestoCaisse _commandes;
    VenteDirecte _directe;
    CompteurTickets _compteur;
    EcritureVente _ecriture;
    VenteCaisse _vente;
    SessionsCaisse _sessions;
    AttentesCaisse _attentes;
    CorrectionsCloture _corrections;
    AnnulationVente _annulation;
    RechercheCaisse _recherche;
};
