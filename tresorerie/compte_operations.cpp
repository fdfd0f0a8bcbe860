/*
 * Checks an operation on a treasury account against the local tables and builds the JSON payload
 * to queue. A single entry point covers five kinds, of which three need a target: a safe for two
 * of them, another account for the third. The label table does double duty, as the list of
 * accepted kinds and as the text shown for operations still waiting to be sent.
 */
#include "tresorerie/compte_operations.h"

#include "data/app_database.h"
#include "gestion/types_operation.h"
#include "tresorerie/natures_tresorerie.h"
#include "tresorerie/noms_caisses.h"
#include "tresorerie/operation_tresorerie_invalide.h"
#include "tresorerie/payload_tresorerie.h"

#include <QHash>

namespace {

// Returned rather than thrown, so that the base class, which receives this function in the
// constructor, can raise the accounts' own exception type.
std::exception_ptr refusCompte(const QString &message)
{
    return std::make_exception_ptr(OperationCompteInvalide(message));
}

// The kinds, with their labels.
const QHash<QString, QString> &libelles()
{
    // Adding an entry here also makes operer accept that kind. One that needs a target must be
    // added to the tests in operer too, or its target is neither checked nor sent.
    static const QHash<QString, QString> libelles = {
        {QStringLiteral("depot"), QStringLiteral("Dépôt")},
        {QStringLiteral("retrait"), QStringLiteral("Retrait")},
        {QStringLiteral("depuis_coffre"), QStringLiteral("Transfert depuis un coffre")},
        {QStringLiteral("vers_coffre"), QStringLiteral("Transfert vers un coffre")},
        {QStringLiteral("vers_compte"), QStringLiteral("Transfert vers un compte")},
    };
    return libelles;
}

} // namespace

CompteOperations::CompteOperations(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : OperationsTresorerie(db, std::move(horloge), std::move(nouvelUuid),
                           {.nature = QStringLiteral("compte"),
                            .typeDecision = types_operation::compte_decider,
                            .messageDroit = QStringLiteral(
                                "Vous n'avez pas le droit d'effectuer cette opération sur les comptes."),
                            .refus = &refusCompte})
{
}

void CompteOperations::operer(const QString &compteUuid, const QString &operation, qint64 montant,
                              const std::optional<QString> &motif, const std::optional<QString> &reference,
                              const std::optional<QString> &cibleUuid)
{
    // The function returns a payload only once the checks have passed. Each _refuser must leave by
    // an exception, since the lines below dereference what was just looked up.
    _enregistrer(types_operation::compte_operer, [&] {
        _exigerDroitEtMontant(montant);
        if (!libelles().contains(operation))
            _refuser(QStringLiteral("Opération inconnue."));
        const auto compte = _db.comptesTresorerieLocaux().trouver(compteUuid);
        if (!compte)
            _refuser(QStringLiteral("Compte introuvable."));
        if (compte->statut() != natures_tresorerie::actif)
            _refuser(QStringLiteral("Ce compte est désactivé."));
        const bool versCompte = operation == QStringLiteral("vers_compte");
        const bool avecCoffre =
            operation == QStringLiteral("depuis_coffre") || operation == QStringLiteral("vers_coffre");
        if (avecCoffre) {
            // An absent target and an unknown safe both give an empty optional, and so the same
            // refusal as an inactive safe.
            const auto coffre = cibleUuid ? _db.coffresLocaux().trouver(*cibleUuid) : std::optional<CoffreLocal>();
            if (!coffre || coffre->statut() != natures_tresorerie::actif)
                _refuser(QStringLiteral("Choisissez un coffre actif."));
        }
        if (versCompte) {
            const auto autre =
                cibleUuid ? _db.comptesTresorerieLocaux().trouver(*cibleUuid) : std::optional<CompteTresorerieLocal>();
            // Comparing the uuids keeps an account from being its own target, which would be a
            // transfer to itself.
            if (!autre || autre->uuid() == compteUuid || autre->statut() != natures_tresorerie::actif)
                _refuser(QStringLiteral("Choisissez un autre compte actif."));
        }
        Json payload = Json::object();
        payload["compte_uuid"] = compteUuid.toStdString();
        payload["operation"] = operation.toStdString();
        payload["montant"] = _monnaie().versServeur(montant);
        ajouterTexte(payload, "motif", motif);
        ajouterTexte(payload, "reference", reference);
        // For these three kinds the checks above have refused an empty cibleUuid, so it can be
        // dereferenced. For "depot" and "retrait" a target passed by the caller is left out of the
        // payload.
        if (avecCoffre || versCompte)
            payload["cible"] = cibleUuid->toStdString();
        return payload;
    });
}

std::vector<OperationCompteEnAttenteEnvoi> CompteOperations::enAttenteEnvoi()
{
    const NomsCaisses noms = NomsCaisses::lire(_db);
    return _enAttenteEnvoi({types_operation::compte_operer}, [&](const QString &, const Json &payload) {
        const QString operation = payload_tresorerie::texte(payload, "operation");
        // A kind without a label shows its raw code. A queued "depot" reads "Dépôt · " followed by
        // the account's name.
        return libelles().value(operation, operation) + QStringLiteral(" · ")
               + noms.nom(natures_tresorerie::compte, payload_tresorerie::texte(payload, "compte_uuid"));
    });
}

bool CompteOperations::_estResponsable(const QString &caisseUuid)
{
    // An account that is not in the local table has no person in charge, so the answer is false.
    const auto compte = _db.comptesTresorerieLocaux().trouver(caisseUuid);
    return compte && _estUtilisateur(compte->responsableUuid());
}
