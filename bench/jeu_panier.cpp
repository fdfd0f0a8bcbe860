/*
 * Builds the shared basket on top of the price rules' company file and prepares the raw queries
 * that a recalculation of it is compared with. The constructor sows the promotions, composes the
 * engine lines, prices them, then stores them as basket rows and keeps the same products and
 * quantities in memory. The raw queries start from those kept lines and product uuids, so both
 * must describe the basket that was stored.
 */
#include "bench/jeu_panier.h"

#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

using Json = JeuPromotions::Json;

// Half of the price rules' basket, then half of the promotions' one, as
// engine lines at their catalogue prices.
Json lignesMoteur(JeuPrix &jeu)
{
    // 30 / 2 = 15 lines are taken from the price rules' basket, and 15 are asked of the
    // promotions.
    constexpr int moitie = JeuPrix::lignesPanier / 2;
    Json lignes = Json::array();
    for (int i = 0; i < moitie; ++i) {
        const LignePrix &ligne = jeu.panier()[std::size_t(i)];
        Json moteur = Json::object();
        moteur["produit"] = ligne.produitUuid.toStdString();
        moteur["quantite_milli"] = ligne.quantiteMilli;
        moteur["prix"] = 0;
        moteur["nego"] = false;
        lignes.push_back(std::move(moteur));
    }
    for (Json &ligne : JeuPromotions::lignes(moitie))
        lignes.push_back(std::move(ligne));
    return lignes;
}

} // namespace

// The services take their database from jeu, so jeu must stay declared before them: members are
// initialised in declaration order.
JeuPanier::JeuPanier()
    : jeu(jeuPrix())
    , promotions(jeu.base(), &JeuPromotions::moment, [] { return QString(); })
    , caisse(jeu.base(), CaisseService::codeAppareil(QStringLiteral("banc")), &JeuPromotions::moment,
             [] { return QUuid::createUuid().toString(QUuid::WithoutBraces); })
{
    JeuPromotions::semerPromotions(jeu.base());
    AppDatabase &base = jeu.base();
    const Json moteur = lignesMoteur(jeu);
    const Json prix = JeuPromotions::prix(moteur);
    // The keys of a JSON object are unique, so a product present on several lines is listed once.
    for (const auto &[uuid, valeur] : prix.items())
        uuidsProduits.push_back(uuid);
    // The rules' store as the till's, and the basket in the database as the
    // till keeps it.
    base.transaction([&] {
        base.insererOuMettreAJour(base.magasinsLocaux(),
                                  MagasinsLocauxCompanion::insert(JeuPrix::magasinUuid, QStringLiteral("Banc"),
                                                                  {.code = QStringLiteral("BANC")}));
        // The table is emptied first, so that the basket holds these lines alone.
        base.supprimerTout(base.panierLignesLocales());
        qint64 ordre = 0;
        for (const Json &ligne : moteur) {
            const QString produit = QString::fromStdString(ligne.at("produit").get<std::string>());
            const qint64 quantite = ligne.at("quantite_milli").get<qint64>();
            lignes.push_back({.produitUuid = produit, .quantiteMilli = quantite});
            // Raised before use, so the first line is "ligne-1" with order 1.
            ++ordre;
            // The price comes from the map computed above; at() throws when a product has none,
            // which would abandon the filling. A line marked "nego" gets a discount of 100, the
            // others 0.
            base.inserer(base.panierLignesLocales(),
                         PanierLignesLocalesCompanion::insert(QStringLiteral("ligne-%1").arg(ordre), produit, produit,
                                                              quantite, prix.at(produit.toStdString()).get<qint64>(),
                                                              ordre, {.remiseMineur = ligne.value("nego", false) ? 100 : 0}));
        }
    });
    caisse.definirClientPanier(JeuPrix::clientUuid);
    caisse.definirContextePanier(JeuPrix::contexteUuid);
}

std::function<qint64()> JeuPanier::requetesBrutes(ConnexionBrute &connexion, Encodage encodage, bool avecCatalogue) const
{
    const auto regles = JeuPrix::reglesBrutes(connexion, lignes, encodage);
    const auto catalogue = JeuPromotions::catalogueBrut(connexion, encodage);
    sqlite3_stmt *lignesPanier = connexion.preparer(R"(SELECT * FROM "panier_lignes_locales" ORDER BY "ordre")");
    sqlite3_stmt *produits =
        connexion.preparer(R"(SELECT * FROM "produits_locaux" WHERE "uuid" IN (SELECT value FROM json_each(?1)))");
    sqlite3_stmt *sorties = connexion.preparer(
        R"(SELECT "produit_uuid", "prepare", SUM("quantite_milli") FROM "mouvements_stock_locaux")"
        R"( WHERE "confirme" = 0 AND "produit_uuid" IN (SELECT value FROM json_each(?1)) GROUP BY 1, 2)");
    const QString uuids = QString::fromStdString(uuidsProduits.dump());
    // Runs one prepared statement to its end and counts its rows. The uuid list, a JSON array
    // passed as one text for json_each, is bound only where the statement has a parameter; the
    // basket query has none.
    const auto lire = [&connexion, encodage, uuids](sqlite3_stmt *instruction) {
        TextesBruts textes(encodage);
        if (sqlite3_bind_parameter_count(instruction) > 0)
            textes.lier(instruction, 1, uuids);
        qint64 lues = 0;
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(instruction)) == SQLITE_ROW) {
            ++lues;
            // Each column is fetched and handed to DoNotOptimize, so the reads cannot be dropped
            // as unused.
            for (int i = 0; i < sqlite3_column_count(instruction); ++i)
                benchmark::DoNotOptimize(sqlite3_column_value(instruction, i));
        }
        connexion.verifier(code, SQLITE_DONE);
        // Makes the statement ready for the next call and ends its read.
        sqlite3_reset(instruction);
        return lues;
    };
    // The statements are copied as pointers and the connection is held by reference through lire,
    // so the result may be called only while the connection is open.
    return [=] {
        lire(lignesPanier);
        benchmark::DoNotOptimize(regles());
        if (avecCatalogue)
            benchmark::DoNotOptimize(catalogue());
        const qint64 produitsLus = lire(produits);
        lire(sorties);
        return produitsLus;
    };
}

JeuPanier &jeuPanier()
{
    static JeuPanier jeu;
    return jeu;
}
