/*
 * Exercises the modification and deletion of loyalty tiers. A tier is stored straight into the
 * database and changed through the service, then the row left, the operation queued and its
 * snapshot for undoing are compared with what was there before. A modification sends the changed
 * fields, and writes nothing at all when there are none. The input starts as a copy of the stored
 * tier, so that a case has to state its difference alone.
 */
#include "tests/fidelite/banc_fidelite.h"

namespace {

class ModificationPalier : public BancFidelite
{
protected:
    ModificationPalier()
    {
        produit(QStringLiteral("prod-1"));
        produit(QStringLiteral("prod-2"));
    }

    // Returns the row as it was stored, so that a test can later compare the table or the snapshot
    // with the state before the change.
    PalierFideliteLocal stocker(PalierFideliteLocal::Champs champs)
    {
        const PalierFideliteLocal ligne(std::move(champs));
        base.inserer(base.paliersFideliteLocaux(), ligne);
        return ligne;
    }

    // Counts the commits that write any table.
    int ecritures = 0;
    // The callback increments ecritures, so the counter is declared first: members are destroyed
    // in reverse order and it outlives the subscription. Writes made by the test itself count as
    // well.
    Abonnement abonnement = base.ecouterChangements([this](const QSet<QString> &) { ++ecritures; });
};

// All optional fields are filled, so a case can change or clear each of them. The value 1500 is in
// hundredths of a percent: 15 %.
PalierFideliteLocal::Champs pourcentage()
{
    return {.uuid = QStringLiteral("p-1"),
            .libelle = QStringLiteral("Or"),
            .seuilPoints = 250,
            .typeRecompense = QStringLiteral("reduction_pourcentage"),
            .valeur = 1500,
            .produitOffertUuid = QStringLiteral("prod-1"),
            .statut = QStringLiteral("ac")};
}

// What a form confirmed without any change would give. The status is left out, since
// modifierPalier takes it as a separate argument.
PalierSaisie saisieDe(const PalierFideliteLocal::Champs &champs)
{
    return {.libelle = champs.libelle,
            .seuilPoints = champs.seuilPoints,
            .typeRecompense = champs.typeRecompense,
            .valeur = champs.valeur,
            .produitOffertUuid = champs.produitOffertUuid};
}

} // namespace

TEST_F(ModificationPalier, lesMemesValeursNEcriventEtNEnvoientRien)
{
    struct Cas
    {
        const char *nom;
        PalierFideliteLocal::Champs stocke;
        PalierSaisie saisie;
        bool actif;
    };
    PalierSaisie blancs = saisieDe(pourcentage());
    // Compared once trimmed: a label that differs from the stored one by outer blanks alone counts
    // as unchanged.
    blancs.libelle = QStringLiteral("  Or\t");
    PalierFideliteLocal::Champs inconnu = pourcentage();
    // The row must keep "desc": asking for inactive on a tier that is not "ac" does not rewrite
    // the word as "de".
    inconnu.statut = QStringLiteral("desc");
    PalierFideliteLocal::Champs sansValeur = pourcentage();
    sansValeur.valeur = std::nullopt;
    sansValeur.produitOffertUuid = std::nullopt;
    const Cas cas[] = {
        {"tout pareil", pourcentage(), saisieDe(pourcentage()), true},
        {"libelle entoure de blancs", pourcentage(), blancs, true},
        // Only "ac" is active: any other stored word is already off.
        {"statut inconnu laisse inactif", inconnu, saisieDe(inconnu), false},
        {"valeur et produit absents des deux cotes", sansValeur, saisieDe(sansValeur), true},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.paliersFideliteLocaux());
        const PalierFideliteLocal avant = stocker(c.stocke);
        // Emptying the table and storing the tier were commits too; from here the counter sees the
        // service alone.
        ecritures = 0;

        service.modifierPalier(QStringLiteral("p-1"), c.actif, c.saisie);

        EXPECT_EQ(ecritures, 0);
        EXPECT_TRUE(operations().empty());
        EXPECT_EQ(paliers(), std::vector<PalierFideliteLocal>({avant}));
    }
}

