/*
 * Creates, edits and removes property owners, works out what is due to each from the rents
 * received, and records the payouts made to them. Each write first requires a right, then hands
 * ContexteLocal::operer the operation type, its JSON payload, a function giving the undo entries
 * and a function doing the local write. Edits, removals and payouts run their reads and their
 * write in one transaction, so a decision rests on the rows it is about to change. The balance is
 * not read from a column: it is recomputed from instalments, leases, properties and payouts, and a
 * payout is checked against that result.
 */
#include "biens/proprietaires_biens.h"

#include "biens/formes_biens.h"
#include "biens/historique_proprietaires.h"
#include "biens/lectures_biens.h"
#include "biens/refus_biens.h"
#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

#include <QHash>

namespace {

using Json = ContexteLocal::Json;

// 10000 is 100 %, so on positive rents the commission cannot exceed the rents it is taken from.
constexpr qint64 tauxMax = 10000;

// The saisie with its texts trimmed, blank ones as none; refused when the
// name is blank or the rate out of range, in that order.
ProprietaireSaisie nettoyee(const ProprietaireSaisie &saisie)
{
    // Trimming comes before the checks, so a name made only of spaces is refused, and spaces added
    // around a text do not count as a change in modifier.
    const ProprietaireSaisie nette{.nom = saisie.nom.trimmed(),
                                   .telephone = texteNettoye(saisie.telephone),
                                   .email = texteNettoye(saisie.email),
                                   .tauxCommissionCentiemes = saisie.tauxCommissionCentiemes,
                                   .notes = texteNettoye(saisie.notes)};
    if (nette.nom.isEmpty())
        throw refusBiens(RefusBiens::nomRequis);
    if (nette.tauxCommissionCentiemes < 0 || nette.tauxCommissionCentiemes > tauxMax)
        throw refusBiens(RefusBiens::commissionInvalide);
    return nette;
}

// The payload carries a percentage where the table keeps whole hundredths: 1250 is sent as 12.5.
double tauxServeur(qint64 centiemes)
{
    return double(centiemes) / 100.0;
}

// The columns the form can change. The uuid is left out: creer adds it, and modifier must not
// touch it.
ProprietairesLocauxCompanion colonnes(const ProprietaireSaisie &nette)
{
    return {.nom = nette.nom,
            .telephone = nette.telephone,
            .email = nette.email,
            .tauxCommissionCentiemes = nette.tauxCommissionCentiemes,
            .notes = nette.notes};
}

} // namespace

ProprietairesBiens::ProprietairesBiens(const ContexteLocal &contexte, const LecturesBiens &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

QString ProprietairesBiens::creer(const ProprietaireSaisie &saisie)
{
    _contexte.exiger({droits::immobilier_biens_manage});
    const ProprietaireSaisie nette = nettoyee(saisie);
    const QString uuid = _contexte.nouvelUuid();
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"nom", nette.nom.toStdString()},
                          {"telephone", jsonTexte(nette.telephone)},
                          {"email", jsonTexte(nette.email)},
                          {"taux_commission", tauxServeur(nette.tauxCommissionCentiemes)},
                          {"notes", jsonTexte(nette.notes)}};
    // The undo entry holds no earlier row, since the owner does not exist yet. The uuid is drawn
    // beforehand because the payload, the entry and the inserted row must all carry the same one.
    const auto &proprietaires = _db.proprietairesLocaux();
    _contexte.operer(
        types_operation::proprietaire_creer, payload,
        [&] { return std::vector{InstantaneAnnulation::entree(proprietaires, uuid, std::nullopt)}; },
        [&] {
            ProprietairesLocauxCompanion ligne = colonnes(nette);
            ligne.uuid = uuid;
            _db.inserer(proprietaires, ligne);
        });
    return uuid;
}

