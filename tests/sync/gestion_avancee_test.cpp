#include "app_database.h"
#include "app_temporaire.h"
#include "gestion_avancee.h"
#include "horodatage.h"

#include "impression.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

class Instantane : public testing::Test
{
public:
    void memoriser(const Json &instantane)
    {
        GestionAvancee gestion(
            base, [this] { return app.maintenant; }, [] { return QStringLiteral("u"); });
        gestion.memoriserInstantane(instantane);
    }

    std::optional<Json> entree(const char *cle)
    {
        const auto valeur = base.lireEtat(QString::fromUtf8(cle));
        if (!valeur)
            return std::nullopt;
        return Json::parse(valeur->toStdString());
    }

    QStringList clesCache()
    {
        QStringList cles;
        for (const auto &ligne : base.requeteSql(
                 QStringLiteral("SELECT cle FROM sync_etats WHERE substr(cle, 1, 13) = 'cache.avance.' ORDER BY cle")))
            cles.append(std::get<QString>(ligne.valeurs().at(0)));
        return cles;
    }

    AppTemporaire app;
    AppDatabase &base = app.base();
};

const Json transfert = {{"uuid", "t1"}, {"numero", "TR-1"}, {"lignes", {{{"produit_uuid", "p1"}, {"quantite", 2}}}}};

} // namespace

TEST_F(Instantane, chaqueSectionDevientLaReponseMemoriseeDeSaPage)
{
    base.ecrireEtat(QStringLiteral("gestion.a_rafraichir"), QStringLiteral("1"));
    memoriser({{"genere_le", "2026-03-29T09:30:00"},
               {"annee", 2026},
               {"notifications", {{"non_lues", 1}}},
               {"mes_autorisations", {{"autorisations", Json::array()}}},
               {"reserve", {{"demandes", Json::array()}}},
               {"audit", {{"lignes", Json::array()}}},
               {"transferts", {{"transferts", {transfert}}, {"peut_gerer", true}}},
               {"budgets", {{"budgets", {{{"uuid", "b1"}, {"detail", {{"lignes", 3}}}}, {{"uuid", "b2"}}}}}},
               {"projets", {{"projets", Json::array()}}},
               {"regularisations", {{"regularisations", Json::array()}}}});

    EXPECT_EQ(clesCache(),
              QStringList({"cache.avance./budgets/b1?", "cache.avance./budgets?annee=2026",
                           "cache.avance./gestion/audit?", "cache.avance./gestion/projets?",
                           "cache.avance./notifications?", "cache.avance./regularisations-cloture?statut=demandee",
                           "cache.avance./reserve/mes-autorisations?", "cache.avance./reserve?",
                           "cache.avance./transferts/t1?", "cache.avance./transferts?"}));
    EXPECT_EQ(entree("cache.avance./notifications?"),
              Json({{"le", "2026-03-29T09:30:00.000"}, {"donnees", {{"non_lues", 1}}}}));
    Json liste = transfert;
    liste.erase("lignes");
    EXPECT_EQ(entree("cache.avance./transferts?")->at("donnees"),
              Json({{"transferts", {liste}}, {"peut_gerer", true}}));
    EXPECT_EQ(entree("cache.avance./transferts/t1?")->at("donnees"),
              Json({{"transfert", transfert}, {"peut_gerer", true}}));
    EXPECT_EQ(entree("cache.avance./budgets?annee=2026")->at("donnees"),
              Json({{"budgets", {{{"uuid", "b1"}}, {{"uuid", "b2"}}}}}));
    EXPECT_EQ(entree("cache.avance./budgets/b1?")->at("donnees"), Json({{"lignes", 3}}));
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.instantane_le")), horodatageLocal(app.maintenant));
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.a_rafraichir")), QString());
}

TEST_F(Instantane, uneSectionAbsenteEffaceSesEntreesSansToucherAuxChemnsPlusLongs)
{
    for (const char *cle :
         {"cache.avance./reserve?", "cache.avance./reserve?page=2", "cache.avance./reserve/mes-autorisations?",
          "cache.avance./transferts?", "cache.avance./transferts/t9?", "cache.avance./budgets?annee=2025",
          "cache.avance./budgets/b9?", "cache.avance./regularisations-cloture?statut=demandee"})
        base.ecrireEtat(QString::fromUtf8(cle), QStringLiteral("{}"));
    memoriser({{"mes_autorisations", {{"autorisations", Json::array()}}}, {"reserve", "pas un objet"}});

    EXPECT_EQ(clesCache(), QStringList({"cache.avance./reserve/mes-autorisations?"}));
    EXPECT_EQ(entree("cache.avance./reserve/mes-autorisations?")->at("le"),
              horodatageLocal(app.maintenant).toStdString());
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.instantane_le")), horodatageLocal(app.maintenant));
}

TEST_F(Instantane, unElementIlisibleNeLaisseRienEcrit)
{
    base.ecrireEtat(QStringLiteral("cache.avance./transferts?"), QStringLiteral("{}"));
    base.ecrireEtat(QStringLiteral("gestion.a_rafraichir"), QStringLiteral("1"));
    EXPECT_ANY_THROW(memoriser({{"notifications", Json::object()}, {"transferts", {{"transferts", {1}}}}}));
    EXPECT_EQ(clesCache(), QStringList({"cache.avance./transferts?"}));
    EXPECT_FALSE(base.lireEtat(QStringLiteral("gestion.instantane_le")));
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.a_rafraichir")), QStringLiteral("1"));
}
