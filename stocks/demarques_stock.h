#pragma once

#include "gestion/contexte_local.h"
#include "stocks/saisie_livraison.h"

#include <vector>

class ChiffresStock;
class LecturesStock;

// Markdowns: the stock falls at once, never below 0, and each product is
// read again inside the transaction that lowers it.
class DemarquesStock
{
public:
    DemarquesStock(const ContexteLocal &contexte, const LecturesStock &lectures, const ChiffresStock &chiffres);

    // quantiteMilli above 0; a reason of 100 characters at most, as typed.
    QString creer(const QString &produitUuid, qint64 quantiteMilli, const QString &motif);
    // The validated batches still holding goods that have an expiry date,
    // the first to expire first.
    std::vector<EntreePeremption> lotsAPeremption() const;
    // Each batch still holding goods is marked down by what it holds, at most
    // its product's stock as read before; gives how many were.
    int demarquerPerimes(const std::vector<QString> &achatUuids);

private:
    const ContexteLocal &_contexte;
    const LecturesStock &_lectures;
    const ChiffresStock &_chiffres;
    AppDatabase &_db;
};
