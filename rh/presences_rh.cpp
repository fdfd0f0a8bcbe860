/*
 * Records an employee's attendance for a day, watches the rows of a day and counts the statuses
 * over a period. A write checks the right, the status and the employee, then settles the row's
 * uuid before handing the operation to the context, because the payload, the snapshot and the
 * local row must all name the same one. The local write itself is left to RhPresences.
 */
#include "rh/presences_rh.h"

#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "data/requete_surveillee.h"
#include "data/rh/rh_presences.h"
#include "data/tresorerie/tresorerie_date_texte.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "rh/lectures_rh.h"
#include "rh/refus_rh.h"

PresencesRh::PresencesRh(const ContexteLocal &contexte, const LecturesRh &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

PresencesRh::Surveillance PresencesRh::observer(const QString &jour,
                                                std::function<void(const std::vector<PresenceLocale> &)> ecouteur) const
{
    const auto &presences = _db.presencesLocales();
    return _db.surveiller(presences, {.condition = presences.datePresence().egal(jour)}, std::move(ecouteur));
}

void PresencesRh::enregistrer(const QString &employeUuid, const QDate &jour, const QString &statut)
{
    _contexte.exiger({droits::rh_presences_manage});
    // The parser of stored statuses is also the check: a text it does not know is refused, and
    // resume can later read back whatever was accepted.
    if (!lirePresenceLocaleStatut(statut))
        throw refusRh(RefusRh::statutPresenceInvalide);
    // Called for its refusal alone; the returned row is dropped, as the employee's status plays no
    // part.
    _lectures.employeExistant(employeUuid);

    const auto &presences = _db.presencesLocales();
    RhPresences registre(_db, presences);
    const auto avant = registre.duJour(employeUuid, jour);
    // A day already recorded keeps its uuid, so the operation updates that row; only a day without
    // one gets a new uuid.
    const QString uuid = avant ? avant->uuid() : _contexte.nouvelUuid();
    // The times and the note, which only the server fills, are left out so
    // that a new status keeps them there as it keeps them here.
    const ContexteLocal::Json payload = {{"uuid", uuid.toStdString()},
                                         {"employe_uuid", employeUuid.toStdString()},
                                         {"date_presence", texteJour(jour).toStdString()},
                                         {"statut", statut.toStdString()}};
    // Both callbacks run when the context calls them, so the snapshot is read then and not here.
    // The uuid given to the register is the one already in the payload: a fresh one would leave
    // the local row and the server's under different keys.
    _contexte.operer(
        types_operation::presence_enregistrer, payload,
        [&] { return std::vector{InstantaneAnnulation::actuelle(presences, uuid)}; },
        [&] { registre.enregistrer(employeUuid, jour, statut, [&] { return uuid; }); });
}

ResumePresences PresencesRh::resume(const QString &employeUuid, const QDate &du, const QDate &au) const
{
    const auto &presences = _db.presencesLocales();
    // Both bounds are included, so the same day given twice sums up that single day. Days without
    // a row count in no total.
    const auto lignes = _db.selectionner(
        presences, {.condition = presences.employeUuid().egal(employeUuid)
                                 && presences.datePresence().superieurOuEgal(texteJour(du))
                                 && presences.datePresence().inferieurOuEgal(texteJour(au))});
    ResumePresences resume;
    for (const PresenceLocale &presence : lignes) {
        const auto statut = lirePresenceLocaleStatut(presence.statut());
        // A stored text outside the known statuses is left out of the totals instead of stopping
        // the summary.
        if (!statut)
            continue;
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
        // A rest day is known but deliberately adds to no counter, so the totals can be fewer than
        // the rows read.
        case PresenceLocaleStatut::repos:
            break;
        }
    }
    return resume;
}
