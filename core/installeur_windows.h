#pragma once

#include "core/installeur_mise_a_jour.h"
#include "core/lanceur_processus.h"

#include <QMap>
#include <QString>

#include <functional>
#include <optional>

// Where the installer works, fixed when it is built.
struct EmplacementsInstalleur
{
    QString dossierInstallation;
    QString dossierTravail;
    qint64 pid = 0;
    // Windows' own folder ("SystemRoot"), where PowerShell is taken from.
    QString dossierSysteme;
    // Ends the application once the relay script runs.
    std::function<QCoro::Task<>()> fermer;

    // The running executable's folder, "orvantis-maj" in the temporary
    // folder, this process, and an exit with code 0 one second later.
    static EmplacementsInstalleur duPoste();
};

// The relay script's six values, as it reads them from its environment.
struct ValeursRelais
{
    QString cible;
    QString executable;
    QString journal;
    qint64 pid = 0;
    QString sauvegarde;
    QString source;
};

// Installs a new version of the workstation in place: downloads and checks the
// package, extracts it, then hands the swap to a PowerShell relay script that
// runs once the application has ended and starts it again.
class InstalleurWindows : public InstalleurMiseAJour
{
public:
    static inline const QString executablePoste = QStringLiteral("orvantis_desktop_cloud.exe");

    // avantSortie runs just before the application ends (services stopped,
    // database closed).
    InstalleurWindows(LanceurProcessus &lanceur, std::function<QCoro::Task<>()> avantSortie,
                      EmplacementsInstalleur emplacements = EmplacementsInstalleur::duPoste());

    QCoro::AsyncGenerator<ProgressionMiseAJour> installer(InfoVersion info) override;

    // Fixed text: every path reaches it through the environment only.
    static QString scriptRelais();
    static QMap<QString, QString> environnementRelais(const ValeursRelais &valeurs);
    // The hidden, detached start of the relay script through a short PowerShell.
    static DemandeProcessus demandeRelais(const QString &dossierSysteme, const QString &script,
                                          const ValeursRelais &valeurs);
    static QString powerShell(const QString &dossierSysteme);
    // Digits, letters, ".", "+" and "-", at most 40 characters.
    static bool versionValide(const QString &version);

private:
    static bool _modifiable(const QString &dossier);
    static std::optional<QString> _racine(const QString &dossierExtrait);
    QCoro::Task<> _lancerPowerShell(QString script, ValeursRelais valeurs);

    LanceurProcessus &_lanceur;
    std::function<QCoro::Task<>()> _avantSortie;
    EmplacementsInstalleur _emplacements;
};
