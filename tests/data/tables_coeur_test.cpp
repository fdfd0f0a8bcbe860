/*
 * Checks the local core tables: what a minimal insert stores, which writes are refused, and how
 * rows turn into JSON and back. The database tests share a fixture that builds a temporary base
 * from the tables' own declarations, so they exercise the schema as declared. Several tests are
 * arrays that pair a name with a function or a ready result, run by a loop under SCOPED_TRACE so
 * that a failure names its case. The JSON tests need no database and work on row values alone. A
 * new core table needs its entry in both lists at the top and in the JSON cases.
 */
#include "tests/support/schema_enregistre.h"
#include "tests/support/ligne_egale.h"
#include "tests/support/base_temporaire.h"
#include "tests/support/matchers.h"
#include "data/sqlite_exception.h"
#include "data/tables/clients.h"
#include "data/tables/etats.h"
#include "data/tables/outbox.h"
#include "data/tables/parametres.h"
#include "data/tables/produits.h"
#include "data/tables/referentiels.h"
#include "data/tables/societe.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

using Json = nlohmann::ordered_json;

// A whole second, so that the JSON expectations can be worked out by hand: toJson writes
// milliseconds, 1767225600000 for this value, and the journal case adds 999 ms to get
// 1767225600999.
const QDateTime instant = QDateTime::fromSecsSinceEpoch(1767225600); // 2026-01-01T00:00:00Z

// The core tables in the order in which the company database creates them.
const std::vector<const DescriptionTable *> &tablesCoeur()
{
    // Built once, at the first call, and handed out by reference. The vector keeps addresses, so
    // each declaration() has to return an object that lives as long as the test program, not a
    // temporary.
    static const std::vector<const DescriptionTable *> tables{
        &SyncEtatsTable::declaration(),          &SyncJournauxTable::declaration(),
        &SocietesLocalesTable::declaration(),    &MagasinsLocauxTable::declaration(),
        &DevisesLocalesTable::declaration(),     &TvasLocalesTable::declaration(),
        &MoyensPaiementLocauxTable::declaration(), &DroitsLocauxTable::declaration(),
        &FamillesLocalesTable::declaration(),    &ProduitsLocauxTable::declaration(),
        &ClientsLocauxTable::declaration(),      &OutboxOpsTable::declaration(),
        &GroupesLocauxTable::declaration(),      &UtilisateursLocauxTable::declaration(),
        &ParametresLocauxTable::declaration(),   &CategoriesLocalesTable::declaration(),
    };
    return tables;
}

// Every index the core tables declare, table after table in the same order.
std::vector<DescriptionIndex> indexCoeur()
{
    // The tables are listed again by hand because indexDeclares() is reached through each class,
    // not through DescriptionTable pointers here. A table added to tablesCoeur() needs its line
    // here too, or the fixture would leave out its indexes.
    const std::vector<DescriptionIndex> *listes[] = {
        &SyncEtatsTable::indexDeclares(),          &SyncJournauxTable::indexDeclares(),
        &SocietesLocalesTable::indexDeclares(),    &MagasinsLocauxTable::indexDeclares(),
        &DevisesLocalesTable::indexDeclares(),     &TvasLocalesTable::indexDeclares(),
        &MoyensPaiementLocauxTable::indexDeclares(), &DroitsLocauxTable::indexDeclares(),
        &FamillesLocalesTable::indexDeclares(),    &ProduitsLocauxTable::indexDeclares(),
        &ClientsLocauxTable::indexDeclares(),      &OutboxOpsTable::indexDeclares(),
        &GroupesLocauxTable::indexDeclares(),      &UtilisateursLocauxTable::indexDeclares(),
        &ParametresLocauxTable::indexDeclares(),   &CategoriesLocalesTable::indexDeclares(),
    };
    // The descriptions are copied into one flat list. A table that declares no index adds nothing,
    // since its begin and end are equal.
    std::vector<DescriptionIndex> index;
    for (const auto *liste : listes)
        index.insert(index.end(), liste->begin(), liste->end());
    return index;
}

