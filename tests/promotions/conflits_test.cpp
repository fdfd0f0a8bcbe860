/*
 * Checks when a promotion is refused because an active one of the same type makes a matching offer
 * over a common period. The rules sit in a table whose rows give a stored rival, an entry and the
 * expected verdict. The fixture stores the rival, saisieDe builds the entry, and two parameterised
 * tests run each row, once by creating the entry and once by switching on a promotion already
 * stored. A last test follows two promotions through saves and switches to show when the check
 * applies.
 */
#include "gestion/droits.h"
#include "tests/promotions/banc_promotions.h"

#include "gestion/gestion_exception.h"
#include "tests/support/matchers.h"

#include <functional>

namespace {

struct Ligne
{
    const char *produit;
    qint64 quantite;
    const char *role = "principal";
};

// An active promotion already stored, and an entry of the same kind unless
// the row says otherwise.
struct Cas
{
    const char *nom;
    const char *type;
    // Its type is normally left unset and then follows the field above; a row sets it to get a
    // rival of another type.
    PromotionsLocalesCompanion rivale;
    std::vector<Ligne> lignesRivale;
    // Changes the entry prepared by saisieDe; an empty function leaves it with April's dates and
    // no product.
    std::function<void(PromotionSaisie &)> saisie;
    bool conflit;
};

// GoogleTest finds this overload by argument lookup when it prints a parameter; without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const Cas &c, std::ostream *os)
{
    *os << c.nom;
}

const QString avril = QStringLiteral("2026-04-01");
const QString finAvril = QStringLiteral("2026-04-30");

// The entry covers April 2026 unless the row changes it.
PromotionSaisie saisieDe(const Cas &c)
{
    PromotionSaisie s{.titre = QStringLiteral("Nouvelle"),
                      .typePromotion = QString::fromUtf8(c.type),
                      .dateDebut = avril,
                      .dateFin = finAvril};
    // Applied last, so that a row can move or remove the dates set above.
    c.saisie(s);
    return s;
}

PromotionProduitSaisi article(const char *produit, qint64 quantite, const char *role = "principal")
{
    return {.produitUuid = QString::fromUtf8(produit),
            .quantiteRequise = quantite,
            .prixSpecialMineur = 500,
            .typeProduit = QString::fromUtf8(role)};
}

// Starts the day after the entry's last day, 30 April, so the two periods are disjoint by the
// smallest possible gap. The dates of the argument are overwritten.
PromotionsLocalesCompanion enMai(PromotionsLocalesCompanion autres = {})
{
    autres.dateDebut = QStringLiteral("2026-05-01");
    autres.dateFin = QStringLiteral("2026-05-31");
    return autres;
}

// Overlaps the entry from 15 to 30 April without either period containing the other.
PromotionsLocalesCompanion mi_avril(PromotionsLocalesCompanion autres = {})
{
    autres.dateDebut = QStringLiteral("2026-04-15");
    autres.dateFin = QStringLiteral("2026-05-15");
    return autres;
}

const auto deuxP1 = [](PromotionSaisie &s) { s.produits = {article("P1", 2)}; };

// What must match depends on the type: product and quantity for quantite_prix_fixe, one common
// line for lots and combinations, the target quantity but not the price for quantite_prix_special,
// the threshold for the reductions. Dates are checked as well, but not weekdays: Monday-like
// values such as 1 and 6 still conflict. For the inclusive bound, an entry from 1 April to 1 May
// meets a rival from 1 to 31 May on 1 May alone.
const Cas cas[] = {
    {"meme_produit_meme_quantite_dates_qui_se_croisent", "quantite_prix_fixe", mi_avril(), {{"P1", 2}}, deuxP1, true},
    {"meme_produit_autre_quantite", "quantite_prix_fixe", mi_avril(), {{"P1", 3}}, deuxP1, false},
    {"autre_produit", "quantite_prix_fixe", mi_avril(), {{"P2", 2}}, deuxP1, false},
    {"periodes_disjointes", "quantite_prix_fixe", enMai(), {{"P1", 2}}, deuxP1, false},
    // Bounds are inclusive: ending the day the other starts meets it.
    {"fin_le_jour_du_debut_de_l_autre", "quantite_prix_fixe", enMai(), {{"P1", 2}},
     [](PromotionSaisie &s) { deuxP1(s); s.dateFin = QStringLiteral("2026-05-01"); }, true},
    {"rivale_permanente_hors_periode", "quantite_prix_fixe", enMai({.estPermanente = true}), {{"P1", 2}}, deuxP1, true},
    {"saisie_permanente_hors_periode", "quantite_prix_fixe", enMai(), {{"P1", 2}},
     [](PromotionSaisie &s) { deuxP1(s); s.estPermanente = true; }, true},
    // A missing bound is open: no start reaches back for ever.
    {"saisie_sans_debut", "quantite_prix_fixe", PromotionsLocalesCompanion{.dateFin = QStringLiteral("2026-01-31")},
     {{"P1", 2}}, [](PromotionSaisie &s) { deuxP1(s); s.dateDebut = std::nullopt; }, true},
    {"rivale_sans_fin", "quantite_prix_fixe", PromotionsLocalesCompanion{.dateDebut = QStringLiteral("2025-01-01")},
     {{"P1", 2}}, deuxP1, true},
    {"jours_differents_memes_dates", "quantite_prix_fixe", mi_avril({.jourSemaine = QStringLiteral("1")}), {{"P1", 2}},
     [](PromotionSaisie &s) { deuxP1(s); s.jourSemaine = QStringLiteral("6"); }, true},
    {"rivale_inactive", "quantite_prix_fixe", mi_avril({.statut = QStringLiteral("inactif")}), {{"P1", 2}}, deuxP1, false},
    {"rivale_expiree", "quantite_prix_fixe", mi_avril({.statut = QStringLiteral("expire")}), {{"P1", 2}}, deuxP1, false},
    {"lot_contre_quantite_a_prix_fixe", "lot_prix_fixe", mi_avril({.typePromotion = QStringLiteral("quantite_prix_fixe")}),
     {{"P1", 2}}, deuxP1, false},
    {"lot_sur_un_de_ses_produits", "lot_prix_fixe", mi_avril(), {{"P2", 1}, {"P3", 1}},
     [](PromotionSaisie &s) { s.produits = {article("P1", 1), article("P3", 1)}; }, true},
    // The role of the rival's line plays no part.
    {"produit_offert_de_la_rivale_achete_ici", "produit_achete_offert", mi_avril(), {{"P1", 1}, {"G", 1, "offert"}},
     [](PromotionSaisie &s) { s.produits = {article("G", 1), article("P2", 1, "offert")}; }, true},
    {"combinaison_sur_un_meme_article", "combinaison_articles", mi_avril(),
     {{"P1", 1, "combinaison"}, {"P2", 1, "combinaison"}},
     [](PromotionSaisie &s) { s.produits = {article("P2", 1, "combinaison"), article("P3", 1, "combinaison")}; }, true},
    {"combinaison_sans_article", "combinaison_articles", mi_avril(), {{"P1", 1, "combinaison"}},
     [](PromotionSaisie &) {}, false},
    {"meme_groupe", "quantite_prix_special", mi_avril({.quantiteCible = 3, .prixSpecialCibleMineur = 900}), {},
     [](PromotionSaisie &s) { s.quantiteCible = 3; s.prixSpecialCibleMineur = 1000; }, true},
    {"autre_groupe", "quantite_prix_special", mi_avril({.quantiteCible = 4, .prixSpecialCibleMineur = 900}), {},
     [](PromotionSaisie &s) { s.quantiteCible = 3; s.prixSpecialCibleMineur = 900; }, false},
    {"meme_offre_x_y", "achat_x_offert_y",
     mi_avril({.produitOffertUuid = QStringLiteral("G"), .quantiteOfferte = 1, .quantiteRequise = 2}), {},
     [](PromotionSaisie &s) {
         // The blanks are trimmed before comparing, so this meets the rival's "G". The offered
         // quantities differ, 2 against 1, and do not prevent the conflict.
         s.produitOffertUuid = QStringLiteral(" G ");
         s.quantiteRequise = 2;
         s.quantiteOfferte = 2;
     },
     true},
    {"autre_produit_offert", "achat_x_offert_y",
     mi_avril({.produitOffertUuid = QStringLiteral("P3"), .quantiteOfferte = 1, .quantiteRequise = 2}), {},
     [](PromotionSaisie &s) {
         // Both quantities equal the rival's; only the offered product differs, G against P3, and
         // that is enough to avoid the conflict.
         s.produitOffertUuid = QStringLiteral("G");
         s.quantiteRequise = 2;
         s.quantiteOfferte = 1;
     },
     false},
    {"autre_quantite_requise", "achat_x_offert_y",
     mi_avril({.produitOffertUuid = QStringLiteral("G"), .quantiteOfferte = 1, .quantiteRequise = 3}), {},
     [](PromotionSaisie &s) {
         // Same offered product and quantity, but 2 required against the rival's 3, so the offers
         // are distinct.
         s.produitOffertUuid = QStringLiteral("G");
         s.quantiteRequise = 2;
         s.quantiteOfferte = 1;
     },
     false},
    {"deux_seuils_de_montant_absents", "seuil_montant_reduction", mi_avril(), {}, [](PromotionSaisie &) {}, true},
    // An absent amount threshold is 0 on both sides.
    {"seuil_absent_contre_zero", "seuil_montant_reduction", mi_avril({.seuilMontantMineur = 0}), {},
     [](PromotionSaisie &) {}, true},
    {"seuils_de_montant_differents", "seuil_montant_reduction", mi_avril({.seuilMontantMineur = 1000}), {},
     [](PromotionSaisie &s) { s.seuilMontantMineur = 2000; }, false},
    {"meme_montant_atteint", "montant_atteint_reduction",
     mi_avril({.typeReduction = QStringLiteral("fixe"), .seuilMontantMineur = 5000}), {},
     [](PromotionSaisie &s) {
         s.typeReduction = QStringLiteral("fixe");
         s.seuilMontantMineur = 5000;
     },
     true},
    {"deux_seuils_de_quantite_absents", "seuil_quantite_reduction", mi_avril(), {}, [](PromotionSaisie &) {}, true},
    // Here an absent threshold only matches an absent one.
    {"seuil_de_quantite_absent_contre_cinq", "seuil_quantite_reduction", mi_avril({.seuilQuantite = 5}), {},
     [](PromotionSaisie &) {}, false},
    {"memes_seuils_de_quantite", "seuil_quantite_reduction", mi_avril({.seuilQuantite = 5}), {},
     [](PromotionSaisie &s) { s.seuilQuantite = 5; }, true},
};

class Conflits : public BancPromotions, public testing::WithParamInterface<Cas>
{
protected:
    Conflits()
    {
        accorder({droits::promotions_create, droits::promotions_edit});
        const Cas &c = GetParam();
        // Copied because the parameter is const and shared by the tests, while the type and number
        // are adjusted here.
        PromotionsLocalesCompanion rivale = c.rivale;
        const QString type = rivale.typePromotion.estPresent() ? *rivale.typePromotion.valeur()
                                                               : QString::fromUtf8(c.type);
        // The type is passed as its own argument, so it is cleared from the optional fields.
        rivale.typePromotion = Valeur<QString>();
        // The number appears in the refusal message, "Rivale (4)", so it has to be known.
        if (!rivale.numero.estPresent())
            rivale.numero = QStringLiteral("4");
        promotion(QStringLiteral("rivale"), QStringLiteral("Rivale"), type, rivale);
        for (const Ligne &ligne : c.lignesRivale)
            produit(QStringLiteral("rivale"), QString::fromUtf8(ligne.produit),
                    {.quantiteRequise = ligne.quantite, .typeProduit = QString::fromUtf8(ligne.role)});
    }
};

const char *const messageConflit = "Une promotion active de même type chevauche cette période : Rivale (4).";

} // namespace

