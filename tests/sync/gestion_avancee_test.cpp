#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "sync/gestion_avancee.h"
#include "sync/horodatage.h"

#include "tests/support/impression.h"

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

namespace {

const char *cleDemandees = "cache.avance./regularisations-cloture?statut=demandee";

Json listeDemandees(std::initializer_list<const char *> uuids)
{
    Json demandes = Json::array();
    for (const char *uuid : uuids)
        demandes.push_back({{"uuid", uuid}, {"motif", "Recompte"}});
    return {{"regularisations", demandes}};
}

struct FileDecisions : Instantane
{
    GestionAvancee gestion()
    {
        return GestionAvancee(
            base, [this] { return app.maintenant; }, [this] { return QStringLiteral("op-%1").arg(++uuids); });
    }
    Json demandeesEnCache() { return entree(cleDemandees)->at("donnees"); }
    std::vector<OutboxOp> operations()
    {
        return base.selectionner(base.outboxOps(), {.ordre = {base.outboxOps().id().croissant()}});
    }

    int uuids = 0;
};

} // namespace

TEST(OperationPour, seuleLaDecisionDUneCorrectionPasseParLaFile)
{
    struct Cas
    {
        const char *nom;
        const char *chemin;
        std::optional<Json> corps;
        std::optional<Json> payload;
    };
    const Cas cas[] = {
        {"approbation", "/regularisations-cloture/r-1/decision", Json{{"decision", "approuver"}},
         Json{{"uuid", "r-1"}, {"decision", "approuver"}}},
        {"refus avec motif", "/regularisations-cloture/r-1/decision", Json{{"decision", "refuser"}, {"motif", "Faux"}},
         Json{{"uuid", "r-1"}, {"decision", "refuser"}, {"motif", "Faux"}}},
        // An empty reason is not carried.
        {"motif vide", "/regularisations-cloture/r-1/decision", Json{{"decision", "refuser"}, {"motif", ""}},
         Json{{"uuid", "r-1"}, {"decision", "refuser"}}},
        {"sans corps", "/regularisations-cloture/r-1/decision", std::nullopt, Json{{"uuid", "r-1"}, {"decision", nullptr}}},
        {"segment de plus", "/regularisations-cloture/r-1/x/decision", Json::object(), std::nullopt},
        {"suffixe", "/regularisations-cloture/r-1/decision/", Json::object(), std::nullopt},
        {"sans uuid", "/regularisations-cloture//decision", Json::object(), std::nullopt},
        {"autre chemin", "/reserve/demandes", Json::object(), std::nullopt},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const auto operation = GestionAvancee::operationPour(QString::fromUtf8(c.chemin), c.corps);
        if (!c.payload) {
            EXPECT_EQ(operation, std::nullopt);
            continue;
        }
        ASSERT_TRUE(operation);
        EXPECT_EQ(operation->type, QStringLiteral("regularisation.decision"));
        EXPECT_EQ(operation->payload, *c.payload);
    }
}

TEST_F(FileDecisions, uneDecisionEnFileRetireLaDemandeDeLaListeGardeEtDemandeUnInstantane)
{
    base.ecrireEtat(QString::fromUtf8(cleDemandees),
                    QString::fromStdString(Json({{"le", "2026-03-29T09:00:00.000"},
                                                 {"donnees", listeDemandees({"r-1", "r-2"})}})
                                               .dump()));
    EXPECT_FALSE(gestion().decisionsEnAttente());
    gestion().enfiler({.type = QStringLiteral("regularisation.decision"),
                       .payload = {{"uuid", "r-1"}, {"decision", "approuver"}}});

    EXPECT_EQ(demandeesEnCache(), listeDemandees({"r-2"}));
    EXPECT_EQ(entree(cleDemandees)->at("le"), "2026-03-29T09:00:00.000");
    const auto file = operations();
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].opUuid(), QStringLiteral("op-1"));
    EXPECT_EQ(file[0].type(), QStringLiteral("regularisation.decision"));
    EXPECT_EQ(Json::parse(file[0].payload().toStdString()), Json({{"uuid", "r-1"}, {"decision", "approuver"}}));
    EXPECT_EQ(file[0].etat(), QStringLiteral("en_attente"));
    EXPECT_EQ(base.lireEtat(QStringLiteral("gestion.a_rafraichir")), QStringLiteral("1"));
    EXPECT_TRUE(gestion().decisionsEnAttente());

    // Without a cached list there is nothing to change, and the decision still waits.
    base.effacerEtats(QString::fromUtf8(cleDemandees));
    gestion().enfiler({.type = QStringLiteral("regularisation.decision"),
                       .payload = {{"uuid", "r-2"}, {"decision", "approuver"}}});
    EXPECT_FALSE(entree(cleDemandees));
    EXPECT_EQ(operations().size(), 2u);
}

TEST_F(FileDecisions, unInstantaneFraisGardeHorsDeLaListeLesDemandesDecideesEnAttente)
{
    gestion().enfiler({.type = QStringLiteral("regularisation.decision"),
                       .payload = {{"uuid", "r-1"}, {"decision", "approuver"}}});
    gestion().enfiler({.type = QStringLiteral("regularisation.decision"),
                       .payload = {{"uuid", "r-3"}, {"decision", "refuser"}, {"motif", "Faux"}}});
    // Sent and confirmed: the server's snapshot already says what became of it.
    base.executerSql(QStringLiteral("UPDATE outbox_ops SET etat = 'confirme' WHERE op_uuid = 'op-2'"), {},
                     {QStringLiteral("outbox_ops")});

    gestion().memoriserInstantane({{"regularisations", listeDemandees({"r-1", "r-2", "r-3"})}});
    EXPECT_EQ(demandeesEnCache(), listeDemandees({"r-2", "r-3"}));
    EXPECT_TRUE(gestion().decisionsEnAttente());
}
