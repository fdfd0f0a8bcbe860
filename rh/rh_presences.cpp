/*
 * Watches the attendance of a day, records an employee's status for a day and totals the statuses
 * over a period. Recording looks up the row for that employee and day through RhPresences, then
 * changes it or makes a new one within _operer. The watch and the totals only read.
 */
#include "rh/rh_service.h"

#include "data/rh/rh_presences.h"
#include "data/tresorerie/tresorerie_date_texte.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"

// The day is compared as text, so it must be in the form the rows store.
RhService::Surveillance RhService::observerPresences(const QString &jour,
                                                     std::function<void(const std::vector<PresenceLocale> &)> ecouteur)
{
    const auto &presences = _db.presencesLocales();
    return _db.surveiller(presences, {.condition = presences.datePresence().egal(jour)}, std::move(ecouteur));
}

void RhService::enregistrerPresence(const QString &employeUuid, const QDate &jour, const QString &statut)
{
    _exiger({droits::rh_presences_manage});
    // Refused before any read, so an unknown status never reaches the table through here.
    if (!lirePresenceLocaleStatut(statut))
        throw GestionException(QStringLiteral("statut_invalide"), QStringLiteral("Statut de présence invalide."));
    _employeExistant(employeUuid);

    const auto &presences = _db.presencesLocales();
    RhPresences registre(_db, presences);
    const QString texte = texteJour(jour);
    const auto avant = registre.duJour(employeUuid, jour);
    // A second status for the same day keeps the first one's uuid, so the payload names the same
    // row.
    const QString uuid = avant ? avant->uuid() : _uuid();
    // The times and the note, which only the server fills, are left out so
    // that a new status keeps them there as it keeps them here.
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"employe_uuid", employeUuid.toStdString()},
                          {"date_presence", texte.toStdString()},
                          {"statut", statut.toStdString()}};
    // The inner lambda hands the register the uuid already put in the payload; one drawn anew
    // would leave a new row and the payload with different ids.
    _operer(types_operation::presence_enregistrer, payload, {_snap(presences, uuid, avant)},
            [&] { registre.enregistrer(employeUuid, jour, statut, [&] { return uuid; }); });
}

// Both end days are included.
ResumePresences RhService::resumePresences(const QString &employeUuid, const QDate &du, const QDate &au)
{
    const auto &presences = _db.presencesLocales();
    const auto lignes = _db.selectionner(
        presences, {.condition = presences.employeUuid().egal(employeUuid)
                                 && presences.datePresence().superieurOuEgal(texteJour(du))
                                 && presences.datePresence().inferieurOuEgal(texteJour(au))});
    ResumePresences resume;
    for (const PresenceLocale &presence : lignes) {
        const auto statut = lirePresenceLocaleStatut(presence.statut());
        // A row whose status text is not recognised is skipped and does not stop the count.
        if (!statut)
            continue;
        // Each row adds to one counter at most: a late day is not also a present one. Three
        // present, one late and one rest day give presents 3 and retards 1.
        switch (*statut) {
        case PresenceLocaleStatut::present:
            ++resume.presents;
            break;
        case PresenceLocaleStatut::retard:
            ++resume.retards;
            break;
        case PresenceLocaleStatut::absent:
            ++resume.absences;
            break;
        case PresenceLocaleStatut::conge:
            ++resume.joursConge;
            break;
        // Rest days are counted nowhere, so the totals may add up to less than the number of rows.
        case PresenceLocaleStatut::repos:
            break;
        }
    }
    return resume;
}
