/*
 * Swaps the stored composition of one parent product for a new list. The list is checked as a
 * whole first; then one transaction notes the old uuids, deletes the old lines, inserts the new
 * ones and reads them back. An empty list passes the checks and leaves the parent with no
 * composition.
 */
#include "data/resto/resto_compositions_remplacement.h"

#include "data/base_de_donnees.h"
#include "data/donnees_exception.h"

#include <QHash>
#include <QSet>

namespace {

[[noreturn]] void refuser(const QString &message)
{
    throw DonneesException(QStringLiteral("donnees_invalides"), message);
}

void verifier(const QString &parentUuid, const std::vector<RestoCompositionsRemplacement::Enfant> &enfants)
{
    QSet<QString> vus;
    for (const auto &enfant : enfants) {
        if (enfant.enfantUuid == parentUuid)
            refuser(QStringLiteral("Un produit ne peut pas entrer dans sa propre composition."));
        // Quantities are in thousandths, so the lowest value, 1, is the 0,001 of the message.
        if (enfant.quantiteMilli < 1)
            refuser(QStringLiteral("La quantité d'un composant doit être d'au moins 0,001."));
        if (vus.contains(enfant.enfantUuid))
            refuser(QStringLiteral("Un composant ne figure qu'une fois dans une composition."));
        vus.insert(enfant.enfantUuid);
    }
}

} // namespace

std::vector<CompositionLocale> RestoCompositionsRemplacement::remplacer(const CompositionsLocalesTable &compositions,
                                                                        const QString &parentUuid,
                                                                        const std::vector<Enfant> &enfants,
                                                                        const std::function<QString()> &nouvelUuid)
{
    // Runs before the transaction opens, so a refused list has deleted nothing.
    verifier(parentUuid, enfants);
    BaseDeDonnees &base = compositions.baseDeDonnees();
    return base.transaction([&] {
        const Condition duParent = compositions.parentUuid().egal(parentUuid);
        QHash<QString, QString> uuidParEnfant;
        // Must come before the deletion, which would lose the uuids. With B and C replacing A and
        // B, B finds its old uuid here, C does not, and A disappears.
        for (const auto &ligne : base.selectionner(compositions, {.condition = duParent}))
            uuidParEnfant.insert(ligne.enfantUuid(), ligne.uuid());
        base.supprimer(compositions, duParent);
        for (const auto &enfant : enfants) {
            // nouvelUuid() is called only for a child without a previous line.
            const QString uuid = uuidParEnfant.value(enfant.enfantUuid, QString());
            base.inserer(compositions,
                         CompositionsLocalesCompanion::insert(uuid.isEmpty() ? nouvelUuid() : uuid, parentUuid,
                                                              enfant.enfantUuid, enfant.quantiteMilli,
                                                              {.uniteMesure = enfant.uniteMesure}));
        }
        // The inserts followed the order of enfants, so sorting on rowid gives that order back.
        return base.selectionner(compositions, {.condition = duParent, .ordre = {{QStringLiteral("rowid"), false}}});
    });
}
