/*
 * Exercises the creation of loyalty tiers through the service: what is refused and in which order,
 * which right each change asks for, and what a successful creation queues and stores. The cases
 * are mostly tables walked by a loop, each named in the trace so that a failure says which one
 * broke. Refusals go through verifierRefus, which also checks that nothing was written; successes
 * are read back from the tier table and the outbox.
 */
#include "gestion/droits.h"
#include "tests/fidelite/banc_fidelite.h"

namespace {

// One active product and one inactive, so that a product no longer active can be told apart from
// one that does not exist: the first is accepted, the second refused.
class CreationPalier : public BancFidelite
{
protected:
    CreationPalier()
    {
        produit(QStringLiteral("prod-1"));
        produit(QStringLiteral("prod-inactif"), QStringLiteral("de"));
    }
};

// Value and product are absent unless a case gives them. Passing {} for the value also means
// absent, not 0: an absent value is sent as null, 0 as 0.0.
PalierSaisie saisie(const QString &libelle, qint64 seuil, const char *type, std::optional<qint64> valeur = std::nullopt,
                    std::optional<QString> produit = std::nullopt)
{
    return {.libelle = libelle,
            .seuilPoints = seuil,
            .typeRecompense = QString::fromUtf8(type),
            .valeur = valeur,
            .produitOffertUuid = std::move(produit)};
}

const char *const libelleRefuse = "Le libellé est obligatoire (150 caractères maximum).";
const char *const seuilRefuse = "Le seuil de points doit être au moins 1.";
const char *const negatifRefuse = "La valeur ne peut pas être négative.";
const char *const pourcentRefuse = "Un pourcentage ne peut pas dépasser 100.";

} // namespace

// The checks a creation and a modification share, on both.
TEST_F(CreationPalier, chaqueControleRefuseDansSonOrdreSansRienEcrire)
{
    // The modification half needs this tier: an absent one is refused as not found before the
    // input is looked at, and the cases would then see the wrong code.
    palier(QStringLiteral("p-1"), 100);
    struct Cas
    {
        const char *nom;
        PalierSaisie saisie;
        const char *code;
        const char *message;
    };
    // 153 characters as typed, 151 once the two outer spaces are gone: one above the limit of 150.
    const QString libelle151 = QStringLiteral(" ") + QString(151, u'a') + QStringLiteral(" ");
    // Where a case has several faults, the message expected tells which check comes first.
    // Percentages are in hundredths, so 10001 is 100.01 %, the smallest value above the limit;
    // 10000 itself is accepted in the payload test below.
    const Cas cas[] = {
        {"libelle vide", saisie({}, 100, "tombola"), "payload_invalide", libelleRefuse},
        {"libelle de blancs seuls", saisie(QStringLiteral(" \t\n "), 100, "tombola"), "payload_invalide",
         libelleRefuse},
        {"151 caracteres apres les blancs", saisie(libelle151, 100, "tombola"), "payload_invalide", libelleRefuse},
        // The label is looked at before everything else.
        {"libelle vide et seuil nul", saisie({}, 0, "inconnu", -1), "payload_invalide", libelleRefuse},
        // What the form gives for a threshold it cannot read.
        {"seuil 0", saisie(QStringLiteral("Or"), 0, "tombola"), "payload_invalide", seuilRefuse},
        {"seuil negatif", saisie(QStringLiteral("Or"), -10, "tombola"), "payload_invalide", seuilRefuse},
        {"type inconnu", saisie(QStringLiteral("Or"), 100, "cadeau"), "payload_invalide",
         "Type de récompense invalide."},
        {"type vide", saisie(QStringLiteral("Or"), 100, ""), "payload_invalide", "Type de récompense invalide."},
        {"type en majuscules", saisie(QStringLiteral("Or"), 100, "TOMBOLA"), "payload_invalide",
         "Type de récompense invalide."},
        {"montant negatif", saisie(QStringLiteral("Or"), 100, "reduction_fixe", -1), "payload_invalide",
         negatifRefuse},
        {"valeur negative d'une tombola", saisie(QStringLiteral("Or"), 100, "tombola", -5), "payload_invalide",
         negatifRefuse},
        // Negative before the percentage limit.
        {"pourcentage tres negatif", saisie(QStringLiteral("Or"), 100, "reduction_pourcentage", -20000),
         "payload_invalide", negatifRefuse},
        {"pourcentage 10001", saisie(QStringLiteral("Or"), 100, "reduction_pourcentage", 10001), "payload_invalide",
         pourcentRefuse},
        {"produit inconnu", saisie(QStringLiteral("Or"), 100, "produit_offert", {}, QStringLiteral("prod-absent")),
         "produit_inconnu", "Produit offert inconnu."},
        // Whatever the type, a product named must exist.
        {"produit inconnu sur une reduction",
         saisie(QStringLiteral("Or"), 100, "reduction_fixe", 500, QStringLiteral("prod-absent")), "produit_inconnu",
         "Produit offert inconnu."},
        {"produit vide", saisie(QStringLiteral("Or"), 100, "produit_offert", {}, QString()), "produit_inconnu",
         "Produit offert inconnu."},
    };
    // Nothing is reset between cases: a refusal leaves the rows and the outbox as they were, so
    // each case starts from the same single tier.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        {
            SCOPED_TRACE("creation");
            verifierRefus([&] { service.creerPalier(c.saisie); }, c.code, c.message);
        }
        {
            SCOPED_TRACE("modification");
            verifierRefus([&] { service.modifierPalier(QStringLiteral("p-1"), true, c.saisie); }, c.code,
                          c.message);
        }
    }
}

