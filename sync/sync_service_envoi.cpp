/*
 * Sends the pending operations of the outbox to the server in batches and writes their outcomes
 * back to the rows. _envoyer selects the oldest rows, _envoyerLot posts them, and _traiterEchec or
 * _traiterReponse turns the answer into a SuiteEnvoi that tells the loop to stop, read the outbox
 * again, finish or send one by one. A BilanEnvoi passed by reference through these calls gathers
 * what decides the final true or false. Outcomes are written under the condition built by
 * telleQueLue, and a refusal is written before _annulerEnOrdreInverse is called for it.
 */
#include "sync/sync_service.h"

#include "data/app_database.h"
#include "data/operations_en_attente.h"
#include "data/donnees_exception.h"
#include "domain/format_fr.h"
#include "sync/payload_sans_secrets.h"

#include <QHash>

#include <array>
#include <map>

namespace {

using Json = nlohmann::ordered_json;

constexpr qsizetype tailleLot = 50;
constexpr std::array<int, 5> delaisNouvelEssai = {5, 15, 60, 300, 900};
// The same client error this many times in a row refuses the operation.
constexpr qint64 erreursClientAvantRefus = 5;

QString texte(const Json &objet, const char *membre, const QString &defaut)
{
    // An absent member and one of another JSON type both give the default, so a badly typed word
    // from the server does not throw here.
    const auto trouve = objet.find(membre);
    if (trouve == objet.end() || !trouve->is_string())
        return defaut;
    return QString::fromStdString(trouve->get<std::string>());
}

// What the server made of one operation of the batch.
enum class Issue { confirmee, rejetee, aReessayer };

// "deja_recue" is an operation the server already holds: confirmed as well.
// Any other word is a temporary failure.
Issue issueDe(const QString &statut)
{
    // A missing "statut" reaches this table as an empty string and so counts as a temporary
    // failure, not as a refusal.
    static const QHash<QString, Issue> issues{{QStringLiteral("ok"), Issue::confirmee},
                                              {QStringLiteral("deja_recue"), Issue::confirmee},
                                              {QStringLiteral("rejetee"), Issue::rejetee}};
    return issues.value(statut, Issue::aReessayer);
}

Json decoder(const QString &payload)
{
    // With exceptions turned off, invalid JSON comes back as a discarded value. _envoyer tests for
    // it before a batch is built, so _envoyerLot can put the decoded payload straight into the
    // request.
    return Json::parse(payload.toStdString(), nullptr, false);
}

QString horodatageUtc(const QDateTime &moment)
{
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

// The row keeps whole seconds: rounded down, a retry would come early.
QDateTime aLaSecondeSuperieure(const QDateTime &moment)
{
    const qint64 ms = moment.toMSecsSinceEpoch();
    // The second modulo keeps the remainder positive for moments before 1970. For 12345 ms the
    // remainder is 345 and 655 ms are added, giving 13000; for -300 ms it is 700 and 300 ms are
    // added, giving 0.
    const qint64 reste = ((ms % 1000) + 1000) % 1000;
    return reste == 0 ? moment : moment.addMSecs(1000 - reste);
}

// An outcome is written only over the row as the push read it: another
// process on the same file may have written its own outcome meanwhile.
Condition telleQueLue(const OutboxOpsTable &outbox, const OutboxOp &operation)
{
    // `tentatives` acts as a version number here. If two processes both read 2 and the first
    // writes 3, the update of the second matches no row and changes nothing.
    return outbox.id().egal(operation.id()) && outbox.etat().egal(operation.etat())
        && outbox.tentatives().egal(operation.tentatives()) && outbox.opUuid().egal(operation.opUuid());
}

bool changeLesReferentiels(const QString &type)
{
    // The final dot belongs to the prefix: it keeps out a type whose first word merely begins with
    // the same letters.
    static const QStringList prefixes = {QStringLiteral("tva."), QStringLiteral("moyen_paiement."),
                                         QStringLiteral("devise."), QStringLiteral("societe."),
                                         QStringLiteral("parametre.")};
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const QString &p) { return type.startsWith(p); });
}

