/*
 * Creates, advances, deletes and comments tasks in the local database. Each operation finishes its
 * checks before it prepares a JSON payload, then hands the operation's type, that payload, a
 * snapshot of the row concerned and a writing lambda to _operer. The payload and the row are
 * filled separately and can differ: a duration travels in hours but is stored in hundredths, and a
 * comment's author and time go to the row alone.
 */
#include "projets/projets_service.h"

#include "domain/calcul_monnaie.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "projets/avancement_tache.h"
#include "projets/projet_exception.h"

#include <cmath>

namespace {

using Json = ProjetsService::Json;

// The JSON library expects UTF-8 in its strings, which is what toStdString gives, so accented text
// goes through intact.
Json texte(const QString &valeur)
{
    return valeur.toStdString();
}

// Hundredths of an hour; none for a duration no form should give: negative,
// not a number, infinite or beyond what a count holds.
std::optional<qint64> centiemesHeure(double heures)
{
    // Finiteness is tested explicitly because a NaN compares false with 0 and would pass the
    // second test alone.
    if (!std::isfinite(heures) || heures < 0)
        return std::nullopt;
    // 1.25 hours gives 125. The product can still be too large for a qint64 although the input was
    // finite, hence the optional result.
    return CalculMonnaie::essayerArrondi(heures * 100);
}

} // namespace

// Checks run from the right to the input, then to the project's state, and the first failure ends
// the call. The uuid is drawn only once all have passed.
QString ProjetsService::creerTache(const TacheSaisie &saisie)
{
    _exiger({droits::taches_manage});
    // Trimming comes before the emptiness test, so a title made of spaces is refused, and the
    // trimmed form is what gets sent and stored.
    const QString titre = saisie.titre.trimmed();
    if (titre.isEmpty())
        throw ProjetException(QStringLiteral("Le titre de la tâche est obligatoire."));
    if (!lireTacheLocalePriorite(saisie.priorite))
        throw ProjetException(QStringLiteral("Priorité invalide."));
    // The dates are compared only when both are given; a task due the day it starts is accepted.
    if (saisie.dateDebut && saisie.dateEcheance && *saisie.dateEcheance < *saisie.dateDebut)
        throw ProjetException(QStringLiteral("L'échéance précède le début."));
    // Stays empty when no duration was typed, which keeps "not estimated" distinct from 0 in the
    // row.
    std::optional<qint64> duree;
    if (saisie.dureeEstimeeHeures) {
        duree = centiemesHeure(*saisie.dureeEstimeeHeures);
        if (!duree)
            throw ProjetException(QStringLiteral("La durée estimée doit être un nombre d'heures positif."));
    }
    // A free task skips this block, since it has no project whose status could forbid it.
    if (saisie.projetUuid) {
        const auto statut = lireProjetLocalStatut(_projetExistant(*saisie.projetUuid).statut());
        if (statut == ProjetLocalStatut::termine || statut == ProjetLocalStatut::annule)
            throw ProjetException(QStringLiteral("Ce projet est terminé ou annulé : on n'y ajoute plus de tâche."));
    }

    const QString uuid = _uuid();
    const std::optional<QString> description = texteNettoye(saisie.description);
    const std::optional<QString> debut = _dateIso(saisie.dateDebut);
    const std::optional<QString> echeance = _dateIso(saisie.dateEcheance);
    Json payload = Json::object();
    payload["uuid"] = texte(uuid);
    payload["titre"] = texte(titre);
    payload["description"] = jsonTexte(description);
    payload["projet_uuid"] = jsonTexte(saisie.projetUuid);
    payload["responsable_uuid"] = jsonTexte(saisie.responsableUuid);
    payload["priorite"] = texte(saisie.priorite);
    payload["date_debut"] = jsonTexte(debut);
    payload["date_echeance"] = jsonTexte(echeance);
    // Sends the hours as typed, or null when there are none: 1.5 leaves as 1.5 here while the row
    // below receives 150.
    payload["duree_estimee_heures"] = saisie.dureeEstimeeHeures ? Json(*saisie.dureeEstimeeHeures) : Json();
    const auto &taches = _db.tachesLocales();
    // No row exists yet under this uuid, so the snapshot is given nullopt as its earlier state.
    // The lambda borrows the local variables by reference and must therefore run before this
    // method returns.
    _operer(types_operation::tache_creer, payload, {_snap(taches, uuid, std::nullopt)}, [&] {
        _db.inserer(taches, TachesLocalesCompanion::insert(uuid, titre,
                                                           {.projetUuid = saisie.projetUuid,
                                                            .description = description,
                                                            .responsableUuid = saisie.responsableUuid,
                                                            .priorite = saisie.priorite,
                                                            .dateDebut = debut,
                                                            .dateEcheance = echeance,
                                                            .dureeEstimeeCentiemes = duree}));
    });
    return uuid;
}

