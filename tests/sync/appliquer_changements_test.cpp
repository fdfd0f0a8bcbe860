/*
 * Feeds pages of server changes to appliquerChangements() on a temporary database, then checks the
 * counts of applied, skipped and unreadable changes and reads the rows back. A page is a JSON
 * array, mostly built with ecriture() and suppression(), and applied in order inside one
 * transaction, so a later change meets the effect of an earlier one. Pending local work comes from
 * operationEnAttente() and ligneEnAttente(), called before the page they are to hold off. The
 * database lasts for a whole test, so cases in a loop share it and their order or uuids matter.
 */
#include "tests/support/app_temporaire.h"
#include "tests/support/graine_essai.h"
#include "sync/appliquer_changements.h"
#include "data/instantane_annulation.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using Json = nlohmann::ordered_json;

// One change that writes a row. Without donnees the data is an empty object, which some tables
// accept (reservations) and others refuse (familles, for want of a name).
Json ecriture(const char *table, const char *uuid, Json donnees = Json::object())
{
    return {{"table", table}, {"uuid", uuid}, {"operation", "upsert"}, {"data", std::move(donnees)}};
}

Json suppression(const char *table, const char *uuid)
{
    return {{"table", table}, {"uuid", uuid}, {"operation", "delete"}};
}

class ChangementsEssai : public testing::Test
{
public:
    ResultatChangements appliquer(const Json &page)
    {
        return base.transaction([&] { return appliquerChangements(base, page); });
    }

    template<class Table>
    std::size_t lignes(const Table &table, const char *uuid)
    {
        return base.selectionner(table, {.condition = table.uuid().egal(QString::fromUtf8(uuid))}).size();
    }

    template<class Table>
    std::size_t toutes(const Table &table)
    {
        return base.selectionner(table, {}).size();
    }

    // Queues a local operation that has not reached the server. The counter gives op1, op2 and so
    // on, so one test can queue several. annulation is the snapshot stored beside the payload; a
    // row that is merely named in the payload is not held back from the server's changes.
    void operationEnAttente(const Json &payload, std::optional<Json> annulation = std::nullopt)
    {
        base.inserer(base.outboxOps(),
                     OutboxOpsCompanion::insert(
                         QStringLiteral("op%1").arg(++operations), QStringLiteral("document.creer"),
                         QString::fromStdString(payload.dump()), app.maintenant,
                         {.etat = QStringLiteral("en_attente"),
                          .annulation = annulation ? std::optional(QString::fromStdString(annulation->dump()))
                                                   : std::nullopt}));
    }

    // The snapshot of a row the pending operation changed.
    void ligneEnAttente(const char *table, const char *uuid)
    {
        // The payload is empty, so the protection seen in the tests can come from the snapshot
        // alone. table is the local name, such as familles_locales, where a page says familles.
        operationEnAttente(Json::object(), InstantaneAnnulation::entree(table, QString::fromUtf8(uuid), nullptr));
    }

    std::vector<QString> journalErreurs()
    {
        std::vector<QString> messages;
        for (const auto &ligne : base.selectionner(base.syncJournaux(), {}))
            if (ligne.niveau() == QStringLiteral("erreur"))
                messages.push_back(ligne.message());
        return messages;
    }

    // app comes first because base is a reference into it: members are built in declaration order
    // and destroyed in reverse.
    AppTemporaire app;
    AppDatabase &base = app.base();
    int operations = 0;
};

const char *const parent = "0b6e3c1a-aaaa-4a2b-9c3d-000000000001";
const char *const enfant = "0b6e3c1a-bbbb-4a2b-9c3d-000000000002";
const char *const autreEnfant = "0b6e3c1a-cccc-4a2b-9c3d-000000000003";

