/*
 * Checks three helpers of the asset screens: the shortest writing of a number, the amount dialog
 * and the client picker. Both dialogs are coroutines, so each test starts one, acts on the open
 * dialog and then waits for the result. That result is an optional inside an optional: the outer
 * one says that the dialog has answered, the inner one whether it gave a value. Amounts are
 * integers in the currency's smallest unit throughout.
 */
#include "tests/ui/biens/ecran_biens.h"

#include "domain/monnaie.h"
#include "socle/widgets/champ_texte.h"
#include "tests/support/attendre_que.h"
#include "ui/biens/feuille_clients.h"
#include "ui/commun/formats_biens.h"
#include "ui/biens/saisie_montant.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// valeur counts the smallest units and decimales says how many digits follow the point: 8525 with
// 2 is 85.25.
TEST(FormatsBiens, lesNombresDesChampsSEcriventAuPlusCourt)
{
    struct Cas
    {
        qint64 valeur;
        int decimales;
        const char *attendu;
    };
    // Trailing zeros go only after the point: 12000 with 2 gives 120, but 150000 with 0 keeps all
    // its zeros. Small values are padded, so 5 with 2 gives 0.05, and zero loses its decimals
    // entirely.
    const Cas nombres[] = {
        {12000, 2, "120"}, {8525, 2, "85.25"}, {1250, 2, "12.5"}, {150000, 0, "150000"},
        {5, 2, "0.05"},    {0, 2, "0"},        {-1250, 2, "-12.5"},
    };
    for (const Cas &c : nombres) {
        SCOPED_TRACE(c.attendu);
        EXPECT_EQ(decimalCourt(c.valeur, c.decimales), QString::fromUtf8(c.attendu));
    }
}

TEST(SaisieMontant, leResteEstProposeEtLaSaisieLueDansLaMonnaie)
{
    struct Cas
    {
        const char *nom;
        Monnaie monnaie;
        // In smallest units, like attendu: 1250 is 12,50 in euros, while 150000 in XOF is 150000
        // whole francs.
        qint64 reste;
        const char *propose;
        const char *libelle;
        std::optional<QString> saisie; // none: cancelled
        std::optional<qint64> attendu;
        // Refused under the field, the dialog kept open until cancelled.
        bool refuse;
    };
    const Monnaie xof(QStringLiteral("F CFA"), 0, QStringLiteral("XOF"));
    const Monnaie eur(QStringLiteral("€"), 2, QStringLiteral("EUR"));
    // The proposal is the short form with a point, while the label has a comma and all the
    // decimals: 1250 gives "12.5" and "12,50". Typed text may use a comma or a space between
    // thousands. A third decimal is refused and not rounded, so "1,005" gives no amount; zero is a
    // valid one.
    const Cas cas[] = {
        {"sans décimales, avec une espace", xof, 150000, "150000", "Montant (reste 150\u202f000\u202FF CFA)",
         QStringLiteral("1 500"), 1500, false},
        {"avec décimales", eur, 1250, "12.5", "Montant (reste 12,50\u202F€)", QStringLiteral("12,5"), 1250, false},
        {"zéro passe", eur, 1250, "12.5", "Montant (reste 12,50\u202F€)", QStringLiteral("0"), 0, false},
        {"illisible", xof, 100, "100", "Montant (reste 100\u202FF CFA)", QStringLiteral("cent"), std::nullopt, true},
        {"trop de décimales", eur, 100, "1", "Montant (reste 1,00\u202F€)", QStringLiteral("1,005"), std::nullopt, true},
        {"annulé", xof, 100, "100", "Montant (reste 100\u202FF CFA)", std::nullopt, std::nullopt, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranBiens ecran;
        auto *page = new QWidget;
        ecran.afficher(page);
        // Still empty while the dialog is open; once it is answered, an inner nullopt means that
        // it was cancelled.
        std::optional<std::optional<qint64>> resultat;
        // The captures live in the lambda object and not in the coroutine, so it needs a name that
        // lasts until the task ends.
        auto lancer = [&]() -> QCoro::Task<> {
            resultat = co_await saisirMontant(page, c.monnaie, QStringLiteral("Encaisser"), c.reste);
        };
        // Runs as far as the dialog and waits there, which lets the test go on and press its
        // buttons.
        const QCoro::Task<> tache = lancer();
        QDialog *dialogue = ecran.dialogue("saisieMontant");
        ASSERT_NE(dialogue, nullptr);
        EXPECT_EQ(EcranReferentiels::champ(dialogue, "champ"), QString::fromUtf8(c.propose));
        EXPECT_EQ(dialogue->findChild<QWidget *>(QStringLiteral("champ"))->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))->text(),
                  QString::fromUtf8(c.libelle));
        if (c.saisie) {
            // Replaces the proposed amount: the refusal check below finds exactly the typed text
            // in the field.
            EcranReferentiels::saisir(dialogue, "champ", *c.saisie);
            EcranReferentiels::presser(dialogue, "confirmer");
        } else {
            EcranReferentiels::presser(dialogue, "annuler");
        }
        // After a refusal the typed text is kept and no result is given. The dialog must then be
        // cancelled, or the task would never finish and the wait below would fail.
        if (c.refuse) {
            auto *champ = dialogue->findChild<ChampTexte *>(QStringLiteral("champ"));
            ASSERT_TRUE(attendreQue([&] { return champ->erreur().has_value(); }, "le refus"));
            EXPECT_EQ(champ->erreur(), QStringLiteral("Montant invalide."));
            EXPECT_EQ(champ->texte(), *c.saisie);
            EXPECT_FALSE(resultat.has_value());
            EcranReferentiels::presser(dialogue, "annuler");
        }
        ASSERT_TRUE(attendreQue([&] { return resultat.has_value(); }, "la réponse"));
        EXPECT_EQ(*resultat, c.attendu);
        // A refused amount is reported under the field only, never in the red bar.
        EXPECT_FALSE(ecran.snackRouge());
    }
}