void ProprietairesBiens::modifier(const QString &uuid, const ProprietaireSaisie &saisie)
{
    _contexte.exiger({droits::immobilier_biens_manage});
    _db.transaction([&] {
        const ProprietaireLocal avant = _lectures.proprietaireExistant(uuid);
        const ProprietaireSaisie nette = nettoyee(saisie);
        // Only the fields that differ from the stored row are sent: moving the rate from 1000 to
        // 1250 and nothing else gives just "taux_commission": 12.5. The local write below still
        // sets every form column.
        Json champs = Json::object();
        if (nette.nom != avant.nom())
            champs["nom"] = nette.nom.toStdString();
        if (nette.telephone != avant.telephone())
            champs["telephone"] = jsonTexte(nette.telephone);
        if (nette.email != avant.email())
            champs["email"] = jsonTexte(nette.email);
        if (nette.tauxCommissionCentiemes != avant.tauxCommissionCentiemes())
            champs["taux_commission"] = tauxServeur(nette.tauxCommissionCentiemes);
        if (nette.notes != avant.notes())
            champs["notes"] = jsonTexte(nette.notes);
        // Saving an unchanged form queues no operation. The checks have already run by then, so a
        // blank name is refused rather than ignored.
        if (champs.empty())
            return;
        const auto &proprietaires = _db.proprietairesLocaux();
        _contexte.operer(
            types_operation::proprietaire_modifier, Json{{"uuid", uuid.toStdString()}, {"champs", champs}},
            [&] { return std::vector{InstantaneAnnulation::entree(proprietaires, uuid, std::optional(avant))}; },
            [&] {
                // The update must hit exactly one row; any other count is reported as an owner not
                // found.
                if (_db.mettreAJour(proprietaires, colonnes(nette), proprietaires.uuid().egal(uuid)) != 1)
                    throw refusBiens(RefusBiens::proprietaireIntrouvable);
            });
    });
}

void ProprietairesBiens::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::immobilier_biens_supprimer});
    _db.transaction([&] {
        const ProprietaireLocal avant = _lectures.proprietaireExistant(uuid);
        const auto &biens = _db.biensLocaux();
        const auto &reversements = _db.reversementsLocaux();
        // One property or one payout is enough to refuse. An owner who was ever paid therefore
        // stays while that payout is stored, even after all his properties have passed to someone
        // else.
        if (_db.premier(biens, {.condition = biens.proprietaireUuid().egal(uuid)})
            || _db.premier(reversements, {.condition = reversements.proprietaireUuid().egal(uuid)}))
            throw refusBiens(RefusBiens::proprietaireLie);
        const auto &proprietaires = _db.proprietairesLocaux();
        _contexte.operer(
            types_operation::proprietaire_supprimer, Json{{"uuid", uuid.toStdString()}},
            [&] { return std::vector{InstantaneAnnulation::entree(proprietaires, uuid, std::optional(avant))}; },
            [&] { _db.supprimer(proprietaires, proprietaires.uuid().egal(uuid)); });
    });
}

