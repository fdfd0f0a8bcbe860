/*
 * Fills in the account side of the shared operations page: it loads the active accounts and safes,
 * draws one block per account and turns each button into an operation on the account service. The
 * base class drives the order: its load calls lireCaisses, and only the later build calls
 * ajouterCaisses and nomCaisse, which both read the vectors filled there. A click goes through
 * saisir, and the values typed in its dialog come back to a callback that calls operer with the
 * account's uuid and the kind of operation.
 */
#include "ui/tresorerie/operations_comptes_page.h"

#include "data/app_database.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"
#include "tresorerie/compte_operations.h"
#include "tresorerie/natures_tresorerie.h"
#include "ui/commun/pieces_tresorerie.h"
#include "ui/tresorerie/tresorerie_de.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
namespace nt = natures_tresorerie;

namespace {

const QString caisseCentrale = QStringLiteral("caisse_centrale");

} // namespace

OperationsComptesPage::OperationsComptesPage(SessionController &session, QWidget *parent)
    : PageOperationsTresorerie(session, QStringLiteral("Caisse centrale et banques"),
                               QStringLiteral("Vous n'avez pas le droit d'opérer sur les comptes."),
                               parent)
{
    setObjectName(QStringLiteral("operationsComptes"));
}

CompteOperations &OperationsComptesPage::_service()
{
    return comptesDe(_session);
}

OperationsTresorerie &OperationsComptesPage::service()
{
    return _service();
}

std::vector<OperationEnAttenteEnvoi> OperationsComptesPage::enAttenteEnvoi()
{
    return _service().enAttenteEnvoi();
}

QString OperationsComptesPage::nature() const
{
    return nt::compte;
}

void OperationsComptesPage::lireCaisses(AppDatabase &db)
{
    const auto &comptes = db.comptesTresorerieLocaux();
    _comptes =
        db.selectionner(comptes, {.condition = comptes.statut().egal(nt::actif), .ordre = {comptes.nom().croissant()}});
    // The query sorts by name alone, so the central desk is moved to the front afterwards. The
    // partition has to be stable to keep that order on both sides: Alpha, Beta, Caisse (central),
    // Delta becomes Caisse, Alpha, Beta, Delta.
    std::stable_partition(_comptes.begin(), _comptes.end(),
                          [](const CompteTresorerieLocal &compte) { return compte.type() == caisseCentrale; });
    const auto &coffres = db.coffresLocaux();
    _coffres =
        db.selectionner(coffres, {.condition = coffres.statut().egal(nt::actif), .ordre = {coffres.nom().croissant()}});
}

QString OperationsComptesPage::nomCaisse(const std::optional<QString> &uuid) const
{
    // An empty optional equals no uuid, so a request without a box falls through to the
    // placeholder name, as does one about an account that is no longer active.
    for (const CompteTresorerieLocal &compte : _comptes)
        if (compte.uuid() == uuid)
            return compte.nom();
    return nt::sansNom();
}

void OperationsComptesPage::ajouterCaisses(QVBoxLayout *disposition)
{
    disposition->addWidget(pieces_tresorerie::titreSection(QStringLiteral("titreCaisses"), QStringLiteral("Comptes")));
    if (_comptes.empty())
        disposition->addWidget(texteSimple(
            QStringLiteral("aucuneCaisse"), Role::secondaire,
            QStringLiteral(
                "Aucun compte actif (la caisse centrale apparaît après sa première consultation sur le web).")));
    for (const CompteTresorerieLocal &compte : _comptes)
        _ajouterCompte(disposition, compte);
}

void OperationsComptesPage::_ajouterCompte(QVBoxLayout *disposition, const CompteTresorerieLocal &compte)
{
    const QString uuid = compte.uuid();
    const QString nom = compte.nom();
    QStringList sousTitre;
    // A missing bank and an empty one are treated alike: neither adds a part, so the join leaves
    // no stray separator.
    if (const QString banque = compte.banque().value_or(QString()); !banque.isEmpty())
        sousTitre << banque;
    if (compte.validationRequise())
        sousTitre << QStringLiteral("validation requise sauf pour les dépôts");
    disposition->addWidget(ligneCaisse(QStringLiteral("compte"),
                                       compte.type() == caisseCentrale ? icones::Forme::recu : icones::Forme::boutique,
                                       nom, sousTitre.join(QStringLiteral(" · ")), compte.soldeMineur(),
                                       _soldes.deltaCompte(uuid)));
    // A user who may only validate still reaches this page and sees the balances, but gets no
    // buttons.
    if (!_peutOperer)
        return;
    // Returns the callback for one kind of operation. The uuid and the kind are copied because the
    // callback runs long after this method has returned, when compte may no longer exist.
    const auto operation = [this, uuid](const QString &genre) {
        return [this, uuid, genre](const SaisieOperation &s) {
            _service().operer(uuid, genre, s.montant, s.motif, s.reference, s.cible);
        };
    };
    // Wraps that callback in a click handler that opens the dialog, with the reference field asked
    // for. Deposits and withdrawals pass no targets, since they involve this account alone.
    const auto ouvrir = [this, operation](const QString &titre, const QString &genre,
                                          std::optional<DialogueOperation::Cibles> cibles = std::nullopt) {
        return [this, titre, genre, cibles, operation] { saisir(titre, cibles, true, operation(genre)); };
    };
    std::vector<std::pair<QString, std::function<void()>>> actions = {
        {QStringLiteral("Dépôt"), ouvrir(QStringLiteral("Dépôt sur ") + nom, QStringLiteral("depot"))},
        {QStringLiteral("Retrait"), ouvrir(QStringLiteral("Retrait de ") + nom, QStringLiteral("retrait"))},
    };
    if (!_coffres.empty()) {
        DialogueOperation::Cibles coffres{QStringLiteral("Destination"), {}};
        for (const CoffreLocal &coffre : _coffres)
            coffres.choix.emplace_back(coffre.uuid(), coffre.nom());
        actions.emplace_back(QStringLiteral("Depuis un coffre"), ouvrir(QStringLiteral("Depuis un coffre vers ") + nom,
                                                                        QStringLiteral("depuis_coffre"), coffres));
        actions.emplace_back(QStringLiteral("Vers un coffre"),
                             ouvrir(QStringLiteral("De ") + nom + QStringLiteral(" vers un coffre"),
                                    QStringLiteral("vers_coffre"), coffres));
    }
    // Two accounts are the minimum, because the account itself is left out of the list: with 2
    // active accounts, 1 choice remains.
    if (_comptes.size() >= 2) {
        DialogueOperation::Cibles autres{QStringLiteral("Destination"), {}};
        for (const CompteTresorerieLocal &autre : _comptes)
            if (autre.uuid() != uuid)
                autres.choix.emplace_back(autre.uuid(), autre.nom());
        actions.emplace_back(QStringLiteral("Vers un compte"),
                             ouvrir(QStringLiteral("De ") + nom + QStringLiteral(" vers un autre compte"),
                                    QStringLiteral("vers_compte"), autres));
    }
    // Two buttons a row: all 5 actions take three rows, the bare deposit and withdrawal take one.
    disposition->addWidget(boutons(QStringLiteral("actionsCompte"), actions, 2));
}
