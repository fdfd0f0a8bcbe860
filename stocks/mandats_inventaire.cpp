/*
 * Queues requests, decisions and closings of inventory mandates for the server, and shows the
 * mandates with those queued actions laid over them. demander, decider and cloturer check the
 * right, then the dates or the local row, and enqueue a JSON payload; they do not touch the row
 * themselves. mandats reads the same queue back, so an action is visible before the server has
 * answered. The payload keys and decision words written by the first three must therefore stay
 * those that mandats reads.
 */
#include "stocks/mandats_inventaire.h"

#include "data/app_database.h"
#include "data/operations_en_attente.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "stocks/dates_stock.h"
#include "stocks/refus_stock.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

using Json = nlohmann::ordered_json;

// The same three constants serve to enqueue and to filter the queue, so what is written is also
// what is recognised.
constexpr TypeOperation demande = types_operation::mandat_demander;
constexpr TypeOperation decision = types_operation::mandat_decider;
constexpr TypeOperation cloture = types_operation::mandat_cloturer;

// A missing key, a null or a value of another type gives nothing; without the type test, get would
// throw on a non-string.
std::optional<QString> texte(const Json &objet, const char *cle)
{
    const auto trouve = objet.find(cle);
    if (trouve == objet.end() || !trouve->is_string())
        return std::nullopt;
    return QString::fromStdString(trouve->get<std::string>());
}

} // namespace

MandatsInventaire::MandatsInventaire(const ContexteLocal &contexte)
    : _contexte(contexte)
    , _db(contexte.base())
{
}

bool MandatsInventaire::peutDemander() const
{
    // The system group needs no right. Otherwise either right is enough, so a user who may
    // validate may also request.
    return _contexte.groupeSysteme() || _contexte.aUnDroit({droits::inventaire_create, droits::inventaire_valider});
}

bool MandatsInventaire::peutValider() const
{
    return _contexte.groupeSysteme() || _contexte.aUnDroit({droits::inventaire_valider});
}

bool MandatsInventaire::disponibles() const
{
    // No stored list means availability cannot be established, and the answer is no.
    const auto tables = _db.lireEtat(QStringLiteral("tables_pull"));
    if (!tables)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(tables->toUtf8());
    // Text that is not valid JSON gives a null document, which fails isArray. The name must be a
    // whole element of the array.
    if (!document.isArray() || !document.array().contains(QStringLiteral("mandats_inventaire")))
        return false;
    // A missing state compares unequal to "ok", so the history counts as loaded only once that
    // exact word is stored.
    return _db.lireEtat(QStringLiteral("historique.mandats_inventaire")) == QStringLiteral("ok");
}

// The uuid given with each name is the one demander expects as compteurUuid; mandats looks it up
// among the users to show the name.
std::vector<MandatsInventaire::Compteur> MandatsInventaire::compteurs() const
{
    const auto &utilisateurs = _db.utilisateursLocaux();
    std::vector<Compteur> compteurs;
    for (const UtilisateurLocal &utilisateur :
         _db.selectionner(utilisateurs, {.condition = utilisateurs.statut().egal(texteDe(UtilisateurLocalStatut::ac)),
                                         .ordre = {utilisateurs.name().croissant()}}))
        compteurs.push_back({utilisateur.name(), utilisateur.uuid()});
    return compteurs;
}

