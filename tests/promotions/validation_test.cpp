/*
 * Tests the content checks that a promotion passes through when it is created or modified: which
 * refusal comes first, where the limits lie, and that a refusal writes nothing. Two tables of
 * cases drive the first two tests: a case takes the valid entry of saisieLot, edits it through its
 * lambda and gives it to service.creer. Refused cases go through verifierRefus, which compares the
 * promotion tables and the operation count before and after, so one database serves the whole
 * table. Accepted cases are deleted once created. The last two tests cover a promotion set against
 * itself, and the name given to a rival without a number.
 */
#include "gestion/droits.h"
#include "tests/promotions/banc_promotions.h"

#include "tests/support/matchers.h"

#include <functional>

namespace {

// The two seeded promotions are what the code and conflict checks run into. The plain entry of
// saisieLot is accepted beside both, so a case that collides with either does so through what its
// lambda changed.
class Validation : public BancPromotions
{
protected:
    Validation()
    {
        // Creation and, in the third test, modification run with their right granted, so the codes
        // expected below are those of the content checks.
        accorder({droits::promotions_create, droits::promotions_edit});
        // A code held by a promotion that is not even active.
        promotion(QStringLiteral("codee"), QStringLiteral("Ancienne"), QStringLiteral("seuil_quantite_reduction"),
                  {.codePromo = QStringLiteral("ETE"), .statut = QStringLiteral("inactif")});
        // Three P1 for a price, mid-April to mid-May.
        promotion(QStringLiteral("rivale"), QStringLiteral("Lot rival"), QStringLiteral("quantite_prix_fixe"),
                  {.numero = QStringLiteral("12"),
                   .dateDebut = QStringLiteral("2026-04-15"),
                   .dateFin = QStringLiteral("2026-05-15")});
        // The quantity is what decides the conflict here: the plain entry passes beside this line,
        // and the same entry with its quantity set to three is refused.
        produit(QStringLiteral("rivale"), QStringLiteral("P1"), {.quantiteRequise = 3, .prixSpecialMineur = 700});
    }

