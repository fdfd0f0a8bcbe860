/*
 * Drives ComptaService on a temporary database and reads back what each call left there: the rows
 * of the account configuration and the operations queued in the outbox. An accepted call is judged
 * by its operation's type, payload and undo snapshot; a refused one by its code and by tables that
 * did not change. The fixture BancCompta holds the database, the clock and the uuids, and the test
 * removes the user's right last to see the refusal that follows.
 */
#include "compta/compta_service.h"
#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "gestion/droits.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/devises_essai.h"
#include "tests/support/matchers.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Code expected from each of the three operations once the right is gone.
const char *const droitRefuse = "droit_insuffisant";

// A company in XOF whose user may configure the accounting, a fixed clock and
// uuids "u-1", "u-2"… in the order asked.
class BancCompta : public testing::Test
{
public:
    // Both currencies are there from the start, so that a test changes the base currency by
    // updating the company's row alone.
    BancCompta()
    {
        base.inserer(base.devisesLocales(), xof);
        base.inserer(base.devisesLocales(), eur);
        base.inserer(base.societesLocales(),
                     SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Boutique Awa"),
                                                      {.deviseBase = QStringLiteral("XOF")}));
        base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(droits::comptabilite_config));
    }

    // Empties the whole table of rights and nothing grants them again, so a test calls it after
    // its last accepted operation.
    void sansDroits() { base.supprimerTout(base.droitsLocaux()); }
    // Writes the row straight into the table, past the service: no check of the key or the number,
    // and no operation queued. That is how a test can hold an unknown key or two rows of one key.
    void configure(const char *uuid, const char *cle, const char *valeur)
    {
        base.inserer(base.comptaConfigsLocales(), ComptaConfigLocale({.uuid = QString::fromUtf8(uuid),
                                                                      .cle = QString::fromUtf8(cle),
                                                                      .valeur = QString::fromUtf8(valeur)}));
    }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    std::vector<ComptaConfigLocale> configs() { return base.selectionner(base.comptaConfigsLocales()); }
    Json payload(const OutboxOp &op) { return Json::parse(op.payload().toStdString()); }
    // An operation without its undo text makes the parser throw, so the test fails instead of
    // comparing nothing.
    Json annulation(const OutboxOp &op) { return Json::parse(op.annulation().value_or(QString()).toStdString()); }

    // The refusal's code, and not a row nor an operation more. The message
    // is compared only when given: where it carries what was typed; the fixed
    // texts are checked once, in the refusals' table.
    void verifierRefus(const std::function<void()> &action, const char *code, const char *message = nullptr)
    {
        // The rows are kept whole and not just counted: a refused call that had changed an
        // existing value would leave the count as it was.
        const auto avant = configs();
        const auto nombre = operations().size();
        if (message)
            EXPECT_THAT(action, LeveRefus(code, message));
        else
            EXPECT_THAT(action, LeveCode(code));
        EXPECT_EQ(configs(), avant);
        EXPECT_EQ(operations().size(), nombre);
    }

    // The order of these members matters: each is initialised from the ones above it, and they are
    // destroyed in reverse, the service before the database it refers to.
    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    // The clock is read at each call, so a test may move app.maintenant. The counter is raised
    // before use, hence a first uuid of u-1.
    ComptaService service{base, [this] { return app.maintenant; },
                          [this] { return QStringLiteral("u-%1").arg(++uuids); }};
};

// Points into the vector it was given, so that vector must outlive the result. A key that is
// missing gives null, which the test of the unknown role relies on.
const RoleCompte *role(const std::vector<RoleCompte> &roles, const char *cle)
{
    for (const RoleCompte &r : roles)
        if (r.cle == QLatin1String(cle))
            return &r;
    return nullptr;
}

