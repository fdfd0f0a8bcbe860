/*
 * Checks the page of one property against rows written straight into the local tables: what it
 * shows, which buttons the user's rights give, and where deleting or editing leads. Rows go in
 * before the page is opened, and the result is read from widgets found by object name, such as
 * "nom" or "pastille". When a row changes later the test does not tell the page; it waits with
 * attendreQue until the page shows it.
 */
#include "tests/ui/biens/ecran_biens.h"

#include "biens/biens_service.h"
#include "gestion/droits.h"
#include "socle/widgets/page_titree.h"
#include "tests/support/attendre_que.h"
#include "ui/biens/bien_detail_page.h"
#include "ui/biens/bien_form_page.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Narrow no-break space, U+202F, which the amounts use between thousands: an ordinary space here
// would make the price comparisons fail.
const QString espace = QString(QChar(0x202F));

// Inherits the constructors of EcranBiens, so a test can take the default rights or pass its own
// list.
struct EcranDetail : EcranBiens
{
    using EcranBiens::EcranBiens;

    void ouvrir(const char *uuid)
    {
        empiler(new BienDetailPage(banc.controleur(), QString::fromUtf8(uuid)));
    }
    // The edit button exists without the right to edit too, but hidden, while a missing right to
    // delete makes supprimer() return null.
    QToolButton *modifier() const { return trouver<QToolButton>(QStringLiteral("modifier")); }
    QPushButton *supprimer() const { return trouver<QPushButton>(QStringLiteral("supprimer")); }
};

} // namespace

TEST(BienDetailPage, leBienSeDecritLigneParLigne)
{
    EcranDetail ecran;
    // Surfaces are stored in hundredths of m² and amounts in minor units: 12000 reads 120,0 and,
    // as the CFA franc has no decimals, 90000000 reads 90 000 000.
    ecran.bien("b-1", "Villa Cocody",
               {.code = QStringLiteral("BI-007"), .typeBien = QStringLiteral("villa"), .adresse = QStringLiteral("Rue 12"),
                .ville = QStringLiteral("Abidjan"), .surfaceCentiemes = 12000, .nombrePieces = 5,
                .description = QStringLiteral("Vue sur la lagune"), .prixVenteMineur = 90000000,
                .loyerMensuelMineur = 350000});
    ecran.ouvrir("b-1");
    // The code is the title, the name stays in the body.
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("BI-007"));
    EXPECT_EQ(ecran.texte("nom"), QStringLiteral("Villa Cocody"));
    EXPECT_EQ(ecran.texte("type"), QStringLiteral("Villa / maison"));
    EXPECT_EQ(ecran.texte("lieu"), QStringLiteral("Rue 12, Abidjan"));
    EXPECT_EQ(ecran.texte("surface"), QStringLiteral("Surface : 120,0 m²  -  5 pièces"));
    EXPECT_EQ(ecran.texte("prix"), QStringLiteral("Prix de vente : 90") + espace + QStringLiteral("000") + espace
                                       + QStringLiteral("000\u202FF CFA"));
    EXPECT_EQ(ecran.texte("loyer"), QStringLiteral("Loyer mensuel : 350") + espace + QStringLiteral("000\u202FF CFA"));
    EXPECT_EQ(ecran.texte("description"), QStringLiteral("Vue sur la lagune"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("pastille"))->text(), QStringLiteral("Disponible"));
}

TEST(BienDetailPage, sansSurfaceNiLieuCesLignesManquentEtLesPiecesAussi)
{
    EcranDetail ecran;
    // Rooms are written on the surface line, so three rooms without a surface show nowhere.
    ecran.bien("b-1", "Terrain", {.typeBien = QStringLiteral("terrain"), .nombrePieces = 3});
    // 8525 hundredths give 85,25, and without rooms the line ends at the unit.
    ecran.bien("b-2", "Box", {.surfaceCentiemes = 8525});
    ecran.ouvrir("b-1");
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Terrain"));
    for (const char *absente : {"lieu", "surface", "prix", "loyer", "description"}) {
        SCOPED_TRACE(absente);
        EXPECT_EQ(ecran.trouver<QLabel>(QString::fromUtf8(absente)), nullptr);
    }
    ecran.ouvrir("b-2");
    EXPECT_EQ(ecran.texte("surface"), QStringLiteral("Surface : 85,25 m²"));
}

