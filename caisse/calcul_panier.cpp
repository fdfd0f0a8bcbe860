/*
 * Turns basket lines into priced lines, promotion reductions, a capped global discount and totals
 * with their VAT. The till's stored lines first go through the price rules; calculer then hands
 * them to the promotions engine as JSON, reads the answer back through strict accessors that throw
 * std::logic_error on a wrong shape, and sums up with totaux. A restaurant order enters directly
 * at calculer with its own prices. The order of the steps matters: unit prices come before
 * promotions, line discounts before basket reductions, and the global discount last, capped by
 * what the earlier steps leave.
 */
#include "caisse/calcul_panier.h"

#include "caisse/contexte_caisse.h"
#include "caisse/observation_panier.h"
#include "caisse/panier_caisse.h"
#include "promotions/promotions_service.h"
#include "prix/regles_prix.h"
#include "caisse/stock_caisse.h"
#include "caisse/stocks_lus.h"
#include "domain/calcul_monnaie.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <stdexcept>

namespace {

using Json = ContexteCaisse::Json;

// The engine's results are integers and texts: anything else is its fault,
// and stops the computation.
const Json &valeur(const Json &entree, const char *cle)
{
    // The key is tested before the read because operator[] on a const JSON object cannot insert a
    // missing key: reading one that is absent is undefined behaviour.
    if (!entree.is_object() || !entree.contains(cle))
        throw std::logic_error(std::string("résultat de promotion sans ") + cle);
    return entree[cle];
}

qint64 entier(const Json &entree, const char *cle)
{
    const Json &v = valeur(entree, cle);
    // The stored type decides, not the value: 5 passes, but 5.0 throws, so no floating-point
    // amount is converted here.
    if (!v.is_number_integer())
        throw std::logic_error(std::string("résultat de promotion : ") + cle + " n'est pas un entier");
    return v.get<qint64>();
}

QString texte(const Json &entree, const char *cle)
{
    const Json &v = valeur(entree, cle);
    if (!v.is_string())
        throw std::logic_error(std::string("résultat de promotion : ") + cle + " n'est pas un texte");
    return QString::fromStdString(v.get_ref<const std::string &>());
}

std::optional<QString> texteOuRien(const Json &entree, const char *cle)
{
    // The key must be present even when it holds nothing: null gives nullopt, a missing key throws
    // in valeur, and a value that is neither null nor text throws in texte.
    if (valeur(entree, cle).is_null())
        return std::nullopt;
    return texte(entree, cle);
}

// The catalogue's products: each promotion's free product, then those of its
// list.
void ajouterProduitsDe(const Json &promotion, std::vector<QString> &produits, QSet<QString> &vus)
{
    // vus is shared with the caller, which has already put the basket's products in it, so a
    // product named by several promotions is listed once, in the order first met. Unlike the
    // engine's results, a product that is not a text is skipped without stopping the computation.
    const auto ajouter = [&](const Json &uuid) {
        if (!uuid.is_string())
            return;
        const QString produit = QString::fromStdString(uuid.get_ref<const std::string &>());
        if (!vus.contains(produit)) {
            vus.insert(produit);
            produits.push_back(produit);
        }
    };
    if (promotion.contains("produit_offert"))
        ajouter(promotion["produit_offert"]);
    if (promotion.contains("produits") && promotion["produits"].is_array()) {
        for (const Json &entree : promotion["produits"]) {
            if (entree.is_object() && entree.contains("produit"))
                ajouter(entree["produit"]);
        }
    }
}

} // namespace

CalculPanier::CalculPanier(ContexteCaisse &contexte, PanierCaisse &panier, StockCaisse &stock)
    : _contexte(contexte)
    , _db(contexte.db())
    , _panier(panier)
    , _stock(stock)
{
}

std::vector<LignePanier> CalculPanier::lignes()
{
    return avecReglesDePrix(_panier.lignesStockees());
}

PanierCalcule CalculPanier::panierCalcule()
{
    return calculer(lignes(), true);
}

