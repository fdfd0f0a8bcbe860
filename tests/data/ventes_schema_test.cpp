/*
 * Checks the tables and indexes of the sales group against a real SQLite database. One test
 * compares what the application's database exposes with what TablesVentes declares. The others use
 * a fixture that creates the group's tables in a temporary database: one sends raw insertions to
 * the boolean columns, the other inserts rows with their required values alone, compares what is
 * read back with the expected defaults, then checks that incomplete insertions are refused. That
 * last part depends on the recorded SQL statements being cleared before each attempt.
 */
#include "tests/support/schema_enregistre.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/base_temporaire.h"
#include "tests/support/matchers.h"
#include "data/sqlite_exception.h"
#include "tests/data/ventes_essai.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// GoogleTest builds a new fixture object for each test, so each starts with its own BaseTemporaire
// and identifiers such as r1 or p1 can be used again from one test to the next.
class SchemaVentes : public testing::Test
{
protected:
    // The body runs once both members are built, so t already exists when the tables are created.
    SchemaVentes() { TablesVentes::creer(essai.base()); }

    // Must stay declared before t: members are initialised in order of declaration and t is built
    // from essai.base(). Destruction goes the other way, so the base also outlives t.
    BaseTemporaire essai;
    TablesVentes t{essai.base()};
};

} // namespace

// The database's members and index getters are this group's tables and
// indexes; their CREATE texts and places are the schema dump's.
TEST(SchemaVentesNeuf, lesMembresEtLesIndexDeLaBaseSontCeuxDuGroupe)
{
    // This test takes the whole application's database and not the fixture's. Its suite has a name
    // of its own because GoogleTest does not allow TEST and TEST_F under the same suite name.
    AppTemporaire app;
    // These six accessors belong to the database object, which is why an instance is needed. Each
    // must lead to the table with the matching SQL name, so two members wired the wrong way round
    // would show here.
    EXPECT_EQ(app.base().regularisationsHistoriqueLocales().nomSql(), QStringLiteral("regularisations_historique_locales"));
    EXPECT_EQ(app.base().ventesLocales().nomSql(), QStringLiteral("ventes_locales"));
    EXPECT_EQ(app.base().paniersAttenteLocaux().nomSql(), QStringLiteral("paniers_attente_locaux"));
    EXPECT_EQ(app.base().fneParametresLocaux().nomSql(), QStringLiteral("fne_parametres_locaux"));
    EXPECT_EQ(app.base().sessionsSocieteLocales().nomSql(), QStringLiteral("sessions_societe_locales"));
    EXPECT_EQ(app.base().reglesPrixLocales().nomSql(), QStringLiteral("regles_prix_locales"));

    struct Cas
    {
        // A plain function pointer, which is possible because the getters are static members of
        // AppDatabase: they are called below without any instance.
        const DescriptionIndex &(*getter)();
        const char *nom;
    };
    // The order counts, since the loop compares this list with TablesVentes::index() position by
    // position. A new index has to be inserted here at the place where it is declared.
    const Cas cas[] = {
        {&AppDatabase::regulHistoSession, "regul_histo_session"},
        {&AppDatabase::ventesSession, "ventes_session"},
        {&AppDatabase::ventesJour, "ventes_jour"},
        {&AppDatabase::ventesNumero, "ventes_numero"},
        {&AppDatabase::promoProduitsPromotion, "promo_produits_promotion"},
        {&AppDatabase::promoConditionsPromotion, "promo_conditions_promotion"},
        {&AppDatabase::pointsClient, "points_client"},
        {&AppDatabase::recompensesClient, "recompenses_client"},
        {&AppDatabase::vsVendueLe, "vs_vendue_le"},
        {&AppDatabase::vsSession, "vs_session"},
        {&AppDatabase::vsNumero, "vs_numero"},
        {&AppDatabase::vlsVente, "vls_vente"},
        {&AppDatabase::vlsProduit, "vls_produit"},
        {&AppDatabase::vpsVente, "vps_vente"},
        {&AppDatabase::vrsVente, "vrs_vente"},
        {&AppDatabase::ssOuverteLe, "ss_ouverte_le"},
    };
    const auto declares = TablesVentes::index();
    // An ASSERT, because the loop indexes declares with positions taken from cas: with a shorter
    // list, going on would read past its end.
    ASSERT_EQ(declares.size(), std::size(cas));
    for (size_t i = 0; i < std::size(cas); ++i) {
        SCOPED_TRACE(cas[i].nom);
        EXPECT_EQ(declares[i].nom, QString::fromUtf8(cas[i].nom));
        // Ties the getter to the declaration: the line above checks the declared name against the
        // literal, this one that the getter returns the index of that name.
        EXPECT_EQ(cas[i].getter().nom, declares[i].nom);
        // Two indexes could share a name and still differ in table or columns, so the creation
        // text is compared as well.
        EXPECT_EQ(cas[i].getter().creationSql(), declares[i].creationSql());
    }
}

