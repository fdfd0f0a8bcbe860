/*
 * Takes and cancels payments along one path for customers and suppliers: the right, then a
 * transaction that reads the record, checks it and calls _operer with the payload, the snapshots
 * and a lambda writing the rows. The settled amount S is never recounted from the payments; each
 * operation adds to or takes from the value it has just read. The status is worked out from the
 * new S and written with it, so the two columns must change together. Snapshots are taken from the
 * rows as read, before the lambda changes them.
 */
#include "tresorerie/paiements_service.h"

#include "data/achats/achats_livraisons.h"
#include "data/tresorerie/tresorerie_creance.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_de_base.h"
#include "domain/moyens_paiement.h"
#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "gestion/gestion_exception.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"
#include "tresorerie/jour_saisi.h"

#include <algorithm>

namespace {

// Only builds the refusal; the caller throws it.
GestionException refus(const char *code, const QString &message)
{
    return {QString::fromLatin1(code), message};
}

// What a new payment adds to the settled S, never beyond 64 bits.
qint64 plus(qint64 regle, qint64 montant)
{
    return CalculMonnaie::somme(regle, montant, QStringLiteral("le montant réglé"));
}

// S less a cancelled payment, raised to 0: a settlement the pull lowered
// meanwhile never goes negative.
qint64 moins(qint64 regle, qint64 montant)
{
    // With S at 200 and a payment of 500, the difference of -300 is written as 0.
    return std::max<qint64>(CalculMonnaie::difference(regle, montant, QStringLiteral("le montant réglé")), 0);
}

// Gives 0 or less once the record is settled in full or beyond; _verifierPaiement then refuses
// every amount, since it wants at least 1.
qint64 reste(qint64 du, qint64 regle)
{
    return CalculMonnaie::difference(du, regle, QStringLiteral("le reste à payer"));
}

// A customer's or supplier's payment that can still be cancelled.
template<class Table>
auto annulable(const Table &paiements, const QString &uuid, const QString &annule)
{
    // The row goes back as it was before the cancellation: the caller uses it both as the undo
    // snapshot and for the amount to give back.
    auto paiement = paiements.trouver(uuid);
    if (!paiement)
        throw refus("introuvable", QStringLiteral("Paiement introuvable."));
    if (paiement->statut() == annule)
        throw refus("paiement_deja_annule", QStringLiteral("Ce paiement est déjà annulé."));
    return *paiement;
}

} // namespace

PaiementsService::PaiementsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

std::vector<MoyenPaiementLocal> PaiementsService::modes()
{
    const auto &moyens = _db.moyensPaiementLocaux();
    // Credit is left out because these means settle what was left owing. Means with the same ordre
    // are ranked by rowid, which keeps the list stable from one reading to the next.
    return _db.selectionner(moyens, {.condition = moyens.actif().egal(true)
                                                  && moyens.code().different(QString(moyens_paiement::credit)),
                                     .ordre = {moyens.ordre().croissant(), {QStringLiteral("rowid"), false}}});
}

// With 1000 due, S at 0 gives "credit", 400 gives "partiel", and 1000 or more gives "paye".
QString PaiementsService::statutCreance(qint64 regleMineur, qint64 montantMineur)
{
    return TresorerieCreance::statut(regleMineur, montantMineur);
}

QString PaiementsService::statutBon(qint64 payeMineur, qint64 montantMineur)
{
    return AchatsLivraisons::statutPaiement(payeMineur, montantMineur);
}

QString PaiementsService::_verifierPaiement(qint64 montantMineur, const QString &mode, const QString &datePaiement,
                                            qint64 reste)
{
    // This must stay ahead of the comparison with the remainder: a negative amount would pass that
    // one and lower S.
    if (montantMineur < 1)
        throw refus("montant_invalide", QStringLiteral("Le montant doit être supérieur à 0."));
    const std::optional<QString> jour = jourSaisi(datePaiement);
    if (!jour)
        throw refus("date_invalide", QStringLiteral("La date de paiement est requise."));
    // The means are read again at each payment, so one switched off since the form was opened is
    // refused.
    const std::vector<MoyenPaiementLocal> permis = modes();
    if (std::none_of(permis.begin(), permis.end(), [&](const MoyenPaiementLocal &m) { return m.code() == mode; }))
        throw refus("mode_invalide", QStringLiteral("Mode de paiement invalide."));
    // An amount equal to the remainder passes and settles the record: with 1000 due and 400
    // settled, 600 is accepted and 601 refused.
    if (montantMineur > reste)
        throw refus("montant_depasse_reste", QStringLiteral("Le montant dépasse le reste à payer."));
    // Callers must store and send this day, not the text they were given, which may hold a time.
    return *jour;
}