void ProjetsService::avancerTache(const QString &uuid, const std::optional<QString> &statut,
                                  const std::optional<qint64> &progression)
{
    // One of the two is enough, and both may come together.
    if (!statut && !progression)
        throw ProjetException(QStringLiteral("Indiquez un statut ou une progression."));
    if (statut && !lireTacheLocaleStatut(*statut))
        throw ProjetException(QStringLiteral("Statut invalide."));
    // Both bounds are allowed: 0 and 100 pass, -1 and 101 are refused.
    if (progression && (*progression < 0 || *progression > 100))
        throw ProjetException(QStringLiteral("La progression va de 0 à 100."));
    // The row has to be read before the right is checked, because its assignee decides whether a
    // right is needed at all. A task without an assignee belongs to nobody, so it always takes the
    // right.
    const TacheLocale avant = _tacheExistante(uuid);
    // The assignee moves his own task without any right.
    const bool sienne = avant.responsableUuid() && avant.responsableUuid() == _utilisateurCourant();
    if (!sienne)
        _exiger({droits::taches_manage});

    // Status and progress are worked out together from the current pair and the request, so giving
    // one may also move the other.
    const AvancementTache apres = avancer({avant.statut(), avant.progression()}, statut, progression);
    Json payload = {{"uuid", texte(uuid)}};
    // Absent values are left out of the payload rather than sent as null. With only a status
    // given, it holds "uuid" and "statut", although the row below gets both columns.
    if (statut)
        payload["statut"] = texte(*statut);
    if (progression)
        payload["progression"] = *progression;
    const auto &taches = _db.tachesLocales();
    // The snapshot is made from the row as read above, before the update replaces its values.
    _operer(types_operation::tache_avancer, payload, {_snap(taches, uuid, std::optional(avant))}, [&] {
        _db.mettreAJour(taches, TachesLocalesCompanion{.statut = apres.statut, .progression = apres.progression},
                        taches.uuid().egal(uuid));
    });
}

void ProjetsService::supprimerTache(const QString &uuid)
{
    _exiger({droits::taches_supprimer});
    // Read before the deletion, since the snapshot needs the row's content.
    const TacheLocale avant = _tacheExistante(uuid);
    const auto &taches = _db.tachesLocales();
    _operer(types_operation::tache_supprimer, {{"uuid", texte(uuid)}}, {_snap(taches, uuid, std::optional(avant))},
            [&] { _db.supprimer(taches, taches.uuid().egal(uuid)); });
}

QString ProjetsService::commenter(const QString &tacheUuid, const QString &texteSaisi)
{
    _exiger({droits::taches_view, droits::taches_manage});
    const QString net = texteSaisi.trimmed();
    if (net.isEmpty())
        throw ProjetException(QStringLiteral("Écrivez votre commentaire."));
    // The result is dropped: the call is there to stop a comment on a task that cannot be found.
    _tacheExistante(tacheUuid);

    const QString uuid = _uuid();
    // The author becomes an empty string when the local state holds no user name.
    const QString auteur = _db.lireEtat(QStringLiteral("utilisateur_nom")).value_or(QString());
    // Converted before formatting, so the text ends in "Z": 14:00 at two hours ahead of UTC is
    // kept as 12:00.
    const QString creeLe = _horloge().toUTC().toString(Qt::ISODate);
    Json payload = Json::object();
    payload["uuid"] = texte(uuid);
    payload["tache_uuid"] = texte(tacheUuid);
    payload["texte"] = texte(net);
    const auto &commentaires = _db.tacheCommentairesLocaux();
    _operer(types_operation::tache_commenter, payload, {_snap(commentaires, uuid, std::nullopt)}, [&] {
        _db.inserer(commentaires, TacheCommentairesLocauxCompanion::insert(
                                      uuid, tacheUuid, net, {.auteurNom = auteur, .creeLe = creeLe}));
    });
    return uuid;
}
