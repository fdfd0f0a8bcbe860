#pragma once

#include "data/tables/tresorerie.h"
#include "data/tables/tresorerie_mouvements.h"

#include <QString>

#include <optional>
#include <vector>

// What the read side of the treasury gives the pages. Amounts in minor units
// of the base currency, as the server computed them.

struct CoffreEtGuichets
{
    CoffreLocal coffre;
    std::vector<GuichetLocal> guichets;
};

struct ResumeTresorerie
{
    // By name, each with its counters.
    std::vector<CoffreEtGuichets> coffres;
    // By type, then name.
    std::vector<CompteTresorerieLocal> comptes;
    // The totals count the active rows alone; a counter counts whether its
    // safe is known or not.
    qint64 totalCoffres = 0;
    qint64 totalGuichets = 0;
    qint64 totalComptes = 0;

    // Refused by the money arithmetic beyond 64 bits.
    qint64 total() const;
};

// A request waiting for a decision, with the name of its safe or account
// ("—" when that is not on the workstation).
struct OperationAValider
{
    QString caisse;
    OperationTresorerieAttenteLocale operation;
};

// A remittance the server recorded, with the names around it; no cashier nor
// store when its till session is not on the workstation.
struct VersementEnregistre
{
    std::optional<QString> caissier{};
    QString destination;
    std::optional<QString> magasin{};
    VersementLocal versement;
};

// An account used by the entry lines; an empty label when none is known.
struct CompteComptable
{
    QString compte;
    QString libelle;

    bool operator==(const CompteComptable &) const = default;
};
