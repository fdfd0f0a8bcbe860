/*
 * Keeps the correction requests and, for each till session, the cash expected and the amount
 * declared, and answers the list and decision routes from them. appliquer feeds the sessions from
 * pushed operations and builds a request from the session's figures. A decision, posted or pushed,
 * goes through _appliquerDecision, which updates the request and, on approval, the session. These
 * steps end in _historique, which hands a row to the callback given to surHistorique. A session's
 * operations must come in the order they happened, because a request copies the session's figures
 * when it is made.
 */
#include "tests/serveur/regularisations_essai.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

const QString racine = QStringLiteral("/api/v1/regularisations-cloture");

// A missing member and one that is not a string both read as empty, so callers need no check of
// their own and nothing throws.
QString texteDe(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? QString::fromStdString(valeur->get<std::string>())
                                                        : QString();
}

// Same rule for numbers: a missing amount, or one sent as text, counts as 0.
double nombreDe(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_number() ? valeur->get<double>() : 0.0;
}

// The cash a sale leaves in the drawer.
double especesDe(const Json &vente)
{
    double total = 0;
    const auto paiements = vente.find("paiements");
    if (paiements == vente.end() || !paiements->is_array())
        return 0;
    for (const Json &paiement : *paiements) {
        // Other means of payment do not touch the drawer: a sale paid 30 in "especes" and 20 by
        // another code adds 30.
        if (paiement.is_object() && texteDe(paiement, "moyen_code") == QLatin1String("especes"))
            total += nombreDe(paiement, "montant");
    }
    return total;
}

} // namespace

RegularisationsEssai::RegularisationsEssai(ServeurEssai &serveur, std::function<bool(const RequeteRecue &)> autorisee)
    : _serveur(serveur)
    , _autorisee(std::move(autorisee))
{
    _serveur.repondreSelon("GET", racine, [this](const RequeteRecue &requete) { return _liste(requete); });
}

void RegularisationsEssai::ajouter(Json demande)
{
    if (!demande.contains("statut"))
        demande["statut"] = "demandee";
    // Read before the request is moved into the list, which leaves the parameter without its
    // content.
    const QString uuid = texteDe(demande, "uuid");
    _demandes.push_back(std::move(demande));
    // Each request gets a decision route of its own, so a uuid never added has none. The handler
    // holds this: the object must live as long as the server can call it.
    _serveur.repondreSelon("POST", racine + QLatin1Char('/') + uuid + QStringLiteral("/decision"),
                           [this, uuid](const RequeteRecue &requete) { return _decider(uuid, requete); });
}

void RegularisationsEssai::refuserDecisions()
{
    // Only _decider reads this flag; a decision that arrives as a pushed operation is still
    // applied.
    _refuser = true;
}

void RegularisationsEssai::couper()
{
    _serveur.couperReseau();
}

void RegularisationsEssai::surHistorique(std::function<void(const Json &)> suite)
{
    _surHistorique = std::move(suite);
}

Json RegularisationsEssai::demande(const QString &uuid) const
{
    const auto trouvee = std::find_if(_demandes.begin(), _demandes.end(),
                                      [&](const Json &demande) { return texteDe(demande, "uuid") == uuid; });
    return trouvee == _demandes.end() ? Json() : *trouvee;
}

