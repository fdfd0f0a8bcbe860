// A run on a real full file system: nothing can be written, the journal
// line neither, and the run must still end with the status saying why.

#include "tests/support/attendre.h"
#include "tests/support/disque_plein.h"
#include "tests/sync/banc_envoi.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DisquePleinSynchro, laSynchronisationDitLeDisquePleinSansLeverEtReprendUneFoisLaPlaceRevenue)
{
    struct Cas
    {
        const char *nom;
        // Operations waiting in the outbox when the disk fills.
        bool operationEnAttente;
    };
    const Cas cas[] = {
        // Only the last success is left to write: it fails, then the journal line.
        {"rien à envoyer", false},
        // The server takes the operation; its confirmation cannot be written.
        {"une opération envoyée", true},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        QTemporaryDir dossier;
        DisquePlein disque(dossier.path());
        if (disque.refus())
            GTEST_SKIP() << disque.refus()->toStdString();
        BancEnvoi banc;
        auto base = ouvrirBaseChiffree(QDir(dossier.path()).filePath(QStringLiteral("orvantis_essai.db")),
                                       AppTemporaire::cle());
        base->curseur();
        const auto service = banc.creerService(*base);
        if (c.operationEnAttente) {
            base->inserer(base->outboxOps(),
                          OutboxOpsCompanion::insert(QStringLiteral("op-1"), QStringLiteral("famille.creer"),
                                                     QStringLiteral("{\"uuid\":\"f-1\",\"nom\":\"Boissons\"}"),
                                                     banc.app.maintenant));
        }

        disque.remplir();
        EXPECT_NO_THROW(attendre(service->synchroniser()));
        const QString plein = QStringLiteral("Le disque de cet ordinateur est plein : libérez de la place puis réessayez.");
        EXPECT_EQ(service->statut().bloque, plein);
        EXPECT_FALSE(service->statut().enCours);
        EXPECT_EQ(base->lireEtat(QStringLiteral("dernier_sync_reussi")), std::nullopt);

        disque.liberer();
        attendre(service->synchroniser());
        EXPECT_EQ(service->statut().bloque, std::nullopt);
        EXPECT_TRUE(base->lireEtat(QStringLiteral("dernier_sync_reussi")).has_value());
        EXPECT_EQ(service->statut().enAttente, 0);
        if (c.operationEnAttente) {
            EXPECT_EQ(banc.appliquees(QStringLiteral("op-1")), 1);
        }
    }
}
