/*
 * Exercises the opening and closing of a till session: the rights and store an opening needs, the
 * cash the till expects, and what a closing records. The tests prepare a bench's local database,
 * clock and rights, call the service, then read back the session rows and the queued operations.
 * Amounts are whole minor units. The bench hands out uuids in order from uuid-1, so an expected
 * uuid also tells how many were drawn before it. Refused or failed calls are followed by a look at
 * the tables, which must be as they were.
 */
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "tests/caisse/banc_caisse.h"
#include "tests/support/ligne_egale.h"
#include "caisse/caisse_exception.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

#include <QTimeZone>

namespace {

// 10:00:00.250 at UTC+1: the payloads tell it in UTC with its milliseconds.
const QDateTime ouverture(QDate(2026, 3, 29), QTime(10, 0, 0, 250), QTimeZone(3600));
// The 7 ms serve the same purpose as the 250 of the opening: they tell the payload, which keeps
// them, from the row, which drops them.
const QDateTime cloture(QDate(2026, 3, 29), QTime(18, 30, 15, 7), QTimeZone(3600));

// A payment row to store under a sale. The code of the means is compared to the letter, so
// "Especes" is not "especes".
struct Paiement
{
    const char *moyen;
    qint64 montant;
};

// A till with the selling right and one usable store "BQ1".
class BancSessions : public BancCaisse
{
public:
    // The clock is fixed before a session can be opened, so the opening time can be compared
    // exactly. The single right granted is enough to open.
    BancSessions()
    {
        app.maintenant = ouverture;
        accorder({droits::vente_create});
        magasin(QStringLiteral("m-1"), QStringLiteral("BQ1"));
    }

    // A sale as the validation writes it, with its payment rows.
    void vente(const QString &uuid, const QString &sessionUuid, const QString &statut, qint64 totalMineur,
               const std::vector<Paiement> &paiements)
    {
        // Written straight to the tables, without the service: no check runs, so a test can store
        // a cancelled sale or one of another session. Nothing is queued either, which leaves the
        // operations of the closing tests to the session alone.
        base.inserer(base.ventesLocales(), VenteLocale({.uuid = uuid,
                                                        .numero = QStringLiteral("N-") + uuid,
                                                        .sessionUuid = sessionUuid,
                                                        .magasinCode = QStringLiteral("BQ1"),
                                                        .deviseCode = QStringLiteral("XOF"),
                                                        .tauxDevise = 1.0,
                                                        .totalMineur = totalMineur,
                                                        .montantHtMineur = totalMineur,
                                                        .montantTvaMineur = 0,
                                                        .monnaieRendueMineur = 0,
                                                        .remiseMineur = 0,
                                                        .statut = statut,
                                                        .venduLe = app.maintenant,
                                                        .opUuid = QStringLiteral("op-") + uuid}));
        // Numbered within the sale: v-1 gives v-1-p1, then v-1-p2, so two payments of one sale
        // have different uuids.
        int n = 0;
        for (const Paiement &paiement : paiements)
            base.inserer(base.ventePaiementsLocaux(),
                         VentePaiementLocal({.uuid = uuid + QStringLiteral("-p%1").arg(++n),
                                             .venteUuid = uuid,
                                             .moyenCode = QString::fromUtf8(paiement.moyen),
                                             .montantMineur = paiement.montant}));
    }

