/*
 * Files, decides and cancels leave requests, feeds the lists that show them and works out an
 * employee's balance for the current year. The three writes share one path: check the right,
 * validate, read the row as it stands, then hand _operer the payload, a snapshot of the row before
 * the change and a lambda that makes the local change. A request can be decided only while it
 * waits, and cancelled while it waits or once approved. The balance is computed from the stored
 * rows at each call.
 */
#include "rh/rh_service.h"

#include "data/rh/rh_jours_ouvrables.h"
#include "data/tresorerie/tresorerie_date_texte.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

namespace {

using Json = ServiceLocal::Json;

// The texts as the rows hold them, taken from the enums so that queries, comparisons and writes
// share one spelling.
const QString demande = texteDe(CongeLocalStatut::demande);
const QString approuve = texteDe(CongeLocalStatut::approuve);
const QString refuse = texteDe(CongeLocalStatut::refuse);
const QString annule = texteDe(CongeLocalStatut::annule);
const QString annuel = texteDe(CongeLocalTypeConge::annuel);

// toStdString gives UTF-8, the encoding JSON strings must have.
std::string texteJson(const QString &texte)
{
    return texte.toStdString();
}

// Shared by the one-off read and the watch, so both give the same employees in the same order.
Selection actifs(const EmployesLocauxTable &employes)
{
    return {.condition = employes.statut().egal(QStringLiteral("actif")), .ordre = {{QStringLiteral("rowid"), false}}};
}

// The code is plain ASCII; the message has accents, which fromLatin1 would garble.
GestionException refus(const char *code, const char *message)
{
    return GestionException(QString::fromLatin1(code), QString::fromUtf8(message));
}

} // namespace

std::vector<EmployeLocal> RhService::employesActifs()
{
    return _db.selectionner(_db.employesLocaux(), actifs(_db.employesLocaux()));
}

RhService::Surveillance
RhService::observerEmployesActifs(std::function<void(const std::vector<EmployeLocal> &)> ecouteur)
{
    return _db.surveiller(_db.employesLocaux(), actifs(_db.employesLocaux()), std::move(ecouteur));
}

qint64 RhService::joursOuvrables(const QDate &debut, const QDate &fin)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::joursOuvrables(debut, fin);
}

RhService::Surveillance RhService::observerConges(std::function<void(const std::vector<CongeLocal> &)> ecouteur,
                                                  const std::optional<QString> &employeUuid)
{
    const auto &conges = _db.congesLocaux();
    // Leaves that start on the same day are told apart by rowid, which keeps their order stable.
    Selection selection{.ordre = {conges.dateDebut().decroissant(), {QStringLiteral("rowid"), false}}};
    // With no employee given, no condition is set and the leaves of all employees are watched.
    if (employeUuid)
        selection.condition = conges.employeUuid().egal(*employeUuid);
    return _db.surveiller(conges, selection, std::move(ecouteur));
}

QString RhService::demanderConge(const QString &employeUuid, const QString &typeConge, const QDate &debut,
                                 const QDate &fin, const QString &motif)
{
    _exiger({droits::rh_conges_manage});
    if (!lireCongeLocalTypeConge(typeConge))
        throw refus("type_conge_invalide", "Type de congé invalide.");
    if (_employeExistant(employeUuid).statut() != QLatin1String("actif"))
        throw refus("employe_inactif", "Cet employé n'est pas actif.");
    // A leave of a single day, with both dates equal, passes.
    if (fin < debut)
        throw refus("periode_invalide", "La fin précède le début.");
    // The count is stored with the row but not sent: the payload carries only the two dates.
    const qint64 jours = joursOuvrables(debut, fin);
    if (jours < 1)
        throw refus("aucun_jour_ouvrable", "La période ne contient aucun jour ouvrable.");

    const auto &conges = _db.congesLocaux();
    const QString premier = texteJour(debut);
    const QString dernier = texteJour(fin);
    // Two periods that include their end days overlap when each starts no later than the other
    // ends. Against a stored leave from the 10th to the 14th, a request from the 14th to the 16th
    // is refused (10 <= 16 and 14 >= 14), while one from the 15th passes (14 < 15). The dates are
    // compared as text, so their stored form must sort as days do. Refused and cancelled leaves
    // block nothing.
    const bool chevauche =
        _db.premier(conges, {.condition = conges.employeUuid().egal(employeUuid)
                                          && conges.statut().dans({demande, approuve})
                                          && conges.dateDebut().inferieurOuEgal(dernier)
                                          && conges.dateFin().superieurOuEgal(premier)})
            .has_value();
    if (chevauche)
        throw refus("conge_chevauchant", "Un congé est déjà demandé ou approuvé sur cette période.");

    // Chosen here because the payload, the snapshot, the row and the return value must all name
    // the same request.
    const QString uuid = _uuid();
    const auto nettoye = texteNettoye(motif);
    const Json payload = {{"uuid", texteJson(uuid)},         {"employe_uuid", texteJson(employeUuid)},
                          {"type_conge", texteJson(typeConge)}, {"date_debut", texteJson(premier)},
                          {"date_fin", texteJson(dernier)},  {"motif", jsonTexte(nettoye)}};
    const auto ligne = CongesLocauxCompanion::insert(
        uuid, employeUuid, premier, dernier, {.typeConge = typeConge, .nombreJours = jours, .motif = nettoye});
    // The empty snapshot says that no row existed before.
    _operer(types_operation::conge_demander, payload, {_snap(conges, uuid, std::nullopt)},
            [&] { _db.inserer(conges, ligne); });
    return uuid;
}

