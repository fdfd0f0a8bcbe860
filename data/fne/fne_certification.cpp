/*
 * Maps the server's e-invoice settings and certification results to local rows, and describes the
 * query that lists one sale's results. Both conversions read through a DonneesServeur supplied by
 * the caller, and a value it refuses stops the row from being built.
 */
#include "data/fne/fne_certification.h"

#include "data/donnees_serveur.h"
#include "data/ventes/ventes_ordre_insertion.h"

FneParametresLocauxCompanion FneCertification::parametreDepuisServeur(const QString &uuid,
                                                                      const DonneesServeur &lu)
{
    // Without an "environnement" the row says "test", so production has to be named by the server.
    return FneParametresLocauxCompanion::insert(
        uuid, {.environnement = lu.texteOuDefaut("environnement", QStringLiteral("test")),
               .urlTest = lu.texte("url_test"),
               .urlProduction = lu.texte("url_production"),
               .cleTestDefinie = lu.fauxSaufVrai("cle_test_definie"),
               .cleProductionDefinie = lu.fauxSaufVrai("cle_production_definie")});
}

FneCertificationsLocalesCompanion FneCertification::certificationDepuisServeur(const QString &uuid,
                                                                               const DonneesServeur &lu)
{
    // A record silent about its outcome is stored as an error, not as a success. "balance_sticker"
    // is cut towards zero, 12.9 giving 12, and stays unset when absent, so an unknown balance is
    // not mistaken for 0.
    return FneCertificationsLocalesCompanion::insert(
        uuid, lu.texteOuDefaut("vente_uuid", QString()),
        {.origineUuid = lu.texte("certification_origine_uuid"),
         .invoiceType = lu.texteOuDefaut("invoice_type", texteDe(FneCertificationLocaleInvoiceType::sale)),
         .environnement = lu.texte("environnement"),
         .reference = lu.texte("reference"),
         .token = lu.texte("token"),
         .warning = lu.fauxSaufVrai("warning"),
         .balanceSticker = lu.nombreTronqueOptionnel("balance_sticker"),
         .statut = lu.texteOuDefaut("statut", texteDe(FneCertificationLocaleStatut::erreur)),
         .codeErreur = lu.texte("code_erreur"),
         .messageErreur = lu.texte("message_erreur"),
         .creeLe = lu.texte("created_at")});
}

Selection FneCertification::certificationsDeVente(const FneCertificationsLocalesTable &certifications,
                                                  const QString &venteUuid)
{
    // A sale may have several results; the insertion order separates those with the same creation
    // text.
    return {.condition = certifications.venteUuid().egal(venteUuid),
            .ordre = {certifications.creeLe().croissant(), ordreInsertion(certifications)}};
}