TEST_F(CreationPalier, chaqueChangementDemandeSonDroitAvantTout)
{
    palier(QStringLiteral("p-1"), 100);
    struct Cas
    {
        const char *nom;
        QLatin1String droit;
        std::function<void()> action;
    };
    // Label, threshold and type are all wrong, and the modification and the deletion also name a
    // tier that does not exist. If the right were not checked first, the refusal would carry
    // another code than droit_insuffisant.
    const PalierSaisie invalide = saisie({}, 0, "inconnu");
    const Cas cas[] = {
        {"creation", droits::fidelite_paliers_create, [&] { service.creerPalier(invalide); }},
        {"modification", droits::fidelite_paliers_edit,
         [&] { service.modifierPalier(QStringLiteral("absent"), true, invalide); }},
        {"suppression", droits::fidelite_paliers_delete, [&] { service.supprimerPalier(QStringLiteral("absent")); }},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString droit = c.droit;
        // Takes away this one right and leaves the others, so the refusal shows that the change
        // depends on exactly this one. It is given back below, or the next case would run with two
        // rights missing.
        retirer(droit);
        verifierRefus(c.action, "droit_insuffisant", droitRefuse);
        accorder({droit});
    }
}

TEST_F(CreationPalier, lePayloadEnvoieLaValeurEnReelEtLeLibelleNettoye)
{
    struct Cas
    {
        const char *nom;
        PalierSaisie saisie;
        const char *payload;
        bool euros = false;
    };
    // The payload is compared as text, which fixes the order of the keys and the form of the
    // numbers: a round 10 must leave as 10.0. The scale depends on the type and the currency: 1250
    // hundredths of a percent give 12.5, while an amount of 1500 gives 1500.0 in XOF, which has no
    // decimals, and 15.0 in EUR, which has two.
    const Cas cas[] = {
        {"pourcentage 12,5 %", saisie(QStringLiteral("  Or  "), 250, "reduction_pourcentage", 1250),
         R"({"uuid":"u-1","libelle":"Or","seuil_points":250,"type_recompense":"reduction_pourcentage","valeur":12.5,"produit_offert_uuid":null})"},
        {"pourcentage rond", saisie(QStringLiteral("Argent"), 100, "reduction_pourcentage", 1000),
         R"({"uuid":"u-1","libelle":"Argent","seuil_points":100,"type_recompense":"reduction_pourcentage","valeur":10.0,"produit_offert_uuid":null})"},
        // 100 % is the limit itself.
        {"pourcentage 100 %", saisie(QStringLiteral("Tout"), 1, "reduction_pourcentage", 10000),
         R"({"uuid":"u-1","libelle":"Tout","seuil_points":1,"type_recompense":"reduction_pourcentage","valeur":100.0,"produit_offert_uuid":null})"},
        {"pourcentage laisse vide", saisie(QStringLiteral("Bronze"), 50, "reduction_pourcentage"),
         R"({"uuid":"u-1","libelle":"Bronze","seuil_points":50,"type_recompense":"reduction_pourcentage","valeur":null,"produit_offert_uuid":null})"},
        {"montant en XOF", saisie(QStringLiteral("Bon"), 300, "reduction_fixe", 1500),
         R"({"uuid":"u-1","libelle":"Bon","seuil_points":300,"type_recompense":"reduction_fixe","valeur":1500.0,"produit_offert_uuid":null})"},
        {"montant en EUR", saisie(QStringLiteral("Bon"), 300, "reduction_fixe", 1500),
         R"({"uuid":"u-1","libelle":"Bon","seuil_points":300,"type_recompense":"reduction_fixe","valeur":15.0,"produit_offert_uuid":null})",
         true},
        {"montant nul", saisie(QStringLiteral("Merci"), 10, "reduction_fixe", 0),
         R"({"uuid":"u-1","libelle":"Merci","seuil_points":10,"type_recompense":"reduction_fixe","valeur":0.0,"produit_offert_uuid":null})"},
        {"produit offert", saisie(QStringLiteral("Café offert"), 80, "produit_offert", {}, QStringLiteral("prod-1")),
         R"({"uuid":"u-1","libelle":"Café offert","seuil_points":80,"type_recompense":"produit_offert","valeur":null,"produit_offert_uuid":"prod-1"})"},
        // Its status does not matter.
        {"produit inactif", saisie(QStringLiteral("Vieux"), 80, "produit_offert", {}, QStringLiteral("prod-inactif")),
         R"({"uuid":"u-1","libelle":"Vieux","seuil_points":80,"type_recompense":"produit_offert","valeur":null,"produit_offert_uuid":"prod-inactif"})"},
        {"produit offert sans produit", saisie(QStringLiteral("Surprise"), 80, "produit_offert"),
         R"({"uuid":"u-1","libelle":"Surprise","seuil_points":80,"type_recompense":"produit_offert","valeur":null,"produit_offert_uuid":null})"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // seulPayload expects a single operation and the assertions below expect u-1 and u-2, so
        // the rows, the operations and the counter of the case before must go first.
        base.supprimerTout(base.paliersFideliteLocaux());
        base.supprimerTout(base.outboxOps());
        uuids = 0;
        // Set in both directions, since the currency of the case before would otherwise stay: the
        // case after the one in EUR has to return to XOF.
        baseEn(c.euros ? QStringLiteral("EUR") : QStringLiteral("XOF"));

        EXPECT_EQ(service.creerPalier(c.saisie), QStringLiteral("u-1"));

        EXPECT_EQ(seulPayload(), c.payload);
        const OutboxOp op = operations().front();
        EXPECT_EQ(op.type(), QStringLiteral("palier.creer"));
        // The tier takes the first uuid and the operation the second; drawn the other way round,
        // the payload would carry u-2.
        EXPECT_EQ(op.opUuid(), QStringLiteral("u-2"));
        // The tier did not exist before, so the snapshot for undoing holds null in place of a row.
        EXPECT_EQ(annulation(op), instantane("paliers_fidelite_locaux", QStringLiteral("u-1"), nullptr));
        // Stored unconverted, active.
        EXPECT_EQ(paliers(), std::vector<PalierFideliteLocal>({PalierFideliteLocal(
                                 {.uuid = QStringLiteral("u-1"),
                                  .libelle = c.saisie.libelle.trimmed(),
                                  .seuilPoints = c.saisie.seuilPoints,
                                  .typeRecompense = c.saisie.typeRecompense,
                                  .valeur = c.saisie.valeur,
                                  .produitOffertUuid = c.saisie.produitOffertUuid,
                                  .statut = QStringLiteral("ac")})}));
    }
}

TEST_F(CreationPalier, unLibelleDe150CaracteresApresNettoyagePasse)
{
    // Each é takes two bytes in UTF-8, so this label is 150 characters but 300 bytes: it passes
    // since the limit counts characters. With the blanks around it the raw text has 153, which
    // shows that trimming comes before the count.
    const QString libelle150 = QString(150, u'é');
    service.creerPalier(saisie(QStringLiteral("\t ") + libelle150 + QStringLiteral(" "), 1, "tombola"));
    ASSERT_EQ(paliers().size(), 1u);
    EXPECT_EQ(paliers().front().libelle(), libelle150);
    EXPECT_EQ(Json::parse(seulPayload()).at("libelle").get<std::string>(), libelle150.toStdString());
}
