/*
 * Records leave requests, their decisions and cancellations, and works out an employee's balance
 * from the stored rows. Each write checks the right and the business rules first, then gives the
 * context one operation with its payload, its undo snapshot and the local change. The status
 * drives the rest: a leave asked for or approved blocks overlapping requests, can be cancelled
 * and, when it is annual, counts in the balance, while a refused or cancelled one does none of
 * these. The number of days is fixed when the request is made and is summed later as stored.
 */
#include "rh/conges_rh.h"

#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "data/requete_surveillee.h"
#include "data/rh/rh_jours_ouvrables.h"
#include "data/tresorerie/tresorerie_date_texte.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "rh/lectures_rh.h"
#include "rh/refus_rh.h"

namespace {

using Json = nlohmann::ordered_json;

const QString demande = texteDe(CongeLocalStatut::demande);
const QString approuve = texteDe(CongeLocalStatut::approuve);
const QString annule = texteDe(CongeLocalStatut::annule);
const QString refuse = texteDe(CongeLocalStatut::refuse);
const QString annuel = texteDe(CongeLocalTypeConge::annuel);

std::string texteJson(const QString &texte)
{
    return texte.toStdString();
}

// Shared by the one-off list and the watch, so both give the same employees in the same order.
Selection actifs(const EmployesLocauxTable &employes)
{
    return {.condition = employes.statut().egal(texteDe(EmployeLocalStatut::actif)),
            .ordre = {{QStringLiteral("rowid"), false}}};
}

} // namespace

