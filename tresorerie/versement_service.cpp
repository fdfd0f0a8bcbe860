/*
 * Works out what cash each recent session still has to remit, and queues a remittance once it is
 * checked against that figure. The remainder is the session's cash less the remittance rows
 * already received and less the queued operations whose rows have not come back, so a remittance
 * is counted from the moment it is queued. verser runs the checks, a fresh computation and the
 * queueing in one transaction, and throws VersementInvalide before queueing when a check fails.
 */
#include "tresorerie/versement_service.h"

#include "caisse/brouillard_service.h"
#include "data/app_database.h"
#include "data/operations_en_attente.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_de_base.h"
#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "gestion/operation_sortante.h"
#include "gestion/types_operation.h"
#include "tresorerie/natures_tresorerie.h"
#include "tresorerie/noms_caisses.h"
#include "tresorerie/versement_invalide.h"

#include <QHash>

#include <nlohmann/json.hpp>

using namespace natures_tresorerie;

namespace {

constexpr TypeOperation typeOperation = types_operation::versement_creer;

// What is remitted per session by the rows the server sent back.
QHash<QString, qint64> versesParSession(AppDatabase &db)
{
    // Remittances without a session are left out, as they reduce no session's remainder. COALESCE
    // turns a sum of nulls into 0, so that the integer test below accepts it.
    const auto lignes = db.requeteSql(
        QStringLiteral("SELECT session_uuid s, COALESCE(SUM(montant_mineur),0) m FROM %1 "
                       "WHERE session_uuid IS NOT NULL GROUP BY session_uuid")
            .arg(guillemetsSql(db.versementsLocaux().nomSql())));
    QHash<QString, qint64> verses;
    for (const LigneResultat &ligne : lignes) {
        const auto *session = std::get_if<QString>(ligne.valeur(QStringLiteral("s")));
        const auto *montant = std::get_if<qint64>(ligne.valeur(QStringLiteral("m")));
        if (session && montant)
            verses.insert(*session, *montant);
    }
    return verses;
}

// Unsent, or confirmed while its row has not come back: until the pull
// brings the row, the cash stays taken, so that it cannot be remitted twice.
Condition nonRevenus(AppDatabase &db)
{
    const auto &outbox = db.outboxOps();
    // json_extract raises an error on malformed JSON, hence the json_valid test inside the CASE.
    // An invalid payload then gives NULL, which matches no row, so the confirmed operation stays
    // selected as not come back.
    const Condition confirmeSansLigne{
        QStringLiteral("(%1.etat = ? AND NOT EXISTS (SELECT 1 FROM %2 v WHERE v.uuid = "
                       "CASE WHEN json_valid(%1.payload) THEN json_extract(%1.payload, '$.uuid') END))")
            .arg(guillemetsSql(outbox.nomSql()), guillemetsSql(db.versementsLocaux().nomSql())),
        {texteDe(OutboxOpEtat::confirme)}};
    // The parentheses apply the type test to both alternatives; without them, confirmed operations
    // of other types would be selected too.
    return outbox.type().egal(typeOperation) && (operationsEnAttente(outbox) || confirmeSansLigne);
}

// A missing key and a value that is not a string both give an empty text, so enAttente can still
// list an operation with a damaged payload.
QString champTexte(const nlohmann::ordered_json &payload, const char *cle)
{
    const auto trouve = payload.find(cle);
    if (trouve == payload.end() || !trouve->is_string())
        return {};
    return QString::fromStdString(trouve->get<std::string>());
}

} // namespace