// Gives each test a new temporary database that holds the core tables and their indexes and no row
// yet. GoogleTest builds one fixture object per test, so ids start again at 1 and no test sees the
// rows of another.
class TablesCoeur : public testing::Test
{
protected:
    TablesCoeur()
    {
        // The tables come before the indexes, because SQLite refuses CREATE INDEX on a table that
        // does not exist.
        for (const auto *table : tablesCoeur())
            essai.base().executerSql(table->creationSql());
        for (const auto &index : indexCoeur())
            essai.base().executerSql(index.creationSql());
    }

    // Must stay the first member: outbox and clients take its base while they are initialised, and
    // are destroyed before it. They are also built before the constructor's body runs, so making a
    // table object must not need the SQL table to exist.
    BaseTemporaire essai;
    OutboxOpsTable outbox{essai.base()};
    ClientsLocauxTable clients{essai.base()};
};

} // namespace

// What an insert that gives only the required values leaves in each table.
TEST_F(TablesCoeur, uneInsertionMinimaleStockeLesDefautsDeChaqueTable)
{
    BaseDeDonnees &base = essai.base();
    // Generic, because each case brings its own table, companion and row types. It also keeps the
    // base out of the cases, which then read as table, values given, row expected.
    const auto seule = [&](const auto &table, const auto &valeurs, const auto &attendu) {
        verifierSeuleLigne(base, table, valeurs, attendu);
    };
    // The check is a std::function so that cases on unrelated row types fit in one array. Nothing
    // runs while the array is built; the loop at the end calls them one by one.
    struct Cas
    {
        const char *nom;
        std::function<void()> verifier;
    };
    // In the expected rows, a field that the initialiser does not name is an empty optional and
    // stands for a NULL column. The fields that are named without having been given to the insert
    // are the defaults under test.
    const Cas cas[] = {
        {"outbox : en attente, aucune tentative, colonnes de résultat nulles",
         [&] {
             // The insert gives the uuid, type, payload and creation time. The id 1 comes from
             // SQLite, this being the first row of the table; the state and the zero attempts come
             // from the defaults.
             seule(outbox, OutboxOpsCompanion::insert("0b9e4c1a-7d2f-4e5b-9a61-3c8d2f1e0a47", "tva.creer",
                                                      R"({"code":"TVA18"})", instant),
                   OutboxOp({.id = 1,
                             .opUuid = "0b9e4c1a-7d2f-4e5b-9a61-3c8d2f1e0a47",
                             .type = "tva.creer",
                             .payload = R"({"code":"TVA18"})",
                             .etat = "en_attente",
                             .tentatives = 0,
                             .creeLe = instant}));
         }},
        {"journal", [&] {
             SyncJournauxTable journal(base);
             seule(journal, SyncJournauxCompanion::insert(instant, "info", "Synchronisation terminée"),
                   SyncJournal({.id = 1, .quand = instant, .niveau = "info", .message = "Synchronisation terminée"}));
         }},
        {"devise : 0 décimale, taux 1.0, active",
         [&] {
             // The companion is filled field by field here instead of through insert(). The three
             // fields left unset, decimales, tauxConversion and actif, are those whose stored
             // value the case is about.
             DevisesLocalesTable devises(base);
             DevisesLocalesCompanion valeurs;
             valeurs.codeIso = "XOF";
             valeurs.symbole = "FCFA";
             valeurs.libelle = "Franc CFA";
             seule(devises, valeurs,
                   DeviseLocale({.codeIso = "XOF", .symbole = "FCFA", .libelle = "Franc CFA", .decimales = 0,
                                 .tauxConversion = 1.0, .actif = true}));
         }},
        {"TVA active", [&] {
             TvasLocalesTable tvas(base);
             seule(tvas, TvasLocalesCompanion::insert("TVA18", 18.0),
                   TvaLocale({.code = "TVA18", .taux = 18.0, .actif = true}));
         }},
        {"moyen de paiement actif, ordre 0", [&] {
             MoyensPaiementLocauxTable moyens(base);
             seule(moyens, MoyensPaiementLocauxCompanion::insert("especes", "Espèces"),
                   MoyenPaiementLocal({.code = "especes", .nom = "Espèces", .actif = true, .ordre = 0}));
         }},
        {"société sans les huit autres valeurs", [&] {
             // The row names two of its ten fields. The other eight, from deviseBase to logoHash,
             // are left empty and so must come back as NULL, not as empty strings.
             SocietesLocalesTable societes(base);
             seule(societes, SocietesLocalesCompanion::insert("SOC1", "Boutique Awa"),
                   SocieteLocale({.code = "SOC1", .nom = "Boutique Awa"}));
         }},
        {"utilisateur actif « ac »", [&] {
             UtilisateursLocauxTable utilisateurs(base);
             seule(utilisateurs, UtilisateursLocauxCompanion::insert("u1", "Awa Koné", "awa"),
                   UtilisateurLocal({.uuid = "u1", .name = "Awa Koné", .username = "awa", .statut = "ac"}));
         }},
        {"groupe aux permissions [] et non système", [&] {
             // The permissions are a text column that holds JSON, so the default is the two
             // characters [] and not NULL. A reader can parse it without a special case for a
             // group that was given none.
             GroupesLocauxTable groupes(base);
             seule(groupes, GroupesLocauxCompanion::insert("g1", "Caissiers"),
                   GroupeLocal({.uuid = "g1", .name = "Caissiers", .permissions = "[]", .systeme = false}));
         }},
        {"droit", [&] {
             DroitsLocauxTable droits(base);
             seule(droits, DroitsLocauxCompanion::insert("caisse.vendre"), DroitsLocauxData({.permission = "caisse.vendre"}));
         }},
        {"état", [&] {
             SyncEtatsTable etats(base);
             seule(etats, SyncEtatsCompanion::insert("curseur", "0"), SyncEtat({.cle = "curseur", .valeur = "0"}));
         }},
        {"paramètre", [&] {
             // The stored value is JSON text, so its quotation marks are part of it: five
             // characters would be wrong here, the four are a quote, 8, 0 and a quote.
             ParametresLocauxTable parametres(base);
             seule(parametres, ParametresLocauxCompanion::insert("ticket_largeur_mm", R"("80")"),
                   ParametreLocal({.cle = "ticket_largeur_mm", .valeur = R"("80")"}));
         }},
        {"magasin sans code, « actif », stock géré", [&] {
             MagasinsLocauxTable magasins(base);
             seule(magasins, MagasinsLocauxCompanion::insert("m1", "Plateau"),
                   MagasinLocal({.uuid = "m1", .nom = "Plateau", .statut = "actif", .gestionStock = true}));
         }},
        {"produit : prix, coût et stocks à 0, « ac », « Simple », stock géré", [&] {
             // The numeric defaults are 0, which is not the same as unknown: quantiteAlerteMilli
             // is not named in the expected row and must be NULL. gestionStock is the one default
             // here that is true.
             ProduitsLocauxTable produits(base);
             seule(produits, ProduitsLocauxCompanion::insert("p1", "Riz 5 kg"),
                   ProduitLocal({.uuid = "p1",
                                 .libelle = "Riz 5 kg",
                                 .prixAchatMineur = 0,
                                 .prixVenteMineur = 0,
                                 .prixAchatHtMineur = 0,
                                 .cmupDix = 0,
                                 .stockMilli = 0,
                                 .statut = "ac",
                                 .typeProduit = "Simple",
                                 .stockPrepareMilli = 0,
                                 .gestionStock = true}));
         }},
        {"famille « ac » sans maj_le", [&] {
             FamillesLocalesTable familles(base);
             seule(familles, FamillesLocalesCompanion::insert("f1", "Épicerie"),
                   FamilleLocale({.uuid = "f1", .nom = "Épicerie", .statut = "ac"}));
         }},
        {"catégorie « ac »", [&] {
             CategoriesLocalesTable categories(base);
             seule(categories, CategoriesLocalesCompanion::insert("c1", "Riz"),
                   CategorieLocale({.uuid = "c1", .libelle = "Riz", .statut = "ac"}));
         }},
        {"client « ac », 0 point", [&] {
             seule(clients, ClientsLocauxCompanion::insert("k1", "Kouassi"),
                   ClientLocal({.uuid = "k1", .nom = "Kouassi", .statut = "ac", .pointsFidelite = 0}));
         }},
    };
    // The cases share one database, and each expects its row to be alone in its table. That holds
    // because no two of them use the same table; a second case on a table would find the first
    // one's row.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        c.verifier();
    }
}

