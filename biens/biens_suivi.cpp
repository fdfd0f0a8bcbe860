/*
 * Records bookings, drivers and interventions for properties, and moves bookings and interventions
 * through their statuses. Each operation first checks the caller's rights, then refuses bad input
 * by throwing BienException with the message to show. It then hands _operer an operation type, a
 * JSON payload, a snapshot of the row before the change and a function that writes the local row.
 * Apart from driver creation, the stored rows are read and changed inside one _atomique call, so a
 * decision rests on the same state that the write changes. Payload amounts go through Monnaie,
 * while rows keep minor units.
 */
#include "biens/biens_service.h"

#include "biens/statuts_intervention.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

namespace {

// These texts are compared with stored statuses and kinds, and validee and annulee are also
// written into rows, so a new spelling would no longer match the rows already stored.
const QString enAttente = QStringLiteral("en_attente");
const QString validee = QStringLiteral("validee");
const QString annulee = QStringLiteral("annulee");
const QString vendu = QStringLiteral("vendu");
const QString indisponible = QStringLiteral("indisponible");
const QString maintenance = QStringLiteral("maintenance");
const QString depense = QStringLiteral("depense");

// Any kind's closed status closes it, whatever its kind says.
const QStringList statutsClos{QStringLiteral("terminee"), QStringLiteral("effectuee"), QStringLiteral("annulee")};

// Gives JSON null for a missing date, so the key stays in the payload instead of disappearing.
nlohmann::ordered_json dateOuNul(const std::optional<QDate> &date)
{
    if (!date)
        return nullptr;
    return BiensService::dateIso(*date).toStdString();
}

} // namespace

// Books a property for a period, both days included, and returns the new booking's uuid. The
// overlap query and the insert share one _atomique call, so they must stay together: checking
// outside it would let another booking slip in between.
QString BiensService::creerReservation(const QString &bienUuid, const QString &clientUuid, const QDate &debut,
                                       const QDate &fin, qint64 acompte, const std::optional<QString> &notes)
{
    _exiger({droits::immobilier_reservations_manage, droits::immobilier_biens_manage});
    return _atomique([&] {
        const BienLocal reserve = _bienExistant(bienUuid);
        // Only these two statuses block a booking. Any other passes, because whether the property
        // is free is judged by the dates of its other bookings below.
        if (reserve.statut() == vendu || reserve.statut() == indisponible)
            throw BienException(QStringLiteral("Ce bien n'est pas réservable."));
        _exigerClient(clientUuid);
        // Equal dates pass, which makes a booking of a single day.
        if (fin < debut)
            throw BienException(QStringLiteral("La date de fin précède la date de début."));
        if (acompte < 0)
            throw BienException(QStringLiteral("L'acompte ne peut pas être négatif."));
        // The overlap query compares dates as text, which works only while the year comes first
        // and each part is zero-padded, so that text order is date order.
        const QString premier = dateIso(debut);
        const QString dernier = dateIso(fin);
        const auto &reservations = _db.reservationsBiensLocales();
        // Two periods overlap when each starts no later than the other ends. With a booking from
        // the 10th to the 15th, a request from the 15th to the 18th is refused (10 <= 18 and 15 >=
        // 15), while one from the 16th passes (15 >= 16 fails). Cancelled bookings are left out,
        // so their days can be booked again.
        const bool chevauche =
            _db.premier(reservations,
                        {.condition = reservations.bienUuid().egal(bienUuid)
                                      && reservations.statut().dans({enAttente, validee})
                                      && reservations.dateDebut().inferieurOuEgal(dernier)
                                      && reservations.dateFin().superieurOuEgal(premier)})
                .has_value();
        if (chevauche)
            throw BienException(QStringLiteral("Ce bien est déjà réservé sur tout ou partie de cette période."));

        // The payload takes the deposit as converted by monnaie, the row takes it in minor units;
        // mixing the two would store a wrong amount.
        const Monnaie monnaie = _monnaie();
        const QString uuid = _uuid();
        const Json payload = {{"uuid", uuid.toStdString()},
                              {"bien_uuid", bienUuid.toStdString()},
                              {"client_uuid", clientUuid.toStdString()},
                              {"date_debut", premier.toStdString()},
                              {"date_fin", dernier.toStdString()},
                              {"acompte", monnaie.versServeur(acompte)},
                              {"notes", jsonTexte(_net(notes))}};
        // The snapshot is given nullopt because no row exists under this uuid before the insert.
        _operer(types_operation::reservation_bien_creer, payload, {_snap(reservations, uuid, std::nullopt)}, [&] {
            _db.inserer(reservations, ReservationsBiensLocalesCompanion::insert(
                                          uuid, bienUuid, clientUuid, premier, dernier,
                                          {.numero = _numero(QStringLiteral("RB-"), uuid),
                                           .acompteMineur = acompte,
                                           .notes = _net(notes)}));
        });
        return uuid;
    });
}