// The statuses that may single out one operation sent alone (a malformed
// or oversized request). Every other client status (session, rights,
// missing route, conflict, version) answers the request, whatever it holds.
bool erreurClientComptee(int statut)
{
    return statut == 400 || statut == 413;
}

} // namespace

QCoro::Task<bool> SyncService::_envoyer(ApiOrvantis &api)
{
    _terminerAnnulations();
    // The outbox is read again on each turn of the loop below, because sending, refusing and
    // undoing all change which rows are pending.
    const auto &outbox = _baseDonnees.outboxOps();
    BilanEnvoi bilan;
    // An outbox emptied only by refusing or giving operations up, with none
    // taken by the server, is no success.
    const auto auBout = [&bilan] { return !bilan.abandon || bilan.confirmation; };
    while (true) {
        const QDateTime maintenant = _horloge();
        const auto lot = _baseDonnees.selectionner(
            outbox, {.condition = operationsEnAttente(outbox), .ordre = {outbox.id().croissant()},
                     .limite = tailleLot});
        // Nothing pending from the start gives true. One operation refused and none confirmed
        // gives false; one refused and another confirmed gives true.
        if (lot.empty())
            co_return auBout();
        // Only the oldest row is tested. While it waits for its retry time the whole queue waits
        // behind it, so later operations do not overtake it.
        if (lot.front().prochainEssaiLe() && maintenant < *lot.front().prochainEssaiLe())
            co_return false;

        // A payload that cannot be sent would hold up the queue for good.
        std::vector<OutboxOp> illisibles;
        for (const auto &operation : lot)
            if (decoder(operation.payload()).is_discarded())
                illisibles.push_back(operation);
        if (!illisibles.empty()) {
            // The refusals are committed together, and the undoing comes after that commit. The
            // loop then selects again, since `lot` still holds the rows just refused.
            _baseDonnees.transaction([&] {
                for (const auto &operation : illisibles)
                    _marquerRejetee(operation, QStringLiteral("payload_illisible"),
                                    QStringLiteral("Contenu de l'opération illisible : ce n'est pas du JSON valide."));
            });
            _annulerEnOrdreInverse(illisibles);
            bilan.abandon = true;
            rafraichirStatut();
            continue;
        }

        // The batch is passed by copy: the coroutine keeps its own vector across its suspensions,
        // and this one stays whole for the one by one pass below.
        const SuiteEnvoi suite = co_await _envoyerLot(api, lot, bilan);
        if (suite == SuiteEnvoi::arreter)
            co_return false;
        if (suite == SuiteEnvoi::terminer)
            co_return auBout();
        if (suite == SuiteEnvoi::unParUn) {
            // The server refused the batch as a whole: each operation alone
            // tells which of them it refuses.
            for (const auto &operation : lot) {
                // Sending an earlier operation may have changed this row, for instance by undoing
                // a refused one. The row is skipped if it is gone, carries another op_uuid or is
                // no longer pending. The fresh copy also matters for telleQueLue, which would
                // match nothing with outdated values.
                const auto relue = _relire(operation.id());
                if (!relue || relue->opUuid() != operation.opUuid() || !estEnAttente(*relue))
                    continue;
                std::vector<OutboxOp> seule = {*relue};
                // Only `arreter` ends the pass. For a batch of one, `terminer` just means that
                // this operation is settled, and `unParUn` cannot come back because it needs more
                // than one operation. After the pass, the outer loop selects the next batch.
                if (co_await _envoyerLot(api, std::move(seule), bilan) == SuiteEnvoi::arreter)
                    co_return false;
            }
        }
    }
}

QCoro::Task<SyncService::SuiteEnvoi> SyncService::_envoyerLot(ApiOrvantis &api, std::vector<OutboxOp> lot,
                                                              BilanEnvoi &bilan)
{
    Json operations = Json::array();
    for (const auto &operation : lot) {
        Json element = Json::object();
        // The op_uuid is what _traiterReponse uses to match a result to its row, so it has to go
        // out exactly as stored.
        element["op_uuid"] = operation.opUuid().toStdString();
        element["type"] = operation.type().toStdString();
        element["payload"] = decoder(operation.payload());
        element["cree_le"] = horodatageUtc(operation.creeLe()).toStdString();
        operations.push_back(std::move(element));
    }
    Json corps = Json::object();
    corps["operations"] = std::move(operations);

    // The error is copied because the caught object ends with its handler. An exception of another
    // type is not turned into a SuiteEnvoi: it leaves through the coroutine to the caller.
    std::optional<ApiException> echec;
    Json reponse;
    try {
        auto envoi = api.appeler(QStringLiteral("POST"), QStringLiteral("/sync/push"), std::move(corps));
        reponse = co_await _attendre(std::move(envoi));
    } catch (const ApiException &erreur) {
        echec = erreur;
    }
    if (echec)
        co_return _traiterEchec(lot, *echec, bilan);
    co_return _traiterReponse(lot, reponse, bilan);
}