CongeLocal RhService::_congeExistant(const QString &uuid)
{
    auto conge = _db.congesLocaux().trouver(uuid);
    if (!conge)
        throw refus("introuvable", "Demande introuvable.");
    // Moves the row out of the optional instead of copying it.
    return std::move(*conge);
}

void RhService::deciderConge(const QString &uuid, bool approuver)
{
    _exiger({droits::rh_conges_manage});
    const CongeLocal avant = _congeExistant(uuid);
    // A decision is taken once: an approved leave can no longer be refused here, only cancelled.
    if (avant.statut() != demande)
        throw refus("deja_traitee", "Cette demande a déjà été traitée.");
    // The name goes into the local row only; the payload does not carry it.
    const auto decideur = _db.lireEtat(QStringLiteral("utilisateur_nom"));
    const QString decision = approuver ? approuve : refuse;
    const auto &conges = _db.congesLocaux();
    const Json payload = {{"uuid", texteJson(uuid)}, {"decision", texteJson(decision)}, {"commentaire", nullptr}};
    const CongesLocauxCompanion apres{.statut = decision, .decidePar = decideur, .commentaireDecision = std::nullopt};
    _operer(types_operation::conge_decider, payload, {_snap(conges, uuid, std::optional(avant))},
            [&] { _db.mettreAJour(conges, apres, conges.uuid().egal(uuid)); });
}

void RhService::annulerConge(const QString &uuid)
{
    _exiger({droits::rh_conges_manage});
    const CongeLocal avant = _congeExistant(uuid);
    // Refused and cancelled are final states. Cancelling an approved leave frees its period, since
    // the overlap check in demanderConge looks only at waiting and approved ones.
    if (avant.statut() != demande && avant.statut() != approuve)
        throw refus("annulation_impossible", "Seule une demande en attente ou approuvée peut être annulée.");
    const auto &conges = _db.congesLocaux();
    // Only the status is written, so the name of whoever decided stays on the row.
    const CongesLocauxCompanion apres{.statut = annule};
    _operer(types_operation::conge_annuler, Json{{"uuid", texteJson(uuid)}},
            {_snap(conges, uuid, std::optional(avant))},
            [&] { _db.mettreAJour(conges, apres, conges.uuid().egal(uuid)); });
}

SoldeConges RhService::soldeConges(const QString &employeUuid)
{
    const QDate aujourdhui = _horloge().date();
    const auto lu = employe(employeUuid);
    const auto embauche = lu && lu->dateEmbauche() ? lireJour(*lu->dateEmbauche()) : std::nullopt;
    // Each month earned is worth 2.5 days: 8 months give 20.
    SoldeConges solde{.joursAcquis = double(moisAcquis(embauche, aujourdhui)) * 2.5};

    // Leave counts in the year it starts in: a text that begins with the
    // year and a hyphen sorts from "YYYY-" up to, not including, "YYYY.".
    const QString annee = QString::number(aujourdhui.year()).rightJustified(4, QLatin1Char('0'));
    const auto &conges = _db.congesLocaux();
    // Only annual leave counts against the balance. A leave from 30 December to 3 January falls
    // wholly in the year of its December start.
    const auto lignes = _db.selectionner(
        conges, {.condition = conges.employeUuid().egal(employeUuid) && conges.typeConge().egal(annuel)
                              && conges.dateDebut().superieurOuEgal(annee + QLatin1Char('-'))
                              && conges.dateDebut().inferieur(annee + QLatin1Char('.'))});
    // Refused and cancelled leaves add to neither total. Waiting days are kept apart from those
    // taken, and nothing is subtracted here: the caller gets the three figures.
    for (const CongeLocal &conge : lignes) {
        if (conge.statut() == approuve)
            solde.joursPris += conge.nombreJours();
        else if (conge.statut() == demande)
            solde.joursEnAttente += conge.nombreJours();
    }
    return solde;
}
