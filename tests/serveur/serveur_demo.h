#pragma once

#include "serveur_essai.h"

#include <QSet>

// A server of one demo company and one user, to try the program against:
// version check, sign-in and sign-out, and the first load's two requests.
class ServeurDemo
{
public:
    // Builds older than versionMinimale are told to update. Port 0: any free
    // port. The password is drawn at each start.
    explicit ServeurDemo(const QString &versionMinimale, quint16 port = 0);

    QString adresse() const { return _serveur.adresse(); }
    const QString &motDePasse() const { return _motDePasse; }

private:
    ReponseEssai _connexion(const RequeteRecue &requete);
    ReponseEssai _deconnexion(const RequeteRecue &requete);
    // The answer when the request carries a token this server gave, else 401.
    ReponseEssai _connecte(const RequeteRecue &requete, const std::function<ReponseEssai()> &reponse) const;
    static ReponseEssai _page(const RequeteRecue &requete);

    ServeurEssai _serveur;
    QString _motDePasse;
    QSet<QString> _jetons;
};
