/*
 * Keeps the attendance rows keyed by employee and day, for entries made on the workstation and
 * rows sent by the server. Both writers go through the same full-row upsert by uuid, so each must
 * first settle which uuid owns the day: one reuses the uuid found, the other deletes competing
 * rows. That step and the write share a transaction.
 */
#include "data/rh/rh_presences.h"

#include "data/base_de_donnees.h"
#include "data/tresorerie/tresorerie_date_texte.h"

RhPresences::RhPresences(BaseDeDonnees &base, const PresencesLocalesTable &table)
    : _base(base)
    , _table(table)
{
}

std::optional<PresenceLocale> RhPresences::duJour(const QString &employeUuid, const QDate &jour) const
{
    return _duJour(employeUuid, texteJour(jour));
}

RhPresences::Ecriture RhPresences::enregistrer(const QString &employeUuid, const QDate &jour, const QString &statut,
                                               const std::function<QString()> &nouvelUuid)
{
    // The same text serves for the look-up and for the stored column, which are compared by plain
    // equality.
    const QString texte = texteJour(jour);
    return _base.transaction([&] {
        // Read before the write, which would replace these values; nouvelUuid is called only when
        // the day has no row.
        auto avant = _duJour(employeUuid, texte);
        PresenceLocale apres({.uuid = avant ? avant->uuid() : nouvelUuid(),
                              .employeUuid = employeUuid,
                              .datePresence = texte,
                              .statut = statut,
                              .heureArrivee = avant ? avant->heureArrivee() : std::nullopt,
                              .heureDepart = avant ? avant->heureDepart() : std::nullopt,
                              .note = avant ? avant->note() : std::nullopt});
        _ecrire(apres);
        return Ecriture{std::move(avant), std::move(apres)};
    });
}

void RhPresences::appliquerServeur(const PresenceLocale &ligne)
{
    _base.transaction([&] {
        // If the workstation holds the day under uuid A and the server sends it under B, A is
        // deleted and B inserted. A row already under B is spared here and overwritten by the
        // upsert.
        _base.supprimer(_table, _table.employeUuid().egal(ligne.employeUuid())
                                    && _table.datePresence().egal(ligne.datePresence())
                                    && _table.uuid().different(ligne.uuid()));
        _ecrire(ligne);
    });
}

std::optional<PresenceLocale> RhPresences::_duJour(const QString &employeUuid, const QString &jour) const
{
    // By rowid, so that a day held twice after all still reads one row.
    return _base.premier(
        _table, {.condition = _table.employeUuid().egal(employeUuid) && _table.datePresence().egal(jour),
                 .ordre = {{QStringLiteral("rowid"), false}}});
}

void RhPresences::_ecrire(const PresenceLocale &ligne)
{
    // Optional columns are passed even when null, so a caller that wants to keep a time or note
    // must copy it into the row first.
    _base.insererOuMettreAJour(_table, PresencesLocalesCompanion::insert(ligne.uuid(), ligne.employeUuid(),
                                                                         ligne.datePresence(),
                                                                         {.statut = ligne.statut(),
                                                                          .heureArrivee = ligne.heureArrivee(),
                                                                          .heureDepart = ligne.heureDepart(),
                                                                          .note = ligne.note()}));
}
