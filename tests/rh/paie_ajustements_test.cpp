/*
 * Exercises adding, observing and deleting payroll adjustments through the paie object that the
 * bench supplies. One test feeds in bad input and expects a specific error code, one checks what a
 * successful add stores and queues, and one follows the observed list through adds and a deletion.
 * A successful change is checked on two sides: the local adjustment rows, and the outbox operation
 * with its JSON payload and its snapshot of the row before the change. The tests rely on
 * predictable ids, the first adjustment being u-1.
 */
#include "tests/rh/banc_paie.h"

#include "data/requete_surveillee.h"
#include "gestion/droits.h"

namespace {

class Ajustements : public BancPaie
{
protected:
    // Employee e-1 exists before each test body runs, so a row naming "absent" is what triggers
    // the unknown employee case.
    Ajustements() { employe(QStringLiteral("e-1"), QStringLiteral("Koné")); }
};

} // namespace

TEST_F(Ajustements, chaqueChampFautifEstRefuseDansLOrdreSansRienEcrire)
{
    struct Cas
    {
        const char *nom;
        const char *employe;
        const char *type;
        const char *libelle;
        qint64 montant;
        const char *periode;
        const char *code;
    };
    // Rows carry several faults at once to pin the order of the checks: period, type, label,
    // amount, then employee. "mois 13" also has a bad type, a blank label and a zero amount, yet
    // must report periode_invalide; "montant nul" names an unknown employee but must report the
    // amount.
    const Cas cas[] = {
        {"mois 13", "e-1", "zzz", " ", 0, "2025-13", "periode_invalide"},
        {"mois sur un chiffre", "e-1", "prime", "Prime", 1, "2025-3", "periode_invalide"},
        {"annee courte", "e-1", "prime", "Prime", 1, "25-03", "periode_invalide"},
        {"mois zero", "e-1", "prime", "Prime", 1, "2025-00", "periode_invalide"},
        {"espaces autour", "e-1", "prime", "Prime", 1, " 2025-03", "periode_invalide"},
        {"type", "e-1", "bonus", " ", 0, "2025-03", "type_ajustement_invalide"},
        {"libelle blanc", "e-1", "prime", "   ", 0, "2025-03", "libelle_requis"},
        {"montant nul", "absent", "prime", "Prime", 0, "2025-03", "montant_non_positif"},
        {"montant negatif", "e-1", "retenue", "Prime", -5, "2025-03", "montant_non_positif"},
        {"employe", "absent", "prime", "Prime", 1, "2025-03", "employe_introuvable"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRienEcrit(
            [&] {
                paie.ajouterAjustement(QString::fromUtf8(c.employe), QString::fromUtf8(c.type),
                                       QString::fromUtf8(c.libelle), c.montant, QString::fromUtf8(c.periode), true,
                                       false);
            },
            c.code);
    }
    // Rights come before any argument check: every text argument below is bad, yet the code must
    // be droit_insuffisant. Holding these two payroll rights is not enough to add or delete. This
    // stays after the loop, whose cases need the wider rights.
    seulement({droits::rh_paie_valider, droits::rh_paie_parametrage});
    verifierRienEcrit([&] { paie.ajouterAjustement("absent", "zzz", "", 0, "x", true, true); }, "droit_insuffisant");
    verifierRienEcrit([&] { paie.supprimerAjustement("absent"); }, "droit_insuffisant");
}

TEST_F(Ajustements, leTypeDecideDesDrapeauxEtLeMontantVoyageEnUnitesDeLaDevise)
{
    struct Cas
    {
        const char *nom;
        const char *devise;
        const char *type;
        qint64 montant;
        bool imposable;
        bool recurrent;
        // Compared as exact text, so key order and number format count, including the 5000.0 form.
        const char *payload;
    };
    // A deduction is neither taxed nor repeated, even with both switches on.
    const Cas cas[] = {
        {"prime par defaut", "XOF", "prime", 5000, true, false,
         R"({"uuid":"u-1","employe_uuid":"e-1","periode":"2025-03","type":"prime","libelle":"Prime de rendement","montant":5000.0,"imposable":true,"recurrent":false})"},
        {"retenue", "XOF", "retenue", 5000, true, true,
         R"({"uuid":"u-1","employe_uuid":"e-1","periode":"2025-03","type":"retenue","libelle":"Prime de rendement","montant":5000.0,"imposable":false,"recurrent":false})"},
        {"avance", "EUR", "avance", 1250, true, true,
         R"({"uuid":"u-1","employe_uuid":"e-1","periode":"2025-03","type":"avance","libelle":"Prime de rendement","montant":12.5,"imposable":false,"recurrent":false})"},
        {"avantage non imposable chaque mois", "EUR", "avantage", 1250, false, true,
         R"({"uuid":"u-1","employe_uuid":"e-1","periode":"2025-03","type":"avantage","libelle":"Prime de rendement","montant":12.5,"imposable":false,"recurrent":true})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Emptying both tables and resetting the id counter lets each case expect u-1 and read its
        // own operation and row at index 0.
        base.supprimerTout(base.outboxOps());
        base.supprimerTout(base.ajustementsPaieLocaux());
        uuids = 0;
        baseEn(QString::fromUtf8(c.devise));
        EXPECT_EQ(paie.ajouterAjustement("e-1", c.type, "  Prime de rendement ", c.montant, "2025-03", c.imposable,
                                         c.recurrent),
                  "u-1");
        const OutboxOp op = operations().at(0);
        EXPECT_EQ(op.type(), "paie.ajustement");
        EXPECT_EQ(op.payload().toStdString(), c.payload);
        // The null stands for a row that did not exist before the add.
        EXPECT_EQ(annulation(op), instantane({{"ajustements_paie_locaux", "u-1", nullptr}}));
        const Json payload = Json::parse(c.payload);
        const AjustementPaieLocal ligne = base.selectionner(base.ajustementsPaieLocaux()).at(0);
        EXPECT_EQ(ligne.libelle(), "Prime de rendement");
        // The local row keeps the integer amount as passed, while the payload converts it by
        // currency: 1250 in EUR is sent as 12.5, but 5000 in XOF stays 5000.0.
        EXPECT_EQ(ligne.montantMineur(), c.montant);
        // Expected flags come from the payload, not from the case inputs, because the type can
        // override those: "retenue" passes true twice and must store false twice.
        EXPECT_EQ(ligne.imposable(), payload["imposable"].get<bool>());
        EXPECT_EQ(ligne.recurrent(), payload["recurrent"].get<bool>());
    }
}

TEST_F(Ajustements, laListeSuitLaTableDernierMoisDAbordEtLaSuppressionGardeLaLigneEnInstantane)
{
    employe(QStringLiteral("e-2"), QStringLiteral("Traoré"));
    std::vector<QString> vues;
    const auto suivi = paie.observerAjustements("e-1", [&](const std::vector<AjustementPaieLocal> &lignes) {
        QStringList periodes;
        for (const auto &ligne : lignes)
            periodes << ligne.periode() + QLatin1Char(':') + ligne.libelle();
        vues.push_back(periodes.join(QLatin1Char(' ')));
    });
    paie.ajouterAjustement("e-1", "prime", "a", 1, "2025-01", true, false);
    paie.ajouterAjustement("e-1", "prime", "b", 1, "2024-12", true, false);
    paie.ajouterAjustement("e-1", "retenue", "c", 1, "2025-03", true, false);
    paie.ajouterAjustement("e-1", "prime", "d", 1, "2025-01", true, false);
    paie.ajouterAjustement("e-2", "prime", "autre", 1, "2025-06", true, false);
    // Calling back() on an empty vector is undefined, so the test stops here if the observer never
    // ran.
    ASSERT_FALSE(vues.empty());
    // Latest month first; within 2025-01, a stays ahead of d, as they were added. The 2025-06 row
    // belongs to e-2 and must not appear.
    EXPECT_EQ(vues.back(), "2025-03:c 2025-01:a 2025-01:d 2024-12:b");

    // Copied before the deletion, since the snapshot check below needs the full row once it has
    // left the table.
    const AjustementPaieLocal avant = *base.ajustementsPaieLocaux().trouver("u-1");
    paie.supprimerAjustement("u-1");
    EXPECT_EQ(vues.back(), "2025-03:c 2025-01:d 2024-12:b");
    const OutboxOp op = operations().back();
    EXPECT_EQ(op.type(), "paie.ajustement_supprimer");
    EXPECT_EQ(op.payload().toStdString(), R"({"uuid":"u-1"})");
    EXPECT_EQ(annulation(op), instantane({{"ajustements_paie_locaux", "u-1", avant.toJson()}}));
    // Deleting the same id again must fail and leave nothing new behind.
    verifierRienEcrit([&] { paie.supprimerAjustement("u-1"); }, "ajustement_introuvable");
}
