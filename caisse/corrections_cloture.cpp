/*
 * Turns a cashier's correction of a closed session into queued operations. Each method checks,
 * builds a payload and hands it to the context's outbox. The uuid that demander returns is the
 * thread between them: modifier and annuler put it back in their payloads to name the request they
 * act on. Neither of those two reads the session or looks the request up here.
 */
#include "caisse/corrections_cloture.h"

#include "caisse/caisse_exception.h"
#include "caisse/contexte_caisse.h"
#include "domain/monnaie.h"
#include "domain/payloads.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"

namespace {

using Json = ContexteCaisse::Json;

// The reason trimmed, once the amount and the reason pass.
QString motifEtMontantValides(const QString &motif, qint64 montantMineur)
{
    QString retenu = motif.trimmed();
    // Counted after trimming, so four letters padded with spaces are still refused.
    if (retenu.size() < 5)
        throw CaisseException(QStringLiteral("motif_obligatoire"),
                              QStringLiteral("Le motif est obligatoire (5 caractères minimum)."));
    // Zero passes: a drawer may really have been empty.
    if (montantMineur < 0)
        throw CaisseException(QStringLiteral("montant_invalide"),
                              QStringLiteral("Le montant ne peut pas être négatif."));
    return retenu;
}

} // namespace

CorrectionsCloture::CorrectionsCloture(ContexteCaisse &contexte)
    : _contexte(contexte)
    , _db(contexte.db())
{
}

void CorrectionsCloture::_exigerDroit()
{
    if (!_contexte.aUnDroit({droits::caisse_regularisation_demander}))
        throw CaisseException(QStringLiteral("droit_insuffisant"),
                              QStringLiteral("Vous n'avez pas le droit de demander une correction de clôture."));
}

QString CorrectionsCloture::demander(qint64 montantMineur, const QString &motif, const QString &sessionUuid)
{
    _exigerDroit();
    const QString retenu = motifEtMontantValides(motif, montantMineur);
    const auto &sessions = _db.sessionsCaisseLocales();
    const auto trouvee = sessions.trouver(sessionUuid);
    if (!trouvee)
        throw CaisseException(QStringLiteral("session_absente"), QStringLiteral("Session inconnue."));
    const SessionCaisseLocale &session = *trouvee;
    if (session.statut() != texteDe(SessionCaisseLocaleStatut::fermee))
        throw CaisseException(QStringLiteral("session_non_fermee"),
                              QStringLiteral("Seule une session fermée peut être corrigée."));
    // Compared with the amount on the session row: declared 50000, a request for 50000 is refused
    // and one for 50001 is queued.
    if (session.declareMineur() == montantMineur)
        throw CaisseException(QStringLiteral("montant_identique"),
                              QStringLiteral("Le montant corrigé est identique au montant déclaré."));

    const Monnaie monnaie = _contexte.monnaie();
    // Made here and not awaited from the server, so that the request can be changed or withdrawn
    // while it still waits in the outbox.
    const QString regularisationUuid = _contexte.nouvelUuid();
    _contexte.enfiler(types_operation::session_regularisation_demander,
             payloadRegularisationDemander(monnaie, montantMineur, retenu, sessionUuid, regularisationUuid));
    return regularisationUuid;
}

void CorrectionsCloture::modifier(qint64 montantMineur, const QString &motif, const QString &regularisationUuid)
{
    _exigerDroit();
    const QString retenu = motifEtMontantValides(motif, montantMineur);
    const Monnaie monnaie = _contexte.monnaie();
    Json payload = Json::object();
    payload["uuid"] = regularisationUuid.toStdString();
    // The payload carries the amount in the server's form, not in the minor units used here, hence
    // the base currency read above.
    payload["montant_corrige"] = monnaie.versServeur(montantMineur);
    payload["motif"] = retenu.toStdString();
    _contexte.enfiler(types_operation::session_regularisation_modifier, payload);
}

void CorrectionsCloture::annuler(const QString &motif, const QString &regularisationUuid)
{
    _exigerDroit();
    Json payload = Json::object();
    payload["uuid"] = regularisationUuid.toStdString();
    // No minimum length applies here, unlike for a request or a change: a reason of two letters is
    // sent as it is.
    if (const QString retenu = motif.trimmed(); !retenu.isEmpty())
        payload["motif"] = retenu.toStdString();
    _contexte.enfiler(types_operation::session_regularisation_annuler, payload);
}