TEST_F(SchemaVentes, unBooleenHorsDeZeroOuUnEstRefuseParSonCheck)
{
    // Each statement fills the required columns with valid literals and leaves one placeholder, in
    // the place of the boolean, so that a refusal can only concern that column. The FNE parameters
    // have two boolean columns, hence two statements with different identifiers. The SQL is
    // written by hand because a C++ bool could not carry a number other than 0 or 1.
    const char *insertions[] = {
        "INSERT INTO vente_lignes_locales (uuid, vente_uuid, produit_uuid, libelle, quantite_milli, "
        "prix_unitaire_mineur, total_mineur, offerte) VALUES ('l1', 'v1', 'p1', 'Riz', 1000, 500, 500, ?)",
        "INSERT INTO promotions_locales (uuid, titre, type_promotion, est_permanente) "
        "VALUES ('pr1', 'Soldes', 'lot_prix_fixe', ?)",
        "INSERT INTO parametres_fidelite_locaux (uuid, actif) VALUES ('f1', ?)",
        "INSERT INTO fne_parametres_locaux (uuid, cle_test_definie) VALUES ('n1', ?)",
        "INSERT INTO fne_parametres_locaux (uuid, cle_production_definie) VALUES ('n2', ?)",
        "INSERT INTO fne_certifications_locales (uuid, vente_uuid, warning) VALUES ('c1', 'v1', ?)",
        "INSERT INTO regles_prix_locales (uuid, produit_uuid, prix_mineur, actif) VALUES ('r1', 'p1', 100, ?)",
        "INSERT INTO categories_tarifaires_locales (uuid, libelle, actif) VALUES ('k1', 'Grossistes', ?)",
        "INSERT INTO contextes_vente_locaux (uuid, libelle, actif) VALUES ('x1', 'Livraison', ?)",
    };
    for (const char *sql : insertions)
        verifierCheckBooleen(essai.base(), sql, 1);
}

