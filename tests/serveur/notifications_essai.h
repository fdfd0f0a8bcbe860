#pragma once

#include "tests/serveur/serveur_essai.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <vector>

// The signed-in user's notifications on a local test server: the list with
// its unread count (GET "/notifications"), one marked read (POST
// "/notifications/<uuid>/lire") or all of them (POST
// "/notifications/tout-lire"), also when the workstation pushes the marks it
// queued offline.
class NotificationsEssai {
public:
    // Requests that autorisee turns down get 401.
    explicit NotificationsEssai(ServeurEssai &serveur, std::function<bool(const RequeteRecue &)> autorisee = {});

    // At the end of the list; unread unless it says "lu".
    void ajouter(nlohmann::ordered_json notification);
    // From now on the connection drops before any answer, as without network.
    void couper();
    // Back to answering.
    void retablir();
    // The marks are answered 403 from now on.
    void refuserMarques();

    // A "notification.lire" or "notification.tout_lire" the push accepted.
    void appliquer(const QString &type, const nlohmann::ordered_json &payload);

    // What GET "/notifications" answers now.
    nlohmann::ordered_json reponse() const;
    int nonLues() const;
    // Whether the notification of that uuid is read on the server.
    bool lue(const QString &uuid) const;

private:
    // Empty when the request may go on, else the answer it gets.
    std::optional<ReponseEssai> _barrage(const RequeteRecue &requete) const;
    ReponseEssai _liste(const RequeteRecue &requete) const;
    ReponseEssai _marquer(const RequeteRecue &requete, const QString &uuid);

    ServeurEssai &_serveur;
    std::function<bool(const RequeteRecue &)> _autorisee;
    bool _coupe = false;
    bool _refuser = false;
    std::vector<nlohmann::ordered_json> _notifications;
};