std::unique_ptr<ObservationPanier>
CalculPanier::observer(std::function<void(const PanierCalcule &)> ecouteur)
{
    const QSet<QString> tables{_db.panierLignesLocales().nomSql(),        _db.promotionsLocales().nomSql(),
                               _db.promotionProduitsLocaux().nomSql(),    _db.promotionConditionsLocales().nomSql(),
                               _db.produitsLocaux().nomSql(),             _db.reglesPrixLocales().nomSql(),
                               _db.clientsLocaux().nomSql(),              _db.syncEtats().nomSql()};
    // The computation captures this, so the CalculPanier must outlive the observation handed to
    // the caller.
    return std::make_unique<ObservationPanier>(_db, tables, [this] { return panierCalcule(); }, std::move(ecouteur));
}

ReglagesPrix CalculPanier::reglagesPrix()
{
    return _contexte.reglesPrix().lireReglages();
}

std::vector<LignePanier> CalculPanier::avecReglesDePrix(std::vector<LignePanier> lignes,
                                                          const std::optional<QString> &clientUuid)
{
    if (lignes.empty())
        return lignes;
    ReglesPrix &regles = _contexte.reglesPrix();
    const ReglagesPrix reglages = regles.lireReglages();
    if (!reglages.actif)
        return lignes;
    // A client passed by the caller wins over the basket's, but the context below still comes from
    // the basket in both cases.
    const auto categorie = regles.categorieDuClient(clientUuid ? clientUuid : _panier.client());
    std::vector<LignePrix> lignesPrix;
    lignesPrix.reserve(lignes.size());
    for (const LignePanier &ligne : lignes)
        lignesPrix.push_back({.produitUuid = ligne.produitUuid(), .quantiteMilli = ligne.quantiteMilli()});
    // The result is read by position: lignesPrix was filled in the order of lignes, so index i
    // means the same line in both and in prix. Skipping a line while filling it would shift the
    // prices onto the wrong products.
    const auto prix = regles.resoudre(
        lignesPrix, _contexte.magasinUuidCaisse(),
        {.categorieUuid = categorie, .contexteUuid = _panier.contexte(), .reglages = reglages});
    for (std::size_t i = 0; i < lignes.size(); ++i) {
        // Without a resolved price, the line keeps the one it came with.
        if (!prix[i])
            continue;
        // The line is rebuilt from a copy of its fields, so everything but the unit price passes
        // through unchanged.
        LignePanier::Champs champs = lignes[i].champs();
        champs.prixMineur = prix[i]->prixMineur;
        lignes[i] = LignePanier(std::move(champs));
    }
    return lignes;
}

// Gives nullopt on an empty catalogue, before any stock is read. Otherwise the engine receives the
// lines in basket order, plus a price map and a stock map keyed by product. The maps also cover
// the products the promotions name, since a free product need not be in the basket.
std::optional<PanierPromotions> CalculPanier::_appliquerPromotions(const std::vector<LignePanier> &lignes)
{
    PromotionsService &promotions = _contexte.promotions();
    const auto catalogue = promotions.catalogueCourant();
    if (catalogue->empty())
        return std::nullopt;
    std::vector<QString> produits;
    QSet<QString> vus;
    for (const LignePanier &ligne : lignes) {
        if (!vus.contains(ligne.produitUuid())) {
            vus.insert(ligne.produitUuid());
            produits.push_back(ligne.produitUuid());
        }
    }
    for (const Json &promotion : *catalogue)
        ajouterProduitsDe(promotion, produits, vus);

    const StocksLus lus = StocksLus::lire(_db, produits);
    _contexte.lireDepuis(&lus);
    // The context holds a pointer to the local lus until this guard clears it. Being declared
    // after lus, the guard is destroyed first, so the pointer is reset while lus still exists, on
    // a normal return as well as on an exception.
    const auto finLecture = qScopeGuard([this] { _contexte.lireDepuis(nullptr); });
    Json stock = Json::object();
    Json prix = Json::object();
    for (const QString &uuid : produits) {
        const auto produit = _contexte.produit(uuid);
        // A product that is not found is left out of both maps together, yet a basket line for it
        // still goes to the engine.
        if (!produit)
            continue;
        stock[uuid.toStdString()] = _stock.stockAffiche(*produit);
        prix[uuid.toStdString()] = produit->prixVenteMineur();
    }
    Json lignesMoteur = Json::array();
    for (const LignePanier &ligne : lignes) {
        // nego is true as soon as the line carries a discount, even of 1. One entry is pushed for
        // each line, in order, because calculer matches the answer to the basket by index.
        lignesMoteur.push_back(Json{{"produit", ligne.produitUuid().toStdString()},
                                    {"quantite_milli", ligne.quantiteMilli()},
                                    {"prix", ligne.prixMineur()},
                                    {"nego", ligne.remiseMineur() > 0}});
    }
    return promotions.appliquerAuPanier(lignesMoteur, prix, stock);
}

