/*
 * Answers the till's read queries on the local database. A product search takes two steps when the
 * search index can serve the words: the index gives the row numbers of the matches, then the
 * product table is read for those rows only; otherwise the word conditions filter the table
 * directly. A receipt and its reductions are put together from several queries on the sale's uuid,
 * while the latest sales reach their listener through a watched query.
 */
#include "caisse/recherche_caisse.h"

#include "caisse/caisse_exception.h"
#include "data/produits/recherche_produits.h"
#include "data/ventes/ventes_ordre_insertion.h"

#include <QHash>
#include <QStringList>

namespace {

constexpr qint64 dernieresVentes = 60;

// Each word is bound, never written into the SQL, and keeps its "%" and "_" as
// wildcards; it may match the label or the barcode. The products' search index
// holds both columns and the status.
Condition contientChaqueMot(const ProduitsLocauxTable &produits, const QStringList &mots)
{
    // Starting from the status keeps the condition valid without a word: it then takes every
    // active product.
    Condition condition = produits.statut().egal(texteDe(ProduitLocalStatut::ac));
    for (const QString &mot : mots) {
        const QString motif = QLatin1Char('%') + mot + QLatin1Char('%');
        // The parentheses keep the OR of one word apart from the AND that joins the words. Each
        // word has two placeholders and so binds its pattern twice: "lait bio" binds %lait%,
        // %lait%, %bio%, %bio% after the status.
        condition = condition
                    && Condition{QStringLiteral("(") + produits.libelle().sqlQualifie() + QStringLiteral(" LIKE ? OR ")
                                     + produits.codebarre().sqlQualifie() + QStringLiteral(" LIKE ?)"),
                                 {motif, motif}};
    }
    return condition;
}

} // namespace

RechercheCaisse::RechercheCaisse(AppDatabase &db)
    : _db(db)
{
}

std::vector<ProduitLocal> RechercheCaisse::rechercher(const QString &texte, int limite)
{
    const auto &produits = _db.produitsLocaux();
    const QStringList cherches = RechercheProduits::mots(texte);
    Condition condition = contientChaqueMot(produits, cherches);
    // Ties on the label in the order of the search index's rows.
    const std::vector<Ordre> ordre{produits.libelle().croissant(), produits.codebarre().croissant(),
                                   ordreInsertion(produits)};
    if (const auto index = RechercheProduits::correspondance(cherches)) {
        // The index gives its matches in label order: the walk stops at the
        // limit's last match, and only the rows kept are read whole.
        const QString table = guillemetsSql(index->table);
        // Bound in the order of the placeholders: the MATCH pattern, the condition's own values,
        // then the limit.
        ArgumentsSql arguments{index->motif};
        arguments.insert(arguments.end(), condition.arguments.begin(), condition.arguments.end());
        arguments.push_back(qint64(limite));
        QStringList rowids;
        // The full condition stands beside MATCH, ahead of the limit, so that only rows meeting
        // both are counted; filtering after the limit could return fewer products than asked for.
        for (const LigneResultat &garde : _db.requeteSql(
                 QStringLiteral("SELECT o.produit FROM %1 WHERE %2 MATCH ? AND (%3) ORDER BY %2.rowid LIMIT ?")
                     .arg(RechercheProduits::parcours(*index), table, condition.sql),
                 arguments))
            rowids << QString::number(std::get<qint64>(garde.valeurs().at(0)));
        // The row numbers travel as one bound JSON array, such as [12,7,30], which json_each
        // unfolds, so the SQL text stays the same for any number of matches. No match gives [],
        // which selects nothing.
        condition = Condition{ordreInsertion(produits).sql + QStringLiteral(" IN (SELECT value FROM json_each(?))"),
                              {QLatin1Char('[') + rowids.join(QLatin1Char(',')) + QLatin1Char(']')}};
    }
    // IN does not follow the order of its list, so the sort is needed here even when the index has
    // already picked the rows.
    return _db.selectionner(produits, {.condition = condition, .ordre = ordre, .limite = limite});
}

