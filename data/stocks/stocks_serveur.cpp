/*
 * Builds the companions of three tables, each from one server record. The uuid comes from the
 * caller; the other required columns are passed to insert by position and the rest by name in the
 * braces. Required texts are read with an empty default, while optional ones are read without a
 * default.
 */
#include "data/stocks/stocks_serveur.h"

#include "data/donnees_serveur.h"

StocksMagasinsLocauxCompanion stockMagasinDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return StocksMagasinsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("produit_uuid", QString()),
                                                 donnees.texteOuDefaut("magasin_uuid", QString()),
                                                 {.quantiteMilli = donnees.quantite("quantite")});
}

MouvementsServeurLocauxCompanion mouvementServeurDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The quantities before and after are read from their own keys and not worked out from
    // quantite, so the row keeps the server's three figures.
    return MouvementsServeurLocauxCompanion::insert(uuid, donnees.texteOuDefaut("produit_uuid", QString()),
                                                    donnees.texteOuDefaut("type", QString()), donnees.quantite("quantite"),
                                                    {.quantiteAvantMilli = donnees.quantite("quantite_avant"),
                                                     .quantiteApresMilli = donnees.quantite("quantite_apres"),
                                                     .identifiantObjet = donnees.texte("identifiant_objet"),
                                                     .effectueLe = donnees.texte("effectue_le")});
}

DemarquesLocalesCompanion demarqueDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The quantity is under quantite_demarque here, not under quantite as in the other two
    // records.
    return DemarquesLocalesCompanion::insert(uuid, donnees.texteOuDefaut("produit_uuid", QString()),
                                             donnees.quantite("quantite_demarque"),
                                             {.numero = donnees.texte("numero"),
                                              .motif = donnees.texte("motif"),
                                              .creeLe = donnees.texte("created_at")});
}
