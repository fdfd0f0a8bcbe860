/*
 * Creates, advances and deletes the follow-up entries of a property, pairing each local write with
 * the payload that describes it to the server. The public methods check the right first, then
 * read, refuse and write inside one transaction; a refusal is an exception thrown before anything
 * is written. Each ends with one call to operer, which gets the operation type, the payload, a
 * function listing the snapshots and a function doing the write. A snapshot holds the row as read
 * beforehand, or nullopt when the row is about to be created.
 */
#include "biens/interventions_biens.h"

#include "biens/formes_biens.h"
#include "biens/lectures_biens.h"
#include "biens/refus_biens.h"
#include "biens/statuts_biens.h"
#include "biens/statuts_intervention.h"
#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

namespace {

using Json = ContexteLocal::Json;

// The two kinds with an amount rule of their own: a maintenance may get its amount at a status
// change, an expense must have one from the start.
const QString maintenance = QStringLiteral("maintenance");
const QString depense = QStringLiteral("depense");

// Any kind's closed status closes it, whatever its kind says.
const QStringList statutsClos{statuts_biens::interventionTerminee, statuts_biens::interventionEffectuee,
                              statuts_biens::interventionAnnulee};

} // namespace

InterventionsBiens::InterventionsBiens(const ContexteLocal &contexte, const LecturesBiens &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

InterventionBienLocale InterventionsBiens::_existante(const QString &uuid) const
{
    std::optional<InterventionBienLocale> lue = _db.interventionsBiensLocales().trouver(uuid);
    if (!lue)
        throw refusBiens(RefusBiens::interventionIntrouvable);
    // The row is moved out of the optional; returning *lue alone would copy it.
    return std::move(*lue);
}

QString InterventionsBiens::creer(const InterventionSaisie &saisie)
{
    _contexte.exiger({droits::immobilier_biens_manage});
    // A null pointer means an unknown kind. It must be refused here, since the kind's list of
    // statuses is read through this pointer further down.
    const GenreIntervention *genre = genreIntervention(saisie.genre);
    if (!genre)
        throw refusBiens(RefusBiens::genreInvalide);
    const QString titre = saisie.titre.trimmed();
    if (titre.isEmpty())
        throw refusBiens(RefusBiens::titreRequis);
    // Zero passes for every kind but an expense, so a maintenance can be entered before its cost
    // is known.
    if (saisie.montantMineur < 0)
        throw refusBiens(RefusBiens::montantNegatif);
    if (saisie.genre == depense && saisie.montantMineur < 1)
        throw refusBiens(RefusBiens::depenseSansMontant);
    return _db.transaction([&] {
        // Called only for its refusal when the property is unknown; the row it returns is not
        // used.
        _lectures.bienExistant(saisie.bienUuid);
        const Monnaie monnaie = _lectures.monnaie();
        // The uuid is drawn here so that the payload, the snapshot, the row and the caller all
        // name the same entry.
        const QString uuid = _contexte.nouvelUuid();
        // The first status in the kind's list is the starting one, so the order of that list
        // matters. It is written to the row but is not part of the payload.
        const QString statut = genre->statuts.front();
        const QString jour = formes_biens::dateIso(saisie.date);
        // The optional texts are cleaned once, so the payload and the row carry the same values.
        const auto description = texteNettoye(saisie.description);
        const auto contactNom = texteNettoye(saisie.contactNom);
        const auto contactTelephone = texteNettoye(saisie.contactTelephone);
        // The amount goes out in the form the server expects, while the row below keeps it in
        // minor units.
        const Json payload = {{"uuid", uuid.toStdString()},
                              {"bien_uuid", saisie.bienUuid.toStdString()},
                              {"genre", saisie.genre.toStdString()},
                              {"titre", titre.toStdString()},
                              {"description", jsonTexte(description)},
                              {"montant", monnaie.versServeur(saisie.montantMineur)},
                              {"date_operation", jour.toStdString()},
                              {"contact_nom", jsonTexte(contactNom)},
                              {"contact_telephone", jsonTexte(contactTelephone)}};
        const auto &interventions = _db.interventionsBiensLocales();
        _contexte.operer(
            types_operation::intervention_creer, payload,
            [&] { return std::vector{InstantaneAnnulation::entree(interventions, uuid, std::nullopt)}; },
            [&] {
                _db.inserer(interventions, InterventionsBiensLocalesCompanion::insert(
                                               uuid, saisie.bienUuid, saisie.genre, titre, jour, statut,
                                               {.description = description,
                                                .montantMineur = saisie.montantMineur,
                                                .contactNom = contactNom,
                                                .contactTelephone = contactTelephone}));
            });
        return uuid;
    });
}

void InterventionsBiens::changerStatut(const QString &uuid, const QString &statut,
                                       const std::optional<qint64> &montant)
{
    _contexte.exiger({droits::immobilier_biens_manage});
    _db.transaction([&] {
        const InterventionBienLocale avant = _existante(uuid);
        // The statuses allowed are those of the kind stored on the row, so one that belongs to
        // another kind is refused.
        const GenreIntervention *genre = genreIntervention(avant.genre());
        if (!genre || !genre->statuts.contains(statut))
            throw refusBiens(RefusBiens::statutInterventionInvalide);
        // A closed entry takes no further status, not even the one it already has.
        if (statutsClos.contains(avant.statut()))
            throw refusBiens(RefusBiens::interventionCloturee);
        // No amount counts as 0. The sign is checked for every kind, even those whose amount is
        // dropped next: -5 on a visit is refused, 5 is ignored.
        if (montant.value_or(0) < 0)
            throw refusBiens(RefusBiens::montantNegatif);
        const Monnaie monnaie = _lectures.monnaie();
        const std::optional<qint64> retenu = avant.genre() == maintenance ? montant : std::nullopt;
        Json payload = {{"uuid", uuid.toStdString()}, {"statut", statut.toStdString()}};
        // Without an amount the key is left out and the stored amount stays as it is. A given 0 is
        // an amount like another and replaces the stored one.
        if (retenu)
            payload["montant"] = monnaie.versServeur(*retenu);
        const auto &interventions = _db.interventionsBiensLocales();
        _contexte.operer(
            types_operation::intervention_statut, payload,
            [&] { return std::vector{InstantaneAnnulation::entree(interventions, uuid, std::optional(avant))}; },
            [&] {
                InterventionsBiensLocalesCompanion changement{.statut = statut};
                if (retenu)
                    changement.montantMineur = *retenu;
                _db.mettreAJour(interventions, changement, interventions.uuid().egal(uuid));
            });
    });
}

void InterventionsBiens::supprimer(const QString &uuid)
{
    // Deleting asks for a right of its own, not the one used to create or to change a status.
    _contexte.exiger({droits::immobilier_biens_supprimer});
    _db.transaction([&] {
        const InterventionBienLocale avant = _existante(uuid);
        const auto &interventions = _db.interventionsBiensLocales();
        // The status is not looked at, so a closed entry can be deleted too. The snapshot keeps
        // the whole row, as the payload holds only its uuid.
        _contexte.operer(
            types_operation::intervention_supprimer, Json{{"uuid", uuid.toStdString()}},
            [&] { return std::vector{InstantaneAnnulation::entree(interventions, uuid, std::optional(avant))}; },
            [&] { _db.supprimer(interventions, interventions.uuid().egal(uuid)); });
    });
}
