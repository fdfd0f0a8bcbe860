#pragma once

#include <QtGlobal>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

// The calculation that applies the company's promotions to one basket: which
// promotions hold at a moment, bundle and special prices, free articles
// within the stock, basket reductions and their capping at the basket's
// value. A pure function: no database, no clock, no state. Everything goes in
// and comes out as maps with snake_case text keys, so that the engine knows
// nothing of the rows. One constant instance serves every caller.
class MoteurPromotions
{
public:
    using Json = nlohmann::ordered_json;

    // lignes: one {"produit", "quantite_milli", "prix", "nego"} per basket
    // line; promotions: in the order they are to be tried, each tried once;
    // contexte: {"maintenant" (YYYY-MM-DD HH:MM:SS, local), "stock" and
    // "prix_catalogue" (product to thousandths and to minor units),
    // "nombre_clients"}. Gives {"lignes", "reductions", "applications"}: the
    // basket lines in their order then the free lines, the basket reductions
    // after capping, and what each promotion that took effect gave.
    Json appliquer(const Json &lignes, const Json &promotions, const Json &contexte) const;

    // taux is a percent (12.5), used in hundredths rounded half away from
    // zero; the result is rounded half up.
    static qint64 pourcentage(qint64 base, double taux);
    // Whether the engine applies promotions of that type word.
    static bool typeConnu(std::string_view mot);

private:
    struct Calcul;
    struct LigneTravail;
    enum class Genre { prixFixe, prixSpecial, acheteOffert, achatXOffertY, montantAtteint, seuilMontant,
                       seuilQuantite, combinaison };

    static std::optional<Genre> _genre(std::string_view mot);
    static std::optional<Genre> _genre(const Json &promotion);
    static bool _applicable(Calcul &calcul, const Json &promotion);
    static bool _periodeValide(Calcul &calcul, const Json &promotion);
    static bool _seuilsAtteints(const Calcul &calcul, const Json &promotion);
    static std::optional<qint64> _appliquerUne(Calcul &calcul, const Json &promotion, Genre genre);

    static std::optional<qint64> _prixFixe(Calcul &calcul, const Json &promotion);
    static std::optional<qint64> _prixSpecial(Calcul &calcul, const Json &promotion);
    static std::optional<qint64> _acheteOffert(Calcul &calcul, const Json &promotion);
    static std::optional<qint64> _achatXOffertY(Calcul &calcul, const Json &promotion);
    // Adds up to `unites` free units of the product within its stock; gives
    // their catalogue value.
    static qint64 _offrir(Calcul &calcul, const std::string &produit, qint64 unites, const std::string &promotion);
    // The first line of the product that is not free, or none.
    static LigneTravail *_premiereLigne(Calcul &calcul, const std::string &produit);

    static std::optional<qint64> _montantAtteint(Calcul &calcul, const Json &promotion);
    static std::optional<qint64> _seuilReduction(Calcul &calcul, const Json &promotion, Genre parSeuil);
    static std::optional<qint64> _combinaison(Calcul &calcul, const Json &promotion);
    static qint64 _reductionSurPanier(const Json &promotion, qint64 base);

    // Over the lines neither free nor repriced by a price promotion.
    static qint64 _totalPanier(const Calcul &calcul);
    static qint64 _quantitePanier(const Calcul &calcul);
    static void _plafonner(Calcul &calcul);
    static Json _sortie(const Calcul &calcul);

    // Not set: null, 0, 0.0, "", "0", false or an empty list.
    static bool _vide(const Json &valeur);
};