// Shared path of validation and cancellation. The caller supplies the rights, the test on the
// current status (permis) and the message thrown when that test fails (refus). An unknown uuid is
// refused before permis is called.
void BiensService::_changerStatutReservation(const QString &uuid, TypeOperation type, const QString &statut,
                                             const QStringList &codes, const QString &refus,
                                             const std::function<bool(const QString &)> &permis)
{
    _exiger(codes);
    _atomique([&] {
        const auto &reservations = _db.reservationsBiensLocales();
        const std::optional<ReservationBienLocale> avant = reservations.trouver(uuid);
        if (!avant)
            throw BienException(QStringLiteral("Réservation introuvable."));
        // The status tested is the one just read from the database, not one the caller may have
        // seen earlier.
        if (!permis(avant->statut()))
            throw BienException(refus);
        // The payload holds only the uuid, so the operation type alone tells which change was
        // made. The type and statut passed by the caller must therefore mean the same thing.
        _operer(type, Json{{"uuid", uuid.toStdString()}}, {_snap(reservations, uuid, avant)}, [&] {
            _db.mettreAJour(reservations, ReservationsBiensLocalesCompanion{.statut = statut},
                            reservations.uuid().egal(uuid));
        });
    });
}

// Goes only from en_attente to validee, so validating twice or validating a cancelled booking is
// refused.
void BiensService::validerReservation(const QString &uuid)
{
    _changerStatutReservation(uuid, types_operation::reservation_bien_valider, validee,
                              {droits::immobilier_reservations_valider},
                              QStringLiteral("Seule une réservation en attente peut être validée."),
                              [](const QString &statut) { return statut == enAttente; });
}

// Accepts every status except annulee, so a validated booking can be cancelled too. Its days
// become free at once, since creerReservation ignores cancelled bookings.
void BiensService::annulerReservation(const QString &uuid)
{
    _changerStatutReservation(uuid, types_operation::reservation_bien_annuler, annulee,
                              {droits::immobilier_reservations_annuler},
                              QStringLiteral("Cette réservation est déjà annulée."),
                              [](const QString &statut) { return statut != annulee; });
}

// Creates a driver and returns the new uuid. Only the name is required, and no search is made for
// an existing driver with the same name.
QString BiensService::creerChauffeur(const QString &nom, const std::optional<QString> &telephone,
                                     const std::optional<QString> &numeroPermis,
                                     const std::optional<QDate> &permisExpireLe)
{
    _exiger({droits::immobilier_chauffeurs_manage});
    const QString net = nom.trimmed();
    if (net.isEmpty())
        throw BienException(QStringLiteral("Le nom est obligatoire."));
    const QString uuid = _uuid();
    // The row and the payload both get their expiry date through dateIso, so they hold the same
    // text.
    const std::optional<QString> expiration = permisExpireLe ? std::optional(dateIso(*permisExpireLe)) : std::nullopt;
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"nom", net.toStdString()},
                          {"telephone", jsonTexte(_net(telephone))},
                          {"numero_permis", jsonTexte(_net(numeroPermis))},
                          {"permis_expire_le", dateOuNul(permisExpireLe)}};
    const auto &chauffeurs = _db.chauffeursLocaux();
    _operer(types_operation::chauffeur_creer, payload, {_snap(chauffeurs, uuid, std::nullopt)}, [&] {
        _db.inserer(chauffeurs, ChauffeursLocauxCompanion::insert(uuid, net,
                                                                  {.telephone = _net(telephone),
                                                                   .numeroPermis = _net(numeroPermis),
                                                                   .permisExpireLe = expiration}));
    });
    return uuid;
}