SyncService::SuiteEnvoi SyncService::_traiterEchec(const std::vector<OutboxOp> &lot, const ApiException &erreur,
                                                   BilanEnvoi &bilan)
{
    const int statut = erreur.statut();
    // A network failure, a 5xx or a 429 says nothing against the operations themselves, so the
    // whole batch is put off with a growing delay and none of it is refused.
    if (erreur.reseau() || statut >= 500 || statut == 429) {
        _programmerNouvelEssai(lot, erreur.message());
        _gererErreurGlobale(erreur);
        return SuiteEnvoi::arreter;
    }
    if (statut == 422) {
        _baseDonnees.journaliser(QStringLiteral("Lot refusé par le serveur (422) : ") + erreur.message(),
                                 QStringLiteral("erreur"));
        // A 422 on several operations does not tell which one is at fault. On a single operation
        // it is final at once, whereas a 400 or a 413 must come back several times first.
        if (lot.size() > 1)
            return SuiteEnvoi::unParUn;
        _refuserEtAnnuler(lot.front(), erreur.codeErreur().value_or(QStringLiteral("lot_invalide")),
                          erreur.message(), bilan);
        return SuiteEnvoi::reprendre;
    }
    if (erreurClientComptee(statut)) {
        if (lot.size() > 1)
            return SuiteEnvoi::unParUn;
        return _noterErreurClient(lot.front(), erreur, bilan);
    }
    // What is left, such as 401, 403 or 409, concerns the request. The rows stay untouched, with
    // neither a delay nor a counted attempt, and remain pending for a later run.
    _gererErreurGlobale(erreur);
    return SuiteEnvoi::arreter;
}

// The run of identical client errors lives in the row while the operation
// stays pending: `code_erreur` holds "http_<status>" and `tentatives` how
// many times in a row the server gave it. Another status starts the count
// again; a deferral ends it.
SyncService::SuiteEnvoi SyncService::_noterErreurClient(const OutboxOp &operation, const ApiException &erreur,
                                                        BilanEnvoi &bilan)
{
    const QString code = QStringLiteral("http_%1").arg(erreur.statut());
    // A row holding "http_400" and 4 attempts reaches 5 on another 400 and is refused. With
    // "http_413" in the row, or no code after a deferral, the same answer gives 1 whatever
    // `tentatives` held.
    const qint64 fois = operation.codeErreur() == code ? operation.tentatives() + 1 : 1;
    if (fois >= erreursClientAvantRefus) {
        _refuserEtAnnuler(operation, code, erreur.message(), bilan);
        return SuiteEnvoi::reprendre;
    }
    const auto &outbox = _baseDonnees.outboxOps();
    // State and retry time are left as they are, so the row stays pending. Returning `arreter`
    // ends the run, which means one run adds at most one to the count of an operation.
    _baseDonnees.transaction([&] {
        _baseDonnees.mettreAJour(outbox,
                                 OutboxOpsCompanion{.tentatives = fois, .codeErreur = code, .message = erreur.message()},
                                 telleQueLue(outbox, operation));
    });
    _gererErreurGlobale(erreur);
    return SuiteEnvoi::arreter;
}

void SyncService::_refuserEtAnnuler(const OutboxOp &operation, const QString &code, const QString &message,
                                    BilanEnvoi &bilan)
{
    // The row is marked as refused first, then the undoing starts, and the status is refreshed
    // last so that it reflects both.
    _marquerRejetee(operation, code, message);
    bilan.abandon = true;
    _annulerEnOrdreInverse({operation});
    rafraichirStatut();
}

