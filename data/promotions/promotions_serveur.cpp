/*
 * Maps server records for promotions, their products and their conditions onto the companions of
 * the local tables, reading each key through DonneesServeur. The three functions stand alone: each
 * builds its row in one expression from the uuid it is given, and none writes to the database.
 * Required texts that are missing get a fallback, such as an empty string. Where a value's unit
 * hangs on a type, that type is read from the same record first.
 */
#include "data/promotions/promotions_serveur.h"

#include "data/donnees_serveur.h"

PromotionsLocalesCompanion promotionDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    const auto typeReduction = donnees.texte("type_reduction");
    // A missing type compares unequal to "fixe", so it is read as a percentage, in line with the
    // "pourcentage" fallback stored below. A reduction of 12.5 % is thus held as 1250.
    const bool fixe = typeReduction == QLatin1String("fixe");
    return PromotionsLocalesCompanion::insert(
        uuid, donnees.texteOuDefaut("titre", QString()), donnees.texteOuDefaut("type_promotion", QString()),
        {.numero = donnees.texte("numero"),
         .description = donnees.texte("description"),
         .codePromo = donnees.texte("code_promo"),
         .dateDebut = donnees.texte("date_debut"),
         .dateFin = donnees.texte("date_fin"),
         .estPermanente = donnees.fauxSaufVrai("est_permanente"),
         .jourSemaine = donnees.texte("jour_semaine"),
         .moisAnnee = donnees.texte("mois_annee"),
         .heureDebut = donnees.heure("heure_debut"),
         .heureFin = donnees.heure("heure_fin"),
         .typeReduction = typeReduction.value_or(QStringLiteral("pourcentage")),
         .valeurReduction = fixe ? donnees.montant("valeur_reduction") : donnees.centiemes("valeur_reduction"),
         .valeurMaxMineur = donnees.montantOptionnel("valeur_reduction_max"),
         .seuilMontantMineur = donnees.montantOptionnel("seuil_montant"),
         .seuilQuantite = donnees.entierOptionnel("seuil_quantite"),
         .produitOffertUuid = donnees.texte("produit_offert_uuid"),
         .quantiteOfferte = donnees.entierOptionnel("quantite_offerte"),
         .quantiteRequise = donnees.entierOptionnel("quantite_requise"),
         .quantiteCible = donnees.entierOptionnel("quantite_cible"),
         .prixSpecialCibleMineur = donnees.montantOptionnel("prix_special_cible"),
         .statut = donnees.texteOuDefaut("statut", texteDe(PromotionLocaleStatut::actif))});
}

PromotionProduitsLocauxCompanion promotionProduitDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // A missing prix_special stays absent rather than becoming 0, which keeps "no special price"
    // apart from a price of zero.
    return PromotionProduitsLocauxCompanion::insert(
        uuid, donnees.texteOuDefaut("promotion_uuid", QString()), donnees.texteOuDefaut("produit_uuid", QString()),
        {.quantiteRequise = donnees.entier("quantite_requise", 1),
         .prixSpecialMineur = donnees.montantOptionnel("prix_special"),
         .typeProduit = donnees.texteOuDefaut("type_produit", QStringLiteral("principal"))});
}

PromotionConditionsLocalesCompanion promotionConditionDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    const auto type = donnees.texte("condition_type");
    // Decides the unit of condition_value. An absent type is not "seuil_montant", so its value is
    // rounded as a plain number (2.6 gives 3) and its type is stored as empty text.
    const bool seuilMontant = type == QLatin1String("seuil_montant");
    return PromotionConditionsLocalesCompanion::insert(
        uuid, donnees.texteOuDefaut("promotion_uuid", QString()), type.value_or(QString()),
        {.valeur = seuilMontant ? donnees.montant("condition_value") : donnees.nombreArrondi("condition_value"),
         .operation = donnees.texteOuDefaut("operation", QStringLiteral(">=")),
         .produitUuid = donnees.texte("produit_uuid"),
         .quantite = donnees.entierOptionnel("quantite")});
}