// Compares the cleaned form with the stored driver and sends only the fields that differ, while
// the local update writes all the columns. If only the phone changes, champs holds just
// "telephone". A field the caller leaves empty is compared as empty, so the caller must pass the
// full set of values and not just the changed ones.
void BiensService::modifierChauffeur(const QString &uuid, const QString &nom, const std::optional<QString> &telephone,
                                     const std::optional<QString> &numeroPermis,
                                     const std::optional<QDate> &permisExpireLe, bool actif)
{
    _exiger({droits::immobilier_chauffeurs_manage});
    _atomique([&] {
        const auto &chauffeurs = _db.chauffeursLocaux();
        const std::optional<ChauffeurLocal> avant = chauffeurs.trouver(uuid);
        if (!avant)
            throw BienException(QStringLiteral("Chauffeur introuvable."));
        const QString net = nom.trimmed();
        if (net.isEmpty())
            throw BienException(QStringLiteral("Le nom est obligatoire."));
        const std::optional<QString> expiration =
            permisExpireLe ? std::optional(dateIso(*permisExpireLe)) : std::nullopt;
        Json champs = Json::object();
        // The trimmed name is compared, so spaces added around it do not count as a change.
        if (net != avant->nom())
            champs["nom"] = net.toStdString();
        if (_net(telephone) != avant->telephone())
            champs["telephone"] = jsonTexte(_net(telephone));
        if (_net(numeroPermis) != avant->numeroPermis())
            champs["numero_permis"] = jsonTexte(_net(numeroPermis));
        // Both sides are date texts here, so they must share the same form or an unchanged date
        // would look changed.
        if (expiration != avant->permisExpireLe())
            champs["permis_expire_le"] = jsonTexte(expiration);
        if (actif != avant->actif())
            champs["actif"] = actif;
        // A form saved without changes stops here, before any operation is recorded.
        if (champs.empty())
            return;
        _operer(types_operation::chauffeur_modifier, Json{{"uuid", uuid.toStdString()}, {"champs", champs}},
                {_snap(chauffeurs, uuid, avant)}, [&] {
                    const int ecrites = _db.mettreAJour(chauffeurs,
                                                        ChauffeursLocauxCompanion{.nom = net,
                                                                                  .telephone = _net(telephone),
                                                                                  .numeroPermis = _net(numeroPermis),
                                                                                  .permisExpireLe = expiration,
                                                                                  .actif = actif},
                                                        chauffeurs.uuid().egal(uuid));
                    // Any count other than one means the update did not reach exactly this driver,
                    // so the call fails instead of recording a change that was not made.
                    if (ecrites != 1)
                        throw BienException(QStringLiteral("Chauffeur introuvable."));
                });
    });
}

// Deletes a driver no lease refers to. The row is read first, both to refuse an unknown uuid and
// to give the snapshot its content before it disappears.
void BiensService::supprimerChauffeur(const QString &uuid)
{
    _exiger({droits::immobilier_chauffeurs_supprimer});
    _atomique([&] {
        const auto &chauffeurs = _db.chauffeursLocaux();
        const std::optional<ChauffeurLocal> avant = chauffeurs.trouver(uuid);
        if (!avant)
            throw BienException(QStringLiteral("Chauffeur introuvable."));
        const auto &locations = _db.locationsBiensLocales();
        // The condition looks at the driver alone and not at the lease's status, so a lease that
        // is over blocks the deletion as well.
        if (_db.premier(locations, {.condition = locations.chauffeurUuid().egal(uuid)}))
            throw BienException(QStringLiteral("Ce chauffeur est affecté à des locations : désactivez-le plutôt."));
        _operer(types_operation::chauffeur_supprimer, Json{{"uuid", uuid.toStdString()}},
                {_snap(chauffeurs, uuid, avant)}, [&] { _db.supprimer(chauffeurs, chauffeurs.uuid().egal(uuid)); });
    });
}

