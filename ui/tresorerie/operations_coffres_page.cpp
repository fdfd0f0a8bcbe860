/*
 * Supplies the safe-specific parts of a treasury operations page. lireCaisses loads the active
 * safes and counters, and ajouterCaisses draws each safe followed by its own counters from those
 * two lists, which nomCaisse also searches. When _peutOperer is set, each row gets buttons that
 * open saisir with a callback; the callback passes what was typed to the service, with the uuid of
 * the safe or counter. The lists must be read before the rows are drawn or a name is looked up.
 */
#include "ui/tresorerie/operations_coffres_page.h"

#include "data/app_database.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"
#include "tresorerie/coffre_operations.h"
#include "tresorerie/natures_tresorerie.h"
#include "ui/commun/pieces_tresorerie.h"
#include "ui/tresorerie/tresorerie_de.h"

#include <QLabel>
#include <QVBoxLayout>

namespace nt = natures_tresorerie;

OperationsCoffresPage::OperationsCoffresPage(SessionController &session, QWidget *parent)
    : PageOperationsTresorerie(session, QStringLiteral("Opérations de coffres"),
                               QStringLiteral("Vous n'avez pas le droit d'opérer sur les coffres."),
                               parent)
{
    setObjectName(QStringLiteral("operationsCoffres"));
}

// Gives the concrete type, whose operer and opererGuichet this page needs; service() hands out the
// same object through its base type.
CoffreOperations &OperationsCoffresPage::_service()
{
    return coffresDe(_session);
}

OperationsTresorerie &OperationsCoffresPage::service()
{
    return _service();
}

std::vector<OperationEnAttenteEnvoi> OperationsCoffresPage::enAttenteEnvoi()
{
    return _service().enAttenteEnvoi();
}

QString OperationsCoffresPage::nature() const
{
    return nt::coffre;
}

void OperationsCoffresPage::lireCaisses(AppDatabase &db)
{
    // Both lists keep active rows only, so a safe in any other status has no row, no buttons and
    // no place among the transfer targets.
    const auto &coffres = db.coffresLocaux();
    _coffres =
        db.selectionner(coffres, {.condition = coffres.statut().egal(nt::actif), .ordre = {coffres.nom().croissant()}});
    const auto &guichets = db.guichetsLocaux();
    _guichets = db.selectionner(
        guichets, {.condition = guichets.statut().egal(nt::actif), .ordre = {guichets.nom().croissant()}});
}

QString OperationsCoffresPage::nomCaisse(const std::optional<QString> &uuid) const
{
    // The uuid may be absent: no safe matches then, and the placeholder name is returned. The same
    // happens for a safe that is not active, as it is not in the list.
    for (const CoffreLocal &coffre : _coffres)
        if (coffre.uuid() == uuid)
            return coffre.nom();
    return nt::sansNom();
}

void OperationsCoffresPage::ajouterCaisses(QVBoxLayout *disposition)
{
    disposition->addWidget(
        pieces_tresorerie::titreSection(QStringLiteral("titreCaisses"), QStringLiteral("Coffres-forts")));
    if (_coffres.empty())
        disposition->addWidget(
            texteSimple(QStringLiteral("aucuneCaisse"), Role::secondaire, QStringLiteral("Aucun coffre actif.")));
    for (const CoffreLocal &coffre : _coffres)
        _ajouterCoffre(disposition, coffre);
}

void OperationsCoffresPage::_ajouterCoffre(QVBoxLayout *disposition, const CoffreLocal &coffre)
{
    // Copied because the button callbacks run long after this call, when the reference to the safe
    // may no longer hold.
    const QString uuid = coffre.uuid();
    const QString nom = coffre.nom();
    disposition->addWidget(ligneCaisse(QStringLiteral("coffre"), icones::Forme::cadenas, nom,
                                       coffre.validationRequise()
                                           ? QStringLiteral("validation requise pour les retraits et transferts")
                                           : QString(),
                                       coffre.soldeMineur(), _soldes.deltaCoffre(uuid)));
    if (_peutOperer) {
        // Takes the kind of operation and returns the callback that saisir needs, so the three
        // buttons share one path to operer. The outer capture copies the uuid and the inner one
        // adds genre, which leaves the callback independent of this function's locals.
        const auto operation = [this, uuid](const QString &genre) {
            return [this, uuid, genre](const SaisieOperation &s) {
                _service().operer(uuid, genre, s.montant, s.motif, s.cible);
            };
        };
        // Kept as a vector because the transfer is added only under a condition. These two actions
        // pass no list of targets to saisir.
        std::vector<std::pair<QString, std::function<void()>>> actions = {
            {QStringLiteral("Approvisionner"),
             [this, nom, operation] {
                 saisir(QStringLiteral("Approvisionner ") + nom, std::nullopt, false,
                        operation(QStringLiteral("approvisionnement")));
             }},
            {QStringLiteral("Retirer"),
             [this, nom, operation] {
                 saisir(QStringLiteral("Retirer de ") + nom, std::nullopt, false, operation(QStringLiteral("retrait")));
             }},
        };
        // A transfer needs a second active safe. With three safes, each one offers the two others
        // and leaves itself out.
        if (_coffres.size() >= 2) {
            DialogueOperation::Cibles autres{QStringLiteral("Coffre de destination"), {}};
            for (const CoffreLocal &autre : _coffres)
                if (autre.uuid() != uuid)
                    autres.choix.emplace_back(autre.uuid(), autre.nom());
            actions.emplace_back(QStringLiteral("Transférer"), [this, nom, operation, autres] {
                saisir(QStringLiteral("Transférer depuis ") + nom, autres, false,
                       operation(QStringLiteral("transfert")));
            });
        }
        disposition->addWidget(boutons(QStringLiteral("actionsCoffre"), actions, 3));
    }
    // Counters are drawn under the safe whose uuid they carry, so one attached to no active safe
    // does not appear on this page. Within a safe they keep the name order of the query.
    for (const GuichetLocal &guichet : _guichets) {
        if (guichet.coffreUuid() != uuid)
            continue;
        const QString guichetUuid = guichet.uuid();
        const QString guichetNom = guichet.nom();
        disposition->addWidget(ligneCaisse(QStringLiteral("guichet"), icones::Forme::recu,
                                           QStringLiteral("Guichet : ") + guichetNom,
                                           guichet.titulaireNom().value_or(QString()), guichet.soldeMineur(),
                                           _soldes.deltaGuichet(guichetUuid), 32));
        // Without the right to operate, the counter and its balance stay visible and only the
        // buttons are left out.
        if (!_peutOperer)
            continue;
        // Same scheme as for the safe, but without a target: the service is given only the
        // counter's uuid, and the callback does not name the safe.
        const auto operationGuichet = [this, guichetUuid](const QString &genre) {
            return [this, guichetUuid, genre](const SaisieOperation &s) {
                _service().opererGuichet(guichetUuid, genre, s.montant, s.motif);
            };
        };
        disposition->addWidget(boutons(
            QStringLiteral("actionsGuichet"),
            {{QStringLiteral("Approvisionner"),
              [this, guichetNom, operationGuichet] {
                  saisir(QStringLiteral("Approvisionner le guichet ") + guichetNom, std::nullopt, false,
                         operationGuichet(QStringLiteral("approvisionnement")));
              }},
             {QStringLiteral("Restituer"), [this, guichetNom, operationGuichet] {
                  saisir(QStringLiteral("Restitution du guichet ") + guichetNom, std::nullopt, false,
                         operationGuichet(QStringLiteral("restitution")));
              }}},
            3, 32));
    }
}
