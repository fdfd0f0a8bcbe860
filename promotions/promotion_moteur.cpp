/*
 * Turns stored promotions, their products and their conditions into the JSON maps that the
 * promotion engine reads. Each map is built in one chained expression on a temporary Carte. An
 * absent optional value is written as null, so the key is there in every map, and the engine's
 * defaults for missing values start from that null.
 */
#include "promotions/promotion_moteur.h"

using Json = nlohmann::ordered_json;

namespace {

// A map whose keys are written once each, in their order: appended without
// the look-up that writing a key of the map costs, as the catalogue builds
// hundreds of maps at every basket calculation.
class Carte
{
public:
    // Relies on ordered_json keeping its object as a vector of pairs, which is what offers reserve
    // and emplace_back. The count is only a capacity, but should follow the number of keys
    // written.
    explicit Carte(std::size_t cles) { _json.get_ref<Json::object_t &>().reserve(cles); }

    Carte &operator()(const char *cle, Json valeur)
    {
        // Nothing detects a key written twice: both pairs would stay in the map and a look-up
        // would find the first.
        _json.get_ref<Json::object_t &>().emplace_back(cle, std::move(valeur));
        return *this;
    }
    // Empties the Carte, so it has to be the last call of the chain.
    Json fin() { return std::move(_json); }

private:
    Json _json = Json::object();
};

Json valeur(const std::optional<QString> &texte)
{
    return texte ? Json(texte->toStdString()) : Json();
}

Json valeur(const std::optional<qint64> &nombre)
{
    return nombre ? Json(*nombre) : Json();
}

// An amount stays an integer; a percentage in hundredths becomes a percent.
Json valeurReduction(const PromotionLocale &promotion)
{
    // The kind "montant_atteint_reduction" holds an amount whatever its reduction type says, and
    // the engine reads it as an integer. Dividing it would turn 750 minor units into 7.5, which is
    // right only for a percentage.
    if (promotion.typeReduction() == QLatin1String("fixe")
        || promotion.typePromotion() == QLatin1String("montant_atteint_reduction"))
        return promotion.valeurReduction();
    return double(promotion.valeurReduction()) / 100;
}

} // namespace

Json promotionPourMoteur(const PromotionLocale &promotion, Json produits, Json conditions)
{
    // The keys are the names the engine looks up, so renaming one here means renaming it there
    // too. The two lists are moved in as given, already in the engine's form.
    return Carte(22)("uuid", promotion.uuid().toStdString())
        ("type", promotion.typePromotion().toStdString())
        ("statut", promotion.statut().toStdString())
        ("est_permanente", promotion.estPermanente())
        ("date_debut", valeur(promotion.dateDebut()))
        ("date_fin", valeur(promotion.dateFin()))
        ("jour_semaine", valeur(promotion.jourSemaine()))
        ("mois_annee", valeur(promotion.moisAnnee()))
        ("heure_debut", valeur(promotion.heureDebut()))
        ("heure_fin", valeur(promotion.heureFin()))
        ("type_reduction", promotion.typeReduction().toStdString())
        ("valeur", valeurReduction(promotion))
        ("valeur_max", valeur(promotion.valeurMaxMineur()))
        ("seuil_montant", valeur(promotion.seuilMontantMineur()))
        ("seuil_quantite", valeur(promotion.seuilQuantite()))
        ("produit_offert", valeur(promotion.produitOffertUuid()))
        ("quantite_offerte", valeur(promotion.quantiteOfferte()))
        ("quantite_requise", valeur(promotion.quantiteRequise()))
        ("quantite_cible", valeur(promotion.quantiteCible()))
        ("prix_special_cible", valeur(promotion.prixSpecialCibleMineur()))
        ("produits", std::move(produits))
        ("conditions", std::move(conditions))
        .fin();
}

Json produitPourMoteur(const PromotionProduitLocal &produit)
{
    return Carte(4)("produit", produit.produitUuid().toStdString())
        ("quantite_requise", produit.quantiteRequise())
        ("prix_special", valeur(produit.prixSpecialMineur()))
        ("type_produit", produit.typeProduit().toStdString())
        .fin();
}

Json conditionPourMoteur(const PromotionConditionLocale &condition)
{
    return Carte(4)("type", condition.conditionType().toStdString())
        ("valeur", condition.valeur())
        ("produit", valeur(condition.produitUuid()))
        ("quantite", valeur(condition.quantite()))
        .fin();
}
