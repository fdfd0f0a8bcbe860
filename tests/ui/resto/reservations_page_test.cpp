/*
 * Covers the list of reservations: its order, the text and amounts of a row, the pending mark, the
 * icon colour, the right behind the add button and the way in from the menu. Reservations are
 * written through EcranReservations, and the open page follows them, so rows written after opening
 * are awaited before they are read. Names typed by customers get their own checks, in the list and
 * on the detail page a row opens.
 */
#include "tests/ui/resto/ecran_reservations.h"

#include "gestion/droits.h"
#include "tests/support/attendre_que.h"
#include "tests/ui/referentiels/couleur_icone.h"
#include "ui/navigation/rubriques_menu.h"
#include "ui/resto/reservation_detail_page.h"
#include "ui/resto/reservation_table_form_page.h"
#include "ui/resto/reservations_page.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// U+202F, the narrow no-break space used between groups of digits.
const QString espace = QString(QChar(0x202F));

// Returns the amounts of a row, or an empty string when the row has no such label. A missing label
// and an empty one therefore pass the same check.
QString montants(LigneCompte *ligne)
{
    auto *label = ligne->findChild<QLabel *>(QStringLiteral("montants"));
    return label ? label->text() : QString();
}

// The colour of the icon's stroke: a pixel fully covered by it.

} // namespace

TEST(ReservationsPage, lesReservationsSeListentDuPlusTardAuPlusTotEnTexteSimple)
{
    EcranReservations ecran;
    ecran.empiler(new ReservationsPage(ecran.banc.controleur()));
    EXPECT_EQ(ecran.texte("ecranVide"), QStringLiteral("Aucune réservation."));

    ecran.reservation("r-1", "2026-04-10", "12:00",
                      {.nomClient = QStringLiteral("<b>Awa</b>"), .nombrePersonnes = 2, .statut = QStringLiteral("confirmee")});
    // The client c-1 is not written in this test, so the row has no name to show and falls back on
    // "Client enregistré".
    ecran.reservation("r-2", "2026-04-10", "20:30",
                      {.numero = QStringLiteral("RES-0007"), .clientUuid = QStringLiteral("c-1"), .nombrePersonnes = 6,
                       .montantTotalMineur = 50000, .montantPayeMineur = 10000});
    ecran.reservation("r-3", "2026-05-02", "19:00",
                      {.nomClient = QStringLiteral("Yao"), .statut = QStringLiteral("statut_inconnu")});
    // The queued operation asks for "confirmee" but leaves the stored row alone: r-2 gets the
    // pending mark and still reads "En attente".
    ecran.ajouter({.type = QStringLiteral("reservation.statut"), .payload = QStringLiteral(R"({"uuid":"r-2","statut":"confirmee"})")});
    // The size comes first because the second condition needs the row at index 1.
    ASSERT_TRUE(attendreQue([&] { return ecran.lignes().size() == 3 && EcranReferentiels::enAttente(ecran.lignes()[1]); },
                            "la liste suivie"));
    // Expected order: 2 May 19:00, then 10 April 20:30, then 10 April 12:00, so the hour decides
    // within a day.
    const auto lignes = ecran.lignes();

    EXPECT_EQ(EcranReferentiels::titre(lignes[0]), QStringLiteral("Yao"));
    // A status without label shows as it is.
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[0]), QStringLiteral("02/05/2026 19:00  -  1 pers.  -  statut_inconnu"));
    // This reservation was written without any amount, so the row shows none.
    EXPECT_EQ(montants(lignes[0]), QString());

    EXPECT_EQ(EcranReferentiels::titre(lignes[1]), QStringLiteral("Client enregistré"));
    EXPECT_EQ(EcranReferentiels::sousTitre(lignes[1]),
              QStringLiteral("10/04/2026 20:30  -  6 pers.  -  En attente\nRES-0007"));
    EXPECT_EQ(montants(lignes[1]), QStringLiteral("10") + espace + QStringLiteral("000\u202FF CFA / 50") + espace
                                       + QStringLiteral("000\u202FF CFA"));

    // What a customer typed is never read as markup.
    EXPECT_EQ(EcranReferentiels::titre(lignes[2]), QStringLiteral("<b>Awa</b>"));
    // text() returns the raw string even when a label renders it as bold, so the format has to be
    // checked as well. Left on automatic, QLabel would take the tags for rich text.
    EXPECT_EQ(lignes[2]->titre()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(EcranReferentiels::enAttente(lignes[2]));

    EcranReferentiels::cliquer(lignes[2]);
    ASSERT_TRUE(attendreQue([&] { return dynamic_cast<ReservationDetailPage *>(ecran.sommet()) != nullptr; }, "le détail"));
    // The client label is part of the body, which is awaited separately from the page.
    ecran.attendreCorps();
    auto *client = ecran.trouver<QLabel>(QStringLiteral("client"));
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->text(), QStringLiteral("<b>Awa</b>"));
    EXPECT_EQ(client->textFormat(), Qt::PlainText);
}