TEST_F(ModificationPalier, seulsLesChampsChangesPartentDansLOrdreDuPayload)
{
    struct Cas
    {
        const char *nom;
        std::function<void(PalierSaisie &)> changer;
        bool actif;
        const char *payload;
        bool euros = false;
    };
    // The keys keep a fixed order, with statut last. The stored 1500 means 15 % as a percentage;
    // switched to an amount it leaves as 1500.0 in XOF. In EUR it is 15.0, the same number as
    // before, and is still sent: going from a percentage to an amount is enough.
    const Cas cas[] = {
        {"libelle", [](PalierSaisie &s) { s.libelle = QStringLiteral(" Platine "); }, true,
         R"({"uuid":"p-1","champs":{"libelle":"Platine"}})"},
        {"seuil", [](PalierSaisie &s) { s.seuilPoints = 300; }, true,
         R"({"uuid":"p-1","champs":{"seuil_points":300}})"},
        {"valeur", [](PalierSaisie &s) { s.valeur = 1250; }, true, R"({"uuid":"p-1","champs":{"valeur":12.5}})"},
        {"valeur effacee", [](PalierSaisie &s) { s.valeur = std::nullopt; }, true,
         R"({"uuid":"p-1","champs":{"valeur":null}})"},
        // The same stored number now counts in the base currency: it goes again.
        {"type seul vers un montant", [](PalierSaisie &s) { s.typeRecompense = QStringLiteral("reduction_fixe"); },
         true, R"({"uuid":"p-1","champs":{"type_recompense":"reduction_fixe","valeur":1500.0}})"},
        {"type seul vers un montant en EUR",
         [](PalierSaisie &s) { s.typeRecompense = QStringLiteral("reduction_fixe"); }, true,
         R"({"uuid":"p-1","champs":{"type_recompense":"reduction_fixe","valeur":15.0}})", true},
        {"type vers une tombola sans valeur",
         [](PalierSaisie &s) {
             s.typeRecompense = QStringLiteral("tombola");
             s.valeur = std::nullopt;
         },
         true, R"({"uuid":"p-1","champs":{"type_recompense":"tombola","valeur":null}})"},
        {"autre produit", [](PalierSaisie &s) { s.produitOffertUuid = QStringLiteral("prod-2"); }, true,
         R"({"uuid":"p-1","champs":{"produit_offert_uuid":"prod-2"}})"},
        {"produit retire", [](PalierSaisie &s) { s.produitOffertUuid = std::nullopt; }, true,
         R"({"uuid":"p-1","champs":{"produit_offert_uuid":null}})"},
        {"desactive", [](PalierSaisie &) {}, false, R"({"uuid":"p-1","champs":{"statut":"de"}})"},
        {"tout a la fois",
         [](PalierSaisie &s) {
             s = {.libelle = QStringLiteral("Bon d'achat"),
                  .seuilPoints = 400,
                  .typeRecompense = QStringLiteral("reduction_fixe"),
                  .valeur = 2000,
                  .produitOffertUuid = std::nullopt};
         },
         false,
         R"({"uuid":"p-1","champs":{"libelle":"Bon d'achat","seuil_points":400,"type_recompense":"reduction_fixe","valeur":2000.0,"produit_offert_uuid":null,"statut":"de"}})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.paliersFideliteLocaux());
        // seulPayload needs the operation of the case before to be gone.
        base.supprimerTout(base.outboxOps());
        baseEn(c.euros ? QStringLiteral("EUR") : QStringLiteral("XOF"));
        const PalierFideliteLocal avant = stocker(pourcentage());
        PalierSaisie saisie = saisieDe(pourcentage());
        c.changer(saisie);

        service.modifierPalier(QStringLiteral("p-1"), c.actif, saisie);

        EXPECT_EQ(seulPayload(), c.payload);
        const OutboxOp op = operations().front();
        EXPECT_EQ(op.type(), QStringLiteral("palier.modifier"));
        // The payload holds the changed fields, the snapshot the whole row as it was before.
        EXPECT_EQ(annulation(op), instantane("paliers_fidelite_locaux", QStringLiteral("p-1"), avant.toJson()));
        // Every column takes the new values, unconverted.
        EXPECT_EQ(paliers(), std::vector<PalierFideliteLocal>({PalierFideliteLocal(
                                 {.uuid = QStringLiteral("p-1"),
                                  .libelle = saisie.libelle.trimmed(),
                                  .seuilPoints = saisie.seuilPoints,
                                  .typeRecompense = saisie.typeRecompense,
                                  .valeur = saisie.valeur,
                                  .produitOffertUuid = saisie.produitOffertUuid,
                                  .statut = c.actif ? QStringLiteral("ac") : QStringLiteral("de")})}));
    }
}

TEST_F(ModificationPalier, unPalierDesactiveNeComptePlusPourLeProchainEtSeReactive)
{
    palier(QStringLiteral("p-250"), 250);
    PalierFideliteLocal::Champs champs = pourcentage();
    // Below 250, so with a balance of 100 this tier comes before p-250 while active; once off,
    // p-250 takes its place. As p-250 stays active throughout, prochainPalier has a tier to give
    // at each step, and its result can be dereferenced without a check.
    champs.seuilPoints = 150;
    stocker(champs);
    ASSERT_EQ(service.prochainPalier(100)->uuid(), QStringLiteral("p-1"));

    service.modifierPalier(QStringLiteral("p-1"), false, saisieDe(champs));
    EXPECT_EQ(service.prochainPalier(100)->uuid(), QStringLiteral("p-250"));

    service.modifierPalier(QStringLiteral("p-1"), true, saisieDe(champs));
    EXPECT_EQ(service.prochainPalier(100)->uuid(), QStringLiteral("p-1"));
    // The two changes stay separate operations, in the order made: the later one carries the
    // status alone, as the input never differed.
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops.back().payload().toStdString(), R"({"uuid":"p-1","champs":{"statut":"ac"}})");
}

