/*
 * Fills a test database with both sides of the journal: the workstation's own rows and the
 * company's copy. Local sales and sessions are inserted straight into their tables, with an outbox
 * row beside them, while company records are built as JSON and go through
 * appliquerEnregistrementSociete, so they meet the pull's own conversions. Identifiers and totals
 * are derived from the uuid and payments the caller gives, which lets a test predict them. The
 * database is held by reference and must outlive the builder.
 */
#include "tests/caisse/donnees_brouillard.h"

#include "sync/appliquer_societe.h"
#include "domain/nombre_decimal.h"

#include <gtest/gtest.h>

namespace {

// When the pull and the till wrote: what the server's records lacking a date
// and the outbox rows take.
const QDateTime creation(QDate(2026, 3, 29), QTime(10, 0));

// Converting to UTC first makes the text end in Z, so it names the same instant whatever the
// machine's time zone. Qt::ISODate writes whole seconds, so milliseconds are lost.
std::string isoUtc(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODate).toStdString();
}

// Gives 0 for a sale without payments. A sale paid 1000 then 500 gets a total of 1500 on either
// side, in agreement with its payment rows.
qint64 somme(const DonneesBrouillard::Paiements &paiements)
{
    qint64 total = 0;
    for (const auto &[moyen, montant] : paiements)
        total += montant;
    return total;
}

} // namespace

DonneesBrouillard::DonneesBrouillard(AppDatabase &base)
    : _base(base)
{
}

void DonneesBrouillard::venteLocale(const VenteDuPoste &vente)
{
    const QString uuid = QString::fromUtf8(vente.uuid);
    const QString opUuid = QStringLiteral("op-") + uuid;
    // The total and the amount before tax are the same sum, with tax, change and discount at 0, so
    // the figures of the row agree with one another.
    _base.inserer(_base.ventesLocales(), VenteLocale({.uuid = uuid,
                                                       .numero = uuid.toUpper(),
                                                       .sessionUuid = QString::fromUtf8(vente.session),
                                                       .magasinCode = QStringLiteral("MAG-1"),
                                                       .deviseCode = QStringLiteral("XOF"),
                                                       .tauxDevise = 1.0,
                                                       .totalMineur = somme(vente.paiements),
                                                       .montantHtMineur = somme(vente.paiements),
                                                       .montantTvaMineur = 0,
                                                       .monnaieRendueMineur = 0,
                                                       .remiseMineur = 0,
                                                       .statut = QString::fromUtf8(vente.statut),
                                                       .venduLe = vente.venduLe,
                                                       .opUuid = opUuid}));
    // The rank is raised before use: the payments of v-1 become v-1-p1, then v-1-p2, in the order
    // paid. Two payments by the same means therefore keep separate rows.
    int rang = 0;
    for (const auto &[moyen, montant] : vente.paiements)
        _base.inserer(_base.ventePaiementsLocaux(),
                      VentePaiementLocal({.uuid = uuid + QStringLiteral("-p%1").arg(++rang),
                                          .venteUuid = uuid,
                                          .moyenCode = QString::fromUtf8(moyen),
                                          .montantMineur = montant}));
    // The operation's uuid is the one stored on the sale's row, which ties the sale to the state
    // of its operation.
    _operation(opUuid, "vente.creer", {{"uuid", vente.uuid}}, vente.operation);
}

void DonneesBrouillard::sessionLocale(const SessionDuPoste &session)
{
    const QString uuid = QString::fromUtf8(session.uuid);
    _base.inserer(_base.sessionsCaisseLocales(),
                  SessionCaisseLocale({.uuid = uuid,
                                       .magasinCode = QString::fromUtf8(session.magasin),
                                       .deviseCode = QStringLiteral("XOF"),
                                       .fondInitialMineur = session.fond,
                                       .statut = QString::fromUtf8(session.statut),
                                       .ouverteLe = session.ouverteLe,
                                       .declareMineur = session.declare,
                                       .attenduMineur = session.attendu,
                                       .ecartMineur = session.ecart}));
    // The operation's state is independent of the session's: with the defaults, a closed session
    // still has its opening waiting in the outbox.
    if (session.operation)
        _operation(QStringLiteral("op-") + uuid, "session.ouvrir", {{"uuid", session.uuid}}, *session.operation);
}

