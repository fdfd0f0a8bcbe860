/*
 * Maps server records of the restaurant module to local rows, and deletes a parent row together
 * with its children. Each mapping function takes the uuid and the record's data and returns a
 * complete row for insertion, without touching the database or looking at other rows. Amounts go
 * through montant() into the minor-unit columns and quantities through quantite() into the
 * thousandths ones. Default statuses come from the classes that hold the local rules, so both
 * sides use the same words.
 */
#include "data/resto/resto_serveur.h"

#include "data/base_de_donnees.h"
#include "data/donnees_serveur.h"
#include "data/resto/resto_commandes_clients_lecture.h"
#include "data/resto/resto_commandes_etats.h"
#include "data/resto/resto_preparations_etats.h"
#include "data/resto/resto_reservations_paiements.h"
#include "data/resto/resto_tables_etats.h"

namespace {

// Deletes a parent and its children in one transaction, so a failure on the second deletion does
// not leave the first one in place. The two results are added: 1 for the parent and 3 for the
// children give 4, so the number does not say which table the rows came from.
int supprimerAvecEnfants(const Table &parents, const Condition &parent, const Table &enfants, const Condition &deLui)
{
    BaseDeDonnees &base = parents.baseDeDonnees();
    return base.transaction([&] {
        const int supprimes = base.supprimer(parents, parent);
        // deLui tests a column of the child table, so the children are still found once the parent
        // is gone, or if it was not there at all.
        return supprimes + base.supprimer(enfants, deLui);
    });
}

} // namespace

// actif is read with vraiSaufFaux while the other flags in these mappings use fauxSaufVrai;
// swapping them would change how a record without a clear value is read.
MotifsAnnulationLocauxCompanion motifAnnulationDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return MotifsAnnulationLocauxCompanion::insert(uuid, donnees.texteOuDefaut("code", QString()),
                                                   donnees.texteOuDefaut("libelle", QString()),
                                                   {.actif = donnees.vraiSaufFaux("actif"),
                                                    .ordre = donnees.entierOptionnel("ordre")});
}

// The line and the reason are kept as plain uuids, with no lookup, so this mapping does not depend
// on those rows having arrived first.
AvoirsRestoLocauxCompanion avoirRestoDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return AvoirsRestoLocauxCompanion::insert(uuid, donnees.texteOuDefaut("ligne_uuid", QString()),
                                              donnees.montant("montant"), donnees.texteOuDefaut("motif_uuid", QString()),
                                              {.venteUuid = donnees.texte("vente_uuid"),
                                               .detail = donnees.texte("detail"),
                                               .auteur = donnees.texte("auteur"),
                                               .creeLe = donnees.texte("cree_le")});
}

// The amount held and the payment status are taken as the server gives them, without going through
// statutPaiement(). The amount held can therefore exceed the total, which is why depot() caps it
// before computing what remains. The fallbacks are 90 minutes, 1 person, "en_attente" and
// "non_paye".
ReservationsLocalesCompanion reservationDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return ReservationsLocalesCompanion::insert(
        uuid, donnees.texteOuDefaut("date_reservation", QString()), donnees.texteOuDefaut("heure_reservation", QString()),
        {.numero = donnees.texte("numero_reservation"),
         .clientUuid = donnees.texte("client_uuid"),
         .nomClient = donnees.texte("nom_client"),
         .telephoneClient = donnees.texte("telephone_client"),
         .emailClient = donnees.texte("email_client"),
         .tableUuid = donnees.texte("table_uuid"),
         .dureeMinutes = donnees.entier("duree_minutes", 90),
         .nombrePersonnes = donnees.entier("nombre_personnes", 1),
         .statut = donnees.texteOuDefaut("statut", RestoReservationsPaiements::enAttente),
         .montantTotalMineur = donnees.montant("montant_total"),
         .montantPayeMineur = donnees.montant("montant_paye"),
         .statutPaiement = donnees.texteOuDefaut("statut_paiement", RestoReservationsPaiements::nonPaye),
         .notes = donnees.texte("notes")});
}

