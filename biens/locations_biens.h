#pragma once

#include "biens/location_saisie.h"
#include "data/app_database.h"
#include "gestion/contexte_local.h"

class LecturesBiens;

// The leases of the properties and their rent schedules.
class LocationsBiens
{
public:
    LocationsBiens(const ContexteLocal &contexte, const LecturesBiens &lectures);

    // A lease, its whole rent schedule at once, and the property let.
    QString louer(const LocationSaisie &saisie);
    // Removes the instalments due after today that received nothing.
    void resilier(const QString &uuid);
    void payerEcheance(const QString &uuid, qint64 montant);

private:
    // The driver, the property, the customer, then the amounts, the due day
    // and the dates, in that order.
    void _controler(const LocationSaisie &saisie, const BienLocal &bien) const;

    const ContexteLocal &_contexte;
    const LecturesBiens &_lectures;
    AppDatabase &_db;
};
