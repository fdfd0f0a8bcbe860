// The demo server: serveur_demo [--jetons FICHIER] [port], 8765 by default,
// on 127.0.0.1 only; it accepts this build's version and nothing older. With
// --jetons, the sessions it opens are kept in that file, so that a workstation
// signed in to it stays signed in across its restarts.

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
    QStringList arguments = application.arguments().mid(1);
    QString fichierJetons;
    if (arguments.size() >= 2 && arguments.first() == QLatin1StringView("--jetons")) {
        fichierJetons = arguments.at(1);
        arguments = arguments.mid(2);
    }
    quint16 port = portParDefaut;
    if (arguments.size() > 1 || (!arguments.isEmpty() && arguments.first().startsWith(u'-'))) {
        afficher(QStringLiteral("Usage : serveur_demo [--jetons FICHIER] [port]"), stderr);
        return 2;
    }
    if (arguments.size() == 1) {
        bool lu = false;
        const uint valeur = arguments.first().toUInt(&lu);
        if (!lu || valeur == 0 || valeur > 65535) {
            afficher(QStringLiteral("Port invalide : %1 (un nombre de 1 à 65535 est attendu).").arg(arguments.first()),
                     stderr);
            return 2;
        }
        port = quint16(valeur);
    }

    std::unique_ptr<ServeurDemo> serveur;
    try {
        serveur = std::make_unique<ServeurDemo>(QStringLiteral(VERSION_PROGRAMME), port, fichierJetons);
    } catch (const std::runtime_error &erreur) {
        afficher(QStringLiteral("Le serveur de démonstration ne démarre pas : %1.").arg(QString::fromUtf8(erreur.what())),
                 stderr);
        return 1;
    }
    afficher(QStringLiteral("Serveur de démonstration Orvantis sur %1").arg(serveur->adresse()));
    afficher(QStringLiteral("Société d'essai : %1 (%2), identifiant %3, mot de passe %4")
                 .arg(QLatin1StringView(donnees_demo::codeSociete), QString::fromUtf8(donnees_demo::nomSociete),
                      QLatin1StringView(donnees_demo::identifiant), serveur->motDePasse()));
    afficher(QStringLiteral("Ctrl+C pour arrêter."));
    // One line per operation received, for whoever follows the log.
    serveur->surOperation([](const ServeurSynchro::OperationRecue &operation) {
        afficher(QStringLiteral("Opération reçue : %1 %2 %3")
                     .arg(operation.type, operation.opUuid, QString::fromStdString(operation.payload.dump())));
    });
    return application.exec();
}