TEST_F(ChangementsEssai, laSuppressionDunParentEmporteLesEnfantsEcritsAvantElleDansLaPage)
{
    struct Cas
    {
        const char *nom;
        const char *tableParent;
        const char *tableEnfant;
        const char *cleParent;
        std::function<std::size_t(ChangementsEssai &)> enfantsRestants;
    };
    const Cas cas[] = {
        {"réservation et ses paiements", "reservations", "reservation_paiements", "reservation_uuid",
         [](ChangementsEssai &e) { return e.toutes(e.base.reservationPaiementsLocaux()); }},
        {"préparation et ses détails", "preparations", "preparation_details", "preparation_uuid",
         [](ChangementsEssai &e) { return e.toutes(e.base.preparationDetailsLocaux()); }},
        {"commande de salle et ses lignes", "commandes_resto", "commande_resto_lignes", "commande_uuid",
         [](ChangementsEssai &e) { return e.toutes(e.base.commandeRestoLignesLocales()); }},
        {"promotion, ses produits et ses conditions", "promotions", "promotion_produits", "promotion_uuid",
         [](ChangementsEssai &e) {
             return e.toutes(e.base.promotionProduitsLocaux()) + e.toutes(e.base.promotionConditionsLocales());
         }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const Json donneesEnfant = {{c.cleParent, parent}};
        Json page = {ecriture(c.tableParent, parent), ecriture(c.tableEnfant, enfant, donneesEnfant)};
        // A promotion has a second kind of child, which makes its page four changes long instead
        // of three. Without the std::string, == would compare two addresses, not the text.
        if (std::string(c.tableParent) == "promotions")
            page.push_back(ecriture("promotion_conditions", autreEnfant, donneesEnfant));
        page.push_back(suppression(c.tableParent, parent));
        const auto avant = appliquer(page);
        EXPECT_EQ(avant.appliques, static_cast<int>(page.size()));
        EXPECT_EQ(avant.illisibles, 0);
        EXPECT_EQ(c.enfantsRestants(*this), 0u);

        // The same child written after the removal stays, even though its parent is gone: the
        // removal acts on what is there when its turn comes. Grouping a page by table, or moving
        // its removals to the end, would break one of these two outcomes.
        const auto apres =
            appliquer({ecriture(c.tableParent, parent), suppression(c.tableParent, parent),
                       ecriture(c.tableEnfant, enfant, donneesEnfant)});
        EXPECT_EQ(apres.appliques, 3);
        EXPECT_EQ(c.enfantsRestants(*this), 1u);
    }
}

TEST_F(ChangementsEssai, casLimitesDunePage)
{
    EXPECT_EQ(appliquer(Json::array()).appliques, 0);

    struct Cas
    {
        const char *nom;
        Json page;
        int appliques;
        // The rows expected in the whole table after this case. The cases build on each other: the
        // first leaves 3, the next three change nothing, and the last removes 2 and leaves 1.
        std::size_t familles;
    };
    const Json famille = {{"nom", "Boissons"}};
    // Only the exact word delete removes a row: another case, a longer word or a missing operation
    // is a write, so the first page writes 3 families. Removing an absent row still counts 1,
    // while an unknown table counts 0, even when its data is not an object.
    const Cas cas[] = {
        {"« Delete » et « deletee » écrivent",
         {{{"table", "familles"}, {"uuid", parent}, {"operation", "Delete"}, {"data", famille}},
          {{"table", "familles"}, {"uuid", enfant}, {"operation", "deletee"}, {"data", famille}},
          {{"table", "familles"}, {"uuid", autreEnfant}, {"data", famille}}},
         3, 3},
        {"suppression sans ligne locale comptée", Json::array({suppression("familles", "absent")}), 1, 3},
        {"table inconnue non comptée", Json::array({ecriture("tables_inconnues", parent, famille)}), 0, 3},
        {"table inconnue aux données illisibles, sans erreur",
         Json::array({{{"table", "tables_inconnues"}, {"uuid", parent}, {"data", Json::array({1})}}}), 0, 3},
        {"suppressions", {suppression("familles", parent), suppression("familles", enfant)}, 2, 1},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(appliquer(c.page).appliques, c.appliques);
        EXPECT_EQ(toutes(base.famillesLocales()), c.familles);
    }
    EXPECT_TRUE(journalErreurs().empty());
}

// The products of a page are in the search index as soon as the page is
// applied: new, renamed, deactivated, removed, and a refused change among them.
TEST_F(ChangementsEssai, lesProduitsDunePageSontDansLIndexDeRechercheDesQuElleEstAppliquee)
{
    const auto produit = [](const char *libelle, const char *statut = "ac") {
        return Json{{"libelle", libelle}, {"codebarre", "6130044"}, {"statut", statut}};
    };
    // Looks the text up in the index itself, then goes back to the product through produits_ordre,
    // whose cle is the index rowid. Sorting by that rowid gives the order the index holds, so the
    // tests check position as well as presence.
    const auto indexe = [&](const char *texte) {
        QStringList uuids;
        for (const auto &ligne : base.requeteSql(
                 QStringLiteral("SELECT p.uuid FROM produits_trigrammes t JOIN produits_ordre o ON o.cle = t.rowid "
                                "JOIN produits_locaux p ON p.rowid = o.produit WHERE produits_trigrammes MATCH ? "
                                "ORDER BY t.rowid"),
                 {QString::fromUtf8(texte)}))
            uuids << std::get<QString>(ligne.valeurs()[0]);
        return uuids;
    };
    appliquer({ecriture("produits", parent, produit("Riz parfumé 5 kg")),
               ecriture("produits", enfant, produit("Huile 1 l")),
               ecriture("produits", autreEnfant, produit("Riz brisé 25 kg"))});
    // Riz brisé comes before Riz parfumé although it was written last: the index order follows the
    // label, not the arrival.
    EXPECT_EQ(indexe("riz"), QStringList({autreEnfant, parent}));

    // For riz, basmati enters by renaming the oil, parfumé leaves with the status de, brisé leaves
    // by removal and jasmin is new, which gives basmati then jasmin. The change whose uuid is the
    // number 7 is the unreadable one, and it must not stop those after it.
    const Json page = {ecriture("produits", enfant, produit("Riz basmati 1 kg")),
                       ecriture("produits", parent, produit("Riz parfumé 5 kg", "de")),
                       {{"table", "produits"}, {"uuid", 7}},
                       suppression("produits", autreEnfant),
                       ecriture("produits", "0b6e3c1a-dddd-4a2b-9c3d-000000000004", produit("Riz jasmin 1 kg"))};
    EXPECT_EQ(appliquer(page).illisibles, 1);
    EXPECT_EQ(indexe("riz"), QStringList({enfant, "0b6e3c1a-dddd-4a2b-9c3d-000000000004"}));
    EXPECT_EQ(indexe("huile"), QStringList());
    EXPECT_EQ(base.requeteSql(QStringLiteral("SELECT cle FROM produits_trigrammes_attente")).size(), 0u);
}

TEST_F(ChangementsEssai, laSuppressionDuneRegularisationEstCompteeSansRienEnlever)
{
    const Json regularisation = {{"session_uuid", "s"}, {"regularisation_uuid", "r"}, {"action", "approuvee"}};
    const auto resultat = appliquer({ecriture("regularisations_historique", parent, regularisation),
                                     suppression("regularisations_historique", parent)});
    // A removal in this history table is counted like another, here 2 for one write and one
    // removal, yet the row stays.
    EXPECT_EQ(resultat.appliques, 2);
    EXPECT_EQ(lignes(base.regularisationsHistoriqueLocales(), parent), 1u);
}

TEST_F(ChangementsEssai, leDernierChangementDuneLigneGagneEtUneCleOmiseEfface)
{
    // The second write is not merged into the first: it omits statut, which goes from in back to
    // ac, and updated_at, which ends up empty. The text x is no date, yet the first write still
    // counts as applied.
    const auto resultat =
        appliquer({ecriture("familles", parent, {{"nom", "A"}, {"statut", "in"}, {"updated_at", "x"}}),
                   ecriture("familles", parent, {{"nom", "B"}})});
    EXPECT_EQ(resultat.appliques, 2);
    const auto familles = base.selectionner(base.famillesLocales(), {});
    ASSERT_EQ(familles.size(), 1u);
    EXPECT_EQ(familles[0].nom(), QStringLiteral("B"));
    EXPECT_EQ(familles[0].statut(), QStringLiteral("ac"));
    EXPECT_EQ(familles[0].majLe(), std::nullopt);
}

TEST_F(ChangementsEssai, lesMontantsSuiventLesDecimalesDeLaMonnaieDeBase)
{
    const Json page = {ecriture("produits", parent, {{"libelle", "Eau"}, {"prixdeventettc", 12.5}}),
                       ecriture("produits", enfant, {{"libelle", "Jus"}, {"prixdeventettc", "-2.5"}})};
    const auto prix = [&](const char *uuid) {
        return base.selectionner(base.produitsLocaux(), {.condition = base.produitsLocaux().uuid().egal(uuid)})
            .at(0)
            .prixVenteMineur();
    };
    appliquer(page);
    // With no base currency in the database the amounts have no decimals, and halves round away
    // from zero: 12.5 gives 13 and -2.5 gives -3.
    EXPECT_EQ(prix(parent), 13);
    EXPECT_EQ(prix(enfant), -3);

    auto societe = SocietesLocalesCompanion::insert(QStringLiteral("S1"), QStringLiteral("Boutique Awa"));
    societe.deviseBase = QStringLiteral("EUR");
    base.inserer(base.societesLocales(), societe);
    base.inserer(base.devisesLocales(), DeviseLocale({.codeIso = QStringLiteral("EUR"),
                                                      .symbole = QStringLiteral("€"),
                                                      .libelle = QStringLiteral("Euro"),
                                                      .decimales = 2,
                                                      .tauxConversion = 655.957,
                                                      .actif = true}));
    // The same page now rewrites both rows with the euro's 2 decimals: 12.5 x 100 = 1250 and -2.5
    // x 100 = -250, with nothing to round.
    appliquer(page);
    EXPECT_EQ(prix(parent), 1250);
    EXPECT_EQ(prix(enfant), -250);
}

TEST_F(ChangementsEssai, uneLigneEnAttenteNestNiEcraseeNiSupprimee)
{
    appliquer({ecriture("familles", parent, {{"nom", "Locale"}}), ecriture("produits", enfant, {{"libelle", "Eau"}})});
    ligneEnAttente("familles_locales", parent);
    // A pending document names the product; it does not write it.
    operationEnAttente({{"uuid", autreEnfant}, {"lignes", Json::array({{{"produit_uuid", enfant}}})}});

    // Both changes to the pending family are skipped, the removal as well as the write, so sautees
    // is 2. The product goes through and makes appliques 1: being named in a pending document's
    // lines does not protect its row.
    const auto resultat =
        appliquer({ecriture("familles", parent, {{"nom", "Serveur"}}), suppression("familles", parent),
                   ecriture("produits", enfant, {{"libelle", "Eau"}, {"prixdeventettc", 500}})});
    EXPECT_EQ(resultat.appliques, 1);
    EXPECT_EQ(resultat.sautees, 2);
    const auto familles = base.selectionner(base.famillesLocales(), {});
    ASSERT_EQ(familles.size(), 1u);
    EXPECT_EQ(familles[0].nom(), QStringLiteral("Locale"));
    EXPECT_EQ(base.selectionner(base.produitsLocaux(), {}).at(0).prixVenteMineur(), 500);
}

TEST_F(ChangementsEssai, uneCleNaturelleEnAttenteProtegeSaLigne)
{
    struct Cas
    {
        const char *nom;
        const char *table;
        const char *tableLocale;
        Json donnees;
        std::function<std::size_t(ChangementsEssai &, const char *)> lignesDe;
    };
    // The first two tables carry their key in the data: employee and day for one, cle for the
    // other. The last two are sent with empty data and a second uuid still displaces the first, so
    // such a table holds a single row of settings.
    const Cas cas[] = {
        {"présence d'un employé un jour", "rh_presences", "presences_locales",
         {{"employe_uuid", "e"}, {"date_presence", "2026-03-02"}},
         [](ChangementsEssai &e, const char *u) { return e.lignes(e.base.presencesLocales(), u); }},
        {"compte d'un rôle comptable", "compta_configurations", "compta_configs_locales",
         {{"cle", "compte_caisse"}, {"valeur", "571"}},
         [](ChangementsEssai &e, const char *u) { return e.lignes(e.base.comptaConfigsLocales(), u); }},
        {"paramètres de facturation électronique", "fne_parametres", "fne_parametres_locaux", Json::object(),
         [](ChangementsEssai &e, const char *u) { return e.lignes(e.base.fneParametresLocaux(), u); }},
        {"paramètres de fidélité", "parametres_fidelite", "parametres_fidelite_locaux", Json::object(),
         [](ChangementsEssai &e, const char *u) { return e.lignes(e.base.parametresFideliteLocaux(), u); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Uuids of their own: the pending rows of a case stay pending.
        const std::string ancienne = std::string(c.table) + "-ancienne", serveur = std::string(c.table) + "-serveur",
                          autre = std::string(c.table) + "-autre";
        // Without a pending operation, the server's row takes the key's place.
        const auto remplacement = appliquer(
            {ecriture(c.table, ancienne.c_str(), c.donnees), ecriture(c.table, serveur.c_str(), c.donnees)});
        EXPECT_EQ(remplacement.appliques, 2);
        EXPECT_EQ(c.lignesDe(*this, ancienne.c_str()), 0u);
        EXPECT_EQ(c.lignesDe(*this, serveur.c_str()), 1u);

        // The row is pending under the uuid serveur, while the next page brings the same key under
        // autre. Comparing uuids alone would miss the clash and replace the local row.
        ligneEnAttente(c.tableLocale, serveur.c_str());
        // A page of one change is spelled with Json::array, because braces around a single JSON
        // value may be read as a copy of it rather than as an array.
        const auto resultat = appliquer(Json::array({ecriture(c.table, autre.c_str(), c.donnees)}));
        EXPECT_EQ(resultat.appliques, 0);
        EXPECT_EQ(resultat.sautees, 1);
        EXPECT_EQ(c.lignesDe(*this, serveur.c_str()), 1u);
        EXPECT_EQ(c.lignesDe(*this, autre.c_str()), 0u);
    }
}

TEST_F(ChangementsEssai, unePageHostileNeChangeQueCeQuelleDoitEtJournaliseSesRefus)
{
    // Of these eleven entries, 3 are applied (f-1, p-2 and f-7) and 7 are unreadable: the numeric
    // name, the bare string, the missing uuid, the numeric table, the data given as an array, the
    // price of 1e300 and the family without a name. The table name holding SQL is merely unknown,
    // so it counts in neither total.
    const Json page = {
        ecriture("familles", "f-1", {{"nom", "Bonne"}}),
        ecriture("familles", "f-2", {{"nom", 42}}),
        "pas un objet",
        {{"table", "familles"}, {"data", {{"nom", "sans uuid"}}}},
        {{"table", 7}, {"uuid", "f-3"}},
        ecriture("familles; DROP TABLE familles_locales; --", "f-4", {{"nom", "Injectée"}}),
        {{"table", "familles"}, {"uuid", "f-5"}, {"data", Json::array({"nom"})}},
        ecriture("produits", "p-1", {{"libelle", "Énorme"}, {"prixdeventettc", 1e300}}),
        ecriture("produits", "p-2", {{"libelle", "Pas un nombre"}, {"prixdeventettc", "nan"}}),
        ecriture("familles", "f-6"),
        ecriture("familles", "f-7", {{"nom", "Bonne aussi"}}),
    };
    const auto resultat = appliquer(page);
    EXPECT_EQ(resultat.appliques, 3);
    EXPECT_EQ(resultat.illisibles, 7);
    EXPECT_EQ(journalErreurs().size(), 7u);
    EXPECT_NE(journalErreurs().front().indexOf(QStringLiteral("table « familles », uuid « f-2 »")), -1);
    EXPECT_EQ(toutes(base.famillesLocales()), 2u);
    const auto produits = base.selectionner(base.produitsLocaux(), {});
    ASSERT_EQ(produits.size(), 1u);
    EXPECT_EQ(produits[0].uuid(), QStringLiteral("p-2"));
    // The text nan becomes a price of 0 and the row is kept, whereas 1e300 does not fit a 64-bit
    // amount and p-1 is refused.
    EXPECT_EQ(produits[0].prixVenteMineur(), 0);
}

// Random pages over known and unknown tables and odd values, from a fixed
// seed unless ORVANTIS_GRAINE gives another.
TEST_F(ChangementsEssai, desPagesAleatoiresNeCassentRien)
{
    const GraineEssai graine(20261226u);
    std::mt19937 hasard(graine.valeur());
    const std::vector<const char *> tables = {"familles",
                                              "produits",
                                              "rh_presences",
                                              "compta_configurations",
                                              "fne_parametres",
                                              "promotions",
                                              "promotion_produits",
                                              "reservations",
                                              "regularisations_historique",
                                              "ventes",
                                              "mouvements_compte",
                                              "stock_magasins",
                                              "inconnue",
                                              "Produits",
                                              "",
                                              "'; DROP TABLE produits_locaux; --"};
    const std::vector<const char *> cles = {"nom", "libelle", "statut", "employe_uuid", "date_presence", "cle",
                                            "prixdeventettc", "montant", "quantite", "promotion_uuid",
                                            "reservation_uuid", "session_uuid", "regularisation_uuid", "action",
                                            "date", "actif"};
    // Values at the edges: null, the largest 64-bit integer, doubles far beyond it, a comma as
    // decimal mark, and an array or an object where a field expects a plain value.
    const std::vector<Json> valeurs = {nullptr, true, false, 0, -1, 2.5, 1e300, -1e300, 9223372036854775807LL,
                                       "nan", "12,5", "", "texte", "2026-03-02T10:00:00", Json::array({1}),
                                       Json::object({{"a", 1}})};
    // A plain modulo keeps a seed repeatable: std::mt19937 gives the same sequence with every
    // standard library, which the standard distributions do not promise. The list must not be
    // empty, or the modulo would divide by zero.
    const auto tirer = [&](const auto &liste) { return liste[hasard() % liste.size()]; };
    int appliques = 0;
    int illisibles = 0;
    for (int pageNo = 0; pageNo < 4; ++pageNo) {
        Json page = Json::array();
        for (int i = 0; i < 100; ++i) {
            Json donnees = Json::object();
            for (unsigned k = hasard() % 6; k > 0; --k)
                donnees[tirer(cles)] = tirer(valeurs);
            // Twelve uuids serve 400 changes, so writes, rewrites and removals keep meeting on the
            // same rows, within a page and from one page to the next.
            Json changement = {{"table", tirer(tables)}, {"uuid", std::to_string(hasard() % 12)}, {"data", donnees}};
            // About one change in three is a removal; the others have no operation, which makes
            // them writes.
            if (hasard() % 3 == 0)
                changement["operation"] = "delete";
            if (hasard() % 20 == 0)
                changement["data"] = tirer(valeurs);
            page.push_back(changement);
        }
        SCOPED_TRACE(pageNo);
        EXPECT_NO_THROW({
            const auto resultat = appliquer(page);
            appliques += resultat.appliques;
            illisibles += resultat.illisibles;
        });
    }
    // Both paths ran: changes written and changes refused.
    EXPECT_GT(appliques, 0);
    EXPECT_GT(illisibles, 0);
    EXPECT_EQ(base.requeteSql(QStringLiteral("PRAGMA integrity_check")).at(0).valeurs().at(0),
              ValeurSql(QStringLiteral("ok")));
    // The pages draw from 12 uuids, so more rows than that would mean a rewrite had added a row
    // instead of replacing it.
    EXPECT_LE(toutes(base.presencesLocales()), 12u);
}

} // namespace