void RegularisationsEssai::appliquer(const QString &type, const Json &payload)
{
    // A payload that is not an object is ignored here, before value() is called on it further
    // down, which would throw.
    if (!payload.is_object())
        return;
    const QString uuid = texteDe(payload, "uuid");
    if (type == QLatin1String("session.ouvrir")) {
        // The expected cash is the opening float plus the cash of each sale: a float of 100 and a
        // cash sale of 50 give 150. The session entry is created on first use.
        _sessions[uuid].attendu += nombreDe(payload, "fond_initial");
    } else if (type == QLatin1String("vente.creer")) {
        _sessions[texteDe(payload, "session_uuid")].attendu += especesDe(payload);
    } else if (type == QLatin1String("session.fermer")) {
        // Replaces the amount instead of adding to it: this is the count in force, which an
        // approved correction later overwrites.
        _sessions[uuid].declare = nombreDe(payload, "montant_declare");
    } else if (type == QLatin1String("session.regularisation.demander")) {
        const QString sessionUuid = texteDe(payload, "session_uuid");
        // value() gives a session of zeros for an unknown uuid and, unlike operator[], does not
        // add it to the table.
        const Session session = _sessions.value(sessionUuid);
        const double corrige = nombreDe(payload, "montant_corrige");
        // The gaps are amount less expected cash. With 150 expected, 140 declared and 150 as the
        // corrected amount, "ecart_avant" is -10 and "ecart_apres" is 0.
        ajouter({{"uuid", uuid.toStdString()},
                 {"session_uuid", sessionUuid.toStdString()},
                 {"montant_avant", session.declare},
                 {"montant_corrige", corrige},
                 {"ecart_avant", session.declare - session.attendu},
                 {"ecart_apres", corrige - session.attendu},
                 {"motif", payload.value("motif", Json(""))}});
        // ajouter has just put the request at the end of the list, so back() is that one.
        _historique(_demandes.back(), "demande", session.declare, corrige, texteDe(payload, "motif"), "caisse");
    } else if (type == QLatin1String("session.regularisation.modifier")
               || type == QLatin1String("session.regularisation.annuler")) {
        const auto trouvee = std::find_if(_demandes.begin(), _demandes.end(), [&](const Json &demande) {
            // Only a request still waiting can be changed or withdrawn; once decided or cancelled,
            // the operation is dropped without a history row.
            return texteDe(demande, "uuid") == uuid && texteDe(demande, "statut") == QLatin1String("demandee");
        });
        if (trouvee == _demandes.end())
            return;
        Json &demande = *trouvee;
        const double avant = nombreDe(demande, "montant_avant");
        if (type.endsWith(QLatin1String("modifier"))) {
            // The expected cash is not stored in the request but follows from it: 140 declared
            // with a gap of -10 gives 140 - (-10) = 150. The figures thus stay those of the day
            // the request was made, even if the session has moved since.
            const double attendu = avant - nombreDe(demande, "ecart_avant");
            demande["montant_corrige"] = nombreDe(payload, "montant_corrige");
            demande["ecart_apres"] = nombreDe(payload, "montant_corrige") - attendu;
            demande["motif"] = payload.value("motif", Json(""));
            _historique(demande, "modification", avant, nombreDe(payload, "montant_corrige"),
                        texteDe(payload, "motif"), "caisse");
        } else {
            demande["statut"] = "annulee";
            // A withdrawal leaves the declared amount alone, so the row carries the same amount
            // before and after.
            _historique(demande, "annulation", avant, avant, texteDe(payload, "motif"), "caisse");
        }
    } else if (type == QLatin1String("regularisation.decision")) {
        // The refusal, if there is one, is not passed on: a pushed decision that cannot apply
        // leaves the request unchanged.
        _appliquerDecision(uuid, texteDe(payload, "decision"), texteDe(payload, "motif"));
    }
}

ReponseEssai RegularisationsEssai::_liste(const RequeteRecue &requete) const
{
    if (_autorisee && !_autorisee(requete))
        return ReponseEssai::json(401, {{"message", "Session expiree."}});
    const QString statut = requete.query.queryItemValue(QStringLiteral("statut"));
    Json liste = Json::array();
    for (const Json &demande : _demandes) {
        // Without a "statut" in the query the list holds the requests of every status, in the
        // order they were added.
        if (statut.isEmpty() || texteDe(demande, "statut") == statut)
            liste.push_back(demande);
    }
    return ReponseEssai::json(200, {{"regularisations", liste}});
}

