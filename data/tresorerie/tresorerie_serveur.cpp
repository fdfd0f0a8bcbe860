/*
 * Turns one server record, given as its uuid and a DonneesServeur to read keys from, into the
 * companion of a local treasury table. Safes, counters, accounts and deposits are each filled
 * directly by their own builder. The movement and pending-operation builders pass the name of
 * their server table to a shared helper, which fills the row and adds the nature that tells it
 * apart in the common local table. No state is kept between calls, so the builders may be called
 * in any order.
 */
#include "data/tresorerie/tresorerie_serveur.h"

#include "data/donnees_serveur.h"
#include "data/tresorerie/tresorerie_nature.h"

#include <initializer_list>

namespace {

// Fallback shared by safes, counters and accounts, so that the three agree on the status of a
// record that comes without one.
const QString statutActif = QStringLiteral("actif");
// The local column that receives the server's created_at. It is looked up beside a table
// declaration, so it has to stay the column's name in the movement, deposit and pending-operation
// tables alike.
const QString colonneCreeLe = QStringLiteral("cree_le");

// A table name without an entry in TresorerieNature makes value() throw std::bad_optional_access,
// so a new caller needs its entry there first.
QString natureDe(const char *tableServeur)
{
    return TresorerieNature::de(QString::fromLatin1(tableServeur)).value().nature;
}

// The cash place is named under the key of its kind, whatever the server
// table: the first key present wins.
std::optional<QString> premierTexte(const DonneesServeur &donnees, std::initializer_list<const char *> cles)
{
    // The order of the list is the priority: given guichet_uuid and compte_uuid but no
    // coffre_uuid, the movement list yields the counter's uuid.
    for (const char *cle : cles) {
        if (auto lu = donnees.texte(cle))
            return lu;
    }
    // With none of the keys, the caller's column is present with null, not absent, so the write
    // clears it.
    return std::nullopt;
}

// Builds a movement row for the three movement tables, which differ here only in the nature and in
// the key that names the cash place. The fallbacks differ by column: a missing direction counts as
// "entree", a missing type becomes an empty text, and the other texts stay null. The rowid is left
// at its default, so no value is imposed on it.
MouvementsTresorerieLocauxCompanion mouvement(const char *tableServeur, const QString &uuid,
                                              const DonneesServeur &donnees)
{
    return {.uuid = uuid,
            .nature = natureDe(tableServeur),
            .caisseUuid = premierTexte(donnees, {"coffre_uuid", "guichet_uuid", "compte_uuid"}),
            .caisseLieeUuid = donnees.texte("coffre_lie_uuid"),
            .type = donnees.texteOuDefaut("type", QString()),
            .sens = donnees.texteOuDefaut("sens", QStringLiteral("entree")),
            .montantMineur = donnees.montant("montant"),
            .soldeApresMineur = donnees.montant("solde_apres"),
            .motif = donnees.texte("motif"),
            .reference = donnees.texte("reference"),
            .auteurNom = donnees.texte("auteur_nom"),
            .creeLe = donnees.dateHeureSinonGardee("created_at", MouvementsTresorerieLocauxTable::declaration(),
                                                   colonneCreeLe, uuid),
            .rowid = {}};
}

// Builds a pending operation for the safe and account tables; counters have no such table, hence
// the shorter key list. A record without a status counts as still waiting. The decision time is
// read without the fallback to a stored value that the creation time has, since an operation
// nobody has decided has none.
OperationsTresorerieAttenteLocalesCompanion operation(const char *tableServeur, const QString &uuid,
                                                      const DonneesServeur &donnees)
{
    return {.uuid = uuid,
            .nature = natureDe(tableServeur),
            .caisseUuid = premierTexte(donnees, {"coffre_uuid", "compte_uuid"}),
            .operation = donnees.texte("operation"),
            .montantMineur = donnees.montant("montant"),
            .motif = donnees.texte("motif"),
            .statut = donnees.texteOuDefaut("statut", QStringLiteral("en_attente")),
            .demandeurNom = donnees.texte("demandeur_nom"),
            .decideurNom = donnees.texte("decideur_nom"),
            .decideLe = donnees.dateHeure("decide_le"),
            .creeLe = donnees.dateHeureSinonGardee(
                "created_at", OperationsTresorerieAttenteLocalesTable::declaration(), colonneCreeLe, uuid),
            .rowid = {}};
}

} // namespace

