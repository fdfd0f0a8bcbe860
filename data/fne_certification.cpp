/*
 * Converts the server's e-invoice settings and certification results from raw JSON to local rows,
 * and describes the query for one sale's results. Each conversion creates its own LecteurServeur
 * from the JSON and the numeric conversions, so no state passes from one record to the next.
 * Fallbacks are given beside the key they belong to.
 */
#include "fne_certification.h"

#include "ventes_lecteur_serveur.h"
#include "ventes_ordre_insertion.h"

FneParametresLocauxCompanion FneCertification::parametreDepuisServeur(const QString &uuid,
                                                                      const nlohmann::ordered_json &donnees,
                                                                      const ConversionsServeur &conversions)
{
    const LecteurServeur lu(donnees, conversions);
    // The two addresses have no fallback and may stay unset, while the key flags are given false
    // as their default.
    return FneParametresLocauxCompanion::insert(
        uuid, {.environnement = lu.texte("environnement").value_or(QStringLiteral("test")),
               .urlTest = lu.texte("url_test"),
               .urlProduction = lu.texte("url_production"),
               .cleTestDefinie = lu.drapeau("cle_test_definie", false),
               .cleProductionDefinie = lu.drapeau("cle_production_definie", false)});
}

FneCertificationsLocalesCompanion FneCertification::certificationDepuisServeur(const QString &uuid,
                                                                               const nlohmann::ordered_json &donnees,
                                                                               const ConversionsServeur &conversions)
{
    const LecteurServeur lu(donnees, conversions);
    // "environnement" gets no fallback here, unlike in the settings: a result that does not name
    // it stays without one instead of being taken for a test. A missing status becomes "erreur".
    return FneCertificationsLocalesCompanion::insert(
        uuid, lu.texte("vente_uuid").value_or(QString()),
        {.origineUuid = lu.texte("certification_origine_uuid"),
         .invoiceType = lu.texte("invoice_type").value_or(QStringLiteral("sale")),
         .environnement = lu.texte("environnement"),
         .reference = lu.texte("reference"),
         .token = lu.texte("token"),
         .warning = lu.drapeau("warning", false),
         .balanceSticker = lu.partieEntiere("balance_sticker"),
         .statut = lu.texte("statut").value_or(QStringLiteral("erreur")),
         .codeErreur = lu.texte("code_erreur"),
         .messageErreur = lu.texte("message_erreur"),
         .creeLe = lu.texte("created_at")});
}

Selection FneCertification::certificationsDeVente(const FneCertificationsLocalesTable &certifications,
                                                  const QString &venteUuid)
{
    // Oldest first, so the last row is the sale's latest result.
    return {.condition = certifications.venteUuid().egal(venteUuid),
            .ordre = {certifications.creeLe().croissant(), ordreInsertion(certifications)}};
}
