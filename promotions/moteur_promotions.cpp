/*
 * Applies a list of promotions to one basket, in the order given. The input maps become working
 * lines in a Calcul; each promotion is then checked for type, status, period and thresholds and,
 * if it passes, applied according to its type. The Calcul is shared by all these steps, so a
 * promotion sees the line totals and free lines left by those before it. Basket reductions are
 * capped once the last promotion has been tried, and the output maps are built from what remains.
 */
#include "promotions/moteur_promotions.h"

#include "data/tables/promotions.h"
#include "promotions/calcul_promotions.h"
#include "domain/calcul_monnaie.h"

#include <algorithm>
#include <charconv>
#include <string_view>

using namespace lecture_promotion;

namespace {

// A weekday or month number written as text; none when it is not a whole number.
std::optional<int> nombreEcrit(const std::string &texte)
{
    // from_chars skips no leading space and accepts no plus sign, and the test on the end refuses
    // trailing characters: "03" gives 3, "3a" and " 3" give none.
    int nombre = 0;
    const char *fin = texte.data() + texte.size();
    const auto [lu, erreur] = std::from_chars(texte.data(), fin, nombre);
    if (erreur != std::errc() || lu != fin)
        return std::nullopt;
    return nombre;
}

std::string avecSecondes(std::string heure)
{
    // Times compare as texts, where a shorter text sorts before a longer one that begins with it.
    // Without the seconds an end of "18:00" would already refuse 18:00:00; with them it holds
    // through that second.
    if (heure.size() == 5)
        heure += ":00";
    return heure;
}

} // namespace

MoteurPromotions::Json MoteurPromotions::appliquer(const Json &lignes, const Json &promotions,
                                                   const Json &contexte) const
{
    Calcul calcul(contexte);
    // Anything but a list counts as an empty basket, and the output still has its three lists.
    if (lignes.is_array()) {
        calcul.lignes.reserve(lignes.size());
        for (const Json &ligne : lignes) {
            const Json &nego = champ(ligne, "nego");
            LigneTravail travail;
            travail.produit = texte(ligne, "produit");
            travail.quantiteMilli = entier(ligne, "quantite_milli");
            travail.prix = entier(ligne, "prix");
            travail.nego = nego.is_boolean() && nego.get<bool>();
            travail.normal = CalculMonnaie::montantLigne(travail.quantiteMilli, travail.prix,
                                                         QStringLiteral("le total de la ligne"));
            // Starts equal to normal, so that a line no promotion touches shows a discount of 0.
            travail.total = travail.normal;
            calcul.lignes.push_back(std::move(travail));
        }
    }
    if (promotions.is_array()) {
        for (const Json &promotion : promotions) {
            // An unknown type is skipped before any other test. The conditions are tested when the
            // promotion's turn comes, not beforehand: a line repriced by the first promotion can
            // bring the amount below the second one's threshold.
            const auto genre = _genre(promotion);
            if (!genre || !_applicable(calcul, promotion))
                continue;
            // Tests whether there is a result, not its size: a promotion that returns 0 is still
            // listed, one that returns none is not.
            if (const auto reduction = _appliquerUne(calcul, promotion, *genre))
                calcul.applications.emplace_back(texte(promotion, "uuid"), *reduction);
        }
    }
    // Must follow the last promotion, since any of them may add a reduction or change a line. It
    // changes the reductions alone; the applications keep the figures from before the capping.
    _plafonner(calcul);
    return _sortie(calcul);
}

qint64 MoteurPromotions::pourcentage(qint64 base, double taux)
{
    const QString quoi = QStringLiteral("la réduction");
    return CalculMonnaie::pourcentage(base, CalculMonnaie::tauxCentiemes(taux, quoi), quoi);
}

std::optional<MoteurPromotions::Genre> MoteurPromotions::_genre(std::string_view mot)
{
    // Two words may lead to the same genre. A word absent from this table makes typeConnu false
    // and appliquer pass over the promotion; a new genre also needs its case in _appliquerUne.
    static constexpr std::pair<std::string_view, Genre> genres[] = {
        {"quantite_prix_fixe", Genre::prixFixe},
        {"lot_prix_fixe", Genre::prixFixe},
        {"quantite_prix_special", Genre::prixSpecial},
        {"produit_achete_offert", Genre::acheteOffert},
        {"achat_x_offert_y", Genre::achatXOffertY},
        {"montant_atteint_reduction", Genre::montantAtteint},
        {"seuil_montant_reduction", Genre::seuilMontant},
        {"seuil_quantite_reduction", Genre::seuilQuantite},
        {"combinaison_articles", Genre::combinaison},
    };
    for (const auto &[nom, genre] : genres) {
        if (mot == nom)
            return genre;
    }
    return std::nullopt;
}

