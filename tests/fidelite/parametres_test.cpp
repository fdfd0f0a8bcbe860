/*
 * Checks what saving the loyalty settings leaves behind: the settings row, the operation queued
 * with its exact JSON, and the snapshot kept for undoing it. The tests call
 * service.definirParametres, then read the row and the outbox back through the fixture. Generated
 * uuids are numbered in call order, so an expected "u-1" or "u-2" also fixes the order in which
 * the row and the operation take theirs.
 */
#include "gestion/droits.h"
#include "tests/fidelite/banc_fidelite.h"

namespace {

class ParametresFidelite : public BancFidelite
{
};

// Fills the points and leaves the other mode's amount unset, so a test can see whether the service
// keeps the stored amount or sends one that was not typed.
ParametresFideliteSaisie fixe(std::optional<qint64> points, bool actif = true)
{
    return {.actif = actif, .modeGain = QStringLiteral("fixe"), .pointsFixeParVente = points};
}

ParametresFideliteSaisie proportionnel(std::optional<qint64> montant, bool actif = true)
{
    return {.actif = actif, .modeGain = QStringLiteral("proportionnel"), .montantParPointMineur = montant};
}

} // namespace

// The first entry breaks two rules at once, a missing right and an unknown mode, and expects the
// refusal about the right: that check has to run before the mode is looked at.
TEST_F(ParametresFidelite, chaqueControleRefuseDansSonOrdreSansRienEcrire)
{
    // Existing settings give a refused entry something it could have overwritten.
    parametresPulles(QStringLiteral("p-1"), false, QStringLiteral("fixe"), 2, 2500);
    struct Cas
    {
        const char *nom;
        ParametresFideliteSaisie saisie;
        const char *code;
        const char *message;
        bool sansDroit = false;
    };
    // One message covers an absent, a zero and a negative number, because the lowest accepted
    // value is 1.
    const char *const sansPoints = "Saisissez le nombre de points par vente (au moins 1).";
    const char *const sansMontant = "Saisissez le montant nécessaire pour gagner un point.";
    const Cas cas[] = {
        {"sans le droit, avant le mode", {.modeGain = QStringLiteral("autre")}, "droit_insuffisant", droitRefuse, true},
        {"mode inconnu", {.modeGain = QStringLiteral("autre")}, "payload_invalide", "Mode de gain invalide."},
        // Modes are exact words.
        {"mode en majuscules", {.modeGain = QStringLiteral("Fixe")}, "payload_invalide", "Mode de gain invalide."},
        {"fixe sans nombre", fixe(std::nullopt), "payload_invalide", sansPoints},
        {"fixe a 0 point", fixe(0), "payload_invalide", sansPoints},
        {"fixe negatif", fixe(-3), "payload_invalide", sansPoints},
        // The amount of the other mode does not stand in for the points.
        {"fixe avec un montant seul",
         {.modeGain = QStringLiteral("fixe"), .montantParPointMineur = 1000},
         "payload_invalide",
         sansPoints},
        {"proportionnel sans montant", proportionnel(std::nullopt), "payload_invalide", sansMontant},
        {"proportionnel a 0", proportionnel(0), "payload_invalide", sansMontant},
        {"proportionnel avec des points seuls",
         {.modeGain = QStringLiteral("proportionnel"), .pointsFixeParVente = 5},
         "payload_invalide",
         sansMontant},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one fixture, so the right is taken away for this entry and given back
        // after it; otherwise the later entries would be refused for the right instead of for
        // their own fault.
        if (c.sansDroit)
            retirer(droits::fidelite_parametres);
        verifierRefus([&] { service.definirParametres(c.saisie); }, c.code, c.message);
        if (c.sansDroit)
            accorder({droits::fidelite_parametres});
    }
}

TEST_F(ParametresFidelite, leModeFixeGardeLeMontantDuModeProportionnelEtNEnvoieQueSesPoints)
{
    parametresPulles(QStringLiteral("p-serveur"), false, QStringLiteral("proportionnel"), 2, 2500);
    // Copied before the save, because afterwards the table holds the new state and the expected
    // snapshot needs the old one.
    const ParametreFideliteLocal avant = reglages().front();

    service.definirParametres(fixe(5));

    // Compared as text, so key order counts. The amount is absent even though the row still holds
    // 2500: a mode sends its own value and nothing of the other.
    EXPECT_EQ(seulPayload(), R"({"actif":true,"mode_gain":"fixe","points_fixe_par_vente":5})");
    ASSERT_EQ(reglages().size(), 1u);
    const ParametreFideliteLocal apres = reglages().front();
    // The uuid of the pulled row survives, which shows an update in place rather than a
    // replacement under a new uuid.
    EXPECT_EQ(apres.uuid(), QStringLiteral("p-serveur"));
    EXPECT_TRUE(apres.actif());
    EXPECT_EQ(apres.modeGain(), QStringLiteral("fixe"));
    EXPECT_EQ(apres.pointsFixeParVente(), 5);
    EXPECT_EQ(apres.montantParPointMineur(), 2500);
    const OutboxOp op = operations().front();
    EXPECT_EQ(op.type(), QStringLiteral("fidelite.parametres"));
    // The row already has a uuid, so the first one drawn goes to the operation. With an empty
    // table the row takes "u-1" and the operation "u-2".
    EXPECT_EQ(op.opUuid(), QStringLiteral("u-1"));
    EXPECT_EQ(op.creeLe(), app.maintenant);
    EXPECT_EQ(op.etat(), QStringLiteral("en_attente"));
    EXPECT_EQ(annulation(op), instantane("parametres_fidelite_locaux", QStringLiteral("p-serveur"), avant.toJson()));
}