    // The refusal's code and message, and not a row nor an operation more.
    void verifierRefus(const std::function<void()> &action, const char *code, const char *message)
    {
        // The snapshots are taken inside the call, so rows a test wrote beforehand belong to the
        // baseline and do not count as a change.
        const auto promotions = base.selectionner(base.promotionsLocales());
        const auto produits = base.selectionner(base.promotionProduitsLocaux());
        const auto conditions = base.selectionner(base.promotionConditionsLocales());
        const std::size_t operationsAvant = operations().size();
        // An EXPECT rather than an ASSERT: after a wrong code or message the tables are still
        // compared, and the remaining cases of the loop still run.
        EXPECT_THAT(action, LeveRefus(code, message));
        EXPECT_EQ(base.selectionner(base.promotionsLocales()), promotions);
        EXPECT_EQ(base.selectionner(base.promotionProduitsLocaux()), produits);
        EXPECT_EQ(base.selectionner(base.promotionConditionsLocales()), conditions);
        EXPECT_EQ(operations().size(), operationsAvant);
    }
};

// One row of either table. The lambda edits a valid entry in place, so a row states just its
// difference from that entry.
struct Cas
{
    const char *nom;
    std::function<void(PromotionSaisie &)> changer;
    // Null in the accepted rows, together with the message: the test of the limits reads neither.
    const char *code;
    const char *message;
};

// A word that is not a type. In typePromotion it is the error under test or the later one that
// must stay silent; in typeReduction it plants a later error behind a refused promotion type.
const QString type3 = QStringLiteral("remise");

void sansProduit(PromotionSaisie &s)
{
    s.produits.clear();
}

// Each row breaks one check; most break a later one as well, which must not
// be the one reported.
const Cas refus[] = {
    {"titre de blancs", [](PromotionSaisie &s) { s.titre = QStringLiteral(" \t "); s.typePromotion = type3; },
     "titre_requis", "Le titre est obligatoire."},
    {"titre de 256 caracteres",
     [](PromotionSaisie &s) { s.titre = QStringLiteral("  %1  ").arg(QString(256, QChar(0xE9))); s.typePromotion = type3; },
     "titre_trop_long", "Le titre est trop long (255 caractères)."},
    {"type des categories",
     [](PromotionSaisie &s) { s.typePromotion = QStringLiteral("categorie_pourcentage"); s.typeReduction = type3; },
     "type_bientot_disponible", "Ce type de promotion attend les catégories et la fidélité (pas encore porté)."},
    {"type de la fidelite", [](PromotionSaisie &s) { s.typePromotion = QStringLiteral("client_atteint_reduction"); },
     "type_bientot_disponible", "Ce type de promotion attend les catégories et la fidélité (pas encore porté)."},
    {"mot qui n'est pas un type", [](PromotionSaisie &s) { s.typePromotion = type3; s.typeReduction = type3; },
     "type_inconnu", "Type de promotion inconnu."},
    {"type de réduction inconnu", [](PromotionSaisie &s) { s.typeReduction = QStringLiteral("montant"); s.valeurReduction = -1; },
     "payload_invalide", "Type de réduction invalide."},
    {"reduction negative",
     [](PromotionSaisie &s) { s.valeurReduction = -1; s.dateFin = QStringLiteral("2026-03-01"); },
     "payload_invalide", "La valeur de la réduction ne peut pas être négative."},
    {"fin avant le debut",
     [](PromotionSaisie &s) {
         // The hours are out of order too, ten to nine, yet the refusal about the dates has to
         // win.
         s.dateFin = QStringLiteral("2026-03-31");
         s.heureDebut = QStringLiteral("10:00");
         s.heureFin = QStringLiteral("09:00");
     },
     "payload_invalide", "La date de fin doit suivre la date de début."},
    {"heure de fin egale au debut",
     [](PromotionSaisie &s) {
         // Equal hours are refused, so the end must be strictly later; the accepted row that ends
         // at 10:00:01 marks the other side of the limit.
         s.heureDebut = QStringLiteral("10:00");
         s.heureFin = QStringLiteral("10:00");
         // This type also needs a target quantity and a special price, both left unset here: the
         // later error that must not be reported.
         s.typePromotion = QStringLiteral("quantite_prix_special");
     },
     "payload_invalide", "L'heure de fin doit suivre l'heure de début."},
    {"heure de fin avant le debut",
     [](PromotionSaisie &s) { s.heureDebut = QStringLiteral("11:00"); s.heureFin = QStringLiteral("09:30:00"); },
     "payload_invalide", "L'heure de fin doit suivre l'heure de début."},
    {"groupe sans quantite cible",
     [](PromotionSaisie &s) { s.typePromotion = QStringLiteral("quantite_prix_special"); s.prixSpecialCibleMineur = 900; },
     "payload_invalide", "La quantité cible et le prix spécial sont obligatoires."},
    {"groupe de zero article",
     [](PromotionSaisie &s) {
         s.typePromotion = QStringLiteral("quantite_prix_special");
         // Zero is refused with the same message as an absent quantity. The price is filled in so
         // that the quantity alone is at fault.
         s.quantiteCible = 0;
         s.prixSpecialCibleMineur = 900;
     },
     "payload_invalide", "La quantité cible et le prix spécial sont obligatoires."},
    {"groupe sans prix",
     [](PromotionSaisie &s) { s.typePromotion = QStringLiteral("quantite_prix_special"); s.quantiteCible = 3; },
     "payload_invalide", "La quantité cible et le prix spécial sont obligatoires."},
    {"offert de blancs",
     [](PromotionSaisie &s) {
         s.typePromotion = QStringLiteral("achat_x_offert_y");
         // An identifier made of blanks counts as absent. Both quantities are valid, so nothing
         // else can cause this refusal.
         s.produitOffertUuid = QStringLiteral("  ");
         s.quantiteRequise = 2;
         s.quantiteOfferte = 1;
     },
     "payload_invalide", "Le produit offert, la quantité requise et la quantité offerte sont obligatoires."},
    {"zero article requis",
     [](PromotionSaisie &s) {
         s.typePromotion = QStringLiteral("achat_x_offert_y");
         s.produitOffertUuid = QStringLiteral("G");
         // As for the group, a zero quantity is treated as a missing one; the product and the
         // other quantity are filled in.
         s.quantiteRequise = 0;
         s.quantiteOfferte = 1;
     },
     "payload_invalide", "Le produit offert, la quantité requise et la quantité offerte sont obligatoires."},
    {"sans quantite offerte",
     [](PromotionSaisie &s) {
         s.typePromotion = QStringLiteral("achat_x_offert_y");
         s.produitOffertUuid = QStringLiteral("G");
         // quantiteOfferte is left unset on purpose: having two of the three fields is not enough.
         s.quantiteRequise = 2;
     },
     "payload_invalide", "Le produit offert, la quantité requise et la quantité offerte sont obligatoires."},
    {"quantite a prix fixe sans produit", [](PromotionSaisie &s) { sansProduit(s); s.typeReduction = QStringLiteral("fixe"); },
     "payload_invalide", "Choisissez au moins un produit."},
    {"lot sans produit", [](PromotionSaisie &s) { sansProduit(s); s.typePromotion = QStringLiteral("lot_prix_fixe"); },
     "payload_invalide", "Choisissez au moins un produit."},
    {"produit offert absent",
     [](PromotionSaisie &s) { s.typePromotion = QStringLiteral("produit_achete_offert"); s.valeurReduction = 10001; },
     "payload_invalide", "Choisissez le produit offert."},
    {"montant atteint en pourcentage",
     [](PromotionSaisie &s) {
         s.typePromotion = QStringLiteral("montant_atteint_reduction");
         // Percentages are in hundredths, so 10001 is 100.01 % and would also break the limit of
         // 100. The refusal must be about the kind of reduction, which this promotion type does
         // not accept as a percentage.
         s.valeurReduction = 10001;
     },
     "payload_invalide", "Cette promotion accorde un montant fixe (pas un pourcentage)."},
    {"pourcentage au-dela de 100",
     [](PromotionSaisie &s) { s.valeurReduction = 10001; s.produits[0].produitUuid = QStringLiteral("X"); },
     "payload_invalide", "Un pourcentage ne peut pas dépasser 100."},
    {"produit inconnu",
     [](PromotionSaisie &s) { s.produits[0].produitUuid = QStringLiteral("X"); s.codePromo = QStringLiteral("ETE"); },
     "produit_inconnu", "Produit inconnu dans la promotion."},
    {"condition sans produit",
     [](PromotionSaisie &s) {
         // No produitUuid at all: a combination condition without its product is refused with the
         // same code as one that names a product nobody knows.
         s.conditions = {{.conditionType = QStringLiteral("combinaison"), .valeur = 0, .operation = QStringLiteral(">=")}};
     },
     "produit_inconnu", "Produit inconnu dans la promotion."},
    {"condition sur un produit inconnu",
     [](PromotionSaisie &s) { s.conditions = {{.conditionType = QStringLiteral("combinaison"), .produitUuid = QStringLiteral("X")}}; },
     "produit_inconnu", "Produit inconnu dans la promotion."},
    {"produit offert inconnu", [](PromotionSaisie &s) { s.produitOffertUuid = QStringLiteral(" X "); },
     "produit_inconnu", "Produit inconnu dans la promotion."},
    {"code d'une promotion inactive",
     [](PromotionSaisie &s) { s.codePromo = QStringLiteral("  ETE "); s.produits[0].quantiteRequise = 3; },
     "code_promo_utilise", "Ce code promo est déjà utilisé."},
    {"meme lot que la rivale", [](PromotionSaisie &s) { s.produits[0].quantiteRequise = 3; },
     "promotion_en_conflit", "Une promotion active de même type chevauche cette période : Lot rival (12)."},
};

// Entries just inside the limits refused above: 255 characters against 256, 10000 against 10001,
// an end on the starting day, an end one second after the start. The title is made of a letter
// that takes two bytes in UTF-8, so 255 is a count of characters, and the blanks around it do not
// count. The fixed amount of 25000 shows that the ceiling of 10000 binds percentages alone.
const Cas acceptes[] = {
    {"titre de 255 caracteres entoure de blancs",
     [](PromotionSaisie &s) { s.titre = QStringLiteral("  %1\t").arg(QString(255, QChar(0xE9))); }, nullptr, nullptr},
    {"pourcentage de 100", [](PromotionSaisie &s) { s.valeurReduction = 10000; }, nullptr, nullptr},
    {"montant fixe au-dela de 10000",
     [](PromotionSaisie &s) { s.typeReduction = QStringLiteral("fixe"); s.valeurReduction = 25000; }, nullptr, nullptr},
    {"un seul jour", [](PromotionSaisie &s) { s.dateFin = s.dateDebut; }, nullptr, nullptr},
    {"heure de fin une seconde apres",
     [](PromotionSaisie &s) { s.heureDebut = QStringLiteral("10:00"); s.heureFin = QStringLiteral("10:00:01"); }, nullptr,
     nullptr},
    {"heure de fin seule", [](PromotionSaisie &s) { s.heureDebut = QStringLiteral(" "); s.heureFin = QStringLiteral("09:00"); },
     nullptr, nullptr},
    {"montant atteint en fixe",
     [](PromotionSaisie &s) {
         s.typePromotion = QStringLiteral("montant_atteint_reduction");
         // The counterpart of the refused row for this type: with a fixed amount the same
         // promotion passes.
         s.typeReduction = QStringLiteral("fixe");
         s.valeurReduction = 1000;
         s.seuilMontantMineur = 10000;
     },
     nullptr, nullptr},
    {"produit achete, produit offert",
     [](PromotionSaisie &s) {
         s.typePromotion = QStringLiteral("produit_achete_offert");
         // The product already in the entry stands as the one bought; this second line, marked as
         // offered, is what the row "produit offert absent" lacks.
         s.produits.push_back({.produitUuid = QStringLiteral("G"), .typeProduit = QStringLiteral("offert")});
     },
     nullptr, nullptr},
    {"code neuf", [](PromotionSaisie &s) { s.codePromo = QStringLiteral("ETE2"); }, nullptr, nullptr},
};

} // namespace

