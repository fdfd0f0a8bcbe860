/*
 * Covers the form that creates or changes a table reservation, by way of EcranForm, which adds
 * form helpers to EcranReservations. A test writes tables, clients or a reservation, opens the
 * form, fills it in and saves. A successful save closes the form and queues one operation, whose
 * payload is then compared with the input. A failed one leaves the form open, its text untouched
 * and the outbox empty.
 */
#include "tests/ui/resto/ecran_reservations.h"

#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"
#include "ui/resto/reservation_table_form_page.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Reaches the form's widgets by object name on the page at the top, so ouvrir() comes before the
// other helpers. Those that read or fill a widget need the name to exist.
struct EcranForm : EcranReservations
{
    // Without a uuid the form starts a new reservation; with one it loads that reservation for a
    // change.
    void ouvrir(std::optional<QString> uuid = std::nullopt)
    {
        empiler(new ReservationTableFormPage(banc.controleur(), std::move(uuid)));
    }
    // Turns false once the form has left the top of the stack, which is how the tests know that a
    // save succeeded.
    bool ouvert() const { return dynamic_cast<ReservationTableFormPage *>(sommet()) != nullptr; }
    QComboBox *liste(const char *nom) const { return trouver<QComboBox>(QString::fromUtf8(nom)); }
    // Texts come in index order, so a position in the result is also the index to give to
    // setCurrentIndex.
    QStringList elements(const char *nom) const
    {
        QStringList textes;
        for (int i = 0; i < liste(nom)->count(); ++i)
            textes << liste(nom)->itemText(i);
        return textes;
    }
    // The first champ() finds the named field by its object name, the second gives the input
    // inside it.
    QString valeur(const char *nom) const { return champ(nom)->champ()->text(); }
    // Set whole: key events cannot carry accents.
    void taper(const char *nom, const QString &texte) { champ(nom)->champ()->setText(texte); }
    // Picks the day the way a user does: the day button opens the calendar dialogue, and "ok"
    // confirms the choice. The ASSERT leaves this helper alone, so a failure is recorded while the
    // calling test carries on.
    void choisirJour(const QDate &jour)
    {
        cliquer(trouver<QWidget>(QStringLiteral("date"))->findChild<QPushButton *>(QStringLiteral("jour")));
        QDialog *choix = dialogue("choixJour");
        ASSERT_NE(choix, nullptr);
        choix->findChild<QCalendarWidget *>()->setSelectedDate(jour);
        presser(choix, "ok");
    }
    void enregistrer() { cliquer(bouton("enregistrer")); }
};

} // namespace

