#pragma once

#include "resto/bon_cuisine.h"

#include <optional>

class AppDatabase;
class ContexteLocal;
class LecturesResto;

// The kitchen: batches sent, the order's kitchen states, a batch's ticket.
class CuisineResto
{
public:
    CuisineResto(const ContexteLocal &contexte, const LecturesResto &lectures);

    // Sends the order's lines in progress that the kitchen has not had yet as
    // its next batch and gives that batch's ticket; none, with nothing
    // written, when nothing was left to send.
    std::optional<BonCuisine> envoyer(const QString &commandeUuid);
    // "pret", "servi" or "a_encaisser" for the whole order, which moves its
    // table along; refused once the order is paid or cancelled.
    void changerStatut(const QString &commandeUuid, const QString &etape);
    // The ticket of one batch: its lines whatever became of them since.
    BonCuisine bon(const QString &commandeUuid, qint64 numeroLot) const;

private:
    const ContexteLocal &_contexte;
    const LecturesResto &_lectures;
    AppDatabase &_db;
};
