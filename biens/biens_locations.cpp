/*
 * Handles the life of a lease: opening it with its rent schedule, ending it early, and recording
 * payments on single instalments. Each change checks rights first, then reads and validates rows
 * inside _atomique, and finally hands _operer a payload, snapshots of the touched rows and a
 * lambda holding the local writes. The three changes are tied together by stored statuses: opening
 * needs a property marked disponible and turns it to loue, ending needs a lease marked en_cours
 * and can turn the property back. Amounts stay in minor units locally and go through
 * Monnaie::versServeur for the payload.
 */
#include "biens/biens_service.h"

#include "domain/calcul_monnaie.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

#include <algorithm>

namespace {

// Schedule length for a lease with no end date: twelve monthly instalments are created up front.
constexpr int echeancesSansFin = 12;
// Upper bound on one schedule, five years of months, which also limits how many rows and snapshots
// a single lease creates.
constexpr int echeancesMax = 60;
// Due days stop at 28 because each month has that day, February included, so a date built from any
// year and month is valid.
constexpr qint64 jourMin = 1;
constexpr qint64 jourMax = 28;

// Statuses are stored as text and compared for equality, so these spellings must match what the
// rows already hold.
const QString disponible = QStringLiteral("disponible");
const QString loue = QStringLiteral("loue");
const QString enCours = QStringLiteral("en_cours");
const QString resiliee = QStringLiteral("resiliee");
const QString partiel = QStringLiteral("partiel");
const QString paye = QStringLiteral("paye");

} // namespace

// Counts calendar months touched, both ends included, whatever the days. From 20 November 2024 to
// 3 February 2025 gives 12 * 1 + (2 - 11) + 1 = 4. An end before the start would give zero or less
// and is raised to 1; a ten-year lease is cut to 60.
int BiensService::nombreEcheances(const QDate &debut, const std::optional<QDate> &fin)
{
    if (!fin)
        return echeancesSansFin;
    const int mois = 12 * (fin->year() - debut.year()) + (fin->month() - debut.month()) + 1;
    return std::clamp(mois, 1, echeancesMax);
}

// Builds n due dates, the first being the start date itself and the others falling on the due day
// of each following month. With a start of 31 January 2024, day 5 and n = 3, the result is 31
// January, 5 February and 5 March. An n below 1 gives an empty list.
QStringList BiensService::datesEcheances(const QDate &debut, qint64 jour, int n)
{
    // Clamped here as well as checked in louer, since this method can be called directly with any
    // day; 31 becomes 28.
    const int jourDuMois = int(std::clamp(jour, jourMin, jourMax));
    QStringList dates;
    if (n < 1)
        return dates;
    dates.reserve(n);
    dates.append(dateIso(debut));
    // Counting from the first of the month keeps addMonths from having to shorten a day such as
    // the 31st; just the year and month of the result are used.
    const QDate premierDuMois(debut.year(), debut.month(), 1);
    for (int i = 1; i < n; ++i) {
        const QDate mois = premierDuMois.addMonths(i);
        dates.append(dateIso(QDate(mois.year(), mois.month(), jourDuMois)));
    }
    return dates;
}

