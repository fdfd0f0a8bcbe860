/*
 * Answers the till's read requests: finding products on sale, rebuilding a receipt, naming a
 * sale's reductions, following recent sales and listing active contexts. The methods build a
 * Condition and an order from the columns of a table and hand them to _db.selectionner, except the
 * recent sales, which go through _db.surveiller to a listener. A sale's lines, payments and
 * reductions are tied to it by its uuid and come back in the order ordreInsertion gives. Nothing
 * here writes, or checks a right or a session.
 */
#include "caisse_service.h"

#include "caisse_exception.h"
#include "ventes_ordre_insertion.h"

#include <QHash>

namespace {

constexpr qint64 dernieresVentes = 60;

// The typed text is bound, never written into the SQL; its "%" and "_" stay
// wildcards. The products' search index holds both columns and the status.
Condition libelleOuCodeBarres(const ProduitsLocauxTable &produits, const QString &texte)
{
    // One pattern serves both columns, so it is bound twice, once for each "?": "caf" gives
    // "%caf%" and "%caf%".
    const QString motif = QLatin1Char('%') + texte + QLatin1Char('%');
    return {produits.libelle().sqlQualifie() + QStringLiteral(" LIKE ? OR ") + produits.codebarre().sqlQualifie()
                + QStringLiteral(" LIKE ?"),
            {motif, motif}};
}

} // namespace

std::vector<ProduitLocal> CaisseService::rechercher(const QString &texte, int limite)
{
    const auto &produits = _db.produitsLocaux();
    const QString cherche = texte.trimmed();
    Condition condition = produits.statut().egal(QStringLiteral("ac"));
    // Tested after trimming, so a text of spaces counts as blank: no text filter is added and the
    // active products come back by label, up to limite.
    if (!cherche.isEmpty())
        condition = condition && libelleOuCodeBarres(produits, cherche);
    return _db.selectionner(produits, {.condition = condition, .ordre = {produits.libelle().croissant()}, .limite = limite});
}

std::optional<ProduitLocal> CaisseService::parCodeBarres(const QString &code)
{
    const auto &produits = _db.produitsLocaux();
    // The status is part of the condition, so a barcode found on an inactive product alone gives
    // nothing. The order makes the choice stable when two active products share a code.
    auto trouves = _db.selectionner(produits, {.condition = produits.codebarre().egal(code.trimmed())
                                                            && produits.statut().egal(QStringLiteral("ac")),
                                               .ordre = {ordreInsertion(produits)},
                                               .limite = 1});
    if (trouves.empty())
        return std::nullopt;
    return std::move(trouves.front());
}

TicketVente CaisseService::ticket(const QString &venteUuid)
{
    const auto &ventes = _db.ventesLocales();
    auto trouvees = _db.selectionner(ventes, {.condition = ventes.uuid().egal(venteUuid), .limite = 1});
    // Must come before front() is moved from. A known sale without lines or payments is not
    // refused: it gives empty vectors.
    if (trouvees.empty())
        throw CaisseException(QStringLiteral("vente_inconnue"), QStringLiteral("Vente introuvable."));
    const auto &lignes = _db.venteLignesLocales();
    const auto &paiements = _db.ventePaiementsLocaux();
    return {std::move(trouvees.front()),
            _db.selectionner(lignes, {.condition = lignes.venteUuid().egal(venteUuid), .ordre = {ordreInsertion(lignes)}}),
            _db.selectionner(paiements,
                             {.condition = paiements.venteUuid().egal(venteUuid), .ordre = {ordreInsertion(paiements)}})};
}

std::vector<ReductionVente> CaisseService::reductionsDeVente(const QString &venteUuid)
{
    const auto &reductions = _db.venteReductionsLocales();
    const auto lues = _db.selectionner(
        reductions, {.condition = reductions.venteUuid().egal(venteUuid), .ordre = {ordreInsertion(reductions)}});
    // The uuids are gathered first so that one query reads the titles of all the reductions.
    std::vector<QString> promotionUuids;
    for (const VenteReductionLocale &reduction : lues)
        promotionUuids.push_back(reduction.promotionUuid());
    const auto &promotions = _db.promotionsLocales();
    QHash<QString, QString> titres;
    for (const PromotionLocale &promotion :
         _db.selectionner(promotions, {.condition = promotions.uuid().dans(promotionUuids)}))
        titres.insert(promotion.uuid(), promotion.titre());

    std::vector<ReductionVente> resultat;
    // Walks lues again, not the hash, to keep the stored order. A reduction whose promotion is not
    // found keeps its amount under the title "Promotion".
    for (const VenteReductionLocale &reduction : lues)
        resultat.push_back({reduction.montantMineur(),
                            titres.value(reduction.promotionUuid(), QStringLiteral("Promotion"))});
    const auto &ventes = _db.ventesLocales();
    const auto vente = _db.selectionner(ventes, {.condition = ventes.uuid().egal(venteUuid), .limite = 1});
    // The global discount is held by the sale row, so it is added last: reductions of 500 and 200
    // with a discount of 300 give 500, 200, 300. Unlike ticket, an unknown sale is not refused
    // here.
    if (!vente.empty() && vente.front().remiseMineur() > 0)
        resultat.push_back({vente.front().remiseMineur(), QStringLiteral("Remise")});
    return resultat;
}

std::unique_ptr<RequeteSurveillee>
CaisseService::observerDernieresVentes(std::function<void(const std::vector<VenteLocale> &)> ecouteur)
{
    // Of two sales of the same second, the later written comes first.
    const auto &ventes = _db.ventesLocales();
    return _db.surveiller(ventes,
                          {.ordre = {ventes.venduLe().decroissant(), ordreInsertion(ventes, true)},
                           .limite = dernieresVentes},
                          std::move(ecouteur));
}

std::vector<ContexteVenteLocal> CaisseService::contextesActifs()
{
    const auto &contextes = _db.contextesVenteLocaux();
    return _db.selectionner(contextes,
                            {.condition = contextes.actif().egal(true), .ordre = {contextes.libelle().croissant()}});
}