TEST_F(BancCompta, lesQuatorzeRolesDansLeurOrdreAvecLeurCompteEnVigueur)
{
    // With an empty configuration table the roles still come back in full, with their default
    // accounts. The first, the ninth and the last pin the order.
    const std::vector<RoleCompte> defauts = service.roles();
    ASSERT_EQ(defauts.size(), 14u);
    EXPECT_EQ(defauts.front(), (RoleCompte{QStringLiteral("compte_ventes"), QStringLiteral("Ventes de marchandises"),
                                           QStringLiteral("701000"), false}));
    EXPECT_EQ(defauts[8].libelle, QStringLiteral("Charges diverses (dépenses)"));
    EXPECT_EQ(defauts.back().cle, QStringLiteral("compte_avances_personnel"));
    EXPECT_EQ(defauts.back().compte, QStringLiteral("425000"));

    // The default number kept as the company's own still counts as its own;
    // of two rows of one key the later wins; a key that is no role is left.
    configure("c-1", "compte_caisse", "530000");
    configure("c-2", "compte_banque", "512100");
    configure("c-3", "compte_banque", "512200");
    configure("c-4", "compte_inconnu", "999");
    const std::vector<RoleCompte> roles = service.roles();
    ASSERT_EQ(roles.size(), 14u);
    EXPECT_TRUE(role(roles, "compte_caisse")->personnalise);
    EXPECT_EQ(role(roles, "compte_caisse")->compte, QStringLiteral("530000"));
    EXPECT_EQ(role(roles, "compte_banque")->compte, QStringLiteral("512200"));
    EXPECT_FALSE(role(roles, "compte_ventes")->personnalise);
    EXPECT_EQ(role(roles, "compte_inconnu"), nullptr);
}

TEST_F(BancCompta, uneConfigurationGardeLUuidDuRoleEtSuitLesRoles)
{
    std::vector<std::vector<RoleCompte>> emissions;
    // The callback runs once before this returns, with the roles as they stand, then once after
    // each of the two writes: three emissions in all.
    const auto surveillance = service.observerRoles([&](const auto &roles) { emissions.push_back(roles); });
    ASSERT_EQ(emissions.size(), 1u);

    service.configurerCompte(QStringLiteral("compte_banque"), QStringLiteral("  521000 "));
    service.configurerCompte(QStringLiteral("compte_banque"), QStringLiteral("522000"));

    // One row under the first uuid: the second call found the row of the role and changed its
    // value instead of adding another. The spaces typed around 521000 are gone too, as the first
    // payload shows.
    ASSERT_EQ(configs(), (std::vector{ComptaConfigLocale(
                             {.uuid = QStringLiteral("u-1"), .cle = QStringLiteral("compte_banque"),
                              .valeur = QStringLiteral("522000")})}));
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("compta.configurer"));
    EXPECT_EQ(payload(ops[0]), (Json{{"uuid", "u-1"}, {"cle", "compte_banque"}, {"valeur", "521000"}}));
    // The undo is a snapshot of the row as it was before the call. A null ligne says there was
    // none, so going back means having no row.
    EXPECT_EQ(annulation(ops[0]),
              (Json{{"multi", {{{"table", "compta_configs_locales"}, {"uuid", "u-1"}, {"ligne", nullptr}}}}}));
    // The second holds the row the first wrote.
    EXPECT_EQ(annulation(ops[1])["multi"][0]["ligne"],
              (Json{{"uuid", "u-1"}, {"cle", "compte_banque"}, {"valeur", "521000"}}));
    ASSERT_EQ(emissions.size(), 3u);
    EXPECT_EQ(role(emissions.back(), "compte_banque")->compte, QStringLiteral("522000"));
    EXPECT_TRUE(role(emissions.back(), "compte_banque")->personnalise);
}

TEST_F(BancCompta, unNumeroDeCompteAtroisADouzeChiffres)
{
    struct Cas
    {
        const char *texte;
        bool accepte;
    };
    // Both bounds are tried from each side: 3 and 12 digits pass, 2 and 13 do not. Blanks around
    // the number are removed before the check. The last text is made of Arabic-Indic digits, which
    // Unicode counts as digits: only 0 to 9 are accepted.
    const Cas cas[] = {
        {"123", true},   {"123456789012", true}, {" 411000\t", true}, {"12", false},
        {"12a4", false}, {"1234567890123", false}, {"", false},       {"١٢٣٤", false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.texte);
        const QString texte = QString::fromUtf8(c.texte);
        if (c.accepte) {
            service.configurerCompte(QStringLiteral("compte_clients"), texte);
            // The accepted cases all configure the same role, so the table holds a single row and
            // back() is the one just written.
            EXPECT_EQ(configs().back().valeur(), texte.trimmed());
        } else {
            verifierRefus([&] { service.configurerCompte(QStringLiteral("compte_clients"), texte); },
                          "compte_invalide");
        }
    }
    // The number is valid here, so the refusal can only come from the role.
    verifierRefus([&] { service.configurerCompte(QStringLiteral("compte_inconnu"), QStringLiteral("411000")); },
                  "role_inconnu");
    sansDroits();
    verifierRefus([&] { service.configurerCompte(QStringLiteral("compte_clients"), QStringLiteral("411000")); },
                  droitRefuse);
}

