/*
 * Manages property owners and works out what each is owed. Owner changes normalise the input,
 * validate it, and pass _operer a payload, a snapshot and the local write. The balance is not
 * stored: it is recomputed from paid instalments, the ownership history, the commission rate and
 * earlier payouts. Creating a payout depends on that computation to cap its amount, and deleting
 * an owner is refused while properties or payouts still refer to them.
 */
#include "biens/biens_service.h"

#include "biens/historique_proprietaires.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

#include <QHash>

namespace {

// Rates are held in hundredths of a percent, so 10000 is 100 %.
constexpr qint64 tauxMax = 10000;

// Expects a name already trimmed: one made of spaces would pass the emptiness test otherwise. Both
// bounds of the rate are accepted.
void controlerProprietaire(const QString &nom, qint64 taux)
{
    if (nom.isEmpty())
        throw BienException(QStringLiteral("Le nom est obligatoire."));
    if (taux < 0 || taux > tauxMax)
        throw BienException(QStringLiteral("La commission doit être comprise entre 0 et 100 %."));
}

// Converts the local integer rate to the percentage used in payloads: 1250 becomes 12.5.
double tauxServeur(qint64 centiemes)
{
    return double(centiemes) / 100.0;
}

} // namespace

// Gives callers an owner that is certain to exist, or throws, so they need no empty case of their
// own. The row is moved out of the local optional.
ProprietaireLocal BiensService::_proprietaireExistant(const QString &uuid)
{
    std::optional<ProprietaireLocal> lu = _db.proprietairesLocaux().trouver(uuid);
    if (!lu)
        throw BienException(QStringLiteral("Propriétaire introuvable."));
    return std::move(*lu);
}

// Checks the name and rate before drawing an identifier, and returns that identifier. Optional
// texts go through _net for both the payload and the row, so the two hold the same normalised
// values.
QString BiensService::creerProprietaire(const QString &nom, const std::optional<QString> &telephone,
                                        const std::optional<QString> &email, qint64 tauxCommissionCentiemes,
                                        const std::optional<QString> &notes)
{
    _exiger({droits::immobilier_biens_manage});
    const QString net = nom.trimmed();
    controlerProprietaire(net, tauxCommissionCentiemes);
    const QString uuid = _uuid();
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"nom", net.toStdString()},
                          {"telephone", jsonTexte(_net(telephone))},
                          {"email", jsonTexte(_net(email))},
                          {"taux_commission", tauxServeur(tauxCommissionCentiemes)},
                          {"notes", jsonTexte(_net(notes))}};
    const auto &proprietaires = _db.proprietairesLocaux();
    // The nullopt snapshot stands for a row that did not exist before this operation.
    _operer(types_operation::proprietaire_creer, payload, {_snap(proprietaires, uuid, std::nullopt)}, [&] {
        _db.inserer(proprietaires, ProprietairesLocauxCompanion{.uuid = uuid,
                                                                .nom = net,
                                                                .telephone = _net(telephone),
                                                                .email = _net(email),
                                                                .tauxCommissionCentiemes = tauxCommissionCentiemes,
                                                                .notes = _net(notes)});
    });
    return uuid;
}

// Compares the normalised input with the stored row and sends just the fields that differ. Saving
// a form without changes queues no operation.
void BiensService::modifierProprietaire(const QString &uuid, const QString &nom,
                                        const std::optional<QString> &telephone, const std::optional<QString> &email,
                                        qint64 tauxCommissionCentiemes, const std::optional<QString> &notes)
{
    _exiger({droits::immobilier_biens_manage});
    _atomique([&] {
        const ProprietaireLocal avant = _proprietaireExistant(uuid);
        const QString net = nom.trimmed();
        controlerProprietaire(net, tauxCommissionCentiemes);
        // Both sides of each comparison must be in normalised form; comparing raw input would
        // report a change for mere surrounding spaces in the name.
        Json champs = Json::object();
        if (net != avant.nom())
            champs["nom"] = net.toStdString();
        if (_net(telephone) != avant.telephone())
            champs["telephone"] = jsonTexte(_net(telephone));
        if (_net(email) != avant.email())
            champs["email"] = jsonTexte(_net(email));
        if (tauxCommissionCentiemes != avant.tauxCommissionCentiemes())
            champs["taux_commission"] = tauxServeur(tauxCommissionCentiemes);
        if (_net(notes) != avant.notes())
            champs["notes"] = jsonTexte(_net(notes));
        // Leaves the lambda before _operer, so neither a payload nor a local write is produced.
        if (champs.empty())
            return;
        const auto &proprietaires = _db.proprietairesLocaux();
        _operer(types_operation::proprietaire_modifier, Json{{"uuid", uuid.toStdString()}, {"champs", champs}},
                {_snap(proprietaires, uuid, std::optional(avant))}, [&] {
                    // The local update writes all the editable fields, changed or not, unlike the
                    // payload; unchanged ones receive the value they already had.
                    const int ecrites = _db.mettreAJour(
                        proprietaires,
                        ProprietairesLocauxCompanion{.nom = net,
                                                     .telephone = _net(telephone),
                                                     .email = _net(email),
                                                     .tauxCommissionCentiemes = tauxCommissionCentiemes,
                                                     .notes = _net(notes)},
                        proprietaires.uuid().egal(uuid));
                    // An update matching no row is turned into an error raised inside the write
                    // step, rather than passing for a successful change.
                    if (ecrites != 1)
                        throw BienException(QStringLiteral("Propriétaire introuvable."));
                });
    });
}

