#include "caisse_service.h"

#include "caisse_du_poste.h"
#include "caisse_exception.h"
#include "observation_panier.h"
#include "stocks_lus.h"

CaisseService::CaisseService(AppDatabase &db, QString codeAppareil, Horloge horloge, GenerateurUuid nouvelUuid)
    : _contexte(db, std::move(codeAppareil), std::move(horloge), std::move(nouvelUuid))
    , _db(db)
    , _stock(_contexte)
    , _panier(_contexte, _stock)
    , _calcul(_contexte, _panier, _stock)
    , _remises(_contexte, _panier, _calcul)
    , _commandes(_contexte, _calcul)
    , _directe(_contexte)
    , _compteur(_contexte)
    , _ecriture(_contexte, _compteur, _stock)
    , _vente(_contexte, _panier, _calcul, _commandes, _directe, _ecriture)
{
}

CaisseService::~CaisseService() = default;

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

qint64 CaisseService::stockAffiche(const QString &produitUuid)
{
    return _stock.stockAffiche(produitUuid);
}

void CaisseService::verifierStockPour(const QString &produitUuid, qint64 quantiteMilli)
{
    _stock.verifierStockPour(produitUuid, quantiteMilli);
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

qint64 CaisseService::remiseGlobale()
{
    return _panier.remiseGlobale();
}

PanierCalcule CaisseService::panierCalcule(const std::optional<QString> &commandeUuid)
{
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

TotauxPanier CaisseService::totaux(const std::vector<LignePanier> &lignes, qint64 reductionsMineur)
{
    return CalculPanier::totaux(lignes, reductionsMineur);
}

VenteLocale CaisseService::validerVente(std::vector<PaiementSaisi> paiements, OptionsVente options)
{
    return _vente.valider(paiements, std::move(options));
}

LignePanier CaisseService::ligneDirecte(const QString &produitUuid, qint64 quantiteMilli)
{
    return _directe.ligne(produitUuid, quantiteMilli);
}