TEST_P(Conflits, aLaCreation)
{
    const PromotionSaisie saisie = saisieDe(GetParam());
    if (!GetParam().conflit) {
        EXPECT_NO_THROW(service.creer(saisie));
        return;
    }
    try {
        service.creer(saisie);
        ADD_FAILURE() << "acceptee";
    } catch (const GestionException &refus) {
        EXPECT_EQ(refus.code(), QStringLiteral("promotion_en_conflit"));
        EXPECT_EQ(refus.message(), QString::fromUtf8(messageConflit));
    }
    // Only the rival may remain: the refused entry must leave no row.
    EXPECT_EQ(base.selectionner(base.promotionsLocales()).size(), 1u);
}

// Stored and entered promotions are read alike: switching the stored twin on
// meets the same rival.
TEST_P(Conflits, enRallumantUnePromotionEnregistree)
{
    const PromotionSaisie saisie = saisieDe(GetParam());
    // Kept to be put back as it was. Rows with an inactive or expired rival expect no conflict, so
    // restoring actif everywhere would break them.
    const QString statutRivale = lire(QStringLiteral("rivale")).statut();
    // With the rival off, the entry can be created even in the rows that expect a conflict.
    changerStatut(QStringLiteral("rivale"), QStringLiteral("inactif"));
    const QString uuid = service.creer(saisie);
    // A creation is active at once, so it is switched off first; otherwise switching it on would
    // change nothing.
    service.changerStatut(uuid, false);
    changerStatut(QStringLiteral("rivale"), statutRivale);
    if (GetParam().conflit)
        EXPECT_THAT([&] { service.changerStatut(uuid, true); }, LeveCode("promotion_en_conflit"));
    else
        EXPECT_NO_THROW(service.changerStatut(uuid, true));
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Regles, Conflits, testing::ValuesIn(cas),
                         [](const testing::TestParamInfo<Cas> &info) { return std::string(info.param.nom); });

