/*
 * Replays the queued treasury operations into signed deltas per safe, counter and account. The
 * local boxes are first indexed by uuid; then each operation's payload is read, its box looked up,
 * the approval rule tested where there is one, and its amount added or subtracted by kind. A move
 * between two boxes writes two opposite entries when both are known. An operation with an
 * unreadable payload, an unknown box or a pending approval is skipped and the loop goes on.
 */
#include "tresorerie/soldes_estimes.h"

#include "data/app_database.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_de_base.h"
#include "gestion/types_operation.h"
#include "tresorerie/auteur_operation.h"
#include "tresorerie/operations_en_cours.h"
#include "tresorerie/payload_tresorerie.h"
#include "tresorerie/traces_tresorerie.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

void ajouter(QHash<QString, qint64> &deltas, const QString &uuid, qint64 montant)
{
    // value() gives 0 for a uuid not met yet, so the first amount creates the entry and later ones
    // add to it: 500 then -200 leaves 300.
    deltas[uuid] = CalculMonnaie::somme(deltas.value(uuid), montant, QStringLiteral("solde estimé"));
}

// Whether the server applies it at once: a box that needs a decision keeps
// the operation waiting unless its author may decide it.
bool appliquee(bool validationRequise, bool sansValidation, const std::optional<QString> &responsable,
               const AuteurOperation &auteur)
{
    // The optional is tested before the comparison, so a box with nobody in charge passes nothing
    // through this last clause.
    return !validationRequise || sansValidation || auteur.approbateur
           || (responsable && responsable == auteur.utilisateurUuid);
}

// Copies the rows into a hash by uuid, so that the loop finds a box without a query for each
// operation. If a uuid came twice, the later row would replace the earlier.
template<class Ligne>
QHash<QString, Ligne> parUuid(const std::vector<Ligne> &lignes)
{
    QHash<QString, Ligne> index;
    for (const Ligne &ligne : lignes)
        index.insert(ligne.uuid(), ligne);
    return index;
}

} // namespace

SoldesEstimes SoldesEstimes::calculer(AppDatabase &db)
{
    const Monnaie monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    const auto coffres = parUuid(db.selectionner(db.coffresLocaux()));
    const auto guichets = parUuid(db.selectionner(db.guichetsLocaux()));
    const auto comptes = parUuid(db.selectionner(db.comptesTresorerieLocaux()));
    const auto auteurs = auteursOperations(db);
    // Used for an operation that has no entry in auteurs: its approval is then judged by the
    // rights of this author.
    const AuteurOperation actuel = AuteurOperation::actuel(db);

    SoldesEstimes soldes;
    const auto operations = operationsEnCours(
        db, {types_operation::coffre_operer, types_operation::guichet_operer, types_operation::compte_operer});
    for (const OutboxOp &operation : operations) {
        const auto lu = payload_tresorerie::lire(operation);
        if (!lu) {
            qCWarning(tracesTresorerie, "Opération %s illisible, laissée hors des soldes estimés",
                      qUtf8Printable(operation.type()));
            continue;
        }
        const Json &payload = *lu;
        const auto trouve = payload.find("montant");
        // A payload without an amount counts as 0, so the box may then get an entry that changes
        // nothing.
        const qint64 montant = trouve == payload.end() ? 0 : monnaie.depuisServeur(*trouve);
        // The opposite amount goes to the box that gives the cash: 2500 becomes 2500 on the
        // receiving side and -2500 on the other.
        const qint64 oppose = CalculMonnaie::difference(0, montant, QStringLiteral("solde estimé"));
        const QString genre = payload_tresorerie::texte(payload, "operation");
        const AuteurOperation auteur = auteurs.value(operation.opUuid(), actuel);

        if (operation.type() == types_operation::coffre_operer) {
            const auto coffre = coffres.constFind(payload_tresorerie::texte(payload, "coffre_uuid"));
            // The end test comes first because the other arguments dereference the iterator. Only
            // a supply passes without approval; a withdrawal or a transfer from a safe that
            // requires validation counts when its author is an approver or the person in charge.
            if (coffre == coffres.cend()
                || !appliquee(coffre->validationRequise(), genre == QStringLiteral("approvisionnement"),
                              coffre->responsableUuid(), auteur))
                continue;
            if (genre == QStringLiteral("approvisionnement")) {
                ajouter(soldes.coffres, coffre->uuid(), montant);
            } else if (genre == QStringLiteral("retrait")) {
                ajouter(soldes.coffres, coffre->uuid(), oppose);
            } else if (genre == QStringLiteral("transfert") && payload.contains("destination_uuid")) {
                // Both sides of a transfer move together, and only when the payload has a
                // destination. The source safe's approval rule alone decides; the destination's is
                // not consulted.
                ajouter(soldes.coffres, coffre->uuid(), oppose);
                ajouter(soldes.coffres, payload_tresorerie::texte(payload, "destination_uuid"), montant);
            }
        } else if (operation.type() == types_operation::guichet_operer) {
            const auto guichet = guichets.constFind(payload_tresorerie::texte(payload, "guichet_uuid"));
            // Counters have no approval test: knowing the counter locally is enough for the
            // operation to count.
            if (guichet == guichets.cend())
                continue;
            const bool entree = genre == QStringLiteral("approvisionnement");
            // Any kind other than a supply takes cash out of the counter. A supply of 1000 gives
            // the counter +1000 and its safe -1000.
            ajouter(soldes.guichets, guichet->uuid(), entree ? montant : oppose);
            // The counter's cash comes from its safe and goes back to it.
            if (guichet->coffreUuid())
                ajouter(soldes.coffres, *guichet->coffreUuid(), entree ? oppose : montant);
        } else {
            const auto compte = comptes.constFind(payload_tresorerie::texte(payload, "compte_uuid"));
            // Only a deposit passes without approval. Cash brought in from a safe needs it like
            // the outgoing kinds, since it also empties another box.
            if (compte == comptes.cend()
                || !appliquee(compte->validationRequise(), genre == QStringLiteral("depot"), compte->responsableUuid(),
                              auteur))
                continue;
            // The uuid of the other box, a safe or an account depending on the kind. It is empty
            // when the payload has none, and then only this account moves.
            const QString cible = payload_tresorerie::texte(payload, "cible");
            if (genre == QStringLiteral("depot")) {
                ajouter(soldes.comptes, compte->uuid(), montant);
            } else if (genre == QStringLiteral("retrait")) {
                ajouter(soldes.comptes, compte->uuid(), oppose);
            } else if (genre == QStringLiteral("depuis_coffre")) {
                ajouter(soldes.comptes, compte->uuid(), montant);
                if (!cible.isEmpty())
                    ajouter(soldes.coffres, cible, oppose);
            } else if (genre == QStringLiteral("vers_coffre")) {
                ajouter(soldes.comptes, compte->uuid(), oppose);
                if (!cible.isEmpty())
                    ajouter(soldes.coffres, cible, montant);
            } else if (genre == QStringLiteral("vers_compte")) {
                ajouter(soldes.comptes, compte->uuid(), oppose);
                if (!cible.isEmpty())
                    ajouter(soldes.comptes, cible, montant);
            }
        }
    }
    return soldes;
}