std::optional<MoteurPromotions::Genre> MoteurPromotions::_genre(const Json &promotion)
{
    const Json &type = champ(promotion, "type");
    if (!type.is_string())
        return std::nullopt;
    return _genre(std::string_view(type.get_ref<const std::string &>()));
}

bool MoteurPromotions::typeConnu(std::string_view mot)
{
    return _genre(mot).has_value();
}

bool MoteurPromotions::_applicable(Calcul &calcul, const Json &promotion)
{
    // A missing status counts as active; one that is present must be the active word exactly.
    const Json &statut = champ(promotion, "statut");
    static const std::string actif = texteDe(PromotionLocaleStatut::actif).toStdString();
    if (!statut.is_null() && texte(statut) != actif)
        return false;
    return _periodeValide(calcul, promotion) && _seuilsAtteints(calcul, promotion);
}

// A permanent promotion escapes the dates only: weekday, month and hours still apply to it.
bool MoteurPromotions::_periodeValide(Calcul &calcul, const Json &promotion)
{
    const Calcul::Moment &moment = calcul.moment();
    // Days compare as YYYY-MM-DD texts, both ends inclusive.
    if (_vide(champ(promotion, "est_permanente"))) {
        const Json &debut = champ(promotion, "date_debut");
        if (!_vide(debut) && moment.jour < texte(debut))
            return false;
        const Json &fin = champ(promotion, "date_fin");
        if (!_vide(fin) && moment.jour > texte(fin))
            return false;
    }
    // An unset value, 0 included, and "all" match everything. Text that is not a whole number
    // gives none, which equals no number, so such a promotion does not hold.
    const auto correspond = [](const Json &valeur, int nombre) {
        if (_vide(valeur))
            return true;
        const std::string ecrit = texte(valeur);
        return ecrit == "all" || nombreEcrit(ecrit) == nombre;
    };
    if (!correspond(champ(promotion, "jour_semaine"), moment.jourSemaine)
        || !correspond(champ(promotion, "mois_annee"), moment.mois))
        return false;
    // No wrap past midnight: a window that ends before it starts never holds.
    const Json &debut = champ(promotion, "heure_debut");
    const Json &fin = champ(promotion, "heure_fin");
    // The hours restrict only when both are set; a start or an end alone is ignored.
    if (!_vide(debut) && !_vide(fin))
        return moment.heure >= avecSecondes(texte(debut)) && moment.heure <= avecSecondes(texte(fin));
    return true;
}

bool MoteurPromotions::_seuilsAtteints(const Calcul &calcul, const Json &promotion)
{
    // Repriced lines count here at their current total; free lines never.
    qint64 montant = 0;
    qint64 quantite = 0;
    for (const LigneTravail &ligne : calcul.lignes) {
        if (!ligne.offerte) {
            montant += ligne.total;
            quantite += ligne.quantiteMilli;
        }
    }
    // Adds up all paid lines of the product, so two lines of 1000 thousandths meet a condition of
    // 2 units.
    const auto quantiteDe = [&](const std::string &produit) {
        qint64 somme = 0;
        for (const LigneTravail &ligne : calcul.lignes) {
            if (!ligne.offerte && ligne.produit == produit)
                somme += ligne.quantiteMilli;
        }
        return somme;
    };

    const Json &seuilMontant = champ(promotion, "seuil_montant");
    if (!_vide(seuilMontant) && montant < entier(seuilMontant))
        return false;
    // Thresholds are in whole units and basket quantities in thousandths: a threshold of 3 needs
    // 3000, and 2999 falls short.
    const Json &seuilQuantite = champ(promotion, "seuil_quantite");
    if (!_vide(seuilQuantite) && quantite < entier(seuilQuantite) * 1000)
        return false;
    // Every condition is a minimum, whatever its stored operation.
    for (const Json &condition : liste(promotion, "conditions")) {
        // All conditions must hold, but a type that matches no branch below refuses nothing.
        const std::string type = texte(condition, "type");
        const qint64 valeur = entier(condition, "valeur");
        if (type == "seuil_client") {
            // Without a number of customers in the context one is assumed: a minimum of 1 passes,
            // 2 does not.
            if (entier(champ(calcul.contexte, "nombre_clients"), 1) < valeur)
                return false;
        } else if (type == "seuil_montant") {
            if (montant < valeur)
                return false;
        } else if (type == "seuil_quantite") {
            if (quantite < valeur * 1000)
                return false;
        } else if (type == "combinaison") {
            // A combination that names no product is passed over; one without a quantity asks for
            // 1 unit.
            const Json &produit = champ(condition, "produit");
            if (!_vide(produit) && quantiteDe(texte(produit)) < entier(condition, "quantite", 1) * 1000)
                return false;
        }
    }
    return true;
}