// The uuid and the name go to insert as arguments of their own, and the remaining columns by name.
// A missing name becomes an empty text, not null.
CoffresLocauxCompanion coffreDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return CoffresLocauxCompanion::insert(uuid, donnees.texteOuDefaut("nom", QString()),
                                          {.code = donnees.texte("code"),
                                           .magasinCode = donnees.texte("code_magasin"),
                                           .soldeMineur = donnees.montant("solde_actuel"),
                                           .statut = donnees.texteOuDefaut("statut", statutActif),
                                           .validationRequise = donnees.fauxSaufVrai("validation_requise"),
                                           .responsableUuid = donnees.texte("responsable_uuid")});
}

GuichetsLocauxCompanion guichetDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return GuichetsLocauxCompanion::insert(uuid, donnees.texteOuDefaut("nom", QString()),
                                           {.coffreUuid = donnees.texte("coffre_uuid"),
                                            .userUuid = donnees.texte("user_uuid"),
                                            .titulaireNom = donnees.texte("titulaire_nom"),
                                            .soldeMineur = donnees.montant("solde_actuel"),
                                            .statut = donnees.texteOuDefaut("statut", statutActif)});
}

// The type comes before the name in this call. Both are read through texteOuDefaut, so a swap
// would be easy to overlook. An account without a type is taken for a bank account.
ComptesTresorerieLocauxCompanion compteTresorerieDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return ComptesTresorerieLocauxCompanion::insert(
        uuid, donnees.texteOuDefaut("type", QStringLiteral("banque")), donnees.texteOuDefaut("nom", QString()),
        {.banque = donnees.texte("banque"),
         .numeroCompte = donnees.texte("numero_compte"),
         .soldeMineur = donnees.montant("solde_actuel"),
         .statut = donnees.texteOuDefaut("statut", statutActif),
         .validationRequise = donnees.fauxSaufVrai("validation_requise"),
         .responsableUuid = donnees.texte("responsable_uuid")});
}

// The literal is the key of the nature lookup, not just a label, so it must match the server table
// name listed in TresorerieNature. The same holds for the other movement and operation builders.
MouvementsTresorerieLocauxCompanion mouvementCoffreDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return mouvement("mouvements_coffre", uuid, donnees);
}

MouvementsTresorerieLocauxCompanion mouvementGuichetDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return mouvement("mouvements_guichet", uuid, donnees);
}

MouvementsTresorerieLocauxCompanion mouvementCompteDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return mouvement("mouvements_compte", uuid, donnees);
}

// Deposits have a local table of their own, so no nature is set. The destination is split into a
// type and a uuid: without them the type is an empty text and the uuid is null.
VersementsLocauxCompanion versementDepuisServeur(const QString &uuid, const DonneesServeur &donnees)
{
    return {.uuid = uuid,
            .sessionUuid = donnees.texte("session_uuid"),
            .destinationType = donnees.texteOuDefaut("destination_type", QString()),
            .destinationUuid = donnees.texte("destination_uuid"),
            .montantMineur = donnees.montant("montant"),
            .reference = donnees.texte("reference"),
            .motif = donnees.texte("motif"),
            .auteurNom = donnees.texte("auteur_nom"),
            .creeLe = donnees.dateHeureSinonGardee("created_at", VersementsLocauxTable::declaration(), colonneCreeLe,
                                                   uuid),
            .rowid = {}};
}

OperationsTresorerieAttenteLocalesCompanion operationCoffreEnAttenteDepuisServeur(const QString &uuid,
                                                                                  const DonneesServeur &donnees)
{
    return operation("operations_coffre_en_attente", uuid, donnees);
}

OperationsTresorerieAttenteLocalesCompanion operationCompteEnAttenteDepuisServeur(const QString &uuid,
                                                                                  const DonneesServeur &donnees)
{
    return operation("operations_compte_en_attente", uuid, donnees);
}
