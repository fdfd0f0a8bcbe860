/*
 * Checks that the product rows and condition rows of a promotion are replaced, read and deleted as
 * one set, and which promotions the query for active ones returns. Both kinds of rows point to
 * their promotion by uuid, and the tests change them through PromotionsContenu. The fixture starts
 * with promotions pr1 and pr2, so that a change to one can be checked against the other.
 */
#include "tests/support/base_temporaire.h"
#include "tests/support/matchers.h"
#include "data/promotions/promotions_contenu.h"
#include "tests/data/ventes_essai.h"

#include <gtest/gtest.h>

namespace {

// The product is derived from the row's uuid: row "a" points to product "p-a", so rows with
// different uuids never share a product.
PromotionProduitLocal produit(const QString &uuid, const QString &promotion)
{
    return PromotionProduitLocal({.uuid = uuid, .promotionUuid = promotion, .produitUuid = QStringLiteral("p-") + uuid,
                                  .quantiteRequise = 2, .prixSpecialMineur = 1500, .typeProduit = "principal"});
}

PromotionConditionLocale condition(const QString &uuid, const QString &promotion)
{
    return PromotionConditionLocale({.uuid = uuid, .promotionUuid = promotion, .conditionType = "combinaison",
                                     .valeur = 0, .operation = ">=", .produitUuid = "p1", .quantite = 1});
}

class TablesPromotions : public testing::Test
{
protected:
    TablesPromotions()
    {
        // The tables must exist before the inserts below.
        TablesVentes::creer(essai.base());
        for (const char *uuid : {"pr1", "pr2"}) {
            // No status is given, so the promotions start with the default one, which the query
            // for active promotions accepts.
            auto valeurs = PromotionsLocalesCompanion::insert(uuid, "Soldes d'été", "combinaison_articles",
                                                              {.dateDebut = QStringLiteral("2026-07-01"),
                                                               .estPermanente = false,
                                                               .heureDebut = QStringLiteral("08:30"),
                                                               .heureFin = QStringLiteral("12:00")});
            essai.base().inserer(t.promotions, valeurs);
        }
    }

    // Keeps the order in which the query returns the rows, so callers check the order as well as
    // the content.
    std::vector<QString> uuidsProduits(const char *promotion)
    {
        std::vector<QString> uuids;
        for (const auto &p : essai.base().selectionner(t.promotionProduits,
                                                      PromotionsContenu::produitsDe(t.promotionProduits, promotion)))
            uuids.push_back(p.uuid());
        return uuids;
    }
    std::vector<QString> uuidsConditions(const char *promotion)
    {
        std::vector<QString> uuids;
        for (const auto &c : essai.base().selectionner(t.promotionConditions,
                                                      PromotionsContenu::conditionsDe(t.promotionConditions, promotion)))
            uuids.push_back(c.uuid());
        return uuids;
    }
    // The promotion is named twice, by this argument and inside each row, and the two must agree
    // or the replacement is refused.
    void remplacer(const char *promotion, const std::vector<PromotionProduitLocal> &produits,
                   const std::vector<PromotionConditionLocale> &conditions)
    {
        PromotionsContenu::remplacerContenu(essai.base(), t.promotionProduits, t.promotionConditions, promotion, produits,
                                            conditions);
    }

    BaseTemporaire essai;
    TablesVentes t{essai.base()};
};

} // namespace

TEST_F(TablesPromotions, remplacerLeContenuNeTouchePasAuxAutresPromotions)
{
    // The uuids are given out of alphabetical order: reading back z before a shows that the rows
    // keep the order of the list they came in.
    remplacer("pr1", {produit("z", "pr1"), produit("a", "pr1")}, {condition("c2", "pr1"), condition("c1", "pr1")});
    remplacer("pr2", {produit("b", "pr2")}, {});
    EXPECT_EQ(uuidsProduits("pr1"), (std::vector<QString>{"z", "a"}));
    EXPECT_EQ(uuidsConditions("pr1"), (std::vector<QString>{"c2", "c1"}));

    // The new lists take the place of the old ones and are not merged with them: z and a go, and
    // the empty second list removes c2 and c1.
    remplacer("pr1", {produit("m", "pr1")}, {});
    EXPECT_EQ(uuidsProduits("pr1"), std::vector<QString>{"m"});
    EXPECT_TRUE(uuidsConditions("pr1").empty());
    EXPECT_EQ(uuidsProduits("pr2"), std::vector<QString>{"b"});

    // A row of another promotion is refused and nothing moves.
    EXPECT_THAT([&] { remplacer("pr1", {produit("n", "pr1")}, {condition("c9", "pr2")}); }, LeveCode("donnees_invalides"));
    // Product n was acceptable by itself, but condition c9 names pr2, so the call fails as a
    // whole: m is still there and n was not added.
    EXPECT_EQ(uuidsProduits("pr1"), std::vector<QString>{"m"});

    // A promotion without any product line or condition is a valid set of rows.
    remplacer("pr2", {}, {});
    EXPECT_TRUE(uuidsProduits("pr2").empty());
}

