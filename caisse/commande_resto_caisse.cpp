/*
 * Computes a restaurant order as a basket and prepares its payment, leaving the writes to a
 * callback. Basket lines are rebuilt from the order's open rows and sent to the computation shared
 * with the till. Preparing the sale checks the session, the right and the order's status, then
 * returns an object with two callbacks: calculer, which reads the order again when it runs, and
 * clore, which records the payment on the order and frees its table.
 */
#include "caisse/commande_resto_caisse.h"

#include "caisse/caisse_exception.h"
#include "caisse/calcul_panier.h"
#include "caisse/contexte_caisse.h"
#include "data/resto/resto_tables_etats.h"
#include "data/ventes/ventes_ordre_insertion.h"
#include "domain/calcul_monnaie.h"
#include "gestion/droits.h"

#include <QHash>

CommandeRestoCaisse::CommandeRestoCaisse(ContexteCaisse &contexte, CalculPanier &calcul)
    : _contexte(contexte)
    , _db(contexte.db())
    , _calcul(calcul)
{
}

QStringList CommandeRestoCaisse::droitsDeVente()
{
    return {droits::resto_vente_create, droits::resto_caisse_operation};
}

std::vector<LignePanier> CommandeRestoCaisse::lignes(const QString &commandeUuid)
{
    const auto &lignes = _db.commandeRestoLignesLocales();
    const auto ouvertes = _db.selectionner(
        lignes, {.condition = lignes.commandeUuid().egal(commandeUuid)
                              && lignes.statut().egal(texteDe(CommandeRestoLigneLocaleStatut::encours)),
                 .ordre = {ordreInsertion(lignes)}});
    // The products are fetched in one query for the whole order and then looked up by uuid,
    // instead of one query per row.
    std::vector<QString> uuids;
    for (const CommandeRestoLigneLocale &ligne : ouvertes)
        uuids.push_back(ligne.produitUuid());
    const auto &produits = _db.produitsLocaux();
    QHash<QString, ProduitLocal> parUuid;
    for (ProduitLocal &produit : _db.selectionner(produits, {.condition = produits.uuid().dans(uuids)}))
        parUuid.insert(produit.uuid(), std::move(produit));
    QHash<QString, double> taux;
    for (const TvaLocale &tva : _db.selectionner(_db.tvasLocales()))
        taux.insert(tva.code(), tva.taux());

    std::vector<LignePanier> panier;
    panier.reserve(ouvertes.size());
    for (const CommandeRestoLigneLocale &ligne : ouvertes) {
        const auto produit = parUuid.constFind(ligne.produitUuid());
        const bool connu = produit != parUuid.cend();
        const auto code = connu ? produit->tvaCode() : std::nullopt;
        // A row whose product is not in the local table still makes a line, labelled "Produit" and
        // without VAT, since its quantity and price come from the order itself. A VAT code with no
        // known rate also gives 0. Quantities go from units to thousandths: 2 becomes 2000.
        panier.emplace_back(LignePanier::Champs{
            .uuid = ligne.uuid(),
            .produitUuid = ligne.produitUuid(),
            .libelle = connu ? produit->libelle() : QStringLiteral("Produit"),
            .quantiteMilli = ligne.quantite() * 1000,
            .prixMineur = ligne.prixUnitaireMineur(),
            .tvaBp = code && taux.contains(*code)
                         ? CalculMonnaie::tauxCentiemes(taux.value(*code), QStringLiteral("le taux de TVA"))
                         : 0});
    }
    return panier;
}


PanierCalcule CommandeRestoCaisse::panierCalcule(const QString &commandeUuid)
{
    // The false matters because the shared computation holds the till basket: with true, that
    // basket's stored global discount would be taken off this order.
    return _calcul.calculer(lignes(commandeUuid), false);
}

VentePreparee CommandeRestoCaisse::preparerVente(const QString &commandeUuid, const std::optional<QString> &clientUuid)
{
    // This check must stay first: the session read next is dereferenced below without a test of
    // its own.
    _contexte.exigerSessionEtDroit(droitsDeVente());
    const auto session = _contexte.sessionOuverte();
    const auto &commandes = _db.commandesRestoLocales();
    auto trouvee = commandes.trouver(commandeUuid);
    if (!trouvee)
        throw CaisseException(QStringLiteral("commande_inconnue"), QStringLiteral("Commande restaurant introuvable."));
    CommandeRestoLocale commande = std::move(*trouvee);
    // Any status but open is refused. An order on hold gets its own message, because the user can
    // resume it and try again.
    if (commande.statut() != texteDe(CommandeRestoLocaleStatut::encours))
        throw CaisseException(QStringLiteral("commande_non_modifiable"),
                              commande.statut() == texteDe(CommandeRestoLocaleStatut::attente)
                                  ? QStringLiteral("Cette commande est en attente : reprenez-la avant de l'encaisser.")
                                  : QStringLiteral("Cette commande est déjà encaissée ou annulée."));

    // calculer captures the order's uuid rather than computed lines, so its result follows the
    // rows as they stand when it runs. Both callbacks capture this, so this object must outlive
    // the prepared sale.
    VentePreparee preparee{.magasinCode = session->magasinCode(),
                           .sessionUuid = session->uuid(),
                           .clientUuid = clientUuid,
                           .calculer = [this, commandeUuid] { return panierCalcule(commandeUuid); }};
    // commande is captured as a copy, so the table freed is the one the order had at preparation.
    // An order without a table changes its own status alone.
    preparee.clore = [this, commande](const PanierCalcule &) {
        const auto &commandes = _db.commandesRestoLocales();
        _db.mettreAJour(commandes, CommandesRestoLocalesCompanion{.statut = texteDe(CommandeRestoLocaleStatut::payee)},
                        commandes.uuid().egal(commande.uuid()));
        if (commande.tableUuid()) {
            const auto &tables = _db.tablesRestoLocales();
            _db.mettreAJour(tables, TablesRestoLocalesCompanion{.statut = QString(RestoTablesEtats::libre)},
                            tables.uuid().egal(*commande.tableUuid()));
        }
    };
    preparee.enPlus["commande_uuid"] = commande.uuid().toStdString();
    return preparee;
}
