#pragma once

#include "biens/refus_biens.h"
#include "gestion/contexte_local.h"

#include <QDate>

#include <functional>
#include <optional>

class LecturesBiens;

// The bookings of a property for a period, waiting, then granted or
// cancelled.
class ReservationsBiens
{
public:
    ReservationsBiens(const ContexteLocal &contexte, const LecturesBiens &lectures);

    // Both days included; refused over a booking waiting or granted.
    QString creer(const QString &bienUuid, const QString &clientUuid, const QDate &debut, const QDate &fin,
                  qint64 acompte, const std::optional<QString> &notes);
    void valider(const QString &uuid);
    void annuler(const QString &uuid);

private:
    // Whether a booking waiting or granted holds a day of the period, both
    // days included (YYYY-MM-DD).
    bool _chevauche(const QString &bienUuid, const QString &premier, const QString &dernier) const;
    // refus: when the stored status does not permit the change.
    void _changerStatut(const QString &uuid, TypeOperation type, const QString &statut, const QStringList &codes,
                        RefusBiens refus, const std::function<bool(const QString &)> &permis);

    const ContexteLocal &_contexte;
    const LecturesBiens &_lectures;
    AppDatabase &_db;
};