TEST_F(TablesPromotions, supprimerEmporteProduitsEtConditionsQuandSupprimerLaLigneSeuleLesLaisse)
{
    BaseDeDonnees &base = essai.base();
    remplacer("pr1", {produit("a", "pr1")}, {condition("c1", "pr1")});
    remplacer("pr2", {produit("b", "pr2")}, {condition("c2", "pr2")});

    // Deleting only the promotion's row does not cascade: product b and condition c2 stay behind
    // without a parent.
    EXPECT_EQ(base.supprimer(t.promotions, t.promotions.uuid().egal("pr2")), 1);
    EXPECT_EQ(uuidsProduits("pr2"), std::vector<QString>{"b"});
    EXPECT_EQ(uuidsConditions("pr2"), std::vector<QString>{"c2"});

    // The result counts promotions only: it is 1 although a product row and a condition row went
    // as well.
    EXPECT_EQ(PromotionsContenu::supprimer(base, t.promotions, t.promotionProduits, t.promotionConditions, "pr1"), 1);
    EXPECT_TRUE(uuidsProduits("pr1").empty());
    EXPECT_TRUE(uuidsConditions("pr1").empty());
    // pr2 went with the plain deletion and pr1 just now, so no promotion is left.
    EXPECT_TRUE(base.selectionner(t.promotions).empty());
    // The rows pr2 left behind are still there, because the deletion is limited to the uuid it was
    // given.
    EXPECT_EQ(uuidsProduits("pr2"), std::vector<QString>{"b"});
}

TEST_F(TablesPromotions, seulesLesPromotionsActivesArriventAuMoteurEtLesTextesRestentTelsQuels)
{
    BaseDeDonnees &base = essai.base();
    PromotionsLocalesCompanion inactive;
    inactive.statut = QStringLiteral("inactif");
    base.mettreAJour(t.promotions, inactive, t.promotions.uuid().egal("pr1"));
    base.inserer(t.promotions, PromotionsLocalesCompanion::insert("pr3", "Fin de série", "lot_prix_fixe",
                                                                  {.statut = QStringLiteral("expire")}));
    // The three promotions now have three different statuses: pr1 is "inactif", pr3 is "expire"
    // and pr2 has the default. Only pr2 may come back, so an expired promotion is left out by its
    // status just like an inactive one.
    const auto actives = base.selectionner(t.promotions, PromotionsContenu::promotionsActives(t.promotions));
    ASSERT_EQ(actives.size(), 1u);
    EXPECT_EQ(actives[0].uuid(), QStringLiteral("pr2"));
    EXPECT_EQ(actives[0].dateDebut(), QStringLiteral("2026-07-01"));
    EXPECT_EQ(actives[0].heureDebut(), QStringLiteral("08:30"));
    // Compares the SQL value itself, so the time is seen to be plain text in the column, exactly
    // as it was inserted.
    EXPECT_EQ(valeurStockee(base, t.promotions, "heure_fin", "pr2"), ValeurSql(QStringLiteral("12:00")));

    PromotionsLocalesCompanion permanente;
    permanente.estPermanente = true;
    base.mettreAJour(t.promotions, permanente, t.promotions.uuid().egal("pr2"));
    // The column holds the integer 1 for true. The row turns it back into a bool, and its JSON
    // form must carry a real boolean, not that 1.
    EXPECT_EQ(valeurStockee(base, t.promotions, "est_permanente", "pr2"), ValeurSql(qint64(1)));
    const auto relue = base.selectionner(t.promotions, {.condition = t.promotions.uuid().egal("pr2")}).at(0);
    EXPECT_TRUE(relue.estPermanente());
    EXPECT_TRUE(relue.toJson()["estPermanente"].is_boolean());
    // A row written to JSON and read again must equal itself, with the optional dates and times
    // included.
    EXPECT_EQ(PromotionLocale::fromJson(relue.toJson()), relue);
}
