/*
 * Creates, edits, closes and deletes projects through the local context. A call checks the user's
 * right, then the input and the stored project, and only then hands ecriture_projets::operer a
 * payload for the server, a snapshot function and the local change. Reads go through
 * LecturesProjets, which throws the refusal for an unknown project, and refusals are picked from
 * RefusProjets. The undo state is not the row read for the checks: instantane reads it again
 * during the write.
 */
#include "projets/projets_internes.h"

#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "projets/ecriture_projets.h"
#include "projets/lectures_projets.h"
#include "projets/refus_projets.h"

namespace {

using Json = ContexteLocal::Json;
using ecriture_projets::texte;
using ecriture_projets::dateIso;

} // namespace

ProjetsInternes::ProjetsInternes(const ContexteLocal &contexte, const LecturesProjets &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

// Stops at the first broken rule, so an empty name with a negative budget is reported as
// nomProjetRequis. Zero amounts and a single date pass.
void ProjetsInternes::_controler(const ProjetSaisie &saisie)
{
    if (saisie.nom.trimmed().isEmpty())
        throw refusProjets(RefusProjets::nomProjetRequis);
    if (saisie.budgetPrevuMineur < 0 || saisie.revenuPrevuMineur < 0)
        throw refusProjets(RefusProjets::montantsNegatifs);
    if (saisie.dateDebut && saisie.dateFinPrevue && *saisie.dateFinPrevue < *saisie.dateDebut)
        throw refusProjets(RefusProjets::finAvantDebut);
}

QString ProjetsInternes::creer(const ProjetSaisie &saisie)
{
    _contexte.exiger({droits::projets_manage});
    _controler(saisie);
    const Monnaie monnaie = _lectures.monnaie();
    // One uuid for the payload, the snapshot and the row, which must all speak of the same
    // project.
    const QString uuid = _contexte.nouvelUuid();
    const QString nom = saisie.nom.trimmed();
    const std::optional<QString> description = texteNettoye(saisie.description);
    const std::optional<QString> debut = dateIso(saisie.dateDebut);
    const std::optional<QString> finPrevue = dateIso(saisie.dateFinPrevue);

    Json payload = Json::object();
    payload["uuid"] = texte(uuid);
    payload["nom"] = texte(nom);
    payload["description"] = jsonTexte(description);
    // ProjetSaisie carries no client; one can be set afterwards through modifier.
    payload["client_uuid"] = nullptr;
    payload["responsable_uuid"] = jsonTexte(saisie.responsableUuid);
    payload["date_debut"] = jsonTexte(debut);
    payload["date_fin_prevue"] = jsonTexte(finPrevue);
    payload["budget_prevu"] = monnaie.versServeur(saisie.budgetPrevuMineur);
    payload["revenu_prevu"] = monnaie.versServeur(saisie.revenuPrevuMineur);
    const auto &projets = _db.projetsLocaux();
    // The snapshot is passed as a function, not as a row, so that it runs inside the write's
    // transaction.
    ecriture_projets::operer(
        _contexte, types_operation::projet_creer, payload, ecriture_projets::instantane(projets, uuid),
        [&] {
            _db.inserer(projets, ProjetsLocauxCompanion::insert(uuid, nom,
                                                                {.description = description,
                                                                 .clientUuid = std::nullopt,
                                                                 .responsableUuid = saisie.responsableUuid,
                                                                 .dateDebut = debut,
                                                                 .dateFinPrevue = finPrevue,
                                                                 .budgetPrevuMineur = saisie.budgetPrevuMineur,
                                                                 .revenuPrevuMineur = saisie.revenuPrevuMineur}));
        });
    return uuid;
}

// Compares the whole form with the stored project and sends the differences. An optional left
// empty clears the stored value, so the caller must fill in the fields it wants to keep, the
// client included.
void ProjetsInternes::modifier(const QString &uuid, const ProjetSaisie &saisie,
                               const std::optional<QString> &clientUuid)
{
    _contexte.exiger({droits::projets_manage});
    // Tells which fields changed; it plays no part in the undo entry.
    const ProjetLocal avant = _lectures.projetExistant(uuid);
    _controler(saisie);
    const Monnaie monnaie = _lectures.monnaie();
    const QString nom = saisie.nom.trimmed();
    const std::optional<QString> description = texteNettoye(saisie.description);
    const std::optional<QString> debut = dateIso(saisie.dateDebut);
    const std::optional<QString> finPrevue = dateIso(saisie.dateFinPrevue);

    Json champs = Json::object();
    if (nom != avant.nom())
        champs["nom"] = texte(nom);
    if (description != avant.description())
        champs["description"] = jsonTexte(description);
    if (clientUuid != avant.clientUuid())
        champs["client_uuid"] = jsonTexte(clientUuid);
    if (saisie.responsableUuid != avant.responsableUuid())
        champs["responsable_uuid"] = jsonTexte(saisie.responsableUuid);
    // Dates are compared as ISO text, the form the row holds, which is why they were converted
    // above.
    if (debut != avant.dateDebut())
        champs["date_debut"] = jsonTexte(debut);
    if (finPrevue != avant.dateFinPrevue())
        champs["date_fin_prevue"] = jsonTexte(finPrevue);
    // Compared in minor units, so the conversion for the server cannot create or hide a
    // difference.
    if (saisie.budgetPrevuMineur != avant.budgetPrevuMineur())
        champs["budget_prevu"] = monnaie.versServeur(saisie.budgetPrevuMineur);
    if (saisie.revenuPrevuMineur != avant.revenuPrevuMineur())
        champs["revenu_prevu"] = monnaie.versServeur(saisie.revenuPrevuMineur);
    // With nothing changed there is no operation to send and nothing to undo.
    if (champs.empty())
        return;

    const Json payload = {{"uuid", texte(uuid)}, {"champs", champs}};
    const auto &projets = _db.projetsLocaux();
    ecriture_projets::operer(
        _contexte, types_operation::projet_modifier, payload,
        ecriture_projets::instantane(projets, uuid), [&] {
            // All the form's columns are written, including those missing from champs. A value
            // changed by a pull since avant was read is therefore replaced by the form's.
            _db.mettreAJour(projets,
                            ProjetsLocauxCompanion{.nom = nom,
                                                   .description = description,
                                                   .clientUuid = clientUuid,
                                                   .responsableUuid = saisie.responsableUuid,
                                                   .dateDebut = debut,
                                                   .dateFinPrevue = finPrevue,
                                                   .budgetPrevuMineur = saisie.budgetPrevuMineur,
                                                   .revenuPrevuMineur = saisie.revenuPrevuMineur},
                            projets.uuid().egal(uuid));
        });
}

// Changes the status unless the project is closed. The new status is checked before the project is
// read, so an invalid one is reported first.
void ProjetsInternes::changerStatut(const QString &uuid, const QString &statut)
{
    _contexte.exiger({droits::projets_manage});
    const std::optional<ProjetLocalStatut> nouveau = lireProjetLocalStatut(statut);
    if (!nouveau)
        throw refusProjets(RefusProjets::statutInvalide);
    const ProjetLocal avant = _lectures.projetExistant(uuid);
    const std::optional<ProjetLocalStatut> actuel = lireProjetLocalStatut(avant.statut());
    // A stored status that cannot be read is an empty optional, equal to neither value, so such a
    // project counts as open.
    const bool final = actuel == ProjetLocalStatut::termine || actuel == ProjetLocalStatut::annule;
    // From annule, asking for termine is refused, while asking for annule again passes here and
    // returns just below without writing.
    if (final && statut != avant.statut())
        throw refusProjets(RefusProjets::projetClos);
    if (statut == avant.statut())
        return;

    ProjetsLocauxCompanion changement{.statut = statut};
    // The real end is today by the context's clock, and is set for termine alone, not for annule.
    if (nouveau == ProjetLocalStatut::termine)
        changement.dateFinReelle = ecriture_projets::aujourdhui(_contexte);
    const auto &projets = _db.projetsLocaux();
    ecriture_projets::operer(_contexte, types_operation::projet_statut, {{"uuid", texte(uuid)}, {"statut", texte(statut)}},
                             ecriture_projets::instantane(projets, uuid),
                             [&] { _db.mettreAJour(projets, changement, projets.uuid().egal(uuid)); });
}

void ProjetsInternes::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::projets_supprimer});
    // Called for its refusal of an unknown uuid; the row it returns is not needed.
    _lectures.projetExistant(uuid);
    const auto &taches = _db.tachesLocales();
    const auto &mouvements = _db.projetMouvementsLocaux();
    // A single task or movement is enough to keep the project, as these rows hold its uuid. This
    // must come before the write, whose change deletes the project row and does not touch the
    // other two tables.
    if (_db.premier(taches, {.condition = taches.projetUuid().egal(uuid)})
        || _db.premier(mouvements, {.condition = mouvements.projetUuid().egal(uuid)}))
        throw refusProjets(RefusProjets::projetLie);
    const auto &projets = _db.projetsLocaux();
    ecriture_projets::operer(_contexte, types_operation::projet_supprimer, {{"uuid", texte(uuid)}},
                             ecriture_projets::instantane(projets, uuid),
                             [&] { _db.supprimer(projets, projets.uuid().egal(uuid)); });
}
