/*
 * Pins down the behaviour of a generated table through a sample articles table: its row class, its
 * companion for partial writes, its SQL mapping and its JSON and text forms. The tests start from
 * one complete row or its JSON, change a single thing and check either the value that comes back
 * or the error code raised. Tests that need the database use the FormeLigne fixture; the others
 * work on rows in memory. Two tests run many cases on one database and empty the table before each
 * case.
 */
#include "tests/support/base_temporaire.h"
#include "tests/support/matchers.h"
#include "tests/data/tables/essai.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Json = nlohmann::ordered_json;

const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1767225600000); // 2026-01-01T00:00:00Z

using Modification = std::function<void(ArticleEssai::Champs &)>;

// A complete row, changed by the case at hand.
ArticleEssai article(const QString &uuid, const Modification &modifier = {})
{
    // motif, modifieLe and note are not set here and so start out null; the cases on nullable
    // columns count on that.
    ArticleEssai::Champs champs{
        .uuid = uuid,
        .libelle = QStringLiteral("Riz parfumé 5 kg"),
        .statut = QStringLiteral("actif"),
        .quantiteMilli = 0,
        .prixMineur = 0,
        .taux = 0.0,
        .gestionStock = false,
        .creeLe = instant,
    };
    // Calling an empty std::function throws, so the default argument has to be tested for.
    if (modifier)
        modifier(champs);
    return ArticleEssai(std::move(champs));
}

// The table is built from the SQL of its own declaration, so the tests exercise the generated
// schema, with its defaults and constraints, as well as the mapping.
class FormeLigne : public testing::Test
{
protected:
    FormeLigne() : table(essai.base())
    {
        essai.base().executerSql(ArticlesEssaiTable::declaration().creationSql());
    }

    // No order is requested, so at(0) is only certain to be the intended row when the table holds
    // a single one.
    std::vector<ArticleEssai> tout() { return essai.base().selectionner(table); }
    // Reads one column without going through the row mapping, which shows what is really stored,
    // NULL included. The column name is put into the text because SQL cannot bind an identifier;
    // the uuid is bound as a parameter.
    ValeurSql stocke(const char *colonne, const QString &uuid = QStringLiteral("a1"))
    {
        return essai.base()
            .requeteSql(QStringLiteral(R"(SELECT "%1" FROM articles_essai WHERE uuid = ?)").arg(QLatin1String(colonne)),
                        {uuid})
            .at(0)
            .valeurs()
            .at(0);
    }

    // Declared before table, which is initialised from essai.base().
    BaseTemporaire essai;
    ArticlesEssaiTable table;
};

// A valid object for the JSON tests to damage: since it is accepted as it stands, a refusal comes
// from the one change made to it.
Json objetArticle()
{
    return article(QStringLiteral("a1")).toJson();
}

} // namespace