// Validates the whole input before generating identifiers, then builds the payload and the local
// rows from the same values so both describe the same lease. Returns the identifier of the new
// lease. A driver is optional, but when given must exist and be active.
QString BiensService::louer(const LocationSaisie &saisie)
{
    _exiger({droits::immobilier_locations_manage});
    return _atomique([&] {
        if (saisie.chauffeurUuid) {
            const std::optional<ChauffeurLocal> chauffeur = _db.chauffeursLocaux().trouver(*saisie.chauffeurUuid);
            if (!chauffeur)
                throw BienException(QStringLiteral("Chauffeur introuvable."));
            if (!chauffeur->actif())
                throw BienException(QStringLiteral("Ce chauffeur n'est plus actif."));
        }
        // This copy, read before any write, serves both the availability check and the property's
        // snapshot below.
        const BienLocal avant = _bienExistant(saisie.bienUuid);
        if (avant.statut() != disponible)
            throw BienException(QStringLiteral("Ce bien n'est pas disponible à la location."));
        _exigerClient(saisie.clientUuid);
        if (saisie.loyerMineur < 1)
            throw BienException(QStringLiteral("Saisissez le loyer mensuel."));
        if (saisie.chargesMineur < 0 || saisie.depotMineur < 0)
            throw BienException(QStringLiteral("Les montants ne peuvent pas être négatifs."));
        if (saisie.jourEcheance < jourMin || saisie.jourEcheance > jourMax)
            throw BienException(QStringLiteral("Le jour d'échéance doit être compris entre 1 et 28."));
        // An end equal to the start is accepted and yields a single instalment.
        if (saisie.fin && *saisie.fin < saisie.debut)
            throw BienException(QStringLiteral("La date de fin précède la date de début."));

        const Monnaie monnaie = _monnaie();
        // Each instalment is rent plus charges: 50000 and 5000 give 55000 due. The deposit is
        // stored on the lease and is not part of any instalment.
        const qint64 du = CalculMonnaie::somme(saisie.loyerMineur, saisie.chargesMineur, QStringLiteral("l'échéance"));
        const QString uuid = _uuid();
        const QStringList dates = datesEcheances(saisie.debut, saisie.jourEcheance,
                                                 nombreEcheances(saisie.debut, saisie.fin));
        // One identifier per date, paired by index. They are drawn before the payload is built so
        // that the payload and the inserted rows carry the same ones in the same order.
        QStringList echeances;
        for (qsizetype i = 0; i < dates.size(); ++i)
            echeances.append(_uuid());
        const std::optional<QString> fin = saisie.fin ? std::optional(dateIso(*saisie.fin)) : std::nullopt;
        const std::optional<QString> notes = _net(saisie.notes);

        Json payload = {{"uuid", uuid.toStdString()},
                        {"bien_uuid", saisie.bienUuid.toStdString()},
                        {"client_uuid", saisie.clientUuid.toStdString()},
                        {"date_debut", dateIso(saisie.debut).toStdString()}};
        // The end date and the driver are left out of the payload when absent, while the notes key
        // is present in either case.
        if (fin)
            payload["date_fin"] = fin->toStdString();
        payload["loyer_mensuel"] = monnaie.versServeur(saisie.loyerMineur);
        payload["charges_mensuelles"] = monnaie.versServeur(saisie.chargesMineur);
        payload["depot_garantie_montant"] = monnaie.versServeur(saisie.depotMineur);
        payload["jour_echeance"] = saisie.jourEcheance;
        payload["notes"] = jsonTexte(notes);
        payload["echeances_uuid"] = Json::array();
        for (const QString &e : echeances)
            payload["echeances_uuid"].push_back(e.toStdString());
        if (saisie.chauffeurUuid)
            payload["chauffeur_uuid"] = saisie.chauffeurUuid->toStdString();

        const auto &biens = _db.biensLocaux();
        const auto &locations = _db.locationsBiensLocales();
        const auto &echeancesTable = _db.echeancesLoyerLocales();
        // Snapshots are taken before the writes run. The property passes its previous row; the
        // lease and its instalments pass nullopt because they do not exist yet. A row added to the
        // write lambda needs its snapshot here too.
        std::vector<Json> instantanes{_snap(biens, saisie.bienUuid, std::optional(avant)),
                                      _snap(locations, uuid, std::nullopt)};
        for (const QString &e : echeances)
            instantanes.push_back(_snap(echeancesTable, e, std::nullopt));

        _operer(types_operation::location_creer, payload, std::move(instantanes), [&] {
            _db.mettreAJour(biens, BiensLocauxCompanion{.statut = loue}, biens.uuid().egal(saisie.bienUuid));
            _db.inserer(locations, LocationsBiensLocalesCompanion::insert(
                                       uuid, saisie.bienUuid, saisie.clientUuid, dateIso(saisie.debut),
                                       saisie.loyerMineur,
                                       {.numeroContrat = _numero(QStringLiteral("LOC-"), uuid),
                                        .dateFin = fin,
                                        .chargesMineur = saisie.chargesMineur,
                                        .depotMineur = saisie.depotMineur,
                                        .jourEcheance = saisie.jourEcheance,
                                        .chauffeurUuid = saisie.chauffeurUuid,
                                        .notes = notes}));
            // Instalment numbers start at 1 while the two lists are indexed from 0.
            for (qsizetype i = 0; i < dates.size(); ++i)
                _db.inserer(echeancesTable,
                            EcheancesLoyerLocalesCompanion::insert(echeances[i], uuid, i + 1, dates[i], du));
        });
        return uuid;
    });
}

