#pragma once

#include "data/app_database.h"

class ContexteCaisse;

// The cancellation of a valid sale of any session, with the reason given.
class AnnulationVente
{
public:
    explicit AnnulationVente(ContexteCaisse &contexte);

    // No reason when blank. Its outflows the server has not counted go at
    // once, so that the stock shown rises; if the server refuses
    // "vente.annuler", its undo gives back the sale's state and those
    // outflows.
    void annuler(const QString &venteUuid, const QString &motif);

private:
    ContexteCaisse &_contexte;
    AppDatabase &_db;
};
