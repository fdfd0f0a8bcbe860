/*
 * Turns a prepared sale and the typed payments into stored rows and one queued operation. Inside a
 * single transaction, ecrire computes the basket, then makes its own checks on payments,
 * references and customer, and only then takes a receipt number and inserts. The rows inserted are
 * also kept in memory, because the payload is built from those same objects. One operation uuid
 * links the sale row, the stock outflows and the outbox entry.
 */
#include "caisse/ecriture_vente.h"

#include "caisse/caisse_exception.h"
#include "caisse/compteur_tickets.h"
#include "caisse/contexte_caisse.h"
#include "domain/calcul_monnaie.h"
#include "domain/moyens_paiement.h"
#include "domain/monnaie.h"
#include "domain/payloads.h"
#include "caisse/stock_caisse.h"
#include "gestion/types_operation.h"

EcritureVente::EcritureVente(ContexteCaisse &contexte, CompteurTickets &compteur, StockCaisse &stock)
    : _contexte(contexte)
    , _db(contexte.db())
    , _compteur(compteur)
    , _stock(stock)
{
}

VenteLocale EcritureVente::ecrire(const VentePreparee &preparee, const std::vector<PaiementSaisi> &paiements,
                                  const std::optional<QString> &deviseEncaisseeCode)
{
    const std::optional<QString> &clientUuid = preparee.clientUuid;
    // Computed in the transaction that writes it: what is sold is what was
    // computed, and no basket line added since is lost.
    return _db.transaction([&] {
        const PanierCalcule calcule = preparee.calculer();
        // Tested on the computed result and inside the transaction, since only the computation
        // tells which lines the sale really has.
        if (calcule.lignes.empty())
            throw CaisseException(QStringLiteral("panier_vide"), QStringLiteral("Le panier est vide."));

        const Monnaie monnaie = _contexte.monnaie();
        const auto &moyens = _db.moyensPaiementLocaux();
        // Only the codes of active means go to the split, as they stand at the moment of writing.
        QSet<QString> actifs;
        for (const MoyenPaiementLocal &moyen : _db.selectionner(moyens, {.condition = moyens.actif().egal(true)}))
            actifs.insert(moyen.code());
        // The split is made against the total computed just above, never against one shown
        // earlier. It yields the problem if there is one, the amounts imputed to each means and
        // the change to give back.
        const ResultatPaiement paiement =
            repartirPaiement(clientUuid.has_value(), actifs, paiements, calcule.totaux.totalTtcMineur);
        if (paiement.probleme != ProblemePaiement::aucun)
            throw _refusPaiement(paiement, monnaie);
        // Must run before this sale's own payments are inserted, or each reference would find
        // itself and be refused.
        _exigerReferencesNeuves(paiements);
        // A sale without a customer skips this. With one, the customer must exist in the local
        // table, whatever the means of payment.
        if (clientUuid) {
            if (!_db.clientsLocaux().trouver(*clientUuid))
                throw CaisseException(QStringLiteral("client_inconnu"), QStringLiteral("Client introuvable."));
        }

        // The base currency at rate 1.0 is the fallback: a chosen currency that is unknown,
        // inactive or without a positive rate does not stop the sale. Currency and rate are only
        // recorded on the sale; the payments above were split without them.
        QString deviseEncaissee = monnaie.code();
        double taux = 1.0;
        if (deviseEncaisseeCode && *deviseEncaisseeCode != monnaie.code()) {
            const auto &devises = _db.devisesLocales();
            const auto trouvee = devises.trouver(*deviseEncaisseeCode);
            if (trouvee && trouvee->actif() && trouvee->tauxConversion() > 0) {
                deviseEncaissee = trouvee->codeIso();
                taux = trouvee->tauxConversion();
            }
        }
        // Whole seconds, as the database keeps them: the row returned, the row
        // stored and the payload tell the same time.
        QDateTime moment = _contexte.maintenant();
        moment.setTime(QTime(moment.time().hour(), moment.time().minute(), moment.time().second()));
        const auto vendeur = _db.lireEtat(QStringLiteral("utilisateur_nom"));

        // Taken after the checks above, so that a sale they refuse never asks for a number. The
        // number's day comes from the same moment as the sale's date, so the two agree even around
        // midnight.
        const QString numero = _compteur.prochainNumero(preparee.magasinCode, moment);
        // Drawn before any insert because the sale row stores it, the stock outflows receive it
        // and the outbox entry reuses it.
        const QString opUuid = _contexte.nouvelUuid();
        const QString venteUuid = _contexte.nouvelUuid();
        const TotauxPanier &t = calcule.totaux;
        // The amount before tax is derived by subtraction, not summed from the lines, so that it
        // and the VAT add up to the total exactly: 12000 with 2000 of VAT gives 10000. The rate
        // and currency cashed are those settled above, and the total itself stays in the base
        // currency.
        const VenteLocale vente({.uuid = venteUuid,
                                 .numero = numero,
                                 .sessionUuid = preparee.sessionUuid,
                                 .magasinCode = preparee.magasinCode,
                                 .deviseCode = monnaie.code(),
                                 .deviseEncaisseeCode = deviseEncaissee,
                                 .tauxDevise = taux,
                                 .clientUuid = clientUuid,
                                 .contexteUuid = preparee.contexteUuid,
                                 .vendeurNom = vendeur,
                                 .totalMineur = t.totalTtcMineur,
                                 .montantHtMineur = CalculMonnaie::difference(t.totalTtcMineur, t.tvaMineur,
                                                                             QStringLiteral("le montant hors taxes")),
                                 .montantTvaMineur = t.tvaMineur,
                                 .monnaieRendueMineur = paiement.monnaieRendueMineur,
                                 .remiseMineur = calcule.remiseEffective,
                                 .statut = texteDe(VenteLocaleStatut::valide),
                                 .motifAnnulation = std::nullopt,
                                 .venduLe = moment,
                                 .opUuid = opUuid});
        // Written first, since the lines, payments and reductions below all refer to it by
        // venteUuid.
        _db.inserer(_db.ventesLocales(), vente);

        std::vector<VenteLigneLocale> lignes;
        // Each basket line becomes one row and is followed at once by its stock outflows, which
        // carry the sale and operation uuids so that they can be traced back to both.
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
        // What is stored is the amount the split imputed to each means, not the amount typed; the
        // change given back is on the sale row.
        std::vector<VentePaiementLocal> payes;
        for (const PaiementImpute &impute : paiement.imputes) {
            payes.emplace_back(VentePaiementLocal::Champs{.uuid = _contexte.nouvelUuid(),
                                                          .venteUuid = venteUuid,
                                                          .moyenCode = impute.moyenCode,
                                                          .montantMineur = impute.montantMineur,
                                                          .reference = impute.reference});
            _db.inserer(_db.ventePaiementsLocaux(), payes.back());
        }
        // These are the reductions the computation reports apart from the lines; a line's own
        // discount is already in its row.
        std::vector<VenteReductionLocale> reductions;
        for (const ReductionPanier &reduction : calcule.reductions) {
            reductions.emplace_back(VenteReductionLocale::Champs{.uuid = _contexte.nouvelUuid(),
                                                                 .venteUuid = venteUuid,
                                                                 .promotionUuid = reduction.promotionUuid,
                                                                 .montantMineur = reduction.montantMineur});
            _db.inserer(_db.venteReductionsLocales(), reductions.back());
        }

        // Receives the very computation that was written, so what is closed matches what was sold.
        // It is still inside the transaction, along with the rows and the queued operation.
        preparee.clore(calcule);

        ContexteCaisse::Json payload = payloadVente(lignes, monnaie, payes, reductions, vente);
        // Added after the common payload is built, so a key present in both takes the value the
        // prepared sale gives.
        for (const auto &[cle, valeur] : preparee.enPlus.items())
            payload[cle] = valeur;
        // The explicit nullopt only fills the annulation position to reach opUuid. Without that
        // last argument enfiler would draw another uuid, and the queued operation would no longer
        // match the one stored on the sale.
        _contexte.enfiler(types_operation::vente_creer, payload, std::nullopt, opUuid);
        return vente;
    });
}

