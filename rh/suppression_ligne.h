#pragma once

#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "gestion/contexte_local.h"
#include "rh/refus_rh.h"

// The deletion of one row by its uuid with its outbox operation, the row as
// it stands in the undo snapshot; refused with absente when there is none.
// The caller has checked the rights.
template<class T>
void supprimerLigne(const ContexteLocal &contexte, TypeOperation type, const T &table, const QString &uuid,
                    RefusRh absente)
{
    if (!table.trouver(uuid))
        throw refusRh(absente);
    contexte.operer(
        type, {{"uuid", uuid.toStdString()}}, [&] { return std::vector{InstantaneAnnulation::actuelle(table, uuid)}; },
        [&] { contexte.base().supprimer(table, table.uuid().egal(uuid)); });
}
