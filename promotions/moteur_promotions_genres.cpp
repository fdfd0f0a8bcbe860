/*
 * Applies promotions to a basket under calculation, with one member function per way of giving a
 * discount. Some reprice the basket's lines by groups, some add free units through _offrir, and
 * the rest record one amount against the whole basket through calcul.reduire. They change the
 * shared Calcul in place, so each sees what earlier promotions left there. Each returns an amount,
 * or nothing when the promotion had no effect. Lines hold thousandths of a unit while promotions
 * count whole units, hence the factors of 1000.
 */
#include "promotions/moteur_promotions.h"

#include "promotions/calcul_promotions.h"
#include "domain/calcul_monnaie.h"

#include <algorithm>

using namespace lecture_promotion;

namespace {

bool estOffert(const MoteurPromotions::Json &entree)
{
    return texte(entree, "type_produit") == "offert";
}

// An entry with no product type counts as bought; one marked "combinaison" is neither bought nor
// offered.
bool estPrincipal(const MoteurPromotions::Json &entree)
{
    const MoteurPromotions::Json &type = champ(entree, "type_produit");
    return type.is_null() || texte(type) == "principal";
}

// A line repriced by groups: each whole group at its price, the rest of the
// quantity at the unit price.
qint64 totalRepris(qint64 groupes, qint64 prixGroupe, qint64 resteMilli, qint64 prixUnitaire)
{
    const QString quoi = QStringLiteral("le total de la ligne");
    return CalculMonnaie::somme(CalculMonnaie::produit(groupes, prixGroupe, quoi),
                                CalculMonnaie::montantLigne(resteMilli, prixUnitaire, quoi), quoi);
}

} // namespace

// Each product that is not offered is matched with its first basket line and repriced alone, so a
// bundle does not mix products. The amount is set as soon as one line is repriced, even if the sum
// is 0.
std::optional<qint64> MoteurPromotions::_prixFixe(Calcul &calcul, const Json &promotion)
{
    const Json &produits = liste(promotion, "produits");
    // A bundle of fewer than one unit cannot be formed: such a promotion from
    // the server is passed over whole.
    for (const Json &entree : produits) {
        // Every entry is tested before the first line is repriced: returning midway would leave
        // lines changed with no amount reported. The test also keeps the divisor lot above zero.
        if (!estOffert(entree) && entier(entree, "quantite_requise", 1) < 1)
            return std::nullopt;
    }
    const std::string uuid = texte(promotion, "uuid");
    std::optional<qint64> montant;
    for (const Json &entree : produits) {
        if (estOffert(entree))
            continue;
        LigneTravail *ligne = _premiereLigne(calcul, texte(entree, "produit"));
        if (!ligne || ligne->nego)
            continue;
        // 3 units required give 3000, so a line of 7500 holds 2 bundles and leaves 1500 at the
        // unit price.
        const qint64 lot = entier(entree, "quantite_requise", 1) * 1000;
        if (ligne->quantiteMilli < lot)
            continue;
        const Json &prixSpecial = champ(entree, "prix_special");
        const qint64 prixLot = prixSpecial.is_null() ? ligne->prix : entier(prixSpecial);
        const qint64 lots = ligne->quantiteMilli / lot;
        // Repriced from the unit price: a later bundle replaces an earlier one.
        const qint64 total = totalRepris(lots, prixLot, ligne->quantiteMilli - lots * lot, ligne->prix);
        montant = montant.value_or(0) + ligne->reprixer(total, uuid);
    }
    return montant;
}

// Groups form within one line: two lines of 2 units do not make a group of 4. With a target of 3
// at 2500, a line of 7000 at a unit price of 1000 costs 2 x 2500 + 1000 = 6000.
std::optional<qint64> MoteurPromotions::_prixSpecial(Calcul &calcul, const Json &promotion)
{
    const qint64 cible = entier(promotion, "quantite_cible", 1);
    // As for a bundle: no group of fewer than one unit.
    if (cible < 1)
        return std::nullopt;
    const qint64 groupe = cible * 1000;
    const qint64 prixGroupe = entier(promotion, "prix_special_cible", 0);
    const std::string uuid = texte(promotion, "uuid");
    std::optional<qint64> montant;
    for (LigneTravail &ligne : calcul.lignes) {
        if (ligne.offerte || ligne.prixFixe || ligne.nego || ligne.quantiteMilli < groupe)
            continue;
        const qint64 groupes = ligne.quantiteMilli / groupe;
        const qint64 total = totalRepris(groupes, prixGroupe, ligne.quantiteMilli - groupes * groupe, ligne.prix);
        montant = montant.value_or(0) + ligne.reprixer(total, uuid);
    }
    return montant;
}