    std::vector<SessionCaisseLocale> sessions() { return base.selectionner(base.sessionsCaisseLocales()); }
};

// The fixture inherits the bench, so its tests reach service, base and app directly. The tests
// that run a table of cases build one bench per row instead, to start each row from an empty
// state.
class OuvertureSession : public testing::Test, public BancSessions
{
};

TEST_F(OuvertureSession, ouvreSurLePremierMagasinUtilisableEtEnfileSonOperation)
{
    // The store of the constructor is removed, then written back last. Sorting by uuid or by code
    // would choose BQ1; the expected BQ2 shows that the first active store with a code is taken in
    // the order of writing.
    base.supprimerTout(base.magasinsLocaux());
    magasin(QStringLiteral("m-inactif"), QStringLiteral("ZZ0"), QStringLiteral("inactif"));
    magasin(QStringLiteral("m-sans-code"), std::nullopt);
    magasin(QStringLiteral("m-2"), QStringLiteral("BQ2"));
    magasin(QStringLiteral("m-1"), QStringLiteral("BQ1"));

    const SessionCaisseLocale session = service.ouvrirSession(0);

    // The session's uuid is drawn before that of its operation: uuid-1 here, uuid-2 below. The
    // returned session still has the milliseconds of the clock, so it does not equal the row read
    // back.
    EXPECT_EQ(session, SessionCaisseLocale({.uuid = QStringLiteral("uuid-1"),
                                            .magasinCode = QStringLiteral("BQ2"),
                                            .deviseCode = QStringLiteral("XOF"),
                                            .fondInitialMineur = 0,
                                            .statut = QStringLiteral("ouverte"),
                                            .ouverteLe = ouverture}));
    const auto stockees = sessions();
    ASSERT_EQ(stockees.size(), 1u);
    EXPECT_EQ(stockees[0].uuid(), QStringLiteral("uuid-1"));
    EXPECT_EQ(stockees[0].statut(), QStringLiteral("ouverte"));
    EXPECT_EQ(stockees[0].ouverteLe(), ouverture.addMSecs(-250)) << "la base garde la seconde";
    // The closing values of an open session are null, not 0, since 0 is an amount that a closing
    // can declare.
    EXPECT_EQ(stockees[0].fermeeLe(), std::nullopt);
    EXPECT_EQ(stockees[0].declareMineur(), std::nullopt);
    EXPECT_EQ(stockees[0].attenduMineur(), std::nullopt);
    EXPECT_EQ(stockees[0].ecartMineur(), std::nullopt);
    EXPECT_EQ(service.sessionOuverte(), stockees[0]);

    const auto operations = this->operations();
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].opUuid(), QStringLiteral("uuid-2"));
    EXPECT_EQ(operations[0].type(), QStringLiteral("session.ouvrir"));
    EXPECT_EQ(operations[0].annulation(), std::nullopt);
    // Compared as text: the order of the keys and the decimal form of the amount (0 is written
    // 0.0) are part of what is checked.
    EXPECT_EQ(operations[0].payload(),
              QStringLiteral(R"({"uuid":"uuid-1","magasin_code":"BQ2","devise_code":"XOF","fond_initial":0.0,)"
                             R"("ouverte_le":"2026-03-29T09:00:00.250Z"})"));
}

struct CasOuverture
{
    const char *nom;
    QStringList droits;
    qint64 fond;
    bool dejaOuverte;
    const char *code;
    const char *message;
};

