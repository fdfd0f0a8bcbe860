/*
 * Seeds a local database for tests of treasury operations and lets them alter the outbox and the
 * state store around a call. The constructor lays down currencies, a company and a user; a test
 * then adds rights and caisses before it calls the coffres or comptes service. The seeding methods
 * write straight to the tables instead of going through those services, and enFile is the one that
 * queues an operation. The clock app.maintenant and the counter uuids are shared with both
 * services, so the order of calls decides which uuid each operation gets.
 */
#include "tests/tresorerie/banc_operations.h"

#include "gestion/operation_sortante.h"
#include "sync/horodatage.h"
#include "tests/support/devises_essai.h"

// Members are initialised before this body runs, so base already refers to the database that app
// owns.
BancOperations::BancOperations()
{
    base.inserer(base.devisesLocales(), xof);
    base.inserer(base.devisesLocales(), eur);
    base.inserer(base.societesLocales(),
                 SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Société"),
                                                  {.deviseBase = QStringLiteral("XOF")}));
    utilisateur(QStringLiteral("moi"));
}

// Replaces the whole set instead of adding to it: a call with A, then one with B, leaves only B,
// and an empty list leaves no right.
void BancOperations::droits(const QStringList &codes)
{
    base.supprimerTout(base.droitsLocaux());
    for (const QString &code : codes)
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
}

// With nullopt the key is erased, not stored as an empty value. The constructor has already
// written "moi", so a test without a user must make this call itself.
void BancOperations::utilisateur(const std::optional<QString> &uuid)
{
    if (uuid)
        base.ecrireEtat(QStringLiteral("utilisateur_uuid"), *uuid);
    else
        base.effacerEtats(QStringLiteral("utilisateur_uuid"));
}

// Membership is stored as the text "1" or "0". The constructor does not write this key, so a test
// that relies on an explicit "0" must pass false here.
void BancOperations::systeme(bool membre)
{
    base.ecrireEtat(QStringLiteral("groupe_systeme"), membre ? QStringLiteral("1") : QStringLiteral("0"));
}

// Changes the currency of the company row alone: balances already stored keep their integers,
// without conversion.
void BancOperations::baseEn(const char *code)
{
    base.mettreAJour(base.societesLocales(), SocietesLocalesCompanion{.deviseBase = QString::fromUtf8(code)},
                     base.societesLocales().code().egal(QStringLiteral("SOC-1")));
}

// Caisse carries the settings that have defaults, so a test names only what differs: {.solde =
// 500} still gives an active coffre without validation or responsible user.
void BancOperations::coffre(const char *uuid, const char *nom, Caisse caisse)
{
    base.inserer(base.coffresLocaux(), CoffresLocauxCompanion::insert(uuid, nom,
                                                                      {.soldeMineur = caisse.solde,
                                                                       .statut = QString::fromUtf8(caisse.statut),
                                                                       .validationRequise = caisse.validation,
                                                                       .responsableUuid = caisse.responsable}));
}

void BancOperations::guichet(const char *uuid, std::optional<QString> coffre, const char *nom, const char *statut,
                             qint64 solde, std::optional<QString> titulaire)
{
    base.inserer(base.guichetsLocaux(), GuichetsLocauxCompanion::insert(uuid, nom,
                                                                        {.coffreUuid = std::move(coffre),
                                                                         .titulaireNom = std::move(titulaire),
                                                                         .soldeMineur = solde,
                                                                         .statut = QString::fromUtf8(statut)}));
}

void BancOperations::compte(const char *uuid, const char *type, const char *nom, Caisse caisse,
                            std::optional<QString> banque)
{
    base.inserer(base.comptesTresorerieLocaux(),
                 ComptesTresorerieLocauxCompanion::insert(uuid, type, nom,
                                                          {.banque = std::move(banque),
                                                           .soldeMineur = caisse.solde,
                                                           .statut = QString::fromUtf8(caisse.statut),
                                                           .validationRequise = caisse.validation,
                                                           .responsableUuid = caisse.responsable}));
}

// The request is dated at app.maintenant when the call is made, so moving the clock between two
// calls gives two requests different ages.
void BancOperations::demande(const char *uuid, const char *nature, const char *caisse, qint64 montant,
                             const char *statut, std::optional<QString> operation, std::optional<QString> motif,
                             std::optional<QString> demandeur)
{
    base.inserer(base.operationsTresorerieAttenteLocales(),
                 OperationsTresorerieAttenteLocalesCompanion::insert(uuid, nature, montant, app.maintenant,
                                                                     {.caisseUuid = QString::fromUtf8(caisse),
                                                                      .operation = std::move(operation),
                                                                      .motif = std::move(motif),
                                                                      .statut = QString::fromUtf8(statut),
                                                                      .demandeurNom = std::move(demandeur)}));
}

QString BancOperations::enFile(TypeOperation type, const Json &payload)
{
    // The counter is the one the services draw from, which keeps uuids distinct: if this call
    // takes "op-1", the next operation a service creates gets "op-2".
    const QString opUuid = QStringLiteral("op-%1").arg(++uuids);
    mettreEnFile(base, {.opUuid = opUuid,
                        .type = type,
                        .payload = payload,
                        .annulation = std::nullopt,
                        .creeLe = app.maintenant});
    return opUuid;
}

// Finds the row by the uuid that enFile returned or a service generated; an unknown uuid changes
// nothing. The end time is set to the clock whatever the state given.
void BancOperations::marquer(const QString &opUuid, const char *etat, std::optional<QString> message)
{
    base.mettreAJour(
        base.outboxOps(),
        OutboxOpsCompanion{.etat = QString::fromUtf8(etat), .message = message, .termineLe = app.maintenant},
        base.outboxOps().opUuid().egal(opUuid));
}

void BancOperations::synchroReussie()
{
    base.ecrireEtat(QStringLiteral("dernier_sync_reussi"), horodatageLocal(app.maintenant));
}

// Counts the keys that start with "tresorerie.auteur."; verifierRefus compares this count before
// and after a refused action, to show that the refusal left no author note behind.
int BancOperations::auteursNotes()
{
    return int(
        base.requeteSql(QStringLiteral("SELECT cle FROM sync_etats WHERE cle LIKE 'tresorerie.auteur.%'")).size());
}