// Asks for one unit of the first offered product per whole group bought: with 2 required, a line
// of 5000 earns 2 free units. Each bought product earns its own.
std::optional<qint64> MoteurPromotions::_acheteOffert(Calcul &calcul, const Json &promotion)
{
    const Json &produits = liste(promotion, "produits");
    const auto offert = std::find_if(produits.begin(), produits.end(), estOffert);
    if (offert == produits.end())
        return std::nullopt;
    const std::string produitOffert = texte(*offert, "produit");
    const std::string uuid = texte(promotion, "uuid");
    std::optional<qint64> valeur;
    for (const Json &entree : produits) {
        if (!estPrincipal(entree))
            continue;
        // Bought lines count whatever their discount or price promotion.
        const LigneTravail *ligne = _premiereLigne(calcul, texte(entree, "produit"));
        if (!ligne)
            continue;
        // A required quantity below 1 counts as 1, which avoids a division by zero; _prixFixe
        // drops such a promotion instead.
        const qint64 requis = std::max<qint64>(1, entier(entree, "quantite_requise", 1));
        const qint64 groupes = ligne->quantiteMilli / (requis * 1000);
        if (groupes < 1)
            continue;
        // _offrir may append to calcul.lignes and so move the lines: ligne must not be used after
        // this call. An offer refused for lack of stock leaves valeur unset.
        if (const qint64 offre = _offrir(calcul, produitOffert, groupes, uuid); offre > 0)
            valeur = valeur.value_or(0) + offre;
    }
    return valeur;
}

// Each eligible line earns by itself, with no leftover carried to the next: with 3 required and 2
// offered, a line of 7000 holds 2 groups and earns 4 free units.
std::optional<qint64> MoteurPromotions::_achatXOffertY(Calcul &calcul, const Json &promotion)
{
    const Json &offert = champ(promotion, "produit_offert");
    if (_vide(offert))
        return std::nullopt;
    const std::string produitOffert = texte(offert);
    const qint64 requis = std::max<qint64>(1, entier(promotion, "quantite_requise", 1));
    const qint64 offerts = entier(promotion, "quantite_offerte", 1);
    // No product listed: every product is eligible.
    std::vector<std::string> eligibles;
    for (const Json &entree : liste(promotion, "produits"))
        eligibles.push_back(texte(entree, "produit"));
    const std::string uuid = texte(promotion, "uuid");
    std::optional<qint64> valeur;
    // By position: an offer may append a free line, which is not visited.
    const std::size_t presentes = calcul.lignes.size();
    for (std::size_t i = 0; i < presentes; ++i) {
        // This reference may not outlive the call to _offrir, so gratuits must be worked out
        // before it.
        const LigneTravail &ligne = calcul.lignes[i];
        if (ligne.offerte || ligne.prixFixe)
            continue;
        if (!eligibles.empty() && std::find(eligibles.begin(), eligibles.end(), ligne.produit) == eligibles.end())
            continue;
        const qint64 gratuits = offerts * (ligne.quantiteMilli / (requis * 1000));
        if (gratuits <= 0)
            continue;
        if (const qint64 offre = _offrir(calcul, produitOffert, gratuits, uuid); offre > 0)
            valeur = valeur.value_or(0) + offre;
    }
    return valeur;
}

// Grants at most the whole units in stock less those already free, and returns their value at the
// catalogue price. With a stock of 5400, a free line of 2000 and 4 units asked, 5 - 2 = 3 are
// granted.
qint64 MoteurPromotions::_offrir(Calcul &calcul, const std::string &produit, qint64 unites,
                                 const std::string &promotion)
{
    LigneTravail *gratuite = nullptr;
    // Offers of one product are merged into a single free line, so its quantity is what earlier
    // calls granted, whichever promotion asked.
    for (LigneTravail &ligne : calcul.lignes) {
        if (ligne.offerte && ligne.produit == produit)
            gratuite = &ligne;
    }
    const qint64 deja = gratuite ? gratuite->quantiteMilli / 1000 : 0;
    const qint64 disponibles = calcul.stock(produit) / 1000 - deja;
    const qint64 accordes = std::min(unites, disponibles);
    if (accordes < 1)
        return 0;
    // The free line keeps the promotion that created it.
    if (gratuite) {
        gratuite->quantiteMilli += accordes * 1000;
    } else {
        LigneTravail nouvelle;
        nouvelle.produit = produit;
        nouvelle.quantiteMilli = accordes * 1000;
        nouvelle.promotion = promotion;
        nouvelle.offerte = true;
        calcul.lignes.push_back(std::move(nouvelle));
    }
    return accordes * calcul.prixCatalogue(produit);
}