// Each row breaks the check it names and every later one (the only stores
// are inactive or without code): the first check broken gives the refusal.
TEST(OuvertureSessionRefusee, lesControlesDansLeurOrdreNEcriventRien)
{
    const QStringList vendre{droits::vente_create};
    // The first row breaks all four checks: right, float, open session, store. Each following row
    // repairs one, down to the last, which lacks a usable store and nothing else. Moving one check
    // before another therefore changes the code of at least one row.
    const std::vector<CasOuverture> cas = {
        {"sans droit", {droits::ventes_attente}, -1, true, "droit_insuffisant",
         "Vous n'avez pas le droit d'ouvrir une session de caisse."},
        {"fond negatif, une session ouverte", vendre, -1, true, "montant_invalide",
         "Le fond de caisse ne peut pas être négatif."},
        {"une session ouverte, aucun magasin", vendre, 0, true, "session_deja_ouverte",
         "Une session est déjà ouverte."},
        {"magasins inactifs ou sans code", vendre, 5000, false, "magasin_absent",
         "Aucun magasin : lancez d'abord le chargement initial."},
    };
    for (const CasOuverture &c : cas) {
        SCOPED_TRACE(c.nom);
        BancCaisse banc;
        banc.accorder(c.droits);
        banc.magasin(QStringLiteral("m-inactif"), QStringLiteral("ZZ0"), QStringLiteral("inactif"));
        banc.magasin(QStringLiteral("m-sans-code"), std::nullopt);
        if (c.dejaOuverte)
            banc.session(QStringLiteral("s-0"), QStringLiteral("ZZ0"));
        // Some rows start with the session s-0 in the table, so the proof that nothing was written
        // is a comparison with this copy, not an empty table.
        const auto avant = banc.base.selectionner(banc.base.sessionsCaisseLocales());
        try {
            banc.service.ouvrirSession(c.fond);
            // The checks on the refusal sit in the catch: without this line, an opening that is
            // accepted would go unnoticed here.
            ADD_FAILURE() << "aucun refus";
        } catch (const CaisseException &refus) {
            EXPECT_EQ(refus.code(), QString::fromUtf8(c.code));
            EXPECT_EQ(refus.message(), QString::fromUtf8(c.message));
        }
        EXPECT_TRUE(memesLignes(banc.base.selectionner(banc.base.sessionsCaisseLocales()), avant));
        EXPECT_TRUE(banc.operations().empty());
    }
}

struct CasDroit
{
    const char *nom;
    QStringList droits;
    bool ouvre;
};

TEST(OuvertureSessionDroits, uneDesTroisPermissionsSuffit)
{
    // The first three rows grant one permission each, so none can lean on another. The last two
    // show that another right, or no right, is not enough.
    const std::vector<CasDroit> cas = {
        {"session.open", {droits::session_open}, true},
        {"vente.create", {droits::vente_create}, true},
        {"mobile.vente", {droits::mobile_vente}, true},
        {"vente directe seule", {droits::ventedirecte_create}, false},
        {"aucune", {}, false},
    };
    for (const CasDroit &c : cas) {
        SCOPED_TRACE(c.nom);
        BancCaisse banc;
        banc.magasin(QStringLiteral("m-1"), QStringLiteral("BQ1"));
        banc.accorder(c.droits);
        if (c.ouvre)
            EXPECT_EQ(banc.service.ouvrirSession(1000).fondInitialMineur(), 1000);
        else
            EXPECT_THAT([&] { banc.service.ouvrirSession(1000); }, LeveCode("droit_insuffisant"));
        // Asked again after the call, so that a refusal which had still opened a session would
        // show.
        EXPECT_EQ(banc.service.sessionOuverte().has_value(), c.ouvre);
    }
}

// especes is the cash expected above the float, and nbVentes the sales counted at closing. They
// differ on purpose: a sale paid by card adds no cash but is still counted.
struct CasEspeces
{
    const char *nom;
    const char *sessionUuid;
    const char *statut;
    qint64 total;
    std::vector<Paiement> paiements;
    qint64 especes;
    qint64 nbVentes;
};

