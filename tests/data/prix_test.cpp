/*
 * Checks how price rules, tariff categories and contexts sent by the server as JSON become local
 * rows, and which rows the queries for active ones return. Each record is wrapped with the
 * fixture's conversions, mapped by TablesTarifs, written by an insert-or-update and read back from
 * a temporary database. Several tests send the same uuid again, so a row must take the values of
 * the latest record, including the columns that record no longer mentions.
 */
#include "tests/support/base_temporaire.h"
#include "data/prix/tables_tarifs.h"
#include "tests/data/ventes_essai.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The constructor body runs once the members exist, so the tables are created before a test writes
// through t. The order of the members matters too: t is built from essai.base().
class TablesPrix : public testing::Test
{
protected:
    TablesPrix() { TablesVentes::creer(essai.base()); }

    // Returns the row as stored, not the values that were mapped. The mapping is an argument of
    // the write, so when it throws, the write never starts and the earlier row is left alone.
    ReglePrixLocale recevoirRegle(const QString &uuid, const Json &donnees)
    {
        essai.base().insererOuMettreAJour(t.regles, TablesTarifs::regleDepuisServeur(uuid, EnregistrementEssai(donnees, conversions)));
        return essai.base().selectionner(t.regles, {.condition = t.regles.uuid().egal(uuid)}).at(0);
    }

    BaseTemporaire essai;
    TablesVentes t{essai.base()};
    ConversionsServeur conversions = conversionsEssai(0, QDateTime::fromSecsSinceEpoch(1767225600));
};

// What an empty record must give: the product is an empty text, price, priority and order are 0,
// the rule is active, and the limits stay unset. Each call builds a new value, so a test can
// change one field of its copy.
ReglePrixLocale::Champs regleVide(const char *uuid)
{
    return {.uuid = uuid, .produitUuid = "", .prixMineur = 0, .priorite = 0, .actif = true, .ordre = 0};
}

} // namespace

TEST_F(TablesPrix, uneRegleDuServeurDonneSesDouzeColonnesEtRevientALaLargeurQuandUneLimiteDisparait)
{
    // Three numbers change on the way: a quantity of 2.5 becomes 2500 thousandths, a price of
    // 1250.5 is rounded up to 1251 because this currency setup has no decimals, and a priority of
    // 3.9 is cut to 3.
    const Json complete = {{"produit_uuid", "p1"},   {"contexte_uuid", "x1"},      {"categorie_uuid", "k1"},
                           {"magasin_uuid", "m1"},   {"quantite_min", 2.5},        {"prix", "1250.5"},
                           {"priorite", 3.9},        {"date_debut", "2026-01-01"}, {"date_fin", "2026-12-31"},
                           {"actif", true},          {"ordre", 7}};
    // Eleven keys come from the JSON and the uuid is passed beside it, which makes twelve.
    EXPECT_EQ(presentes(TablesTarifs::regleDepuisServeur("r1", EnregistrementEssai(complete, conversions))), 12u);
    EXPECT_EQ(recevoirRegle("r1", complete), ReglePrixLocale({.uuid = "r1",
                                                              .produitUuid = "p1",
                                                              .contexteUuid = "x1",
                                                              .categorieUuid = "k1",
                                                              .magasinUuid = "m1",
                                                              .quantiteMinMilli = 2500,
                                                              .prixMineur = 1251,
                                                              .priorite = 3,
                                                              .dateDebut = "2026-01-01",
                                                              .dateFin = "2026-12-31",
                                                              .actif = true,
                                                              .ordre = 7}));
    // Without its limits, price or product the same rule is stored wide, at 0, for the empty product.
    EXPECT_EQ(recevoirRegle("r1", Json::object()), ReglePrixLocale(regleVide("r1")));
    // A missing minimum quantity stays unset, but one that is present and unreadable becomes 0.
    auto texteIllisible = regleVide("r1");
    texteIllisible.quantiteMinMilli = 0;
    EXPECT_EQ(recevoirRegle("r1", Json{{"quantite_min", "beaucoup"}}), ReglePrixLocale(texteIllisible));
    // A priority is a JSON number; its text is refused and the stored rule stays.
    EXPECT_THROW(recevoirRegle("r1", Json{{"priorite", "5"}, {"prix", 900}}), DonneesException);
    EXPECT_EQ(recevoirRegle("r1", Json{{"quantite_min", "beaucoup"}}), ReglePrixLocale(texteIllisible));
}

