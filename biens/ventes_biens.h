#pragma once

#include "gestion/contexte_local.h"

#include <optional>

class LecturesBiens;

// The sale of a property to a customer and its payments.
class VentesBiens
{
public:
    VentesBiens(const ContexteLocal &contexte, const LecturesBiens &lectures);

    // Only an available property; the advance, 0 to the price, is its first
    // payment, so a sale paid in full is settled at once.
    QString vendre(const QString &bienUuid, const QString &clientUuid, qint64 prix, qint64 avance,
                   const std::optional<QString> &notes);
    // At most what remains to pay.
    void payer(const QString &uuid, qint64 montant);
    // Only a sale that received nothing; the property sold is available again.
    void annuler(const QString &uuid);

private:
    const ContexteLocal &_contexte;
    const LecturesBiens &_lectures;
    AppDatabase &_db;
};
