/*
 * Carries out the task operations on top of the shared context, which supplies rights, uuids and
 * the clock, and of the project readings, which supply existing rows and the current user. Each
 * method settles its refusals first, then gives ecriture_projets::operer the payload, a snapshot
 * and a lambda holding the row change. Nothing is cached between calls: the task or project
 * concerned is read again each time.
 */
#include "projets/taches_projet.h"

#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "domain/calcul_monnaie.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "projets/avancement_tache.h"
#include "projets/ecriture_projets.h"
#include "projets/lectures_projets.h"
#include "projets/refus_projets.h"

#include <cmath>

namespace {

using Json = ContexteLocal::Json;
using ecriture_projets::dateIso;
using ecriture_projets::texte;

// Hundredths of an hour; none for a duration no form should give: negative,
// not a number, infinite or beyond what a count holds.
std::optional<qint64> centiemesHeure(double heures)
{
    // An infinite or NaN value must be stopped before the multiplication, and NaN would slip past
    // the comparison with 0.
    if (!std::isfinite(heures) || heures < 0)
        return std::nullopt;
    // Half an hour becomes 50. An empty result here means the count does not fit, and creer
    // refuses it like a negative duration.
    return CalculMonnaie::essayerArrondi(heures * 100);
}

} // namespace

// The context and the readings are kept as references, so both must outlive this object. The
// database is the context's own, which keeps the lambdas writing to the same base as the rest of
// the operation.
TachesProjet::TachesProjet(const ContexteLocal &contexte, const LecturesProjets &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

// The order of the checks decides which refusal a form with several mistakes gets: an empty title
// with an unknown priority yields titreRequis.
QString TachesProjet::creer(const TacheSaisie &saisie)
{
    _contexte.exiger({droits::taches_manage});
    const QString titre = saisie.titre.trimmed();
    if (titre.isEmpty())
        throw refusProjets(RefusProjets::titreRequis);
    // The priority is parsed only to validate it; the original text is what is sent and stored.
    if (!lireTacheLocalePriorite(saisie.priorite))
        throw refusProjets(RefusProjets::prioriteInvalide);
    // Only an end strictly before the start is refused, and a single date is never compared.
    if (saisie.dateDebut && saisie.dateEcheance && *saisie.dateEcheance < *saisie.dateDebut)
        throw refusProjets(RefusProjets::echeanceAvantDebut);
    std::optional<qint64> duree;
    // An absent duration skips the conversion and leaves the column empty, whereas a given one
    // that cannot be converted is refused.
    if (saisie.dureeEstimeeHeures) {
        duree = centiemesHeure(*saisie.dureeEstimeeHeures);
        if (!duree)
            throw refusProjets(RefusProjets::dureeInvalide);
    }
    // The project is read only after the form's own values have passed. One that is finished or
    // cancelled takes no further task.
    if (saisie.projetUuid) {
        const auto statut = lireProjetLocalStatut(_lectures.projetExistant(*saisie.projetUuid).statut());
        if (statut == ProjetLocalStatut::termine || statut == ProjetLocalStatut::annule)
            throw refusProjets(RefusProjets::projetFerme);
    }

    // The same uuid names the task in the payload, the snapshot and the row, so it is drawn once
    // and also returned.
    const QString uuid = _contexte.nouvelUuid();
    const std::optional<QString> description = texteNettoye(saisie.description);
    const std::optional<QString> debut = dateIso(saisie.dateDebut);
    const std::optional<QString> echeance = dateIso(saisie.dateEcheance);
    Json payload = Json::object();
    payload["uuid"] = texte(uuid);
    payload["titre"] = texte(titre);
    payload["description"] = jsonTexte(description);
    payload["projet_uuid"] = jsonTexte(saisie.projetUuid);
    payload["responsable_uuid"] = jsonTexte(saisie.responsableUuid);
    payload["priorite"] = texte(saisie.priorite);
    payload["date_debut"] = jsonTexte(debut);
    payload["date_echeance"] = jsonTexte(echeance);
    // Keeps the typed hours, not the rounded count: 0.333 is sent as it is, while the row holds
    // 33.
    payload["duree_estimee_heures"] = saisie.dureeEstimeeHeures ? Json(*saisie.dureeEstimeeHeures) : Json();
    const auto &taches = _db.tachesLocales();
    // The lambda captures the locals by reference, so operer has to call it before creer returns.
    ecriture_projets::operer(
        _contexte, types_operation::tache_creer, payload, ecriture_projets::instantane(taches, uuid),
        [&] {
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

// The request's form is checked before the task is read, and the right comes last because it
// depends on that task.
void TachesProjet::avancer(const QString &uuid, const std::optional<QString> &statut,
                           const std::optional<qint64> &progression)
{
    if (!statut && !progression)
        throw refusProjets(RefusProjets::avancementVide);
    if (statut && !lireTacheLocaleStatut(*statut))
        throw refusProjets(RefusProjets::statutInvalide);
    // The range is inclusive, so 0 and 100 are both valid requests.
    if (progression && (*progression < 0 || *progression > 100))
        throw refusProjets(RefusProjets::progressionInvalide);
    // This copy serves twice: its assignee settles the right, and its status and progress are the
    // starting point of the change.
    const TacheLocale avant = _lectures.tacheExistante(uuid);
    // The assignee moves his own task without any right.
    const bool sienne = avant.responsableUuid() && avant.responsableUuid() == _lectures.utilisateurCourant();
    // An unassigned task is never the user's own, even when no current user is known, because the
    // test above first requires an assignee.
    if (!sienne)
        _contexte.exiger({droits::taches_manage});

    // The leading :: is needed: inside the class, the plain name finds this method and hides the
    // free function that computes the new pair.
    const AvancementTache apres = ::avancer({avant.statut(), avant.progression()}, statut, progression);
    Json payload = {{"uuid", texte(uuid)}};
    // Only what the caller gave enters the payload. A request for progress 40 sends "progression"
    // alone beside the uuid, even if the computed status is written to the row too.
    if (statut)
        payload["statut"] = texte(*statut);
    if (progression)
        payload["progression"] = *progression;
    const auto &taches = _db.tachesLocales();
    ecriture_projets::operer(
        _contexte, types_operation::tache_avancer, payload,
        ecriture_projets::instantane(taches, uuid), [&] {
            // Both columns are written whichever one was requested, so the pair computed above
            // stays consistent in the row.
            _db.mettreAJour(taches, TachesLocalesCompanion{.statut = apres.statut, .progression = apres.progression},
                            taches.uuid().egal(uuid));
        });
}

void TachesProjet::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::taches_supprimer});
    // Called for its refusal alone, before any operation is recorded; the row it returns is not
    // needed, as the snapshot takes only the table and the uuid.
    _lectures.tacheExistante(uuid);
    const auto &taches = _db.tachesLocales();
    ecriture_projets::operer(_contexte, types_operation::tache_supprimer, {{"uuid", texte(uuid)}},
                             ecriture_projets::instantane(taches, uuid),
                             [&] { _db.supprimer(taches, taches.uuid().egal(uuid)); });
}

QString TachesProjet::commenter(const QString &tacheUuid, const QString &texteSaisi)
{
    _contexte.exiger({droits::taches_view, droits::taches_manage});
    // The trimmed text is the one tested, sent and stored, so surrounding blanks never reach the
    // comment.
    const QString net = texteSaisi.trimmed();
    if (net.isEmpty())
        throw refusProjets(RefusProjets::commentaireVide);
    // Checks that the task is there before a uuid is drawn for its comment.
    _lectures.tacheExistante(tacheUuid);

    const QString uuid = _contexte.nouvelUuid();
    // The name is copied into the comment as it stands now, and is empty when the local state has
    // none.
    const QString auteur = _db.lireEtat(QStringLiteral("utilisateur_nom")).value_or(QString());
    // The context's clock is used rather than the system's directly, and the conversion to UTC
    // makes the text end in "Z".
    const QString creeLe = _contexte.maintenant().toUTC().toString(Qt::ISODate);
    Json payload = Json::object();
    payload["uuid"] = texte(uuid);
    payload["tache_uuid"] = texte(tacheUuid);
    payload["texte"] = texte(net);
    const auto &commentaires = _db.tacheCommentairesLocaux();
    // Author and time appear only in the local row; the payload identifies the comment, its task
    // and its text.
    ecriture_projets::operer(
        _contexte, types_operation::tache_commenter, payload,
        ecriture_projets::instantane(commentaires, uuid), [&] {
            _db.inserer(commentaires, TacheCommentairesLocauxCompanion::insert(
                                          uuid, tacheUuid, net, {.auteurNom = auteur, .creeLe = creeLe}));
        });
    return uuid;
}
