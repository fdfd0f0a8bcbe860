/*
 * Turns the server's property records into partial rows of the local tables, with one free
 * function per kind of record. A caller hands over the uuid and the DonneesServeur reader; the
 * function passes the columns that the table's insert requires as positional arguments and the
 * others as a designated initialiser, then returns the row without writing it. Required texts have
 * a fallback, either an empty string or a usual value, so that a record with gaps still gives a
 * row. The functions share no state and do not call one another.
 */
#include "data/biens/biens_serveur.h"

#include "data/donnees_serveur.h"

namespace {

// The day of the month on which a lease's rent falls due when the server gives none.
constexpr qint64 jourEcheanceHabituel = 5;

} // namespace

// The sale price and the monthly rent are both read as optional amounts, so a property offered
// only for sale can have no rent, which differs from a rent of 0. The surface comes from the key
// surface_m2 and is kept in hundredths: 85.5 becomes 8550.
BiensLocauxCompanion bienDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    // Designated initialisers must follow the order in which the members are declared, so a new
    // column has to be added at its declared place. The same holds for the other rows below.
    return BiensLocauxCompanion::insert(uuid, donnees.texteOuDefaut("nom", QString()),
                                        {.code = donnees.texte("code"),
                                         .typeBien = donnees.texteOuDefaut("type_bien", QStringLiteral("autre")),
                                         .adresse = donnees.texte("adresse"),
                                         .ville = donnees.texte("ville"),
                                         .surfaceCentiemes = donnees.centiemesOptionnels("surface_m2"),
                                         .nombrePieces = donnees.nombreTronqueOptionnel("nombre_pieces"),
                                         .description = donnees.texte("description"),
                                         .prixVenteMineur = donnees.montantOptionnel("prix_vente"),
                                         .loyerMensuelMineur = donnees.montantOptionnel("loyer_mensuel"),
                                         .statut = donnees.texteOuDefaut("statut", texteDe(BienLocalStatut::disponible)),
                                         .proprietaireUuid = donnees.texte("proprietaire_uuid")});
}

// The commission rate is kept in hundredths, so 7.5 becomes 750. Unlike a property's surface, it
// is not read with the optional form.
ProprietairesLocauxCompanion proprietaireDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return ProprietairesLocauxCompanion::insert(uuid, donnees.texteOuDefaut("nom", QString()),
                                                {.telephone = donnees.texte("telephone"),
                                                 .email = donnees.texte("email"),
                                                 .tauxCommissionCentiemes = donnees.centiemes("taux_commission"),
                                                 .notes = donnees.texte("notes")});
}

// The owner, the amount and the date are positional because the insert requires them. Owner and
// date are both texts: swapping them would still compile and would put each in the other's column.
ReversementsLocauxCompanion reversementDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return ReversementsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("proprietaire_uuid", QString()),
                                               donnees.montant("montant"), donnees.texteOuDefaut("date_reversement", QString()),
                                               {.modePaiement = donnees.texte("mode_paiement"),
                                                .notes = donnees.texte("notes")});
}

// Five texts follow the uuid, in the order property, kind, title, date and status, and the
// compiler cannot tell them apart, so their order must match that of the insert. An intervention
// without a kind becomes "maintenance", and one without a status "ouverte", written here as plain
// texts and not taken from an enumeration.
InterventionsBiensLocalesCompanion interventionDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return InterventionsBiensLocalesCompanion::insert(
        uuid, donnees.texteOuDefaut("bien_uuid", QString()), donnees.texteOuDefaut("genre", QStringLiteral("maintenance")),
        donnees.texteOuDefaut("titre", QString()), donnees.texteOuDefaut("date_operation", QString()),
        donnees.texteOuDefaut("statut", QStringLiteral("ouverte")),
        {.description = donnees.texte("description"),
         .montantMineur = donnees.montant("montant"),
         .contactNom = donnees.texte("contact_nom"),
         .contactTelephone = donnees.texte("contact_telephone")});
}