PanierCalcule CalculPanier::calculer(const std::vector<LignePanier> &lignes, bool panierCaisse)
{
    if (lignes.empty())
        return {};
    const auto promotions = _appliquerPromotions(lignes);
    // An empty catalogue and an answer without applications end the same way: the lines come back
    // untouched, and the global discount alone can lower the total.
    if (!promotions || promotions->applications.empty()) {
        const qint64 remise = panierCaisse ? _remiseEffective(lignes, 0) : 0;
        return {.remiseEffective = remise, .lignes = lignes, .totaux = totaux(lignes, remise)};
    }

    // The free lines' labels, read for those products only.
    std::vector<QString> offerts;
    // The answer is read as one entry for each basket line, in the same order, followed by the
    // free lines. With 3 basket lines and 5 entries, indexes 3 and 4 are free products.
    for (std::size_t i = lignes.size(); i < promotions->lignes.size(); ++i)
        offerts.push_back(texte(promotions->lignes[i], "produit"));
    const auto &produits = _db.produitsLocaux();
    QHash<QString, QString> libelles;
    for (const ProduitLocal &produit : _db.selectionner(produits, {.condition = produits.uuid().dans(offerts)}))
        libelles.insert(produit.uuid(), produit.libelle());

    std::vector<LignePanier> calculees;
    calculees.reserve(promotions->lignes.size());
    for (std::size_t i = 0; i < promotions->lignes.size(); ++i) {
        const Json &entree = promotions->lignes[i];
        if (i < lignes.size()) {
            LignePanier::Champs champs = lignes[i].champs();
            // The engine's discount is added to the one already on the line rather than replacing
            // it: 200 on the line and 300 from the promotion give 500.
            champs.remiseMineur = CalculMonnaie::somme(champs.remiseMineur, entier(entree, "remise"),
                                                       QStringLiteral("la remise de la ligne"));
            champs.offerte = false;
            champs.promotionUuid = texteOuRien(entree, "promotion");
            calculees.emplace_back(std::move(champs));
            continue;
        }
        const QString promotion = texte(entree, "promotion");
        const QString produit = texte(entree, "produit");
        // The identifier is derived from the promotion and the product, so recomputing the same
        // basket gives a free line the same uuid. Its price of 0 means it adds to the sale's
        // quantity but not to its amount or VAT.
        calculees.emplace_back(LignePanier::Champs{
            .uuid = QStringLiteral("offerte-") + promotion + QLatin1Char('-') + produit,
            .produitUuid = produit,
            .libelle = libelles.value(produit, QStringLiteral("Article offert")),
            .quantiteMilli = entier(entree, "quantite_milli"),
            .prixMineur = 0,
            .remiseMineur = 0,
            .tvaBp = 0,
            .offerte = true,
            .promotionUuid = promotion});
    }

    std::vector<QString> promotionsReduites;
    for (const Json &reduction : promotions->reductions)
        promotionsReduites.push_back(texte(reduction, "promotion"));
    const auto &tablePromotions = _db.promotionsLocales();
    QHash<QString, QString> titres;
    for (const PromotionLocale &promotion :
         _db.selectionner(tablePromotions, {.condition = tablePromotions.uuid().dans(promotionsReduites)}))
        titres.insert(promotion.uuid(), promotion.titre());

    // Each reduction takes at most what the lines and the reductions before it
    // leave, the manual discounts counted: a sale never comes to less than 0.
    qint64 reste = totaux(calculees).totalTtcMineur;
    qint64 somme = 0;
    std::vector<ReductionPanier> reductions;
    reductions.reserve(promotions->reductions.size());
    for (const Json &reduction : promotions->reductions) {
        const QString promotion = texte(reduction, "promotion");
        // With 1000 left, reductions of 700 and 500 take 700, then 300, and nothing remains. A
        // negative amount counts as 0, so it cannot raise the total. Since montant never exceeds
        // reste, the upper bound does not drop below 0, as std::clamp requires.
        const qint64 montant = std::clamp<qint64>(entier(reduction, "montant"), 0, reste);
        reste -= montant;
        somme += montant;
        const auto titre = titres.constFind(promotion);
        reductions.push_back({.promotionUuid = promotion,
                              .montantMineur = montant,
                              .libelle = titre == titres.cend() ? std::nullopt : std::optional<QString>(*titre)});
    }
    const qint64 remise = panierCaisse ? _remiseEffective(calculees, somme) : 0;
    // Reductions and global discount go in as one sum, so the VAT is scaled and rounded once, not
    // once per reduction. This must run before the return, which moves calculees away.
    const TotauxPanier totauxCalcules = totaux(calculees, somme + remise);
    return {.remiseEffective = remise,
            .lignes = std::move(calculees),
            .reductions = std::move(reductions),
            .totaux = totauxCalcules};
}

