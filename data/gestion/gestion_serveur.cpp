/*
 * Converts the server's management records (families, products, categories, customers, stores,
 * groups and users) into rows for the local tables. Each function stands alone: it takes the uuid
 * and a DonneesServeur, passes the required columns first and the others by name. The choice of
 * reading method sets the rule for each key: texteRequis refuses the record when the text is
 * missing, texte leaves the column unset, and the methods with a default fill it.
 */
#include "data/gestion/gestion_serveur.h"

#include "data/donnees_serveur.h"

namespace {

// The fallback status of families, products, categories, customers and users. Stores use another
// word, and groups have no status.
const QString statutActif = QStringLiteral("ac");

} // namespace

FamillesLocalesCompanion familleDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // "updated_at" is kept as the server's text, without conversion to a date or to UTC.
    return FamillesLocalesCompanion::insert(
        uuid, donnees.texteRequis("nom"),
        {.statut = donnees.texteOuDefaut("statut", statutActif), .majLe = donnees.texte("updated_at")});
}

// Five of the product's keys come without separators, the others in snake_case.
ProduitsLocauxCompanion produitDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The scales differ from column to column. With a base currency of 2 decimals, a price of 12.5
    // is stored as 1250, but a "cmup" of 12.5 as 12500000, because it keeps ten-thousandths of a
    // minor unit; the two cannot be compared without rescaling. A missing alert quantity stays
    // unset, distinct from a threshold of 0, whereas a missing stock counts as 0. Stock tracking
    // stays on unless the server clearly turns it off.
    return ProduitsLocauxCompanion::insert(
        uuid, donnees.texteRequis("libelle"),
        {.codebarre = donnees.texte("codebarre"),
         .familleUuid = donnees.texte("famille_uuid"),
         .unite = donnees.texte("unite"),
         .tvaCode = donnees.texte("tva_code"),
         .prixAchatMineur = donnees.montant("prixachatttc"),
         .prixVenteMineur = donnees.montant("prixdeventettc"),
         .prixAchatHtMineur = donnees.montant("prixachatht"),
         .cmupDix = donnees.coutMoyen("cmup"),
         .quantiteAlerteMilli = donnees.quantiteOptionnelle("quantitealerte"),
         .stockMilli = donnees.quantite("quantitestock"),
         .statut = donnees.texteOuDefaut("statut", statutActif),
         .majLe = donnees.texte("updated_at"),
         .categorieUuid = donnees.texte("categorie_uuid"),
         .typeProduit = donnees.texteOuDefaut("type_produit", QStringLiteral("Simple")),
         .stockPrepareMilli = donnees.quantite("stock_prepare"),
         .gestionStock = donnees.vraiSaufFaux("gestion_stock")});
}

CategoriesLocalesCompanion categorieDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // Unlike a product, a category without a "libelle" is accepted and gets an empty text.
    return CategoriesLocalesCompanion::insert(uuid, donnees.texteOuDefaut("libelle", QString()),
                                              {.code = donnees.texte("code"),
                                               .description = donnees.texte("description"),
                                               .familleUuid = donnees.texte("famille_uuid"),
                                               .statut = donnees.texteOuDefaut("statut", statutActif)});
}

ClientsLocauxCompanion clientDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The points must be a whole JSON number: 120 is stored, an absent key gives 0, and 12.5 or
    // the text "120" refuses the whole customer.
    return ClientsLocauxCompanion::insert(uuid, donnees.texteRequis("nom"),
                                          {.telephone = donnees.texte("telephone"),
                                           .email = donnees.texte("email"),
                                           .adresse = donnees.texte("adresse"),
                                           .statut = donnees.texteOuDefaut("statut", statutActif),
                                           .majLe = donnees.texte("updated_at"),
                                           .codeClient = donnees.texte("code_client"),
                                           .ncc = donnees.texte("ncc"),
                                           .pointsFidelite = donnees.entier("points_fidelite", 0),
                                           .categorieTarifaireUuid = donnees.texte("categorie_tarifaire_uuid")});
}

// A store's status defaults to "actif", unlike the other tables here.
MagasinsLocauxCompanion magasinDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // A missing "gestion_stock" leaves the store tracking its stock; false, 0, "0" or "false"
    // turns it off.
    return MagasinsLocauxCompanion::insert(uuid, donnees.texteRequis("nom"),
                                           {.code = donnees.texte("code"),
                                            .statut = donnees.texteOuDefaut("statut", texteDe(MagasinLocalStatut::actif)),
                                            .gestionStock = donnees.vraiSaufFaux("gestion_stock"),
                                            .adresse = donnees.texte("adresse"),
                                            .telephone = donnees.texte("telephone")});
}

GroupesLocauxCompanion groupeDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The permissions are stored as JSON text: an absent list becomes "[]", so the column still
    // parses as a list, and a value that is not a list refuses the group. The system flag is set
    // only by an explicit true.
    return GroupesLocauxCompanion::insert(uuid, donnees.texteRequis("name"),
                                          {.code = donnees.texte("code"),
                                           .description = donnees.texte("description"),
                                           .permissions = donnees.listeJson("permissions"),
                                           .systeme = donnees.fauxSaufVrai("systeme")});
}

UtilisateursLocauxCompanion utilisateurDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // Both the displayed name and the login name are required, so a record lacking either one is
    // refused. The group is a plain uuid that is not checked here against the stored groups.
    return UtilisateursLocauxCompanion::insert(uuid, donnees.texteRequis("name"), donnees.texteRequis("username"),
                                               {.email = donnees.texte("email"),
                                                .telephone = donnees.texte("telephone"),
                                                .groupUuid = donnees.texte("group_uuid"),
                                                .statut = donnees.texteOuDefaut("statut", statutActif)});
}