SyncService::SuiteEnvoi SyncService::_traiterReponse(const std::vector<OutboxOp> &lot, const Json &reponse,
                                                     BilanEnvoi &bilan)
{
    const auto trouves = reponse.find("resultats");
    // An absent or null list is read as empty. No operation is then matched and the method ends
    // with `arreter`, leaving the rows as they were.
    const Json resultats = trouves == reponse.end() || trouves->is_null() ? Json::array() : *trouves;
    if (!resultats.is_array())
        throw DonneesException::json(QStringLiteral("« résultats » n'est pas une liste"));
    // The list is checked in full before the first write, so a malformed entry throws with no row
    // changed. Results are matched by op_uuid and not by position: their order is free, the last
    // of two with the same op_uuid wins, and one for an operation outside the batch is ignored.
    std::map<QString, Json> parOperation;
    for (const auto &resultat : resultats) {
        if (!resultat.is_object())
            throw DonneesException::json(QStringLiteral("un résultat n'est pas un objet"));
        const auto uuid = resultat.find("op_uuid");
        if (uuid == resultat.end() || !uuid->is_string())
            throw DonneesException::json(QStringLiteral("« op_uuid » d'un résultat n'est pas un texte"));
        parOperation.insert_or_assign(QString::fromStdString(uuid->get<std::string>()), resultat);
    }

    std::vector<OutboxOp> refusees;
    bool differe = false;
    size_t apparies = 0;
    // The whole batch's outcomes in one commit: each commit costs a sync to disk.
    _baseDonnees.transaction([&] {
        // The methods called in this loop open transactions of their own, nested in this one.
        for (const auto &operation : lot) {
            const auto trouve = parOperation.find(operation.opUuid());
            // An operation the server did not mention keeps its row unchanged and stays pending.
            if (trouve == parOperation.end())
                continue;
            ++apparies;
            const Json &resultat = trouve->second;
            const Issue issue = issueDe(texte(resultat, "statut", {}));
            if (issue == Issue::confirmee) {
                _confirmer(operation, resultat);
                bilan.confirmation = true;
            } else if (issue == Issue::rejetee) {
                _marquerRejetee(operation, texte(resultat, "code", QStringLiteral("rejetee")),
                                texte(resultat, "message", QStringLiteral("Opération refusée par le serveur.")));
                refusees.push_back(operation);
            } else {
                _programmerNouvelEssai({operation},
                                       texte(resultat, "message", QStringLiteral("Erreur temporaire du serveur.")));
                differe = true;
            }
        }
    });
    // The undoing waits until the outcomes are committed, and takes the refused operations of the
    // batch together so that their order can be reversed.
    _annulerEnOrdreInverse(refusees);
    if (!refusees.empty())
        bilan.abandon = true;
    rafraichirStatut();

    // Going on after a deferral would only meet the delay just set or let later operations pass.
    // With no operation matched, the same batch would be selected and sent again without end.
    if (differe || apparies == 0)
        return SuiteEnvoi::arreter;
    // A full batch of 50 may have more rows behind it, and 10 results for 12 operations leave some
    // unanswered: both read the outbox again. 12 results for 12 operations end the run.
    if (static_cast<qsizetype>(lot.size()) == tailleLot || resultats.size() < lot.size())
        return SuiteEnvoi::reprendre;
    return SuiteEnvoi::terminer;
}

// The final outcome of an operation, with its stock movements confirmed, in
// one transaction; false when the row is no longer as the push read it.
bool SyncService::_ecrireIssue(const OutboxOp &operation, const OutboxOpsCompanion &issue)
{
    const auto &outbox = _baseDonnees.outboxOps();
    return _baseDonnees.transaction([&] {
        // Zero rows changed means that another writer got there first. Its outcome stands, and the
        // stock movements are left alone.
        if (_baseDonnees.mettreAJour(outbox, issue, telleQueLue(outbox, operation)) == 0)
            return false;
        const auto &mouvements = _baseDonnees.mouvementsStockLocaux();
        // Both _confirmer and _marquerRejetee come through here, so the movements of a refused
        // operation get the flag as well.
        _baseDonnees.mettreAJour(mouvements, MouvementsStockLocauxCompanion{.confirme = true},
                                 mouvements.opUuid().egal(operation.opUuid()));
        return true;
    });
}

