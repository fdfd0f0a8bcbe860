/*
 * Tries the sources of a report in turn and labels the result with the one that answered. charger
 * asks the server, checks the shape of the answer and stores a dated copy; when the failure allows
 * it, _horsLigne takes over with the local computation, then that copy. Writing and reading the
 * copy must both build the key with _cle, or a stored report would not be found again.
 */
#include "rapports/rapports_service.h"

#include "data/app_database.h"
#include "data/donnees_recues.h"
#include "rapports/rapports_locaux.h"
#include "rapports/traces_rapports.h"

#include <QStringList>

namespace {

const QString prefixeCache = QStringLiteral("rapport|");

// A refusal of the server itself is final; no answer, 429 and the server's
// own trouble leave the other sources.
bool seReplier(const ApiException &erreur)
{
    if (erreur.statut() == 403)
        return false;
    // So 429 or 502 moves on to the other sources, while 404 ends the load with the server's
    // message.
    return erreur.reseau() || erreur.statut() >= 500 || erreur.statut() == 429;
}

// Serves both the server's answer and the stored copy, which share this shape. The result refers
// into the argument, which must outlive it.
const Json &objetDonnees(const Json &objet)
{
    const auto donnees = objet.is_object() ? objet.find("donnees") : objet.end();
    if (!objet.is_object() || donnees == objet.end() || !donnees->is_object())
        throw OrvantisException(QStringLiteral("rapport_illisible"), QStringLiteral("Rapport indisponible."));
    return *donnees;
}

} // namespace

RapportIndisponible::RapportIndisponible(QString message)
    : OrvantisException(QStringLiteral("rapport_indisponible"), std::move(message))
{
}

RapportsService::RapportsService(AppDatabase &db, FabriqueApi api, Horloge horloge)
    : _db(db)
    , _api(std::move(api))
    , _horloge(std::move(horloge))
{
}

// "ventes" with groupe=mois gives "rapport|ventes|groupe=mois", and without parameters
// "rapport|ventes|". QMap iterates in key order, so the same parameters give the same key whatever
// order they were set in.
QString RapportsService::_cle(const QString &cle, const ParametresRapport &params)
{
    QStringList paires;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        paires.append(it.key() + u'=' + it.value());
    return prefixeCache + cle + u'|' + paires.join(u'&');
}

QCoro::Task<RapportCharge> RapportsService::charger(QString cle, ParametresRapport params)
{
    // The service goes with the session's services, possibly while a load waits.
    const Garde garde = _vie.garde();
    Query query;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        query.append({it.key(), it.value()});
    std::optional<Json> donnees;
    try {
        const std::unique_ptr<ApiOrvantis> api = co_await garde(_api());
        const Json reponse = co_await garde(api->rapport(cle, query));
        // A badly formed answer throws OrvantisException here, which the handler below does not
        // catch: it goes to the caller without trying the offline sources.
        donnees = objetDonnees(reponse);
    } catch (const ApiException &erreur) {
        if (!seReplier(erreur))
            throw RapportIndisponible(erreur.message());
    }
    // C++ forbids co_await inside a handler, so the catch leaves donnees empty and the fallback
    // starts here.
    if (!donnees)
        co_return co_await _horsLigne(cle, params);
    const QDateTime maintenant = _horloge();
    // Must come before the return, which moves the figures out.
    _garder(_cle(cle, params), *donnees, maintenant);
    co_return RapportCharge{std::move(*donnees), maintenant, false, false};
}

void RapportsService::_garder(const QString &cleCache, const Json &donnees, const QDateTime &le)
{
    Json copie = Json::object();
    // _horsLigne refuses a copy whose date it cannot read back, so this format and the one it
    // parses must stay the same.
    copie["le"] = le.toString(Qt::ISODateWithMs).toStdString();
    copie["donnees"] = donnees;
    try {
        _db.ecrireEtat(cleCache, QString::fromStdString(copie.dump()));
    } catch (const std::exception &erreur) {
        // The figures came from the server: they are shown all the same.
        qCWarning(tracesRapports) << "copie du rapport non gardée :" << erreur.what();
    }
}

QCoro::Task<RapportCharge> RapportsService::_horsLigne(QString cle, ParametresRapport params)
{
    const Garde garde = _vie.garde();
    RapportsLocaux locaux(_db, _horloge);
    // Local figures come before the stored copy; if their computation fails, the error goes to the
    // caller and the copy is not tried.
    if (locaux.disponible(cle)) {
        Json calcule = co_await garde(locaux.calculer(cle, params));
        // The figures are only as recent as the data behind them, so they carry the last
        // synchronisation's date, or the present time when there is none.
        const QDateTime le = derniereSynchro(_db).value_or(_horloge());
        co_return RapportCharge{std::move(calcule), le, true, true};
    }
    const std::optional<QString> texte = _db.lireEtat(_cle(cle, params));
    if (!texte)
        throw RapportIndisponible(QStringLiteral(
            "Pas de connexion et aucun chiffre en mémoire pour ce rapport. Connectez-vous une fois pour le charger."));
    const Json copie = Json::parse(texte->toStdString());
    const auto le = copie.find("le");
    // A missing, non-text or unreadable date ends up invalid and is refused just below.
    const QDateTime date = le != copie.end() && le->is_string()
                               ? QDateTime::fromString(QString::fromStdString(le->get<std::string>()), Qt::ISODateWithMs)
                               : QDateTime();
    if (!date.isValid())
        throw OrvantisException(QStringLiteral("rapport_illisible"), QStringLiteral("Rapport indisponible."));
    co_return RapportCharge{objetDonnees(copie), date, true, false};
}
