/*
 * Turns a validation request into a recorded sale. One of three preparers builds the preparation,
 * and a single writer receives it with the payments. For the till basket, the preparation carries
 * two closures: one prices the stored lines when it is called, the other takes the sold lines out
 * and resets the basket.
 */
#include "caisse/vente_caisse.h"

#include "caisse/calcul_panier.h"
#include "caisse/commande_resto_caisse.h"
#include "caisse/contexte_caisse.h"
#include "caisse/ecriture_vente.h"
#include "caisse/panier_caisse.h"
#include "caisse/vente_directe.h"

VenteCaisse::VenteCaisse(ContexteCaisse &contexte, PanierCaisse &panier, CalculPanier &calcul,
                         CommandeRestoCaisse &commandes, VenteDirecte &directe, EcritureVente &ecriture)
    : _contexte(contexte)
    , _db(contexte.db())
    , _panier(panier)
    , _calcul(calcul)
    , _commandes(commandes)
    , _directe(directe)
    , _ecriture(ecriture)
{
}

VenteLocale VenteCaisse::valider(const std::vector<PaiementSaisi> &paiements, OptionsVente options)
{
    // The order of the tests sets the precedence: direct lines win over an order when both are
    // given.
    const VentePreparee preparee =
        options.lignesDirectes ? _directe.preparerVente(std::move(*options.lignesDirectes), options.clientUuid)
        : options.commandeUuid ? _commandes.preparerVente(*options.commandeUuid, options.clientUuid)
                               : preparerPanier(options.clientUuid);
    return _ecriture.ecrire(preparee, paiements, options.deviseEncaisseeCode);
}

VentePreparee VenteCaisse::preparerPanier(const std::optional<QString> &clientUuid)
{
    _contexte.exigerSessionEtDroit();
    // Can be dereferenced below because the call above refuses when no session is open.
    const auto session = _contexte.sessionOuverte();
    VentePreparee preparee{.magasinCode = session->magasinCode(),
                           .sessionUuid = session->uuid(),
                           .clientUuid = clientUuid ? clientUuid : _panier.client(),
                           .contexteUuid = _panier.contexte()};
    // The client is copied into the closure, but this and its collaborators are only referred to,
    // so they must outlive the preparation.
    preparee.calculer = [this, client = preparee.clientUuid] {
        return _calcul.calculer(_calcul.avecReglesDePrix(_panier.lignesStockees(), client), true);
    };
    preparee.clore = [this](const PanierCalcule &calcule) {
        std::vector<QString> vendues;
        // Deletes by the uuids of the computed lines, so a line put in the basket after the
        // computation stays there.
        for (const LignePanier &ligne : calcule.lignes) {
            if (!ligne.offerte())
                vendues.push_back(ligne.uuid());
        }
        const auto &lignes = _db.panierLignesLocales();
        _db.supprimer(lignes, lignes.uuid().dans(vendues));
        _panier.ecrireRemiseGlobale(0);
        _panier.reinitialiserChoix();
    };
    return preparee;
}