// The price is required while the amount paid goes with the optional columns; both are copied as
// the server gives them, and the status is not worked out from them. Without a status the sale
// counts as en_cours.
VentesBiensLocalesCompanion venteBienDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return VentesBiensLocalesCompanion::insert(uuid, donnees.texteOuDefaut("bien_uuid", QString()),
                                               donnees.texteOuDefaut("client_uuid", QString()), donnees.montant("prix_vente"),
                                               donnees.texteOuDefaut("date_vente", QString()),
                                               {.numero = donnees.texte("numero"),
                                                .montantPayeMineur = donnees.montant("montant_paye"),
                                                .modePaiement = donnees.texte("mode_paiement"),
                                                .statut = donnees.texteOuDefaut(
                                                    "statut", texteDe(VenteBienLocaleStatut::en_cours)),
                                                .notes = donnees.texte("notes")});
}

// Some columns do not bear the name of their key: charges_mensuelles fills chargesMineur and
// depot_garantie_montant fills depotMineur. The start date is required and falls back to an empty
// text, whereas the end date has no fallback, so a lease can be without one. When jour_echeance is
// absent the rent falls due on the 5th.
LocationsBiensLocalesCompanion locationDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return LocationsBiensLocalesCompanion::insert(
        uuid, donnees.texteOuDefaut("bien_uuid", QString()), donnees.texteOuDefaut("client_uuid", QString()),
        donnees.texteOuDefaut("date_debut", QString()), donnees.montant("loyer_mensuel"),
        {.numeroContrat = donnees.texte("numero_contrat"),
         .dateFin = donnees.texte("date_fin"),
         .chargesMineur = donnees.montant("charges_mensuelles"),
         .depotMineur = donnees.montant("depot_garantie_montant"),
         .jourEcheance = donnees.nombreTronque("jour_echeance", jourEcheanceHabituel),
         .chauffeurUuid = donnees.texte("chauffeur_uuid"),
         .statut = donnees.texteOuDefaut("statut", texteDe(LocationBienLocaleStatut::en_cours)),
         .dateResiliation = donnees.texte("date_resiliation"),
         .motifResiliation = donnees.texte("motif_resiliation"),
         .notes = donnees.texte("notes")});
}

// A driver whose record does not say whether he is active counts as active.
ChauffeursLocauxCompanion chauffeurDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return ChauffeursLocauxCompanion::insert(uuid, donnees.texteOuDefaut("nom", QString()),
                                             {.telephone = donnees.texte("telephone"),
                                              .numeroPermis = donnees.texte("numero_permis"),
                                              .permisExpireLe = donnees.texte("permis_expire_le"),
                                              .actif = donnees.booleen("actif", true)});
}

// Both dates are required here, unlike those of a lease, whose end may be absent. A reservation
// without a status starts as en_attente.
ReservationsBiensLocalesCompanion reservationBienDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return ReservationsBiensLocalesCompanion::insert(
        uuid, donnees.texteOuDefaut("bien_uuid", QString()), donnees.texteOuDefaut("client_uuid", QString()),
        donnees.texteOuDefaut("date_debut", QString()), donnees.texteOuDefaut("date_fin", QString()),
        {.numero = donnees.texte("numero"),
         .acompteMineur = donnees.montant("acompte"),
         .statut = donnees.texteOuDefaut("statut", texteDe(ReservationBienLocaleStatut::en_attente)),
         .notes = donnees.texte("notes")});
}

// The instalment's number falls back to 0. The amount due and the amount paid are kept side by
// side, for example 150000 and 50000, with no remainder computed; a missing status gives a_payer
// whatever has been paid.
EcheancesLoyerLocalesCompanion echeanceLoyerDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return EcheancesLoyerLocalesCompanion::insert(
        uuid, donnees.texteOuDefaut("location_uuid", QString()), donnees.nombreTronque("numero_echeance", 0),
        donnees.texteOuDefaut("date_echeance", QString()), donnees.montant("montant"),
        {.montantPayeMineur = donnees.montant("montant_paye"),
         .statut = donnees.texteOuDefaut("statut", texteDe(EcheanceLoyerLocaleStatut::a_payer))});
}