TEST(FeuilleClients, seulsLesClientsActifsSontProposesParNom)
{
    EcranBiens ecran;
    // Yao goes in before Awa, so the order expected below cannot be the order of insertion.
    ecran.db().inserer(ecran.db().clientsLocaux(),
                       ClientsLocauxCompanion::insert(QStringLiteral("c-2"), QStringLiteral("Yao"),
                                                      {.telephone = QStringLiteral("0708")}));
    ecran.db().inserer(ecran.db().clientsLocaux(), ClientsLocauxCompanion::insert(QStringLiteral("c-1"), QStringLiteral("Awa")));
    // The status "in" keeps Bamba off the list; the two others are inserted without one and count
    // as active.
    ecran.db().inserer(ecran.db().clientsLocaux(), ClientsLocauxCompanion::insert(QStringLiteral("c-3"), QStringLiteral("Bamba"),
                                                                              {.statut = QStringLiteral("in")}));
    auto *page = new QWidget;
    ecran.afficher(page);
    std::optional<std::optional<QString>> resultat;
    auto lancer = [&]() -> QCoro::Task<> {
        // c-2 is the client already chosen, which the sheet marks through the "choisi" property of
        // its row.
        resultat = co_await FeuilleClients::choisir(page, ecran.banc.controleur(), QStringLiteral("c-2"));
    };
    const QCoro::Task<> tache = lancer();
    QDialog *feuille = ecran.dialogue("feuilleClients");
    ASSERT_NE(feuille, nullptr);
    const auto lignes = feuille->findChildren<LigneCompte *>(QStringLiteral("client"));
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(lignes[0]->titre()->text(), QStringLiteral("Awa"));
    // Awa has no telephone, so the second line is hidden rather than left blank.
    EXPECT_TRUE(lignes[0]->sousTitre()->isHidden());
    EXPECT_EQ(lignes[1]->titre()->text(), QStringLiteral("Yao"));
    EXPECT_EQ(lignes[1]->sousTitre()->text(), QStringLiteral("0708"));
    EXPECT_TRUE(lignes[1]->property("choisi").toBool());
    EXPECT_FALSE(lignes[0]->property("choisi").toBool());
    // Picks the client that was not the current one, so the result cannot be the old choice handed
    // back.
    EcranReferentiels::cliquer(lignes[0]);
    ASSERT_TRUE(attendreQue([&] { return resultat.has_value(); }, "le choix"));
    EXPECT_EQ(*resultat, QStringLiteral("c-1"));
}

TEST(FeuilleClients, sansClientActifLaFeuilleLeDitEtNeDonneRien)
{
    EcranBiens ecran;
    auto *page = new QWidget;
    ecran.afficher(page);
    std::optional<std::optional<QString>> resultat;
    auto lancer = [&]() -> QCoro::Task<> {
        resultat = co_await FeuilleClients::choisir(page, ecran.banc.controleur(), std::nullopt);
    };
    const QCoro::Task<> tache = lancer();
    QDialog *feuille = ecran.dialogue("feuilleClients");
    ASSERT_NE(feuille, nullptr);
    // The sheet opens even with nothing to offer, and says where to create a client.
    EXPECT_EQ(feuille->findChild<QLabel *>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucun client. Créez d'abord le client dans Gestion > Clients."));
    feuille->reject();
    ASSERT_TRUE(attendreQue([&] { return resultat.has_value(); }, "la fermeture"));
    // The outer optional is set because the sheet was closed; the inner one is empty because no
    // client was picked.
    EXPECT_EQ(*resultat, std::nullopt);
}
