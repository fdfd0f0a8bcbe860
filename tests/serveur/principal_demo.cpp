// The demo server: serveur_demo [port], 8765 by default, on 127.0.0.1 only;
// it accepts this build's version and nothing older.

#include "tests/serveur/donnees_demo.h"
#include "tests/serveur/serveur_demo.h"

#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr quint16 portParDefaut = 8765;

void afficher(const QString &texte, FILE *flux = stdout)
{
    std::fputs(qPrintable(texte + u'\n'), flux);
    std::fflush(flux);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    quint16 port = portParDefaut;
    if (arguments.size() > 2) {
        afficher(QStringLiteral("Usage : serveur_demo [port]"), stderr);
        return 2;
    }
    if (arguments.size() == 2) {
        bool lu = false;
        const uint valeur = arguments.at(1).toUInt(&lu);
        if (!lu || valeur == 0 || valeur > 65535) {
            afficher(QStringLiteral("Port invalide : %1 (un nombre de 1 a 65535 est attendu).").arg(arguments.at(1)),
                     stderr);
            return 2;
        }
        port = quint16(valeur);
    }

    std::unique_ptr<ServeurDemo> serveur;
    try {
        serveur = std::make_unique<ServeurDemo>(QStringLiteral(VERSION_PROGRAMME), port);
    } catch (const std::runtime_error &erreur) {
        afficher(QStringLiteral("Le serveur de demonstration ne demarre pas : %1.").arg(QString::fromUtf8(erreur.what())),
                 stderr);
        return 1;
    }
    afficher(QStringLiteral("Serveur de demonstration Orvantis sur %1").arg(serveur->adresse()));
    afficher(QStringLiteral("Societe : %1 (%2)")
                 .arg(QLatin1StringView(donnees_demo::codeSociete), QLatin1StringView(donnees_demo::nomSociete)));
    afficher(QStringLiteral("Identifiant : %1").arg(QLatin1StringView(donnees_demo::identifiant)));
    afficher(QStringLiteral("Mot de passe : %1").arg(serveur->motDePasse()));
    afficher(QStringLiteral("Ctrl+C pour arreter."));
    return application.exec();
}