// A flag the server turned off, in whichever form it sends it, is off here.
TEST_F(TablesPrix, unActifQueLeServeurEteintSousNImporteQuelleFormeEteintLaLigne)
{
    struct Cas
    {
        const char *nom;
        // No value means the key is left out of the record, which is not the same input as a JSON
        // null. Both leave the row active.
        std::optional<Json> valeur;
        bool actif;
    };
    // Off is false, a numeric zero, or the texts 0 and false, whatever the case and the spaces
    // around them. Other values, such as "oui", leave the row on.
    const Cas cas[] = {
        {"false", Json(false), false},  {"0", Json(0), false},       {"0.0", Json(0.0), false},
        {"\"0\"", Json("0"), false},    {"\"false\"", Json("false"), false}, {"\" FALSE \"", Json(" FALSE "), false},
        {"true", Json(true), true},     {"1", Json(1), true},        {"\"1\"", Json("1"), true},
        {"\"oui\"", Json("oui"), true}, {"null", Json(nullptr), true}, {"absent", std::nullopt, true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const Json donnees = c.valeur ? Json{{"libelle", "Grossistes"}, {"actif", *c.valeur}} : Json{{"libelle", "Grossistes"}};
        EXPECT_EQ(recevoirRegle("r1", donnees).actif(), c.actif);
        BaseDeDonnees &base = essai.base();
        // The same record goes through the three mappers, and each round overwrites the rows of
        // the one before, so at(0) below reads the only category and the only context.
        base.insererOuMettreAJour(t.categories, TablesTarifs::categorieDepuisServeur("k1", EnregistrementEssai(donnees, conversions)));
        base.insererOuMettreAJour(t.contextes, TablesTarifs::contexteDepuisServeur("x1", EnregistrementEssai(donnees, conversions)));
        EXPECT_EQ(base.selectionner(t.categories).at(0).actif(), c.actif);
        EXPECT_EQ(base.selectionner(t.contextes).at(0).actif(), c.actif);
    }
}

TEST_F(TablesPrix, lesCategoriesEtContextesDuServeurEtCeQueLaCaisseEnLit)
{
    BaseDeDonnees &base = essai.base();
    // Only the order is sent, yet four columns are written: the label falls back to an empty text
    // and the category to active.
    const auto categorie = TablesTarifs::categorieDepuisServeur("k1", EnregistrementEssai(Json{{"ordre", 2}}, conversions));
    EXPECT_EQ(presentes(categorie), 4u);
    base.insererOuMettreAJour(t.categories, categorie);
    EXPECT_EQ(base.selectionner(t.categories).at(0),
              CategorieTarifaireLocale({.uuid = "k1", .libelle = "", .ordre = 2, .actif = true}));

    const auto contexte = [&](const char *uuid, const char *libelle, bool actif) {
        const auto valeurs = TablesTarifs::contexteDepuisServeur(
            uuid, EnregistrementEssai(Json{{"libelle", libelle}, {"description", "Livré en ville"}, {"actif", actif}}, conversions));
        EXPECT_EQ(presentes(valeurs), 4u);
        base.insererOuMettreAJour(t.contextes, valeurs);
    };
    contexte("x1", "Sur place", true);
    contexte("x2", "Livraison", true);
    contexte("x3", "Événement", false);
    contexte("x4", "À emporter", true);
    std::vector<QString> libelles;
    // The query filters and sorts: x3 is inactive and drops out, and "Livraison" comes before "Sur
    // place" although it was stored after it.
    for (const auto &c : base.selectionner(t.contextes, TablesTarifs::contextesActifs(t.contextes)))
        libelles.push_back(c.libelle());
    // SQLite compares texts byte by byte: accented capitals come after Z.
    EXPECT_EQ(libelles, (std::vector<QString>{"Livraison", "Sur place", "À emporter"}));

    for (const char *uuid : {"r1", "r2", "r3"})
        base.insererOuMettreAJour(t.regles, TablesTarifs::regleDepuisServeur(
                                                uuid, EnregistrementEssai(Json{{"produit_uuid", QString(uuid) == "r3" ? "p2" : "p1"}}, conversions)));
    base.insererOuMettreAJour(t.regles, TablesTarifs::regleDepuisServeur(
                                            "r4", EnregistrementEssai(Json{{"produit_uuid", "p1"}, {"actif", false}}, conversions)));
    std::vector<QString> regles;
    // Only the condition of reglesActives is used, with an order by uuid added so that the result
    // can be compared as a list. r3 belongs to p2 and r4 is off; p9 has no rule and adds nothing.
    for (const auto &r : base.selectionner(t.regles, {.condition = TablesTarifs::reglesActives(t.regles, {"p1", "p9"}).condition,
                                                      .ordre = {t.regles.uuid().croissant()}}))
        regles.push_back(r.uuid());
    EXPECT_EQ(regles, (std::vector<QString>{"r1", "r2"}));
    // An empty product list selects no rule, rather than lifting the filter and selecting them
    // all.
    EXPECT_TRUE(base.selectionner(t.regles, TablesTarifs::reglesActives(t.regles, {})).empty());
}