PaiementsService::Json PaiementsService::_payloadPaiement(const QString &uuid, const char *clePiece,
                                                         const QString &piece, qint64 montantMineur,
                                                         const QString &mode, const QString &jour,
                                                         const std::optional<QString> &reference)
{
    // The amount is converted from minor units to the server's form here, while the local row
    // keeps the minor units. The reference key is sent even when there is no reference.
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    return {{"uuid", uuid.toStdString()},
            {clePiece, piece.toStdString()},
            {"montant", monnaie.versServeur(montantMineur)},
            {"mode_paiement", mode.toStdString()},
            {"date_paiement", jour.toStdString()},
            {"reference", jsonTexte(reference)}};
}

QString PaiementsService::encaisserCreance(const QString &creanceUuid, const QString &datePaiement, const QString &mode,
                                           qint64 montantMineur, const std::optional<QString> &reference)
{
    // Checked before the transaction opens, so a user without the right learns nothing about
    // whether the record exists.
    exigerDroit(_db, {droits::ventes_encaisser_credit});
    return _db.transaction([&] {
        const auto &creances = _db.creancesClientsLocales();
        // Read inside the transaction, so the remainder checked below already counts a payment
        // written a moment earlier.
        const std::optional<CreanceClientLocale> creance = creances.trouver(creanceUuid);
        if (!creance)
            throw refus("creance_inconnue", QStringLiteral("Cette vente n'est pas une créance."));
        const QString jour = _verifierPaiement(montantMineur, mode, datePaiement,
                                               reste(creance->montantMineur(), creance->montantRegleMineur()));
        // One uuid serves the payload, the snapshot, the local row and the caller, so all four
        // point to the same payment.
        const QString uuid = _uuid();
        // The check above keeps this sum within the amount due: with 1000 due and 400 settled, it
        // reaches 1000 at most.
        const qint64 regle = plus(creance->montantRegleMineur(), montantMineur);
        const std::optional<QString> net = texteNettoye(reference);
        const Json payload = _payloadPaiement(uuid, "creance_uuid", creanceUuid, montantMineur, mode, jour, net);
        const auto &paiements = _db.paiementsClientsLocaux();
        // The payment's snapshot is empty because the row did not exist before; the receivable's
        // holds S and the status before this payment.
        _operer(types_operation::paiement_client_creer, payload,
                {_snap(paiements, uuid, std::nullopt), _snap(creances, creanceUuid, creance)}, [&] {
                    _db.inserer(paiements, PaiementsClientsLocauxCompanion::insert(uuid, creanceUuid, mode, montantMineur,
                                                                                   jour, {.reference = net}));
                    // S and its status go in one update, so that no reader finds a new amount
                    // beside an old status.
                    _db.mettreAJour(creances,
                                    CreancesClientsLocalesCompanion{.montantRegleMineur = regle,
                                                                    .statut = statutCreance(regle, creance->montantMineur())},
                                    creances.uuid().egal(creanceUuid));
                });
        return uuid;
    });
}

// Follows encaisserCreance step by step, with the note's state as an extra check and its own
// right, so a change to one usually concerns the other.
QString PaiementsService::payerDette(const QString &bonUuid, const QString &datePaiement, const QString &mode,
                                     qint64 montantMineur, const std::optional<QString> &reference)
{
    exigerDroit(_db, {droits::tresorerie_payer_dettes});
    return _db.transaction([&] {
        const auto &bons = _db.bonsLivraisonLocaux();
        const std::optional<BonLivraisonLocal> bon = bons.trouver(bonUuid);
        if (!bon)
            throw refus("bl_inconnu", QStringLiteral("Bon de livraison introuvable."));
        // Tested before the payment's own checks, so a note in another state gives this refusal
        // whatever was typed.
        if (bon->statut() != texteDe(BonLivraisonLocalStatut::valide))
            throw refus("bl_non_valide", QStringLiteral("Seul un bon de livraison validé peut être payé."));
        // What remains due is counted on the total with tax, the same total that statutBon
        // receives below.
        const QString jour = _verifierPaiement(montantMineur, mode, datePaiement,
                                               reste(bon->montantTtcMineur(), bon->montantPayeMineur()));
        const QString uuid = _uuid();
        const qint64 paye = plus(bon->montantPayeMineur(), montantMineur);
        const std::optional<QString> net = texteNettoye(reference);
        const Json payload = _payloadPaiement(uuid, "bonlivraison_uuid", bonUuid, montantMineur, mode, jour, net);
        const auto &paiements = _db.paiementsFournisseursLocaux();
        _operer(types_operation::paiement_fournisseur_creer, payload,
                {_snap(paiements, uuid, std::nullopt), _snap(bons, bonUuid, bon)}, [&] {
                    // The supplier comes from the note and not from the caller, so the payment and
                    // its note cannot name different ones.
                    _db.inserer(paiements,
                                PaiementsFournisseursLocauxCompanion::insert(uuid, bon->fournisseurUuid(), bonUuid, mode,
                                                                             montantMineur, jour, {.reference = net}));
                    _db.mettreAJour(bons,
                                    BonsLivraisonLocauxCompanion{.montantPayeMineur = paye,
                                                                 .statutPaiement = statutBon(paye, bon->montantTtcMineur())},
                                    bons.uuid().egal(bonUuid));
                });
        return uuid;
    });
}

