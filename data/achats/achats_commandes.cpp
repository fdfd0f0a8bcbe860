/*
 * Works out what an order's row must hold from its lines or its delivery notes. The totals and the
 * validation only build partial rows, which the caller has to write; recalculerStatut is the one
 * method that touches the database, reading the notes, passing them to statutRecalcule and storing
 * the result.
 */
#include "data/achats/achats_commandes.h"

#include "data/achats/achats_livraisons.h"
#include "data/base_de_donnees.h"
#include "data/donnees_exception.h"
#include "domain/calcul_monnaie.h"

#include <algorithm>

CommandesLocalesCompanion AchatsCommandes::totaux(const std::vector<CommandeDetailLocal> &lignes)
{
    const QString quoi = QStringLiteral("le total de la commande");
    qint64 ht = 0;
    qint64 ttc = 0;
    for (const auto &ligne : lignes) {
        ht = CalculMonnaie::somme(ht, ligne.totalHtMineur(), quoi);
        ttc = CalculMonnaie::somme(ttc, ligne.totalTtcMineur(), quoi);
    }
    return {.totalHtMineur = ht, .totalTtcMineur = ttc};
}

CommandesLocalesCompanion AchatsCommandes::validation(const QString &dateCommande,
                                                      const std::vector<CommandeDetailLocal> &lignes)
{
    // Without this refusal the two sums would simply stay 0 and an empty order would be validated.
    if (lignes.empty())
        throw DonneesException(QStringLiteral("donnees_invalides"),
                               QStringLiteral("Une commande sans ligne ne peut pas être validée."));
    CommandesLocalesCompanion partiel = totaux(lignes);
    partiel.dateCommande = dateCommande;
    partiel.statut = QString(valide);
    return partiel;
}

QString AchatsCommandes::statutRecalcule(const std::vector<BonLivraisonLocal> &bonsDeLaCommande)
{
    const auto estValide = [](const BonLivraisonLocal &bon) { return bon.statut() == AchatsLivraisons::valide; };
    const auto estActif = [](const BonLivraisonLocal &bon) { return bon.statut() != AchatsLivraisons::annuler; };
    // A validated note wins over the rest: notes valide, encours and annuler give livree. With
    // encours and annuler the second test gives encoursbl. With annuler alone, or no note, the
    // order falls back to valide.
    if (std::any_of(bonsDeLaCommande.begin(), bonsDeLaCommande.end(), estValide))
        return livree;
    if (std::any_of(bonsDeLaCommande.begin(), bonsDeLaCommande.end(), estActif))
        return encoursbl;
    return valide;
}

QString AchatsCommandes::recalculerStatut(const CommandesLocalesTable &commandes, const BonsLivraisonLocauxTable &bons,
                                          const QString &commandeUuid)
{
    BaseDeDonnees &base = commandes.baseDeDonnees();
    // Reading the notes and writing the status share one transaction, so the status stored matches
    // the notes it was computed from.
    return base.transaction([&] {
        const QString statut = statutRecalcule(base.selectionner(bons, {.condition = bons.commandeUuid().egal(commandeUuid)}));
        base.mettreAJour(commandes, CommandesLocalesCompanion{.statut = statut}, commandes.uuid().egal(commandeUuid));
        return statut;
    });
}
