/*
 * Works out where a sale stands with its FNE certification from two local sources. The
 * certification rows are read first and give the certification, the credit note and the error; the
 * certification's uuid then helps to find requests still waiting in the outbox. Last, an error
 * that a later certification has settled is dropped.
 */
#include "ui/caisse/etat_fne_vente.h"
#include "data/operations_en_attente.h"

#include "data/app_database.h"
#include "data/fne/fne_certification.h"

#include <nlohmann/json.hpp>

namespace {

// A missing key or a value that is not a string counts as no match, so get is never called on the
// wrong type.
bool texteEgal(const nlohmann::ordered_json &payload, const char *cle, const QString &attendu)
{
    const auto valeur = payload.find(cle);
    return valeur != payload.end() && valeur->is_string()
           && QString::fromStdString(valeur->get<std::string>()) == attendu;
}

bool demandeEnAttente(AppDatabase &db, const QString &venteUuid, const std::optional<QString> &certificationUuid)
{
    const auto &operations = db.outboxOps();
    const auto enFile = db.selectionner(
        operations, {.condition = operations.type().dans({QStringLiteral("fne.certifier"), QStringLiteral("fne.avoir")})
                                  && operationsEnAttente(operations)});
    for (const OutboxOp &operation : enFile) {
        // The false argument turns exceptions off: malformed JSON comes back as a discarded value,
        // which is no object, and the operation is skipped.
        const auto payload = nlohmann::ordered_json::parse(operation.payload().toStdString(), nullptr, false);
        if (!payload.is_object())
            continue;
        // A payload may name the sale or only its certification, so either match is enough; the
        // second is tried only when a certification is known.
        if (texteEgal(payload, "vente_uuid", venteUuid)
            || (certificationUuid && texteEgal(payload, "certification_uuid", *certificationUuid)))
            return true;
    }
    return false;
}

} // namespace

// Creation times are compared as text, a missing one counting as empty and so as the earliest. On
// equal times the error is dropped too.
EtatFneVente EtatFneVente::lire(AppDatabase &db, const QString &venteUuid)
{
    const auto &certifications = db.fneCertificationsLocales();
    EtatFneVente etat;
    // Each match overwrites the one before, so among several rows of one kind the last in the
    // query's order is kept.
    for (const FneCertificationLocale &ligne :
         db.selectionner(certifications, FneCertification::certificationsDeVente(certifications, venteUuid))) {
        const bool succes = ligne.statut() == QLatin1String("succes");
        if (succes && ligne.invoiceType() == QLatin1String("sale"))
            etat.certification = ligne;
        else if (succes && ligne.invoiceType() == QLatin1String("refund"))
            etat.avoir = ligne;
        else if (ligne.statut() == QLatin1String("erreur"))
            etat.erreur = ligne;
    }
    etat.enAttente = demandeEnAttente(
        db, venteUuid, etat.certification ? std::optional(etat.certification->uuid()) : std::nullopt);
    // A refusal the certification came after is over; a refused credit note never is.
    if (etat.certification && etat.erreur && etat.erreur->invoiceType() == QLatin1String("sale")
        && etat.erreur->creeLe().value_or(QString()) <= etat.certification->creeLe().value_or(QString()))
        etat.erreur.reset();
    return etat;
}
