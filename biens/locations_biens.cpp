/*
 * Lets properties, ends leases and records rent payments, keeping the lease, its instalments and
 * the property's status in step. Each public method checks the right, then opens a transaction in
 * which it reads the rows, throws a refusal if a rule is broken, and hands operer the payload, the
 * snapshots and the local writes. The rows read before the checks also serve as the snapshots, so
 * they must be read before any write. Letting moves a property from available to let, and ending
 * the lease moves it back.
 */
#include "biens/locations_biens.h"

#include "biens/echeancier_loyers.h"
#include "biens/formes_biens.h"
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

namespace {

using Json = ContexteLocal::Json;
using formes_biens::dateIso;

// What the server is sent of a new lease: its end only when it has one, its
// driver only when named.
Json payloadBail(const LocationSaisie &saisie, const QString &uuid, const QStringList &echeances,
                 const Monnaie &monnaie)
{
    Json payload = {{"uuid", uuid.toStdString()},
                    {"bien_uuid", saisie.bienUuid.toStdString()},
                    {"client_uuid", saisie.clientUuid.toStdString()},
                    {"date_debut", dateIso(saisie.debut).toStdString()}};
    if (saisie.fin)
        payload["date_fin"] = dateIso(*saisie.fin).toStdString();
    // Amounts are converted from minor units to the server's form here; the local rows keep the
    // minor units.
    payload["loyer_mensuel"] = monnaie.versServeur(saisie.loyerMineur);
    payload["charges_mensuelles"] = monnaie.versServeur(saisie.chargesMineur);
    payload["depot_garantie_montant"] = monnaie.versServeur(saisie.depotMineur);
    payload["jour_echeance"] = saisie.jourEcheance;
    payload["notes"] = jsonTexte(texteNettoye(saisie.notes));
    // The uuids go in the order of the due dates, so the position in the array tells which
    // instalment each one names. The array is there even when it is empty.
    payload["echeances_uuid"] = Json::array();
    for (const QString &e : echeances)
        payload["echeances_uuid"].push_back(e.toStdString());
    if (saisie.chauffeurUuid)
        payload["chauffeur_uuid"] = saisie.chauffeurUuid->toStdString();
    return payload;
}

} // namespace