CongesRh::CongesRh(const ContexteLocal &contexte, const LecturesRh &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

std::vector<EmployeLocal> CongesRh::employesActifs() const
{
    return _db.selectionner(_db.employesLocaux(), actifs(_db.employesLocaux()));
}

CongesRh::Surveillance CongesRh::observerEmployesActifs(std::function<void(const std::vector<EmployeLocal> &)> ecouteur) const
{
    return _db.surveiller(_db.employesLocaux(), actifs(_db.employesLocaux()), std::move(ecouteur));
}

CongesRh::Surveillance CongesRh::observer(std::function<void(const std::vector<CongeLocal> &)> ecouteur,
                                          const std::optional<QString> &employeUuid) const
{
    const auto &conges = _db.congesLocaux();
    // The rowid settles the order of leaves that start on the same day.
    Selection selection{.ordre = {conges.dateDebut().decroissant(), {QStringLiteral("rowid"), false}}};
    if (employeUuid)
        selection.condition = conges.employeUuid().egal(*employeUuid);
    return _db.surveiller(conges, selection, std::move(ecouteur));
}

// The checks run before a uuid is drawn or an operation is made, so a refused request leaves
// nothing behind.
QString CongesRh::demander(const QString &employeUuid, const QString &typeConge, const QDate &debut, const QDate &fin,
                           const QString &motif)
{
    _contexte.exiger({droits::rh_conges_manage});
    if (!lireCongeLocalTypeConge(typeConge))
        throw refusRh(RefusRh::typeCongeInvalide);
    // A status text that matches no known value reads as empty, which differs from active, so that
    // employee is refused as well.
    if (lireEmployeLocalStatut(_lectures.employeExistant(employeUuid).statut()) != EmployeLocalStatut::actif)
        throw refusRh(RefusRh::employeInactif);
    if (fin < debut)
        throw refusRh(RefusRh::finAvantDebut);
    // Counted once here for the stored row; solde adds up this number without counting the dates
    // again. A range made up of days off gives less than 1 and is refused.
    const qint64 jours = joursOuvrables(debut, fin);
    if (jours < 1)
        throw refusRh(RefusRh::aucunJourOuvrable);

    const auto &conges = _db.congesLocaux();
    const QString premier = texteJour(debut);
    const QString dernier = texteJour(fin);
    // Two ranges overlap when each starts no later than the other ends. With a stored leave from
    // the 10th to the 14th, a request from the 14th to the 16th of that month is refused, because
    // 10 <= 16 and 14 >= 14. One from the 15th passes, because 14 >= 15 fails. The text comparison
    // works because year, month and day come in that order at fixed widths.
    const bool chevauche =
        _db.premier(conges, {.condition = conges.employeUuid().egal(employeUuid)
                                          && conges.statut().dans({demande, approuve})
                                          && conges.dateDebut().inferieurOuEgal(dernier)
                                          && conges.dateFin().superieurOuEgal(premier)})
            .has_value();
    if (chevauche)
        throw refusRh(RefusRh::congeChevauchant);

    const QString uuid = _contexte.nouvelUuid();
    // Cleaned once, so the payload and the local row hold the same reason.
    const auto nettoye = texteNettoye(motif);
    const Json payload = {{"uuid", texteJson(uuid)},         {"employe_uuid", texteJson(employeUuid)},
                          {"type_conge", texteJson(typeConge)}, {"date_debut", texteJson(premier)},
                          {"date_fin", texteJson(dernier)},  {"motif", jsonTexte(nettoye)}};
    const auto ligne = CongesLocauxCompanion::insert(
        uuid, employeUuid, premier, dernier, {.typeConge = typeConge, .nombreJours = jours, .motif = nettoye});
    // The snapshot pairs the new uuid with no row, since the leave does not exist before this
    // operation.
    _contexte.operer(
        types_operation::conge_demander, payload,
        [&] { return std::vector{InstantaneAnnulation::entree(conges, uuid, std::nullopt)}; },
        [&] { _db.inserer(conges, ligne); });
    return uuid;
}

CongeLocal CongesRh::_existant(const QString &uuid) const
{
    auto conge = _db.congesLocaux().trouver(uuid);
    if (!conge)
        throw refusRh(RefusRh::congeIntrouvable);
    return std::move(*conge);
}

void CongesRh::decider(const QString &uuid, bool approuver)
{
    _contexte.exiger({droits::rh_conges_manage});
    // A decision is made once: an approved leave cannot be turned into a refused one here, though
    // annuler still accepts it.
    if (lireCongeLocalStatut(_existant(uuid).statut()) != CongeLocalStatut::demande)
        throw refusRh(RefusRh::congeDejaTraite);
    const auto decideur = _db.lireEtat(QStringLiteral("utilisateur_nom"));
    const QString decision = approuver ? approuve : refuse;
    const auto &conges = _db.congesLocaux();
    // The decider's name goes into the local row but not into this payload.
    const Json payload = {{"uuid", texteJson(uuid)}, {"decision", texteJson(decision)}, {"commentaire", nullptr}};
    const CongesLocauxCompanion apres{.statut = decision, .decidePar = decideur, .commentaireDecision = std::nullopt};
    _contexte.operer(
        types_operation::conge_decider, payload, [&] { return std::vector{InstantaneAnnulation::actuelle(conges, uuid)}; },
        [&] { _db.mettreAJour(conges, apres, conges.uuid().egal(uuid)); });
}

void CongesRh::annuler(const QString &uuid)
{
    _contexte.exiger({droits::rh_conges_manage});
    const auto statut = lireCongeLocalStatut(_existant(uuid).statut());
    // Refused and already cancelled leaves stop here, and so does a status text that matches no
    // known value.
    if (statut != CongeLocalStatut::demande && statut != CongeLocalStatut::approuve)
        throw refusRh(RefusRh::congeNonAnnulable);
    const auto &conges = _db.congesLocaux();
    const CongesLocauxCompanion apres{.statut = annule};
    _contexte.operer(
        types_operation::conge_annuler, Json{{"uuid", texteJson(uuid)}},
        [&] { return std::vector{InstantaneAnnulation::actuelle(conges, uuid)}; },
        [&] { _db.mettreAJour(conges, apres, conges.uuid().egal(uuid)); });
}

SoldeConges CongesRh::solde(const QString &employeUuid) const
{
    const QDate aujourdhui = _contexte.maintenant().date();
    const auto lu = _lectures.employe(employeUuid);
    // An unknown employee and one without a hiring date both give no date here, and moisAcquis
    // then counts from January.
    const auto embauche = lu && lu->dateEmbauche() ? lireJour(*lu->dateEmbauche()) : std::nullopt;
    // In March, an employee hired in an earlier year has 3 * 2.5 = 7.5 days. Leave taken is not
    // subtracted: the caller receives the three figures apart.
    SoldeConges solde{.joursAcquis = double(moisAcquis(embauche, aujourdhui)) * 2.5};

    // Leave counts in the year it starts in: a text that begins with the
    // year and a hyphen sorts from "YYYY-" up to, not including, "YYYY.".
    const QString annee = QString::number(aujourdhui.year()).rightJustified(4, QLatin1Char('0'));
    const auto &conges = _db.congesLocaux();
    // Other types, such as sick leave, are filtered out and do not touch the balance.
    const auto lignes = _db.selectionner(
        conges, {.condition = conges.employeUuid().egal(employeUuid) && conges.typeConge().egal(annuel)
                              && conges.dateDebut().superieurOuEgal(annee + QLatin1Char('-'))
                              && conges.dateDebut().inferieur(annee + QLatin1Char('.'))});
    for (const CongeLocal &conge : lignes) {
        // A leave that runs from December into January counts with all its days in December's
        // year. Refused, cancelled and unknown statuses match neither branch and add nothing.
        const auto statut = lireCongeLocalStatut(conge.statut());
        if (statut == CongeLocalStatut::approuve)
            solde.joursPris += conge.nombreJours();
        else if (statut == CongeLocalStatut::demande)
            solde.joursEnAttente += conge.nombreJours();
    }
    return solde;
}