std::optional<qint64> MoteurPromotions::_appliquerUne(Calcul &calcul, const Json &promotion, Genre genre)
{
    // Each genre returns from its own case, so the end is reached only by a value outside the
    // enumeration. The two threshold genres share a step, which is told which one it serves.
    switch (genre) {
    case Genre::prixFixe:
        return _prixFixe(calcul, promotion);
    case Genre::prixSpecial:
        return _prixSpecial(calcul, promotion);
    case Genre::acheteOffert:
        return _acheteOffert(calcul, promotion);
    case Genre::achatXOffertY:
        return _achatXOffertY(calcul, promotion);
    case Genre::montantAtteint:
        return _montantAtteint(calcul, promotion);
    case Genre::seuilMontant:
    case Genre::seuilQuantite:
        return _seuilReduction(calcul, promotion, genre);
    case Genre::combinaison:
        return _combinaison(calcul, promotion);
    }
    Q_UNREACHABLE();
}

// Narrower than the amount in _seuilsAtteints, which keeps repriced lines: with one line at 1000
// and another repriced to 400, that one counts 1400 and this one 1000.
qint64 MoteurPromotions::_totalPanier(const Calcul &calcul)
{
    qint64 total = 0;
    for (const LigneTravail &ligne : calcul.lignes) {
        if (!ligne.offerte && !ligne.prixFixe)
            total += ligne.total;
    }
    return total;
}

// Leaves out the same lines as _totalPanier, so that both figures describe the same part of the
// basket.
qint64 MoteurPromotions::_quantitePanier(const Calcul &calcul)
{
    qint64 quantite = 0;
    for (const LigneTravail &ligne : calcul.lignes) {
        if (!ligne.offerte && !ligne.prixFixe)
            quantite += ligne.quantiteMilli;
    }
    return quantite;
}

void MoteurPromotions::_plafonner(Calcul &calcul)
{
    if (calcul.reductions.empty())
        return;
    qint64 lignes = 0;
    // Here every line counts at its current total, repriced and free ones included.
    for (const LigneTravail &ligne : calcul.lignes)
        lignes += ligne.total;
    // A negative total gives a ceiling of 0, which brings positive reductions down to 0 instead of
    // turning them negative.
    const qint64 plafond = std::max<qint64>(lignes, 0);
    qint64 somme = 0;
    for (const auto &reduction : calcul.reductions)
        somme += reduction.second;
    // Past this point the sum is positive, as the division below needs.
    if (somme <= plafond || somme <= 0)
        return;
    // Each in proportion, rounded half up: the sum may pass the lines' total by the roundings.
    for (auto &reduction : calcul.reductions)
        reduction.second = (2 * plafond * reduction.second + somme) / (2 * somme);
}

MoteurPromotions::Json MoteurPromotions::_sortie(const Calcul &calcul)
{
    Json lignes = Json::array();
    for (const LigneTravail &ligne : calcul.lignes) {
        Json sortie = Json::object();
        sortie["produit"] = ligne.produit;
        sortie["quantite_milli"] = ligne.quantiteMilli;
        // A paid line keeps its original unit price even when repriced; the difference shows in
        // the discount. A normal amount of 1000 brought to 800 gives a discount of 200. A free
        // line shows 0 for both.
        sortie["prix"] = ligne.offerte ? 0 : ligne.prix;
        sortie["remise"] = ligne.offerte ? 0 : ligne.normal - ligne.total;
        sortie["total"] = ligne.total;
        sortie["promotion"] = ligne.promotion ? Json(*ligne.promotion) : Json();
        sortie["offerte"] = ligne.offerte;
        lignes.push_back(std::move(sortie));
    }
    Json reductions = Json::array();
    for (const auto &[promotion, montant] : calcul.reductions)
        reductions.push_back(Json{{"promotion", promotion}, {"montant", montant}});
    Json applications = Json::array();
    for (const auto &[promotion, reduction] : calcul.applications)
        applications.push_back(Json{{"promotion", promotion}, {"reduction", reduction}});

    Json sortie = Json::object();
    sortie["lignes"] = std::move(lignes);
    sortie["reductions"] = std::move(reductions);
    sortie["applications"] = std::move(applications);
    return sortie;
}

// Lets callers treat a threshold, date or hour stored as zero or empty text as no restriction.
// Only the exact text "0" counts as zero, so "00" is set, and so is a map, even an empty one.
bool MoteurPromotions::_vide(const Json &valeur)
{
    if (valeur.is_null())
        return true;
    if (valeur.is_number_integer())
        return valeur.get<qint64>() == 0;
    if (valeur.is_number_float())
        return valeur.get<double>() == 0.0;
    if (valeur.is_string()) {
        const auto &ecrit = valeur.get_ref<const std::string &>();
        return ecrit.empty() || ecrit == "0";
    }
    if (valeur.is_boolean())
        return !valeur.get<bool>();
    if (valeur.is_array())
        return valeur.empty();
    return false;
}
