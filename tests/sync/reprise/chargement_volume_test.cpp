// The first load of a company of 100,000 changes: every report on the way,
// a database equal to the data set at the end, and a kill in the middle that
// the next load resumes without loss.

#include "tests/sync/reprise/processus_enfant.h"
#include "tests/serveur/changements_catalogue.h"
#include "tests/serveur/serveur_synchro.h"

#include "data/app_database.h"
#include "tests/support/attendre.h"
#include "data/ouverture_base.h"
#include "sync/premier_chargement.h"
#include "sync/sync_service.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace {

using Json = nlohmann::ordered_json;

constexpr int nombreChangements = 100'000;
const QString cle = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");

class ChargementVolume : public testing::Test
{
protected:
    static void SetUpTestSuite() { _changements = new Json(changementsCatalogue(nombreChangements, 42)); }
    static void TearDownTestSuite() { delete std::exchange(_changements, nullptr); }

    void SetUp() override
    {
        _serveur.definirReferentiels({
            {"societe", {{"code", "DEMO"}, {"nom", "Boutique Essai"}, {"devise_base", "XOF"}}},
            {"devises", {{{"code_iso", "XOF"}, {"symbole", "F"}, {"libelle", "Franc CFA"}, {"decimales", 0}}}},
        });
        _serveur.ajouterChangements(*_changements);
    }

    QString fichier() const { return _dossier.filePath(QStringLiteral("poste.db")); }

    // One row per change of the data set: the tables it writes, counted.
    static qint64 lignesEcrites(AppDatabase &base)
    {
        qint64 total = 0;
        for (const char *table : {"magasins_locaux", "familles_locales", "produits_locaux",
                                  "stocks_magasins_locaux", "clients_locaux"})
            total += std::get<qint64>(base.requeteSql(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table))
                                          .at(0)
                                          .valeurs()
                                          .at(0));
        return total;
    }

    static Json *_changements;
    ServeurSynchro _serveur;
    QTemporaryDir _dossier;
};

Json *ChargementVolume::_changements = nullptr;

TEST_F(ChargementVolume, chaquePageEstSignaleeEtLaBaseEgaleLeJeuDeDonnees)
{
    const auto base = ouvrirBaseChiffree(fichier(), cle);
    ApiV1 api(_serveur.adresse());
    const Garde::Source source;
    std::vector<Progression> rapports;
    attendre(PremierChargement(api, *base, SyncService::taillePage, source.garde())
                 .executer([&](const Progression &progression) { rapports.push_back(progression); }));

    std::vector<Progression> attendus{{QStringLiteral("referentiels"), 0}};
    for (int recus = 0; recus < nombreChangements; recus += SyncService::taillePage)
        attendus.push_back({QStringLiteral("catalogue"), recus});
    attendus.push_back({QStringLiteral("termine"), nombreChangements});
    EXPECT_EQ(rapports, attendus);
    EXPECT_EQ(lignesEcrites(*base), nombreChangements);
    EXPECT_EQ(base->lireEtat(QStringLiteral("premier_chargement_ok")), QStringLiteral("1"));
}

TEST_F(ChargementVolume, unChargementTueEnRouteReprendSansPerte)
{
    ProcessusEnfant enfant(fichier(), cle, _serveur.adresse(), QStringLiteral("chargement"));
    enfant.demarrer();
    enfant.attendreLigne([](const QString &ligne) {
        return ligne.startsWith(QStringLiteral("catalogue ")) && ligne.mid(10).toLongLong() >= 40'000;
    });
    enfant.tuer();
    {
        const auto base = ouvrirBaseChiffree(fichier(), cle);
        EXPECT_NE(base->lireEtat(QStringLiteral("premier_chargement_ok")), QStringLiteral("1"));
        EXPECT_GE(base->curseur(), 40'000);
    }

    enfant.demarrer();
    ASSERT_EQ(enfant.attendreFin(), 0);
    const auto base = ouvrirBaseChiffree(fichier(), cle);
    EXPECT_EQ(lignesEcrites(*base), nombreChangements);
    EXPECT_EQ(base->lireEtat(QStringLiteral("premier_chargement_ok")), QStringLiteral("1"));
    const auto integrite = base->requeteSql(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(std::get<QString>(integrite.at(0).valeurs().at(0)), QStringLiteral("ok"));
}

} // namespace
