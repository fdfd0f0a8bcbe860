/*
 * Tests the history of a till session's closing and the two results drawn from it. The history
 * starts with the session's declaration, goes on with the server's steps and ends with the
 * corrections still waiting in the outbox, and it is read here from a database filled through
 * BancCloture. The two functions correctionEnCours and effectifCloture then work on such a list
 * alone, so their tests build the lines by hand. Both depend on the order of the lines, which is
 * why the first test fixes that order closely.
 */
#include "tests/caisse/banc_cloture.h"

#include <gmock/gmock.h>

#include <QTimeZone>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// A local time, as it has no zone. It comes back unchanged as the date of the declaration line.
const QDateTime fermeture(QDate(2026, 3, 28), QTime(19, 30, 0));

// One step of the server's history. The first uuid is the row's own and settles ties between equal
// dates; regularisation names the correction that the step belongs to, and several steps may share
// it.
struct Etape
{
    const char *uuid;
    const char *session;
    const char *regularisation;
    const char *action;
    // The server's text as stored; none for a row without it.
    std::optional<QString> creeLe;
};

// One outbox row. The payload is raw text rather than JSON, so that a case can hold text that does
// not parse.
struct Operation
{
    const char *type;
    const char *payload;
    const char *etat = "en_attente";
};

TEST(HistoriqueCloture, lOrdreDesLignesEtCeQuiEnEstLaisse)
{
    // The expected lines are written as action:correction, with a star when the line comes from an
    // operation still waiting. The declaration belongs to no correction and stands alone.
    struct Cas
    {
        const char *nom;
        std::vector<Etape> etapes;
        std::vector<Operation> operations;
        std::vector<std::string> attendu;
    };
    // Server dates are compared as text: a missing one comes first, and "hier soir" comes after
    // "2026-03-28T20:00:00Z" because digits sort before letters. Waiting operations follow the
    // server's lines whatever the dates, even a step dated 2030. The outbox is read in one pass: a
    // change or withdrawal counts only if its correction is already known, from a server step of
    // this session or from a request read earlier. So of two withdrawals of r-1 placed around its
    // request, only the second gives a line.
    const Cas cas[] = {
        {"une session sans correction : sa seule déclaration", {}, {}, {"declaration"}},
        {"les lignes du serveur par cree_le, non par ordre d'arrivée",
         {{"h-3", "s-1", "r-1", "approbation", QStringLiteral("2026-03-29T09:00:00Z")},
          {"h-1", "s-1", "r-1", "demande", QStringLiteral("2026-03-28T20:00:00Z")},
          {"h-2", "s-1", "r-1", "modification", QStringLiteral("2026-03-28T21:00:00Z")}},
         {},
         {"declaration", "demande:r-1", "modification:r-1", "approbation:r-1"}},
        {"même cree_le : par uuid de la ligne",
         {{"h-b", "s-1", "r-b", "demande", QStringLiteral("2026-03-28T20:00:00Z")},
          {"h-a", "s-1", "r-a", "demande", QStringLiteral("2026-03-28T20:00:00Z")}},
         {},
         {"declaration", "demande:r-a", "demande:r-b"}},
        {"cree_le absent en tête, illisible à sa place de texte",
         {{"h-1", "s-1", "r-1", "demande", QStringLiteral("2026-03-28T20:00:00Z")},
          {"h-2", "s-1", "r-2", "demande", QStringLiteral("hier soir")},
          {"h-3", "s-1", "r-3", "demande", std::nullopt}},
         {},
         {"declaration", "demande:r-3", "demande:r-1", "demande:r-2"}},
        {"les étapes d'une autre session restent dehors",
         {{"h-1", "s-2", "r-1", "demande", QStringLiteral("2026-03-28T20:00:00Z")}},
         {},
         {"declaration"}},
        {"une action inconnue du serveur passe telle quelle",
         {{"h-1", "s-1", "r-1", "revision", QStringLiteral("2026-03-28T20:00:00Z")}},
         {},
         {"declaration", "revision:r-1"}},
        {"les opérations en attente après le serveur, dans l'ordre de la file",
         {{"h-1", "s-1", "r-1", "demande", QStringLiteral("2030-01-01T00:00:00Z")}},
         {{"session.regularisation.demander", R"({"uuid":"r-9","session_uuid":"s-1","montant_corrige":5})"},
          {"session.regularisation.modifier", R"({"uuid":"r-1","montant_corrige":6,"motif":"recompte"})"},
          {"session.regularisation.modifier", R"({"uuid":"r-9","montant_corrige":7,"motif":"recompte"})"},
          {"session.regularisation.annuler", R"({"uuid":"r-1"})"}},
         {"declaration", "demande:r-1", "demande:r-9*", "modification:r-1*", "modification:r-9*",
          "annulation:r-1*"}},
        {"a_reessayer attend encore ; confirme et rejete ne sont plus en attente",
         {},
         {{"session.regularisation.demander", R"({"uuid":"r-1","session_uuid":"s-1"})", "confirme"},
          {"session.regularisation.demander", R"({"uuid":"r-2","session_uuid":"s-1"})", "rejete"},
          {"session.regularisation.demander", R"({"uuid":"r-3","session_uuid":"s-1"})", "a_reessayer"}},
         {"declaration", "demande:r-3*"}},
        {"une demande d'une autre session, ou sans session, est laissée",
         {},
         {{"session.regularisation.demander", R"({"uuid":"r-1","session_uuid":"s-2"})"},
          {"session.regularisation.demander", R"({"uuid":"r-2"})"}},
         {"declaration"}},
        {"changement et retrait d'une demande inconnue de la session sont laissés",
         {{"h-1", "s-2", "r-2", "demande", QStringLiteral("2026-03-28T20:00:00Z")}},
         {{"session.regularisation.modifier", R"({"uuid":"r-2","montant_corrige":6,"motif":"recompte"})"},
          {"session.regularisation.annuler", R"({"uuid":"r-x"})"},
          {"session.regularisation.annuler", R"({"motif":"sans demande"})"}},
         {"declaration"}},
        {"un retrait mis en file avant sa demande ne la connaît pas encore",
         {},
         {{"session.regularisation.annuler", R"({"uuid":"r-1"})"},
          {"session.regularisation.demander", R"({"uuid":"r-1","session_uuid":"s-1"})"},
          {"session.regularisation.annuler", R"({"uuid":"r-1"})"}},
         {"declaration", "demande:r-1*", "annulation:r-1*"}},
        {"un autre verbe vaut retrait ; les autres opérations de session et de vente sont laissées",
         {{"h-1", "s-1", "r-1", "demande", QStringLiteral("2026-03-28T20:00:00Z")}},
         {{"session.fermer", R"({"uuid":"r-1","session_uuid":"s-1"})"},
          {"vente.creer", R"({"uuid":"r-1","session_uuid":"s-1"})"},
          {"session.regularisation.retirer", R"({"uuid":"r-1"})"}},
         {"declaration", "demande:r-1", "annulation:r-1*"}},
        {"un payload illisible n'ajoute rien et n'arrête pas la lecture",
         {},
         {{"session.regularisation.demander", "{pas du json"},
          {"session.regularisation.demander", R"(["s-1"])"},
          {"session.regularisation.demander", R"({"uuid":"r-1","session_uuid":"s-1"})"}},
         {"declaration", "demande:r-1*"}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        BancCloture banc;
        // Each case has its own bench, hence an empty database, so uuids such as h-1 can be used
        // again from one case to the next. The session is the same throughout: 100000 declared
        // with a gap of -2000.
        banc.sessionFermee(QStringLiteral("s-1"), 100000, -2000, fermeture);
        // Steps are inserted in the order the case lists them, which is the order of arrival. The
        // case that lists approval, request, then change would fail if the history kept that order
        // instead of sorting by creeLe.
        for (const auto &e : c.etapes)
            banc.etape(QString::fromUtf8(e.uuid), QString::fromUtf8(e.session), QString::fromUtf8(e.regularisation),
                       QString::fromUtf8(e.action), {.creeLe = e.creeLe});
        // Here the order of insertion is the order of the queue, and it matters: it decides both
        // the order of the waiting lines and which corrections are known when a change or a
        // withdrawal is read.
        for (const auto &o : c.operations)
            banc.operation(QString::fromUtf8(o.type), QString::fromUtf8(o.payload), QString::fromUtf8(o.etat));
        EXPECT_THAT(resume(banc.historique()), ElementsAreArray(c.attendu));
    }
}

class HistoriqueClotureSession : public testing::Test, public BancCloture
{
};

TEST_F(HistoriqueClotureSession, chaqueLigneReprendSaSource)
{
    // Gives the base currency two decimals, which the waiting change below relies on: its 1025.5
    // becomes 102550 minor units.
    enEuros();
    sessionFermee(QStringLiteral("s-1"), 100000, -2000, fermeture);
    // Every optional field is filled, so a field dropped or swapped between the stored step and
    // its line shows in the comparison below.
    etape(QStringLiteral("h-1"), QStringLiteral("s-1"), QStringLiteral("r-1"), QStringLiteral("demande"),
          {.montantAvantMineur = 100000,
           .montantApresMineur = 103000,
           .ecartAvantMineur = -2000,
           .ecartApresMineur = 1000,
           .motif = QStringLiteral("Billet oublie"),
           .auteur = QStringLiteral("Awa"),
           .origine = QStringLiteral("web"),
           .appareil = QStringLiteral("Caisse 2"),
           .creeLe = QStringLiteral("2026-03-28T20:15:00Z")});
    operation(QStringLiteral("session.regularisation.modifier"),
              QStringLiteral(R"({"uuid":"r-1","montant_corrige":1025.5,"motif":"Recompte fait"})"));
    operation(QStringLiteral("session.regularisation.annuler"), QStringLiteral(R"({"uuid":"r-1"})"));

    // Whole lines are compared, so fields left out here must be empty. The waiting change thus has
    // its new amount but no earlier amount and no gap: the payload gives none, and the history
    // does not work them out from the request before it. A waiting line is dated by its operation
    // and carries the mark of this device, since there is no server row to take an author or an
    // origin from.
    EXPECT_THAT(
        historique(),
        ElementsAre(LigneHistoriqueCloture{.action = QStringLiteral("declaration"),
                                           .date = fermeture,
                                           .montantApresMineur = 100000,
                                           .ecartApresMineur = -2000,
                                           .origine = QStringLiteral("origine")},
                    LigneHistoriqueCloture{.action = QStringLiteral("demande"),
                                           .date = QDateTime(QDate(2026, 3, 28), QTime(20, 15), QTimeZone::utc()),
                                           .auteur = QStringLiteral("Awa"),
                                           .montantAvantMineur = 100000,
                                           .montantApresMineur = 103000,
                                           .ecartAvantMineur = -2000,
                                           .ecartApresMineur = 1000,
                                           .motif = QStringLiteral("Billet oublie"),
                                           .origine = QStringLiteral("web"),
                                           .appareil = QStringLiteral("Caisse 2"),
                                           .regularisationUuid = QStringLiteral("r-1")},
                    // The payload's decimal amount in cents of the base currency.
                    LigneHistoriqueCloture{.action = QStringLiteral("modification"),
                                           .date = app.maintenant,
                                           .montantApresMineur = 102550,
                                           .motif = QStringLiteral("Recompte fait"),
                                           .origine = QStringLiteral("mobile"),
                                           .appareil = QStringLiteral("Cet appareil"),
                                           .enAttente = true,
                                           .regularisationUuid = QStringLiteral("r-1")},
                    // No amount nor reason in the payload: none on the line.
                    LigneHistoriqueCloture{.action = QStringLiteral("annulation"),
                                           .date = app.maintenant,
                                           .origine = QStringLiteral("mobile"),
                                           .appareil = QStringLiteral("Cet appareil"),
                                           .enAttente = true,
                                           .regularisationUuid = QStringLiteral("r-1")}));
}

TEST_F(HistoriqueClotureSession, uneSessionSansMontantsEtUneSessionInconnue)
{
    // Missing amounts stay missing on the declaration line; they are not turned into 0 here. It is
    // effectifCloture that counts them as 0, as its own test shows.
    sessionFermee(QStringLiteral("s-1"), std::nullopt, std::nullopt, fermeture);
    EXPECT_THAT(historique(), ElementsAre(LigneHistoriqueCloture{.action = QStringLiteral("declaration"),
                                                                 .date = fermeture,
                                                                 .origine = QStringLiteral("origine")}));

    // The server's steps of a session this workstation never had.
    etape(QStringLiteral("h-1"), QStringLiteral("s-x"), QStringLiteral("r-1"), QStringLiteral("demande"));
    // Without a session row there is no declaration, but the server's steps are still listed.
    // effectifCloture then has no starting amount and returns nothing, while a session with
    // neither row nor steps gives an empty history.
    const auto inconnue = historique(QStringLiteral("s-x"));
    EXPECT_THAT(resume(inconnue), ElementsAre("demande:r-1"));
    EXPECT_EQ(effectifCloture(inconnue), std::nullopt);
    EXPECT_THAT(historique(QStringLiteral("s-rien")), testing::IsEmpty());
}

TEST_F(HistoriqueClotureSession, lesDatesDuServeurEnHeureLocale)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> creeLe;
        std::optional<QDateTime> attendue;
    };
    // The same instant is reached by several texts: 21:15:30 at +01:00 is 20:15:30 in UTC.
    // Fractions are kept to the millisecond, so .250123 gives 250 ms and the last 123 microseconds
    // are dropped. A text without an offset is taken as local time already, so its expected value
    // is built without a zone. A text that cannot be read gives a line without a date, not a
    // missing line.
    const QDateTime instant(QDate(2026, 3, 28), QTime(20, 15, 30), QTimeZone::utc());
    const Cas cas[] = {
        {"en UTC", QStringLiteral("2026-03-28T20:15:30Z"), instant},
        {"avec millisecondes", QStringLiteral("2026-03-28T20:15:30.250Z"), instant.addMSecs(250)},
        {"avec microsecondes", QStringLiteral("2026-03-28T20:15:30.250123Z"), instant.addMSecs(250)},
        {"avec un décalage", QStringLiteral("2026-03-28T21:15:30+01:00"), instant},
        {"sans décalage : déjà locale", QStringLiteral("2026-03-28T20:15:30"),
         QDateTime(QDate(2026, 3, 28), QTime(20, 15, 30))},
        {"une date française", QStringLiteral("28/03/2026 20:15"), std::nullopt},
        {"un texte vide", QString(), std::nullopt},
        {"pas de texte", std::nullopt, std::nullopt},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The row h-1 is written again for each text, so the previous one must go first. No
        // session is created in this test, so there is no declaration and the history holds this
        // single line.
        base.supprimerTout(base.regularisationsHistoriqueLocales());
        etape(QStringLiteral("h-1"), QStringLiteral("s-1"), QStringLiteral("r-1"), QStringLiteral("refus"),
              {.creeLe = c.creeLe});
        const auto lignes = historique();
        // A fatal check, because the lines below read the first element.
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_EQ(lignes[0].date, c.attendue);
        // Comparing two QDateTime values compares instants, so a date left in UTC would pass the
        // check above. The time spec is checked apart to make sure the date was converted to local
        // time; a line without a date has nothing to check.
        if (lignes[0].date) {
            EXPECT_EQ(lignes[0].date->timeSpec(), Qt::LocalTime);
        }
    }
}

