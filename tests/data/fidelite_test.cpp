/*
 * Checks how loyalty data in server form becomes local table rows, and how those rows are then
 * read for a client. The first two tests pass JSON through the ProgrammeFidelite converters, count
 * the values marked present, write the result to a temporary database and compare what comes back.
 * The third inserts rows directly and checks the filter, order and limit of the queries.
 * GoogleTest builds a new fixture for each test, so rows carry over between the cases of one test
 * but not between tests.
 */
#include "tests/support/base_temporaire.h"
#include "tests/support/ligne_egale.h"
#include "data/fidelite/fidelite_programme.h"
#include "tests/data/ventes_essai.h"
#include "data/ventes/ventes_ligne_unique.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The tables are created in the constructor body, which runs once the members below exist, so a
// test can insert straight away.
class TablesFidelite : public testing::Test
{
protected:
    TablesFidelite() { TablesVentes::creer(essai.base()); }

    // Returns the uuids in the order the query gives them, so comparing the vector checks filter,
    // order and limit at once.
    template<class T>
    std::vector<QString> uuids(const T &table, const Selection &selection)
    {
        std::vector<QString> resultat;
        for (const auto &ligne : essai.base().selectionner(table, selection))
            resultat.push_back(ligne.uuid());
        return resultat;
    }

    // Declared before t because members are initialised in declaration order and t takes
    // essai.base() in its initialiser.
    BaseTemporaire essai;
    TablesVentes t{essai.base()};
    // With 2 as first argument, the server amounts "10.5" and "15.25" become 1050 and 1525 in the
    // tests below.
    ConversionsServeur conversions = conversionsEssai(2, QDateTime::fromSecsSinceEpoch(1767225600));
};

} // namespace

TEST_F(TablesFidelite, lesParametresDuServeurRemplacentLaLigneUniqueEtNeSAllumentQueSurVrai)
{
    BaseDeDonnees &base = essai.base();
    // This row has another uuid and actif set, so the first comparison with a one-row list fails
    // if the replacement leaves it in place.
    base.inserer(t.parametresFidelite, ParametresFideliteLocauxCompanion::insert("ancien", {.actif = true}));
    struct Cas
    {
        const char *nom;
        Json donnees;
        ParametreFideliteLocal attendu;
    };
    // The cases share uuid "f1" and build on each other: the empty object follows a fully filled
    // row, so its fallbacks must show instead of "proportionnel", 3 and 1050. The last case shows
    // that actif is not converted by truthiness.
    const Cas cas[] = {
        {"tout donné", Json{{"actif", true}, {"mode_gain", "proportionnel"}, {"points_fixe_par_vente", 3},
                            {"montant_par_point", "10.5"}},
         ParametreFideliteLocal({.uuid = "f1", .actif = true, .modeGain = "proportionnel", .pointsFixeParVente = 3,
                                 .montantParPointMineur = 1050})},
        {"rien : les replis", Json::object(),
         ParametreFideliteLocal({.uuid = "f1", .actif = false, .modeGain = "fixe", .pointsFixeParVente = 1,
                                 .montantParPointMineur = 0})},
        {"actif au nombre 1 : éteint", Json{{"actif", 1}},
         ParametreFideliteLocal({.uuid = "f1", .actif = false, .modeGain = "fixe", .pointsFixeParVente = 1,
                                 .montantParPointMineur = 0})},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto valeurs = ProgrammeFidelite::parametresDepuisServeur("f1", EnregistrementEssai(c.donnees, conversions));
        // Five even for the empty object: the converter marks its fallbacks as present instead of
        // leaving those columns out of the write.
        EXPECT_EQ(presentes(valeurs), 5u);
        remplacerLigneUnique(base, t.parametresFidelite, valeurs);
        EXPECT_TRUE(memesLignes(base.selectionner(t.parametresFidelite), std::vector{c.attendu}));
        EXPECT_EQ(lireLigneUnique(base, t.parametresFidelite), c.attendu);
    }
}

