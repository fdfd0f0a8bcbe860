#pragma once

#include "data/app_database.h"

// Parking the current basket and taking a parked one back, each in one
// transaction. The basket's global discount lives in the state store.
class PaniersAttente
{
public:
    static constexpr const char *cleRemise = "panier_remise_mineur";

    explicit PaniersAttente(AppDatabase &base);

    // Keeps the basket's lines, in ascending position, as the lines document
    // of a new parked basket, then empties the basket and sets its global
    // discount to 0. The label is trimmed; when nothing remains, "Client "
    // and one more than the number of parked baskets. An empty basket is
    // refused ("panier_vide").
    PanierAttenteLocal mettreEnAttente(const QString &uuid, const QString &libelle, qint64 totalMineur,
                                       qint64 remiseMineur, const QDateTime &maintenant);
    // Puts the parked lines back into the empty basket with their own uuid
    // and position, restores the global discount and deletes the parked
    // basket. Refused when the basket is not empty ("panier_non_vide") or the
    // parked basket is gone ("panier_attente_introuvable"); a document that
    // does not read ("json_invalide") or two lines of one uuid (a constraint
    // error) leave everything as it was.
    void reprendre(const QString &uuid);

private:
    qint64 _compter(const Table &table) const;

    AppDatabase &_base;
    const PanierLignesLocalesTable &_lignes;
    const PaniersAttenteLocauxTable &_paniers;
};