TEST_F(Validation, chaqueControleRefuseDansSonOrdreSansRienEcrire)
{
    for (const Cas &c : refus) {
        SCOPED_TRACE(c.nom);
        // A new entry for each row, so that the faults of one do not pile up on the next.
        PromotionSaisie saisie = saisieLot();
        c.changer(saisie);
        verifierRefus([&] { service.creer(saisie); }, c.code, c.message);
    }
}

TEST_F(Validation, lesLimitesSontAcceptees)
{
    for (const Cas &c : acceptes) {
        SCOPED_TRACE(c.nom);
        PromotionSaisie saisie = saisieLot();
        c.changer(saisie);
        // An unexpected refusal throws here and ends the test; the trace above names the row at
        // fault.
        const QString uuid = service.creer(saisie);
        // Each accepted one would conflict with the next: remove it.
        EXPECT_EQ(lire(uuid).titre(), saisie.titre.trimmed());
        // The product lines go with their promotion, in one transaction.
        base.transaction([&] {
            base.supprimer(base.promotionProduitsLocaux(), base.promotionProduitsLocaux().promotionUuid().egal(uuid));
            base.supprimer(base.promotionsLocales(), base.promotionsLocales().uuid().egal(uuid));
        });
    }
}

// On modification the promotion must be left out of the search for a used code and for a rival;
// otherwise saving a new title would be refused because of its own code and its own lot.
TEST_F(Validation, saPropreCodeEtSaPropreLigneNeLaBloquentPas)
{
    PromotionSaisie saisie = saisieLot();
    saisie.codePromo = QStringLiteral("PRINTEMPS");
    const QString uuid = service.creer(saisie);
    saisie.titre = QStringLiteral("Lot de printemps, bis");
    service.modifier(uuid, saisie);
    EXPECT_EQ(lire(uuid).titre(), QStringLiteral("Lot de printemps, bis"));

    // Another promotion may not take the code, nor the same lot.
    PromotionSaisie autre = saisieLot(QStringLiteral("Autre"));
    // Five keeps this lot apart from the existing ones, which leaves the code as the sole reason
    // to refuse.
    autre.produits[0].quantiteRequise = 5;
    autre.codePromo = QStringLiteral("PRINTEMPS");
    EXPECT_THAT([&] { service.creer(autre); }, LeveCode("code_promo_utilise"));
    autre.codePromo = std::nullopt;
    // Two collides with the promotion created above, not with the seeded rival, which asks for
    // three. The code is cleared first because it is checked before the conflict.
    autre.produits[0].quantiteRequise = 2;
    EXPECT_THAT([&] { service.creer(autre); }, LeveCode("promotion_en_conflit"));
}

TEST_F(Validation, uneRivaleQueLeServeurNAPasNumeroteeSeNommeEnAttente)
{
    const QString premiere = service.creer(saisieLot(QStringLiteral("Premiere")));
    // With a number the message would show it in the brackets, as "Lot rival (12)" does, and the
    // refusal below would test something else.
    ASSERT_FALSE(lire(premiere).numero());
    verifierRefus([&] { service.creer(saisieLot(QStringLiteral("Seconde"))); }, "promotion_en_conflit",
                  "Une promotion active de même type chevauche cette période : Premiere (en attente).");
}
