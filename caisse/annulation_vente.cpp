/*
 * Cancels a till sale locally and queues the matching operation. The refusals come first, before
 * anything is written; one transaction then updates the sale, removes its unconfirmed stock
 * movements and queues vente_annuler with a snapshot of the rows touched. That snapshot needs the
 * rows as they were before the change, which fixes the order of the steps.
 */
#include "caisse/annulation_vente.h"

#include "caisse/caisse_exception.h"
#include "caisse/contexte_caisse.h"
#include "data/instantane_annulation.h"
#include "data/ventes/ventes_ordre_insertion.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"

namespace {

using Json = ContexteCaisse::Json;

} // namespace

AnnulationVente::AnnulationVente(ContexteCaisse &contexte)
    : _contexte(contexte)
    , _db(contexte.db())
{
}

void AnnulationVente::annuler(const QString &venteUuid, const QString &motif)
{
    if (!_contexte.aUnDroit({droits::ventes_annuler}))
        throw CaisseException(QStringLiteral("droit_insuffisant"),
                              QStringLiteral("Vous n'avez pas le droit d'annuler une vente."));
    const auto &ventes = _db.ventesLocales();
    const auto trouvee = ventes.trouver(venteUuid);
    if (!trouvee)
        throw CaisseException(QStringLiteral("vente_inconnue"), QStringLiteral("Vente introuvable."));
    const VenteLocale &vente = *trouvee;
    if (vente.statut() != texteDe(VenteLocaleStatut::valide))
        throw CaisseException(QStringLiteral("vente_non_annulable"), QStringLiteral("Cette vente est déjà annulée."));
    // A reason made of spaces only becomes nullopt, and the payload then has no motif key at all.
    const QString raison = motif.trimmed();
    const std::optional<QString> motifAnnulation = raison.isEmpty() ? std::nullopt : std::optional(raison);

    _db.transaction([&] {
        // vente was read before this update, so the snapshot built afterwards still carries the
        // valide status.
        _db.mettreAJour(ventes,
                        VentesLocalesCompanion{.statut = texteDe(VenteLocaleStatut::annulee), .motifAnnulation = motifAnnulation},
                        ventes.uuid().egal(venteUuid));
        // The outflows the server has not counted go with the sale; the
        // snapshot keeps them, so that a refusal gives the stock back too.
        std::vector<Json> entrees{InstantaneAnnulation::entree(ventes, venteUuid, std::optional(vente))};
        const auto &mouvements = _db.mouvementsStockLocaux();
        // One condition serves both the selection and the deletion, so the rows removed are those
        // copied into the snapshot; confirmed movements stay.
        const Condition nonConfirmees = mouvements.venteUuid().egal(venteUuid) && mouvements.confirme().egal(false);
        for (const MouvementStockLocal &sortie :
             _db.selectionner(mouvements, {.condition = nonConfirmees, .ordre = {ordreInsertion(mouvements)}}))
            entrees.push_back(InstantaneAnnulation::entree(mouvements, sortie.uuid(), std::optional(sortie)));
        // Has to follow the loop above, which would otherwise find no row left to copy.
        _db.supprimer(mouvements, nonConfirmees);

        Json payload{{"vente_uuid", venteUuid.toStdString()}};
        if (motifAnnulation)
            payload["motif"] = motifAnnulation->toStdString();
        _contexte.enfiler(types_operation::vente_annuler, payload, InstantaneAnnulation::multi(std::move(entrees)));
    });
}