// Float 10 000; each row one sale beside the session's own.
TEST(EspecesAttendues, seulesLesEspecesDesVentesValidesDeLaSessionComptent)
{
    // In the row with credit, only the 500 in cash joins the float, so 10500 is expected, while
    // the turnover takes the whole 2500 of the sale. A cancelled sale, a sale of another session
    // and a direct sale add nothing to the cash, to the count or to the turnover.
    const std::vector<CasEspeces> cas = {
        {"especes", "uuid-1", "valide", 4200, {{"especes", 4200}}, 4200, 1},
        {"especes et carte", "uuid-1", "valide", 5000, {{"especes", 3000}, {"carte", 2000}}, 3000, 1},
        {"carte", "uuid-1", "valide", 2000, {{"carte", 2000}}, 0, 1},
        {"Especes avec une capitale", "uuid-1", "valide", 1500, {{"Especes", 1500}}, 0, 1},
        {"especes et credit", "uuid-1", "valide", 2500, {{"especes", 500}, {"credit", 2000}}, 500, 1},
        {"vente annulee", "uuid-1", "annulee", 3000, {{"especes", 3000}}, 0, 0},
        {"autre session", "s-autre", "valide", 3000, {{"especes", 3000}}, 0, 0},
        {"vente directe", "direct", "valide", 3000, {{"especes", 3000}}, 0, 0},
    };
    for (const CasEspeces &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSessions banc;
        const SessionCaisseLocale session = banc.service.ouvrirSession(10000);
        // The rows name the session by the literal uuid-1. If the numbering changed, their sales
        // would belong to another session and the rows that expect no cash would pass for the
        // wrong reason, so the test stops here.
        ASSERT_EQ(session.uuid(), QStringLiteral("uuid-1"));
        banc.vente(QStringLiteral("v-1"), QString::fromUtf8(c.sessionUuid), QString::fromUtf8(c.statut), c.total,
                   c.paiements);
        EXPECT_EQ(banc.service.especesAttendues(session), 10000 + c.especes);

        // The amount declared stays at the float in every row, so the gap is minus the cash of the
        // sale. It is declared less expected: 10000 - 14200 = -4200 in the first row, negative
        // when cash is missing.
        const ResultatFermeture resultat = banc.service.fermerSession(10000);
        EXPECT_EQ(resultat, (ResultatFermeture{.attendu = 10000 + c.especes,
                                               .declare = 10000,
                                               .ecart = -c.especes,
                                               .nbVentes = c.nbVentes,
                                               .ca = c.nbVentes ? c.total : 0}));
    }
}

TEST_F(OuvertureSession, lesEspecesGardeesSontLeFondPlusCeQuiResteApresLaMonnaie)
{
    // Here the sale goes through validerVente instead of being written by hand, so the means of
    // payment, the product and the basket line are set up first.
    base.inserer(base.moyensPaiementLocaux(),
                 MoyensPaiementLocauxCompanion::insert(QStringLiteral("especes"), QStringLiteral("Especes")));
    produit({.uuid = "p-1", .stockMilli = 10000}, {.prixVenteMineur = 4200});
    const SessionCaisseLocale session = service.ouvrirSession(10000);
    EXPECT_EQ(service.especesAttendues(session), 10000);
    ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 1000, 4200);

    // One unit at 4200, paid with 5000, gives 800 back. The payment row keeps 4200 and not the
    // 5000 handed over, so the expected cash is 10000 + 4200 = 14200. Taking the change off again
    // when summing would count it twice.
    const VenteLocale vente = service.validerVente({{QStringLiteral("especes"), 5000}});

    EXPECT_EQ(vente.monnaieRendueMineur(), 800);
    const auto paiements = base.selectionner(base.ventePaiementsLocaux());
    ASSERT_EQ(paiements.size(), 1u);
    EXPECT_EQ(paiements[0].montantMineur(), 4200);
    EXPECT_EQ(service.especesAttendues(session), 14200);
}