TEST(BienDetailPage, lesActionsSuiventLesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        bool modifier;
        bool supprimer;
    };
    const Cas cas[] = {
        {"lecture seule", {droits::immobilier_biens_view}, false, false},
        {"gestion", {droits::immobilier_biens_manage}, true, false},
        {"suppression", {droits::immobilier_biens_supprimer}, false, true},
    };
    // Rights are given when the screen is built, so each case needs a fresh one.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranDetail ecran(c.droits);
        // Deleting shows in every status.
        ecran.bien("b-1", "Villa", {.statut = QStringLiteral("vendu")});
        ecran.ouvrir("b-1");
        // The rights do not imply one another: managing gives no delete button, and deleting gives
        // no visible pencil.
        EXPECT_EQ(!ecran.modifier()->isHidden(), c.modifier);
        EXPECT_EQ(ecran.supprimer() != nullptr, c.supprimer);
    }
}

TEST(BienDetailPage, laPageSuitSaLigneJusquaSaDisparition)
{
    EcranDetail ecran;
    ecran.bien("b-1", "Villa", {});
    ecran.ouvrir("b-1");
    // The row is changed directly in the table and the page is not reopened, so the new label
    // shows that the page follows its row.
    ecran.db().mettreAJour(ecran.db().biensLocaux(), BiensLocauxCompanion{.statut = QStringLiteral("loue")},
                           ecran.db().biensLocaux().uuid().egal(QStringLiteral("b-1")));
    EXPECT_TRUE(attendreQue([&] { return ecran.trouver<QLabel>(QStringLiteral("pastille"))->text() == QStringLiteral("Loué"); },
                            "le statut loué"));
    ecran.db().supprimer(ecran.db().biensLocaux(), ecran.db().biensLocaux().uuid().egal(QStringLiteral("b-1")));
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("ecranVide") == QStringLiteral("Bien introuvable."); },
                            "le bien introuvable"));
    // The page stays open on a deleted row, but offers no editing and drops its title.
    EXPECT_TRUE(ecran.modifier()->isHidden());
    EXPECT_EQ(ecran.titrePage(), QString());
}

TEST(BienDetailPage, laSuppressionConfirmeeFermeLaPageLeRefusLaLaisse)
{
    EcranDetail ecran;
    ecran.bien("b-1", "Villa", {});
    ecran.bien("b-2", "Studio", {});
    // The lease is what makes b-2 impossible to delete; b-1 has none and can go.
    ecran.location("l-1", "b-2");

    // Cancelled: nothing sent.
    ecran.ouvrir("b-1");
    EcranReferentiels::cliquer(ecran.supprimer());
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Impossible si le bien a des ventes ou des locations."));
    ecran.repondre(false);
    EXPECT_TRUE(ecran.envois().empty());

    EcranReferentiels::cliquer(ecran.supprimer());
    ecran.repondre(true);
    EXPECT_TRUE(attendreQue([&] { return ecran.texteSnack() == QStringLiteral("Bien supprimé."); }, "la confirmation"));
    // One operation after two dialogs: the cancelled one left nothing behind.
    EXPECT_EQ(ecran.envois(), (std::vector<std::pair<QString, std::string>>{{QStringLiteral("bien.supprimer"), R"({"uuid":"b-1"})"}}));
    EXPECT_TRUE(attendreQue([&] { return dynamic_cast<BienDetailPage *>(ecran.sommet()) == nullptr; }, "la page fermée"));

    // A property with a lease stays, and says why.
    ecran.ouvrir("b-2");
    EcranReferentiels::cliquer(ecran.supprimer());
    ecran.repondre(true);
    // Waits for the red colour rather than for any snack, as the earlier success message could
    // still be showing.
    EXPECT_TRUE(attendreQue([&] { return ecran.snackRouge(); }, "le refus"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Ce bien a des ventes ou des locations : il ne peut pas être supprimé."));
    EXPECT_NE(dynamic_cast<BienDetailPage *>(ecran.sommet()), nullptr);
    EXPECT_EQ(ecran.biens().size(), 1u);
}

TEST(BienDetailPage, leCrayonOuvreLeFormulaireDuBien)
{
    EcranDetail ecran;
    ecran.bien("b-1", "Villa", {});
    ecran.ouvrir("b-1");
    EcranReferentiels::cliquer(ecran.modifier());
    EXPECT_TRUE(attendreQue([&] { return dynamic_cast<BienFormPage *>(ecran.sommet()) != nullptr; }, "le formulaire"));
}