ReponseEssai RegularisationsEssai::_decider(const QString &uuid, const RequeteRecue &requete)
{
    if (_autorisee && !_autorisee(requete))
        return ReponseEssai::json(401, {{"message", "Session expiree."}});
    if (_refuser)
        return ReponseEssai::json(403, {{"code", "droit_insuffisant"},
                                        {"message", "Vous n'avez pas le droit de decider de cette correction."}});
    // The last argument turns exceptions off: an unreadable body gives a discarded value, which is
    // not an object and gets the 422 below.
    const Json corps = Json::parse(requete.corps.cbegin(), requete.corps.cend(), nullptr, false);
    if (!corps.is_object())
        return ReponseEssai::json(422, {{"message", "Requete invalide."}});
    if (const auto refus = _appliquerDecision(uuid, texteDe(corps, "decision"), texteDe(corps, "motif")))
        return ReponseEssai::json(refus->first, {{"message", refus->second.toStdString()}});
    // The request is read again after the decision, so the answer carries its new status.
    return ReponseEssai::json(200, {{"ok", true}, {"statut", demande(uuid).at("statut")}});
}

std::optional<std::pair<int, QString>> RegularisationsEssai::_appliquerDecision(const QString &uuid,
                                                                               const QString &decision,
                                                                               const QString &motif)
{
    // The checks run from the request's existence to the decision, its reason and last the status,
    // and the first that fails gives the answer. Nothing is changed before all have passed.
    const auto trouvee = std::find_if(_demandes.begin(), _demandes.end(),
                                      [&](const Json &demande) { return texteDe(demande, "uuid") == uuid; });
    if (trouvee == _demandes.end())
        return std::pair{404, QStringLiteral("Demande de correction introuvable.")};
    const bool approuver = decision == QLatin1String("approuver");
    if (!approuver && decision != QLatin1String("refuser"))
        return std::pair{422, QStringLiteral("Decision invalide : approuver ou refuser.")};
    if (!approuver && motif.trimmed().isEmpty())
        return std::pair{422, QStringLiteral("Le motif du refus est obligatoire.")};
    Json &demande = *trouvee;
    if (texteDe(demande, "statut") != QLatin1String("demandee"))
        return std::pair{409, QStringLiteral("Cette demande n'est plus en attente de decision.")};

    const double avant = nombreDe(demande, "montant_avant");
    const double corrige = nombreDe(demande, "montant_corrige");
    demande["statut"] = approuver ? "approuvee" : "refusee";
    // The corrected amount becomes the one in force, so the next request on this session starts
    // from it: after 140 is corrected to 150, its "montant_avant" is 150. A refusal leaves the
    // session as it was.
    if (approuver)
        _sessions[texteDe(demande, "session_uuid")].declare = corrige;
    // Posted and pushed decisions are both recorded, but only those that were applied.
    _decisions.push_back({uuid, decision, motif});
    _historique(demande, approuver ? "approbation" : "refus", avant, approuver ? corrige : avant, motif,
                "gestion");
    return std::nullopt;
}

void RegularisationsEssai::_historique(const Json &demande, const char *action, double montantAvant,
                                       double montantApres, const QString &motif, const char *origine)
{
    if (!_surHistorique)
        return;
    // Callers pass the request's own "montant_avant", so removing its gap gives the expected cash,
    // from which both gaps of the row are worked out.
    const double attendu = montantAvant - nombreDe(demande, "ecart_avant");
    Json ligne = {{"uuid", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                  {"session_uuid", demande.value("session_uuid", Json())},
                  {"regularisation_uuid", demande.value("uuid", Json())},
                  {"action", action},
                  {"montant_avant", montantAvant},
                  {"montant_apres", montantApres},
                  {"ecart_avant", montantAvant - attendu},
                  {"ecart_apres", montantApres - attendu},
                  {"motif", motif.toStdString()},
                  {"origine", origine},
                  {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}};
    _surHistorique(ligne);
}
