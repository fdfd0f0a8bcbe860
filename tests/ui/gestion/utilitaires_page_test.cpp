/*
 * Tests the helpers that the management pages share. For executer it checks the result returned,
 * the bar shown and whether a synchronisation is requested, on success and on exceptions. For
 * AvecAttente it follows a change from the outbox to its confirmation through the sets handed to
 * the builder. The waiting badge and the bar code entry page are checked on their own.
 */
#include "tests/ui/gestion/ecran_gestion.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/executer.h"
#include "ui/commun/scanner_page.h"
#include "gestion/gestion_exception.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/navigateur.h"
#include "sync/planificateur_synchro.h"
#include "session/session_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gmock/gmock.h>

#include <stdexcept>

namespace {

using Json = nlohmann::ordered_json;

TEST(Executer, LeSuccesDemandeUneSynchroEtLeRefusMontreSonMessageEnRouge)
{
    struct Cas
    {
        // The four rows cover a silent success, a success with its text, a refusal by the service
        // and an unexpected exception. In the third a success text is given and must not appear,
        // since the action threw.
        const char *nom;
        std::function<void()> action;
        std::optional<QString> succes;
        bool resultat;
        // The bar shown, with its role; none for no bar.
        std::optional<std::pair<QString, QString>> barre;
    };
    const Cas cas[] = {
        {"sans texte de succes", [] {}, std::nullopt, true, std::nullopt},
        {"avec texte de succes", [] {}, QStringLiteral("Taux supprimé."), true,
         std::pair{QStringLiteral("Taux supprimé."), QStringLiteral("succes")}},
        {"refus du service", [] { throw GestionException::droitInsuffisant(); }, QStringLiteral("Jamais montre"),
         false, std::pair{QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."), QStringLiteral("erreur")}},
        // Anything else is caught too: an exception must not reach Qt's event loop.
        {"erreur inattendue", [] { throw std::runtime_error("disque plein"); }, std::nullopt, false,
         std::pair{QStringLiteral("Une erreur inattendue est survenue."), QStringLiteral("erreur")}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The second argument gives the session a scheduler, which the dereference below needs.
        // Each row gets its own, so derniereLancee starts empty and a value in it belongs to this
        // action.
        EcranGestion ecran({}, true);
        auto *page = new QWidget;
        ecran.afficher(page);
        PlanificateurSynchro &planificateur = *ecran.banc.controleur().synchro()->planificateur();

        EXPECT_EQ(executer(page, ecran.banc.controleur(), c.action, c.succes), c.resultat);

        // A success without text must leave no bar at all, so the pointer is compared with the
        // presence of an expected bar before its text is read.
        QLabel *barre = ecran.snack();
        ASSERT_EQ(barre != nullptr, c.barre.has_value());
        if (barre) {
            EXPECT_EQ(barre->text(), c.barre->first);
            EXPECT_EQ(barre->property("role").toString(), c.barre->second);
        }
        if (c.resultat) {
            // The request is served by the scheduler through the event loop, so the run is waited
            // for, not read at once.
            EXPECT_TRUE(BancSession::attendreQue([&] { return planificateur.derniereLancee().has_value(); }));
        } else {
            // Looking once straight after the call would prove little, as a run may start a little
            // later. The absence is therefore watched over a period.
            EXPECT_TRUE(nArrivePas([&] { return planificateur.derniereLancee().has_value(); }, "une synchronisation"));
            EXPECT_FALSE(planificateur.derniereLancee().has_value());
        }
    }
}

TEST(AvecAttente, LaListeSeReconstruitAvecLesEnregistrementsEnAttenteJusquALaConfirmation)
{
    // The session's company is "SOC".
    EcranGestion ecran({droits::societe_edit});
    // Each call of the builder records the set it received, so the size of vus counts the builds
    // and its last entry is what the list shows now.
    std::vector<QSet<QString>> vus;
    auto *liste = new AvecAttente(ecran.banc.controleur(), [&](const QSet<QString> &enAttente) {
        vus.push_back(enAttente);
        auto *ligne = new QLabel(QStringLiteral("Boutique Awa"));
        ligne->setObjectName(QStringLiteral("ligne"));
        return ligne;
    });
    ecran.afficher(liste);
    ASSERT_EQ(vus.size(), 1u);
    EXPECT_TRUE(vus.back().isEmpty());

    ecran.gestion().modifierSociete(Json{{"nom", "Boutique Awa et fils"}, {"adresse", "Rue 12"}});
    // Queuing the change causes exactly one more build, with no explicit call to reconstruire and
    // no wait in between.
    ASSERT_EQ(vus.size(), 2u);
    EXPECT_EQ(vus.back(), QSet<QString>{QStringLiteral("SOC")});
    // The new content is shown at once, the former one gone.
    EXPECT_EQ(liste->findChildren<QLabel *>(QStringLiteral("ligne")).size(), 1);
    EXPECT_TRUE(liste->findChild<QLabel *>(QStringLiteral("ligne"))->isVisible());

    // A forced rebuild must not lose the mark: the operation is still unsent, so the set still
    // holds SOC.
    liste->reconstruire();
    EXPECT_EQ(vus.back(), QSet<QString>{QStringLiteral("SOC")});

    // The server answers ok to the operation, so the last build receives an empty set again.
    ecran.confirmerEnvoi();
    EXPECT_TRUE(vus.back().isEmpty());
}

TEST(AvecAttente, LaPastilleEstUnNuageGrisDe18PixelsQuiDitPourquoi)
{
    // The badge is created without a parent, so the test owns it and must delete it.
    std::unique_ptr<QWidget> pastille(pastilleAttente());
    const auto *icone = qobject_cast<QLabel *>(pastille.get());
    ASSERT_NE(icone, nullptr);
    EXPECT_EQ(icone->toolTip(), QStringLiteral("En attente d'envoi au serveur"));
    EXPECT_EQ(icone->pixmap().size(), QSize(18, 18));
}

TEST(ScannerPage, UnCodeRogneFermeLaPageEtUnTexteBlancLaLaisseOuverte)
{
    EcranGestion ecran;
    auto *accueil = new QWidget;
    ecran.afficher(accueil);
    auto *scanner = new ScannerPage;
    std::vector<QString> lus;
    QObject::connect(scanner, &ScannerPage::codeLu, [&](const QString &code) { lus.push_back(code); });
    // Stacked over a plain page, so that closing the scanner can be recognised by that page coming
    // back on top.
    ecran.navigateur->empiler(scanner);
    auto *champ = scanner->findChild<QLineEdit *>(QStringLiteral("saisie-code-barre"));
    ASSERT_NE(champ, nullptr);

    // An empty text and one made of spaces are the same case once trimmed: no signal is sent and
    // the page stays.
    for (const QString &blanc : {QString(), QStringLiteral("   ")}) {
        champ->setText(blanc);
        QTest::keyClick(champ, Qt::Key_Return);
    }
    EXPECT_TRUE(lus.empty());
    EXPECT_EQ(ecran.sommet(), scanner);

    // The spaces around the code are removed before codeLu is emitted. Exactly one entry is
    // expected, so the blank attempts above left nothing behind and Return reads the code once.
    champ->setText(QStringLiteral(" 3017620422003 "));
    QTest::keyClick(champ, Qt::Key_Return);
    EXPECT_THAT(lus, testing::ElementsAre(QStringLiteral("3017620422003")));
    EXPECT_EQ(ecran.sommet(), accueil);
}

} // namespace
