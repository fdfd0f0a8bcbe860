#include "tests/caisse/banc_caisse.h"
#include "caisse/compteur_tickets.h"

#include <gmock/gmock.h>

namespace {

class CompteurTicketsTest : public testing::Test, public BancCaisse
{
public:
    CompteurTickets compteur{contexte};
    const QDateTime jour1{QDate(2026, 3, 15), QTime(23, 59, 59)};
    const QDateTime jour2{QDate(2026, 3, 16), QTime(0, 0, 1)};
};

// One counter a day for every store of the device, kept in the state keys,
// on four digits at least.
TEST_F(CompteurTicketsTest, unCompteurParJourPourTousLesMagasinsDuPoste)
{
    EXPECT_EQ(compteur.prochainNumero(QStringLiteral("MAG-1"), jour1), QStringLiteral("MAG-1-AB12-260315-0001"));
    EXPECT_EQ(compteur.prochainNumero(QStringLiteral("MAG-2"), jour1), QStringLiteral("MAG-2-AB12-260315-0002"));
    EXPECT_EQ(compteur.prochainNumero(QStringLiteral("MAG-1"), jour2), QStringLiteral("MAG-1-AB12-260316-0001"));
    base.ecrireEtat(QStringLiteral("seq_ticket_260316"), QStringLiteral("9999"));
    EXPECT_EQ(compteur.prochainNumero(QStringLiteral("MAG-1"), jour2), QStringLiteral("MAG-1-AB12-260316-10000"));
    EXPECT_EQ(base.lireEtat(QStringLiteral("seq_ticket_260315")), QStringLiteral("2"));
    EXPECT_EQ(base.lireEtat(QStringLiteral("seq_ticket_260316")), QStringLiteral("10000"));
}

// The numbers the database holds stand for a counter lost, those of the
// company's mirror too; another device's do not.
TEST_F(CompteurTicketsTest, unCompteurPerduRepartApresLesNumerosDuPoste)
{
    base.inserer(base.ventesSocieteLocales(),
                 VentesSocieteLocalesCompanion::insert(QStringLiteral("m-1"), QStringLiteral("MAG-2-AB12-260315-0041"),
                                                       0, jour1));
    base.inserer(base.ventesSocieteLocales(),
                 VentesSocieteLocalesCompanion::insert(QStringLiteral("m-2"), QStringLiteral("MAG-1-ZZ99-260315-0090"),
                                                       0, jour1));
    EXPECT_EQ(compteur.prochainNumero(QStringLiteral("MAG-1"), jour1), QStringLiteral("MAG-1-AB12-260315-0042"));
    EXPECT_EQ(compteur.prochainNumero(QStringLiteral("MAG-1"), jour1), QStringLiteral("MAG-1-AB12-260315-0043"));
}

} // namespace