TEST_F(OuvertureSession, fermerEcritLaClotureDansLaLigneEtEnfileLeMontantCompte)
{
    const SessionCaisseLocale session = service.ouvrirSession(10000);
    // The cash sale brings the expected amount to 10000 + 4200 = 14200. The card sale adds only to
    // the count and the turnover, 4200 + 3000 = 7200. The cancelled one adds to neither. With
    // 13700 counted, the gap is -500.
    vente(QStringLiteral("v-1"), session.uuid(), QStringLiteral("valide"), 4200, {{"especes", 4200}});
    vente(QStringLiteral("v-2"), session.uuid(), QStringLiteral("valide"), 3000, {{"carte", 3000}});
    vente(QStringLiteral("v-3"), session.uuid(), QStringLiteral("annulee"), 900, {{"especes", 900}});
    // Moved after the opening, so that a closing which touched the opening time, or took its own
    // time from it, would show.
    app.maintenant = cloture;
    // Closing needs no right.
    base.supprimerTout(base.droitsLocaux());

    const ResultatFermeture resultat = service.fermerSession(13700);

    EXPECT_EQ(resultat,
              (ResultatFermeture{.attendu = 14200, .declare = 13700, .ecart = -500, .nbVentes = 2, .ca = 7200}));
    const auto stockees = sessions();
    ASSERT_EQ(stockees.size(), 1u);
    // The closing completes the same row: the fields of the opening stay, those of the closing are
    // filled, and both times are cut to the second.
    EXPECT_TRUE(memeLigne(stockees[0], SessionCaisseLocale({.uuid = session.uuid(),
                                                            .magasinCode = QStringLiteral("BQ1"),
                                                            .deviseCode = QStringLiteral("XOF"),
                                                            .fondInitialMineur = 10000,
                                                            .statut = QStringLiteral("fermee"),
                                                            .ouverteLe = ouverture.addMSecs(-250),
                                                            .fermeeLe = cloture.addMSecs(-7),
                                                            .declareMineur = 13700,
                                                            .attenduMineur = 14200,
                                                            .ecartMineur = -500})));
    EXPECT_EQ(service.sessionOuverte(), std::nullopt);

    const auto operations = this->operations();
    ASSERT_EQ(operations.size(), 2u);
    // The first operation is the opening. The closing sends the amount counted; the expected cash
    // and the gap stay in the local row and are absent from the payload.
    EXPECT_EQ(operations[1].type(), QStringLiteral("session.fermer"));
    EXPECT_EQ(operations[1].annulation(), std::nullopt);
    EXPECT_EQ(operations[1].payload(), QStringLiteral(R"({"uuid":"uuid-1","fermee_le":"2026-03-29T17:30:15.007Z",)"
                                                      R"("montant_declare":13700.0})"));
}

TEST_F(OuvertureSession, uneSessionSansVenteAttendSonFond)
{
    // The opening draws uuid-1 and uuid-2, and the closing draws uuid-3 for its operation, which
    // is why the second session gets uuid-4.
    service.ouvrirSession(7500);
    EXPECT_EQ(service.fermerSession(7500),
              (ResultatFermeture{.attendu = 7500, .declare = 7500, .ecart = 0, .nbVentes = 0, .ca = 0}));
    // Closed, it opens again on a new row.
    EXPECT_EQ(service.ouvrirSession(0).uuid(), QStringLiteral("uuid-4"));
    EXPECT_EQ(service.fermerSession(0).declare, 0) << "zero compte";
    EXPECT_EQ(sessions().size(), 2u);
}

// The clock of the closing stands for a sale paid while it is written.
TEST(FermetureSession, uneVentePayeePendantLaClotureEnFaitPartie)
{
    BancSessions banc;
    banc.service.ouvrirSession(1000);
    int lectures = 0;
    // A second service on the same database, whose clock stores a sale of 600 when it is read. The
    // closing must read the clock before it sums the sales. In the other order it would expect
    // 1000 and report a gap of 600 with no sale.
    CaisseService service(banc.base, QStringLiteral("AB12"),
                          [&] {
                              // Only the first reading stores the sale, so reading the clock again
                              // during the closing would not write it twice.
                              if (++lectures == 1)
                                  banc.vente(QStringLiteral("v-tard"), QStringLiteral("uuid-1"),
                                             QStringLiteral("valide"), 600, {{"especes", 600}});
                              return cloture;
                          },
                          [] { return QStringLiteral("op-fermeture"); });
    EXPECT_EQ(service.fermerSession(1600),
              (ResultatFermeture{.attendu = 1600, .declare = 1600, .ecart = 0, .nbVentes = 1, .ca = 600}));
    // The row must hold the late sale as well as the returned result: both come from the same
    // sums.
    EXPECT_EQ(banc.sessions().at(0).attenduMineur(), 1600);
}