TEST_F(ParametresFidelite, leMontantParPointPartEnReelDeLaMonnaieDeBase)
{
    struct Cas
    {
        const char *nom;
        bool euros;
        qint64 montant;
        const char *payload;
    };
    // The same 1500 minor units give 1500.0 in XOF, which has no decimals, and 15.0 in EUR, which
    // has two; 1999 gives 19.99. The ".0" matters: an integer 1500 in the payload would fail the
    // text comparison.
    const Cas cas[] = {
        {"XOF sans decimales : un reel entier", false, 1500,
         R"({"actif":false,"mode_gain":"proportionnel","montant_par_point":1500.0})"},
        {"EUR a deux decimales", true, 1500, R"({"actif":false,"mode_gain":"proportionnel","montant_par_point":15.0})"},
        {"EUR avec des centimes", true, 1999,
         R"({"actif":false,"mode_gain":"proportionnel","montant_par_point":19.99})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The database is shared by the cases, so the previous operation goes first and the
        // payload read below belongs to this one.
        base.supprimerTout(base.outboxOps());
        baseEn(c.euros ? QStringLiteral("EUR") : QStringLiteral("XOF"));
        service.definirParametres(proportionnel(c.montant, false));
        EXPECT_EQ(seulPayload(), c.payload);
        // The row keeps the whole number of minor units; the conversion to a real concerns the
        // payload alone.
        EXPECT_EQ(reglages().front().montantParPointMineur(), c.montant);
    }
}

TEST_F(ParametresFidelite, uneTableVideRecoitUneLigneNeuveEtUnInstantaneSansLigne)
{
    service.definirParametres(proportionnel(1000));

    ASSERT_EQ(reglages().size(), 1u);
    const ParametreFideliteLocal cree = reglages().front();
    // Without a row before, the points of the fixed mode take the table's 1.
    EXPECT_EQ(cree, ParametreFideliteLocal({.uuid = QStringLiteral("u-1"),
                                            .actif = true,
                                            .modeGain = QStringLiteral("proportionnel"),
                                            .pointsFixeParVente = 1,
                                            .montantParPointMineur = 1000}));
    const OutboxOp premiere = operations().front();
    EXPECT_EQ(premiere.opUuid(), QStringLiteral("u-2"));
    // A null row in the snapshot records that nothing existed before the save, so there is no
    // earlier state to put back.
    EXPECT_EQ(annulation(premiere), instantane("parametres_fidelite_locaux", QStringLiteral("u-1"), nullptr));

    // The second save writes over the same row, whose state it keeps in its snapshot.
    service.definirParametres(fixe(3, false));
    ASSERT_EQ(reglages().size(), 1u);
    // The 1000 typed in the first save is still there although this one gave no amount, just as a
    // pulled amount is kept.
    EXPECT_EQ(reglages().front(), ParametreFideliteLocal({.uuid = QStringLiteral("u-1"),
                                                          .actif = false,
                                                          .modeGain = QStringLiteral("fixe"),
                                                          .pointsFixeParVente = 3,
                                                          .montantParPointMineur = 1000}));
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops.back().opUuid(), QStringLiteral("u-3"));
    // The expected snapshot is the row after the first save, so undoing the second operation leads
    // back to that state and not to an empty table.
    EXPECT_EQ(annulation(ops.back()), instantane("parametres_fidelite_locaux", QStringLiteral("u-1"), cree.toJson()));
}

TEST_F(ParametresFidelite, leDroitSeRelitAChaqueAppel)
{
    // This save succeeds with the right in place, so a service that remembered the answer would
    // wrongly let the next one through.
    service.definirParametres(fixe(1));
    retirer(droits::fidelite_parametres);
    verifierRefus([&] { service.definirParametres(fixe(2)); }, "droit_insuffisant", droitRefuse);
    // Another loyalty right does not stand in for this one.
    EXPECT_TRUE(service.mesDroits().contains(droits::fidelite_paliers_create));
    EXPECT_FALSE(service.mesDroits().contains(droits::fidelite_parametres));
}