LocationsBiens::LocationsBiens(const ContexteLocal &contexte, const LecturesBiens &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

void LocationsBiens::_controler(const LocationSaisie &saisie, const BienLocal &bien) const
{
    // Only an available property can be let, which also refuses one that is already let. The
    // stored status is text, hence the conversion of the enum value.
    if (bien.statut() != texteDe(BienLocalStatut::disponible))
        throw refusBiens(RefusBiens::bienNonLouable);
    _lectures.exigerClient(saisie.clientUuid);
    // The rent must be at least 1 minor unit, whereas the charges and the deposit may be 0.
    if (saisie.loyerMineur < 1)
        throw refusBiens(RefusBiens::loyerRequis);
    if (saisie.chargesMineur < 0 || saisie.depotMineur < 0)
        throw refusBiens(RefusBiens::montantsNegatifs);
    // Both bounds are allowed values.
    if (saisie.jourEcheance < EcheancierLoyers::jourMin || saisie.jourEcheance > EcheancierLoyers::jourMax)
        throw refusBiens(RefusBiens::jourEcheanceInvalide);
    // A lease may end on the day it starts; only an earlier end is refused. Without an end there
    // is nothing to compare.
    if (saisie.fin && *saisie.fin < saisie.debut)
        throw refusBiens(RefusBiens::finAvantDebut);
}

QString LocationsBiens::louer(const LocationSaisie &saisie)
{
    _contexte.exiger({droits::immobilier_locations_manage});
    return _db.transaction([&] {
        // The driver is optional, but one that is named must exist and be active. This comes
        // before the property is read, so a bad driver is the refusal reported first.
        if (saisie.chauffeurUuid) {
            const std::optional<ChauffeurLocal> chauffeur = _db.chauffeursLocaux().trouver(*saisie.chauffeurUuid);
            if (!chauffeur)
                throw refusBiens(RefusBiens::chauffeurIntrouvable);
            if (!chauffeur->actif())
                throw refusBiens(RefusBiens::chauffeurInactif);
        }
        // Read before the status changes below: it feeds the checks, then the snapshot.
        const BienLocal avant = _lectures.bienExistant(saisie.bienUuid);
        _controler(saisie, avant);

        const Monnaie monnaie = _lectures.monnaie();
        // What each instalment asks for: the rent plus the charges, without the deposit. A rent of
        // 150000 with charges of 10000 gives 160000.
        const qint64 du = CalculMonnaie::somme(saisie.loyerMineur, saisie.chargesMineur, QStringLiteral("l'échéance"));
        const QString uuid = _contexte.nouvelUuid();
        // The count is worked out from the start and the optional end, then the dates are laid out
        // from the start and the due day.
        const QStringList dates = EcheancierLoyers::datesEcheances(
            saisie.debut, saisie.jourEcheance, EcheancierLoyers::nombreEcheances(saisie.debut, saisie.fin));
        // One uuid per date, at the same index: echeances[i] belongs to dates[i]. They are drawn
        // before operer because the payload, the snapshots and the inserts must all use the same
        // ones.
        QStringList echeances;
        for (qsizetype i = 0; i < dates.size(); ++i)
            echeances.append(_contexte.nouvelUuid());
        const std::optional<QString> fin = saisie.fin ? std::optional(dateIso(*saisie.fin)) : std::nullopt;

        const Json payload = payloadBail(saisie, uuid, echeances, monnaie);

        const auto &biens = _db.biensLocaux();
        const auto &locations = _db.locationsBiensLocales();
        const auto &echeancesTable = _db.echeancesLoyerLocales();
        // Every row the writes below touch needs its entry: the property as it was, then the lease
        // and each instalment as not yet existing. A lease of 12 instalments gives 14 entries.
        const auto instantanes = [&] {
            std::vector instantanes{InstantaneAnnulation::entree(biens, saisie.bienUuid, std::optional(avant)),
                                    InstantaneAnnulation::entree(locations, uuid, std::nullopt)};
            for (const QString &e : echeances)
                instantanes.push_back(InstantaneAnnulation::entree(echeancesTable, e, std::nullopt));
            return instantanes;
        };
        _contexte.operer(types_operation::location_creer, payload, instantanes, [&] {
            _db.mettreAJour(biens, BiensLocauxCompanion{.statut = texteDe(BienLocalStatut::loue)},
                            biens.uuid().egal(saisie.bienUuid));
            // The contract number is built here from the uuid and is not part of the payload.
            _db.inserer(locations, LocationsBiensLocalesCompanion::insert(
                                       uuid, saisie.bienUuid, saisie.clientUuid, dateIso(saisie.debut),
                                       saisie.loyerMineur,
                                       {.numeroContrat = formes_biens::numero(QStringLiteral("LOC-"), uuid),
                                        .dateFin = fin,
                                        .chargesMineur = saisie.chargesMineur,
                                        .depotMineur = saisie.depotMineur,
                                        .jourEcheance = saisie.jourEcheance,
                                        .chauffeurUuid = saisie.chauffeurUuid,
                                        .notes = texteNettoye(saisie.notes)}));
            // Instalments are numbered from 1, so index 0 becomes number 1. All get the same
            // amount due, the first included, whatever day the lease starts.
            for (qsizetype i = 0; i < dates.size(); ++i)
                _db.inserer(echeancesTable,
                            EcheancesLoyerLocalesCompanion::insert(echeances[i], uuid, i + 1, dates[i], du));
        });
        return uuid;
    });
}

void LocationsBiens::resilier(const QString &uuid)
{
    _contexte.exiger({droits::immobilier_locations_resilier});
    _db.transaction([&] {
        const auto &locations = _db.locationsBiensLocales();
        const std::optional<LocationBienLocale> avant = locations.trouver(uuid);
        if (!avant)
            throw refusBiens(RefusBiens::locationIntrouvable);
        // Only a running lease can be ended, so a second call on the same lease is refused.
        if (avant->statut() != texteDe(LocationBienLocaleStatut::en_cours))
            throw refusBiens(RefusBiens::locationDejaResiliee);
        // Read once, so the choice of instalments, the payload and the stored end date all use the
        // same day.
        const QString aujourdhui = dateIso(_contexte.maintenant().date());
        // A property that is no longer found does not prevent the end of the lease; its snapshot
        // and its update are then skipped.
        const std::optional<BienLocal> loueAvant = _lectures.bien(avant->bienUuid());
        const auto &echeances = _db.echeancesLoyerLocales();
        // The comparison is strict and a part payment is enough to keep a row. Ending on
        // 2024-03-15 keeps an instalment due that day, removes an unpaid one due on 2024-04-05,
        // and keeps the latter if even 1 minor unit was paid. The rows are read in full because
        // the snapshots need their content once they are deleted.
        const std::vector<EcheanceLoyerLocale> aRetirer = _db.selectionner(
            echeances, {.condition = echeances.locationUuid().egal(uuid)
                                     && echeances.dateEcheance().superieur(aujourdhui)
                                     && echeances.montantPayeMineur().egal(0),
                        .ordre = {echeances.numeroEcheance().croissant()}});

        const auto &biens = _db.biensLocaux();
        const auto instantanes = [&] {
            std::vector instantanes{InstantaneAnnulation::entree(locations, uuid, avant)};
            // The property gets a snapshot whenever it was found, even if its status turns out not
            // to change.
            if (loueAvant)
                instantanes.push_back(InstantaneAnnulation::entree(biens, loueAvant->uuid(), loueAvant));
            for (const EcheanceLoyerLocale &e : aRetirer)
                instantanes.push_back(InstantaneAnnulation::entree(echeances, e.uuid(), std::optional(e)));
            return instantanes;
        };
        _contexte.operer(types_operation::location_resilier,
                         Json{{"uuid", uuid.toStdString()}, {"date_resiliation", aujourdhui.toStdString()}},
                         instantanes, [&] {
                             _db.mettreAJour(
                                 locations,
                                 LocationsBiensLocalesCompanion{.statut = texteDe(LocationBienLocaleStatut::resiliee),
                                                                .dateResiliation = aujourdhui,
                                                                .motifResiliation = std::nullopt},
                                 locations.uuid().egal(uuid));
                             // Deletes exactly the rows read above, one by one, so that each
                             // deletion has its snapshot.
                             for (const EcheanceLoyerLocale &e : aRetirer)
                                 _db.supprimer(echeances, echeances.uuid().egal(e.uuid()));
                             // Only a property still marked as let becomes available again; any
                             // other status is left alone.
                             if (loueAvant && loueAvant->statut() == texteDe(BienLocalStatut::loue))
                                 _db.mettreAJour(biens,
                                                 BiensLocauxCompanion{.statut = texteDe(BienLocalStatut::disponible)},
                                                 biens.uuid().egal(loueAvant->uuid()));
                         });
    });
}

void LocationsBiens::payerEcheance(const QString &uuid, qint64 montant)
{
    _contexte.exiger({droits::immobilier_paiements_manage, droits::immobilier_locations_manage});
    _db.transaction([&] {
        const auto &echeances = _db.echeancesLoyerLocales();
        const std::optional<EcheanceLoyerLocale> avant = echeances.trouver(uuid);
        if (!avant)
            throw refusBiens(RefusBiens::echeanceIntrouvable);
        // Checked before the amount, so a settled instalment gives this refusal whatever amount is
        // entered.
        if (avant->statut() == texteDe(EcheanceLoyerLocaleStatut::paye))
            throw refusBiens(RefusBiens::echeanceDejaPayee);
        if (montant < 1)
            throw refusBiens(RefusBiens::montantRequis);
        const QString quoi = QStringLiteral("le loyer payé");
        // The payment may not exceed what is left. With 160000 due and 100000 paid, 60000 is
        // accepted and 60001 refused.
        if (montant > CalculMonnaie::difference(avant->montantMineur(), avant->montantPayeMineur(), quoi))
            throw refusBiens(RefusBiens::montantDepasseReste);
        const Monnaie monnaie = _lectures.monnaie();
        // The row stores the running total, while the payload carries only this payment.
        const qint64 total = CalculMonnaie::somme(avant->montantPayeMineur(), montant, quoi);
        _contexte.operer(
            types_operation::echeance_payer,
            Json{{"uuid", uuid.toStdString()}, {"montant", monnaie.versServeur(montant)}},
            [&] { return std::vector{InstantaneAnnulation::entree(echeances, uuid, avant)}; },
            [&] {
                // The check on what is left keeps the total from passing the amount due, so
                // reaching it means paid. With 160000 due and 100000 already paid, 20000 more
                // gives 120000 and stays partial; 60000 more gives 160000 and is paid.
                _db.mettreAJour(echeances,
                                EcheancesLoyerLocalesCompanion{.montantPayeMineur = total,
                                                               .statut = texteDe(total < avant->montantMineur()
                                                                                     ? EcheanceLoyerLocaleStatut::partiel
                                                                                     : EcheanceLoyerLocaleStatut::paye)},
                                echeances.uuid().egal(uuid));
            });
    });
}
