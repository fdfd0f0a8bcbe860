#pragma once

#include "data/resto/resto_commandes_clients_lecture.h"
#include "gestion/service_local.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// A customer order as the page shows it, its articles decoded.
struct CommandeClientVue
{
    QString uuid;
    QString numero;
    QString canal;
    std::optional<QString> tableNumero;
    QString nomClient;
    std::optional<QString> telephone;
    std::optional<QString> note;
    std::vector<LigneCommandeClient> lignes;
    qint64 totalMineur = 0;
    QString statut;
    std::optional<QDateTime> creeLe;
    // "accepter" or "refuser" while that decision waits in the outbox.
    std::optional<QString> decisionEnAttente;
    // False when the stored articles did not read: the order comes without
    // them rather than hiding the others.
    bool lignesLisibles = true;
};

// The orders customers placed with the server, and the staff's decision on
// each new one. A decision only queues its outbox row: the order keeps its
// row and state until the pull brings the server's version.
class CommandesClients : public ServiceLocal
{
public:
    CommandesClients(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    // The server lets this user pull them and their history is loaded.
    bool disponible();
    // Deciding takes a right to sell at the restaurant (or the system
    // group): the view rights show the orders only.
    bool peutTraiter();
    // New orders first, then the newest first (none dated as the epoch).
    std::vector<CommandeClientVue> lister();
    // The decision waiting to be sent, by order uuid; the latest one wins.
    QHash<QString, QString> decisionsEnAttente();
    void accepter(const QString &uuid);
    void refuser(const QString &uuid);

private:
    void _decider(const QString &uuid, TypeOperation type);
};