VersementSaisie::VersementSaisie(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : _db(db)
    , _horloge(std::move(horloge))
    , _uuid(std::move(nouvelUuid))
{
}

// verser calls this itself, so a caller that never asks still cannot queue a remittance without
// the right.
bool VersementSaisie::peutVerser()
{
    return aUnDroitOuSysteme(_db, {droits::tresorerie_generale_gerer, droits::tresorerie_generale_coffres_creer,
                                   droits::tresorerie_generale_coffres_modifier, droits::versements_create});
}

// Only the sessions that BrouillardService returns for sessionsExaminees are considered. verser
// searches this same list, so a session outside it is refused as having nothing left to remit.
std::vector<SessionAVerser> VersementSaisie::sessions()
{
    BrouillardService brouillard(_db);
    std::vector<SessionBrouillard> recentes = brouillard.sessions(sessionsExaminees);
    QStringList uuids;
    for (const SessionBrouillard &session : recentes)
        uuids << session.uuid;
    const QHash<QString, qint64> especes = brouillard.especesDesSessions(uuids);
    const QHash<QString, qint64> verses = versesParSession(_db);
    // One session may have several remittances waiting, so they are added up before being
    // subtracted.
    QHash<QString, qint64> attente;
    for (const VersementEnAttente &versement : enAttente())
        attente[versement.sessionUuid] = CalculMonnaie::somme(attente.value(versement.sessionUuid),
                                                              versement.montantMineur,
                                                              QStringLiteral("les versements en attente"));

    std::vector<SessionAVerser> resultat;
    for (SessionBrouillard &session : recentes) {
        // The session is moved from here, so its uuid must be read from aVerser afterwards and no
        // longer from the loop variable.
        SessionAVerser aVerser{.session = std::move(session)};
        aVerser.especes = especes.value(aVerser.session.uuid);
        aVerser.verse = verses.value(aVerser.session.uuid);
        aVerser.enAttente = attente.value(aVerser.session.uuid);
        // Cash less received less waiting: 10000 - 6000 - 1500 leaves 2500. A subtraction that
        // gives no result drops that session alone instead of failing the whole list, and so does
        // a remainder of zero or below.
        const auto reste = CalculMonnaie::essayerDifference(aVerser.especes, aVerser.verse);
        const auto resteFinal = reste ? CalculMonnaie::essayerDifference(*reste, aVerser.enAttente) : std::nullopt;
        if (resteFinal && *resteFinal > 0)
            resultat.push_back(std::move(aVerser));
    }
    return resultat;
}

std::vector<DestinationVersement> VersementSaisie::destinations()
{
    const auto &coffres = _db.coffresLocaux();
    const auto &comptes = _db.comptesTresorerieLocaux();
    std::vector<DestinationVersement> resultat;
    // Safes come first, then accounts, active ones only and each by name. The loop variable must
    // not be called coffre, which would hide the constant used in the body.
    for (const CoffreLocal &c : _db.selectionner(coffres, {.condition = coffres.statut().egal(QString(actif)),
                                                           .ordre = {coffres.nom().croissant()}}))
        resultat.push_back({QString(coffre), c.uuid(), QStringLiteral("Coffre : ") + c.nom()});
    for (const CompteTresorerieLocal &c : _db.selectionner(comptes, {.condition = comptes.statut().egal(QString(actif)),
                                                                     .ordre = {comptes.nom().croissant()}})) {
        // Any account type other than banque is labelled as a central cash desk.
        const QString genre = c.type() == banque ? QStringLiteral("Banque") : QStringLiteral("Caisse centrale");
        resultat.push_back({QString(compte), c.uuid(), genre + QStringLiteral(" : ") + c.nom()});
    }
    return resultat;
}

std::vector<VersementEnAttente> VersementSaisie::enAttente()
{
    const auto &outbox = _db.outboxOps();
    const auto operations = _db.selectionner(outbox, {.condition = nonRevenus(_db), .ordre = {outbox.id().decroissant()}});
    // With nothing queued, the names and the currency are not read.
    if (operations.empty())
        return {};
    const NomsCaisses noms = NomsCaisses::lire(_db);
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());

    std::vector<VersementEnAttente> resultat;
    resultat.reserve(operations.size());
    for (const OutboxOp &operation : operations) {
        // value() throws on anything but an object, so an unreadable payload is replaced by an
        // empty one. The row then stays listed with empty texts and an amount of 0.
        auto payload = nlohmann::ordered_json::parse(operation.payload().toStdString(), nullptr, false);
        if (!payload.is_object())
            payload = nlohmann::ordered_json::object();
        // An unreadable amount counts as nothing rather than hiding the row.
        qint64 montant = 0;
        try {
            montant = monnaie.depuisServeur(payload.value("montant", nlohmann::ordered_json()));
        } catch (const OrvantisException &) {
            montant = 0;
        }
        // The query selects operations that are waiting or confirmed without their row. manquant
        // therefore marks a confirmed one, when estConfirmeeAvantLeRetour does not accept it
        // either.
        resultat.push_back({.uuid = champTexte(payload, "uuid"),
                            .sessionUuid = champTexte(payload, "session_uuid"),
                            .destination = noms.nom(champTexte(payload, "destination_type"),
                                                    champTexte(payload, "destination_uuid")),
                            .montantMineur = montant,
                            .creeLe = operation.creeLe(),
                            .manquant = !estEnAttente(operation) && !estConfirmeeAvantLeRetour(_db, operation)});
    }
    return resultat;
}

