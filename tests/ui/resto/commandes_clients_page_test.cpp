/*
 * Drives the customer orders page against a local database and checks what its cards show and what
 * its buttons queue. Each test builds the fixture, which sets rights and sync state, inserts
 * orders, and then opens the page. Cards and their labels and buttons are found by object name, so
 * those names and the French wording are part of what is tested. Accepting or refusing is checked
 * through the snack message, the waiting label on the card and the queued operations. The
 * remaining tests cover view-only rights, unreadable articles and the two empty-page messages.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/resto/commandes_clients_page.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The customer orders loaded on this workstation, for a user who sells at
// the restaurant unless the test says otherwise.
struct EcranCommandesClients : EcranReferentiels
{
    explicit EcranCommandesClients(const QStringList &codes = {droits::resto_vente_create})
    {
        // Local rights are emptied before the requested codes are granted, so a test about missing
        // buttons isn't distorted by rights already in the table.
        db().supprimerTout(db().droitsLocaux());
        accorder(codes);
        db().ecrireEtat(QStringLiteral("groupe_systeme"), QStringLiteral("0"));
        db().ecrireEtat(QStringLiteral("tables_pull"), QStringLiteral(R"(["commandes_clients"])"));
        // The page shows orders only once this history state allows it: with "en_cours" instead,
        // the last test gets the "not loaded yet" message even though a row exists.
        db().ecrireEtat(QStringLiteral("historique.commandes_clients"), QStringLiteral("ok"));
    }
    // Placed "jour" days ago at noon: the lower, the higher in the list.
    void commande(const char *uuid, int jour, CommandesClientsLocalesCompanion champs = {})
    {
        // The fixed base date keeps the order of cards independent of the day the tests run. For
        // example, jour = 4 gives 16 March 2026 at noon. Any creeLe passed in champs is
        // overwritten.
        champs.creeLe = QDateTime(QDate(2026, 3, 20).addDays(-jour), QTime(12, 0));
        db().inserer(db().commandesClientsLocales(),
                     CommandesClientsLocalesCompanion::insert(QString::fromUtf8(uuid), std::move(champs)));
    }
    CommandesClientsPage *ouvrir()
    {
        auto *page = new CommandesClientsPage(banc.controleur());
        afficher(page);
        // Cards are read only after the page reports that it has loaded, so orders have to be
        // inserted before this call to be part of that first load.
        BancSession::attendreQue([&] { return page->estChargee(); });
        return page;
    }
    // The widgets are searched again on each call, so a condition that calls carte() while waiting
    // sees the cards present at that moment rather than a pointer kept from earlier.
    QList<QWidget *> cartes() const { return sommet()->findChildren<QWidget *>(QStringLiteral("commandeClient")); }
    // A rank out of range gives null, and the helpers below dereference the card they receive.
    // Tests that read several cards therefore assert the count first.
    QWidget *carte(int rang) const { return cartes().value(rang); }
    // A missing label and an empty one both come back as an empty string, so comparing with
    // QString() means "nothing to read here", not that the label is absent.
    static QString texte(QWidget *carte, const char *nom)
    {
        auto *etiquette = carte->findChild<QLabel *>(QLatin1StringView(nom));
        return etiquette ? etiquette->text() : QString();
    }
    static QStringList articles(QWidget *carte)
    {
        QStringList textes;
        for (QLabel *article : carte->findChildren<QLabel *>(QStringLiteral("article")))
            textes << article->text();
        return textes;
    }
    // Gives null when the card has no such button, which is how the tests check that an action
    // isn't offered.
    static QPushButton *bouton(QWidget *carte, const char *nom)
    {
        return carte->findChild<QPushButton *>(QLatin1StringView(nom));
    }
    QString vide() const
    {
        auto *etiquette = trouver<QLabel>(QStringLiteral("ecranVide"));
        return etiquette ? etiquette->text() : QString();
    }
};

TEST(CommandesClientsPage, LesCartesMontrentLOrigineLesArticlesEtLaNoteCommeTexteBrut)
{
    EcranCommandesClients ecran;
    // Markup in the name, note and article label must come out literally. One price is a number
    // and the other a string, and both must be read: 2 × 3500 + 1 × 1000 = 8000, the stored total.
    ecran.commande("vitrine-tel", 0,
                   {.numero = QStringLiteral("CC-1"),
                    .nomClient = QStringLiteral("<b>Awa</b>"),
                    .telephone = QStringLiteral("0700000000"),
                    .note = QStringLiteral("<i>Sans</i> piment"),
                    .lignesJson = QStringLiteral(
                        R"([{"libelle":"Pizza","quantite":2,"prix":3500},{"libelle":"<u>Jus</u>","quantite":1,"prix":"1000"}])"),
                    .totalMineur = 8000});
    // With a null phone, the origin has to stop after the channel text, with no dangling
    // separator.
    ecran.commande("vitrine", 1, {.numero = QStringLiteral("CC-2"), .nomClient = QStringLiteral("Koffi"), .telephone = QString()});
    ecran.commande("table-sans-numero", 2, {.numero = QStringLiteral("CC-3"), .canal = QStringLiteral("table")});
    // The article has neither quantity nor price, and both must then be shown as 0 rather than the
    // line being dropped.
    ecran.commande("table", 3,
                   {.numero = QStringLiteral("CC-4"),
                    .canal = QStringLiteral("table"),
                    .tableNumero = QStringLiteral("12"),
                    .lignesJson = QStringLiteral(R"([{"libelle":"Eau"}])"),
                    .statut = QStringLiteral("acceptee")});
    ecran.commande("refusee", 4, {.numero = QStringLiteral("CC-5"), .statut = QStringLiteral("refusee")});
    ecran.ouvrir();
    ASSERT_EQ(ecran.cartes().size(), 5);

    QWidget *premiere = ecran.carte(0);
    EXPECT_EQ(EcranCommandesClients::texte(premiere, "titre"), QStringLiteral("CC-1 · <b>Awa</b>"));
    EXPECT_EQ(EcranCommandesClients::texte(premiere, "statut"), QStringLiteral("Nouvelle"));
    EXPECT_EQ(EcranCommandesClients::texte(premiere, "origine"), QStringLiteral("Vitrine en ligne · 0700000000"));
    // The amount is the line total, not the unit price: 2 × 3500 gives 7 000. The escapes are
    // narrow no-break spaces, between thousands and before the currency, so an ordinary space
    // would fail the comparison.
    EXPECT_EQ(EcranCommandesClients::articles(premiere),
              QStringList({QStringLiteral("2 × Pizza  ·  7\u202F000\u202FFCFA"), QStringLiteral("1 × <u>Jus</u>  ·  1\u202F000\u202FFCFA")}));
    EXPECT_EQ(EcranCommandesClients::texte(premiere, "note"), QStringLiteral("Note : <i>Sans</i> piment"));
    EXPECT_EQ(EcranCommandesClients::texte(premiere, "total"), QStringLiteral("Total : 8\u202F000\u202FFCFA"));
    // What customers typed is never read as markup.
    for (QLabel *etiquette : premiere->findChildren<QLabel *>())
        EXPECT_EQ(etiquette->textFormat(), Qt::PlainText) << etiquette->objectName().toStdString();
    EXPECT_NE(EcranCommandesClients::bouton(premiere, "accepter"), nullptr);
    EXPECT_NE(EcranCommandesClients::bouton(premiere, "refuser"), nullptr);

    EXPECT_EQ(EcranCommandesClients::texte(ecran.carte(1), "origine"), QStringLiteral("Vitrine en ligne"));
    EXPECT_EQ(EcranCommandesClients::texte(ecran.carte(1), "note"), QString());
    EXPECT_EQ(EcranCommandesClients::texte(ecran.carte(2), "origine"), QStringLiteral("Table —"));

    QWidget *acceptee = ecran.carte(3);
    EXPECT_EQ(EcranCommandesClients::texte(acceptee, "origine"), QStringLiteral("Table 12"));
    EXPECT_EQ(EcranCommandesClients::articles(acceptee), QStringList({QStringLiteral("0 × Eau  ·  0\u202FFCFA")}));
    EXPECT_EQ(EcranCommandesClients::texte(acceptee, "statut"), QStringLiteral("Acceptée"));
    EXPECT_EQ(EcranCommandesClients::bouton(acceptee, "accepter"), nullptr);
    EXPECT_EQ(EcranCommandesClients::texte(ecran.carte(4), "statut"), QStringLiteral("Refusée"));
    EXPECT_EQ(EcranCommandesClients::bouton(ecran.carte(4), "refuser"), nullptr);
}

TEST(CommandesClientsPage, UneCommandeAccepteeEtUneRefuseeAttendentLEnvoiSansBoutons)
{
    EcranCommandesClients ecran;
    ecran.commande("cc-1", 0, {.numero = QStringLiteral("CC-1")});
    ecran.commande("cc-2", 1, {.numero = QStringLiteral("CC-2")});
    ecran.ouvrir();
    ASSERT_EQ(ecran.cartes().size(), 2);

    EcranReferentiels::cliquer(EcranCommandesClients::bouton(ecran.carte(0), "accepter"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Acceptation enregistrée : elle sera envoyée dès que possible."));
    // The snack is checked right after the click, but the card is polled until its waiting label
    // appears. The second click comes only after the first card has reached that state.
    ASSERT_TRUE(BancSession::attendreQue([&] {
        return EcranCommandesClients::texte(ecran.carte(0), "attente") == QStringLiteral("acceptation en attente d'envoi");
    }));
    EcranReferentiels::cliquer(EcranCommandesClients::bouton(ecran.carte(1), "refuser"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Refus enregistré : il sera envoyé dès que possible."));
    ASSERT_TRUE(BancSession::attendreQue([&] {
        return EcranCommandesClients::texte(ecran.carte(1), "attente") == QStringLiteral("refus en attente d'envoi");
    }));

    // Operations are expected in click order, the acceptance first, and the payload at each index
    // belongs to the operation at the same index.
    const auto operations = ecran.operations();
    ASSERT_EQ(operations.size(), 2u);
    EXPECT_EQ(operations[0].type(), QStringLiteral("commandeclient.accepter"));
    EXPECT_EQ(operations[1].type(), QStringLiteral("commandeclient.refuser"));
    // Comparing the dumped text of ordered JSON also rules out extra keys: the payload carries the
    // order's uuid and nothing else.
    EXPECT_EQ(ecran.payloads()[0].dump(), Json({{"commande_uuid", "cc-1"}}).dump());
    EXPECT_EQ(ecran.payloads()[1].dump(), Json({{"commande_uuid", "cc-2"}}).dump());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // The state is the server's to change.
        EXPECT_EQ(EcranCommandesClients::texte(ecran.carte(i), "statut"), QStringLiteral("Nouvelle"));
        EXPECT_EQ(EcranCommandesClients::bouton(ecran.carte(i), "accepter"), nullptr);
        EXPECT_EQ(EcranCommandesClients::bouton(ecran.carte(i), "refuser"), nullptr);
    }
}

TEST(CommandesClientsPage, UneCommandeTraiteeEntreTempsEstRefuseeSurLaBarre)
{
    EcranCommandesClients ecran;
    ecran.commande("cc-1", 0, {.numero = QStringLiteral("CC-1")});
    ecran.ouvrir();
    // The condition "1" is true for every row, here the single order. The row changes behind the
    // open page, and the click follows without any wait, so the card still offers its button while
    // the database already says "acceptee".
    ecran.db().mettreAJour(ecran.db().commandesClientsLocales(),
                           CommandesClientsLocalesCompanion{.statut = QStringLiteral("acceptee")},
                           Condition{QStringLiteral("1"), {}});

    EcranReferentiels::cliquer(EcranCommandesClients::bouton(ecran.carte(0), "accepter"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Cette commande a déjà été traitée."));
    // The refusal happens before anything is queued, so no operation is left to send.
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(CommandesClientsPage, LesDroitsDeVueMontrentLesCartesSansBoutons)
{
    // Each view right is tried alone with a fresh fixture, showing that either one is enough to
    // see the cards and that neither brings the buttons.
    for (const QStringList &codes : {QStringList{droits::commandes_clients_view}, QStringList{droits::tables_view}}) {
        SCOPED_TRACE(codes.join(u',').toStdString());
        EcranCommandesClients ecran(codes);
        ecran.commande("cc-1", 0, {.numero = QStringLiteral("CC-1")});
        ecran.ouvrir();
        ASSERT_EQ(ecran.cartes().size(), 1);
        // Without a customer name the separator stays, trailing space included.
        EXPECT_EQ(EcranCommandesClients::texte(ecran.carte(0), "titre"), QStringLiteral("CC-1 · "));
        EXPECT_EQ(EcranCommandesClients::bouton(ecran.carte(0), "accepter"), nullptr);
        EXPECT_EQ(EcranCommandesClients::bouton(ecran.carte(0), "refuser"), nullptr);
    }
}

TEST(CommandesClientsPage, DesArticlesIllisiblesNeCachentQueCeuxDeLeurCommande)
{
    EcranCommandesClients ecran;
    // The JSON stops before its closing brace and bracket, so it can't be parsed, even though the
    // label "Pizza" is visible in it.
    ecran.commande("illisible", 0, {.numero = QStringLiteral("CC-1"), .lignesJson = QStringLiteral(R"([{"libelle":"Pizza")")});
    ecran.commande("lisible", 1,
                   {.numero = QStringLiteral("CC-2"), .lignesJson = QStringLiteral(R"([{"libelle":"Jus","quantite":1,"prix":1000}])")});
    ecran.ouvrir();
    ASSERT_EQ(ecran.cartes().size(), 2);
    EXPECT_EQ(EcranCommandesClients::texte(ecran.carte(0), "titre"), QStringLiteral("CC-1 · "));
    EXPECT_TRUE(EcranCommandesClients::articles(ecran.carte(0)).isEmpty());
    EXPECT_EQ(EcranCommandesClients::texte(ecran.carte(0), "articlesIllisibles"),
              QStringLiteral("Articles illisibles sur ce poste."));
    // Unreadable articles don't block the decision: the order can still be accepted.
    EXPECT_NE(EcranCommandesClients::bouton(ecran.carte(0), "accepter"), nullptr);
    EXPECT_EQ(EcranCommandesClients::articles(ecran.carte(1)), QStringList({QStringLiteral("1 × Jus  ·  1\u202F000\u202FFCFA")}));
    EXPECT_EQ(EcranCommandesClients::texte(ecran.carte(1), "articlesIllisibles"), QString());
}

TEST(CommandesClientsPage, SansCommandesChargeesOuSansCommandeLaPageLeDit)
{
    {
        EcranCommandesClients ecran;
        ecran.commande("cc-1", 0);
        // This must come after the constructor, which writes "ok", and before the page opens. The
        // inserted order proves that the state, not an empty table, hides the cards.
        ecran.db().ecrireEtat(QStringLiteral("historique.commandes_clients"), QStringLiteral("en_cours"));
        ecran.ouvrir();
        EXPECT_TRUE(ecran.cartes().isEmpty());
        EXPECT_EQ(ecran.vide(), QStringLiteral("Les commandes clients ne sont pas encore chargées sur cet ordinateur (droit "
                                               "manquant ou première synchronisation en cours)."));
    }
    // The first fixture is destroyed at the end of its block before this one is built. Here the
    // history is "ok" and the table has no orders, so the page must give the other message.
    EcranCommandesClients ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.vide(), QStringLiteral("Aucune commande client."));
}

} // namespace
