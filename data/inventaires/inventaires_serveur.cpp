/*
 * Maps the server's keys onto local columns through the typed readers of DonneesServeur, which
 * hold the conversions. The columns that insert takes by position come first, and the rest are
 * named in the braces. Amounts are taken as the server sends them: nothing here recomputes them
 * with InventairesValorisation.
 */
#include "data/inventaires/inventaires_serveur.h"

#include "data/donnees_serveur.h"
#include "data/inventaires/inventaires_valorisation.h"

InventairesLocauxCompanion inventaireDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The date is a positional argument of insert, so it is read with a fallback. A record without
    // a status becomes "encours", through the constant that sits beside the "valide" written by
    // InventairesValorisation::validation, so both spellings come from one place.
    return InventairesLocauxCompanion::insert(
        uuid, donnees.texteOuDefaut("date_inventaire", QString()),
        {.numero = donnees.texte("numero"),
         .designation = donnees.texte("designation"),
         .familleUuid = donnees.texte("famille_uuid"),
         .produitUuid = donnees.texte("produit_uuid"),
         .statut = donnees.texteOuDefaut("statut", InventairesValorisation::encours),
         .valeurStockMineur = donnees.montant("valeur_stock"),
         .valeurEcartPositifMineur = donnees.montant("valeur_ecart_positif"),
         .valeurEcartNegatifMineur = donnees.montant("valeur_ecart_negatif")});
}

InventaireDetailsLocauxCompanion inventaireDetailDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The counted quantity has to stay absent when the server gives none, hence the optional
    // reader. InventairesValorisation::totaliser skips a line without a count, while a default of
    // zero would make it a counted line and let validation accept an inventory in which nothing
    // was counted.
    return InventaireDetailsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("inventaire_uuid", QString()),
                                                    donnees.texteOuDefaut("produit_uuid", QString()),
                                                    {.quantiteStockMilli = donnees.quantite("quantite_stock"),
                                                     .quantiteInventaireMilli = donnees.quantiteOptionnelle("quantite_inventaire"),
                                                     .cmupDix = donnees.coutMoyen("cmup"),
                                                     .ecartPositifMineur = donnees.montant("ecart_positif"),
                                                     .ecartNegatifMineur = donnees.montant("ecart_negatif"),
                                                     .montantMineur = donnees.montant("montant"),
                                                     .commentaire = donnees.texte("commentaire")});
}

MandatsInventaireLocauxCompanion mandatInventaireDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The period's two bounds go through partieDate, while the validation and creation times go
    // through dateHeure. The fallback status is "demande", not the "encours" of an inventory. The
    // gap keys are "ecart_positif" and "ecart_negatif", as on a line; the inventory record
    // prefixes its own with "valeur_".
    return MandatsInventaireLocauxCompanion::insert(uuid, donnees.partieDate("date_debut"), donnees.partieDate("date_fin"),
                                                    {.code = donnees.texte("code"),
                                                     .motif = donnees.texte("motif"),
                                                     .statut = donnees.texteOuDefaut("statut", QStringLiteral("demande")),
                                                     .demandeurNom = donnees.texte("demandeur_nom"),
                                                     .compteurUuid = donnees.texte("compteur_uuid"),
                                                     .compteurNom = donnees.texte("compteur_nom"),
                                                     .valideurNom = donnees.texte("valideur_nom"),
                                                     .dateValidation = donnees.dateHeure("date_validation"),
                                                     .valeurStockMineur = donnees.montant("valeur_stock"),
                                                     .ecartPositifMineur = donnees.montant("ecart_positif"),
                                                     .ecartNegatifMineur = donnees.montant("ecart_negatif"),
                                                     .creeLe = donnees.dateHeure("created_at")});
}