TEST(ReservationsPage, leBoutonDeReservationSuitLeDroitDeCreer)
{
    for (const bool creer : {true, false}) {
        SCOPED_TRACE(creer);
        // Each case holds a single right: creating is enough for the button without viewing, and
        // viewing alone does not bring it.
        EcranReservations ecran(creer ? QStringList{droits::resto_reservation_create}
                                      : QStringList{droits::resto_reservation_view});
        ecran.empiler(new ReservationsPage(ecran.banc.controleur()));
        auto *nouveau = ecran.trouver<QAbstractButton>(QStringLiteral("nouveau"));
        // Past this check nouveau is null exactly when creer is false, and that case ends just
        // below.
        ASSERT_EQ(nouveau != nullptr, creer);
        if (!creer)
            continue;
        EXPECT_EQ(nouveau->text(), QStringLiteral("Réservation"));
        EcranReferentiels::cliquer(nouveau);
        EXPECT_TRUE(attendreQue([&] { return dynamic_cast<ReservationTableFormPage *>(ecran.sommet()) != nullptr; },
                                "le formulaire"));
    }
}

TEST(ReservationsPage, laRubriqueDuMenuOuvreLaListePourQuiVoitOuReserve)
{
    EcranReservations ecran;
    const RubriqueMenu *trouvee = nullptr;
    for (const GroupeMenu &groupe : groupesMenu()) {
        for (const RubriqueMenu &rubrique : groupe.rubriques) {
            // The group is compared too, so an entry of the same title in another group would not
            // be taken.
            if (groupe.titre == QStringLiteral("Salle et cuisine") && rubrique.titre == QStringLiteral("Réservations"))
                trouvee = &rubrique;
        }
    }
    ASSERT_NE(trouvee, nullptr);
    // The comparison includes the order of the rights.
    EXPECT_EQ(trouvee->permissions, (QStringList{droits::resto_reservation_view, droits::resto_reservation_create}));
    ASSERT_TRUE(trouvee->page);
    ecran.empiler(trouvee->page(ecran.banc.controleur()));
    EXPECT_NE(dynamic_cast<ReservationsPage *>(ecran.sommet()), nullptr);
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Réservations"));
}

TEST(ReservationsPage, lIconeDeChaqueReservationPrendLaCouleurDeSonStatut)
{
    struct Cas
    {
        const char *statut;
        QRgb couleur;
    };
    const Cas cas[] = {
        {"confirmee", 0xFF198754}, {"annulee", 0xFFDC3545}, {"no_show", 0xFFDC3545},
        {"terminee", 0xFF6C757D},  {"en_attente", 0xFFEF6C00},
        // Any other word reads as still to handle.
        {"inconnu", 0xFFEF6C00},
    };
    EcranReservations ecran;
    int heure = 10;
    // The status code also serves as identifier and customer name, so each row can be traced back
    // to its case. Hours run from 10:00 to 15:00.
    for (const Cas &c : cas)
        ecran.reservation(c.statut, "2026-04-10", QStringLiteral("%1:00").arg(heure++).toUtf8().constData(),
                          {.nomClient = QString::fromUtf8(c.statut), .statut = QString::fromUtf8(c.statut)});
    ecran.empiler(new ReservationsPage(ecran.banc.controleur()));
    const auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), std::size(cas));
    for (LigneCompte *ligne : lignes) {
        // The list puts the latest hour first, the reverse of cas, so the expected colour is
        // looked up by the row's title and not by its index.
        const QString statut = EcranReferentiels::titre(ligne);
        SCOPED_TRACE(statut.toStdString());
        const auto attendu = std::find_if(std::begin(cas), std::end(cas),
                                          [&](const Cas &c) { return statut == QString::fromUtf8(c.statut); });
        // A title found in no case would leave attendu at the end of the array, where it must not
        // be read.
        ASSERT_NE(attendu, std::end(cas));
        EXPECT_EQ(couleurIcone(ligne).rgba(), attendu->couleur);
    }
}
