/*
 * Works out where one sale's certification stands from two sources, the result rows stored locally
 * and the requests in the outbox. The rows are sorted first into certification, credit note and
 * error, because a credit note request names the certification and not the sale: the outbox can be
 * searched for it only once the certification is known. Confirmed requests are then counted
 * against the rows, to tell a result still on its way from one that is missing.
 */
#include "fne/etat_fne_vente.h"

#include "data/app_database.h"
#include "data/fne/fne_certification.h"
#include "data/operations_en_attente.h"
#include "fne/refus_fne.h"
#include "gestion/types_operation.h"

#include <nlohmann/json.hpp>

namespace {

constexpr TypeOperation typeCertifier = types_operation::fne_certifier;
constexpr TypeOperation typeAvoir = types_operation::fne_avoir;

// An absent key or a value that is not a text is simply no match; the type is tested first because
// get would throw on another one.
bool texteEgal(const nlohmann::ordered_json &payload, const char *cle, const QString &attendu)
{
    const auto valeur = payload.find(cle);
    return valeur != payload.end() && valeur->is_string()
           && QString::fromStdString(valeur->get<std::string>()) == attendu;
}

enum class Demande { aucune, enAttente, resultatManquant };

// Each request the server confirmed gets one result row of its kind: while
// the sale has fewer rows than confirmed requests, a result is still to come
// by the pull that follows the confirmation; after it, the result is missing.
Demande demandeEnCours(AppDatabase &db, const QString &venteUuid, const std::optional<QString> &certificationUuid,
                       const std::vector<FneCertificationLocale> &resultats)
{
    const auto &operations = db.outboxOps();
    // Confirmed operations are read with the waiting ones, since a confirmed request may still
    // lack its result row.
    const auto enFile = db.selectionner(
        operations, {.condition = operations.type().dans({typeCertifier, typeAvoir})
                                  && (operationsEnAttente(operations)
                                      || operations.etat().egal(texteDe(OutboxOpEtat::confirme)))});
    qsizetype certificationsConfirmees = 0;
    qsizetype avoirsConfirmes = 0;
    bool avantLeRetour = false;
    for (const OutboxOp &operation : enFile) {
        // With exceptions off, a malformed payload parses to a discarded value, which is no
        // object, so that operation is skipped and the others still count.
        const auto payload = nlohmann::ordered_json::parse(operation.payload().toStdString(), nullptr, false);
        if (!payload.is_object())
            continue;
        const bool certification = operation.type() == typeCertifier && texteEgal(payload, "vente_uuid", venteUuid);
        // Without a successful certification there is no uuid to compare, and no credit note
        // request is matched.
        const bool avoir = operation.type() == typeAvoir && certificationUuid
                           && texteEgal(payload, "certification_uuid", *certificationUuid);
        if (!certification && !avoir)
            continue;
        // One waiting request settles the answer, whatever the counts would say.
        if (estEnAttente(operation))
            return Demande::enAttente;
        ++(certification ? certificationsConfirmees : avoirsConfirmes);
        // Stays true once one confirmed request is found whose pull is still to come.
        avantLeRetour = avantLeRetour || estConfirmeeAvantLeRetour(db, operation);
    }
    // Counts the rows of one kind in every status, so a refusal answers a request as much as a
    // success does. With two confirmed certifications and a single error row, 2 is more than 1 and
    // a result is still owed.
    const auto deSorte = [&](const QString &sorte) {
        return std::count_if(resultats.begin(), resultats.end(),
                             [&](const FneCertificationLocale &ligne) { return ligne.invoiceType() == sorte; });
    };
    // The two kinds are compared apart, so that a surplus of sale rows cannot hide a credit note
    // without its result.
    if (certificationsConfirmees <= deSorte(texteDe(FneCertificationLocaleInvoiceType::sale))
        && avoirsConfirmes <= deSorte(texteDe(FneCertificationLocaleInvoiceType::refund)))
        return Demande::aucune;
    return avantLeRetour ? Demande::enAttente : Demande::resultatManquant;
}

} // namespace

EtatFneVente EtatFneVente::lire(AppDatabase &db, const QString &venteUuid)
{
    const auto &certifications = db.fneCertificationsLocales();
    const auto resultats =
        db.selectionner(certifications, FneCertification::certificationsDeVente(certifications, venteUuid));
    EtatFneVente etat;
    for (const FneCertificationLocale &ligne : resultats) {
        // Each row replaces the one held before it in its field, so the order of the query decides
        // which one remains.
        const bool succes = ligne.statut() == texteDe(FneCertificationLocaleStatut::succes);
        if (succes && ligne.invoiceType() == texteDe(FneCertificationLocaleInvoiceType::sale))
            etat.certification = ligne;
        else if (succes && ligne.invoiceType() == texteDe(FneCertificationLocaleInvoiceType::refund))
            etat.avoir = ligne;
        else if (ligne.statut() == texteDe(FneCertificationLocaleStatut::erreur))
            etat.erreur = ligne;
    }
    // The uuid passed here is that of the successful certification found by the loop, so this call
    // has to come after it.
    const Demande demande = demandeEnCours(
        db, venteUuid, etat.certification ? std::optional(etat.certification->uuid()) : std::nullopt, resultats);
    etat.enAttente = demande == Demande::enAttente;
    etat.resultatManquant = demande == Demande::resultatManquant;
    // A refusal the certification came after is over; a refused credit note never is.
    if (etat.certification && etat.erreur
        && etat.erreur->invoiceType() == texteDe(FneCertificationLocaleInvoiceType::sale)
        && etat.erreur->creeLe().value_or(QString()) <= etat.certification->creeLe().value_or(QString()))
        etat.erreur.reset();
    return etat;
}

QString EtatFneVente::texteResultatManquant()
{
    return refusFne(RefusFne::resultatManquant).message();
}