TEST_F(ModificationPalier, unPalierAbsentEstIntrouvableAvantLesControles)
{
    stocker(pourcentage());
    // Label, threshold and type are all invalid, so introuvable instead of payload_invalide shows
    // that the tier is looked up before the input is checked.
    const PalierSaisie invalide = {.libelle = {}, .seuilPoints = 0, .typeRecompense = QStringLiteral("x")};
    verifierRefus([&] { service.modifierPalier(QStringLiteral("absent"), true, invalide); }, "introuvable",
                  "Palier introuvable.");
    verifierRefus([&] { service.supprimerPalier(QStringLiteral("absent")); }, "introuvable", "Palier introuvable.");
}

TEST_F(ModificationPalier, laSuppressionLaisseLesRecompensesQueLeDetailMontreSansPalier)
{
    const PalierFideliteLocal avant = stocker(pourcentage());
    palier(QStringLiteral("p-2"), 500);
    client(QStringLiteral("c-1"), QStringLiteral("CARTE1"));
    // r-1 is a day later than r-2, so it comes first in the detail, and its tier is the one
    // deleted.
    recompense(QStringLiteral("r-1"), QStringLiteral("c-1"), QStringLiteral("p-1"), QStringLiteral("2026-03-02"));
    recompense(QStringLiteral("r-2"), QStringLiteral("c-1"), QStringLiteral("p-2"), QStringLiteral("2026-03-01"));

    service.supprimerPalier(QStringLiteral("p-1"));

    EXPECT_EQ(seulPayload(), R"({"uuid":"p-1"})");
    const OutboxOp op = operations().front();
    EXPECT_EQ(op.type(), QStringLiteral("palier.supprimer"));
    // Deletion sends the uuid alone; the full row is kept in the snapshot for undoing.
    EXPECT_EQ(annulation(op), instantane("paliers_fidelite_locaux", QStringLiteral("p-1"), avant.toJson()));
    ASSERT_EQ(paliers().size(), 1u);
    EXPECT_EQ(paliers().front().uuid(), QStringLiteral("p-2"));
    // Both rewards are still there: removing the tier does not cascade to the rows that name it.
    EXPECT_EQ(base.selectionner(base.clientRecompensesLocales()).size(), 2u);

    const auto detail = service.detailClient(QStringLiteral("c-1"));
    ASSERT_TRUE(detail);
    ASSERT_EQ(detail->recompenses.size(), 2u);
    EXPECT_EQ(detail->recompenses[0].recompense.uuid(), QStringLiteral("r-1"));
    EXPECT_EQ(detail->recompenses[0].palier, std::nullopt);
    EXPECT_EQ(detail->recompenses[1].recompense.uuid(), QStringLiteral("r-2"));
    ASSERT_TRUE(detail->recompenses[1].palier);
    EXPECT_EQ(detail->recompenses[1].palier->uuid(), QStringLiteral("p-2"));
}