void PaiementsService::annulerPaiementClient(const QString &uuid)
{
    // Cancelling takes the same right as receiving the payment.
    exigerDroit(_db, {droits::ventes_encaisser_credit});
    _db.transaction([&] {
        const auto &paiements = _db.paiementsClientsLocaux();
        const QString annule = texteDe(PaiementClientLocalStatut::annule);
        const PaiementClientLocal paiement = annulable(paiements, uuid, annule);
        const auto &creances = _db.creancesClientsLocales();
        // The receivable may not be on this workstation; the payment is cancelled all the same,
        // and only the settlement is left alone.
        const std::optional<CreanceClientLocale> creance = creances.trouver(paiement.creanceUuid());
        // The list holds one snapshot for each row the lambda will change, so the receivable joins
        // it only when it was found.
        std::vector<Json> instantanes{_snap(paiements, uuid, paiement)};
        if (creance)
            instantanes.push_back(_snap(creances, creance->uuid(), creance));
        // The payload names the payment alone, with neither its amount nor its receivable. The
        // snapshots are moved into the call, so the lambda must not read that list.
        _operer(types_operation::paiement_client_annuler, Json{{"uuid", uuid.toStdString()}}, std::move(instantanes),
                [&] {
                    _db.mettreAJour(paiements, PaiementsClientsLocauxCompanion{.statut = annule},
                                    paiements.uuid().egal(uuid));
                    // Leaves the lambda only, once the payment is marked; the operation itself
                    // goes on.
                    if (!creance)
                        return;
                    // With 1000 due and 1000 settled, cancelling a payment of 600 brings S to 400
                    // and the status from "paye" back to "partiel".
                    const qint64 regle = moins(creance->montantRegleMineur(), paiement.montantMineur());
                    _db.mettreAJour(creances,
                                    CreancesClientsLocalesCompanion{.montantRegleMineur = regle,
                                                                    .statut = statutCreance(regle, creance->montantMineur())},
                                    creances.uuid().egal(creance->uuid()));
                });
    });
}

void PaiementsService::annulerPaiementFournisseur(const QString &uuid)
{
    exigerDroit(_db, {droits::tresorerie_payer_dettes});
    _db.transaction([&] {
        const auto &paiements = _db.paiementsFournisseursLocaux();
        const QString annule = texteDe(PaiementFournisseurLocalStatut::annule);
        // A payment already cancelled stops here, so its amount cannot be taken off the note
        // twice.
        const PaiementFournisseurLocal paiement = annulable(paiements, uuid, annule);
        const auto &bons = _db.bonsLivraisonLocaux();
        const std::optional<BonLivraisonLocal> bon = bons.trouver(paiement.bonlivraisonUuid());
        std::vector<Json> instantanes{_snap(paiements, uuid, paiement)};
        // As for a customer's payment, a note that is not here adds no snapshot and gets no
        // update.
        if (bon)
            instantanes.push_back(_snap(bons, bon->uuid(), bon));
        _operer(types_operation::paiement_fournisseur_annuler, Json{{"uuid", uuid.toStdString()}},
                std::move(instantanes), [&] {
                    _db.mettreAJour(paiements, PaiementsFournisseursLocauxCompanion{.statut = annule},
                                    paiements.uuid().egal(uuid));
                    if (!bon)
                        return;
                    // A note of 500 paid at once goes back to 0 and "non_paye". The payment row
                    // stays, marked as cancelled.
                    const qint64 paye = moins(bon->montantPayeMineur(), paiement.montantMineur());
                    _db.mettreAJour(bons,
                                    BonsLivraisonLocauxCompanion{.montantPayeMineur = paye,
                                                                 .statutPaiement = statutBon(paye, bon->montantTtcMineur())},
                                    bons.uuid().egal(bon->uuid()));
                });
    });
}
