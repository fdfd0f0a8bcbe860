/*
 * Creates, edits, closes and deletes projects and their movements on behalf of ProjetsService. The
 * methods follow one path: check the right, check the input and the stored rows, build a JSON
 * payload, then give _operer the payload, an undo snapshot and the local change. Whatever can
 * refuse the input comes before _operer, so that a refused call writes nothing. The row read for
 * the checks is also what _snap receives as the state before, with nullopt for a row still to be
 * created.
 */
#include "projets/projets_service.h"

#include "domain/monnaie_de_base.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "projets/projet_exception.h"

namespace {

using Json = ProjetsService::Json;

// A QString is not a type the JSON value takes directly, so it goes through a UTF-8 std::string.
Json texte(const QString &valeur)
{
    return valeur.toStdString();
}

} // namespace

// The rules shared by creation and modification. A budget or revenue of 0 passes, and so does an
// end on the same day as the start; the dates are compared when both are given, so one alone is
// accepted.
void ProjetsService::_controlerProjet(const ProjetSaisie &saisie)
{
    if (saisie.nom.trimmed().isEmpty())
        throw ProjetException(QStringLiteral("Le nom du projet est obligatoire."));
    if (saisie.budgetPrevuMineur < 0 || saisie.revenuPrevuMineur < 0)
        throw ProjetException(QStringLiteral("Les montants ne peuvent pas être négatifs."));
    if (saisie.dateDebut && saisie.dateFinPrevue && *saisie.dateFinPrevue < *saisie.dateDebut)
        throw ProjetException(QStringLiteral("La fin prévue précède le début."));
}

