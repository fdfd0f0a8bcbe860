/*
 * Maps server records of documents, lines and reminders to rows for the local tables. Each
 * function reads the keys one by one through DonneesServeur, which converts numbers to scaled
 * integers and throws on a value it cannot accept, so a bad key stops the whole row. Absence is no
 * refusal here: required columns get a default and optional texts an empty optional.
 */
#include "data/documents/documents_serveur.h"

#include "data/donnees_serveur.h"

DocumentsLocauxCompanion documentDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // Without type or statut the record becomes a quote with the status valide. The four amounts
    // become 0 when absent, not null. Their scale comes from decimalesBase alone: devise_code is
    // stored beside them and changes nothing in the conversion.
    return DocumentsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("type", texteDe(DocumentLocalType::devis)),
                                            donnees.texteOuDefaut("date_document", QString()),
                                            donnees.texteOuDefaut("statut", texteDe(DocumentLocalStatut::valide)),
                                            {.numero = donnees.texte("numero"),
                                             .dateEcheance = donnees.texte("date_echeance"),
                                             .clientUuid = donnees.texte("client_uuid"),
                                             .clientNom = donnees.texte("client_nom"),
                                             .clientTelephone = donnees.texte("client_telephone"),
                                             .clientEmail = donnees.texte("client_email"),
                                             .clientAdresse = donnees.texte("client_adresse"),
                                             .commentaire = donnees.texte("commentaire"),
                                             .montantHtMineur = donnees.montant("montant_ht"),
                                             .valeurTvaMineur = donnees.montant("valeur_tva"),
                                             .montantTtcMineur = donnees.montant("montant_ttc"),
                                             .montantPayeMineur = donnees.montant("montant_paye"),
                                             .deviseCode = donnees.texte("devise_code"),
                                             .sourceUuid = donnees.texte("source_uuid")});
}

DocumentLignesLocalesCompanion documentLigneDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // The quantity is kept in thousandths and the tax rate in hundredths: 1.5 is stored as 1500, a
    // rate of 20 as 2000.
    return DocumentLignesLocalesCompanion::insert(
        uuid, donnees.texteOuDefaut("document_uuid", QString()), donnees.texteOuDefaut("libelle", QString()),
        donnees.milliemes("quantite"), donnees.montant("prix_unitaire"), donnees.montant("total_ligne"),
        {.produitUuid = donnees.texte("produit_uuid"), .tvaCentiemes = donnees.centiemes("tva")});
}

RappelsClientsLocauxCompanion rappelClientDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // A reminder without envoye_le gets an empty text, which sorts below every date and so comes
    // last in a newest-first list.
    return RappelsClientsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("canal", QStringLiteral("autre")),
                                                 donnees.texteOuDefaut("envoye_le", QString()),
                                                 {.clientUuid = donnees.texte("client_uuid"),
                                                  .documentUuid = donnees.texte("document_uuid"),
                                                  .message = donnees.texte("message")});
}
