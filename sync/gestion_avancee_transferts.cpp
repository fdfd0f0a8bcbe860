/*
 * Queues new stock transfers and reads from the local database the stores, products and quantities
 * one can be made of. creerTransfert checks its arguments, builds one JSON payload and passes it
 * to enfiler inside a transaction. disponiblesA answers only when stockParMagasinDisponible holds,
 * which rests on state that the synchronisation and the history loading leave in the database.
 * Quantities are whole thousandths here and become decimal numbers only in the payload.
 */
#include "sync/gestion_avancee.h"

#include "data/app_database.h"
#include "domain/calcul_monnaie.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

// What the central stock may hold, in thousandths: a bound no real stock
// reaches, so a wrong count never shows as an endless stock.
constexpr qint64 plafondCentralMilli = qint64(1) << 40;
constexpr qint64 produitsProposes = 30;

// JSON null stands for the central stock, so both ends are present as keys in the payload even
// when one is not a store.
Json uuidOuNul(const std::optional<QString> &uuid)
{
    return uuid ? Json(uuid->toStdString()) : Json();
}

// The first check that fails throws, before a uuid is drawn or a row is queued.
void verifier(const std::optional<QString> &source, const std::optional<QString> &destination,
              const std::vector<LigneTransfertDemandee> &lignes)
{
    if (lignes.empty())
        throw GestionException(QStringLiteral("transfert_vide"), QStringLiteral("Ajoutez au moins un produit."));
    // Two absent ends compare equal as well, so a transfer from the central stock to itself is
    // refused like one from a store to itself.
    if (source == destination)
        throw GestionException(QStringLiteral("transfert_sans_trajet"),
                               QStringLiteral("L'origine et la destination doivent être différentes."));
    const bool quantiteInvalide = std::any_of(lignes.begin(), lignes.end(), [](const LigneTransfertDemandee &ligne) {
        return ligne.quantiteMilli <= 0;
    });
    if (quantiteInvalide)
        throw GestionException(QStringLiteral("quantite_invalide"),
                               QStringLiteral("Chaque produit du transfert doit avoir une quantité positive."));
}

} // namespace

QString GestionAvancee::creerTransfert(const std::optional<QString> &source, const std::optional<QString> &destination,
                                       const std::vector<LigneTransfertDemandee> &lignes, const QString &motif,
                                       bool envoyer)
{
    verifier(source, destination, lignes);
    const QString uuid = _nouvelUuid();
    Json payload = {{"uuid", uuid.toStdString()},
                    {"source_uuid", uuidOuNul(source)},
                    {"destination_uuid", uuidOuNul(destination)}};
    if (!motif.isEmpty())
        payload["motif"] = motif.toStdString();
    Json lignesPayload = Json::array();
    // Thousandths become units here: 1500 is written as 1.5. The cast comes before the division,
    // since dividing the integers would drop the fraction.
    for (const LigneTransfertDemandee &ligne : lignes)
        lignesPayload.push_back({{"produit_uuid", ligne.produitUuid.toStdString()},
                                 {"quantite", double(ligne.quantiteMilli) / 1000}});
    payload["lignes"] = std::move(lignesPayload);

    // A transfer meant to leave at once never waits as a draft alone.
    _base.transaction([&] {
        // The creation goes in first because waiting operations are applied again oldest first.
        // The sending carries nothing but the same uuid, which ties it to this transfer.
        enfiler({.type = types_operation::transfert_creer, .payload = payload});
        if (envoyer)
            enfiler({.type = types_operation::transfert_envoyer, .payload = {{"uuid", uuid.toStdString()}}});
    });
    return uuid;
}

bool GestionAvancee::stockParMagasinDisponible()
{
    const QString tables = _base.lireEtat(QStringLiteral("tables_pull")).value_or(QString());
    if (tables.isEmpty())
        return false;
    // With exceptions turned off, unreadable text parses to a discarded value, which is not an
    // array and so counts as not delivered.
    const Json liste = Json::parse(tables.toStdString(), nullptr, false);
    if (!liste.is_array() || std::find(liste.begin(), liste.end(), Json("stock_magasins")) == liste.end())
        return false;
    // HistoriqueSynchro writes this "ok" with the last page of the table. Before that, the sums
    // per store could be too low, and the central stock worked out from them too high.
    return _base.lireEtat(QStringLiteral("historique.stock_magasins")) == QStringLiteral("ok");
}