bool EcritureVente::porteReference(const QString &moyenCode)
{
    // Defined by exclusion: a means with any other code, one added later included, falls under the
    // reference check.
    return moyenCode != moyens_paiement::especes && moyenCode != moyens_paiement::credit;
}

// A reference names one transaction of its means: a second use is a typing
// slip or the same receipt paid twice.
void EcritureVente::_exigerReferencesNeuves(const std::vector<PaiementSaisi> &paiements)
{
    const auto &stockes = _db.ventePaiementsLocaux();
    for (const PaiementSaisi &paiement : paiements) {
        // A payment whose reference was not given is let through: this check demands uniqueness,
        // not presence.
        if (!paiement.reference || !porteReference(paiement.moyenCode))
            continue;
        // Both conditions are needed, since two different means may each use the same reference.
        const Condition memeReference =
            stockes.moyenCode().egal(paiement.moyenCode) && stockes.reference().egal(*paiement.reference);
        if (!_db.selectionner(stockes, {.condition = memeReference, .limite = 1}).empty())
            throw CaisseException(QStringLiteral("reference_deja_utilisee"),
                                  QStringLiteral("La référence ") + *paiement.reference
                                      + QStringLiteral(" a déjà été utilisée pour ce moyen de paiement."));
    }
}

// Builds the exception without throwing it; ecrire throws it. The code and the message both come
// from the same problem value, and only an unpaid remainder needs an amount formatted.
CaisseException EcritureVente::_refusPaiement(const ResultatPaiement &resultat, const Monnaie &monnaie)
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
    // Not reached from ecrire, which calls this only when there is a problem; the message would
    // stay empty.
    case ProblemePaiement::aucun:
        break;
    }
    return CaisseException(nomProbleme(resultat.probleme), message);
}