TEST_F(BancCompta, uneDemandeDeComptabilisationPorteAuPlusQuatreCentsJours)
{
    struct Cas
    {
        const char *nom;
        QDate du;
        QDate au;
        const char *refus;
    };
    // The limit is on the distance between the two dates, not on the days counted with both ends:
    // from 2025-01-01, 2026-02-05 is 400 days away and passes, 2026-02-06 is refused. Equal dates
    // are a valid period of one day.
    const Cas cas[] = {
        {"un mois", QDate(2024, 2, 1), QDate(2024, 2, 29), nullptr},
        {"un jour", QDate(2025, 3, 5), QDate(2025, 3, 5), nullptr},
        {"400 jours", QDate(2025, 1, 1), QDate(2025, 1, 1).addDays(400), nullptr},
        {"401 jours", QDate(2025, 1, 1), QDate(2025, 1, 1).addDays(401), "periode_trop_longue"},
        {"à l'envers", QDate(2025, 3, 5), QDate(2025, 3, 4), "fin_avant_debut"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.refus) {
            verifierRefus([&] { service.demanderComptabilisation(c.du, c.au); }, c.refus);
            continue;
        }
        service.demanderComptabilisation(c.du, c.au);
        const OutboxOp op = operations().back();
        EXPECT_EQ(op.type(), QStringLiteral("compta.comptabiliser"));
        EXPECT_EQ(payload(op), (Json{{"du", c.du.toString(Qt::ISODate).toStdString()},
                                     {"au", c.au.toString(Qt::ISODate).toStdString()}}));
        // The request changes no local row, so its undo holds an empty list, and not an absent
        // one.
        EXPECT_EQ(annulation(op), (Json{{"multi", Json::array()}}));
    }
    sansDroits();
    verifierRefus([&] { service.demanderComptabilisation(QDate(2025, 3, 1), QDate(2025, 3, 31)); }, droitRefuse);
}

TEST_F(BancCompta, uneComptabilisationResteEnAttenteTantQuUneDemandeNEstPasPartie)
{
    EXPECT_FALSE(service.comptabilisationEnAttente());
    // Asking twice for the same period queues two operations; they are not merged, which the rest
    // of the test needs.
    service.demanderComptabilisation(QDate(2025, 3, 1), QDate(2025, 3, 31));
    service.demanderComptabilisation(QDate(2025, 3, 1), QDate(2025, 3, 31));
    ASSERT_EQ(operations().size(), 2u);
    // Writes the state into the operation's row by hand, since no synchronisation runs here.
    const auto etat = [&](qint64 id, const char *valeur) {
        base.mettreAJour(base.outboxOps(), OutboxOpsCompanion{.etat = QString::fromUtf8(valeur)},
                         base.outboxOps().id().egal(id));
    };
    // One confirmed request does not end the wait while the other is still to be sent again. Once
    // that one is rejected, none is left on its way and the answer turns false.
    etat(operations()[0].id(), "confirme");
    etat(operations()[1].id(), "a_reessayer");
    EXPECT_TRUE(service.comptabilisationEnAttente());
    etat(operations()[1].id(), "rejete");
    EXPECT_FALSE(service.comptabilisationEnAttente());
}

// Short form of an entry's lines: account, true for debit, amount in minor units. The account is
// kept as written, blanks included, because some cases are about those blanks.
std::vector<LigneEcriture> lignes(std::initializer_list<std::tuple<const char *, bool, qint64>> liste)
{
    std::vector<LigneEcriture> resultat;
    for (const auto &[compte, debit, montant] : liste)
        resultat.push_back({QString::fromUtf8(compte), debit, montant});
    return resultat;
}

