/*
 * Turns a basket, a restaurant order or a set of direct lines into a recorded sale. validerVente
 * first settles the store, session, client and context, then, in one transaction, computes the
 * lines, spreads the payments over the total, writes the sale with its dependent rows, closes what
 * was sold and queues the operation for the server. The refusals written out in the transaction
 * come before its first insert. _refusPaiement turns a payment problem into the exception to
 * throw.
 */
#include "caisse_service.h"

#include "caisse_exception.h"
#include "monnaie.h"
#include "payloads.h"

namespace {

const QString venteDirecte = QStringLiteral("direct");

} // namespace

VenteLocale CaisseService::validerVente(std::vector<PaiementSaisi> paiements, OptionsVente options)
{
    // Exactly one of the three kinds holds. Direct lines win: given together with an order uuid,
    // they make it ignored, and the order is neither read nor closed.
    const bool directe = options.lignesDirectes.has_value();
    const std::optional<QString> commandeUuid = directe ? std::nullopt : options.commandeUuid;
    const bool panierCaisse = !directe && !commandeUuid;

    QString magasinCode;
    QString sessionUuid;
    // A direct sale needs its own right but no open session, so its store comes from the usable
    // ones instead of from a session.
    if (directe) {
        if (!aUnDroit({QStringLiteral("ventedirecte.create")}))
            throw CaisseException(QStringLiteral("droit_insuffisant"),
                                  QStringLiteral("Vous n'avez pas le droit de faire une vente directe."));
        const auto magasins = _contexte.magasinsUtilisables();
        if (magasins.empty())
            throw CaisseException(QStringLiteral("magasin_absent"),
                                  QStringLiteral("Aucun magasin : lancez d'abord le chargement initial."));
        // Takes the first usable store. The dereference counts on magasinsUtilisables giving
        // stores that have a code.
        magasinCode = *magasins.front().code();
        // This fixed word stands where a session's uuid would, so the sale is not attached to any
        // till session.
        sessionUuid = venteDirecte;
    } else {
        // Must precede the read of the session, which is dereferenced below without a test. A
        // basket sale passes an empty list of rights, an order its own.
        _contexte.exigerSessionEtDroit(commandeUuid ? CommandeRestoCaisse::droitsDeVente() : QStringList());
        const auto session = sessionOuverte();
        magasinCode = session->magasinCode();
        sessionUuid = session->uuid();
    }

    std::optional<CommandeRestoLocale> commande;
    if (commandeUuid) {
        const auto &commandes = _db.commandesRestoLocales();
        auto trouvees = _db.selectionner(commandes, {.condition = commandes.uuid().egal(*commandeUuid), .limite = 1});
        if (trouvees.empty())
            throw CaisseException(QStringLiteral("commande_inconnue"), QStringLiteral("Commande restaurant introuvable."));
        commande = std::move(trouvees.front());
        // An order can be paid in the state "encours" alone. The message sets apart a parked
        // order, which can be resumed, from one that is finished.
        if (commande->statut() != QStringLiteral("encours"))
            throw CaisseException(QStringLiteral("commande_non_modifiable"),
                                  commande->statut() == QStringLiteral("attente")
                                      ? QStringLiteral("Cette commande est en attente : reprenez-la avant de l'encaisser.")
                                      : QStringLiteral("Cette commande est déjà encaissée ou annulée."));
    }
    // A client given in the options wins over the one chosen for the basket. An order or a direct
    // sale never borrows the basket's client, nor its context below: both belong to another
    // purchase.
    const std::optional<QString> clientUuid = options.clientUuid ? options.clientUuid
                                              : panierCaisse     ? clientPanier()
                                                                 : std::nullopt;
    const std::optional<QString> contexteUuid = panierCaisse ? contextePanier() : std::nullopt;

    // Computed in the transaction that writes it: what is sold is what was
    // computed, and no basket line added since is lost.
    return _db.transaction([&] {
        PanierCalcule calcule;
        if (directe) {
            // Direct lines are sold at the prices they arrive with. No reduction is passed to
            // totaux, and the list of reductions stays empty.
            calcule.lignes = *options.lignesDirectes;
            calcule.totaux = CalculPanier::totaux(calcule.lignes);
        } else if (commandeUuid) {
            calcule = panierCalcule(commandeUuid);
        } else {
            // The price rules get the client settled above, so a client named in the options
            // counts for the prices too. They run before calculer, which works on the prices they
            // leave.
            calcule = _calcul.calculer(_calcul.avecReglesDePrix(_panier.lignesStockees(), clientUuid), true);
        }
        if (calcule.lignes.empty())
            throw CaisseException(QStringLiteral("panier_vide"), QStringLiteral("Le panier est vide."));

        const Monnaie monnaie = _contexte.monnaie();
        const auto &moyens = _db.moyensPaiementLocaux();
        // The active means of payment are read inside the transaction, so the payments are judged
        // by what is active when the sale is written.
        QSet<QString> actifs;
        for (const MoyenPaiementLocal &moyen : _db.selectionner(moyens, {.condition = moyens.actif().egal(true)}))
            actifs.insert(moyen.code());
        // Credit depends on whether a client is named, hence the first argument. The result holds
        // the split amounts, the change and any problem.
        const ResultatPaiement paiement =
            repartirPaiement(clientUuid.has_value(), actifs, paiements, calcule.totaux.totalTtcMineur);
        if (paiement.probleme != ProblemePaiement::aucun)
            throw _refusPaiement(paiement, monnaie);
        // Comes after the payments, so when both are wrong the payment problem is the one
        // reported.
        if (clientUuid) {
            const auto &clients = _db.clientsLocaux();
            if (_db.selectionner(clients, {.condition = clients.uuid().egal(*clientUuid), .limite = 1}).empty())
                throw CaisseException(QStringLiteral("client_inconnu"), QStringLiteral("Client introuvable."));
        }

        QString deviseEncaissee = monnaie.code();
        double taux = 1.0;
        // The sale starts in the till's currency at a rate of 1.0. Another one is kept if it is
        // active with a rate above 0; otherwise the sale goes on in the till's currency without a
        // refusal. The rate is only recorded: no amount here is converted by it.
        if (options.deviseEncaisseeCode && *options.deviseEncaisseeCode != monnaie.code()) {
            const auto &devises = _db.devisesLocales();
            const auto trouvees = _db.selectionner(
                devises, {.condition = devises.codeIso().egal(*options.deviseEncaisseeCode) && devises.actif().egal(true),
                          .limite = 1});
            if (!trouvees.empty() && trouvees.front().tauxConversion() > 0) {
                deviseEncaissee = trouvees.front().codeIso();
                taux = trouvees.front().tauxConversion();
            }
        }
        // Whole seconds, as the database keeps them: the row returned, the row
        // stored and the payload tell the same time.
        QDateTime moment = _contexte.maintenant();
        // Cuts and does not round: 10:15:42.900 becomes 10:15:42, so the sale is never dated ahead
        // of the clock. The receipt number is made from this same moment.
        moment.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
        const auto vendeur = _db.lireEtat(QStringLiteral("utilisateur_nom"));

        // Asked for once the checks above have passed, so a sale they refuse does not get as far
        // as a number.
        const QString numero = _prochainNumero(magasinCode, moment);
        // One operation uuid is shared by the sale row, its stock outflows and the queued
        // "vente.creer", which is how they can be matched later.
        const QString opUuid = _contexte.nouvelUuid();
        const QString venteUuid = _contexte.nouvelUuid();
        const TotauxPanier &t = calcule.totaux;
        // The amount before tax is found by subtraction, so the two parts add up exactly: a total
        // of 11800 with 1800 of VAT leaves 10000. remiseMineur is the discount as applied, not the
        // wish stored with the basket.
        const VenteLocale vente({.uuid = venteUuid,
                                 .numero = numero,
                                 .sessionUuid = sessionUuid,
                                 .magasinCode = magasinCode,
                                 .deviseCode = monnaie.code(),
                                 .deviseEncaisseeCode = deviseEncaissee,
                                 .tauxDevise = taux,
                                 .clientUuid = clientUuid,
                                 .contexteUuid = contexteUuid,
                                 .vendeurNom = vendeur,
                                 .totalMineur = t.totalTtcMineur,
                                 .montantHtMineur = t.totalTtcMineur - t.tvaMineur,
                                 .montantTvaMineur = t.tvaMineur,
                                 .monnaieRendueMineur = paiement.monnaieRendueMineur,
                                 .remiseMineur = calcule.remiseEffective,
                                 .statut = QStringLiteral("valide"),
                                 .motifAnnulation = std::nullopt,
                                 .venduLe = moment,
                                 .opUuid = opUuid});
        _db.inserer(_db.ventesLocales(), vente);

        std::vector<VenteLigneLocale> lignes;
        // Offered lines are written and leave the stock like the others. The order of insertion is
        // the order in which ticket gives the lines back.
        for (const LignePanier &ligne : calcule.lignes) {
            lignes.emplace_back(VenteLigneLocale::Champs{.uuid = _contexte.nouvelUuid(),
                                                         .venteUuid = venteUuid,
                                                         .produitUuid = ligne.produitUuid(),
                                                         .libelle = ligne.libelle(),
                                                         .quantiteMilli = ligne.quantiteMilli(),
                                                         .prixUnitaireMineur = ligne.prixMineur(),
                                                         .remiseMineur = ligne.remiseMineur(),
                                                         .tvaBp = ligne.tvaBp(),
                                                         .totalMineur = ligne.totalMineur(),
                                                         .offerte = ligne.offerte(),
                                                         .promotionUuid = ligne.promotionUuid()});
            _db.inserer(_db.venteLignesLocales(), lignes.back());
            _stock.sortiesStock(ligne, venteUuid, opUuid);
        }
        std::vector<VentePaiementLocal> payes;
        // Writes the amounts as split, not as typed; the change is on the sale row.
        for (const PaiementImpute &impute : paiement.imputes) {
            payes.emplace_back(VentePaiementLocal::Champs{.uuid = _contexte.nouvelUuid(),
                                                          .venteUuid = venteUuid,
                                                          .moyenCode = impute.moyenCode,
                                                          .montantMineur = impute.montantMineur,
                                                          .reference = impute.reference});
            _db.inserer(_db.ventePaiementsLocaux(), payes.back());
        }
        std::vector<VenteReductionLocale> reductions;
        // Promotions alone get a row here. The global discount is already on the sale, and
        // reductionsDeVente puts the two together.
        for (const ReductionPanier &reduction : calcule.reductions) {
            reductions.emplace_back(VenteReductionLocale::Champs{.uuid = _contexte.nouvelUuid(),
                                                                 .venteUuid = venteUuid,
                                                                 .promotionUuid = reduction.promotionUuid,
                                                                 .montantMineur = reduction.montantMineur});
            _db.inserer(_db.venteReductionsLocales(), reductions.back());
        }

        if (panierCaisse) {
            std::vector<QString> vendues;
            for (const LignePanier &ligne : calcule.lignes) {
                // An offered line is left out because it comes from a promotion's computation, not
                // from a line the cashier put in the basket.
                if (!ligne.offerte())
                    vendues.push_back(ligne.uuid());
            }
            const auto &panier = _db.panierLignesLocales();
            // Deletes by uuid rather than emptying the table, so a basket line that was not part
            // of the computation stays for the next sale.
            _db.supprimer(panier, panier.uuid().dans(vendues));
            // The discount and the client and context choices belonged to this sale; left in
            // place, they would carry over to the next customer.
            _panier.ecrireRemiseGlobale(0);
            _panier.reinitialiserChoix();
        } else if (commande) {
            const auto &commandes = _db.commandesRestoLocales();
            _db.mettreAJour(commandes, CommandesRestoLocalesCompanion{.statut = QStringLiteral("payee")},
                            commandes.uuid().egal(commande->uuid()));
            // An order without a table has none to free.
            if (commande->tableUuid()) {
                const auto &tables = _db.tablesRestoLocales();
                _db.mettreAJour(tables, TablesRestoLocalesCompanion{.statut = QStringLiteral("libre")},
                                tables.uuid().egal(*commande->tableUuid()));
            }
        }

        // Built from the very rows just inserted, not from the basket, so the server is told the
        // uuids, amounts and time that are stored here.
        Json payload = payloadVente(lignes, monnaie, payes, reductions, vente);
        if (commande)
            payload["commande_uuid"] = commande->uuid().toStdString();
        // Queued within the transaction: a failure here also undoes the sale, which is thus not
        // kept without the operation that announces it.
        _contexte.enfiler(QStringLiteral("vente.creer"), payload, std::nullopt, opUuid);
        return vente;
    });
}

// The code is the problem's name, for the program, and the message is for the cashier. The amount
// still due is written in the till's currency, even when the customer pays in another.
CaisseException CaisseService::_refusPaiement(const ResultatPaiement &resultat, const Monnaie &monnaie)
{
    QString message;
    switch (resultat.probleme) {
    case ProblemePaiement::resteAPayer:
        message = QStringLiteral("Il reste ") + monnaie.formater(resultat.resteMineur) + QStringLiteral(" à payer.");
        break;
    case ProblemePaiement::nonEspecesDepasse:
        message = QStringLiteral("Un paiement hors espèces dépasse le reste à payer.");
        break;
    case ProblemePaiement::creditSansClient:
        message = QStringLiteral("Une vente à crédit exige un client.");
        break;
    case ProblemePaiement::moyenInconnu:
        message = QStringLiteral("Moyen de paiement inconnu.");
        break;
    case ProblemePaiement::montantInvalide:
        message = QStringLiteral("Paiement invalide.");
        break;
    // validerVente calls this method for a real problem only; this case is listed to complete the
    // switch and would leave the message empty.
    case ProblemePaiement::aucun:
        break;
    }
    return CaisseException(nomProbleme(resultat.probleme), message);
}