// Maps the payment alone. The booking's amount held arrives separately as montant_paye, so adding
// this payment to it would count the money twice.
ReservationPaiementsLocauxCompanion reservationPaiementDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return ReservationPaiementsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("reservation_uuid", QString()),
                                                       donnees.montant("montant"),
                                                       donnees.texteOuDefaut("mode_paiement", QString()),
                                                       {.reference = donnees.texte("reference"),
                                                        .datePaiement = donnees.texte("date_paiement")});
}

// The cost and the sold and unsold counts are read as optional, because a preparation gets them
// only when it is validated and then closed. The fallback status "encours" is the one that
// validation() accepts.
PreparationsLocalesCompanion preparationDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return PreparationsLocalesCompanion::insert(uuid, donnees.texteOuDefaut("produit_uuid", QString()),
                                                donnees.texteOuDefaut("designation", QString()),
                                                donnees.entier("quantite_a_preparer", 1),
                                                {.tempsMinutes = donnees.entierOptionnel("temps_preparation_minutes"),
                                                 .statut = donnees.texteOuDefaut("statut", RestoPreparationsEtats::encours),
                                                 .quantiteVendue = donnees.entierOptionnel("quantite_vendue"),
                                                 .quantiteNonVendue = donnees.entierOptionnel("quantite_non_vendue"),
                                                 .coutTotalMineur = donnees.montantOptionnel("cout_total"),
                                                 .commentaire = donnees.texte("commentaire"),
                                                 .createurNom = donnees.texte("createur_nom"),
                                                 .creeLe = donnees.texte("cree_le")});
}

// quantite_unitaire is the amount for one portion, which validation() multiplies by the portions
// to prepare. The total stays optional, as it is that step which fills it.
PreparationDetailsLocauxCompanion preparationDetailDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return PreparationDetailsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("preparation_uuid", QString()),
                                                     donnees.texteOuDefaut("produit_uuid", QString()),
                                                     donnees.quantite("quantite_unitaire"),
                                                     {.quantiteTotaleMilli = donnees.quantiteOptionnelle("quantite_totale")});
}

// Fallbacks are a capacity of 1, the status libre and the type standard; the link to a merged
// table has none.
TablesRestoLocalesCompanion tableRestoDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return TablesRestoLocalesCompanion::insert(uuid, donnees.texteOuDefaut("numero_table", QString()),
                                               {.nom = donnees.texte("nom"),
                                                .capacite = donnees.entier("capacite_table", 1),
                                                .statut = donnees.texteOuDefaut("statut", RestoTablesEtats::libre),
                                                .zone = donnees.texte("zone"),
                                                .ordre = donnees.entierOptionnel("ordre"),
                                                .type = donnees.texteOuDefaut("type", RestoTablesEtats::standard),
                                                .estProtegee = donnees.fauxSaufVrai("est_protegee"),
                                                .fusionneeAvecUuid = donnees.texte("fusionnee_avec_uuid")});
}

// The kitchen status is read without a fallback: envoyerEnCuisine sets "en_preparation" only when
// the column is empty, so a default here would prevent that. A last batch of 0 makes the first one
// sent number 1. The total is the server's own, not a sum of the lines.
CommandesRestoLocalesCompanion commandeRestoDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return CommandesRestoLocalesCompanion::insert(uuid,
                                                  {.numero = donnees.texte("numero"),
                                                   .tableUuid = donnees.texte("table_uuid"),
                                                   .typeVente = donnees.texteOuDefaut("type_vente", RestoCommandesEtats::surPlace),
                                                   .couverts = donnees.entier("couverts", 2),
                                                   .serveurUuid = donnees.texte("serveur_uuid"),
                                                   .serveurNom = donnees.texte("serveur_nom"),
                                                   .statut = donnees.texteOuDefaut("statut", RestoCommandesEtats::encours),
                                                   .statutCuisine = donnees.texte("statut_cuisine"),
                                                   .dernierLot = donnees.entier("dernier_lot", 0),
                                                   .totalMineur = donnees.montant("total")});
}

