/*
 * Fills a database with treasury rows whose balances, states and times the test chooses itself.
 * Each seeding method inserts one row and derives nothing from the others, so related figures must
 * be made to agree by the caller. versementEnFile is the exception in form: it goes through the
 * outbox and then forces the state of the queued row. recues completes the picture by recording in
 * the state store which tables have been received. The same methods serve a database supplied by
 * the caller or the one that BancTresorerie creates for itself.
 */
#include "tests/tresorerie/banc_tresorerie.h"

#include "gestion/operation_sortante.h"
#include "gestion/types_operation.h"

// Keeps a reference and does not own the database, which must therefore outlive this object.
DonneesTresorerie::DonneesTresorerie(AppDatabase &base)
    : DonneesBrouillard(base)
    , _db(base)
{
}

// AppTemporaire comes first in the list of base classes, so it is fully built when base() is
// called here, and it is destroyed after DonneesTresorerie. Swapping the two base classes would
// call base() on an object not yet constructed.
BancTresorerie::BancTresorerie()
    : DonneesTresorerie(base())
{
}

// Clears the table first, so the list given is the complete set of rights afterwards; an empty
// list withdraws them all.
void DonneesTresorerie::droits(const QStringList &codes)
{
    _db.supprimerTout(_db.droitsLocaux());
    for (const QString &code : codes)
        _db.inserer(_db.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

// The balance is stored as given, in minor units, and later calls to mouvement or versement do not
// change it.
void DonneesTresorerie::coffre(const char *uuid, const char *nom, qint64 solde, const char *statut,
                            std::optional<QString> code, bool validation)
{
    _db.inserer(_db.coffresLocaux(), CoffreLocal({.uuid = uuid,
                                                        .code = std::move(code),
                                                        .nom = nom,
                                                        .soldeMineur = solde,
                                                        .statut = statut,
                                                        .validationRequise = validation}));
}

// A guichet may stand alone: nullopt for coffre stores it without a parent. When a uuid is given,
// this method does not check that such a coffre was inserted.
void DonneesTresorerie::guichet(const char *uuid, std::optional<QString> coffre, const char *nom, qint64 solde,
                             const char *statut, std::optional<QString> titulaire)
{
    _db.inserer(_db.guichetsLocaux(), GuichetLocal({.uuid = uuid,
                                                          .coffreUuid = std::move(coffre),
                                                          .nom = nom,
                                                          .titulaireNom = std::move(titulaire),
                                                          .soldeMineur = solde,
                                                          .statut = statut}));
}

// Validation is fixed to false here, unlike in coffre, where the caller can ask for it.
void DonneesTresorerie::compte(const char *uuid, const char *type, const char *nom, qint64 solde, const char *statut,
                            std::optional<QString> banque, std::optional<QString> numero)
{
    _db.inserer(_db.comptesTresorerieLocaux(), CompteTresorerieLocal({.uuid = uuid,
                                                                            .type = type,
                                                                            .nom = nom,
                                                                            .banque = std::move(banque),
                                                                            .numeroCompte = std::move(numero),
                                                                            .soldeMineur = solde,
                                                                            .statut = statut,
                                                                            .validationRequise = false}));
}

// soldeApres is taken from the caller, not computed, and the caisse's own balance is left alone.
// For a coffre inserted with 1500, a last movement that brought in 500 should be given soldeApres
// 1500, so that history and balance agree.
void DonneesTresorerie::mouvement(const QString &uuid, const char *nature, const char *caisse, const char *type,
                               const char *sens, qint64 montant, qint64 soldeApres, const QDateTime &creeLe,
                               std::optional<QString> motif, std::optional<QString> auteur)
{
    _db.inserer(_db.mouvementsTresorerieLocaux(), MouvementTresorerieLocal({.uuid = uuid,
                                                                                  .nature = nature,
                                                                                  .caisseUuid = QString(caisse),
                                                                                  .type = type,
                                                                                  .sens = sens,
                                                                                  .montantMineur = montant,
                                                                                  .soldeApresMineur = soldeApres,
                                                                                  .motif = std::move(motif),
                                                                                  .auteurNom = std::move(auteur),
                                                                                  .creeLe = creeLe}));
}

// The caisse is optional, so a request tied to none can be stored. The creation time is passed in,
// which lets a test fix the age and order of requests without a clock.
void DonneesTresorerie::demande(const char *uuid, const char *nature, std::optional<QString> caisse, qint64 montant,
                             const QDateTime &creeLe, const char *statut, std::optional<QString> operation,
                             std::optional<QString> motif, std::optional<QString> demandeur)
{
    _db.inserer(_db.operationsTresorerieAttenteLocales(),
                   OperationTresorerieAttenteLocale({.uuid = uuid,
                                                     .nature = nature,
                                                     .caisseUuid = std::move(caisse),
                                                     .operation = std::move(operation),
                                                     .montantMineur = montant,
                                                     .motif = std::move(motif),
                                                     .statut = statut,
                                                     .demandeurNom = std::move(demandeur),
                                                     .creeLe = creeLe}));
}

// Writes the recorded row only: no outbox operation is queued and the destination's balance does
// not move. The type and uuid of the destination are stored side by side and must describe the
// same caisse, as nothing here compares them.
void DonneesTresorerie::versement(const QString &uuid, std::optional<QString> session, const char *type,
                               const char *destination, qint64 montant, const QDateTime &creeLe,
                               std::optional<QString> reference, std::optional<QString> motif)
{
    _db.inserer(_db.versementsLocaux(), VersementLocal({.uuid = uuid,
                                                              .sessionUuid = std::move(session),
                                                              .destinationType = type,
                                                              .destinationUuid = QString(destination),
                                                              .montantMineur = montant,
                                                              .reference = std::move(reference),
                                                              .motif = std::move(motif),
                                                              .creeLe = creeLe}));
}

// One call writes one line, so a piece with two sides takes two calls with the same piece number,
// different uuids and opposite sens. Nothing here checks that the amounts balance. Lines are
// marked as not manual.
void DonneesTresorerie::ecriture(const QString &uuid, const char *compte, const char *date, const char *piece,
                              const char *sens, qint64 montant, std::optional<QString> libelleCompte,
                              const char *libelle, const char *journal)
{
    _db.inserer(_db.ecrituresComptablesLocales(), EcritureComptableLocale({.uuid = uuid,
                                                                                 .journal = journal,
                                                                                 .numeroPiece = piece,
                                                                                 .dateEcriture = date,
                                                                                 .libelle = libelle,
                                                                                 .compte = compte,
                                                                                 .compteLibelle = std::move(libelleCompte),
                                                                                 .sens = sens,
                                                                                 .montantMineur = montant,
                                                                                 .manuelle = false}));
}

// The four texts placed in the payload must not be null, because the JSON library builds strings
// from these pointers; a remittance without a session can only be stored through versement. The
// amount is a double and enters the payload as given, whereas versement takes an integer in minor
// units.
void DonneesTresorerie::versementEnFile(const char *uuid, const char *session, const char *type, const char *destination,
                                     double montant, const char *etat, const QDateTime &creeLe)
{
    // The operation's uuid is derived from the remittance's, so "v1" gives "op-v1" and a test can
    // find the row without a return value.
    const QString opUuid = QStringLiteral("op-") + QString::fromUtf8(uuid);
    // Every inner pair starts with a string, so the nested braces build a JSON object and not an
    // array of arrays.
    mettreEnFile(_db, {.opUuid = opUuid,
                          .type = types_operation::versement_creer,
                          .payload = {{"uuid", uuid},
                                      {"session_uuid", session},
                                      {"destination_type", type},
                                      {"destination_uuid", destination},
                                      {"montant", montant}},
                          .annulation = std::nullopt,
                          .creeLe = creeLe});
    // The state is set in a second step, once the row exists, since the queueing call is given
    // none. The values bind in the order of the question marks: state first, then uuid. The last
    // argument names the table that this raw statement changes.
    _db.executerSql(QStringLiteral("UPDATE outbox_ops SET etat = ? WHERE op_uuid = ?"),
                       {QString::fromUtf8(etat), opUuid}, {QStringLiteral("outbox_ops")});
}

// Each table gets its own history key, and the full list goes under one key as a JSON array. A
// later call builds that array from its own tables alone, and the history keys of earlier calls
// are not removed.
void DonneesTresorerie::recues(const QStringList &tables)
{
    QStringList guillemets;
    for (const QString &table : tables) {
        // The name is quoted by hand without escaping, so it must contain no quote or backslash,
        // or the array would not be valid JSON.
        guillemets << QLatin1Char('"') + table + QLatin1Char('"');
        _db.ecrireEtat(QStringLiteral("historique.") + table, QStringLiteral("ok"));
    }
    // For the tables a and b this stores ["a","b"]; for an empty list it stores [], which is still
    // a valid array.
    _db.ecrireEtat(QStringLiteral("tables_pull"), QLatin1Char('[') + guillemets.join(QLatin1Char(',')) + QLatin1Char(']'));
}