// Ends a running lease as of today, removes the future instalments nobody has paid towards, and
// frees the property if it is still marked as let.
void BiensService::resilier(const QString &uuid)
{
    _exiger({droits::immobilier_locations_resilier});
    _atomique([&] {
        const auto &locations = _db.locationsBiensLocales();
        const std::optional<LocationBienLocale> avant = locations.trouver(uuid);
        if (!avant)
            throw BienException(QStringLiteral("Location introuvable."));
        if (avant->statut() != enCours)
            throw BienException(QStringLiteral("Cette location est déjà résiliée."));
        const QString aujourdhui = dateIso(_horloge());
        // The property may no longer be found; the lease can still be ended, and the property's
        // snapshot and update are then skipped.
        const std::optional<BienLocal> loueAvant = bien(avant->bienUuid());
        const auto &echeances = _db.echeancesLoyerLocales();
        // The comparison is strict, so an instalment due today stays owed. Past instalments stay
        // too, and so does a future one with even a partial payment, which keeps the money
        // received on record.
        const std::vector<EcheanceLoyerLocale> aRetirer = _db.selectionner(
            echeances, {.condition = echeances.locationUuid().egal(uuid)
                                     && echeances.dateEcheance().superieur(aujourdhui)
                                     && echeances.montantPayeMineur().egal(0),
                        .ordre = {echeances.numeroEcheance().croissant()}});

        const auto &biens = _db.biensLocaux();
        std::vector<Json> instantanes{_snap(locations, uuid, avant)};
        if (loueAvant)
            instantanes.push_back(_snap(biens, loueAvant->uuid(), loueAvant));
        // Each instalment about to be deleted passes its full row, since nothing else here keeps
        // its content.
        for (const EcheanceLoyerLocale &e : aRetirer)
            instantanes.push_back(_snap(echeances, e.uuid(), std::optional(e)));

        _operer(types_operation::location_resilier,
                Json{{"uuid", uuid.toStdString()}, {"date_resiliation", aujourdhui.toStdString()}},
                std::move(instantanes), [&] {
                    _db.mettreAJour(locations,
                                    LocationsBiensLocalesCompanion{.statut = resiliee,
                                                                   .dateResiliation = aujourdhui,
                                                                   .motifResiliation = std::nullopt},
                                    locations.uuid().egal(uuid));
                    for (const EcheanceLoyerLocale &e : aRetirer)
                        _db.supprimer(echeances, echeances.uuid().egal(e.uuid()));
                    // A property whose status is something other than loue keeps it, so ending the
                    // lease does not overwrite a state set elsewhere.
                    if (loueAvant && loueAvant->statut() == loue)
                        _db.mettreAJour(biens, BiensLocauxCompanion{.statut = disponible},
                                        biens.uuid().egal(loueAvant->uuid()));
                });
    });
}

// Adds one payment to an instalment, in minor units. Several partial payments are allowed until
// the amount due is reached; paying beyond it is refused.
void BiensService::payerEcheance(const QString &uuid, qint64 montant)
{
    _exiger({droits::immobilier_paiements_manage, droits::immobilier_locations_manage});
    _atomique([&] {
        const auto &echeances = _db.echeancesLoyerLocales();
        const std::optional<EcheanceLoyerLocale> avant = echeances.trouver(uuid);
        if (!avant)
            throw BienException(QStringLiteral("Échéance introuvable."));
        if (avant->statut() == paye)
            throw BienException(QStringLiteral("Cette échéance est déjà payée."));
        if (montant < 1)
            throw BienException(QStringLiteral("Saisissez un montant positif."));
        const QString quoi = QStringLiteral("le loyer payé");
        // With 55000 due and 20000 already paid, 35000 is accepted and 35001 refused. This bound
        // is what keeps the total below from exceeding the amount due.
        if (montant > CalculMonnaie::difference(avant->montantMineur(), avant->montantPayeMineur(), quoi))
            throw BienException(QStringLiteral("Le montant dépasse le reste à payer."));
        const Monnaie monnaie = _monnaie();
        const qint64 total = CalculMonnaie::somme(avant->montantPayeMineur(), montant, quoi);
        // The payload carries this payment alone, while the local row stores the running total.
        _operer(types_operation::echeance_payer,
                Json{{"uuid", uuid.toStdString()}, {"montant", monnaie.versServeur(montant)}},
                {_snap(echeances, uuid, avant)}, [&] {
                    _db.mettreAJour(echeances,
                                    EcheancesLoyerLocalesCompanion{
                                        .montantPayeMineur = total,
                                        .statut = total < avant->montantMineur() ? partiel : paye},
                                    echeances.uuid().egal(uuid));
                });
    });
}
