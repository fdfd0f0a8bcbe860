#pragma once

#include "gestion/contexte_local.h"

#include <QDateTime>

#include <optional>
#include <vector>

// Inventory mandates live on the server: the workstation only queues its
// request, decision or closing, and the new state comes back with the pull.
class MandatsInventaire
{
public:
    using Json = ContexteLocal::Json;

    struct Vue
    {
        QString uuid{};
        // None for a request the server does not know yet.
        std::optional<QString> code{};
        QString dateDebut{};
        QString dateFin{};
        std::optional<QString> motif{};
        QString statut{};
        std::optional<QString> compteurNom{};
        qint64 valeurStockMineur = 0;
        qint64 ecartPositifMineur = 0;
        qint64 ecartNegatifMineur = 0;
        // The last action still waiting for the server: "Demande",
        // "Validation", "Refus" or "Cloture".
        std::optional<QString> enAttente{};
    };
    struct Compteur
    {
        QString nom{};
        QString uuid{};
    };

    explicit MandatsInventaire(const ContexteLocal &contexte);

    bool peutDemander() const;
    bool peutValider() const;
    // The server lets this user pull the mandates and their history is loaded.
    bool disponibles() const;
    // The requests not on the server yet, newest first, then the rows.
    std::vector<Vue> mandats() const;
    // The active users, by name.
    std::vector<Compteur> compteurs() const;
    QString demander(const std::optional<QString> &compteurUuid, const QDateTime &debut, const QDateTime &fin,
                     const QString &motif);
    void decider(const QString &uuid, bool valider);
    void cloturer(const QString &uuid);

private:
    const ContexteLocal &_contexte;
    AppDatabase &_db;
};
