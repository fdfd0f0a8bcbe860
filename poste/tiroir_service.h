#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class LanceurProcessus;
class QSettings;

// The cash drawer wired to the receipt printer: which printer drives it on
// this workstation (a per-user preference), the printers Windows knows, and
// the ESC/POS pulse sent to it as one raw print job through PowerShell.
class TiroirService
{
public:
    static constexpr const char *clePreference = "poste.imprimante_tiroir";
    static constexpr int longueurMax = 200;
    // The script that sends ORVANTIS_PULSE to ORVANTIS_IMPRIMANTE; both come
    // from the environment, so no name can change what the script does.
    static const QString scriptImpression;

    // preferences null: the application's own per-user preferences.
    TiroirService(LanceurProcessus &lanceur, std::shared_ptr<QSettings> preferences = {});

    // Absolute, under the system folder: never looked up through PATH.
    static QString cheminPowerShell();

    // The names in PowerShell's order; empty on any failure.
    QCoro::Task<QStringList> imprimantesWindows();
    std::optional<QString> imprimante() const;
    // Throws std::invalid_argument "Nom d'imprimante invalide."; an empty
    // name forgets the printer.
    void definirImprimante(const QString &nom);
    // "Tiroir-caisse ouvert." or a TiroirException with the reason; a
    // ProcessusException when PowerShell cannot be started. One opening at a
    // time: a request while one runs is refused, it starts nothing.
    QCoro::Task<QString> ouvrir();
    bool ouvertureEnCours() const { return _ouvertureEnCours; }

private:
    QCoro::Task<bool> _envoyerWindows(QString imprimante, QByteArray octets);

    LanceurProcessus &_lanceur;
    std::shared_ptr<QSettings> _preferences;
    bool _ouvertureEnCours = false;
};
