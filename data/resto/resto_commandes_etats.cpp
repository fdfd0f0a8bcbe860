/*
 * Takes a restaurant order from open to parked, paid or cancelled, and its lines to the kitchen.
 * Sending a batch and rewriting the total write to the database, each in its own transaction; the
 * other changes return a partial row that the caller stores. Most of those look at no current
 * state, so the caller decides when they apply. After a line's quantity or status is stored,
 * reecrireTotal brings the order's total back in step.
 */
#include "data/resto/resto_commandes_etats.h"

#include "data/base_de_donnees.h"
#include "data/donnees_exception.h"
#include "domain/calcul_monnaie.h"

namespace {

[[noreturn]] void refuser(const QString &message)
{
    throw DonneesException(QStringLiteral("donnees_invalides"), message);
}

} // namespace

std::optional<qint64> RestoCommandesEtats::envoyerEnCuisine(const CommandesRestoLocalesTable &commandes,
                                                            const CommandeRestoLignesLocalesTable &lignes,
                                                            const QString &commandeUuid)
{
    BaseDeDonnees &base = commandes.baseDeDonnees();
    return base.transaction([&]() -> std::optional<qint64> {
        // Read inside the transaction, so the status and last batch number checked are those the
        // writes below build on.
        const auto trouvee = commandes.trouver(commandeUuid);
        if (!trouvee)
            refuser(QStringLiteral("Commande introuvable."));
        const CommandeRestoLocale &commande = *trouvee;
        if (commande.statut() != encours)
            refuser(QStringLiteral("Seule une commande en cours s'envoie en cuisine."));
        // One condition serves both the test and the update, so the lines found are the lines
        // stamped.
        const Condition aEnvoyer = lignes.commandeUuid().egal(commandeUuid) && lignes.statut().egal(QString(encours))
            && lignes.envoye().egal(false);
        // One row is enough to decide, and leaving before the number is computed keeps an empty
        // send from using one up.
        if (base.selectionner(lignes, {.condition = aEnvoyer, .limite = 1}).empty())
            return std::nullopt;
        const qint64 lot = CalculMonnaie::somme(commande.dernierLot(), 1, QStringLiteral("le numéro de lot"));
        // Setting envoye takes these lines out of aEnvoyer, so a second call skips them, and
        // changementQuantite refuses them from now on.
        base.mettreAJour(lignes, CommandeRestoLignesLocalesCompanion{.lotCuisine = lot, .envoye = true}, aEnvoyer);
        // With dernierLot 2 the order moves to 3; a kitchen state of "prete" stays as it is.
        base.mettreAJour(commandes,
                         CommandesRestoLocalesCompanion{.statutCuisine = commande.statutCuisine().value_or(enPreparation),
                                                        .dernierLot = lot},
                         commandes.uuid().egal(commandeUuid));
        return lot;
    });
}

qint64 RestoCommandesEtats::total(const std::vector<CommandeRestoLigneLocale> &lignesDeLaCommande)
{
    qint64 somme = 0;
    for (const auto &ligne : lignesDeLaCommande) {
        // Lines of 500 and 200 with a cancelled one of 300 give 700.
        if (ligne.statut() == encours)
            somme = CalculMonnaie::somme(somme, ligne.totalMineur(), QStringLiteral("le total de la commande"));
    }
    return somme;
}

qint64 RestoCommandesEtats::reecrireTotal(const CommandesRestoLocalesTable &commandes,
                                          const CommandeRestoLignesLocalesTable &lignes, const QString &commandeUuid)
{
    BaseDeDonnees &base = commandes.baseDeDonnees();
    return base.transaction([&] {
        // Selects the lines in every status and leaves the filtering to total(); an order without
        // lines gets 0.
        const qint64 somme = total(base.selectionner(lignes, {.condition = lignes.commandeUuid().egal(commandeUuid)}));
        base.mettreAJour(commandes, CommandesRestoLocalesCompanion{.totalMineur = somme}, commandes.uuid().egal(commandeUuid));
        return somme;
    });
}

CommandeRestoLignesLocalesCompanion RestoCommandesEtats::changementQuantite(const CommandeRestoLigneLocale &ligne,
                                                                           qint64 quantite)
{
    if (ligne.envoye())
        refuser(QStringLiteral("La quantité d'un article envoyé en cuisine ne change plus."));
    if (quantite < 1 || quantite > quantiteMax)
        refuser(QStringLiteral("La quantité doit être comprise entre 1 et %1.").arg(quantiteMax));
    // Quantity and total change together: 3 at 250 gives 750.
    return {.quantite = quantite,
            .totalMineur = CalculMonnaie::produit(ligne.prixUnitaireMineur(), quantite, QStringLiteral("le total de la ligne"))};
}

CommandeRestoLignesLocalesCompanion RestoCommandesEtats::service()
{
    return {.servie = true};
}

CommandeRestoLignesLocalesCompanion RestoCommandesEtats::annulationLigne(const QString &motif)
{
    // The line keeps its own amount; its status alone takes it out of total().
    return {.statut = QString(annulee), .motifAnnulation = motif};
}

CommandesRestoLocalesCompanion RestoCommandesEtats::etatCuisine(const QString &statutCuisine)
{
    return {.statutCuisine = statutCuisine};
}

CommandesRestoLocalesCompanion RestoCommandesEtats::passation(const QString &serveurUuid, const QString &serveurNom)
{
    return {.serveurUuid = serveurUuid, .serveurNom = serveurNom};
}

CommandesRestoLocalesCompanion RestoCommandesEtats::transfert(const QString &tableUuid)
{
    // Receiving a table makes the order "sur_place", whatever its sale type was.
    return {.tableUuid = tableUuid, .typeVente = QString(surPlace)};
}

CommandesRestoLocalesCompanion RestoCommandesEtats::miseEnAttente()
{
    // Once stored, this blocks envoyerEnCuisine until reprise() is stored.
    return {.statut = QString(attente)};
}

CommandesRestoLocalesCompanion RestoCommandesEtats::reprise()
{
    return {.statut = QString(encours)};
}

CommandesRestoLocalesCompanion RestoCommandesEtats::annulation()
{
    // Zeroes the total directly, because the lines keep their own statuses and reecrireTotal would
    // still count those "encours".
    return {.statut = QString(annulee), .totalMineur = 0};
}

CommandesRestoLocalesCompanion RestoCommandesEtats::paiement()
{
    return {.statut = QString(payee)};
}
