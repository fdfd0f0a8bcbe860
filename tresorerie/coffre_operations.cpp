/*
 * Checks an operation on a safe or a counter against the local tables, then builds the JSON
 * payload that is queued for the server. Both entry points hand _enregistrer an operation type and
 * a function that either refuses or returns the payload. The waiting list goes the other way,
 * turning queued payloads back into readable labels. The payload field names written by operer and
 * opererGuichet must therefore match those read in enAttenteEnvoi.
 */
#include "tresorerie/coffre_operations.h"

#include "data/app_database.h"
#include "gestion/types_operation.h"
#include "tresorerie/natures_tresorerie.h"
#include "tresorerie/noms_caisses.h"
#include "tresorerie/operation_tresorerie_invalide.h"
#include "tresorerie/payload_tresorerie.h"

#include <QHash>

namespace {

// Wraps the exception without throwing it. The constructor passes this function to the base class,
// whose shared checks can then refuse with the safes' own exception type.
std::exception_ptr refusCoffre(const QString &message)
{
    return std::make_exception_ptr(OperationCoffreInvalide(message));
}

QString libelleType(const QString &operation)
{
    // One table serves safes and counters, so it holds the kinds of both. A kind missing from it
    // is shown as its raw code.
    static const QHash<QString, QString> libelles = {
        {QStringLiteral("approvisionnement"), QStringLiteral("Approvisionnement")},
        {QStringLiteral("retrait"), QStringLiteral("Retrait")},
        {QStringLiteral("transfert"), QStringLiteral("Transfert")},
        {QStringLiteral("restitution"), QStringLiteral("Restitution")},
    };
    return libelles.value(operation, operation);
}

} // namespace

CoffreOperations::CoffreOperations(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : OperationsTresorerie(db, std::move(horloge), std::move(nouvelUuid),
                           {.nature = QStringLiteral("coffre"),
                            .typeDecision = types_operation::coffre_decider,
                            .messageDroit = QStringLiteral(
                                "Vous n'avez pas le droit d'effectuer cette opération sur les coffres."),
                            .refus = &refusCoffre})
{
}

void CoffreOperations::operer(const QString &coffreUuid, const QString &operation, qint64 montant,
                              const std::optional<QString> &motif, const std::optional<QString> &destinationUuid)
{
    // The order of the checks decides which message the user sees when several things are wrong:
    // right and amount, then kind, then safe. The code after each _refuser relies on it not
    // returning, since coffre is dereferenced right after the test that it was found.
    _enregistrer(types_operation::coffre_operer, [&] {
        _exigerDroitEtMontant(montant);
        const bool transfert = operation == QStringLiteral("transfert");
        if (!transfert && operation != QStringLiteral("approvisionnement") && operation != QStringLiteral("retrait"))
            _refuser(QStringLiteral("Opération inconnue."));
        const auto coffre = _db.coffresLocaux().trouver(coffreUuid);
        if (!coffre)
            _refuser(QStringLiteral("Coffre introuvable."));
        if (coffre->statut() != natures_tresorerie::actif)
            _refuser(QStringLiteral("Ce coffre est désactivé."));
        if (transfert) {
            // A missing destination uuid and an unknown one both end as an empty optional, so one
            // test covers them. The source safe itself is refused as well, as is an inactive
            // destination.
            const auto destination =
                destinationUuid ? _db.coffresLocaux().trouver(*destinationUuid) : std::optional<CoffreLocal>();
            if (!destination || destination->uuid() == coffreUuid || destination->statut() != natures_tresorerie::actif)
                _refuser(QStringLiteral("Choisissez un autre coffre actif comme destination."));
        }
        Json payload = Json::object();
        payload["coffre_uuid"] = coffreUuid.toStdString();
        payload["operation"] = operation.toStdString();
        // The amount arrives in the local integer form and is converted by the currency to the
        // form the server expects.
        payload["montant"] = _monnaie().versServeur(montant);
        ajouterTexte(payload, "motif", motif);
        // The destination goes in for a transfer only, where the check above has made sure
        // destinationUuid holds a value. For the other kinds a destination given by the caller is
        // ignored.
        if (transfert)
            payload["destination_uuid"] = destinationUuid->toStdString();
        return payload;
    });
}

void CoffreOperations::opererGuichet(const QString &guichetUuid, const QString &operation, qint64 montant,
                                     const std::optional<QString> &motif)
{
    _enregistrer(types_operation::guichet_operer, [&] {
        _exigerDroitEtMontant(montant);
        // Counters accept "restitution" where safes accept "retrait", and they have no transfer.
        // Kinds are compared exactly, so a different case is refused.
        if (operation != QStringLiteral("approvisionnement") && operation != QStringLiteral("restitution"))
            _refuser(QStringLiteral("Opération inconnue."));
        const auto guichet = _db.guichetsLocaux().trouver(guichetUuid);
        if (!guichet)
            _refuser(QStringLiteral("Guichet introuvable."));
        if (guichet->statut() != natures_tresorerie::actif)
            _refuser(QStringLiteral("Ce guichet est désactivé."));
        Json payload = Json::object();
        payload["guichet_uuid"] = guichetUuid.toStdString();
        payload["operation"] = operation.toStdString();
        payload["montant"] = _monnaie().versServeur(montant);
        ajouterTexte(payload, "motif", motif);
        return payload;
    });
}

std::vector<OperationCoffreEnAttenteEnvoi> CoffreOperations::enAttenteEnvoi()
{
    const NomsCaisses noms = NomsCaisses::lire(_db);
    // Counter names are loaded once, before the queue is walked, so that labelling an operation
    // needs no query of its own. Safe names come from noms.
    QHash<QString, QString> guichets;
    for (const GuichetLocal &guichet : _db.selectionner(_db.guichetsLocaux()))
        guichets.insert(guichet.uuid(), guichet.nom());
    const QString absent = natures_tresorerie::sansNom();
    return _enAttenteEnvoi({types_operation::coffre_operer, types_operation::guichet_operer},
                           [&](const QString &type, const Json &payload) {
                               const QString genre = libelleType(payload_tresorerie::texte(payload, "operation"));
                               // The word "guichet" tells the two types apart, since both allow
                               // "approvisionnement": a safe gives "Approvisionnement · name" and
                               // a counter "Approvisionnement guichet · name". A counter no longer
                               // in the table takes the placeholder name.
                               if (type == types_operation::guichet_operer)
                                   return genre + QStringLiteral(" guichet · ")
                                          + guichets.value(payload_tresorerie::texte(payload, "guichet_uuid"), absent);
                               return genre + QStringLiteral(" · ")
                                      + noms.nom(natures_tresorerie::coffre,
                                                 payload_tresorerie::texte(payload, "coffre_uuid"));
                           });
}

bool CoffreOperations::_estResponsable(const QString &caisseUuid)
{
    // Looks the safe up on each call, and an unknown one has no person in charge, so the answer is
    // false.
    const auto coffre = _db.coffresLocaux().trouver(caisseUuid);
    return coffre && _estUtilisateur(coffre->responsableUuid());
}