std::optional<ProduitLocal> RechercheCaisse::parCodeBarres(const QString &code)
{
    const auto &produits = _db.produitsLocaux();
    // Only the code looked for is trimmed; the stored barcode is compared as it is.
    return _db.premier(produits, {.condition = produits.codebarre().egal(code.trimmed())
                                                  && produits.statut().egal(texteDe(ProduitLocalStatut::ac)),
                                  .ordre = {ordreInsertion(produits)}});
}

TicketVente RechercheCaisse::ticket(const QString &venteUuid)
{
    const auto &ventes = _db.ventesLocales();
    auto trouvee = ventes.trouver(venteUuid);
    if (!trouvee)
        throw CaisseException(QStringLiteral("vente_inconnue"), QStringLiteral("Vente introuvable."));
    const auto &lignes = _db.venteLignesLocales();
    const auto &paiements = _db.ventePaiementsLocaux();
    // The sale is moved out of the optional first, so the two queries after it use the uuid
    // received and not the one in the sale.
    return {std::move(*trouvee),
            _db.selectionner(lignes, {.condition = lignes.venteUuid().egal(venteUuid), .ordre = {ordreInsertion(lignes)}}),
            _db.selectionner(paiements,
                             {.condition = paiements.venteUuid().egal(venteUuid), .ordre = {ordreInsertion(paiements)}})};
}

std::vector<ReductionVente> RechercheCaisse::reductionsDeVente(const QString &venteUuid)
{
    const auto &reductions = _db.venteReductionsLocales();
    const auto lues = _db.selectionner(
        reductions, {.condition = reductions.venteUuid().egal(venteUuid), .ordre = {ordreInsertion(reductions)}});
    // The uuids are gathered first so that one query fetches all the titles, instead of one query
    // per reduction.
    std::vector<QString> promotionUuids;
    for (const VenteReductionLocale &reduction : lues)
        promotionUuids.push_back(reduction.promotionUuid());
    const auto &promotions = _db.promotionsLocales();
    QHash<QString, QString> titres;
    for (const PromotionLocale &promotion :
         _db.selectionner(promotions, {.condition = promotions.uuid().dans(promotionUuids)}))
        titres.insert(promotion.uuid(), promotion.titre());

    std::vector<ReductionVente> resultat;
    // A promotion that is no longer stored still shows its amount, under the plain title
    // "Promotion".
    for (const VenteReductionLocale &reduction : lues)
        resultat.push_back({reduction.montantMineur(),
                            titres.value(reduction.promotionUuid(), QStringLiteral("Promotion"))});
    // Unlike ticket(), an unknown sale raises no refusal here: the global discount is just left
    // out.
    const auto vente = _db.ventesLocales().trouver(venteUuid);
    if (vente && vente->remiseMineur() > 0)
        resultat.push_back({vente->remiseMineur(), QStringLiteral("Remise")});
    return resultat;
}

std::unique_ptr<RequeteSurveillee>
RechercheCaisse::observerDernieresVentes(std::function<void(const std::vector<VenteLocale> &)> ecouteur)
{
    // Of two sales of the same second, the later written comes first.
    const auto &ventes = _db.ventesLocales();
    // The limit applies after the sort, so once the list is full a newer sale pushes the oldest
    // one out.
    return _db.surveiller(ventes,
                          {.ordre = {ventes.venduLe().decroissant(), ordreInsertion(ventes, true)},
                           .limite = dernieresVentes},
                          std::move(ecouteur));
}

std::vector<ContexteVenteLocal> RechercheCaisse::contextesActifs()
{
    const auto &contextes = _db.contextesVenteLocaux();
    return _db.selectionner(contextes,
                            {.condition = contextes.actif().egal(true), .ordre = {contextes.libelle().croissant()}});
}
