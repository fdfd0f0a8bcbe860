#pragma once

#include "data/app_database.h"
#include "data/donnees_serveur.h"
#include "data/lignes_en_attente.h"

#include <QString>

// How one server table reaches its local table: the write of a record and
// the delete of one. The server's table name only selects one of these; it
// never reaches SQL.
struct RegleTable
{
    // False when the record was not written because a pending operation
    // writes the row it would replace.
    using Ecriture = bool (*)(AppDatabase &, const LignesEnAttente &, const QString &uuid, const DonneesServeur &);
    using Suppression = void (*)(AppDatabase &, const QString &uuid);

    const char *nom;
    Ecriture ecrire;
    Suppression supprimer;
    // Its write and its delete are one statement each, its checks all made
    // before it: atomic by itself, it needs no savepoint of its own.
    bool uneInstruction = false;
};

namespace regles {

// The accessor of a generated table on the database, as a template argument.
template<auto table>
const auto &tableDe(AppDatabase &base)
{
    return (base.*table)();
}

// Insert, or update every column the mapping gives of the row of its uuid.
template<auto table, auto mappage>
bool ecrireParUuid(AppDatabase &base, const LignesEnAttente &, const QString &uuid, const DonneesServeur &lu)
{
    base.insererOuMettreAJour(tableDe<table>(base), mappage(uuid, lu));
    return true;
}

template<auto table>
void supprimerParUuid(AppDatabase &base, const QString &uuid)
{
    const auto &t = tableDe<table>(base);
    base.supprimer(t, t.uuid().egal(uuid));
}

// The row, then the rows that hang under it by that column.
template<auto table, auto enfants, auto colonneParent>
void supprimerAvecEnfants(AppDatabase &base, const QString &uuid)
{
    supprimerParUuid<table>(base, uuid);
    const auto &e = tableDe<enfants>(base);
    base.supprimer(e, (e.*colonneParent)().egal(uuid));
}

// The common rule: written and deleted by uuid.
template<auto table, auto mappage>
constexpr RegleTable parUuid(const char *nom)
{
    return {nom, &ecrireParUuid<table, mappage>, &supprimerParUuid<table>, true};
}

inline void neRienSupprimer(AppDatabase &, const QString &) {}

} // namespace regles