// Rents received, less commission, less payouts, in minor units: rents of 200000 at a rate of 1000
// (10 %) give a commission of 20000, and with 50000 already paid out 130000 remains. An unknown
// owner is refused.
SoldeProprietaire ProprietairesBiens::solde(const QString &uuid) const
{
    const ProprietaireLocal proprietaire = _lectures.proprietaireExistant(uuid);
    const HistoriqueProprietaires historique(_db);
    // Both maps are filled once so that the loop needs no query per instalment. A property without
    // an owner is kept with an empty value, which sets it apart from a property that is not in the
    // table.
    QHash<QString, std::optional<QString>> proprietaireActuel;
    for (const BienLocal &b : _db.selectionner(_db.biensLocaux()))
        proprietaireActuel.insert(b.uuid(), b.proprietaireUuid());
    QHash<QString, QString> bienDeLocation;
    for (const LocationBienLocale &l : _db.selectionner(_db.locationsBiensLocales()))
        bienDeLocation.insert(l.uuid(), l.bienUuid());

    SoldeProprietaire solde;
    const QString quoi = QStringLiteral("le solde du propriétaire");
    const auto &echeances = _db.echeancesLoyerLocales();
    // A partly paid instalment counts for what was received, not for its full amount.
    for (const EcheanceLoyerLocale &e :
         _db.selectionner(echeances, {.condition = echeances.montantPayeMineur().different(0)})) {
        const auto bien = bienDeLocation.constFind(e.locationUuid());
        // Without its lease or its property, an instalment cannot be tied to an owner and is left
        // out.
        if (bien == bienDeLocation.cend() || !proprietaireActuel.contains(*bien))
            continue;
        // The due date decides, not the day of payment: a rent due on 5 March and paid after a
        // change of owner on 10 March still belongs to the earlier owner. A property with no owner
        // that day matches nobody.
        if (historique.proprietaireLe(*bien, proprietaireActuel.value(*bien), e.dateEcheance()) == uuid)
            solde.loyers = CalculMonnaie::somme(solde.loyers, e.montantPayeMineur(), quoi);
    }
    // Taken once on the total, so any rounding happens once and not per instalment. The current
    // rate applies to older rents too: going from 1000 to 1500 on rents of 100000 moves the
    // commission from 10000 to 15000.
    solde.commission = CalculMonnaie::pourcentage(solde.loyers, proprietaire.tauxCommissionCentiemes(), quoi);
    const auto &reversements = _db.reversementsLocaux();
    for (const ReversementLocal &r :
         _db.selectionner(reversements, {.condition = reversements.proprietaireUuid().egal(uuid)}))
        solde.reverse = CalculMonnaie::somme(solde.reverse, r.montantMineur(), quoi);
    solde.solde = CalculMonnaie::difference(CalculMonnaie::difference(solde.loyers, solde.commission, quoi),
                                            solde.reverse, quoi);
    return solde;
}

QString ProprietairesBiens::reverser(const QString &proprietaireUuid, qint64 montant, const QDate &date,
                                     const std::optional<QString> &modePaiement)
{
    _contexte.exiger({droits::immobilier_paiements_manage, droits::immobilier_biens_manage});
    if (montant < 1)
        throw refusBiens(RefusBiens::reversementInvalide);
    return _db.transaction([&] {
        // Recomputed inside the transaction that inserts the payout, so earlier payouts are
        // already deducted. The whole balance may be paid: with 130000 left, 130000 passes and
        // 130001 is refused. This call also refuses an unknown owner.
        if (montant > solde(proprietaireUuid).solde)
            throw refusBiens(RefusBiens::reversementDepasseSolde);
        const Monnaie monnaie = _lectures.monnaie();
        const QString uuid = _contexte.nouvelUuid();
        const QString jour = formes_biens::dateIso(date);
        const std::optional<QString> mode = texteNettoye(modePaiement);
        // The amount is converted for the server, while the row below keeps minor units. The date
        // and the trimmed payment mode are shared by both, so the two records agree.
        const Json payload = {{"uuid", uuid.toStdString()},
                              {"proprietaire_uuid", proprietaireUuid.toStdString()},
                              {"montant", monnaie.versServeur(montant)},
                              {"date_reversement", jour.toStdString()},
                              {"mode_paiement", jsonTexte(mode)},
                              {"notes", nullptr}};
        const auto &reversements = _db.reversementsLocaux();
        _contexte.operer(
            types_operation::reversement_creer, payload,
            [&] { return std::vector{InstantaneAnnulation::entree(reversements, uuid, std::nullopt)}; },
            [&] {
                _db.inserer(reversements, ReversementsLocauxCompanion::insert(
                                              uuid, proprietaireUuid, montant, jour,
                                              {.modePaiement = mode, .notes = std::nullopt}));
            });
        return uuid;
    });
}
