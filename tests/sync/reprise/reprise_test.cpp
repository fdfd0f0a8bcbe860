// A workstation killed at random moments while it pushes its outbox: at the
// end the server has applied every operation exactly once, and the local
// file is sound.

#include "processus_enfant.h"
#include "serveur_synchro.h"

#include "app_database.h"
#include "ouverture_base.h"

#include <QTemporaryDir>
#include <QUuid>

#include <gmock/gmock.h>

#include <random>

namespace {

constexpr int nombreOperations = 200;
const QString cle = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");

struct CasReprise
{
    const char *nom;
    // What befalls the batches, queued before the first start.
    std::function<void(ServeurSynchro &)> incidents;
};

class Reprise : public testing::TestWithParam<CasReprise>
{
protected:
    QString fichier() const { return _dossier.filePath(QStringLiteral("poste.db")); }

    std::vector<QString> remplirOutbox() const
    {
        const auto base = ouvrirBaseChiffree(fichier(), cle);
        std::vector<QString> uuids;
        base->transaction([&] {
            for (int i = 0; i < nombreOperations; ++i) {
                const QString opUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
                const QString payload = QStringLiteral(R"({"uuid":"%1","nom":"Famille %2"})")
                                            .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
                                            .arg(i);
                base->inserer(base->outboxOps(), OutboxOpsCompanion::insert(opUuid, QStringLiteral("famille.creer"),
                                                                            payload, QDateTime::currentDateTime()));
                uuids.push_back(opUuid);
            }
        });
        return uuids;
    }

    QTemporaryDir _dossier;
};

TEST_P(Reprise, chaqueOperationEstAppliqueeUneFoisMalgreVingtInterruptions)
{
    const std::vector<QString> operations = remplirOutbox();
    ServeurSynchro serveur;
    GetParam().incidents(serveur);
    ProcessusEnfant enfant(fichier(), cle, serveur.adresse(), QStringLiteral("envoi"));

    const unsigned graine = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "graine " << graine);
    std::mt19937 hasard(graine);
    std::uniform_int_distribution<int> moment(20, 700);
    for (int i = 0; i < 20; ++i) {
        enfant.demarrer();
        ProcessusEnfant::patienter(moment(hasard));
        enfant.tuer();
    }
    enfant.demarrer();
    ASSERT_EQ(enfant.attendreFin(), 0);

    for (const QString &operation : operations)
        EXPECT_EQ(serveur.applications(operation), 1) << operation.toStdString();
    EXPECT_EQ(serveur.operationsAppliquees().size(), operations.size());
    const auto base = ouvrirBaseChiffree(fichier(), cle);
    const auto lignes = base->selectionner(base->outboxOps());
    ASSERT_EQ(lignes.size(), operations.size());
    for (const auto &ligne : lignes)
        EXPECT_EQ(ligne.etat(), QStringLiteral("confirme")) << ligne.opUuid().toStdString();
    const auto integrite = base->requeteSql(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(std::get<QString>(integrite.at(0).valeurs().at(0)), QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(
    Coupures, Reprise,
    testing::Values(
        // Each batch is applied well before its answer arrives, so that many
        // kills fall between the two.
        CasReprise{"reponsesLentes", [](ServeurSynchro &s) { s.retarderLots(std::chrono::milliseconds(120), 1000); }},
        // The connection drops after the batch was applied, every other batch.
        CasReprise{"coupuresApresApplication",
                   [](ServeurSynchro &s) {
                       for (int i = 0; i < 15; ++i) {
                           s.couperApresApplication();
                           s.retarderLots(std::chrono::milliseconds(80));
                       }
                   }}),
    [](const testing::TestParamInfo<CasReprise> &cas) { return cas.param.nom; });

} // namespace