// Each table keeps, in a row inserted with its required values alone, the
// defaults and nulls its Part gives; leaving out one required value is
// refused by name before any SQL runs.
TEST_F(SchemaVentes, lesInsertionsMinimalesStockentLesDefautsEtLesAbsencesSontRefusees)
{
    BaseDeDonnees &base = essai.base();
    // The same moment as the whole-second instant used for the JSON, here given in seconds. The
    // last insertion case writes the number 1767225600 straight into its column and expects this
    // value back, so the dates of these tables are stored in seconds while the JSON has
    // milliseconds.
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1767225600);
    // A generic lambda, because the table, the set of values and the expected row have different
    // types in each case. It also keeps base out of the calls.
    const auto seule = [&](const auto &table, const auto &valeurs, const auto &attendu) {
        verifierSeuleLigne(base, table, valeurs, attendu);
    };
    // The types differ from case to case, so each check is wrapped in a function without
    // arguments; that is what allows them to form one array.
    struct Cas
    {
        const char *nom;
        std::function<void()> verifier;
    };
    // Each case works on a different table of the same database, so no case finds a row left by
    // another. In the expected rows, a member that is not named stands for a null column, while a
    // default has to be written out: omitting .remiseMineur = 0 would expect a null.
    const Cas cas[] = {
        {"session de caisse sans statut : « ouverte »",
         [&] {
             // Filled field by field with the five values that an opening needs. statut is not
             // assigned, which leaves the choice to the default, and the row must come back as
             // "ouverte".
             SessionsCaisseLocalesCompanion valeurs;
             valeurs.uuid = "s1";
             valeurs.magasinCode = "BQ1";
             valeurs.deviseCode = "XOF";
             valeurs.fondInitialMineur = 5000;
             valeurs.ouverteLe = instant;
             seule(t.sessions, valeurs,
                   SessionCaisseLocale({.uuid = "s1", .magasinCode = "BQ1", .deviseCode = "XOF",
                                        .fondInitialMineur = 5000, .statut = "ouverte", .ouverteLe = instant}));
         }},
        {"ligne de panier par la forme insert : remise et TVA 0",
         [&] {
             // Arguments go by position: identifier, product, label, quantity 1000, price 2500,
             // order 1. The discount and the tax rate are not among them and must come back as 0,
             // the barcode as null.
             seule(t.panier, PanierLignesLocalesCompanion::insert("l1", "p1", "Riz", 1000, 2500, 1),
                   PanierLigneLocale({.uuid = "l1", .produitUuid = "p1", .libelle = "Riz", .quantiteMilli = 1000,
                                      .prixUnitaireMineur = 2500, .remiseMineur = 0, .tvaBp = 0, .ordre = 1}));
         }},
        {"entrée d'historique : neuf colonnes nulles",
         [&] {
             // Four of the thirteen columns are given and the other nine stay null, the creation
             // date included: no current time is filled in.
             seule(t.regularisations, RegularisationsHistoriqueLocalesCompanion::insert("h1", "s1", "r1", "demande"),
                   RegularisationHistoLocale(
                       {.uuid = "h1", .sessionUuid = "s1", .regularisationUuid = "r1", .action = "demande"}));
         }},
        {"vente société : taux 1.0, montants 0, « valide », treize nulls",
         [&] {
             // The total is 1500 while the amounts before tax and of tax come back as 0: an
             // insertion applies fixed defaults and derives nothing from the total.
             seule(t.ventesSociete, VentesSocieteLocalesCompanion::insert("v1", "T-1", 1500, instant),
                   VenteSociete({.uuid = "v1", .numero = "T-1", .tauxDevise = 1.0, .montantHtMineur = 0,
                                 .montantTvaMineur = 0, .remiseMineur = 0, .totalMineur = 1500,
                                 .monnaieRendueMineur = 0, .statut = "valide", .venduLe = instant}));
         }},
        {"ligne société : quatre montants 0, « normale », trois nulls",
         [&] {
             seule(t.lignesSociete, VenteLignesSocieteLocalesCompanion::insert("l1", "v1", "Riz", 1500, 1000, 1500),
                   VenteLigneSociete({.uuid = "l1", .venteUuid = "v1", .libelle = "Riz", .quantiteMilli = 1500,
                                      .prixUnitaireMineur = 1000, .remiseMineur = 0, .tvaBp = 0,
                                      .totalLigneMineur = 1500, .coutUnitaireMineur = 0, .margeMineur = 0,
                                      .typeLigne = "normale"}));
         }},
        {"paiement société sans référence",
         [&] {
             seule(t.paiementsSociete, VentePaiementsSocieteLocauxCompanion::insert("p1", "v1", "especes", 1500),
                   VentePaiementSociete({.uuid = "p1", .venteUuid = "v1", .moyenCode = "especes", .montantMineur = 1500}));
         }},
        {"réduction société sans promotion",
         [&] {
             seule(t.reductionsSociete, VenteReductionsSocieteLocalesCompanion::insert("r1", "v1", 200),
                   VenteReductionSociete({.uuid = "r1", .venteUuid = "v1", .montantMineur = 200}));
         }},
        {"session société : fond 0, « ouverte », huit nulls",
         [&] {
             // Less strict than the local till session: here the shop and the currency may be null
             // and the opening fund defaults to 0, where the local table requires all three.
             seule(t.sessionsSociete, SessionsSocieteLocalesCompanion::insert("s1", instant),
                   SessionSociete({.uuid = "s1", .fondInitialMineur = 0, .statut = "ouverte", .ouverteLe = instant}));
         }},
        {"paramètres FNE : « test », deux adresses nulles, deux drapeaux faux",
         [&] {
             seule(t.fneParametres, FneParametresLocauxCompanion::insert("n1"),
                   FneParametreLocal({.uuid = "n1", .environnement = "test", .cleTestDefinie = false,
                                      .cleProductionDefinie = false}));
         }},
        {"certification : « sale », « erreur », warning faux, huit nulls",
         [&] {
             // The default status is "erreur", so a certification recorded without an outcome does
             // not pass for a successful one.
             seule(t.fneCertifications, FneCertificationsLocalesCompanion::insert("c1", "v1"),
                   FneCertificationLocale({.uuid = "c1", .venteUuid = "v1", .invoiceType = "sale", .warning = false,
                                           .statut = "erreur"}));
         }},
        {"règle de prix : priorité 0, active, ordre 0, six nulls",
         [&] {
             // A rule is active unless told otherwise, with no dates and no minimum quantity.
             // These are nulls and not zeros or empty texts.
             seule(t.regles, ReglesPrixLocalesCompanion::insert("r1", "p1", 900),
                   ReglePrixLocale({.uuid = "r1", .produitUuid = "p1", .prixMineur = 900, .priorite = 0,
                                    .actif = true, .ordre = 0}));
         }},
        {"catégorie tarifaire : ordre 0, active",
         [&] {
             seule(t.categories, CategoriesTarifairesLocalesCompanion::insert("k1", "Grossistes"),
                   CategorieTarifaireLocale({.uuid = "k1", .libelle = "Grossistes", .ordre = 0, .actif = true}));
         }},
        {"contexte de vente : sans description, actif",
         [&] {
             seule(t.contextes, ContextesVenteLocauxCompanion::insert("x1", "Livraison"),
                   ContexteVenteLocal({.uuid = "x1", .libelle = "Livraison", .actif = true}));
         }},
        {"promotion : non permanente, « pourcentage » 0, « actif »",
         [&] {
             seule(t.promotions, PromotionsLocalesCompanion::insert("pr1", "Soldes", "lot_prix_fixe"),
                   PromotionLocale({.uuid = "pr1", .titre = "Soldes", .typePromotion = "lot_prix_fixe",
                                    .estPermanente = false, .typeReduction = "pourcentage", .valeurReduction = 0,
                                    .statut = "actif"}));
         }},
        {"produit de promotion : quantité 1, « principal »",
         [&] {
             seule(t.promotionProduits, PromotionProduitsLocauxCompanion::insert("pp1", "pr1", "p1"),
                   PromotionProduitLocal({.uuid = "pp1", .promotionUuid = "pr1", .produitUuid = "p1",
                                          .quantiteRequise = 1, .typeProduit = "principal"}));
         }},
        {"condition de promotion : valeur 0, « >= »",
         [&] {
             seule(t.promotionConditions, PromotionConditionsLocalesCompanion::insert("pc1", "pr1", "combinaison"),
                   PromotionConditionLocale({.uuid = "pc1", .promotionUuid = "pr1", .conditionType = "combinaison",
                                             .valeur = 0, .operation = ">="}));
         }},
        {"paramètres de fidélité : inactif, « fixe », 1 point, 0",
         [&] {
             // Unlike price rules, categories and contexts, which start active, the loyalty
             // settings start inactive.
             seule(t.parametresFidelite, ParametresFideliteLocauxCompanion::insert("f1"),
                   ParametreFideliteLocal({.uuid = "f1", .actif = false, .modeGain = "fixe", .pointsFixeParVente = 1,
                                           .montantParPointMineur = 0}));
         }},
        {"palier : « ac », valeur et produit nuls",
         [&] {
             seule(t.paliers, PaliersFideliteLocauxCompanion::insert("pa1", "Argent", 100, "tombola"),
                   PalierFideliteLocal({.uuid = "pa1", .libelle = "Argent", .seuilPoints = 100,
                                        .typeRecompense = "tombola", .statut = "ac"}));
         }},
        {"récompense : « disponible », deux dates nulles",
         [&] {
             seule(t.recompenses, ClientRecompensesLocalesCompanion::insert("cr1", "k1", "pa1"),
                   ClientRecompenseLocale({.uuid = "cr1", .clientUuid = "k1", .palierUuid = "pa1",
                                           .statut = "disponible"}));
         }},
        {"mouvement de points sans date",
         [&] {
             // The three numbers are the change, the balance before and the balance after: 50 - 20
             // = 30. All three must be supplied.
             seule(t.mouvementsPoints, MouvementsPointsLocauxCompanion::insert("m1", "k1", -20, 50, 30, "annulation"),
                   MouvementPointsLocal({.uuid = "m1", .clientUuid = "k1", .points = -20, .pointsAvant = 50,
                                         .pointsApres = 30, .type = "annulation"}));
         }},
        {"document : quatre montants 0, le reste null",
         [&] {
             seule(t.documents, DocumentsLocauxCompanion::insert("d1", "devis", "2026-03-29", "valide"),
                   DocumentLocal({.uuid = "d1", .type = "devis", .dateDocument = "2026-03-29", .montantHtMineur = 0,
                                  .valeurTvaMineur = 0, .montantTtcMineur = 0, .montantPayeMineur = 0,
                                  .statut = "valide"}));
         }},
        {"ligne de document sans TVA : 0",
         [&] {
             seule(t.documentLignes, DocumentLignesLocalesCompanion::insert("dl1", "d1", "Pose", 1000, 15000, 15000),
                   DocumentLigneLocale({.uuid = "dl1", .documentUuid = "d1", .libelle = "Pose", .quantiteMilli = 1000,
                                        .prixUnitaireMineur = 15000, .tvaCentiemes = 0, .totalLigneMineur = 15000}));
         }},
        {"rappel sans client, document ni message",
         [&] {
             seule(t.rappels, RappelsClientsLocauxCompanion::insert("rc1", "appel", "2026-03-29T10:00:00.000Z"),
                   RappelClientLocal({.uuid = "rc1", .canal = "appel", .envoyeLe = "2026-03-29T10:00:00.000Z"}));
         }},
        {"panier en attente sans total ni remise : 0",
         [&] {
             // The statement names neither total_mineur nor remise_mineur, so the zeros read back
             // can only come from the defaults of the table itself.
             base.executerSql(QStringLiteral("INSERT INTO paniers_attente_locaux (uuid, libelle, lignes_json, cree_le) "
                                             "VALUES ('pa1', 'Client 1', '[]', 1767225600)"));
             // Reads the whole table and takes the first row, which is the only one because no
             // other case writes to this table.
             EXPECT_EQ(base.selectionner(t.paniersAttente).at(0),
                       PanierAttenteLocal({.uuid = "pa1", .libelle = "Client 1", .lignesJson = "[]", .totalMineur = 0,
                                           .remiseMineur = 0, .creeLe = instant}));
         }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        c.verifier();
    }

    struct Refus
    {
        const char *nom;
        // The expected fields under their C++ names, separated by a comma and one space. The loop
        // splits on exactly that separator, so another spacing would produce a name that is not
        // found in the message.
        const char *champs;
        std::function<void()> inserer;
    };
    // Apart from the first case, which gives nothing at all, each one sets some required fields
    // and leaves out those it names. Fields that have a default or may be null are left out as
    // well, without being listed.
    const Refus refus[] = {
        {"session de caisse sans ses cinq valeurs d'ouverture", "uuid, magasinCode, deviseCode, fondInitialMineur, ouverteLe",
         [&] { base.inserer(t.sessions, SessionsCaisseLocalesCompanion{}); }},
        {"vente locale sans date", "venduLe",
         [&] {
             // Gives each required value except the date. The currency received, the rate and the
             // status are not set either, and are not expected in the message.
             VentesLocalesCompanion valeurs;
             valeurs.uuid = "v9";
             valeurs.numero = "T-9";
             valeurs.sessionUuid = "direct";
             valeurs.magasinCode = "BQ1";
             valeurs.deviseCode = "XOF";
             valeurs.totalMineur = 100;
             valeurs.montantHtMineur = 85;
             valeurs.montantTvaMineur = 15;
             valeurs.opUuid = "op9";
             base.inserer(t.ventes, valeurs);
         }},
        {"entrée d'historique sans action", "action",
         [&] {
             RegularisationsHistoriqueLocalesCompanion valeurs;
             valeurs.uuid = "h9";
             valeurs.sessionUuid = "s1";
             valeurs.regularisationUuid = "r1";
             base.inserer(t.regularisations, valeurs);
         }},
        {"certification sans vente", "venteUuid",
         [&] {
             FneCertificationsLocalesCompanion valeurs;
             valeurs.uuid = "c9";
             base.inserer(t.fneCertifications, valeurs);
         }},
        {"règle sans produit ni prix", "produitUuid, prixMineur",
         [&] {
             ReglesPrixLocalesCompanion valeurs;
             valeurs.uuid = "r9";
             base.inserer(t.regles, valeurs);
         }},
        {"palier sans seuil", "seuilPoints",
         [&] {
             PaliersFideliteLocauxCompanion valeurs;
             valeurs.uuid = "pa9";
             valeurs.libelle = "Or";
             valeurs.typeRecompense = "tombola";
             base.inserer(t.paliers, valeurs);
         }},
        {"mouvement sans points après", "pointsApres",
         [&] {
             // The balance before and the change are known, 0 and 5, yet the balance after is not
             // worked out as 5: the insertion must be refused.
             MouvementsPointsLocauxCompanion valeurs;
             valeurs.uuid = "m9";
             valeurs.clientUuid = "k1";
             valeurs.points = 5;
             valeurs.pointsAvant = 0;
             valeurs.type = "gain";
             base.inserer(t.mouvementsPoints, valeurs);
         }},
        {"rappel sans date d'envoi", "envoyeLe",
         [&] {
             RappelsClientsLocauxCompanion valeurs;
             valeurs.uuid = "rc9";
             valeurs.canal = "sms";
             base.inserer(t.rappels, valeurs);
         }},
        {"ligne de document sans total", "totalLigneMineur",
         [&] {
             // Quantity and unit price are present, but the line total has to come from the caller
             // and is not calculated from them.
             DocumentLignesLocalesCompanion valeurs;
             valeurs.uuid = "dl9";
             valeurs.documentUuid = "d1";
             valeurs.libelle = "Pose";
             valeurs.quantiteMilli = 1000;
             valeurs.prixUnitaireMineur = 100;
             base.inserer(t.documentLignes, valeurs);
         }},
        {"ligne de vente société sans quantité", "quantiteMilli",
         [&] {
             VenteLignesSocieteLocalesCompanion valeurs;
             valeurs.uuid = "l9";
             valeurs.venteUuid = "v1";
             valeurs.libelle = "Riz";
             valeurs.prixUnitaireMineur = 100;
             valeurs.totalLigneMineur = 100;
             base.inserer(t.lignesSociete, valeurs);
         }},
    };
    for (const auto &r : refus) {
        SCOPED_TRACE(r.nom);
        // Clears what the database recorded during the previous insertions, so that the emptiness
        // checked at the end of the turn concerns this attempt alone.
        essai.oublierInstructions();
        // Written as a try block because the code and each expected field name are examined on the
        // exception. An exception of another type is not caught here and ends the test.
        try {
            r.inserer();
            // Not fatal, so the check on the recorded statements and the remaining cases still run
            // after an insertion that was wrongly accepted.
            ADD_FAILURE() << "insertion acceptée";
        } catch (const DonneesException &erreur) {
            EXPECT_EQ(erreur.code(), QStringLiteral("donnees_invalides"));
            // Several missing fields must be reported in one message: the empty till session has
            // to name all five, not just the first one met.
            for (const auto &champ : QString::fromUtf8(r.champs).split(QStringLiteral(", ")))
                EXPECT_THAT(erreur.message().toStdString(),
                            testing::HasSubstr((champ + QStringLiteral(" : valeur obligatoire absente")).toStdString()));
        }
        // The refusal must come before the database is reached. An error raised by a NOT NULL
        // constraint would leave a recorded statement and fail here.
        EXPECT_TRUE(essai.instructions().isEmpty());
    }
}