TEST_F(BancCompta, uneEcritureManuelleRefuseeDitSaPremiereFaute)
{
    struct Cas
    {
        const char *nom;
        const char *libelle;
        std::vector<LigneEcriture> lignes;
        const char *refus;
        const char *texte = nullptr;
    };
    // Several rows hold two faults, to fix which one is told. A single line is also unbalanced,
    // but the number of lines comes first. Lines are then examined one after the other: an amount
    // of 0 on the first is reported before the bad account 70 on the second. The balance comes
    // last.
    const Cas cas[] = {
        {"libellé blanc", "  ", lignes({{"571000", true, 100}, {"701000", false, 100}}), "libelle_requis"},
        {"une ligne", "OD", lignes({{"571000", true, 100}}), "lignes_insuffisantes"},
        {"compte cité tel que tapé", "OD", lignes({{" 57a", true, 100}, {"701000", false, 100}}),
         "compte_ligne_invalide", "Numéro de compte invalide :  57a."},
        {"le compte avant le montant", "OD", lignes({{"571000", true, 0}, {"70", false, 100}}),
         "montant_non_positif"},
        {"montant nul", "OD", lignes({{"571000", true, 100}, {"701000", false, 0}}), "montant_non_positif"},
        {"tout au débit", "OD", lignes({{"571000", true, 100}, {"701000", true, 100}}),
         "ecriture_desequilibree"},
        {"déséquilibrée", "OD", lignes({{"571000", true, 100}, {"701000", false, 99}}),
         "ecriture_desequilibree"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRefus([&] { service.ecritureManuelle(QDate(2025, 3, 5), QString::fromUtf8(c.libelle), c.lignes); },
                      c.refus, c.texte);
    }
    sansDroits();
    // The entry has no line either: the missing right is reported before anything about the
    // content.
    verifierRefus([&] { service.ecritureManuelle(QDate(2025, 3, 5), QStringLiteral("OD"), {}); }, droitRefuse);
}

TEST_F(BancCompta, uneEcritureEquilibreePartEnMontantsReels)
{
    struct Cas
    {
        const char *devise;
        std::vector<LigneEcriture> lignes;
        const char *montants;
    };
    // Amounts are typed in minor units and sent as reals in the main unit. XOF has no decimals, so
    // 15000 leaves as 15000.0; EUR has two, so 1505 leaves as 15.05.
    const Cas cas[] = {
        {"XOF", lignes({{" 601000 ", true, 15000}, {"401000", false, 9000}, {"571000", false, 6000}}),
         "[15000.0,9000.0,6000.0]"},
        {"EUR", lignes({{"601000", true, 1505}, {"401000", false, 1505}}), "[15.05,15.05]"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.devise);
        // The same service serves both cases, so the base currency has to be read at each call:
        // one remembered from the first would send 1505.0 for the euro entry.
        base.mettreAJour(base.societesLocales(), SocietesLocalesCompanion{.deviseBase = QString::fromUtf8(c.devise)},
                         base.societesLocales().code().egal(QStringLiteral("SOC-1")));
        service.ecritureManuelle(QDate(2025, 3, 5), QStringLiteral(" Achat comptant "), c.lignes);
        const OutboxOp op = operations().back();
        EXPECT_EQ(op.type(), QStringLiteral("compta.ecriture"));
        const Json charge = payload(op);
        EXPECT_EQ(charge["date"], "2025-03-05");
        EXPECT_EQ(charge["libelle"], "Achat comptant");
        EXPECT_FALSE(charge.contains("uuid"));
        Json montants = Json::array();
        for (const Json &ligne : charge["lignes"])
            montants.push_back(ligne["montant"]);
        // Compared as text, because the JSON library holds 15000 and 15000.0 equal and the decimal
        // part would go unchecked.
        EXPECT_EQ(montants.dump(), c.montants);
        EXPECT_EQ(charge["lignes"][0]["compte"], "601000");
        EXPECT_EQ(charge["lignes"][0]["sens"], "debit");
        EXPECT_EQ(charge["lignes"][1]["sens"], "credit");
        EXPECT_EQ(annulation(op), (Json{{"multi", Json::array()}}));
    }
    EXPECT_TRUE(configs().empty());
}

} // namespace
