/*
 * Fills one company file with products, price rules, a client and a basket, and offers the raw
 * query that reads the rules for given lines. Rules and basket choose products by position in the
 * shared product set, and both use the same spacing between products with rules, which is how
 * basket lines meet rules. Everything is computed from loop counters and fixed values, without
 * random draws here. The instance is built at the first call of jeuPrix and then shared, so a
 * change made by one user is seen by the next.
 */
#include "bench/jeu_prix.h"

#include "bench/jeu_produits.h"

#include <benchmark/benchmark.h>

#include <QSet>

#include <algorithm>
#include <string>

namespace {

// One product in 100 has rules, four each.
constexpr int pasProduitsAvecRegles = 100;
constexpr int reglesParProduit = 4;

const QString categorieUuid = QStringLiteral("c0a1e2d3-0000-4000-8000-00000000c001");

// At least 1, because callers use the result as a modulus: 50,000 products give 500, and 99 still
// give 1.
qsizetype produitsAvecRegles(qsizetype produits)
{
    return std::max<qsizetype>(1, produits / pasProduitsAvecRegles);
}

const QString &uuidProduit(qsizetype n)
{
    return produitsSociete()[std::size_t(n)].uuid;
}

// Pads the number to eight digits: "regle" and 7 give "regle-00000007".
QString uuidDe(const char *prefixe, int n)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(prefixe)).arg(n, 8, 10, QLatin1Char('0'));
}

} // namespace

const QDateTime JeuPrix::maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, 0));
const QString JeuPrix::magasinUuid = QStringLiteral("5a0b1c2d-0000-4000-8000-00000000a001");
const QString JeuPrix::contexteUuid = QStringLiteral("c0e1f2a3-0000-4000-8000-00000000b001");
const QString JeuPrix::clientUuid = QStringLiteral("c1e2f3a4-0000-4000-8000-00000000d001");

// The file object is declared before the database, so the folder exists when the database opens
// and outlives it at destruction. The clock handed over is fixed at maintenant, so the time it
// gives doesn't depend on the day of the run.
JeuPrix::JeuPrix() : _base(_fichier.ouvrirSociete([] { return maintenant; }))
{
    AppDatabase &base = *_base;
    semerProduits(base);
    _remplirRegles();
    _composerPanier();
    base.inserer(base.clientsLocaux(), ClientsLocauxCompanion::insert(clientUuid, QStringLiteral("Grossiste Koné"),
                                                                       {.categorieTarifaireUuid = categorieUuid}));
    base.inserer(base.parametresLocaux(),
                 ParametresLocauxCompanion::insert(QStringLiteral("prix_regles_actif"), QStringLiteral("true")));
}

qsizetype JeuPrix::produits()
{
    return qsizetype(produitsSociete().size());
}

// Each product with rules has a plain rule, a store rule, a context-and-store
// rule valid this month, and a quantity break from 3 units that one product
// in two keeps for the clients of the category.
void JeuPrix::_remplirRegles()
{
    AppDatabase &base = *_base;
    const qsizetype avecRegles = produitsAvecRegles(produits());
    base.transaction([&] {
        for (int r = 0; r < nombreRegles; ++r) {
            // Four consecutive rules share a product: r = 0 to 3 go to product 0, r = 4 to 7 to
            // product 100. With 500 such products the 2,000 rules give each exactly four; with 100
            // the modulo wraps and each gets twenty.
            const int produit = int((r / reglesParProduit) % avecRegles) * pasProduitsAvecRegles;
            // Prices run from 1,000 to 74,963 (r = 1,999), so the modulo never wraps at this
            // number of rules.
            const qint64 prix = 1'000 + (r * 37) % 90'000;
            ReglesPrixLocalesCompanion autres{.priorite = r % 3, .ordre = r % 7};
            switch (r % reglesParProduit) {
            case 0:
                break;
            case 1:
                autres.magasinUuid = magasinUuid;
                break;
            case 2:
                autres.contexteUuid = contexteUuid;
                autres.magasinUuid = magasinUuid;
                autres.dateDebut = QStringLiteral("2026-03-01");
                autres.dateFin = QStringLiteral("2026-03-31");
                break;
            case 3:
                autres.quantiteMinMilli = 3'000;
                // The group number decides: r = 3 (group 0) is kept for the category, r = 7 (group
                // 1) is open to all clients.
                if ((r / reglesParProduit) % 2 == 0)
                    autres.categorieUuid = categorieUuid;
                break;
            }
            base.inserer(base.reglesPrixLocales(), ReglesPrixLocalesCompanion::insert(
                                                       uuidDe("regle", r), uuidProduit(produit), prix, autres));
        }
    });
}

// Five lines in six on products with rules, some of them twice, quantities
// of one to six units.
void JeuPrix::_composerPanier()
{
    const qsizetype avecRegles = produitsAvecRegles(produits());
    for (int i = 0; i < lignesPanier; ++i) {
        const qsizetype produit = i % 6 == 5 ? (i * 211 + 37) % produits()
                                             : ((i * 7) % std::min<qsizetype>(23, avecRegles)) * pasProduitsAvecRegles;
        _panier.push_back({.produitUuid = uuidProduit(produit), .quantiteMilli = 1'000 * (1 + i % 6)});
    }
}

std::function<qsizetype()> JeuPrix::reglesBrutes(ConnexionBrute &connexion, const std::vector<LignePrix> &lignes,
                                                Encodage encodage)
{
    // Repeated products are bound once, so their rules are read once. The set's order is
    // arbitrary, which doesn't matter inside IN.
    QSet<QString> distincts;
    for (const LignePrix &ligne : lignes)
        distincts.insert(ligne.produitUuid);
    std::vector<QString> produits(distincts.begin(), distincts.end());
    std::string sql = "SELECT * FROM \"regles_prix_locales\" WHERE \"actif\" = 1 AND \"produit_uuid\" IN (";
    // One placeholder per product: three products give "?, ?, ?". The bindings below must run over
    // the same vector.
    for (size_t i = 0; i < produits.size(); ++i)
        sql += i == 0 ? "?" : ", ?";
    sql += ")";
    sqlite3_stmt *instruction = connexion.preparer(sql.c_str());
    return [&connexion, instruction, produits = std::move(produits), encodage] {
        TextesBruts textes(encodage);
        for (size_t i = 0; i < produits.size(); ++i)
            textes.lier(instruction, int(i) + 1, produits[i]);
        qsizetype lues = 0;
        int code;
        while ((code = sqlite3_step(instruction)) == SQLITE_ROW) {
            for (int colonne = 0; colonne < sqlite3_column_count(instruction); ++colonne) {
                // Text goes through the chosen encoding; any other type is read as an integer,
                // where NULL gives 0.
                if (sqlite3_column_type(instruction, colonne) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(textes.lire(instruction, colonne));
                else
                    benchmark::DoNotOptimize(sqlite3_column_int64(instruction, colonne));
            }
            ++lues;
        }
        // The loop also stops on an error, so the last code is checked to tell it from the normal
        // end.
        connexion.verifier(code, SQLITE_DONE);
        sqlite3_reset(instruction);
        return lues;
    };
}

JeuPrix &jeuPrix()
{
    static JeuPrix jeu;
    return jeu;
}
