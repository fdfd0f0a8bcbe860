// A workstation killed at random moments while it pushes its outbox, each
// time shortly after the server applied a batch, or whose power is cut while
// it pushes: at the end the server has applied every operation exactly once,
// and the local file is sound. The seed and the waits it drew are printed,
// so that a failure can be replayed.

#include "tests/sync/reprise/processus_enfant.h"
#include "tests/serveur/serveur_synchro.h"
#include "tests/support/graine_essai.h"
#include "tests/support/panne_courant.h"

#include "data/app_database.h"
#include "data/ouverture_base.h"

#include <QTemporaryDir>
#include <QUuid>

#include <gmock/gmock.h>

#include <iostream>
#include <random>
#include <sstream>

namespace {

// Enough batches that every kill finds some left to push.
constexpr int nombreOperations = 1500;
constexpr int nombreInterruptions = 20;
const QString cle = QStringLiteral("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff");

struct CasReprise
{
    const char *nom;
    // What befalls the batches, queued before the first start.
    std::function<void(ServeurSynchro &)> incidents;
};

// A workstation's file whose outbox holds operations to push.
class OutboxAEnvoyer : public testing::Test
{
protected:
    QString fichier() const { return _dossier.filePath(QStringLiteral("poste.db")); }

    std::vector<QString> remplirOutbox(int nombre = nombreOperations) const
    {
        const auto base = ouvrirBaseChiffree(fichier(), cle);
        std::vector<QString> uuids;
        base->transaction([&] {
            for (int i = 0; i < nombre; ++i) {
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

    // Operations the server applied that the file does not hold as confirmed:
    // the kill fell between the two.
    qint64 appliqueesNonConfirmees(const ServeurSynchro &serveur) const
    {
        const auto base = ouvrirBaseChiffree(fichier(), cle);
        qint64 nombre = 0;
        for (const auto &ligne : base->selectionner(base->outboxOps()))
            if (ligne.etat() != QStringLiteral("confirme") && serveur.applications(ligne.opUuid()) > 0)
                ++nombre;
        return nombre;
    }

    QTemporaryDir _dossier;
};

class Reprise : public OutboxAEnvoyer, public testing::WithParamInterface<CasReprise>
{
};

TEST_P(Reprise, chaqueOperationEstAppliqueeUneFoisMalgreVingtInterruptions)
{
    const std::vector<QString> operations = remplirOutbox();
    ServeurSynchro serveur;
    GetParam().incidents(serveur);
    qint64 applications = 0;
    serveur.surApplication([&](const ServeurSynchro::OperationRecue &) { ++applications; });
    ProcessusEnfant enfant(fichier(), cle, serveur.adresse(), QStringLiteral("envoi"));

    const GraineEssai graine;
    std::mt19937 hasard(graine.valeur());
    std::uniform_int_distribution<int> moment(0, 160);
    std::ostringstream attentes;
    int dansLaFenetre = 0;
    for (int i = 0; i < nombreInterruptions; ++i) {
        const qint64 avant = applications;
        enfant.demarrer();
        enfant.attendreQue([&] { return applications > avant; });
        const int attente = moment(hasard);
        attentes << ' ' << attente;
        ProcessusEnfant::patienter(attente);
        enfant.tuer();
        if (appliqueesNonConfirmees(serveur) > 0)
            ++dansLaFenetre;
    }
    std::cout << "attentes avant chaque interruption (ms) :" << attentes.str() << std::endl;
    std::cout << dansLaFenetre << " interruption(s) sur " << nombreInterruptions
              << " entre l'application par le serveur et la confirmation locale" << std::endl;
    EXPECT_GE(dansLaFenetre * 3, nombreInterruptions);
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
        // The connection drops after the batch was applied, every other batch,
        // until the last batch.
        CasReprise{"coupuresApresApplication",
                   [](ServeurSynchro &s) {
                       for (int i = 0; i < nombreOperations / 25; ++i) {
                           s.couperApresApplication();
                           s.retarderLots(std::chrono::milliseconds(80));
                       }
                   }}),
    [](const testing::TestParamInfo<CasReprise> &cas) { return cas.param.nom; });

} // namespace

namespace {

constexpr int nombrePannes = 30;
// Two batches more before each start, so that every run has some to push.
constexpr int operationsParPanne = 100;
// The opening asks about ten changes of the disk (writes, syncs…), a batch
// about fifteen: the cuts fall from the opening to the end of the push.
constexpr int dernierRangPanne = 50;

class PanneEnvoi : public OutboxAEnvoyer
{
};

TEST_F(PanneEnvoi, chaqueOperationEstAppliqueeUneFoisMalgreTrenteCoupuresDeCourant)
{
    std::vector<QString> operations;
    ServeurSynchro serveur;
    const GraineEssai graine(20260330);
    std::mt19937 hasard(graine.valeur());
    std::uniform_int_distribution<int> rang(1, dernierRangPanne);

    int coupees = 0;
    for (int panne = 0; panne < nombrePannes; ++panne) {
        SCOPED_TRACE(testing::Message() << "panne " << panne);
        const std::vector<QString> nouvelles = remplirOutbox(operationsParPanne);
        operations.insert(operations.end(), nouvelles.begin(), nouvelles.end());
        ProcessusEnfant enfant(fichier(), cle, serveur.adresse(), QStringLiteral("envoi"),
                               environnementPanneCourant(hasard(), rang(hasard)));
        enfant.demarrer();
        const int code = enfant.attendreFin();
        if (enfant.tue()) {
            ++coupees;
        } else {
            ASSERT_EQ(code, 0);
        }

        // A confirmation the file keeps is one the server gave.
        const auto base = ouvrirBaseChiffree(fichier(), cle);
        const auto lignes = base->selectionner(base->outboxOps());
        ASSERT_EQ(lignes.size(), operations.size());
        for (const auto &ligne : lignes) {
            if (ligne.etat() == QStringLiteral("confirme")) {
                EXPECT_EQ(serveur.applications(ligne.opUuid()), 1) << ligne.opUuid().toStdString();
            }
        }
        const auto integrite = base->requeteSql(QStringLiteral("PRAGMA integrity_check"));
        ASSERT_EQ(std::get<QString>(integrite.at(0).valeurs().at(0)), QStringLiteral("ok"));
        if (HasNonfatalFailure())
            return;
    }

    ProcessusEnfant enfant(fichier(), cle, serveur.adresse(), QStringLiteral("envoi"));
    enfant.demarrer();
    ASSERT_EQ(enfant.attendreFin(), 0);
    int renvoyees = 0;
    for (const QString &operation : operations) {
        EXPECT_EQ(serveur.applications(operation), 1) << operation.toStdString();
        if (serveur.operation(operation).value_or(ServeurSynchro::OperationRecue{}).receptions > 1)
            ++renvoyees;
    }
    EXPECT_EQ(serveur.operationsAppliquees().size(), operations.size());
    const auto base = ouvrirBaseChiffree(fichier(), cle);
    for (const auto &ligne : base->selectionner(base->outboxOps()))
        EXPECT_EQ(ligne.etat(), QStringLiteral("confirme")) << ligne.opUuid().toStdString();
    std::cout << "coupures : " << coupees << " sur " << nombrePannes
              << " ; opérations envoyées de nouveau après une confirmation perdue : " << renvoyees << std::endl;
    EXPECT_GE(coupees * 3, nombrePannes * 2);
}

} // namespace