TEST_F(TablesFidelite, paliersRecompensesEtMouvementsDuServeurPrennentLeursReplis)
{
    BaseDeDonnees &base = essai.base();
    struct Cas
    {
        const char *nom;
        Json donnees;
        PalierFideliteLocal attendu;
    };
    // The scale of valeur depends on type_recompense: a percentage is kept in hundredths, so 7.5
    // gives 750, and a fixed amount in minor units, so "15.25" gives 1525. Without a type the
    // third case expects no valeur, an empty type, a threshold of 1 and statut "ac".
    const Cas paliers[] = {
        {"pourcentage 7,5 : 750 centièmes", Json{{"libelle", "Argent"}, {"seuil_points", 100},
                                               {"type_recompense", "reduction_pourcentage"}, {"valeur", 7.5}},
         PalierFideliteLocal({.uuid = "pa1", .libelle = "Argent", .seuilPoints = 100,
                              .typeRecompense = "reduction_pourcentage", .valeur = 750, .statut = "ac"})},
        {"montant fixe en unités mineures", Json{{"libelle", "Or"}, {"seuil_points", 500}, {"type_recompense", "reduction_fixe"},
                                                  {"valeur", "15.25"}, {"statut", "de"}},
         PalierFideliteLocal({.uuid = "pa1", .libelle = "Or", .seuilPoints = 500, .typeRecompense = "reduction_fixe",
                              .valeur = 1525, .statut = "de"})},
        {"sans valeur ni genre", Json{{"produit_offert_uuid", "p1"}},
         PalierFideliteLocal({.uuid = "pa1", .libelle = "", .seuilPoints = 1, .typeRecompense = "",
                              .produitOffertUuid = "p1", .statut = "ac"})},
    };
    for (const auto &c : paliers) {
        SCOPED_TRACE(c.nom);
        const auto valeurs = ProgrammeFidelite::palierDepuisServeur("pa1", EnregistrementEssai(c.donnees, conversions));
        // The cases upsert the same "pa1", and a column left absent would keep what the case
        // before stored, such as 1525 when the third case brings no valeur. Hence the same count
        // of present values each time.
        EXPECT_EQ(presentes(valeurs), 7u);
        base.insererOuMettreAJour(t.paliers, valeurs);
        EXPECT_TRUE(memesLignes(base.selectionner(t.paliers), std::vector{c.attendu}));
    }

    // An empty object still makes a row that can be inserted: the client and tier uuids become
    // empty text, not null.
    const auto recompense = ProgrammeFidelite::recompenseDepuisServeur("cr1", EnregistrementEssai(Json::object(), conversions));
    EXPECT_EQ(presentes(recompense), 6u);
    base.inserer(t.recompenses, recompense);
    EXPECT_TRUE(memeLigne(base.selectionner(t.recompenses).at(0),
                          ClientRecompenseLocale({.uuid = "cr1", .clientUuid = "", .palierUuid = "", .statut = "disponible"})));

    // Only the client is given; the three point figures fall back to 0 and the type to "gain".
    const auto mouvement = ProgrammeFidelite::mouvementDepuisServeur("m1", EnregistrementEssai(Json{{"client_uuid", "k1"}}, conversions));
    EXPECT_EQ(presentes(mouvement), 7u);
    base.inserer(t.mouvementsPoints, mouvement);
    EXPECT_TRUE(memeLigne(base.selectionner(t.mouvementsPoints).at(0),
                          MouvementPointsLocal({.uuid = "m1", .clientUuid = "k1", .points = 0, .pointsAvant = 0, .pointsApres = 0,
                                                .type = "gain"})));
}

TEST_F(TablesFidelite, lesLecturesDuClientVontDuPlusRecentAuPlusAncienLesNonDatesEnDernier)
{
    BaseDeDonnees &base = essai.base();
    const auto recompense = [&](const char *uuid, const char *client, std::optional<QString> date) {
        base.inserer(t.recompenses,
                     ClientRecompensesLocalesCompanion::insert(uuid, client, "pa1", {.dateObtention = std::move(date)}));
    };
    // The insertion order differs from the expected one, and "autre" has the latest date but
    // belongs to k2, so it would come first if the client filter were lost.
    recompense("sans-date", "k1", std::nullopt);
    recompense("ancienne", "k1", QStringLiteral("2026-01-02 09:00:00"));
    recompense("recente", "k1", QStringLiteral("2026-03-01 09:00:00"));
    recompense("autre", "k2", QStringLiteral("2026-03-02 09:00:00"));
    EXPECT_EQ(uuids(t.recompenses, ProgrammeFidelite::recompensesDuClient(t.recompenses, "k1")),
              (std::vector<QString>{"recente", "ancienne", "sans-date"}));

    // Each pass derives the uuid and the minute from the same zero-padded number: i = 7 gives
    // "m07" created at 10:07, with a balance going from 7 to 8. The uuid therefore tells the rank
    // in time.
    base.transaction([&] {
        base.inserer(t.mouvementsPoints, MouvementsPointsLocauxCompanion::insert("m-sans-date", "k1", 5, 0, 5, "gain"));
        for (int i = 0; i < 55; ++i)
            base.inserer(t.mouvementsPoints,
                         MouvementsPointsLocauxCompanion::insert(QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')), "k1",
                                                                 1, i, i + 1, "gain",
                                                                 {.creeLe = QStringLiteral("2026-03-01T10:%1:00Z")
                                                                                .arg(i, 2, 10, QLatin1Char('0'))}));
    });
    const auto mouvements = uuids(t.mouvementsPoints, ProgrammeFidelite::mouvementsDuClient(t.mouvementsPoints, "k1"));
    // k1 has 56 movements and 50 come back, from m54 down to m05. The five oldest dated ones, m00
    // to m04, and the undated one fall outside the limit. ASSERT stops here on a wrong size,
    // because front() and back() are undefined on an empty vector.
    ASSERT_EQ(mouvements.size(), 50u);
    EXPECT_EQ(mouvements.front(), QStringLiteral("m54"));
    EXPECT_EQ(mouvements.back(), QStringLiteral("m05"));

    // Inserted from the highest threshold to the lowest, so the ascending list expected below
    // cannot come from insertion order.
    base.inserer(t.paliers, PaliersFideliteLocauxCompanion::insert("or", "Or", 500, "tombola"));
    base.inserer(t.paliers, PaliersFideliteLocauxCompanion::insert("argent", "Argent", 100, "tombola"));
    base.inserer(t.paliers, PaliersFideliteLocauxCompanion::insert("bronze", "Bronze", 50, "tombola",
                                                                  {.statut = QStringLiteral("de")}));
    // The tier with statut "de" is still listed here, although palierSuivant passes over it below.
    EXPECT_EQ(uuids(t.paliers, ProgrammeFidelite::paliers(t.paliers)), (std::vector<QString>{"bronze", "argent", "or"}));
    struct Cas
    {
        qint64 solde;
        std::vector<QString> suivant;
    };
    // The next tier is the lowest threshold strictly above the balance, "de" tiers left out: 0
    // gives argent at 100 and not bronze at 50, 100 already moves on to or, and 500 leaves
    // nothing.
    const Cas cas[] = {{0, {"argent"}}, {100, {"or"}}, {499, {"or"}}, {500, {}}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.solde);
        EXPECT_EQ(uuids(t.paliers, ProgrammeFidelite::palierSuivant(t.paliers, c.solde)), c.suivant);
    }
}
