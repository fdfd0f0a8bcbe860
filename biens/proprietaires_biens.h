#pragma once

#include "biens/proprietaire_saisie.h"
#include "biens/solde_proprietaire.h"
#include "gestion/contexte_local.h"

#include <QDate>

#include <optional>

class LecturesBiens;

// The owners of the properties the agency manages, what they are owed and
// their payouts.
class ProprietairesBiens
{
public:
    ProprietairesBiens(const ContexteLocal &contexte, const LecturesBiens &lectures);

    QString creer(const ProprietaireSaisie &saisie);
    void modifier(const QString &uuid, const ProprietaireSaisie &saisie);
    // Refused while a property or a payout names the owner.
    void supprimer(const QString &uuid);
    // The rents count for the owner who held the property on their due day.
    SoldeProprietaire solde(const QString &uuid) const;
    // At most what the owner is owed.
    QString reverser(const QString &proprietaireUuid, qint64 montant, const QDate &date,
                     const std::optional<QString> &modePaiement);

private:
    const ContexteLocal &_contexte;
    const LecturesBiens &_lectures;
    AppDatabase &_db;
};