// A business change and its outbox operation are written in one transaction, so they stand or fall
// together. The test makes the second write fail and looks for traces of the first.
TEST_F(TablesCoeur, unOpUuidEnDoubleFaitEchouerSaTransactionSansRienLaisser)
{
    BaseDeDonnees &base = essai.base();
    // The client goes in before the operation on purpose of the check: when the operation is
    // refused, the client row has already been written, and only a rollback can remove it.
    const auto changement = [&](const char *client, const char *opUuid) {
        base.transaction([&] {
            base.inserer(clients, ClientsLocauxCompanion::insert(client, "Client"));
            base.inserer(outbox, OutboxOpsCompanion::insert(opUuid, "client.creer", "{}", instant));
        });
    };
    // The first call commits k1 with op-1. The second brings a new client, k2, with the same op-1,
    // so the collision can come from the outbox alone and not from the client's key.
    changement("k1", "op-1");
    try {
        changement("k2", "op-1");
        FAIL() << "doublon accepté";
    } catch (const SqliteException &erreur) {
        // This is SQLite's extended code, more precise than the general SQLITE_CONSTRAINT: a
        // CHECK, a NOT NULL or a primary key that failed would give another value and fail the
        // test.
        EXPECT_EQ(erreur.codeSqlite(), SQLITE_CONSTRAINT_UNIQUE);
    }
    const auto restants = base.selectionner(clients);
    // ASSERT and not EXPECT, since the next line reads element 0 and must not run on an empty
    // result.
    ASSERT_EQ(restants.size(), 1u);
    EXPECT_EQ(restants[0].uuid(), QStringLiteral("k1"));
    EXPECT_EQ(base.selectionner(outbox).size(), 1u);
}