// Works in two passes: it walks the queue to collect unknown requests and the last pending action
// of each mandate, then builds the views from those requests and the stored rows.
std::vector<MandatsInventaire::Vue> MandatsInventaire::mandats() const
{
    const auto &lignes = _db.mandatsInventaireLocaux();
    const std::vector<MandatInventaireLocal> rangees =
        _db.selectionner(lignes, {.ordre = {lignes.creeLe().decroissant(), lignes.dateDebut().decroissant()}});
    // Lets the queue walk recognise a request whose row has already been pulled, which would
    // otherwise appear twice.
    QSet<QString> connus;
    for (const MandatInventaireLocal &rangee : rangees)
        connus.insert(rangee.uuid());
    // Takes all users, not just the active ones compteurs offers, so a counter disabled since the
    // request still gets a name.
    QHash<QString, QString> noms;
    for (const UtilisateurLocal &utilisateur : _db.selectionner(_db.utilisateursLocaux()))
        noms.insert(utilisateur.uuid(), utilisateur.name());

    const auto &outbox = _db.outboxOps();
    std::vector<Vue> demandes;
    QHash<QString, QString> enAttente;
    // Oldest first matters: insert replaces the earlier value for the same uuid, so the last
    // action wins. A queued validation followed by a closing shows "Cloture".
    for (const OutboxOp &operation :
         _db.selectionner(outbox, {.condition = outbox.type().dans({demande, decision, cloture}) && operationsEnAttente(outbox),
                                   .ordre = {outbox.id().croissant()}})) {
        // Parsing without exceptions turns an unreadable payload into a value that is not an
        // object; the operation is then skipped and the rest of the list still shows.
        const Json payload = Json::parse(operation.payload().toStdString(), nullptr, false);
        const auto uuid = payload.is_object() ? texte(payload, "uuid") : std::nullopt;
        if (!uuid)
            continue;
        if (operation.type() == demande) {
            if (connus.contains(*uuid))
                continue;
            const auto compteur = texte(payload, "compteur_uuid");
            // No row exists yet to give a status, so "demande" is set here. The code stays empty
            // and the three amounts stay 0.
            demandes.push_back({.uuid = *uuid,
                                .dateDebut = texte(payload, "date_debut").value_or(QString()),
                                .dateFin = texte(payload, "date_fin").value_or(QString()),
                                .motif = texte(payload, "motif"),
                                .statut = QStringLiteral("demande"),
                                .compteurNom = compteur && noms.contains(*compteur) ? std::optional(noms.value(*compteur))
                                                                                   : std::nullopt});
            enAttente.insert(*uuid, QStringLiteral("Demande"));
        } else if (operation.type() == cloture) {
            enAttente.insert(*uuid, QStringLiteral("Cloture"));
        } else {
            // Anything other than "valider", a missing decision included, is shown as a refusal.
            enAttente.insert(*uuid, texte(payload, "decision") == QStringLiteral("valider") ? QStringLiteral("Validation")
                                                                                            : QStringLiteral("Refus"));
        }
    }

    // The requests were collected oldest first; walking them backwards puts the newest on top.
    std::vector<Vue> vues(demandes.rbegin(), demandes.rend());
    // Filled only after the whole queue has been read, when the last action for each uuid is
    // settled.
    for (Vue &vue : vues)
        vue.enAttente = enAttente.value(vue.uuid);
    for (const MandatInventaireLocal &rangee : rangees) {
        const auto attente = enAttente.find(rangee.uuid());
        vues.push_back({.uuid = rangee.uuid(),
                        .code = rangee.code(),
                        .dateDebut = rangee.dateDebut(),
                        .dateFin = rangee.dateFin(),
                        .motif = rangee.motif(),
                        .statut = rangee.statut(),
                        .compteurNom = rangee.compteurNom(),
                        .valeurStockMineur = rangee.valeurStockMineur(),
                        .ecartPositifMineur = rangee.ecartPositifMineur(),
                        .ecartNegatifMineur = rangee.ecartNegatifMineur(),
                        .enAttente = attente == enAttente.end() ? std::nullopt : std::optional(*attente)});
    }
    return vues;
}

QString MandatsInventaire::demander(const std::optional<QString> &compteurUuid, const QDateTime &debut,
                                     const QDateTime &fin, const QString &motif)
{
    if (!peutDemander())
        throw GestionException::droitInsuffisant();
    // Compares local days and ignores the hours: a start at 18:00 and an end at 09:00 on the same
    // day are accepted.
    if (fin.toLocalTime().date() < debut.toLocalTime().date())
        throw refusStock(RefusStock::datesInvalides);
    // The uuid is made here, so the request can be identified before the server knows it. mandats
    // drops the queued request once a row with this uuid is present.
    const QString uuid = _contexte.nouvelUuid();
    Json payload = {{"uuid", uuid.toStdString()},
                    {"date_debut", jourLocal(debut).toStdString()},
                    {"date_fin", jourLocal(fin).toStdString()}};
    // Optional keys are left out rather than sent as null; the same holds for the reason below.
    if (compteurUuid)
        payload["compteur_uuid"] = compteurUuid->toStdString();
    if (const auto raison = texteNettoye(motif))
        payload["motif"] = raison->toStdString();
    _contexte.enfiler(demande, payload);
    return uuid;
}

void MandatsInventaire::decider(const QString &uuid, bool valider)
{
    if (!peutValider())
        throw GestionException::droitInsuffisant();
    const auto mandat = _db.mandatsInventaireLocaux().trouver(uuid);
    // Needs a local row still at the request stage, so a request that exists only in the queue
    // cannot be decided yet.
    if (!mandat || mandat->statut() != texteDe(MandatInventaireLocalStatut::demande))
        throw refusStock(RefusStock::mandatDejaTraite);
    // A second decision sent before the server answered the first would
    // reach it as two contradictory ones.
    const auto &outbox = _db.outboxOps();
    for (const OutboxOp &operation :
         _db.selectionner(outbox, {.condition = outbox.type().egal(decision) && operationsEnAttente(outbox)})) {
        const Json payload = Json::parse(operation.payload().toStdString(), nullptr, false);
        // Only a pending decision on this same mandate blocks; those on other mandates are passed
        // over.
        if (payload.is_object() && texte(payload, "uuid") == uuid)
            throw refusStock(RefusStock::decisionEnAttente);
    }
    _contexte.enfiler(decision, Json{{"uuid", uuid.toStdString()}, {"decision", valider ? "valider" : "refuser"}});
}

void MandatsInventaire::cloturer(const QString &uuid)
{
    if (!peutValider())
        throw GestionException::droitInsuffisant();
    const auto mandat = _db.mandatsInventaireLocaux().trouver(uuid);
    // The status tested is that of the local row: a validation still waiting in the queue does not
    // yet allow closing.
    if (!mandat || mandat->statut() != texteDe(MandatInventaireLocalStatut::valide))
        throw refusStock(RefusStock::mandatNonValide);
    _contexte.enfiler(cloture, Json{{"uuid", uuid.toStdString()}});
}