// Free lines are passed over so that offered units do not count as bought. The pointer refers into
// calcul.lignes and may be invalid once a line is appended.
MoteurPromotions::LigneTravail *MoteurPromotions::_premiereLigne(Calcul &calcul, const std::string &produit)
{
    const auto trouvee = std::find_if(calcul.lignes.begin(), calcul.lignes.end(), [&](const LigneTravail &ligne) {
        return !ligne.offerte && ligne.produit == produit;
    });
    return trouvee == calcul.lignes.end() ? nullptr : &*trouvee;
}

// The value is read directly as an amount: type_reduction and valeur_max play no part here.
std::optional<qint64> MoteurPromotions::_montantAtteint(Calcul &calcul, const Json &promotion)
{
    const qint64 base = _totalPanier(calcul);
    // A "seuil_montant" condition takes the place of the promotion's threshold.
    Json seuil = champ(promotion, "seuil_montant");
    for (const Json &condition : liste(promotion, "conditions")) {
        if (texte(condition, "type") == "seuil_montant") {
            seuil = entier(condition, "valeur");
            break;
        }
    }
    // Without a threshold the promotion does not apply at all, rather than applying to every
    // basket.
    if (_vide(seuil) || base < entier(seuil))
        return std::nullopt;
    const qint64 montant = entier(promotion, "valeur");
    if (montant <= 0)
        return std::nullopt;
    calcul.reduire(texte(promotion, "uuid"), montant);
    return montant;
}

// Any kind but seuilMontant is tested on quantity, yet the reduction is computed on the basket
// total in both cases.
std::optional<qint64> MoteurPromotions::_seuilReduction(Calcul &calcul, const Json &promotion, Genre parSeuil)
{
    const qint64 base = _totalPanier(calcul);
    if (parSeuil == Genre::seuilMontant) {
        const Json &seuil = champ(promotion, "seuil_montant");
        if (_vide(seuil) || base < entier(seuil))
            return std::nullopt;
    } else {
        const Json &seuil = champ(promotion, "seuil_quantite");
        // The threshold is in whole units: 10 becomes 10000 to compare with the basket's
        // thousandths.
        if (_vide(seuil) || _quantitePanier(calcul) < entier(seuil) * 1000)
            return std::nullopt;
    }
    const qint64 montant = _reductionSurPanier(promotion, base);
    if (montant <= 0)
        return std::nullopt;
    calcul.reduire(texte(promotion, "uuid"), montant);
    return montant;
}

std::optional<qint64> MoteurPromotions::_combinaison(Calcul &calcul, const Json &promotion)
{
    // The required articles are conditions, which applicability has tested.
    const qint64 montant = _reductionSurPanier(promotion, _totalPanier(calcul));
    if (montant < 1)
        return std::nullopt;
    calcul.reduire(texte(promotion, "uuid"), montant);
    return montant;
}

// Computes a reduction without recording it; the callers drop a result below 1. No reduction type
// means a percentage, and a value that is not a number then counts as 0 percent.
qint64 MoteurPromotions::_reductionSurPanier(const Json &promotion, qint64 base)
{
    const Json &type = champ(promotion, "type_reduction");
    const Json &valeur = champ(promotion, "valeur");
    qint64 montant = type.is_null() || texte(type) == "pourcentage"
        ? pourcentage(base, valeur.is_number() ? valeur.get<double>() : 0.0)
        : entier(valeur);
    const Json &plafond = champ(promotion, "valeur_max");
    // The cap bounds percentages and fixed amounts alike: 12.5 percent of 20000 is 2500, which a
    // cap of 2000 brings down to 2000.
    if (!_vide(plafond))
        montant = std::min(montant, entier(plafond));
    return montant;
}
