/*
 * Forwards each till operation to the member that carries it out, so that callers deal with one
 * object. The members are built over one shared _contexte, and the later ones are handed the
 * earlier ones they work with: _vente, for example, gets the basket, its computation, the orders,
 * the direct sales and the writing. The sale and the closing alone pass through tracerSiInattendu,
 * which logs an unexpected failure and lets it go on. In the other methods an exception leaves
 * just as the member threw it.
 */
#include "caisse/caisse_service.h"

#include "caisse/caisse_exception.h"
#include "caisse/observation_panier.h"
#include "caisse/traces_caisse.h"
#include "data/requete_surveillee.h"
#include "data/traces_data.h"
#include "gestion/gestion_exception.h"

namespace {

// The till's refusals are said to the cashier; any other failure of a sale
// or a closing is one to diagnose, logged with its code.
template<class Action>
auto tracerSiInattendu(const char *operation, Action &&action)
{
    // The order of the handlers matters: placed first, the std::exception one would also take any
    // refusal derived from it and log it as a failure. The bare "throw" keeps the exception's own
    // type, so callers can still tell a refusal from the rest. Something thrown that is not a
    // std::exception passes through without a log line.
    try {
        return action();
    } catch (const CaisseException &) {
        throw;
    } catch (const GestionException &) {
        throw;
    } catch (const std::exception &erreur) {
        // codeEchec must be called inside this statement: the pointer qUtf8Printable gives lasts
        // no longer than the temporary string behind it.
        qCWarning(tracesCaisse, "%s en échec : %s", operation, qUtf8Printable(codeEchec(erreur)));
        throw;
    }
}

} // namespace

// C++ builds the members in the order the class declares them, whatever the order of this list.
// Each is handed members declared above it, so moving _stock below _panier in the header would
// give the basket a stock that is not built yet. They are destroyed in the reverse order.
CaisseService::CaisseService(AppDatabase &db, QString codeAppareil, Horloge horloge, GenerateurUuid nouvelUuid)
    : _contexte(db, std::move(codeAppareil), std::move(horloge), std::move(nouvelUuid))
    , _stock(_contexte)
    , _panier(_contexte, _stock)
    , _calcul(_contexte, _panier, _stock)
    , _remises(_contexte, _panier, _calcul)
    , _commandes(_contexte, _calcul)
    , _directe(_contexte)
    , _compteur(_contexte)
    , _ecriture(_contexte, _compteur, _stock)
    , _vente(_contexte, _panier, _calcul, _commandes, _directe, _ecriture)
    , _sessions(_contexte, _panier)
    , _attentes(_contexte, _panier, _calcul)
    , _corrections(_contexte)
    , _annulation(_contexte)
    , _recherche(db)
{
}

CaisseService::~CaisseService() = default;

// "a1b2-c3d4" gives "A1B2", "7f" gives "7F00" and an empty identifier "0000". The dashes go first,
// so that none takes one of the four places; the last argument, true, is what lets leftJustified
// cut a longer text.
QString CaisseService::codeAppareil(const QString &identifiant)
{
    QString code = identifiant;
    code.remove(QLatin1Char('-'));
    return code.toUpper().leftJustified(4, QLatin1Char('0'), true);
}

bool CaisseService::aUnDroit(const QStringList &codes)
{
    return _contexte.aUnDroit(codes);
}

std::optional<SessionCaisseLocale> CaisseService::sessionOuverte()
{
    return _contexte.sessionOuverte();
}

void CaisseService::ajouterAuPanier(const QString &produitUuid)
{
    _panier.ajouter(produitUuid);
}

void CaisseService::changerQuantite(const QString &ligneUuid, qint64 quantiteMilli)
{
    _panier.changerQuantite(ligneUuid, quantiteMilli);
}

void CaisseService::retirerLigne(const QString &ligneUuid)
{
    _panier.retirerLigne(ligneUuid);
}

void CaisseService::viderPanier()
{
    _panier.vider();
}

std::optional<QString> CaisseService::contextePanier()
{
    return _panier.contexte();
}

std::optional<QString> CaisseService::clientPanier()
{
    return _panier.client();
}

void CaisseService::definirContextePanier(const std::optional<QString> &uuid)
{
    _panier.definirContexte(uuid);
}

void CaisseService::definirClientPanier(const std::optional<QString> &uuid)
{
    _panier.definirClient(uuid);
}

// Asks _calcul and not _panier, because the caller wants priced lines rather than the rows as
// stored.
std::vector<LignePanier> CaisseService::panier()
{
    return _calcul.lignes();
}

void CaisseService::appliquerRemiseLigne(const QString &ligneUuid, qint64 remiseMineur)
{
    _remises.appliquerRemiseLigne(ligneUuid, remiseMineur);
}

void CaisseService::definirRemiseTotale(qint64 remiseMineur)
{
    _remises.definirRemiseTotale(remiseMineur);
}

// This is the wish kept by _panier. What a sale really takes off is remiseEffective in the
// computed basket, and the two can differ.
qint64 CaisseService::remiseGlobale()
{
    return _panier.remiseGlobale();
}