void SyncService::_confirmer(const OutboxOp &operation, const nlohmann::ordered_json &resultat)
{
    const auto donnees = resultat.find("resultat");
    std::optional<QString> texteResultat;
    if (donnees != resultat.end() && !donnees->is_null())
        texteResultat = QString::fromStdString(donnees->dump());
    // The payload goes through _sansSecrets only with a final outcome. Deferrals and counted
    // client errors leave it intact, because the operation still has to be sent.
    const bool ecrit = _ecrireIssue(operation, OutboxOpsCompanion{.payload = _sansSecrets(operation.payload()),
                                                                  .etat = texteDe(OutboxOpEtat::confirme),
                                                                  .codeErreur = std::nullopt,
                                                                  .message = std::nullopt,
                                                                  .resultat = texteResultat,
                                                                  .annulation = std::nullopt,
                                                                  .termineLe = _horloge()});
    if (!ecrit)
        return;
    // The stamp is set far in the past so that _rafraichirReferentiels, which skips a stamp less
    // than 300 s old, asks the server again on its next call.
    if (changeLesReferentiels(operation.type()))
        _baseDonnees.ecrireEtat(QStringLiteral("referentiels_le"), QStringLiteral("2000-01-01T00:00:00"));
    _baseDonnees.journaliser(operation.type() + QStringLiteral(" confirmée (") + texte(resultat, "statut", {})
                             + QStringLiteral(")."));
}

void SyncService::_marquerRejetee(const OutboxOp &operation, const QString &code, const QString &message)
{
    // This only writes the row and the journal. Callers must pass the operation to
    // _annulerEnOrdreInverse afterwards.
    const bool ecrit = _ecrireIssue(operation, OutboxOpsCompanion{.payload = _sansSecrets(operation.payload()),
                                                                  .etat = texteDe(OutboxOpEtat::rejete),
                                                                  .codeErreur = code,
                                                                  .message = message,
                                                                  .termineLe = _horloge()});
    if (ecrit)
        _baseDonnees.journaliser(operation.type() + QStringLiteral(" REFUSÉE : ") + code + QStringLiteral(" - ")
                                     + message,
                                 QStringLiteral("erreur"));
}

void SyncService::_programmerNouvelEssai(const std::vector<OutboxOp> &operations, const QString &message)
{
    const auto &outbox = _baseDonnees.outboxOps();
    const QDateTime maintenant = _horloge();
    _baseDonnees.transaction([&] {
        int differees = 0;
        for (const auto &operation : operations) {
            // The delay follows the attempts made before this one: 0 gives 5 s, 1 gives 15 s, and
            // 4 or more stay at 900 s. Without the cap the index would run past the table and at()
            // would throw.
            const auto rang = std::min<qint64>(operation.tentatives(), delaisNouvelEssai.size() - 1);
            // At 10:00:00.200 a first deferral aims at 10:00:05.200, which is stored as 10:00:06.
            const QDateTime prochainEssai = aLaSecondeSuperieure(maintenant.addSecs(delaisNouvelEssai.at(rang)));
            // A deferral ends a run of identical client errors.
            differees += _baseDonnees.mettreAJour(
                outbox,
                OutboxOpsCompanion{.etat = texteDe(OutboxOpEtat::a_reessayer),
                                   .tentatives = operation.tentatives() + 1,
                                   .prochainEssaiLe = prochainEssai,
                                   .codeErreur = std::nullopt,
                                   .message = message},
                telleQueLue(outbox, operation));
        }
        // Only rows really changed are counted, so nothing is logged when another process had
        // already settled them all.
        if (differees > 0)
            _baseDonnees.journaliser(
                QStringLiteral("Envoi différé (%1) : %2")
                    .arg(FormatFr::nombre(differees, QStringLiteral("opération")), message),
                QStringLiteral("erreur"));
    });
}

QString SyncService::_sansSecrets(const QString &payload)
{
    return payload_sans_secrets::masquer(payload);
}

std::optional<OutboxOp> SyncService::_relire(qint64 id)
{
    return _baseDonnees.outboxOps().trouver(id);
}