// With the fallback status "encours" a line counts in the order's total, and as long as envoye is
// false it goes out with the next kitchen batch. The line's total is taken as received, not
// computed again from price and quantity.
CommandeRestoLignesLocalesCompanion commandeRestoLigneDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return CommandeRestoLignesLocalesCompanion::insert(uuid, donnees.texteOuDefaut("commande_uuid", QString()),
                                                       donnees.texteOuDefaut("produit_uuid", QString()),
                                                       donnees.entier("quantite", 1), donnees.montant("prix_unitaire"),
                                                       donnees.montant("total"),
                                                       {.statut = donnees.texteOuDefaut("statut", RestoCommandesEtats::encours),
                                                        .lotCuisine = donnees.entierOptionnel("lot_cuisine"),
                                                        .envoye = donnees.fauxSaufVrai("envoye"),
                                                        .servie = donnees.fauxSaufVrai("servie"),
                                                        .motifAnnulation = donnees.texte("motif_annulation")});
}

// Maps a single line, while the rules on the whole list belong to RestoCompositionsRemplacement.
// The uuid given here is the one a later replacement keeps for the same child.
CompositionsLocalesCompanion compositionDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return CompositionsLocalesCompanion::insert(uuid, donnees.texteOuDefaut("parent_uuid", QString()),
                                                donnees.texteOuDefaut("enfant_uuid", QString()), donnees.quantite("quantite"),
                                                {.uniteMesure = donnees.texte("unite_mesure")});
}

// The ordered items stay in this row as JSON text, unlike a restaurant order, whose lines have
// their own table. The creation date comes from the key created_at, where the other mappings read
// cree_le, and both dates go through dateHeure() instead of texte().
CommandesClientsLocalesCompanion commandeClientDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return CommandesClientsLocalesCompanion::insert(uuid,
                                                    {.numero = donnees.texteOuDefaut("numero", QString()),
                                                     .canal = donnees.texteOuDefaut("canal", RestoCommandesClientsLecture::vitrine),
                                                     .tableUuid = donnees.texte("table_uuid"),
                                                     .tableNumero = donnees.texte("table_numero"),
                                                     .nomClient = donnees.texteOuDefaut("nom_client", QString()),
                                                     .telephone = donnees.texte("telephone"),
                                                     .note = donnees.texte("note"),
                                                     .lignesJson = donnees.texteJson("lignes"),
                                                     .totalMineur = donnees.montant("total"),
                                                     .statut = donnees.texteOuDefaut("statut", RestoCommandesClientsLecture::nouvelle),
                                                     .commandeRestoUuid = donnees.texte("commande_resto_uuid"),
                                                     .traiteLe = donnees.dateHeure("traite_le"),
                                                     .creeLe = donnees.dateHeure("created_at")});
}

// Both conditions use the same uuid, on the booking's own column and on the payments' link to it.
int supprimerReservationServeur(const ReservationsLocalesTable &reservations,
                                const ReservationPaiementsLocauxTable &paiements, const QString &uuid)
{
    return supprimerAvecEnfants(reservations, reservations.uuid().egal(uuid), paiements,
                                paiements.reservationUuid().egal(uuid));
}

// The detail rows go with their preparation, found through preparationUuid.
int supprimerPreparationServeur(const PreparationsLocalesTable &preparations,
                                const PreparationDetailsLocauxTable &details, const QString &uuid)
{
    return supprimerAvecEnfants(preparations, preparations.uuid().egal(uuid), details,
                                details.preparationUuid().egal(uuid));
}

// A line left behind would still match the selections by commandeUuid that reecrireTotal and
// envoyerEnCuisine make.
int supprimerCommandeRestoServeur(const CommandesRestoLocalesTable &commandes,
                                  const CommandeRestoLignesLocalesTable &lignes, const QString &uuid)
{
    return supprimerAvecEnfants(commandes, commandes.uuid().egal(uuid), lignes, lignes.commandeUuid().egal(uuid));
}
