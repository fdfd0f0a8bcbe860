#pragma once

#include "data/app_database.h"
#include "resto/motif_choisi.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class ContexteLocal;

// The dining room's records the use cases read, each read anew at every
// call, their undo entries, the refusal when one that must exist does not,
// and the checks and row writes several use cases share.
class LecturesResto
{
public:
    using Json = nlohmann::ordered_json;

    explicit LecturesResto(const ContexteLocal &contexte);

    std::optional<TableRestoLocale> table(const QString &uuid) const;
    TableRestoLocale tableExistante(const QString &uuid) const;
    // The order's table; none for a take-away order.
    std::optional<TableRestoLocale> tableDe(const CommandeRestoLocale &commande) const;
    std::optional<CommandeRestoLocale> commande(const QString &uuid) const;
    CommandeRestoLocale commandeExistante(const QString &uuid) const;
    CommandeRestoLigneLocale ligneExistante(const QString &uuid) const;
    // Every line of the order, whatever its state, in no particular order.
    std::vector<CommandeRestoLigneLocale> lignes(const QString &commandeUuid) const;
    // The table's order "encours" or "attente", or none.
    std::optional<CommandeRestoLocale> commandeActiveDeTable(const QString &tableUuid) const;
    // The table's first pending or confirmed booking from today on.
    std::optional<ReservationLocale> reservationAVenir(const QString &tableUuid) const;

    // The order's undo entry as it stands now; "ligne" null before it exists.
    Json snapCommande(const QString &commandeUuid) const;
    // The row as the checks read it.
    Json snapTable(const TableRestoLocale &table) const;
    Json snapLigne(const CommandeRestoLigneLocale &ligne) const;
    // The line's, its order's, then its table's when it has one.
    std::vector<Json> snapsLigne(const CommandeRestoLigneLocale &ligne, const std::optional<TableRestoLocale> &table) const;

    // Only an order "encours" passes.
    static void exigerModifiable(const CommandeRestoLocale &commande);
    // Refuses a table booked from today on.
    void refuserSiReservee(const QString &tableUuid) const;

    // The payload's reason keys and the reason's text.
    struct Motif
    {
        Json cles = Json::object();
        QString texte;
    };
    // An active reason from the list, "autre" with its detail, or the text
    // typed freely; an empty text when none was given.
    Motif motif(const MotifChoisi &choisi) const;

    // Nothing for a take-away order's none; a table no row has is no error.
    void ecrireStatutTable(const std::optional<QString> &tableUuid, const QString &statut) const;
    void recalculerTotal(const QString &commandeUuid) const;

private:
    const ContexteLocal &_contexte;
    AppDatabase &_db;
};
