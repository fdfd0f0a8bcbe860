/*
 * Checks the till sessions of the whole company as the server sends them, and the purge of old
 * ones. A received session is converted, inserted or updated by uuid, and read back. The tests
 * cover the full row, the values used when fields are missing or unreadable, and which sessions
 * the purge keeps. They share one fixed current time, which serves as the fallback opening time
 * and as the reference for the purge.
 */
#include "tests/support/base_temporaire.h"
#include "data/caisse/caisse_sessions_societe.h"
#include "data/limite_historique.h"
#include "tests/data/ventes_essai.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// A fixed time keeps the expected dates exact, whatever the day the tests run.
const QDateTime maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, 0, 0), QTimeZone::utc());

class SessionsSocieteEssai : public testing::Test
{
protected:
    SessionsSocieteEssai() { TablesVentes::creer(essai.base()); }

    // Returns the row as stored rather than as converted, so columns that an update leaves alone
    // show up in the comparison.
    SessionSociete recevoir(const QString &uuid, const Json &donnees)
    {
        essai.base().insererOuMettreAJour(t.sessionsSociete, SessionsSociete::depuisServeur(uuid, EnregistrementEssai(donnees, conversions)));
        return essai.base().selectionner(t.sessionsSociete, {.condition = t.sessionsSociete.uuid().egal(uuid)}).at(0);
    }

    BaseTemporaire essai;
    TablesVentes t{essai.base()};
    ConversionsServeur conversions = conversionsEssai(2, maintenant);
};

} // namespace

TEST_F(SessionsSocieteEssai, uneSessionDuServeurDonneSesDouzeColonnesEtSesReplis)
{
    // The closing time carries an offset: 18:00 at +01:00 is 17:00 UTC, seven hours after
    // maintenant. The opening at 08:00 UTC is 7200 seconds before it. Amounts are scaled by 100
    // whether they arrive as text or as numbers: "50.00" gives 5000 and -4.5 gives -450.
    const Json close = {{"code_magasin", "BQ1"},      {"user_uuid", "u1"},
                        {"caissier_nom", "Awa"},      {"devise_code", "XOF"},
                        {"fond_initial", "50.00"},    {"statut", "cloturee"},
                        {"ouverte_le", "2026-03-29T08:00:00Z"}, {"fermee_le", "2026-03-29T18:00:00+01:00"},
                        {"montant_declare", 95.5},    {"montant_attendu", "100"},
                        {"ecart", -4.5}};
    // The eleven keys and the uuid make twelve columns.
    EXPECT_EQ(presentes(SessionsSociete::depuisServeur("s1", EnregistrementEssai(close, conversions))), 12u);
    EXPECT_EQ(recevoir("s1", close), SessionSociete({.uuid = "s1",
                                                     .magasinCode = "BQ1",
                                                     .userUuid = "u1",
                                                     .caissierNom = "Awa",
                                                     .deviseCode = "XOF",
                                                     .fondInitialMineur = 5000,
                                                     .statut = "cloturee",
                                                     .ouverteLe = maintenant.addSecs(-7200),
                                                     .fermeeLe = maintenant.addSecs(7 * 3600),
                                                     .declareMineur = 9550,
                                                     .attenduMineur = 10000,
                                                     .ecartMineur = -450}));
    // The opening time is stored as seconds since the epoch, not as the text received.
    EXPECT_EQ(valeurStockee(essai.base(), t.sessionsSociete, "ouverte_le", "s1"),
              ValeurSql(maintenant.addSecs(-7200).toSecsSinceEpoch()));

    struct Cas
    {
        const char *nom;
        Json donnees;
    };
    // An unreadable date is treated as a missing one instead of refusing the session. A number in
    // fermee_le is not taken as a timestamp, so the closing time becomes null.
    const Cas cas[] = {
        {"sans statut, fond, ouverture, clôture ni montants", Json::object()},
        {"une ouverture illisible et une clôture illisible", Json{{"ouverte_le", "lundi"}, {"fermee_le", 1767225600}}},
    };
    // The session exists: its opening time stays; a new one opens at the write.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Everything but the opening time is reset: till, cashier and amounts become null, and the
        // status goes back to "ouverte".
        EXPECT_EQ(recevoir("s1", c.donnees), SessionSociete({.uuid = "s1",
                                                             .fondInitialMineur = 0,
                                                             .statut = "ouverte",
                                                             .ouverteLe = maintenant.addSecs(-7200)}));
        // In the first case s2 is new and opens at maintenant; in the second it already exists and
        // keeps that same time.
        EXPECT_EQ(recevoir("s2", c.donnees),
                  SessionSociete({.uuid = "s2", .fondInitialMineur = 0, .statut = "ouverte", .ouverteLe = maintenant}));
    }
}

TEST_F(SessionsSocieteEssai, laPurgeGardeLesSessionsOuvertesEtLesClosesDeMoinsDeDouzeMois)
{
    BaseDeDonnees &base = essai.base();
    const QDateTime limite = limiteHistorique(maintenant);
    struct Cas
    {
        const char *uuid;
        const char *statut;
        QDateTime ouverteLe;
        bool gardee;
    };
    // An open session is kept at any age. Any other status counts as closed, be it "fermee" or
    // "cloturee", and age is measured from the opening time. The limit is inclusive: a session
    // opened exactly then stays, and one opened a second earlier goes.
    const Cas cas[] = {
        {"ouverte-ancienne", "ouverte", maintenant.addYears(-3), true},
        {"close-juste-avant", "fermee", limite.addSecs(-1), false},
        {"autre-statut-ancien", "cloturee", limite.addMonths(-1), false},
        {"close-a-la-limite", "fermee", limite, true},
        {"close-recente", "fermee", maintenant, true},
    };
    for (const auto &c : cas)
        base.inserer(t.sessionsSociete,
                     SessionsSocieteLocalesCompanion::insert(c.uuid, c.ouverteLe, {.statut = QString::fromUtf8(c.statut)}));
    // The purge returns the number of rows deleted, here the two cases not marked as kept.
    EXPECT_EQ(SessionsSociete::purger(base, t.sessionsSociete, maintenant), 2);
    for (const auto &c : cas) {
        SCOPED_TRACE(c.uuid);
        EXPECT_EQ(base.selectionner(t.sessionsSociete, {.condition = t.sessionsSociete.uuid().egal(c.uuid)}).size(),
                  c.gardee ? 1u : 0u);
    }
}