// Records an intervention on a property and returns its uuid. What can be judged from the form
// alone is checked before _atomique starts; only the property needs the database.
QString BiensService::creerIntervention(const InterventionSaisie &saisie)
{
    _exiger({droits::immobilier_biens_manage});
    // The lookup gives a null pointer for an unknown kind, so it must be tested before
    // genre->statuts is read below.
    const GenreIntervention *genre = genreIntervention(saisie.genre);
    if (!genre)
        throw BienException(QStringLiteral("Type d'intervention invalide."));
    const QString titre = saisie.titre.trimmed();
    if (titre.isEmpty())
        throw BienException(QStringLiteral("Le titre est obligatoire."));
    if (saisie.montantMineur < 0)
        throw BienException(QStringLiteral("Le montant ne peut pas être négatif."));
    // An expense needs at least 1 minor unit. The other kinds accept 0, for instance when the cost
    // is not known yet.
    if (saisie.genre == depense && saisie.montantMineur < 1)
        throw BienException(QStringLiteral("Une dépense doit avoir un montant."));
    return _atomique([&] {
        // Called only to refuse an unknown property. Its status is not looked at, so a sold
        // property still accepts interventions.
        _bienExistant(saisie.bienUuid);
        const Monnaie monnaie = _monnaie();
        const QString uuid = _uuid();
        // The first status listed for the kind is the starting one, so the order of that list
        // matters and it must not be empty. The payload does not carry this status.
        const QString statut = genre->statuts.front();
        const QString jour = dateIso(saisie.date);
        const Json payload = {{"uuid", uuid.toStdString()},
                              {"bien_uuid", saisie.bienUuid.toStdString()},
                              {"genre", saisie.genre.toStdString()},
                              {"titre", titre.toStdString()},
                              {"description", jsonTexte(_net(saisie.description))},
                              {"montant", monnaie.versServeur(saisie.montantMineur)},
                              {"date_operation", jour.toStdString()},
                              {"contact_nom", jsonTexte(_net(saisie.contactNom))},
                              {"contact_telephone", jsonTexte(_net(saisie.contactTelephone))}};
        const auto &interventions = _db.interventionsBiensLocales();
        _operer(types_operation::intervention_creer, payload, {_snap(interventions, uuid, std::nullopt)}, [&] {
            _db.inserer(interventions, InterventionsBiensLocalesCompanion::insert(
                                           uuid, saisie.bienUuid, saisie.genre, titre, jour, statut,
                                           {.description = _net(saisie.description),
                                            .montantMineur = saisie.montantMineur,
                                            .contactNom = _net(saisie.contactNom),
                                            .contactTelephone = _net(saisie.contactTelephone)}));
        });
        return uuid;
    });
}

// Moves an open intervention to another status of its kind, with an optional new amount. No order
// is imposed between statuses: while the intervention is open, any status of the kind is accepted,
// even the current one.
void BiensService::changerStatutIntervention(const QString &uuid, const QString &statut,
                                             const std::optional<qint64> &montant)
{
    _exiger({droits::immobilier_biens_manage});
    _atomique([&] {
        const auto &interventions = _db.interventionsBiensLocales();
        const std::optional<InterventionBienLocale> avant = interventions.trouver(uuid);
        if (!avant)
            throw BienException(QStringLiteral("Intervention introuvable."));
        // The kind comes from the stored row, not from the caller. A stored kind that is no longer
        // known gives null and is refused like a wrong status.
        const GenreIntervention *genre = genreIntervention(avant->genre());
        if (!genre || !genre->statuts.contains(statut))
            throw BienException(QStringLiteral("Statut invalide pour ce type d'intervention."));
        // Tests the status before the change, so an intervention can be moved into a closing
        // status but not out of it.
        if (statutsClos.contains(avant->statut()))
            throw BienException(QStringLiteral("Cette intervention est déjà clôturée."));
        // No amount counts as 0 and passes. A negative one is refused for every kind, even those
        // that do not keep the amount.
        if (montant.value_or(0) < 0)
            throw BienException(QStringLiteral("Le montant ne peut pas être négatif."));
        const Monnaie monnaie = _monnaie();
        // Only maintenance takes a new amount at this stage; for other kinds the amount given is
        // dropped and the one set at creation stays.
        const std::optional<qint64> retenu = avant->genre() == maintenance ? montant : std::nullopt;
        Json payload = {{"uuid", uuid.toStdString()}, {"statut", statut.toStdString()}};
        // The key is added only when an amount is kept, so a missing "montant" means no change,
        // whereas 0 is sent as a real amount.
        if (retenu)
            payload["montant"] = monnaie.versServeur(*retenu);
        _operer(types_operation::intervention_statut, payload, {_snap(interventions, uuid, avant)}, [&] {
            InterventionsBiensLocalesCompanion changement{.statut = statut};
            // Follows the same rule as the payload, so that the row and the operation agree on
            // whether the amount changed.
            if (retenu)
                changement.montantMineur = *retenu;
            _db.mettreAJour(interventions, changement, interventions.uuid().egal(uuid));
        });
    });
}

// Needs the deletion right rather than the one used to create and edit. The status is not tested,
// so closed interventions can be deleted too.
void BiensService::supprimerIntervention(const QString &uuid)
{
    _exiger({droits::immobilier_biens_supprimer});
    _atomique([&] {
        const auto &interventions = _db.interventionsBiensLocales();
        const std::optional<InterventionBienLocale> avant = interventions.trouver(uuid);
        if (!avant)
            throw BienException(QStringLiteral("Intervention introuvable."));
        _operer(types_operation::intervention_supprimer, Json{{"uuid", uuid.toStdString()}},
                {_snap(interventions, uuid, avant)},
                [&] { _db.supprimer(interventions, interventions.uuid().egal(uuid)); });
    });
}
