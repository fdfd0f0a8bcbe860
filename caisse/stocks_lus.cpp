/*
 * Reads ahead, in grouped queries, the rows from which the shown stock of a list of products is
 * worked out. It goes down the compositions one level at a time, and the map of products doubles
 * as the record of what has been met, so a shared component is read once. The uuids met get a
 * product entry, possibly none, and an outflow entry, possibly zero, which lets a reader tell
 * "read and empty" from "not read".
 */
#include "caisse/stocks_lus.h"

#include "data/ventes/ventes_ordre_insertion.h"

#include <algorithm>

namespace {

// Well below SQLite's limit on bound values.
constexpr std::size_t valeursParRequete = 5'000;

// Hands lecture its own copy of each slice: 12000 uuids make calls with 5000, 5000 and 2000. An
// empty list makes no call, so callers need not test for it.
template<class Lecture>
void parTranches(const std::vector<QString> &uuids, Lecture lecture)
{
    for (std::size_t debut = 0; debut < uuids.size(); debut += valeursParRequete) {
        const auto fin = uuids.begin() + std::ptrdiff_t(std::min(uuids.size(), debut + valeursParRequete));
        lecture(std::vector<QString>(uuids.begin() + std::ptrdiff_t(debut), fin));
    }
}

void lireSorties(AppDatabase &db, const std::vector<QString> &uuids, StocksLus &lus)
{
    const auto &mouvements = db.mouvementsStockLocaux();
    const QString debut = QStringLiteral("SELECT %1, %2, SUM(%3) FROM %4 AS %5 WHERE ")
                              .arg(mouvements.produitUuid().sqlQualifie(), mouvements.prepare().sqlQualifie(),
                                   mouvements.quantiteMilli().sqlQualifie(), guillemetsSql(mouvements.nomSql()),
                                   guillemetsSql(mouvements.aliasedName()));
    const QString groupes = QStringLiteral(" GROUP BY %1, %2")
                                .arg(mouvements.produitUuid().sqlQualifie(), mouvements.prepare().sqlQualifie());
    parTranches(uuids, [&](const std::vector<QString> &tranche) {
        const Condition condition = mouvements.confirme().egal(false) && mouvements.produitUuid().dans(tranche);
        // Only names and the condition's text go into the query; the values the condition compares
        // with are passed apart, as arguments.
        for (const auto &ligne : db.requeteSql(debut + condition.sql + groupes, condition.arguments)) {
            const auto &valeurs = ligne.valeurs();
            const qint64 somme = std::get<qint64>(valeurs.at(2));
            StocksLus::Sorties &sorties = lus.sorties[std::get<QString>(valeurs.at(0))];
            // A product can come back as two rows, one for each value of the prepared flag: 4000
            // unprepared and 1000 prepared give 5000 in toutes and 1000 in preparees.
            sorties.toutes += somme;
            if (std::get<qint64>(valeurs.at(1)) != 0)
                sorties.preparees += somme;
        }
    });
}

} // namespace

bool StocksLus::estCompose(const ProduitLocal &produit)
{
    return produit.typeProduit() == QStringLiteral("Plat") || produit.typeProduit() == QStringLiteral("Menu");
}

StocksLus StocksLus::lire(AppDatabase &db, const std::vector<QString> &uuids)
{
    StocksLus lus;
    const auto &produits = db.produitsLocaux();
    const auto &compositions = db.compositionsLocales();
    std::vector<QString> niveau;
    for (const QString &uuid : uuids) {
        if (!lus.produits.contains(uuid)) {
            // Entered before the read: this marks the uuid as met, so a duplicate is not asked for
            // twice, and the entry stays empty if no product row answers.
            lus.produits.insert(uuid, std::nullopt);
            niveau.push_back(uuid);
        }
    }
    // Level by level: the components of this level's dishes and menus make
    // the next one, each product read once.
    while (!niveau.empty()) {
        std::vector<QString> composes;
        parTranches(niveau, [&](const std::vector<QString> &tranche) {
            for (ProduitLocal &produit : db.selectionner(produits, {.condition = produits.uuid().dans(tranche)})) {
                // The uuid has to be kept before the row is moved into the map below.
                if (estCompose(produit))
                    composes.push_back(produit.uuid());
                lus.produits[produit.uuid()] = std::move(produit);
            }
        });
        for (const QString &uuid : niveau)
            lus.sorties.insert(uuid, {});
        lireSorties(db, niveau, lus);

        std::vector<QString> suivant;
        parTranches(composes, [&](const std::vector<QString> &tranche) {
            for (CompositionLocale &ligne : db.selectionner(
                     compositions, {.condition = compositions.parentUuid().dans(tranche)
                                                 && compositions.quantiteMilli().superieur(0),
                                    .ordre = {ordreInsertion(compositions)}})) {
                // A component met at this level or above is not queued again, which ends the walk
                // even when a composition contains itself.
                if (!lus.produits.contains(ligne.enfantUuid())) {
                    lus.produits.insert(ligne.enfantUuid(), std::nullopt);
                    suivant.push_back(ligne.enfantUuid());
                }
                // Kept even when the component was already met, since this parent still needs the
                // row. Slices cut the list of parents, so the rows of one parent come from one
                // query and stay in table order.
                lus.compositions[ligne.parentUuid()].push_back(std::move(ligne));
            }
        });
        // Without this empty list, a dish with no usable row would look unread, and composition()
        // would query the database for it.
        for (const QString &uuid : composes) {
            if (!lus.compositions.contains(uuid))
                lus.compositions.insert(uuid, {});
        }
        niveau = std::move(suivant);
    }
    return lus;
}