// An id that has been used must not come back for another operation. A plain SQLite rowid is the
// largest present plus one, so deleting the last row would free its number; this test asks for
// more than that.
TEST_F(TablesCoeur, lIdDeLOutboxNeResertJamaisApresLaSuppressionDuPlusGrand)
{
    BaseDeDonnees &base = essai.base();
    const auto mettreEnFile = [&](const QString &opUuid) {
        return base.inserer(outbox, OutboxOpsCompanion::insert(opUuid, "tva.modifier", "{}", instant));
    };
    mettreEnFile(QStringLiteral("op-1"));
    // op-1 gets 1 and op-2 gets 2. Once row 2 is deleted, the largest id left is 1, and a plain
    // rowid would give op-3 the number 2 again; EXPECT_GT demands at least 3.
    const qint64 plusGrand = mettreEnFile(QStringLiteral("op-2"));
    EXPECT_EQ(base.supprimer(outbox, outbox.id().egal(plusGrand)), 1);
    EXPECT_GT(mettreEnFile(QStringLiteral("op-3")), plusGrand);
    // Sorted by id, the rows left must be in the order in which they were queued, op-1 then op-3.
    // Without the explicit order, SQL promises none.
    const auto ordre = base.selectionner(outbox, {.ordre = {outbox.id().croissant()}});
    ASSERT_EQ(ordre.size(), 2u);
    EXPECT_EQ(ordre[0].opUuid(), QStringLiteral("op-1"));
    EXPECT_EQ(ordre[1].opUuid(), QStringLiteral("op-3"));
}

