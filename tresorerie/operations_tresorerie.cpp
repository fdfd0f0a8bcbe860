/*
 * Runs the work common to both sides of the treasury, with the differences held in _cote: the
 * nature, the decision type, the message for a missing right and the function that builds a
 * refusal. Writes go through _enregistrer, which runs a checking step, queues the payload it
 * returns and notes the author. The lists go the other way, from outbox rows back to their
 * payloads. Nothing here changes a request or a balance, so a decision already made is known only
 * from the outbox.
 */
#include "tresorerie/operations_tresorerie.h"

#include "data/app_database.h"
#include "data/operations_en_attente.h"
#include "domain/monnaie_de_base.h"
#include "tresorerie/auteur_operation.h"
#include "tresorerie/droits_tresorerie.h"
#include "tresorerie/natures_tresorerie.h"
#include "tresorerie/operations_en_cours.h"
#include "tresorerie/payload_tresorerie.h"

OperationsTresorerie::OperationsTresorerie(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid, Cote cote)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
    , _cote(std::move(cote))
{
}

bool OperationsTresorerie::peutOperer()
{
    return peutOpererTresorerie(_db);
}

bool OperationsTresorerie::peutValider()
{
    return peutValiderTresorerie(_db);
}

void OperationsTresorerie::decider(const QString &demandeUuid, bool valider)
{
    // The checks run in the transaction that queues the decision, so a second click finds the
    // first one in the outbox and is refused.
    _enregistrer(_cote.typeDecision, [&] {
        const auto &demandes = _db.operationsTresorerieAttenteLocales();
        // The nature is part of the search, so a request of the other side counts as not found.
        const auto demande = _db.premier(
            demandes, {.condition = demandes.uuid().egal(demandeUuid) && demandes.nature().egal(_cote.nature)});
        if (!demande || demande->statut() != natures_tresorerie::enAttente)
            _refuser(QStringLiteral("Demande introuvable ou déjà traitée."));
        // The validating right is enough by itself; without it, the user must be responsible for
        // the box of this very request.
        if (!peutValider() && !_estResponsable(demande->caisseUuid().value_or(QString())))
            _refuser(QStringLiteral("Seul un responsable peut valider cette opération."));
        if (decisionsEnAttente().contains(demandeUuid))
            _refuser(QStringLiteral("Une décision est déjà en attente d'envoi pour cette demande."));
        Json payload = Json::object();
        payload["operation_uuid"] = demandeUuid.toStdString();
        payload["decision"] = valider ? "valider" : "refuser";
        return payload;
    });
}

QSet<QString> OperationsTresorerie::decisionsEnAttente()
{
    QSet<QString> demandes;
    for (const OutboxOp &operation : operationsEnCours(_db, {_cote.typeDecision})) {
        const QString uuid = payload_tresorerie::texte(payload_tresorerie::lire(operation).value_or(Json()),
                                                       "operation_uuid");
        // An operation whose payload gives no uuid blocks no request.
        if (!uuid.isEmpty())
            demandes.insert(uuid);
    }
    return demandes;
}

bool OperationsTresorerie::_estUtilisateur(const std::optional<QString> &utilisateurUuid)
{
    // A box that names nobody matches nobody, even when no user is recorded either.
    return utilisateurUuid && utilisateurUuid == _db.lireEtat(QStringLiteral("utilisateur_uuid"));
}

void OperationsTresorerie::_refuser(const QString &message) const
{
    // The function in _cote gives an exception pointer, so this shared code throws the side's own
    // type without knowing it.
    std::rethrow_exception(_cote.refus(message));
}

void OperationsTresorerie::_exigerDroitEtMontant(qint64 montant)
{
    if (!peutOperer())
        _refuser(_cote.messageDroit);
    if (montant < 1)
        _refuser(QStringLiteral("Saisissez un montant positif."));
}

void OperationsTresorerie::_enregistrer(TypeOperation type, const std::function<Json()> &verifierEtConstruire)
{
    _db.transaction([&] {
        // A refusal thrown by the step leaves before the next line, so nothing is queued.
        const Json payload = verifierEtConstruire();
        noterAuteur(_db, _enfiler(type, payload), AuteurOperation::actuel(_db));
    });
}

std::vector<OperationEnAttenteEnvoi>
OperationsTresorerie::_enAttenteEnvoi(std::vector<QString> types,
                                      const std::function<QString(const QString &, const Json &)> &libelle)
{
    // The list was taken by value, so this addition does not reach the caller's own.
    types.push_back(_cote.typeDecision);
    const auto &outbox = _db.outboxOps();
    // Narrower than operationsEnCours: a confirmed operation leaves this list at once, though
    // decisionsEnAttente may still count it.
    const auto operations =
        _db.selectionner(outbox, {.condition = outbox.type().dans(types) && operationsEnAttente(outbox),
                                  .ordre = {outbox.id().decroissant()}});
    const Monnaie monnaie = _monnaie();
    std::vector<OperationEnAttenteEnvoi> lignes;
    lignes.reserve(operations.size());
    for (const OutboxOp &operation : operations) {
        // An unreadable payload becomes an empty object: its row is still listed, with the amount
        // 0, and libelle must cope with missing keys.
        const Json payload = payload_tresorerie::lire(operation).value_or(Json::object());
        const auto montant = payload.find("montant");
        const bool valider = payload_tresorerie::texte(payload, "decision") == QStringLiteral("valider");
        lignes.push_back({.libelle = operation.type() != _cote.typeDecision ? libelle(operation.type(), payload)
                                     : valider ? QStringLiteral("Validation d'une demande")
                                               : QStringLiteral("Refus d'une demande"),
                          .montant = montant == payload.end() ? 0 : monnaie.depuisServeur(*montant),
                          .erreur = operation.message()});
    }
    return lignes;
}

Monnaie OperationsTresorerie::_monnaie()
{
    return monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
}

void OperationsTresorerie::ajouterTexte(Json &payload, const char *cle, const std::optional<QString> &texte)
{
    const QString nettoye = texte.value_or(QString()).trimmed();
    if (!nettoye.isEmpty())
        payload[cle] = nettoye.toStdString();
}