// Deletes an owner nobody refers to. The reference checks run in the same _atomique block as the
// deletion, and one matching row in either table is enough to refuse.
void BiensService::supprimerProprietaire(const QString &uuid)
{
    _exiger({droits::immobilier_biens_supprimer});
    _atomique([&] {
        const ProprietaireLocal avant = _proprietaireExistant(uuid);
        const auto &biens = _db.biensLocaux();
        const auto &reversements = _db.reversementsLocaux();
        if (_db.premier(biens, {.condition = biens.proprietaireUuid().egal(uuid)})
            || _db.premier(reversements, {.condition = reversements.proprietaireUuid().egal(uuid)}))
            throw BienException(
                QStringLiteral("Ce propriétaire a des biens ou des reversements : il ne peut pas être supprimé."));
        const auto &proprietaires = _db.proprietairesLocaux();
        _operer(types_operation::proprietaire_supprimer, Json{{"uuid", uuid.toStdString()}},
                {_snap(proprietaires, uuid, std::optional(avant))},
                [&] { _db.supprimer(proprietaires, proprietaires.uuid().egal(uuid)); });
    });
}

// Computes rents collected, commission, payouts made and what remains. With 100000 collected, a
// rate of 1000 (10 %) and 30000 paid out, the commission is 10000 and the balance 60000. It throws
// if the owner does not exist.
SoldeProprietaire BiensService::soldeProprietaire(const QString &uuid)
{
    const ProprietaireLocal proprietaire = _proprietaireExistant(uuid);
    const HistoriqueProprietaires historique(_db);
    // Both maps are loaded once so that the loop over instalments needs no query for its lease or
    // property. An empty optional means a property without an owner, which differs from a property
    // absent from the map.
    QHash<QString, std::optional<QString>> proprietaireActuel;
    for (const BienLocal &b : _db.selectionner(_db.biensLocaux()))
        proprietaireActuel.insert(b.uuid(), b.proprietaireUuid());
    QHash<QString, QString> bienDeLocation;
    for (const LocationBienLocale &l : _db.selectionner(_db.locationsBiensLocales()))
        bienDeLocation.insert(l.uuid(), l.bienUuid());

    SoldeProprietaire solde;
    const QString quoi = QStringLiteral("le solde du propriétaire");
    const auto &echeances = _db.echeancesLoyerLocales();
    // Partly paid instalments count for what was received. Since instalments are created as rent
    // plus charges, the collected sum covers both.
    for (const EcheanceLoyerLocale &e :
         _db.selectionner(echeances, {.condition = echeances.montantPayeMineur().different(0)})) {
        const auto bien = bienDeLocation.constFind(e.locationUuid());
        // Instalments whose lease or property is no longer stored are left out. The end test must
        // come first because the second test dereferences the iterator.
        if (bien == bienDeLocation.cend() || !proprietaireActuel.contains(*bien))
            continue;
        // Rent goes to the owner on the instalment's due date, not on the day of payment, so a
        // property that changes hands leaves its earlier rents with the earlier owner.
        if (historique.proprietaireLe(*bien, proprietaireActuel.value(*bien), e.dateEcheance()) == uuid)
            solde.loyers = CalculMonnaie::somme(solde.loyers, e.montantPayeMineur(), quoi);
    }
    // Taken on the total rather than per instalment, so any rounding happens once. The owner's
    // current rate applies to all rents, so changing it also changes the balance for past ones.
    solde.commission = CalculMonnaie::pourcentage(solde.loyers, proprietaire.tauxCommissionCentiemes(), quoi);
    const auto &reversements = _db.reversementsLocaux();
    for (const ReversementLocal &r :
         _db.selectionner(reversements, {.condition = reversements.proprietaireUuid().egal(uuid)}))
        solde.reverse = CalculMonnaie::somme(solde.reverse, r.montantMineur(), quoi);
    solde.solde = CalculMonnaie::difference(CalculMonnaie::difference(solde.loyers, solde.commission, quoi),
                                            solde.reverse, quoi);
    return solde;
}

// Records money paid out to an owner, up to and including the balance due. Returns the identifier
// of the new payout.
QString BiensService::creerReversement(const QString &proprietaireUuid, qint64 montant, const QDate &date,
                                       const std::optional<QString> &modePaiement)
{
    _exiger({droits::immobilier_paiements_manage, droits::immobilier_biens_manage});
    if (montant < 1)
        throw BienException(QStringLiteral("Le montant doit être positif."));
    return _atomique([&] {
        // The balance is computed in the same block as the insertion, so the payout is checked
        // against the rows it adds to. This call also rejects an unknown owner. A zero or negative
        // balance refuses any payout, since the amount is at least 1.
        if (montant > soldeProprietaire(proprietaireUuid).solde)
            throw BienException(QStringLiteral("Le reversement dépasse le solde dû au propriétaire."));
        const Monnaie monnaie = _monnaie();
        const QString uuid = _uuid();
        const QString jour = dateIso(date);
        const Json payload = {{"uuid", uuid.toStdString()},
                              {"proprietaire_uuid", proprietaireUuid.toStdString()},
                              {"montant", monnaie.versServeur(montant)},
                              {"date_reversement", jour.toStdString()},
                              {"mode_paiement", jsonTexte(_net(modePaiement))},
                              {"notes", nullptr}};
        const auto &reversements = _db.reversementsLocaux();
        _operer(types_operation::reversement_creer, payload, {_snap(reversements, uuid, std::nullopt)}, [&] {
            _db.inserer(reversements,
                        ReversementsLocauxCompanion::insert(uuid, proprietaireUuid, montant, jour,
                                                            {.modePaiement = _net(modePaiement), .notes = std::nullopt}));
        });
        return uuid;
    });
}