QString VersementSaisie::verser(const DestinationVersement &destination, qint64 montant, const QString &motif,
                                const QString &reference, const QString &sessionUuid)
{
    // The remainder is read and the operation queued in the same transaction, so the figure
    // checked is the one the write relies on. The lambda's result, the new uuid, is what the
    // method returns.
    return _db.transaction([&] {
        if (!peutVerser())
            throw VersementInvalide(QStringLiteral("droit_insuffisant"),
                                    QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
        // Amounts are in minor units, so 1 is the smallest accepted. Zero and negative values are
        // refused before the sessions are computed.
        if (montant < 1)
            throw VersementInvalide(QStringLiteral("montant_invalide"), QStringLiteral("Saisissez un montant positif."));
        // Computed afresh rather than received from the caller, because another remittance may
        // have been queued since the list was shown.
        const auto aVerser = sessions();
        const auto session = std::find_if(aVerser.begin(), aVerser.end(),
                                          [&](const SessionAVerser &s) { return s.session.uuid == sessionUuid; });
        if (session == aVerser.end())
            throw VersementInvalide(QStringLiteral("rien_a_verser"),
                                    QStringLiteral("Il ne reste aucune espèce à verser pour cette session."));
        const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
        // The whole remainder may be remitted: with 2500 left, 2500 passes and 2501 is refused
        // with the remainder in the message.
        if (montant > session->reste())
            throw VersementInvalide(
                QStringLiteral("montant_trop_eleve"),
                QStringLiteral("Le montant dépasse les espèces restant à verser pour cette session (%1).")
                    .arg(monnaie.formater(session->reste())));

        // This uuid identifies the remittance and goes into the payload, where nonRevenus later
        // compares it with the received rows. The queued operation gets a second one of its own.
        const QString uuid = _uuid();
        // enAttente reads these keys back, and the SQL in nonRevenus extracts uuid by name, so a
        // key must be renamed in both places at once.
        nlohmann::ordered_json payload{{"uuid", uuid.toStdString()},
                                       {"session_uuid", sessionUuid.toStdString()},
                                       {"destination_type", destination.type.toStdString()},
                                       {"destination_uuid", destination.uuid.toStdString()},
                                       {"montant", monnaie.versServeur(montant)}};
        // Reference and reason are left out of the payload when blank after trimming, instead of
        // being sent empty.
        if (const QString texte = reference.trimmed(); !texte.isEmpty())
            payload["reference"] = texte.toStdString();
        if (const QString texte = motif.trimmed(); !texte.isEmpty())
            payload["motif"] = texte.toStdString();
        // Comes after all the checks, so a refusal leaves the queue unchanged.
        mettreEnFile(_db, {.opUuid = _uuid(), .type = typeOperation, .payload = std::move(payload),
                           .annulation = std::nullopt, .creeLe = _horloge()});
        return uuid;
    });
}
