#pragma once

#include "tests/serveur/budgets_essai.h"
#include "tests/serveur/certifications_fne_essai.h"
#include "tests/serveur/rapports_demo.h"
#include "tests/serveur/notifications_essai.h"
#include "tests/serveur/regularisations_essai.h"
#include "tests/serveur/reserve_essai.h"
#include "tests/serveur/serveur_synchro.h"
#include "tests/serveur/transferts_essai.h"
#include "tests/serveur/tresorerie_demo.h"

#include <QSet>

#include <functional>

// A server of one demo company and one user, to try the program against:
// version check, sign-in and sign-out, and its synchronisation: the first
// load of its catalogue, the pull and history of it, pushes accepted, the
// support tickets written in this run, the closing corrections of its tills
// with their decisions, and the reports computed from what it serves.
class ServeurDemo
{
public:
    // Builds older than versionMinimale are told to update. Port 0: any free
    // port. The password is the trial's fixed one (donnees_demo::motDePasse).
    // With fichierJetons, the sessions it opens outlive it in that file.
    explicit ServeurDemo(const QString &versionMinimale, quint16 port = 0, QString fichierJetons = {});

    QString adresse() const { return _synchro.adresse(); }
    const QString &motDePasse() const { return _motDePasse; }
    // What it received of the workstation's work.
    const ServeurSynchro &synchro() const { return _synchro; }
    const RegularisationsEssai &regularisations() const { return _regularisations; }
    const TransfertsEssai &transferts() const { return _transferts; }
    const NotificationsEssai &notifications() const { return _notifications; }
    const ReserveEssai &reserve() const { return _reserve; }
    // Called with each pushed operation once it is applied.
    void surOperation(std::function<void(const ServeurSynchro::OperationRecue &)> suite)
    {
        _surOperation = std::move(suite);
    }

private:
    ReponseEssai _connexion(const RequeteRecue &requete);
    ReponseEssai _deconnexion(const RequeteRecue &requete);
    // True when the request carries a token this server gave.
    bool _connecte(const RequeteRecue &requete) const;
    void _enregistrerJetons() const;
    ReponseEssai _nouveauTicket(const RequeteRecue &requete);
    // The management snapshot: the sections of what this server keeps.

    ServeurSynchro _synchro;
    RegularisationsEssai _regularisations;
    TransfertsEssai _transferts;
    NotificationsEssai _notifications;
    ReserveEssai _reserve;
    BudgetsEssai _budgets;
    TresorerieDemo _tresorerie;
    CertificationsFneEssai _fne;
    QString _motDePasse;
    QSet<QString> _jetons;
    QString _fichierJetons;
    nlohmann::ordered_json _tickets = nlohmann::ordered_json::array();
    nlohmann::ordered_json _referentiels;
    // The management records of the pull, the employees' pay among them.
    nlohmann::ordered_json _gestion;
    std::unique_ptr<RapportsDemo> _rapports;
    std::function<void(const ServeurSynchro::OperationRecue &)> _surOperation;
};
