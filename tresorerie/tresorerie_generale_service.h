#pragma once

#include "data/compta/compta_grand_livre.h"
#include "tresorerie/lectures_tresorerie.h"

#include <QDate>
#include <QDateTime>
#include <QSet>

#include <optional>
#include <vector>

class AppDatabase;

// The read side of the treasury: the balances, movements, requests,
// remittances and entry lines the pull brought, as of the last
// synchronisation. Writes nothing and needs no network; built on the open
// database whenever a page needs it, it holds nothing between calls.
// Database errors reach the caller; nothing else is refused.
class TresorerieGenerale
{
public:
    // Lists and totals stop at this many newest rows.
    static constexpr int limiteListes = 300;

    explicit TresorerieGenerale(AppDatabase &db);

    ResumeTresorerie resume();
    // Newest first.
    std::vector<OperationAValider> operationsEnAttente();
    // The movements of one safe, counter or account, newest first.
    std::vector<MouvementTresorerieLocal> journal(const QString &nature, const QString &uuid);
    // Newest first.
    std::vector<VersementEnregistre> versements();
    // Both days included; a first day after the last gives no line.
    ComptaGrandLivre grandLivre(const QString &compte, const QDate &du, const QDate &au);
    // By account number.
    std::vector<CompteComptable> comptesComptables();

    // Whether each part of the server's data has reached the workstation with
    // its history: an empty table otherwise means "not here", not "none".
    bool tresorerieDisponible();
    bool versementsDisponibles();
    bool comptabiliteDisponible();
    std::optional<QDateTime> misAJourLe();

private:
    QSet<QString> _tablesRecues();

    AppDatabase &_db;
};