std::optional<QHash<QString, qint64>> GestionAvancee::disponiblesA(const std::optional<QString> &source,
                                                                   const QSet<QString> &produits)
{
    if (!stockParMagasinDisponible())
        return std::nullopt;
    const std::vector<QString> uuids(produits.begin(), produits.end());
    const auto &stocks = _base.stocksMagasinsLocaux();
    QHash<QString, qint64> enMagasins;
    // With a source, only the rows of that store are added up; without one, the rows of all the
    // stores are summed for each product.
    for (const StockMagasinLocal &ligne : _base.selectionner(stocks, {.condition = stocks.produitUuid().dans(uuids)})) {
        if (source && ligne.magasinUuid() != *source)
            continue;
        enMagasins[ligne.produitUuid()] = CalculMonnaie::somme(enMagasins.value(ligne.produitUuid()),
                                                               ligne.quantiteMilli(),
                                                               QStringLiteral("Le stock des magasins"));
    }

    QHash<QString, qint64> disponibles;
    if (source) {
        // A product without a row at the store gets 0, the default of value(), so each product
        // asked for has an entry.
        for (const QString &uuid : uuids)
            disponibles.insert(uuid, enMagasins.value(uuid));
        return disponibles;
    }
    const auto &catalogue = _base.produitsLocaux();
    // The central stock is what the stores leave of the product's total: 5000 in total with 2000
    // and 1500 in two stores leaves 1500. A product absent from the local catalogue gets no entry.
    for (const ProduitLocal &produit : _base.selectionner(catalogue, {.condition = catalogue.uuid().dans(uuids)})) {
        // When no difference can be given, the sign of the total tells which end of the range was
        // passed: 0 for a negative total, the ceiling otherwise.
        const qint64 reste = CalculMonnaie::essayerDifference(produit.stockMilli(), enMagasins.value(produit.uuid()))
                                 .value_or(produit.stockMilli() < 0 ? 0 : plafondCentralMilli);
        // Stores holding more than the total, say 6000 against 5000, give 0 and not -1000.
        disponibles.insert(produit.uuid(), std::clamp(reste, qint64(0), plafondCentralMilli));
    }
    return disponibles;
}

std::vector<ChoixMagasin> GestionAvancee::magasinsLocaux()
{
    const auto &magasins = _base.magasinsLocaux();
    std::vector<ChoixMagasin> choix;
    for (const MagasinLocal &magasin :
         _base.selectionner(magasins, {.condition = magasins.statut().egal(texteDe(MagasinLocalStatut::actif)),
                                       .ordre = {magasins.nom().croissant()}}))
        choix.push_back({.nom = magasin.nom(), .uuid = magasin.uuid()});
    return choix;
}

std::vector<ChoixProduit> GestionAvancee::produitsLocaux(const QString &recherche)
{
    const QString texte = recherche.trimmed();
    const auto &produits = _base.produitsLocaux();
    Condition condition = produits.statut().egal(texteDe(ProduitLocalStatut::ac));
    // The parentheses hold the OR together beside the status condition; without them a barcode
    // match could bring in an inactive product. The two values follow the order of the two
    // question marks.
    if (!texte.isEmpty())
        condition = condition
                    && Condition{QStringLiteral("(") + produits.libelle().sqlQualifie() + QStringLiteral(" LIKE ? OR ")
                                     + produits.codebarre().sqlQualifie() + QStringLiteral(" = ?)"),
                                 {QLatin1Char('%') + texte + QLatin1Char('%'), texte}};
    std::vector<ChoixProduit> choix;
    // The stock given with each choice is the product's total, from which disponiblesA subtracts
    // the stores' share, not what one place holds.
    for (const ProduitLocal &produit :
         _base.selectionner(produits, {.condition = condition,
                                       .ordre = {produits.libelle().croissant()},
                                       .limite = produitsProposes}))
        choix.push_back({.libelle = produit.libelle(), .stockMilli = produit.stockMilli(), .uuid = produit.uuid()});
    return choix;
}
