#pragma once

#include "tests/support/appareil_memoire.h"
#include "tests/serveur/serveur_essai.h"
#include "session/session_controller.h"
#include "tests/support/synchronisation_essai.h"

#include <QTemporaryDir>

#include <functional>
#include <map>

// A session controller over a real database folder, the local test server
// and the in-memory secret store, on a clock the test moves.
class BancSession
{
public:
    struct Reglages
    {
        bool adresseFixee = false;
        std::unique_ptr<Biometrie> biometrie = std::make_unique<BiometrieAbsente>();
        std::chrono::milliseconds delaiMax = std::chrono::seconds(5);
        std::unique_ptr<InstalleurMiseAJour> installeur = std::make_unique<InstalleurOta>();
    };

    // A session reply of the server.
    static Json session(const QString &code, const QString &nom = QStringLiteral("Boutique Awa"),
                        const QString &utilisateur = QStringLiteral("u-1"),
                        const QString &jeton = QStringLiteral("jeton-1"));
    // Runs the event loop until the condition holds; false after the time-out.
    static bool attendreQue(const std::function<bool()> &condition,
                            std::chrono::milliseconds delai = std::chrono::seconds(5));

    BancSession();
    ~BancSession();

    SessionController &creer(Reglages reglages);
    // Made with the default settings at the first use.
    SessionController &controleur();
    void detruire() { _controleur.reset(); }

    QString chemin(const QString &nom) const;
    // The name of a company's own file in the folder, under the device's key
    // (the test key while none is stored).
    QString nomFichier(const QString &codeSociete) const;
    // A company database file written with the device's key.
    void creerBase(const QString &nom, const std::map<QString, QString> &etats,
                   const std::optional<QString> &nomSociete = std::nullopt);
    // A second connection on a database file, to read what the controller wrote.
    std::unique_ptr<AppDatabase> ouvrir(const QString &nom) const;
    QStringList fichiers() const;

    // Token, company code and key stored, as after a sign-in.
    void connecte(const QString &code = QStringLiteral("SOC"));
    // Started with a database whose first load is done: the ready state, the
    // version check over.
    void pret(const QString &code = QStringLiteral("SOC"), const std::map<QString, QString> &etats = {});

    // The requests to a path under "/api/v1".
    std::vector<RequeteRecue> requetesVers(const QString &chemin) const;
    void repondre(const QByteArray &methode, const QString &chemin, ReponseEssai reponse);

    QTemporaryDir dossier;
    ServeurEssai serveur;
    AppareilMemoire appareil;
    SynchronisationEssai synchro;
    QDateTime maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, 0, 0));
    int notifications = 0;

private:
    std::unique_ptr<SessionController> _controleur;
};