PanierCalcule CaisseService::panierCalcule(const std::optional<QString> &commandeUuid)
{
    // The presence of the uuid decides, not its content: an empty string still selects an order,
    // and an absent optional the till basket.
    return commandeUuid ? _commandes.panierCalcule(*commandeUuid) : _calcul.panierCalcule();
}

std::unique_ptr<ObservationPanier>
CaisseService::observerPanierCalcule(std::function<void(const PanierCalcule &)> ecouteur)
{
    return _calcul.observer(std::move(ecouteur));
}

ReglagesPrix CaisseService::reglagesPrix()
{
    return _calcul.reglagesPrix();
}

VenteLocale CaisseService::validerVente(std::vector<PaiementSaisi> paiements, OptionsVente options)
{
    // Capturing by reference and moving options out are sound because the action runs once, before
    // this method returns. Were it stored or run again, it would find options already emptied.
    return tracerSiInattendu("Vente", [&] { return _vente.valider(paiements, std::move(options)); });
}

bool CaisseService::porteReference(const QString &moyenCode)
{
    return EcritureVente::porteReference(moyenCode);
}

// Static, and working on the given lines alone: lines that are in no basket, such as the one
// ligneDirecte returns, can be totalled the same way.
TotauxPanier CaisseService::totaux(const std::vector<LignePanier> &lignes, qint64 reductionsMineur)
{
    return CalculPanier::totaux(lignes, reductionsMineur);
}

SessionCaisseLocale CaisseService::ouvrirSession(qint64 fondInitialMineur)
{
    return _sessions.ouvrir(fondInitialMineur);
}

ResultatFermeture CaisseService::fermerSession(qint64 declareMineur)
{
    // A refusal to close reaches the caller without a log line, as for a sale; other standard
    // exceptions are logged under this operation's name, then rethrown.
    return tracerSiInattendu("Fermeture de caisse", [&] { return _sessions.fermer(declareMineur); });
}

qint64 CaisseService::especesAttendues(const SessionCaisseLocale &session)
{
    return _sessions.especesAttendues(session);
}

void CaisseService::mettreEnAttente(const QString &libelle)
{
    _attentes.mettreEnAttente(libelle);
}

void CaisseService::reprendreAttente(const QString &uuid)
{
    _attentes.reprendre(uuid);
}

int CaisseService::supprimerAttente(const QString &uuid)
{
    return _attentes.supprimer(uuid);
}

std::unique_ptr<RequeteSurveillee>
CaisseService::observerAttentes(std::function<void(const std::vector<PanierAttenteLocal> &)> ecouteur)
{
    return _attentes.observer(std::move(ecouteur));
}

std::vector<ProduitLocal> CaisseService::rechercher(const QString &texte, int limite)
{
    return _recherche.rechercher(texte, limite);
}

std::optional<ProduitLocal> CaisseService::parCodeBarres(const QString &code)
{
    return _recherche.parCodeBarres(code);
}

TicketVente CaisseService::ticket(const QString &venteUuid)
{
    return _recherche.ticket(venteUuid);
}

std::vector<ReductionVente> CaisseService::reductionsDeVente(const QString &venteUuid)
{
    return _recherche.reductionsDeVente(venteUuid);
}

// The sale's uuid comes before the reason here, while the closing corrections take the reason
// before the uuid. Both are QString, so the compiler does not catch a swap.
void CaisseService::annulerVente(const QString &venteUuid, const QString &motif)
{
    _annulation.annuler(venteUuid, motif);
}

std::unique_ptr<RequeteSurveillee>
CaisseService::observerDernieresVentes(std::function<void(const std::vector<VenteLocale> &)> ecouteur)
{
    return _recherche.observerDernieresVentes(std::move(ecouteur));
}

std::vector<ContexteVenteLocal> CaisseService::contextesActifs()
{
    return _recherche.contextesActifs();
}

qint64 CaisseService::stockAffiche(const QString &produitUuid)
{
    return _stock.stockAffiche(produitUuid);
}

// There is no result to test: returning means the quantity is accepted, and a refusal comes as an
// exception.
void CaisseService::verifierStockPour(const QString &produitUuid, qint64 quantiteMilli)
{
    _stock.verifierStockPour(produitUuid, quantiteMilli);
}

QString CaisseService::demanderCorrectionCloture(qint64 montantMineur, const QString &motif,
                                                 const QString &sessionUuid)
{
    return _corrections.demander(montantMineur, motif, sessionUuid);
}

void CaisseService::modifierCorrectionCloture(qint64 montantMineur, const QString &motif,
                                              const QString &regularisationUuid)
{
    _corrections.modifier(montantMineur, motif, regularisationUuid);
}

void CaisseService::annulerCorrectionCloture(const QString &motif, const QString &regularisationUuid)
{
    _corrections.annuler(motif, regularisationUuid);
}

std::vector<SessionCaisseLocale> CaisseService::sessionsFermees()
{
    return _sessions.sessionsFermees();
}

// The line is stored nowhere: the caller keeps it and can hand it to validerVente in
// options.lignesDirectes.
LignePanier CaisseService::ligneDirecte(const QString &produitUuid, qint64 quantiteMilli)
{
    return _directe.ligne(produitUuid, quantiteMilli);
}