TEST(ReservationTableFormPage, uneReservationDePassageSEnregistreAvecSaTable)
{
    EcranForm ecran;
    // The numbers are texts, so "10" sorts before "2"; that shifts the indexes used further down.
    ecran.table("t-10", "10", 8);
    ecran.table("t-2", "2", 4);
    ecran.table("t-off", "3", 4, "inactive");
    ecran.client("c-1", "Kouassi");
    ecran.ouvrir();
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouvelle réservation"));
    // In text order, the inactive one left out.
    EXPECT_EQ(ecran.elements("table"), (QStringList{"Aucune table", "Table 10 (8 places)", "Table 2 (4 places)"}));
    EXPECT_EQ(ecran.elements("client"), (QStringList{"Client de passage", "Kouassi"}));
    EXPECT_EQ(ecran.valeur("heure"), QStringLiteral("19:00"));
    EXPECT_EQ(ecran.valeur("duree"), QStringLiteral("90"));
    EXPECT_EQ(ecran.valeur("personnes"), QStringLiteral("2"));

    // The blanks around the name must be gone from the payload, where "Aïcha" is expected.
    ecran.taper("nomClient", QStringLiteral("  Aïcha "));
    ecran.taper("telephone", QStringLiteral("0102030405"));
    ecran.taper("montant", QStringLiteral("15000"));
    // Index 0 is "Aucune table", 1 is table 10 and 2 is table 2, hence "t-2" in the payload.
    ecran.liste("table")->setCurrentIndex(2);
    // Counted from today, so the day is still to come whenever the test runs.
    const QDate jour = QDate::currentDate().addDays(3);
    ecran.choisirJour(jour);
    ecran.enregistrer();
    ASSERT_TRUE(attendreQue([&] { return !ecran.ouvert(); }, "le formulaire fermé"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Réservation enregistrée"));
    ASSERT_EQ(ecran.types(), QStringList{"reservation.creer"});
    const auto payload = ecran.payloads()[0];
    // A walk-in customer is sent as a null client together with the typed name; a registered
    // client is the other way round.
    EXPECT_EQ(payload["client_uuid"], nullptr);
    EXPECT_EQ(payload["nom_client"], "Aïcha");
    EXPECT_EQ(payload["telephone_client"], "0102030405");
    EXPECT_EQ(payload["table_uuid"], "t-2");
    // The day travels as ISO text, year first, whatever format the form displays.
    EXPECT_EQ(payload["date_reservation"], jour.toString(Qt::ISODate).toStdString());
    EXPECT_EQ(payload["heure_reservation"], "19:00");
    // Never typed here: the defaults checked above are sent, as numbers and not as the text of the
    // fields.
    EXPECT_EQ(payload["duree_minutes"], 90);
    EXPECT_EQ(payload["nombre_personnes"], 2);
    EXPECT_EQ(payload["montant_total"], 15000.0);
}

TEST(ReservationTableFormPage, laDatePuisLeMontantSontVerifiesAvantTout)
{
    EcranForm ecran;
    ecran.ouvrir();
    ecran.taper("nomClient", QStringLiteral("Awa"));
    ecran.taper("montant", QStringLiteral("douze"));
    ecran.enregistrer();
    // The missing day is told first, the unreadable amount notwithstanding.
    EXPECT_TRUE(attendreQue([&] { return ecran.texte("erreur") == QStringLiteral("Choisissez la date."); }, "la date"));
    // Today is accepted, so the check moves on to the amount.
    ecran.choisirJour(QDate::currentDate());
    ecran.enregistrer();
    EXPECT_TRUE(attendreQue([&] { return ecran.champ("montant")->erreur() == QStringLiteral("Montant estimé invalide."); },
                            "le montant"));
    // The message about the date is cleared once the day is chosen; the amount's error sits on its
    // own field instead.
    EXPECT_EQ(ecran.texte("erreur"), QString());
    EXPECT_EQ(ecran.valeur("montant"), QStringLiteral("douze"));
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.valeur("nomClient"), QStringLiteral("Awa"));

    // A refusal of the service leaves the form open with what was typed.
    ecran.taper("montant", QString());
    // An empty amount passes, since it is optional. An empty duration passes the form's own checks
    // too, and it is the service that refuses it for being outside 15 to 600.
    ecran.taper("duree", QString());
    ecran.enregistrer();
    EXPECT_TRUE(attendreQue(
        [&] { return ecran.texteSnack() == QStringLiteral("La durée doit être comprise entre 15 et 600 minutes."); },
        "le refus"));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.ouvert());
    EXPECT_EQ(ecran.texte("erreur"), QString());
    EXPECT_EQ(ecran.valeur("nomClient"), QStringLiteral("Awa"));
    // The button must be usable again, or the user could not try a second time.
    EXPECT_TRUE(ecran.bouton("enregistrer")->isEnabled());
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(ReservationTableFormPage, unClientEnregistreCacheLeNomSansEffacerCeQuiEtaitTape)
{
    EcranForm ecran;
    ecran.client("c-1", "Kouassi");
    ecran.ouvrir();
    ecran.taper("nomClient", QStringLiteral("Awa"));
    // Index 0 is the walk-in customer and 1 is Kouassi. Choosing a registered client hides the
    // typed name but keeps it in the field.
    ecran.liste("client")->setCurrentIndex(1);
    EXPECT_FALSE(ecran.montre("nomClient"));
    ecran.liste("client")->setCurrentIndex(0);
    EXPECT_TRUE(ecran.montre("nomClient"));
    EXPECT_EQ(ecran.valeur("nomClient"), QStringLiteral("Awa"));

    ecran.liste("client")->setCurrentIndex(1);
    ecran.choisirJour(QDate::currentDate());
    ecran.enregistrer();
    ASSERT_TRUE(attendreQue([&] { return !ecran.ouvert(); }, "le formulaire fermé"));
    const auto payload = ecran.payloads()[0];
    EXPECT_EQ(payload["client_uuid"], "c-1");
    // "Awa" is still in the hidden field, yet it must not be sent along with a registered client.
    EXPECT_EQ(payload["nom_client"], nullptr);
}

TEST(ReservationTableFormPage, uneModificationPartDeLaReservationStockee)
{
    EcranForm ecran;
    // XOF has no decimals, so the 150000 minor units stored below read as 150000 in the field.
    ecran.baseEnXof();
    ecran.table("t-1", "1", 6);
    ecran.client("c-1", "Kouassi");
    ecran.reservation("r-1", "2026-01-05", "20:15",
                      {.clientUuid = QStringLiteral("c-1"), .tableUuid = QStringLiteral("t-1"), .dureeMinutes = 120,
                       .nombrePersonnes = 5, .montantTotalMineur = 150000, .notes = QStringLiteral("Anniversaire\nGâteau")});
    ecran.ouvrir(QStringLiteral("r-1"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Modifier la réservation"));
    EXPECT_EQ(ecran.valeur("heure"), QStringLiteral("20:15"));
    EXPECT_EQ(ecran.valeur("duree"), QStringLiteral("120"));
    EXPECT_EQ(ecran.valeur("personnes"), QStringLiteral("5"));
    // As a person types it, without group separators.
    EXPECT_EQ(ecran.valeur("montant"), QStringLiteral("150000"));
    EXPECT_EQ(ecran.liste("client")->currentText(), QStringLiteral("Kouassi"));
    EXPECT_EQ(ecran.liste("table")->currentText(), QStringLiteral("Table 1 (6 places)"));
    // The stored client is registered, so the name field is hidden from the start, without any
    // choice in the list.
    EXPECT_FALSE(ecran.montre("nomClient"));
    EXPECT_EQ(ecran.trouver<QPlainTextEdit>(QStringLiteral("notes"))->toPlainText(), QStringLiteral("Anniversaire\nGâteau"));
    // The day is displayed day first, while the payload checked below keeps 2026-01-05.
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("date"))->findChild<QPushButton *>(QStringLiteral("jour"))->text(),
              QStringLiteral("05/01/2026"));

    // A day gone by stays accepted for a change.
    ecran.taper("personnes", QStringLiteral("6"));
    ecran.enregistrer();
    ASSERT_TRUE(attendreQue([&] { return !ecran.ouvert(); }, "le formulaire fermé"));
    ASSERT_EQ(ecran.types(), QStringList{"reservation.modifier"});
    const auto payload = ecran.payloads()[0];
    EXPECT_EQ(payload["uuid"], "r-1");
    EXPECT_EQ(payload["nombre_personnes"], 6);
    EXPECT_EQ(payload["date_reservation"], "2026-01-05");
    EXPECT_EQ(payload["notes"], "Anniversaire\nGâteau");
}
