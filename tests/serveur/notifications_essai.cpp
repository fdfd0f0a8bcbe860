/*
 * Keeps a list of notifications in memory and answers the requests that read it or mark it. The
 * constructor registers the routes for the list and for marking everything, and each notification
 * added brings a route of its own. Requests pass a common barrier first, then marks go through
 * appliquer(), the same path as those pushed from the offline queue. The unread count is worked
 * out from the list each time, so it can't drift from it.
 */
#include "tests/serveur/notifications_essai.h"

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

const QString racine = QStringLiteral("/api/v1/notifications");

// Gives an empty text when the key is missing or its value isn't a string, instead of throwing.
QString texteDe(const Json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur != objet.end() && valeur->is_string() ? QString::fromStdString(valeur->get<std::string>())
                                                        : QString();
}

// Only the boolean true counts as read; a missing "lu" or a value of another type, such as 1,
// means unread.
bool estLue(const Json &notification)
{
    const auto lu = notification.find("lu");
    return lu != notification.end() && *lu == true;
}

} // namespace

NotificationsEssai::NotificationsEssai(ServeurEssai &serveur, std::function<bool(const RequeteRecue &)> autorisee)
    : _serveur(serveur)
    , _autorisee(std::move(autorisee))
{
    // The handlers hold this object's address, so it must stay in place and alive as long as the
    // server may call them.
    _serveur.repondreSelon("GET", racine, [this](const RequeteRecue &requete) { return _liste(requete); });
    _serveur.repondreSelon("POST", racine + QStringLiteral("/tout-lire"),
                           [this](const RequeteRecue &requete) { return _marquer(requete, QString()); });
}

void NotificationsEssai::ajouter(Json notification)
{
    if (!notification.contains("lu"))
        notification["lu"] = false;
    // Taken before the move below, which leaves nothing to read in the parameter. The handler
    // keeps its own copy.
    const QString uuid = texteDe(notification, "uuid");
    _notifications.push_back(std::move(notification));
    _serveur.repondreSelon("POST", racine + QLatin1Char('/') + uuid + QStringLiteral("/lire"),
                           [this, uuid](const RequeteRecue &requete) { return _marquer(requete, uuid); });
}

void NotificationsEssai::couper()
{
    _coupe = true;
}

void NotificationsEssai::retablir()
{
    _coupe = false;
}

void NotificationsEssai::refuserMarques()
{
    _refuser = true;
}

// Changes the list whatever couper() or refuserMarques() set, since those only act on the routes.
// Marks only go from unread to read, so applying one twice does no harm. Another type, or a uuid
// not in the list, changes nothing.
void NotificationsEssai::appliquer(const QString &type, const Json &payload)
{
    if (type == QLatin1String("notification.tout_lire")) {
        for (Json &notification : _notifications)
            notification["lu"] = true;
    } else if (type == QLatin1String("notification.lire") && payload.is_object()) {
        const QString uuid = texteDe(payload, "uuid");
        for (Json &notification : _notifications) {
            if (texteDe(notification, "uuid") == uuid)
                notification["lu"] = true;
        }
    }
}

Json NotificationsEssai::reponse() const
{
    return {{"notifications", _notifications}, {"non_lues", nonLues()}};
}

int NotificationsEssai::nonLues() const
{
    return int(std::count_if(_notifications.begin(), _notifications.end(),
                             [](const Json &notification) { return !estLue(notification); }));
}

bool NotificationsEssai::lue(const QString &uuid) const
{
    return std::any_of(_notifications.begin(), _notifications.end(), [&](const Json &notification) {
        return texteDe(notification, "uuid") == uuid && estLue(notification);
    });
}

// The cut comes before the session check: without network, even a request with an expired session
// gets no 401. Without an autorisee function, every request is let through.
std::optional<ReponseEssai> NotificationsEssai::_barrage(const RequeteRecue &requete) const
{
    if (_coupe)
        return ReponseEssai {.couper = true};
    if (_autorisee && !_autorisee(requete))
        return ReponseEssai::json(401, {{"message", "Session expiree."}});
    return std::nullopt;
}

ReponseEssai NotificationsEssai::_liste(const RequeteRecue &requete) const
{
    if (auto barrage = _barrage(requete))
        return std::move(*barrage);
    return ReponseEssai::json(200, reponse());
}

// An empty uuid stands for all the notifications. A refusal comes after the barrier, so an expired
// session gets 401 rather than 403, and it leaves the list untouched.
ReponseEssai NotificationsEssai::_marquer(const RequeteRecue &requete, const QString &uuid)
{
    if (auto barrage = _barrage(requete))
        return std::move(*barrage);
    if (_refuser)
        return ReponseEssai::json(403, {{"message", "Action non autorisee."}});
    if (uuid.isEmpty())
        appliquer(QStringLiteral("notification.tout_lire"), Json::object());
    else
        appliquer(QStringLiteral("notification.lire"), {{"uuid", uuid.toStdString()}});
    // Counted after the mark, so the answer already reflects it.
    return ReponseEssai::json(200, {{"ok", true}, {"non_lues", nonLues()}});
}