TEST_F(BancPromotions, leConflitSeVerifieAChaqueEnregistrementEtJamaisEnEteignant)
{
    accorder({droits::promotions_create, droits::promotions_edit});
    const QString active = service.creer(saisieLot(QStringLiteral("Active")));
    PromotionSaisie autre = saisieLot(QStringLiteral("Eteinte"));
    // A quantity of 3 sets this lot apart from the active one, so both can be created.
    autre.produits[0].quantiteRequise = 3;
    const QString eteinte = service.creer(autre);
    service.changerStatut(eteinte, false);

    // Even an inactive promotion may not be saved over an active rival.
    autre.produits[0].quantiteRequise = 2;
    EXPECT_THAT([&] { service.modifier(eteinte, autre); }, LeveCode("promotion_en_conflit"));
    EXPECT_EQ(lire(eteinte).statut(), QStringLiteral("inactif"));
    // The refused save must leave the stored lines alone: still 3, not the 2 of the entry.
    EXPECT_EQ(service.detail(eteinte)->produits.front().quantiteRequise(), 3);

    // The active one saved again is not its own rival; switched off, it
    // frees the lot, and switched back on it meets the other.
    service.modifier(active, saisieLot(QStringLiteral("Active")));
    service.changerStatut(active, false);
    // The very entry refused above is accepted, because its rival is now off.
    service.modifier(eteinte, autre);
    service.changerStatut(eteinte, true);
    // The roles are reversed: the promotion that blocked the other is now blocked by it, and must
    // stay off.
    EXPECT_THAT([&] { service.changerStatut(active, true); }, LeveCode("promotion_en_conflit"));
    EXPECT_EQ(lire(active).statut(), QStringLiteral("inactif"));
}