// The uuid is made here and goes into both the payload and the row, so that the two name the same
// project; the caller gets it back.
QString ProjetsService::creerProjet(const ProjetSaisie &saisie)
{
    _exiger({droits::projets_manage});
    _controlerProjet(saisie);
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    const QString uuid = _uuid();
    const QString nom = saisie.nom.trimmed();
    // Cleaned once, before the payload and the row are built, so that both hold the same text.
    const std::optional<QString> description = texteNettoye(saisie.description);
    const std::optional<QString> debut = _dateIso(saisie.dateDebut);
    const std::optional<QString> finPrevue = _dateIso(saisie.dateFinPrevue);

    Json payload = Json::object();
    payload["uuid"] = texte(uuid);
    payload["nom"] = texte(nom);
    payload["description"] = jsonTexte(description);
    // The form has no client, so a project starts without one; modifierProjet takes it as a
    // separate argument.
    payload["client_uuid"] = nullptr;
    payload["responsable_uuid"] = jsonTexte(saisie.responsableUuid);
    payload["date_debut"] = jsonTexte(debut);
    payload["date_fin_prevue"] = jsonTexte(finPrevue);
    payload["budget_prevu"] = monnaie.versServeur(saisie.budgetPrevuMineur);
    payload["revenu_prevu"] = monnaie.versServeur(saisie.revenuPrevuMineur);
    const auto &projets = _db.projetsLocaux();
    _operer(types_operation::projet_creer, payload, {_snap(projets, uuid, std::nullopt)}, [&] {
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

// Sends just the fields that differ from the stored row. The caller must pass the complete form
// and the client, because an empty optional counts as a new value to store, not as a field to
// leave alone.
void ProjetsService::modifierProjet(const QString &uuid, const ProjetSaisie &saisie,
                                    const std::optional<QString> &clientUuid)
{
    _exiger({droits::projets_manage});
    const ProjetLocal avant = _projetExistant(uuid);
    _controlerProjet(saisie);
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    const QString nom = saisie.nom.trimmed();
    const std::optional<QString> description = texteNettoye(saisie.description);
    const std::optional<QString> debut = _dateIso(saisie.dateDebut);
    const std::optional<QString> finPrevue = _dateIso(saisie.dateFinPrevue);

    // Renaming a project and raising its budget gives two keys, nom and budget_prevu; the fields
    // left as they were stay out of the payload.
    Json champs = Json::object();
    // The trimmed name is compared, so spaces added around it do not count as a change.
    if (nom != avant.nom())
        champs["nom"] = texte(nom);
    if (description != avant.description())
        champs["description"] = jsonTexte(description);
    if (clientUuid != avant.clientUuid())
        champs["client_uuid"] = jsonTexte(clientUuid);
    if (saisie.responsableUuid != avant.responsableUuid())
        champs["responsable_uuid"] = jsonTexte(saisie.responsableUuid);
    if (debut != avant.dateDebut())
        champs["date_debut"] = jsonTexte(debut);
    if (finPrevue != avant.dateFinPrevue())
        champs["date_fin_prevue"] = jsonTexte(finPrevue);
    if (saisie.budgetPrevuMineur != avant.budgetPrevuMineur())
        champs["budget_prevu"] = monnaie.versServeur(saisie.budgetPrevuMineur);
    if (saisie.revenuPrevuMineur != avant.revenuPrevuMineur())
        champs["revenu_prevu"] = monnaie.versServeur(saisie.revenuPrevuMineur);
    // Saving an unchanged form ends here, without an operation or an undo entry.
    if (champs.empty())
        return;

    const Json payload = {{"uuid", texte(uuid)}, {"champs", champs}};
    const auto &projets = _db.projetsLocaux();
    _operer(types_operation::projet_modifier, payload, {_snap(projets, uuid, std::optional(avant))}, [&] {
        // Unlike the payload, the row receives all the form's columns; those that did not differ
        // get back the value they had when read.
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

// Moves a project to another status, with termine and annule as end points that cannot be left.
// Between the other statuses no order is imposed.
void ProjetsService::changerStatutProjet(const QString &uuid, const QString &statut)
{
    _exiger({droits::projets_manage});
    const std::optional<ProjetLocalStatut> nouveau = lireProjetLocalStatut(statut);
    // A text that names no known status stops here, before it can reach the row or the payload.
    if (!nouveau)
        throw ProjetException(QStringLiteral("Statut invalide."));
    const ProjetLocal avant = _projetExistant(uuid);
    const std::optional<ProjetLocalStatut> actuel = lireProjetLocalStatut(avant.statut());
    const bool final = actuel == ProjetLocalStatut::termine || actuel == ProjetLocalStatut::annule;
    if (final && statut != avant.statut())
        throw ProjetException(QStringLiteral("Un projet terminé ou annulé ne change plus de statut."));
    // Asking for the current status is accepted and does nothing, even on a closed project, since
    // the refusal above needs a different one.
    if (statut == avant.statut())
        return;

    ProjetsLocauxCompanion changement{.statut = statut};
    // Finishing also records today as the real end; cancelling records no date. The day is set on
    // the local row and is not part of the payload.
    if (nouveau == ProjetLocalStatut::termine)
        changement.dateFinReelle = _aujourdhui();
    const auto &projets = _db.projetsLocaux();
    _operer(types_operation::projet_statut, {{"uuid", texte(uuid)}, {"statut", texte(statut)}},
            {_snap(projets, uuid, std::optional(avant))},
            [&] { _db.mettreAJour(projets, changement, projets.uuid().egal(uuid)); });
}

// Deletes a project that nothing refers to. Tasks and movements name their project by uuid, so
// while one remains the deletion is refused and it has to be removed first.
void ProjetsService::supprimerProjet(const QString &uuid)
{
    _exiger({droits::projets_supprimer});
    const ProjetLocal avant = _projetExistant(uuid);
    const auto &taches = _db.tachesLocales();
    const auto &mouvements = _db.projetMouvementsLocaux();
    // One row is enough to refuse, so premier is asked rather than a whole list; when a task is
    // found the movements are not queried.
    if (_db.premier(taches, {.condition = taches.projetUuid().egal(uuid)})
        || _db.premier(mouvements, {.condition = mouvements.projetUuid().egal(uuid)}))
        throw ProjetException(
            QStringLiteral("Ce projet a des tâches ou des mouvements : il ne peut pas être supprimé."));
    const auto &projets = _db.projetsLocaux();
    _operer(types_operation::projet_supprimer, {{"uuid", texte(uuid)}}, {_snap(projets, uuid, std::optional(avant))},
            [&] { _db.supprimer(projets, projets.uuid().egal(uuid)); });
}

// Books an expense or a receipt dated today. Type, label and amount are checked before the project
// is read, so a bad input is reported even when the project does not exist.
QString ProjetsService::ajouterMouvement(const QString &libelle, qint64 montantMineur, const QString &projetUuid,
                                         const QString &type)
{
    _exiger({droits::projets_finances_manage});
    if (!lireProjetMouvementLocalType(type))
        throw ProjetException(QStringLiteral("Type invalide."));
    const QString libelleNet = libelle.trimmed();
    if (libelleNet.isEmpty())
        throw ProjetException(QStringLiteral("Le libellé est obligatoire."));
    // The amount is in minor units, so 1 is the smallest accepted.
    if (montantMineur < 1)
        throw ProjetException(QStringLiteral("Saisissez un montant positif."));
    const ProjetLocal projet = _projetExistant(projetUuid);
    // A finished project still takes movements, for instance a late invoice; annule is the one
    // status that blocks them.
    if (lireProjetLocalStatut(projet.statut()) == ProjetLocalStatut::annule)
        throw ProjetException(QStringLiteral("Ce projet est annulé."));

    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    const QString uuid = _uuid();
    // Kept in a variable so that the payload and the row carry the same day.
    const QString date = _aujourdhui();
    Json payload = Json::object();
    payload["uuid"] = texte(uuid);
    payload["projet_uuid"] = texte(projetUuid);
    payload["type"] = texte(type);
    payload["libelle"] = texte(libelleNet);
    payload["montant"] = monnaie.versServeur(montantMineur);
    payload["date_mouvement"] = texte(date);
    const auto &mouvements = _db.projetMouvementsLocaux();
    _operer(types_operation::projet_mouvement, payload, {_snap(mouvements, uuid, std::nullopt)}, [&] {
        _db.inserer(mouvements,
                    ProjetMouvementsLocauxCompanion::insert(uuid, projetUuid, type, libelleNet, montantMineur, date));
    });
    return uuid;
}

void ProjetsService::supprimerMouvement(const QString &uuid)
{
    _exiger({droits::projets_finances_manage});
    const auto &mouvements = _db.projetMouvementsLocaux();
    // Read for two reasons: to refuse an unknown uuid, and to give _snap the row that an undo
    // would bring back.
    const std::optional<ProjetMouvementLocal> avant = mouvements.trouver(uuid);
    if (!avant)
        throw ProjetException(QStringLiteral("Mouvement introuvable."));
    _operer(types_operation::projet_mouvement_supprimer, {{"uuid", texte(uuid)}}, {_snap(mouvements, uuid, avant)},
            [&] { _db.supprimer(mouvements, mouvements.uuid().egal(uuid)); });
}