// Builds a line with only the fields that the two functions under test need. A null regularisation
// gives a line tied to no correction, and no date is set: the order of the list alone says what
// came first.
LigneHistoriqueCloture ligne(const char *action, const char *regularisation = nullptr,
                             std::optional<qint64> montantApres = std::nullopt, bool enAttente = false)
{
    return {.action = QString::fromUtf8(action),
            .montantApresMineur = montantApres,
            .enAttente = enAttente,
            .regularisationUuid = regularisation ? std::optional(QString::fromUtf8(regularisation)) : std::nullopt};
}

// The declared amount and its gap go in the "after" fields, as on the declaration line that the
// history itself produces. The two may be missing independently of each other.
LigneHistoriqueCloture declaration(std::optional<qint64> declare, std::optional<qint64> ecart)
{
    auto lue = ligne("declaration", nullptr, declare);
    lue.ecartApresMineur = ecart;
    return lue;
}

// Reads the list as a sequence: a request or a change sets the current correction, with its amount
// and whether it is still waiting, and an approval, a refusal or a withdrawal clears it only if it
// names that same correction. What is left at the end is the result, or nothing.
TEST(CorrectionEnCours, laDerniereDemandeOuModificationQuiResteOuverte)
{
    struct Cas
    {
        const char *nom;
        std::vector<LigneHistoriqueCloture> lignes;
        std::optional<CorrectionEnCours> attendue;
    };
    // For example, r-1 asks for 103000, then r-2 asks for 99000 while waiting: r-2 takes its
    // place, and the withdrawal of r-1 that follows finds another correction current and changes
    // nothing. A withdrawal without any uuid changes nothing either. One still waiting does clear
    // its correction, so the till stops showing it before the server has heard of it. An unknown
    // action leaves both the correction and its amount as they were.
    const Cas cas[] = {
        {"une déclaration seule", {declaration(100000, 0)}, std::nullopt},
        {"une demande du serveur",
         {declaration(100000, 0), ligne("demande", "r-1", 103000)},
         CorrectionEnCours{QStringLiteral("r-1"), 103000, false}},
        {"une demande du serveur puis un retrait en attente : plus rien, le serveur ne l'a pas encore vu",
         {declaration(100000, 0), ligne("demande", "r-1", 103000), ligne("annulation", "r-1", std::nullopt, true)},
         std::nullopt},
        {"une demande du serveur puis une modification en attente : son montant, en attente",
         {declaration(100000, 0), ligne("demande", "r-1", 103000), ligne("modification", "r-1", 101000, true)},
         CorrectionEnCours{QStringLiteral("r-1"), 101000, true}},
        {"approuvée", {ligne("demande", "r-1", 103000), ligne("approbation", "r-1", 103000)}, std::nullopt},
        {"refusée", {ligne("demande", "r-1", 103000), ligne("refus", "r-1")}, std::nullopt},
        {"la fin d'une autre demande ne change rien",
         {ligne("demande", "r-1", 103000), ligne("refus", "r-2"), ligne("approbation", "r-2", 1),
          ligne("annulation")},
         CorrectionEnCours{QStringLiteral("r-1"), 103000, false}},
        {"une nouvelle demande remplace la précédente, dont la fin ne compte plus",
         {ligne("demande", "r-1", 103000), ligne("demande", "r-2", 99000, true), ligne("annulation", "r-1")},
         CorrectionEnCours{QStringLiteral("r-2"), 99000, true}},
        {"une demande sans montant vaut 0",
         {ligne("demande", "r-1")},
         CorrectionEnCours{QStringLiteral("r-1"), 0, false}},
        {"une demande après la fin d'une autre",
         {ligne("demande", "r-1", 103000), ligne("refus", "r-1"), ligne("demande", "r-2", 104000)},
         CorrectionEnCours{QStringLiteral("r-2"), 104000, false}},
        {"une action inconnue ne change rien",
         {ligne("demande", "r-1", 103000), ligne("revision", "r-1", 1)},
         CorrectionEnCours{QStringLiteral("r-1"), 103000, false}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(correctionEnCours(c.lignes), c.attendue);
    }
}

// Starts from the declaration and applies the last approval that is not waiting. The gap moves by
// as much as the declared amount: with 100000 declared, a gap of -2000 and 103000 approved, it
// becomes -2000 + (103000 - 100000) = 1000. The flag in the result says whether an approval was
// applied.
TEST(EffectifCloture, laDeclarationApresLaDerniereApprobation)
{
    struct Cas
    {
        const char *nom;
        std::vector<LigneHistoriqueCloture> lignes;
        std::optional<EffectifCloture> attendu;
    };
    // Approvals do not add up: after 103000 then 101000, the gap is counted from the declaration,
    // -2000 + 1000 = -1000. An approved 0 is a real amount and gives -2000 - 100000 = -102000,
    // whereas an approval without an amount gives the declaration back, even when an earlier
    // approval had one. The list must hold a declaration, or there is no result; if it holds two,
    // the first is used.
    const Cas cas[] = {
        {"sans déclaration : rien d'où partir", {ligne("approbation", "r-1", 103000)}, std::nullopt},
        {"sans correction : le déclaré et l'écart de la session",
         {declaration(100000, -2000)},
         EffectifCloture{false, 100000, -2000}},
        {"une session vide : 0 et 0", {declaration(std::nullopt, std::nullopt)}, EffectifCloture{false, 0, 0}},
        {"une approbation : l'écart bouge d'autant que le déclaré",
         {declaration(100000, -2000), ligne("demande", "r-1", 103000), ligne("approbation", "r-1", 103000)},
         EffectifCloture{true, 103000, 1000}},
        {"une approbation à la baisse",
         {declaration(100000, 0), ligne("approbation", "r-1", 97500)},
         EffectifCloture{true, 97500, -2500}},
        {"deux approbations : la dernière dans l'ordre de l'historique",
         {declaration(100000, -2000), ligne("approbation", "r-1", 103000), ligne("approbation", "r-2", 101000)},
         EffectifCloture{true, 101000, -1000}},
        {"une approbation à 0", {declaration(100000, -2000), ligne("approbation", "r-1", 0)},
         EffectifCloture{true, 0, -102000}},
        {"la dernière approbation sans montant laisse la déclaration",
         {declaration(100000, -2000), ligne("approbation", "r-1", 103000), ligne("approbation", "r-2")},
         EffectifCloture{false, 100000, -2000}},
        {"une approbation en attente ne compte pas",
         {declaration(100000, -2000), ligne("approbation", "r-1", 103000, true)},
         EffectifCloture{false, 100000, -2000}},
        {"demandes, modifications et refus ne changent rien",
         {declaration(100000, -2000), ligne("demande", "r-1", 103000), ligne("modification", "r-1", 104000, true),
          ligne("refus", "r-1", 104000)},
         EffectifCloture{false, 100000, -2000}},
        {"la première déclaration fait foi",
         {declaration(100000, -2000), declaration(50000, 0), ligne("approbation", "r-1", 103000)},
         EffectifCloture{true, 103000, 1000}},
    };
    // The checks are not fatal, so one wrong case does not hide the next ones, and the trace names
    // the case that failed.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(effectifCloture(c.lignes), c.attendu);
    }
}

} // namespace