// Measures the cap on the total left after the reductions: with lines worth 1000, reductions of
// 300 and a stored discount of 900, the result is 700. A stored value below 1 gives 0.
qint64 CalculPanier::_remiseEffective(const std::vector<LignePanier> &lignesCalculees, qint64 reductionsMineur)
{
    const qint64 voulue = _panier.remiseGlobale();
    if (voulue < 1)
        return 0;
    return std::min(voulue, totaux(lignesCalculees, reductionsMineur).totalTtcMineur);
}

TotauxPanier CalculPanier::totaux(const std::vector<LignePanier> &lignes, qint64 reductionsMineur)
{
    const QString total = QStringLiteral("le total de la vente");
    const QString tva = QStringLiteral("la TVA de la vente");
    TotauxPanier totaux;
    for (const LignePanier &ligne : lignes) {
        const qint64 montant = ligne.totalMineur();
        totaux.totalTtcMineur = CalculMonnaie::somme(totaux.totalTtcMineur, montant, total);
        totaux.quantiteMilli = CalculMonnaie::somme(totaux.quantiteMilli, ligne.quantiteMilli(),
                                                    QStringLiteral("la quantité de la vente"));
        // The VAT a VAT-inclusive amount holds: amounts here are never
        // negative, so halves go up.
        if (const qint64 bp = ligne.tvaBp(); bp > 0) {
            // The rate is in ten-thousandths and the amount already includes the tax, hence the
            // divisor of rate plus 10000: 1200 at 2000 holds 1200 × 2000 / 12000 = 200. Rounding
            // happens line by line, before the sum.
            const qint64 part = CalculMonnaie::proportion(montant, bp, CalculMonnaie::somme(bp, 10000, tva), tva);
            totaux.tvaMineur = CalculMonnaie::somme(totaux.tvaMineur, part, tva);
        }
    }
    // A total of 0, as with free lines alone, must skip this block, because avant is the divisor
    // below.
    if (reductionsMineur > 0 && totaux.totalTtcMineur > 0) {
        const qint64 avant = totaux.totalTtcMineur;
        const qint64 reste = CalculMonnaie::difference(avant, std::min(reductionsMineur, avant), tva);
        // The VAT shrinks in the same ratio as the total: from 1200 with 200 of VAT, a reduction
        // of 300 leaves 900, and 200 × 900 / 1200 = 150.
        totaux.tvaMineur = CalculMonnaie::proportion(totaux.tvaMineur, reste, avant, tva);
        totaux.totalTtcMineur = reste;
    }
    return totaux;
}