struct CasFermeture
{
    const char *nom;
    bool sessionOuverte;
    qint64 compte;
    const char *code;
    const char *message;
};

// The basket holds a line in every row.
TEST(FermetureSessionRefusee, lesControlesDansLeurOrdreNeChangentRien)
{
    // Same ladder as for the opening: the first row breaks all three checks, the second the last
    // two, the third only the basket. The third counts 0, which shows that zero passes the check
    // on the amount.
    const std::vector<CasFermeture> cas = {
        {"aucune session, montant negatif", false, -1, "session_absente", "Aucune session ouverte."},
        {"montant negatif, panier plein", true, -1, "montant_invalide", "Le montant compté ne peut pas être négatif."},
        {"panier plein", true, 0, "panier_non_vide", "Videz ou encaissez le panier avant de fermer la session."},
    };
    for (const CasFermeture &c : cas) {
        SCOPED_TRACE(c.nom);
        BancSessions banc;
        // The row without an open session stores a closed one rather than none, so it also shows
        // that a closed session does not count as open.
        banc.session(QStringLiteral("s-1"), QStringLiteral("BQ1"), c.sessionOuverte ? QStringLiteral("ouverte")
                                                                                      : QStringLiteral("fermee"));
        banc.ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 1000, 500);
        // Both tables are copied after the set-up, and must be found equal after the refusal: the
        // basket is neither emptied nor changed.
        const auto sessions = banc.sessions();
        const auto lignes = banc.lignes();
        try {
            banc.service.fermerSession(c.compte);
            ADD_FAILURE() << "aucun refus";
        } catch (const CaisseException &refus) {
            EXPECT_EQ(refus.code(), QString::fromUtf8(c.code));
            EXPECT_EQ(refus.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(banc.sessions(), sessions);
        EXPECT_EQ(banc.lignes(), lignes);
        EXPECT_TRUE(banc.operations().empty());
    }
}

// The outbox row is the last write: its failure takes the session row back
// too (the operation uuid given is taken already).
TEST_F(OuvertureSession, uneEcritureManqueeNOuvreRien)
{
    // The opening will draw uuid-1 for its session and uuid-2 for its operation; taking uuid-2
    // here makes the second insertion fail after the first has succeeded.
    contexte.enfiler(types_operation::client_creer, CaisseService::Json::object(), std::nullopt, QStringLiteral("uuid-2"));
    EXPECT_ANY_THROW(service.ouvrirSession(1000));
    EXPECT_TRUE(sessions().empty());
    // The one operation left is the one queued above by the test.
    EXPECT_EQ(operations().size(), 1u);
    // The uuids drawn by the failed attempt are not given back, so this session gets uuid-3. That
    // it opens at all shows that the failure left no session behind.
    EXPECT_EQ(service.ouvrirSession(1000).uuid(), QStringLiteral("uuid-3")) << "rien ne reste en travers";
}

TEST(FermetureSession, uneEcritureManqueeNeFermeRien)
{
    BancSessions banc;
    banc.service.ouvrirSession(1000);
    // uuid-2 already names the operation of the opening, so this service fails when it queues its
    // own. By then the session row has been closed, and the transaction must bring it back to
    // open, with no declared amount.
    CaisseService service(banc.base, QStringLiteral("AB12"), [] { return cloture; },
                          [] { return QStringLiteral("uuid-2"); });
    EXPECT_ANY_THROW(service.fermerSession(1000)) << "uuid d'operation deja pris";
    EXPECT_EQ(banc.sessions().at(0).statut(), QStringLiteral("ouverte"));
    EXPECT_EQ(banc.sessions().at(0).declareMineur(), std::nullopt);
    EXPECT_EQ(banc.operations().size(), 1u);
}

} // namespace