void DonneesBrouillard::venteSociete(const char *uuid, const char *session, const QDateTime &vendueLe,
                                     const Paiements &paiements, Json autres)
{
    Json donnees = {{"numero", QString::fromUtf8(uuid).toUpper().toStdString()},
                    {"session_uuid", session},
                    {"vendue_le", isoUtc(vendueLe)},
                    {"total_ttc", somme(paiements)}};
    // Merged last, so a key in autres replaces the value set above and a new key is added. A
    // total_ttc given there changes the sale's record only; the payments below still follow
    // paiements.
    donnees.update(autres);
    _enregistrementSociete("ventes", QString::fromUtf8(uuid), donnees);
    int rang = 0;
    for (const auto &[moyen, montant] : paiements) {
        // The -s suffix differs from the -p of venteLocale, so a sale written on both sides under
        // one uuid has distinct payment uuids.
        const std::string paiement = std::string(uuid) + "-s" + std::to_string(++rang);
        paiementSociete(paiement.c_str(), uuid, moyen, montant);
    }
}

void DonneesBrouillard::paiementSociete(const char *uuid, const char *venteUuid, const char *moyen, qint64 montant)
{
    _enregistrementSociete("vente_paiements", QString::fromUtf8(uuid),
                           {{"vente_uuid", venteUuid}, {"moyen_code", moyen}, {"montant", montant}});
}

void DonneesBrouillard::sessionSociete(const char *uuid, const QDateTime &ouverteLe, Json autres)
{
    Json donnees = {{"ouverte_le", isoUtc(ouverteLe)}};
    donnees.update(autres);
    _enregistrementSociete("sessions_caisse", QString::fromUtf8(uuid), donnees);
}

void DonneesBrouillard::regularisation(const char *uuid, const char *session, const char *action,
                                       std::optional<qint64> montantApres, std::optional<QString> creeLe)
{
    // The correction's uuid is built from the session: steps given for s-1 all belong to r-s-1, so
    // successive calls write the history of one correction.
    _base.inserer(_base.regularisationsHistoriqueLocales(),
                  RegularisationsHistoriqueLocalesCompanion::insert(
                      QString::fromUtf8(uuid), QString::fromUtf8(session), QStringLiteral("r-") + session,
                      QString::fromUtf8(action), {.montantApresMineur = montantApres, .creeLe = creeLe}));
}

void DonneesBrouillard::historiqueComplet()
{
    _base.ecrireEtat(QStringLiteral("tables_pull"),
                     QStringLiteral(R"(["ventes","vente_paiements","sessions_caisse"])"));
    for (const char *table : {"ventes", "vente_paiements", "sessions_caisse"})
        _base.ecrireEtat(QStringLiteral("historique.") + QString::fromUtf8(table), QStringLiteral("ok"));
}

void DonneesBrouillard::_enregistrementSociete(const char *table, const QString &uuid, const Json &donnees)
{
    // With 0 decimals in the base currency, an amount of 1500 stays 1500 in minor units.
    const ConversionsServeur conversions{.decimal = &NombreDecimal::depuisServeur,
                                         .decimalesBase = 0,
                                         .maintenant = creation};
    // The assertion leaves this helper only, which must return void for it. A refused record fails
    // the test, but the caller goes on to its next record.
    ASSERT_TRUE(appliquerEnregistrementSociete(_base, conversions, QString::fromUtf8(table), uuid, false, donnees));
}

void DonneesBrouillard::_operation(const QString &opUuid, const char *type, const Json &payload, const char *etat)
{
    _base.inserer(_base.outboxOps(),
                  OutboxOpsCompanion::insert(opUuid, QString::fromUtf8(type), QString::fromStdString(payload.dump()),
                                             creation, {.etat = QString::fromUtf8(etat)}));
}
