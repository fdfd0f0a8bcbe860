#pragma once

// What the steps of the promotion engine share while one basket is
// calculated; private to the engine's sources.

#include "promotions/moteur_promotions.h"

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lecture_promotion {

using Json = MoteurPromotions::Json;

// The value under the key, null when the key is absent or the map is none.
const Json &champ(const Json &objet, const char *cle);
// A number as an integer, truncated toward zero; the default otherwise.
qint64 entier(const Json &valeur, qint64 defaut = 0);
inline qint64 entier(const Json &objet, const char *cle, qint64 defaut = 0)
{
    return entier(champ(objet, cle), defaut);
}
// A text as it stands, an integer written in decimal, else the empty text.
std::string texte(const Json &valeur);
inline std::string texte(const Json &objet, const char *cle)
{
    return texte(champ(objet, cle));
}
// The entries of a list; nothing for null or anything else.
const Json &liste(const Json &objet, const char *cle);

} // namespace lecture_promotion

struct MoteurPromotions::LigneTravail
{
    std::string produit;
    qint64 quantiteMilli = 0;
    qint64 prix = 0;
    bool nego = false;
    // Before promotions: quantity × price, halves away from zero.
    qint64 normal = 0;
    qint64 total = 0;
    // Repriced by a bundle or special price: the basket figures leave it out.
    bool prixFixe = false;
    std::optional<std::string> promotion;
    bool offerte = false;

    // The line at a promotion's price; gives what the line lost.
    qint64 reprixer(qint64 nouveauTotal, const std::string &parPromotion)
    {
        const qint64 ecart = total - nouveauTotal;
        total = nouveauTotal;
        prixFixe = true;
        promotion = parPromotion;
        return ecart;
    }
};

struct MoteurPromotions::Calcul
{
    // The moment of the calculation, read at the first promotion examined.
    struct Moment
    {
        std::string jour;
        std::string heure;
        int jourSemaine = 0;
        int mois = 0;
    };

    explicit Calcul(const Json &contexte) : contexte(contexte) {}

    const Moment &moment();
    // The product's stock in thousandths or its catalogue price, 0 when absent.
    qint64 stock(const std::string &produit);
    qint64 prixCatalogue(const std::string &produit);
    // The promotion's basket reduction, at the place of its first record.
    void reduire(const std::string &promotion, qint64 montant);

    const Json &contexte;
    std::vector<LigneTravail> lignes;
    std::vector<std::pair<std::string, qint64>> reductions;
    std::vector<std::pair<std::string, qint64>> applications;

private:
    using Index = std::unordered_map<std::string_view, qint64>;
    static qint64 _lire(std::optional<Index> &index, const Json &valeurs, const std::string &produit);

    std::optional<Moment> _moment;
    // Built at the first look-up: the till may hand large maps.
    std::optional<Index> _stock;
    std::optional<Index> _prix;
};
