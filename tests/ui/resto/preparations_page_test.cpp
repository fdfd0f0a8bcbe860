/*
 * Drives the page of prepared batches through EcranPreparations: a test writes batches into the
 * local data, opens the page, then reads its rows as a user would. The list follows the data while
 * it is open, so a test that writes after opening waits with attendreQue before it reads a row.
 * The rest covers the icon colour of a status, the right behind the add button, and the way in
 * from the menu.
 */
#include "tests/ui/resto/ecran_preparations.h"

#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "tests/ui/referentiels/couleur_icone.h"
#include "ui/navigation/rubriques_menu.h"
#include "ui/resto/preparation_detail_page.h"
#include "ui/resto/preparation_form_page.h"
#include "ui/resto/preparations_page.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The colour of the icon's stroke: a pixel fully covered by it.

} // namespace

TEST(PreparationsPage, lesLotsSeListentDuPlusRecentAuPlusAncienAvecLeurStatutEtLeursVentes)
{
    EcranPreparations ecran;
    ecran.empiler(new PreparationsPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Préparations de plats"));
    EXPECT_EQ(ecran.texte("ecranVide"), QStringLiteral("Aucune préparation. Préparez des plats à l'avance : ils se "
                                                       "vendent sans toucher aux ingrédients."));

    // Written on days 27, 29 and 28, so neither the order of writing nor its reverse could pass
    // for the expected order 29, 28, 27.
    ecran.preparation("p-ancien", "2026-03-27T08:00:00.000", {.statut = QStringLiteral("cloturee"),
                                                              .quantiteVendue = 7, .quantiteNonVendue = 3});
    ecran.preparation("p-recent", "2026-03-29T09:30:00.000");
    ecran.preparation("p-milieu", "2026-03-28T12:00:00.000", {.statut = QStringLiteral("validee")});
    // This pending operation names p-milieu and comes last: once its mark is on the middle row,
    // the three batches are in as well.
    ecran.ajouter({.type = QStringLiteral("preparation.valider"), .payload = QStringLiteral(R"({"uuid":"p-milieu"})")});
    // The size is tested first because lignes()[1] needs at least two rows; the && keeps the index
    // from being read on a shorter list.
    ASSERT_TRUE(attendreQue(
        [&] { return ecran.lignes().size() == 3 && EcranReferentiels::enAttente(ecran.lignes()[1]); }, "la liste suivie"));
    const auto lignes = ecran.lignes();
    EXPECT_EQ(EcranReferentiels::titre(lignes[0]), QStringLiteral("Tiep - p-recent"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]), QStringLiteral("10 portions  -  encours"));
    EXPECT_FALSE(EcranReferentiels::enAttente(lignes[0]));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[1]), QStringLiteral("10 portions  -  validee"));
    // The sold count ends the line here, while the two rows without sales carry no such part. The
    // 3 unsold portions are left out.
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[2]), QStringLiteral("10 portions  -  cloturee  -  vendues 7"));

    EcranReferentiels::cliquer(lignes[2]);
    ASSERT_TRUE(attendreQue([&] { return dynamic_cast<PreparationDetailPage *>(ecran.sommet()) != nullptr; }, "le détail"));
    ecran.attendreCorps();
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Tiep - p-ancien"));
}

TEST(PreparationsPage, lIconeDeChaqueLotPrendLaCouleurDeSonStatut)
{
    const std::vector<std::pair<const char *, QRgb>> cas = {
        {"validee", 0xFF198754}, {"annulee", 0xFFDC3545}, {"cloturee", 0xFF6C757D}, {"encours", 0xFFEF6C00}};
    EcranPreparations ecran;
    // Days count down so that the newest-first list keeps the order of cas: validee on the 10th,
    // annulee on the 09th, cloturee on the 08th, encours on the 07th. The padding to two digits
    // keeps the dates well formed.
    int jour = 10;
    for (const auto &[statut, couleur] : cas)
        ecran.preparation(statut, QStringLiteral("2026-03-%1T10:00:00").arg(jour--, 2, 10, QLatin1Char('0')).toUtf8().constData(),
                          {.statut = QString::fromUtf8(statut)});
    ecran.empiler(new PreparationsPage(ecran.banc.controleur()));
    ASSERT_TRUE(attendreQue([&] { return ecran.lignes().size() == cas.size(); }, "les lots"));
    for (std::size_t i = 0; i < cas.size(); ++i) {
        SCOPED_TRACE(cas[i].first);
        EXPECT_EQ(couleurIcone(ecran.lignes()[i]).rgba(), cas[i].second);
    }
}

TEST(PreparationsPage, seulQuiPeutPreparerVoitLeBoutonDAjoutQuiOuvreLeFormulaire)
{
    for (const bool creer : {false, true}) {
        SCOPED_TRACE(creer);
        // Without the right to create, the user still has the right to validate, which must not be
        // enough to bring the button up.
        EcranPreparations ecran(creer ? EcranPreparations::tousLesDroits
                                      : QStringList{droits::resto_preparation_view, droits::resto_preparation_valider});
        ecran.empiler(new PreparationsPage(ecran.banc.controleur()));
        auto *nouveau = ecran.trouver<QAbstractButton>(QStringLiteral("nouveau"));
        // Stops the test on a mismatch, so past the next check nouveau is known not to be null.
        ASSERT_EQ(nouveau != nullptr, creer);
        if (!creer)
            continue;
        EXPECT_EQ(nouveau->text(), QStringLiteral("Préparation"));
        EcranReferentiels::cliquer(nouveau);
        EXPECT_TRUE(attendreQue([&] { return dynamic_cast<PreparationFormPage *>(ecran.sommet()) != nullptr; }, "le formulaire"));
    }
}

TEST(PreparationsPage, laRubriqueDuMenuOuvreLaListe)
{
    EcranPreparations ecran;
    const RubriqueMenu *trouvee = nullptr;
    for (const GroupeMenu &groupe : groupesMenu()) {
        for (const RubriqueMenu &rubrique : groupe.rubriques) {
            // The search goes by title and does not stop at the first hit; a later entry with the
            // same title would win.
            if (rubrique.titre == QStringLiteral("Préparations de plats"))
                trouvee = &rubrique;
        }
    }
    ASSERT_NE(trouvee, nullptr);
    // The entry's page is a callable that may be unset, so it is checked before being called.
    ASSERT_TRUE(trouvee->page);
    ecran.empiler(trouvee->page(ecran.banc.controleur()));
    EXPECT_NE(dynamic_cast<PreparationsPage *>(ecran.sommet()), nullptr);
}