TEST_F(TablesCoeur, casLimitesDesColonnes)
{
    BaseDeDonnees &base = essai.base();
    struct Cas
    {
        const char *nom;
        std::function<void()> verifier;
    };
    const Cas cas[] = {
        {"un moyen sans ordre prend 0 et passe avant celui d'ordre 1",
         [&] {
             MoyensPaiementLocauxTable moyens(base);
             // The row with order 1 is inserted first, so that the expected order is the reverse
             // of the insertion order. A sort that did nothing would put cheque first and fail.
             MoyensPaiementLocauxCompanion cheque = MoyensPaiementLocauxCompanion::insert("cheque", "Chèque");
             cheque.ordre = 1;
             base.inserer(moyens, cheque);
             base.inserer(moyens, MoyensPaiementLocauxCompanion::insert("especes", "Espèces"));
             const auto lignes = base.selectionner(moyens, {.ordre = {moyens.ordre().croissant()}});
             ASSERT_EQ(lignes.size(), 2u);
             EXPECT_EQ(lignes[0].code(), QStringLiteral("especes"));
             EXPECT_EQ(lignes[1].code(), QStringLiteral("cheque"));
         }},
        {"une TVA sans taux est refusée en nommant taux",
         [&] {
             // The companion is filled by hand because insert() takes the rate as an argument and
             // could not leave it out.
             TvasLocalesTable tvas(base);
             TvasLocalesCompanion sansTaux;
             sansTaux.code = "TVA18";
             try {
                 base.inserer(tvas, sansTaux);
                 FAIL() << "insertion acceptée";
             } catch (const DonneesException &erreur) {
                 // The refusal is a DonneesException and not a SqliteException: it comes from the
                 // data layer, with a message that names the field. Only that part of the message
                 // is checked, so the words around it may change.
                 EXPECT_THAT(erreur.message().toStdString(), testing::HasSubstr("taux : valeur obligatoire absente"));
             }
             EXPECT_TRUE(base.selectionner(tvas).empty());
         }},
        {"changer les seuls points d'un client laisse maj_le et le reste",
         [&] {
             // majLe is given a value, and so are other optional fields, so that an update that
             // cleared or rewrote them would show in the final comparison.
             const ClientLocal client({.uuid = "k1",
                                       .nom = "Kouassi",
                                       .telephone = "0707070707",
                                       .statut = "ac",
                                       .majLe = "2026-01-01T10:00:00.000000Z",
                                       .codeClient = "CL-001",
                                       .pointsFidelite = 10});
             base.inserer(clients, client);
             // A field left unset in a companion is not part of the update, which differs from
             // setting it to NULL. Here pointsFidelite alone is set, to go from 10 to 25.
             ClientsLocauxCompanion points;
             points.pointsFidelite = 25;
             // Must come after the insert and before the update: it drops the statements recorded
             // so far, so that the count of 1 and the text read below concern the UPDATE alone.
             essai.oublierInstructions();
             EXPECT_EQ(base.mettreAJour(clients, points, clients.uuid().egal("k1")), 1);
             ASSERT_EQ(essai.instructions().size(), 1);
             // The SQL text is checked as well as the row, because a statement that wrote maj_le
             // back with the same value would leave an identical row and go unnoticed.
             EXPECT_THAT(essai.instructions()[0].toStdString(),
                         testing::AllOf(testing::HasSubstr("points_fidelite"), testing::Not(testing::HasSubstr("maj_le"))));
             // The expected row starts from a copy of the original fields with the points changed,
             // so that the comparison covers the columns the update had to leave alone.
             auto attendu = client.champs();
             attendu.pointsFidelite = 25;
             EXPECT_TRUE(memeLigne(base.selectionner(clients).at(0), ClientLocal(attendu)));
         }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        c.verifier();
    }
}

// The typed inserts take C++ booleans and cannot carry a value such as 2, so the constraint in the
// schema is tried with raw SQL.
TEST_F(TablesCoeur, unBooleenHorsDeZeroOuUnEstRefuseParSonCheck)
{
    // One statement for each boolean column of the core tables. Each gives the other required
    // columns valid values and leaves a single parameter, the boolean, so that a refusal can be
    // put down to it.
    const char *insertions[] = {
        "INSERT INTO groupes_locaux (uuid, name, systeme) VALUES ('g1', 'Caissiers', ?)",
        "INSERT INTO magasins_locaux (uuid, nom, gestion_stock) VALUES ('m1', 'Plateau', ?)",
        "INSERT INTO produits_locaux (uuid, libelle, gestion_stock) VALUES ('p1', 'Riz', ?)",
        "INSERT INTO devises_locales (code_iso, symbole, libelle, actif) VALUES ('XOF', 'FCFA', 'Franc CFA', ?)",
        "INSERT INTO tvas_locales (code, taux, actif) VALUES ('TVA18', 18.0, ?)",
        "INSERT INTO moyens_paiement_locaux (code, nom, actif) VALUES ('especes', 'Espèces', ?)",
    };
    for (const char *sql : insertions)
        verifierCheckBooleen(essai.base(), sql, 1);
}

// The JSON form is stored in undo snapshots: its keys and their order are a stored format.
TEST(TablesCoeurJson, lesClesSontLesChampsDansLOrdreDesColonnesEtSeRelisent)
{
    // Holds results, not rows: the row types differ from case to case, so each is reduced to its
    // JSON text and to whether it read back equal.
    struct Cas
    {
        const char *nom;
        std::string json;
        bool relu;
        const char *attendu;
    };
    // Generic over the row type, which it deduces from the argument in order to call the matching
    // fromJson. A case therefore cannot be read back with the wrong type.
    const auto cas = [](const char *nom, const auto &ligne, const char *attendu) {
        using Ligne = std::decay_t<decltype(ligne)>;
        // Json is the ordered variant of the nlohmann type, which keeps the keys in the order of
        // insertion. The default variant sorts them by name, and the column order could not be
        // checked.
        const Json json = ligne.toJson();
        // The reading goes through the dumped text and not through the object at hand, as it would
        // for a stored snapshot. Numbers, accents and escaped quotes thus make the whole round
        // trip.
        return Cas{nom, json.dump(), Ligne::fromJson(Json::parse(json.dump())) == ligne, attendu};
    };
    // The conversions run here, while the array is built; the loop below just compares. Empty
    // optionals are written as null rather than dropped, such as codeErreur in the outbox case.
    // Times are in milliseconds: 60 s after the reference instant gives 1767225660000. Columns
    // that hold JSON, such as payload or permissions, stay strings, so their quotes appear escaped
    // instead of becoming nested objects.
    const Cas tous[] = {
        cas("état", SyncEtat({.cle = "curseur", .valeur = "123"}), R"({"cle":"curseur","valeur":"123"})"),
        cas("journal",
            SyncJournal({.id = 3, .quand = instant.addMSecs(999), .niveau = "erreur", .message = "Envoi refusé"}),
            R"({"id":3,"quand":1767225600999,"niveau":"erreur","message":"Envoi refusé"})"),
        cas("outbox",
            OutboxOp({.id = 7,
                      .opUuid = "0b9e4c1a-7d2f-4e5b-9a61-3c8d2f1e0a47",
                      .type = "vente.creer",
                      .payload = R"({"total":1500})",
                      .etat = "confirme",
                      .tentatives = 2,
                      .prochainEssaiLe = instant.addSecs(60),
                      .message = "Délai dépassé",
                      .resultat = R"({"numero":"T-1"})",
                      .creeLe = instant,
                      .termineLe = instant.addSecs(120)}),
            R"({"id":7,"opUuid":"0b9e4c1a-7d2f-4e5b-9a61-3c8d2f1e0a47","type":"vente.creer",)"
            R"("payload":"{\"total\":1500}","etat":"confirme","tentatives":2,"prochainEssaiLe":1767225660000,)"
            R"("codeErreur":null,"message":"Délai dépassé","resultat":"{\"numero\":\"T-1\"}","annulation":null,)"
            R"("creeLe":1767225600000,"termineLe":1767225720000})"),
        cas("devise",
            DeviseLocale({.codeIso = "EUR", .symbole = "€", .libelle = "Euro", .decimales = 2, .tauxConversion = 655.957,
                          .actif = false}),
            R"({"codeIso":"EUR","symbole":"€","libelle":"Euro","decimales":2,"tauxConversion":655.957,"actif":false})"),
        cas("TVA", TvaLocale({.code = "TVA18", .taux = 18.0, .actif = true}),
            R"({"code":"TVA18","taux":18.0,"actif":true})"),
        cas("moyen de paiement", MoyenPaiementLocal({.code = "credit", .nom = "Crédit", .actif = true, .ordre = 3}),
            R"({"code":"credit","nom":"Crédit","actif":true,"ordre":3})"),
        cas("société",
            SocieteLocale({.code = "SOC1",
                           .nom = "Boutique Awa",
                           .deviseBase = "XOF",
                           .adresse = "Rue 12, Abidjan",
                           .telephone = "+225 0102030405",
                           .email = "contact@awa.ci",
                           .piedTicket = "Merci !",
                           .logoBase64 = "iVBORw0KGgo=",
                           .logoHash = "ab12"}),
            R"({"code":"SOC1","nom":"Boutique Awa","deviseBase":"XOF","pays":null,"adresse":"Rue 12, Abidjan",)"
            R"("telephone":"+225 0102030405","email":"contact@awa.ci","piedTicket":"Merci !",)"
            R"("logoBase64":"iVBORw0KGgo=","logoHash":"ab12"})"),
        cas("utilisateur",
            UtilisateurLocal({.uuid = "u1", .name = "Awa Koné", .username = "awa", .groupUuid = "g1", .statut = "in"}),
            R"({"uuid":"u1","name":"Awa Koné","username":"awa","email":null,"telephone":null,"groupUuid":"g1",)"
            R"("statut":"in"})"),
        cas("groupe",
            GroupeLocal({.uuid = "g1", .code = "CAISSE", .name = "Caissiers", .permissions = R"(["caisse.vendre"])",
                         .systeme = true}),
            R"({"uuid":"g1","code":"CAISSE","name":"Caissiers","description":null,)"
            R"("permissions":"[\"caisse.vendre\"]","systeme":true})"),
        cas("droit", DroitsLocauxData({.permission = "caisse.vendre"}), R"({"permission":"caisse.vendre"})"),
        cas("paramètre", ParametreLocal({.cle = "ticket_largeur_mm", .valeur = R"("80")"}),
            R"({"cle":"ticket_largeur_mm","valeur":"\"80\""})"),
        cas("magasin",
            MagasinLocal({.uuid = "m1", .code = "BQ1", .nom = "Plateau", .statut = "inactif", .gestionStock = false,
                          .telephone = "+225 2720000000"}),
            R"({"uuid":"m1","code":"BQ1","nom":"Plateau","statut":"inactif","gestionStock":false,"adresse":null,)"
            R"("telephone":"+225 2720000000"})"),
        cas("produit",
            ProduitLocal({.uuid = "p1",
                          .codebarre = "6191234567890",
                          .libelle = "Riz 5 kg",
                          .familleUuid = "f1",
                          .unite = "sac",
                          .tvaCode = "TVA18",
                          .prixAchatMineur = 4000,
                          .prixVenteMineur = 5000,
                          .prixAchatHtMineur = 3390,
                          .cmupDix = 40000000,
                          .stockMilli = 12500,
                          .statut = "ac",
                          .majLe = "2026-01-01T10:00:00Z",
                          .categorieUuid = "c1",
                          .typeProduit = "Plat",
                          .stockPrepareMilli = 1500,
                          .gestionStock = true}),
            R"({"uuid":"p1","codebarre":"6191234567890","libelle":"Riz 5 kg","familleUuid":"f1","unite":"sac",)"
            R"("tvaCode":"TVA18","prixAchatMineur":4000,"prixVenteMineur":5000,"prixAchatHtMineur":3390,)"
            R"("cmupDix":40000000,"quantiteAlerteMilli":null,"stockMilli":12500,"statut":"ac",)"
            R"("majLe":"2026-01-01T10:00:00Z","categorieUuid":"c1","typeProduit":"Plat","stockPrepareMilli":1500,)"
            R"("gestionStock":true})"),
        cas("famille", FamilleLocale({.uuid = "f1", .nom = "Épicerie", .statut = "ac"}),
            R"({"uuid":"f1","nom":"Épicerie","statut":"ac","majLe":null})"),
        cas("catégorie", CategorieLocale({.uuid = "c1", .code = "RIZ", .libelle = "Riz", .familleUuid = "f1", .statut = "in"}),
            R"({"uuid":"c1","code":"RIZ","libelle":"Riz","description":null,"familleUuid":"f1","statut":"in"})"),
        cas("client",
            ClientLocal({.uuid = "k1",
                         .nom = "Kouassi",
                         .telephone = "0707070707",
                         .statut = "ac",
                         .majLe = "2026-01-01T10:00:00Z",
                         .codeClient = "CL-001",
                         .ncc = "1234567A",
                         .pointsFidelite = 120}),
            R"({"uuid":"k1","nom":"Kouassi","telephone":"0707070707","email":null,"adresse":null,"statut":"ac",)"
            R"("majLe":"2026-01-01T10:00:00Z","codeClient":"CL-001","ncc":"1234567A","pointsFidelite":120,)"
            R"("categorieTarifaireUuid":null})"),
    };
    // Ties the cases to the list of core tables: a table added there without a case here makes the
    // counts differ. It is a count, so it does not tell which one is missing.
    EXPECT_EQ(std::size(tous), tablesCoeur().size());
    for (const auto &c : tous) {
        SCOPED_TRACE(c.nom);
        // Compared as text, character by character, because comparing parsed objects could hide a
        // change in how a value is written, such as 18.0 becoming 18.
        EXPECT_EQ(c.json, c.attendu);
        EXPECT_TRUE(c.relu);
    }
}