// The behaviours every generated table shares, one case per boundary.
TEST_F(FormeLigne, casLimitesDeLaFormeCommune)
{
    // Each case is a lambda working on the fixture's database. A failed ASSERT inside it returns
    // from that lambda only, so the remaining cases still run.
    struct Cas
    {
        const char *nom;
        std::function<void()> verifier;
    };
    const Cas cas[] = {
        {"un texte nullable null écrit sa clé avec null, une clé absente se lit null",
         [&] {
             const Json json = article(QStringLiteral("a1")).toJson();
             // ASSERT is needed before the next line: json is const, and operator[] on a const
             // object is undefined when the key is missing.
             ASSERT_TRUE(json.contains("motif"));
             EXPECT_TRUE(json["motif"].is_null());
             Json sansCle = json;
             sansCle.erase("motif");
             EXPECT_EQ(ArticleEssai::fromJson(sansCle).motif(), std::nullopt);
         }},
        {"5.0 pour un entier non nul est refusé",
         [&] {
             Json json = objetArticle();
             // 5.0 has no fraction, but it is a floating-point JSON number and is refused for an
             // integer field. The next case shows that the other direction, 5 for a real, is
             // accepted.
             json["prixMineur"] = 5.0;
             EXPECT_THAT([&] { ArticleEssai::fromJson(json); }, LeveCode("json_invalide"));
         }},
        {"5 pour un réel donne 5.0, true pour un booléen donne true",
         [&] {
             Json json = objetArticle();
             json["taux"] = 5;
             json["gestionStock"] = true;
             const auto lu = ArticleEssai::fromJson(json);
             EXPECT_EQ(lu.taux(), 5.0);
             EXPECT_TRUE(lu.gestionStock());
         }},
        {"1 pour un booléen est refusé",
         [&] {
             Json json = objetArticle();
             json["gestionStock"] = 1;
             EXPECT_THAT([&] { ArticleEssai::fromJson(json); }, LeveCode("json_invalide"));
         }},
        {"une date-heure 123 ms après une seconde est stockée sur la seconde",
         [&] {
             // JSON carries milliseconds and the database whole seconds. The 123 ms are still in
             // the JSON of the row in memory, then vanish on storage, so a row reread from the
             // database can differ from the one inserted.
             const QDateTime avecMs = instant.addMSecs(123);
             const auto ligne = article(QStringLiteral("a1"), [&](auto &c) { c.creeLe = avecMs; });
             EXPECT_EQ(ligne.toJson()["creeLe"].get<qint64>() % 1000, 123);
             essai.base().inserer(table, ligne);
             EXPECT_EQ(stocke("cree_le"), ValeurSql(qint64(1767225600)));
             const auto relu = tout().at(0);
             EXPECT_EQ(relu.creeLe(), instant);
             EXPECT_EQ(relu.toJson()["creeLe"].get<qint64>() % 1000, 0);
         }},
        {"une date-heure en texte ISO-8601 avec fuseau garde son instant",
         [&] {
             Json json = objetArticle();
             // 02:00:00.250 at +02:00 is 00:00:00.250 UTC, so the result is instant plus 250 ms.
             json["creeLe"] = "2026-01-01T02:00:00.250+02:00";
             EXPECT_EQ(ArticleEssai::fromJson(json).creeLe().toMSecsSinceEpoch(), instant.toMSecsSinceEpoch() + 250);
             json["creeLe"] = "hier";
             EXPECT_THAT([&] { ArticleEssai::fromJson(json); }, LeveCode("json_invalide"));
         }},
        {"un booléen stocké à 2 se lit vrai, 0 faux",
         [&] {
             essai.base().inserer(table, article(QStringLiteral("a1")));
             // Lets the UPDATE below store 2 even where a CHECK on the column would forbid it.
             essai.base().executerSql(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
             essai.base().executerSql(QStringLiteral("UPDATE articles_essai SET gestion_stock = 2"));
             EXPECT_TRUE(tout().at(0).gestionStock());
             essai.base().executerSql(QStringLiteral("UPDATE articles_essai SET gestion_stock = 0"));
             EXPECT_FALSE(tout().at(0).gestionStock());
             // The setting belongs to the connection, which the following cases share, so it has
             // to be switched back.
             essai.base().executerSql(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
         }},
        {"un companion sans valeur obligatoire est refusé en nommant le champ",
         [&] {
             // Everything is set except libelle and the columns that have a default or accept
             // null, so the missing field is the sole reason for refusal.
             ArticlesEssaiCompanion sansLibelle;
             sansLibelle.uuid = QStringLiteral("a1");
             sansLibelle.prixMineur = 100;
             sansLibelle.creeLe = instant;
             // Clears the recorded statements so that the check after the catch proves the
             // insertion was refused before any SQL ran.
             essai.oublierInstructions();
             try {
                 essai.base().inserer(table, sansLibelle);
                 FAIL() << "insertion acceptée";
             } catch (const DonneesException &erreur) {
                 // The exception is caught by hand because the message is checked as well as the
                 // code: it must name the field and show the companion's content.
                 EXPECT_EQ(erreur.code(), QStringLiteral("donnees_invalides"));
                 EXPECT_THAT(erreur.message().toStdString(), testing::HasSubstr("libelle : valeur obligatoire absente"));
                 EXPECT_THAT(erreur.message().toStdString(), testing::HasSubstr("ArticlesEssaiCompanion(uuid: present(a1)"));
             }
             EXPECT_TRUE(essai.instructions().isEmpty());
             EXPECT_TRUE(tout().empty());
         }},
        {"une mise à jour sans valeur présente ne change rien et n'exécute rien",
         [&] {
             essai.base().inserer(table, article(QStringLiteral("a1")));
             essai.oublierInstructions();
             // An UPDATE without assignments would not be valid SQL, so an empty companion returns
             // 0 rows and sends nothing.
             EXPECT_EQ(essai.base().mettreAJour(table, ArticlesEssaiCompanion{}, table.uuid().egal("a1")), 0);
             EXPECT_TRUE(essai.instructions().isEmpty());
         }},
        {"un null présent pour statut (NOT NULL avec défaut) est refusé",
         [&] {
             essai.base().inserer(table, article(QStringLiteral("a1")));
             ArticlesEssaiCompanion valeurs;
             // Assigning nullopt marks the field as present with null, which is not the same as
             // never setting it. The column default does not step in for an explicit null.
             valeurs.statut = std::nullopt;
             EXPECT_THAT([&] { essai.base().mettreAJour(table, valeurs, table.uuid().egal("a1")); },
                         LeveCode("donnees_invalides"));
             EXPECT_EQ(tout().at(0).statut(), QStringLiteral("actif"));
         }},
        {"une ligne aux champs nullables null stocke NULL, et son upsert garde les valeurs stockées",
         [&] {
             essai.base().inserer(table, article(QStringLiteral("a1")));
             EXPECT_TRUE(estNul(stocke("motif")));
             EXPECT_TRUE(estNul(stocke("modifie_le")));
             // Changes the columns behind the row's back, so the upsert that follows carries null
             // for motif and note while the database holds values.
             essai.base().executerSql(QStringLiteral("UPDATE articles_essai SET motif = 'casse', note = 4"));
             // In an upsert from a full row, a null field does not erase the stored value: motif
             // stays "casse" and note stays 4. To reset a column, use a companion with a present
             // null, as a later case does.
             essai.base().insererOuMettreAJour(
                 table, article(QStringLiteral("a1"), [](auto &c) { c.libelle = QStringLiteral("Riz long"); }));
             const auto relu = tout().at(0);
             EXPECT_EQ(relu.libelle(), QStringLiteral("Riz long"));
             EXPECT_EQ(relu.motif(), QStringLiteral("casse"));
             EXPECT_EQ(relu.note(), 4);
         }},
        {"map avec préfixe lit préfixe.nom_sql, et échoue sur une colonne NOT NULL absente",
         [&] {
             essai.base().inserer(table, article(QStringLiteral("a1")));
             // The unprefixed uuid at the end is there for the second check: a mapping without
             // prefix finds that column but not the others.
             const auto lignes = essai.base().requeteSql(
                 QStringLiteral(R"(SELECT a.uuid AS "a.uuid", a.libelle AS "a.libelle", a.statut AS "a.statut", )"
                                R"(a.quantite_milli AS "a.quantite_milli", a.prix_mineur AS "a.prix_mineur", )"
                                R"(a.taux AS "a.taux", a.gestion_stock AS "a.gestion_stock", a.motif AS "a.motif", )"
                                R"(a.cree_le AS "a.cree_le", a.modifie_le AS "a.modifie_le", a.note AS "a.note", )"
                                R"(a.uuid AS uuid FROM articles_essai a)"));
             EXPECT_EQ(table.map(lignes.at(0), QStringLiteral("a")), article(QStringLiteral("a1")));
             // Without the prefix only "uuid" is there: the NOT NULL libelle is missing.
             EXPECT_THAT([&] { table.map(lignes.at(0)); }, LeveCode("lecture_invalide"));
             // Here the prefix is right and the columns are missing, which fails with the same
             // code.
             const auto sansLibelle = essai.base().requeteSql(
                 QStringLiteral(R"(SELECT a.uuid AS "a.uuid" FROM articles_essai a)"));
             EXPECT_THAT([&] { table.map(sansLibelle.at(0), QStringLiteral("a")); }, LeveCode("lecture_invalide"));
         }},
        {"chaque ligne d'un résultat se lit par la position de ses colonnes, dans l'ordre du résultat, "
         "une colonne nullable absente lue null",
         [&] {
             essai.base().inserer(table, article(QStringLiteral("a1"), [](auto &c) { c.motif = QStringLiteral("casse"); }));
             essai.base().inserer(table, article(QStringLiteral("a2"), [](auto &c) {
                 c.libelle = QStringLiteral("Sel");
                 c.note = 3;
             }));
             // The columns come in another order than the declaration, and motif is replaced by a
             // differently named one. Mapping by declared position would mix up the values.
             const auto lignes = essai.base().requeteSql(QStringLiteral(
                 "SELECT note, modifie_le, cree_le, gestion_stock, taux, prix_mineur, quantite_milli, statut, "
                 "libelle, uuid, 0 AS motif_ignore FROM articles_essai ORDER BY uuid"));
             ASSERT_EQ(lignes.size(), 2u);
             // The positions are worked out once from the labels of the first row and reused for
             // the second, which is valid because rows of one result share their columns.
             const PositionsColonnes positions(ArticlesEssaiTable::declaration(), lignes[0].etiquettes(), std::nullopt);
             const auto relus = tout();
             for (size_t i = 0; i < lignes.size(); ++i) {
                 SCOPED_TRACE(i);
                 // The expected row is the stored one with motif cleared, since that column is
                 // absent from the result and nullable. Pairing by index relies on tout()
                 // returning a1 before a2, the order of insertion.
                 auto attendu = relus[i].champs();
                 attendu.motif.reset();
                 EXPECT_EQ(table.map(lignes[i], positions).champs(), attendu);
                 EXPECT_EQ(table.map(lignes[i]), table.map(lignes[i], positions));
             }
             // Confirms that motif was really stored, so the null seen in the loop came from the
             // absent column.
             EXPECT_EQ(relus[0].motif(), QStringLiteral("casse"));
             EXPECT_EQ(relus[1].note(), 3);
         }},
        {"une insertion qui omet les colonnes à défaut stocke les défauts",
         [&] {
             essai.base().inserer(table, ArticlesEssaiCompanion::insert(QStringLiteral("a1"), QStringLiteral("Sel"), 250,
                                                                        instant));
             const auto relu = tout().at(0);
             // The declared default contains an apostrophe, so it must survive quoting in the
             // CREATE statement. This default, 1.0 and true all differ from what article() sets,
             // which shows that they come from the table.
             EXPECT_EQ(relu.statut(), QStringLiteral("l'actif"));
             EXPECT_EQ(relu.quantiteMilli(), 0);
             EXPECT_EQ(relu.taux(), 1.0);
             EXPECT_TRUE(relu.gestionStock());
             EXPECT_EQ(relu.motif(), std::nullopt);
         }},
        {"un null présent dans une colonne nullable la remet à NULL, absent il la garde",
         [&] {
             essai.base().inserer(table, article(QStringLiteral("a1"), [](auto &c) {
                                      c.motif = QStringLiteral("casse");
                                      c.note = 3;
                                  }));
             // motif is present with null and is written; note is left absent and keeps its 3.
             ArticlesEssaiCompanion valeurs;
             valeurs.motif = std::nullopt;
             EXPECT_EQ(essai.base().mettreAJour(table, valeurs, table.uuid().egal("a1")), 1);
             EXPECT_TRUE(estNul(stocke("motif")));
             EXPECT_EQ(stocke("note"), ValeurSql(qint64(3)));
         }},
        {"une valeur stockée qui n'est pas du type de sa colonne fait échouer la lecture",
         [&] {
             essai.base().inserer(table, article(QStringLiteral("a1")));
             // SQLite lets an ordinary column hold text whatever its declared type, so the check
             // falls to the reading side. "douze" is refused, the text "12" reads as 12, and -7.9
             // is truncated toward zero to -7.
             essai.base().executerSql(QStringLiteral("UPDATE articles_essai SET prix_mineur = 'douze'"));
             EXPECT_THAT([&] { tout(); }, LeveCode("lecture_invalide"));
             essai.base().executerSql(QStringLiteral("UPDATE articles_essai SET prix_mineur = '12'"));
             EXPECT_EQ(tout().at(0).prixMineur(), 12);
             essai.base().executerSql(QStringLiteral("UPDATE articles_essai SET prix_mineur = -7.9"));
             EXPECT_EQ(tout().at(0).prixMineur(), -7);
         }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases reuse uuid "a1" on one database, so a leftover row would get in the way of the
        // next insertion.
        essai.base().supprimerTout(table);
        c.verifier();
    }
}

// Each kind of value survives the database and JSON, at its boundaries.
TEST_F(FormeLigne, allerRetourParLaBaseEtParJson)
{
    struct Cas
    {
        const char *nom;
        Modification modifier;
    };
    // The values sit where a conversion tends to lose something. The 64-bit extremes do not
    // survive a detour through a double, 0.1 + 0.2 needs its full precision in JSON text, a note
    // of 0 must not become null, and QString() held in the optional must come back as empty text
    // and not as NULL.
    const Cas cas[] = {
        {"nullables remplis",
         [](auto &c) {
             c.motif = QStringLiteral("périmé");
             c.modifieLe = instant.addSecs(-3600);
             c.note = 0;
         }},
        {"entier minimal", [](auto &c) { c.prixMineur = std::numeric_limits<qint64>::min(); }},
        {"entier maximal", [](auto &c) { c.quantiteMilli = std::numeric_limits<qint64>::max(); }},
        {"texte vide", [](auto &c) { c.motif = QString(); }},
        {"accents et guillemets", [](auto &c) { c.motif = QStringLiteral("« Crème brûlée » l'été \"spécial\" ✓"); }},
        {"réel fractionnaire", [](auto &c) { c.taux = 0.1 + 0.2; }},
        {"vrai", [](auto &c) { c.gestionStock = true; }},
        {"avant 1970", [](auto &c) { c.creeLe = QDateTime::fromSecsSinceEpoch(-86400 * 365); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        essai.base().supprimerTout(table);
        const auto ligne = article(QStringLiteral("a1"), c.modifier);
        essai.base().inserer(table, ligne);
        EXPECT_EQ(tout().at(0), ligne);
        // First from the JSON object in memory, then from its text form, where number formatting
        // and escaping also come into play.
        EXPECT_EQ(ArticleEssai::fromJson(ligne.toJson()), ligne);
        EXPECT_EQ(ArticleEssai::fromJson(Json::parse(ligne.toJson().dump())), ligne);
    }
}

TEST(FormeLigneJson, lesClesSuiventLOrdreDesColonnesEtLesReelsGardentLeurPoint)
{
    const auto ligne = article(QStringLiteral("a1"), [](auto &c) { c.taux = 1500.0; });
    // Comparing the exact text fixes the key order, which ordered_json keeps as inserted. 1500.0
    // retains its point, so a parser reads it back as a real; null fields are written out, and the
    // date is in milliseconds, not in the seconds the database uses.
    EXPECT_EQ(ligne.toJson().dump(),
              R"({"uuid":"a1","libelle":"Riz parfumé 5 kg","statut":"actif","quantiteMilli":0,"prixMineur":0,)"
              R"("taux":1500.0,"gestionStock":false,"motif":null,"creeLe":1767225600000,"modifieLe":null,"note":null})");
}

TEST(FormeLigneJson, unObjetQuiNeConvientPasEstRefuse)
{
    struct Cas
    {
        const char *nom;
        std::function<void(Json &)> abimer;
    };
    // The large integer is 2^64 - 1, which the JSON library holds as unsigned; a blind cast to a
    // signed 64-bit integer would turn it into -1. The text "12" is refused here although the
    // database reading accepts it.
    const Cas cas[] = {
        {"clé non nulle absente", [](Json &j) { j.erase("libelle"); }},
        {"null pour un champ non nul", [](Json &j) { j["prixMineur"] = nullptr; }},
        {"nombre pour un texte", [](Json &j) { j["libelle"] = 12; }},
        {"texte pour un entier", [](Json &j) { j["prixMineur"] = "12"; }},
        {"entier au-delà de 64 bits", [](Json &j) { j["prixMineur"] = 18446744073709551615ULL; }},
        {"texte pour un booléen", [](Json &j) { j["gestionStock"] = "true"; }},
        {"pas un objet", [](Json &j) { j = Json::array(); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        Json json = objetArticle();
        c.abimer(json);
        EXPECT_THAT([&] { ArticleEssai::fromJson(json); }, LeveCode("json_invalide"));
    }
    // An unknown key, unlike a missing one, is ignored: the object still gives the same row.
    Json avecInconnue = objetArticle();
    avecInconnue["inconnue"] = 1;
    EXPECT_EQ(ArticleEssai::fromJson(avecInconnue), article(QStringLiteral("a1")));
}

TEST(FormeLigneTexte, lesFormesTexteMontrentChaqueChampDansLOrdre)
{
    const auto ligne = article(QStringLiteral("a1"), [](auto &c) { c.motif = QStringLiteral("casse"); });
    // A real prints as 0 without a point here, unlike in JSON, and the date is ISO text with
    // milliseconds.
    EXPECT_EQ(ligne.toString(),
              QStringLiteral("ArticleEssai(uuid: a1, libelle: Riz parfumé 5 kg, statut: actif, quantiteMilli: 0, "
                             "prixMineur: 0, taux: 0, gestionStock: false, motif: casse, creeLe: %1, "
                             "modifieLe: null, note: null)")
                  .arg(instant.toString(Qt::ISODateWithMs)));

    // A companion field has three states, and the text tells them apart: absent, present(null) and
    // present with a value. It also lists a rowid that the row's own text does not have.
    ArticlesEssaiCompanion valeurs;
    valeurs.gestionStock = true;
    valeurs.motif = std::nullopt;
    EXPECT_EQ(valeurs.toString(),
              QStringLiteral("ArticlesEssaiCompanion(uuid: absent, libelle: absent, statut: absent, "
                             "quantiteMilli: absent, prixMineur: absent, taux: absent, gestionStock: present(true), "
                             "motif: present(null), creeLe: absent, modifieLe: absent, note: absent, rowid: absent)"));
}

TEST(FormeLigneEgalite, desLignesEgalesOntLeMemeHash)
{
    const Modification motif = [](auto &c) { c.motif = QStringLiteral("x"); };
    const auto a = article(QStringLiteral("a1"), motif);
    const auto b = article(QStringLiteral("a1"), motif);
    // Differs from the other two only by its null motif, so equality must take nullable fields
    // into account.
    const auto c = article(QStringLiteral("a1"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_NE(a, c);
    // QSet looks up by hash before comparing, so equal rows must hash alike for a and b to merge;
    // with c that leaves two elements.
    EXPECT_EQ(QSet<ArticleEssai>({a, b, c}).size(), 2);
}