// Reading JSON does not fall back on the defaults of the SQL schema. pointsFidelite is 0 when an
// insert omits it, yet its absence from the JSON is an error; a nullable field reads as empty.
TEST(TablesCoeurJson, uneCleAbsenteEchoueSurUnChampNonNulEtDonneNullSurUnNullable)
{
    // quantiteAlerteMilli is given 2000 so that its key starts with a value. The empty result
    // expected further down is then due to the missing key and not to a null already there.
    const Json produit = ProduitLocal({.uuid = "p1",
                                       .libelle = "Riz 5 kg",
                                       .prixAchatMineur = 0,
                                       .prixVenteMineur = 0,
                                       .prixAchatHtMineur = 0,
                                       .cmupDix = 0,
                                       .quantiteAlerteMilli = 2000,
                                       .stockMilli = 0,
                                       .statut = "ac",
                                       .typeProduit = "Simple",
                                       .stockPrepareMilli = 0,
                                       .gestionStock = true})
                             .toJson();
    const Json client = ClientLocal({.uuid = "k1",
                                     .nom = "Kouassi",
                                     .statut = "ac",
                                     .ncc = "1234567A",
                                     .pointsFidelite = 0,
                                     .categorieTarifaireUuid = "t1"})
                            .toJson();
    // Takes the object by value, so each call removes one key from its own copy and the two
    // complete objects serve for all the cases.
    const auto sans = [](Json objet, const char *cle) {
        objet.erase(cle);
        return objet;
    };
    // The reading is kept as a function because the matcher has to make the call itself in order
    // to catch what it throws.
    struct Refus
    {
        const char *cle;
        std::function<void()> lire;
    };
    const Refus refus[] = {
        {"gestionStock", [&] { ProduitLocal::fromJson(sans(produit, "gestionStock")); }},
        {"stockMilli", [&] { ProduitLocal::fromJson(sans(produit, "stockMilli")); }},
        {"pointsFidelite", [&] { ClientLocal::fromJson(sans(client, "pointsFidelite")); }},
        {"statut", [&] { ClientLocal::fromJson(sans(client, "statut")); }},
    };
    // Each key is removed from an otherwise complete object, so the error can come from that key
    // alone. The code is what is compared, not the wording of the message.
    for (const auto &c : refus) {
        SCOPED_TRACE(c.cle);
        EXPECT_THAT(c.lire, LeveCode("json_invalide"));
    }
    // The comparison with nullopt tells an absent value from a zero or an empty text, which would
    // be values in their own right.
    EXPECT_EQ(ProduitLocal::fromJson(sans(produit, "quantiteAlerteMilli")).quantiteAlerteMilli(), std::nullopt);
    EXPECT_EQ(ClientLocal::fromJson(sans(client, "ncc")).ncc(), std::nullopt);
    EXPECT_EQ(ClientLocal::fromJson(sans(client, "categorieTarifaireUuid")).categorieTarifaireUuid(), std::nullopt);
}
