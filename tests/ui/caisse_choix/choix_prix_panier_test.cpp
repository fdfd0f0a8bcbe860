/*
 * Checks the basket strip where the cashier picks the sale context and the client that price rules
 * depend on. EcranChoix writes settings, contexts, clients and stored choices to the database,
 * ouvrir then shows the strip alone on a page, and the tests read its chips or go through the
 * dialogs they open. A choice is checked on both sides: the chip's text and the state kept under
 * panier_contexte_uuid or panier_client_uuid. The client tests also cover the search, the cap on
 * rows and the place of the sheet.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "ui/caisse/choix_prix_panier.h"
#include "ui/caisse/liste_clients.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

namespace {

// Stands for a key that was never written, which must stay distinct from the empty text stored
// when the user picks "Aucun".
const QString absent = QStringLiteral("<absent>");

// The basket strip alone on a page of a signed-in session, over the
// company's price-rule settings, sale contexts and clients as the test
// writes them.
struct EcranChoix : EcranReferentiels
{
    // Settings are stored as the texts "true" and "false". A setting that is never written is a
    // case of its own, which the first test relies on.
    void parametre(const char *cle, bool valeur)
    {
        db().insererOuMettreAJour(db().parametresLocaux(),
                                  ParametresLocauxCompanion::insert(QString::fromUtf8(cle),
                                                                    valeur ? QStringLiteral("true")
                                                                           : QStringLiteral("false")));
    }
    // Turns the main switch on and writes both dimensions explicitly, so a test does not depend on
    // their defaults.
    void regles(bool contexte, bool categorieClient)
    {
        parametre("prix_regles_actif", true);
        parametre("prix_dim_contexte", contexte);
        parametre("prix_dim_categorie_client", categorieClient);
    }
    void contexte(const char *uuid, const char *libelle, bool actif = true)
    {
        db().inserer(db().contextesVenteLocaux(),
                     ContextesVenteLocauxCompanion{.uuid = QString::fromUtf8(uuid),
                                                   .libelle = QString::fromUtf8(libelle),
                                                   .actif = actif});
    }
    // The status "ac" makes a client available in the picker; the tests pass "desc" for a
    // deactivated one.
    void client(const QString &uuid, const QString &nom, const std::optional<QString> &telephone = std::nullopt,
                const char *statut = "ac")
    {
        db().inserer(db().clientsLocaux(),
                     ClientsLocauxCompanion::insert(uuid, nom,
                                                    {.telephone = telephone, .statut = QString::fromUtf8(statut)}));
    }
    void stocker(const char *cle, const char *valeur)
    {
        db().ecrireEtat(QString::fromUtf8(cle), QString::fromUtf8(valeur));
    }
    // Tells a missing key from an empty one by returning the marker for the former.
    QString etat(const char *cle) { return db().lireEtat(QString::fromUtf8(cle)).value_or(absent); }

    // Call it after the data is written and before any method that reads the strip: puces and puce
    // go through the pointer set here.
    ChoixPrixPanier *ouvrir()
    {
        auto *page = new QWidget;
        auto *disposition = new QVBoxLayout(page);
        bande = new ChoixPrixPanier(banc.controleur());
        disposition->addWidget(bande);
        // The stretch takes the remaining height, so the strip is not pulled over the whole page.
        disposition->addStretch(1);
        afficher(page);
        attendreAffichage();
        return bande;
    }
    // The chips shown, in order.
    QStringList puces() const
    {
        QStringList textes;
        for (QPushButton *bouton : bande->findChildren<QPushButton *>()) {
            // isVisibleTo asks whether the chip would show if the strip did, so the answer does
            // not depend on the strip's own visibility. The prefix leaves out other buttons.
            if (bouton->objectName().startsWith(QLatin1String("choix-")) && bouton->isVisibleTo(bande))
                textes << bouton->text();
        }
        return textes;
    }
    QPushButton *puce(const char *nom) const { return bande->findChild<QPushButton *>(QLatin1StringView(nom)); }
    QDialog *ouvrirContextes()
    {
        // The click goes through the real chip, so a hidden or missing one makes the opening fail.
        cliquer(puce("choix-contexte"));
        return dialogue("choixContexte");
    }
    QDialog *ouvrirClients()
    {
        cliquer(puce("choix-client"));
        return dialogue("listeClients");
    }
    static void taper(QDialog *feuille, const QString &texte)
    {
        auto *champ = feuille->findChild<QLineEdit *>(QStringLiteral("client-recherche"));
        ASSERT_NE(champ, nullptr);
        // Cleared first, so successive searches do not add up; an empty text therefore brings the
        // full list back. The keys are sent one by one, as a user would type them.
        champ->clear();
        QTest::keyClicks(champ, texte);
    }
    // The keys of the picker's rows, top first, "Aucun client" included.
    static QStringList lignes(QDialog *feuille)
    {
        QStringList cles;
        // The search field's name also begins with "client-", but it is a QLineEdit and the type
        // keeps it out.
        for (LigneCompte *ligne : feuille->findChildren<LigneCompte *>()) {
            if (ligne->objectName().startsWith(QLatin1String("client-")))
                cles << ligne->objectName();
        }
        return cles;
    }
    // Null when the search has filtered the row out.
    static LigneCompte *ligne(QDialog *feuille, const QString &cle)
    {
        return feuille->findChild<LigneCompte *>(cle);
    }
    // Serves both pickers, since contexts and clients are each found by object name.
    void choisir(QDialog *dialogue, const QString &cle)
    {
        QWidget *option = dialogue->findChild<QWidget *>(cle);
        ASSERT_NE(option, nullptr) << cle.toStdString();
        cliquer(option);
        // The choice is read back only after the dialog has gone and the strip has had time to
        // refresh.
        BancSession::attendreQue([&] { return !dialogue->isVisible(); });
        attendreAffichage();
    }
    static void renvoyer(QDialog *dialogue)
    {
        // Escape rejects a QDialog, which stands for leaving without a choice.
        QTest::keyClick(dialogue, Qt::Key_Escape);
        BancSession::attendreQue([&] { return !dialogue->isVisible(); });
    }

    ChoixPrixPanier *bande = nullptr;
};

// A chip needs the main switch, its own dimension and, for the context, at least one active
// context to pick from. A client and a context are stored in each case, so a missing chip is owed
// to the rules and not to an empty choice.
TEST(ChoixPrixPanier, NeMontreQueLesChoixQueLesReglesDePrixUtilisent)
{
    struct Cas
    {
        const char *nom;
        // No value means that the setting is not written at all, as opposed to being written as
        // false.
        std::optional<bool> actif;
        std::optional<bool> contexte;
        std::optional<bool> categorieClient;
        bool contexteActif;
        QStringList puces;
    };
    const QString client = QStringLiteral("Client : Awa Traore");
    const QString contexte = QStringLiteral("Contexte : Sur place");
    const Cas cas[] = {
        // Neither stored nor in the settings' catalogue: off, whatever is stored.
        {"regles absentes", std::nullopt, true, true, true, {}},
        {"regles eteintes", false, true, true, true, {}},
        // Nothing to pick from.
        {"contexte sans contexte actif", true, true, false, false, {}},
        {"aucune dimension du panier", true, false, false, true, {}},
        {"client seul", true, false, true, true, {client}},
        {"contexte seul", true, true, false, true, {contexte}},
        {"client sans contexte actif", true, true, true, false, {client}},
        // Each dimension is on unless set otherwise.
        {"dimensions par defaut", true, std::nullopt, std::nullopt, true, {client, contexte}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranChoix ecran;
        if (c.actif)
            ecran.parametre("prix_regles_actif", *c.actif);
        if (c.contexte)
            ecran.parametre("prix_dim_contexte", *c.contexte);
        if (c.categorieClient)
            ecran.parametre("prix_dim_categorie_client", *c.categorieClient);
        // The context always exists; only its active flag varies. In "client sans contexte actif"
        // both dimensions are on, yet the client chip stands alone.
        ecran.contexte("ctx-1", "Sur place", c.contexteActif);
        ecran.client(QStringLiteral("c-1"), QStringLiteral("Awa Traore"));
        ecran.stocker("panier_contexte_uuid", "ctx-1");
        ecran.stocker("panier_client_uuid", "c-1");

        ChoixPrixPanier *bande = ecran.ouvrir();
        EXPECT_EQ(ecran.puces(), c.puces);
        // An empty strip takes no room in the basket.
        EXPECT_EQ(bande->isVisible(), !c.puces.isEmpty());
        // The buttons must not exist at all, which is more than being hidden.
        if (c.puces.isEmpty()) {
            EXPECT_TRUE(bande->findChildren<QPushButton *>().isEmpty());
        }
    }
}

// A stored context that was deactivated and one that was never known read the same on the chip, as
// "aucun". Opening the strip does not rewrite the stored key.
TEST(ChoixPrixPanier, UnContexteQuiNEstPlusProposeSeLitAucun)
{
    struct Cas
    {
        const char *nom;
        const char *stocke;
    };
    const Cas cas[] = {
        {"desactive depuis", "ctx-ancien"},
        {"inconnu", "ctx-x"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranChoix ecran;
        ecran.regles(true, false);
        ecran.contexte("ctx-1", "Sur place");
        // Inactive but present in the table, which separates this case from the unknown uuid.
        ecran.contexte("ctx-ancien", "Terrasse", false);
        ecran.stocker("panier_contexte_uuid", c.stocke);
        ecran.ouvrir();
        EXPECT_EQ(ecran.puces(), QStringList{QStringLiteral("Contexte : aucun")});
        // The key keeps it until another choice is made.
        EXPECT_EQ(ecran.etat("panier_contexte_uuid"), QString::fromUtf8(c.stocke));

        QDialog *dialogue = ecran.ouvrirContextes();
        ASSERT_NE(dialogue, nullptr);
        // The deactivated context is not offered again, even though it is the stored one.
        EXPECT_EQ(dialogue->findChild<QWidget *>(QStringLiteral("contexte-ctx-ancien")), nullptr);
        ecran.choisir(dialogue, QStringLiteral("contexte-ctx-1"));
        EXPECT_EQ(ecran.etat("panier_contexte_uuid"), QStringLiteral("ctx-1"));
        EXPECT_EQ(ecran.puces(), QStringList{QStringLiteral("Contexte : Sur place")});
    }
}

// Goes through the dialog three times: a choice, a dismissal and a return to none, checking the
// stored key and the chip after each.
TEST(ChoixPrixPanier, LeDialogueDesContextesStockeLeChoixOuRien)
{
    EcranChoix ecran;
    ecran.regles(true, false);
    // Inserted out of label order, with an inactive one among them, so that neither insertion
    // order nor a missing filter can pass.
    ecran.contexte("ctx-z", "Zone VIP");
    ecran.contexte("ctx-e", "Emporter");
    ecran.contexte("ctx-t", "Terrasse", false);
    ecran.contexte("ctx-l", "Livraison & co");
    ecran.ouvrir();
    EXPECT_EQ(ecran.puces(), QStringList{QStringLiteral("Contexte : aucun")});

    QDialog *dialogue = ecran.ouvrirContextes();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Contexte de vente"));
    QStringList options;
    QStringList libelles;
    // Collects every push button of the dialog, so an extra one would fail the comparison too.
    for (QPushButton *option : dialogue->findChildren<QPushButton *>()) {
        options << option->objectName();
        libelles << option->text();
    }
    // "Aucun" first, then the active ones by label; "&" is shown, not a shortcut.
    EXPECT_EQ(options, (QStringList{QStringLiteral("contexte-aucun"), QStringLiteral("contexte-ctx-e"),
                                    QStringLiteral("contexte-ctx-l"), QStringLiteral("contexte-ctx-z")}));
    EXPECT_EQ(libelles, (QStringList{QStringLiteral("Aucun"), QStringLiteral("Emporter"),
                                     QStringLiteral("Livraison && co"), QStringLiteral("Zone VIP")}));

    ecran.choisir(dialogue, QStringLiteral("contexte-ctx-z"));
    EXPECT_EQ(ecran.etat("panier_contexte_uuid"), QStringLiteral("ctx-z"));
    EXPECT_EQ(ecran.puces(), QStringList{QStringLiteral("Contexte : Zone VIP")});

    // Dismissed: nothing changes.
    dialogue = ecran.ouvrirContextes();
    ASSERT_NE(dialogue, nullptr);
    EcranChoix::renvoyer(dialogue);
    EXPECT_EQ(ecran.etat("panier_contexte_uuid"), QStringLiteral("ctx-z"));
    EXPECT_EQ(ecran.puces(), QStringList{QStringLiteral("Contexte : Zone VIP")});

    dialogue = ecran.ouvrirContextes();
    ASSERT_NE(dialogue, nullptr);
    ecran.choisir(dialogue, QStringLiteral("contexte-aucun"));
    // Picking none writes an empty text over the former uuid; the key is not removed, or the
    // marker for a missing key would come back.
    EXPECT_EQ(ecran.etat("panier_contexte_uuid"), QString());
    EXPECT_EQ(ecran.puces(), QStringList{QStringLiteral("Contexte : aucun")});
}

// Unlike a deactivated context, a deactivated client keeps its name on the chip. It only
// disappears from the picker.
TEST(ChoixPrixPanier, UnClientDesactiveGardeSonNomMaisNEstPlusPropose)
{
    EcranChoix ecran;
    ecran.regles(false, true);
    ecran.client(QStringLiteral("c-1"), QStringLiteral("Awa Traore"), std::nullopt, "desc");
    ecran.client(QStringLiteral("c-2"), QStringLiteral("Bamba Kone"));
    ecran.stocker("panier_client_uuid", "c-1");
    ecran.ouvrir();
    EXPECT_EQ(ecran.puces(), QStringList{QStringLiteral("Client : Awa Traore")});

    QDialog *feuille = ecran.ouvrirClients();
    ASSERT_NE(feuille, nullptr);
    EXPECT_EQ(EcranChoix::lignes(feuille), (QStringList{QStringLiteral("client-aucun"), QStringLiteral("client-c-2")}));
}

// With no client row there is no name to show, so the chip reads "aucun", but the stored uuid is
// left as it was.
TEST(ChoixPrixPanier, UnClientStockeQuiNExistePasSeLitAucun)
{
    EcranChoix ecran;
    ecran.regles(false, true);
    ecran.stocker("panier_client_uuid", "c-parti");
    ecran.ouvrir();
    EXPECT_EQ(ecran.puces(), QStringList{QStringLiteral("Client : aucun")});
    EXPECT_EQ(ecran.etat("panier_client_uuid"), QStringLiteral("c-parti"));
}

// One sheet serves all the searches, which also shows that each new text replaces the previous
// result. The search ignores case in names and matches any part of the phone number.
TEST(ChoixPrixPanier, LaRechercheTrouveParNomEnMinusculesOuParTelephone)
{
    EcranChoix ecran;
    ecran.regles(false, true);
    ecran.client(QStringLiteral("c-k"), QStringLiteral("KOUASSI Jean"), QStringLiteral("0707123456"));
    ecran.client(QStringLiteral("c-a"), QStringLiteral("awa Diallo"), QStringLiteral("0102030405"));
    ecran.client(QStringLiteral("c-z"), QStringLiteral("Zoe"));
    // "01" is found in this number and in 0102030405, so that search returns two clients. Bamba
    // comes before awa because a capital B sorts before a small a.
    ecran.client(QStringLiteral("c-b"), QStringLiteral("Bamba"), QStringLiteral("+225 01 44"));
    ecran.client(QStringLiteral("c-m"), QStringLiteral("Magasin Ouest"), QStringLiteral("Standard 5"));
    ecran.ouvrir();
    QDialog *feuille = ecran.ouvrirClients();
    ASSERT_NE(feuille, nullptr);

    struct Cas
    {
        const char *nom;
        const char *saisie;
        QStringList lignes;
    };
    const QString aucun = QStringLiteral("client-aucun");
    const Cas cas[] = {
        // By name in character-code order: capitals before small letters.
        {"vide", "", {aucun, "client-c-b", "client-c-k", "client-c-m", "client-c-z", "client-c-a"}},
        {"minuscules contre majuscules", "kouassi", {aucun, "client-c-k"}},
        {"majuscules contre minuscules", "AWA", {aucun, "client-c-a"}},
        {"blancs autour", "  zoe  ", {aucun, "client-c-z"}},
        {"chiffres du telephone", "0707", {aucun, "client-c-k"}},
        {"chiffres de plusieurs telephones", "01", {aucun, "client-c-b", "client-c-a"}},
        {"milieu du numero", "30405", {aucun, "client-c-a"}},
        // The query is lowered, the phone is not: its capital no longer matches.
        {"lettres du telephone", "Standard", {aucun}},
        {"rien", "xyz", {aucun}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranChoix::taper(feuille, QString::fromUtf8(c.saisie));
        // The "Aucun client" row stays on top whatever is typed, even when no client matches.
        EXPECT_EQ(EcranChoix::lignes(feuille), c.lignes);
    }

    // Brings back all the rows, since the last search had left only "Aucun client".
    EcranChoix::taper(feuille, QString());
    EXPECT_EQ(EcranReferentiels::titre(EcranChoix::ligne(feuille, aucun)), QStringLiteral("Aucun client"));
    EXPECT_EQ(EcranReferentiels::titre(EcranChoix::ligne(feuille, QStringLiteral("client-c-k"))),
              QStringLiteral("KOUASSI Jean"));
    EXPECT_EQ(EcranReferentiels::sousTitre(EcranChoix::ligne(feuille, QStringLiteral("client-c-k"))),
              QStringLiteral("0707123456"));
    // A client without a phone has an empty subtitle rather than a placeholder.
    EXPECT_EQ(EcranReferentiels::sousTitre(EcranChoix::ligne(feuille, QStringLiteral("client-c-z"))), QString());
    auto *champ = feuille->findChild<QLineEdit *>(QStringLiteral("client-recherche"));
    EXPECT_EQ(champ->accessibleName(), QStringLiteral("Client (nom ou téléphone)"));
}

// The list is capped after sorting and filtering, and the "Aucun client" row comes on top of the
// cap.
TEST(ChoixPrixPanier, CentVingtClientsEnMontrentLesCinquantePremiersParNom)
{
    EcranChoix ecran;
    ecran.regles(false, true);
    std::vector<int> numeros(120);
    std::iota(numeros.begin(), numeros.end(), 1);
    // Shuffled so that insertion order cannot pass for name order; the fixed seed keeps the run
    // repeatable.
    std::shuffle(numeros.begin(), numeros.end(), std::mt19937(29));
    for (const int n : numeros)
        ecran.client(QStringLiteral("c-%1").arg(n, 3, 10, QLatin1Char('0')),
                     QStringLiteral("Client %1").arg(n, 3, 10, QLatin1Char('0')));
    // "Client 000" would sort first, so it would show up at once if deactivated clients were
    // listed or took a place under the cap.
    ecran.client(QStringLiteral("c-ancien"), QStringLiteral("Client 000"), std::nullopt, "desc");
    ecran.ouvrir();
    QDialog *feuille = ecran.ouvrirClients();
    ASSERT_NE(feuille, nullptr);

    QStringList attendues{QStringLiteral("client-aucun")};
    // Names are padded to three digits, so alphabetical order equals numeric order and the first
    // rows run from 001 up to the cap.
    for (int n = 1; n <= ListeClients::maximumAffiche; ++n)
        attendues << QStringLiteral("client-c-%1").arg(n, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(EcranChoix::lignes(feuille), attendues);

    // The cap counts the clients that pass the search, not those before it.
    EcranChoix::taper(feuille, QStringLiteral("client 1"));
    const QStringList trouvees = EcranChoix::lignes(feuille);
    // "client 1" matches 100 to 120, that is 21 clients, plus the "Aucun client" row. Numbers
    // below 100 start with a zero and do not match. All 21 lie beyond the first fifty names, so a
    // cap applied before the search would find none.
    ASSERT_EQ(trouvees.size(), 1 + 21);
    EXPECT_EQ(trouvees[1], QStringLiteral("client-c-100"));
    EXPECT_EQ(trouvees.back(), QStringLiteral("client-c-120"));
}

// Follows the stored client from never chosen, to chosen, to explicitly none.
TEST(ChoixPrixPanier, ChoisirUnClientPuisAucunStockeLeChoix)
{
    EcranChoix ecran;
    ecran.regles(false, true);
    ecran.client(QStringLiteral("c-1"), QStringLiteral("Awa Traore"));
    // The ampersand must be doubled on the chip, or Qt would take it for a shortcut mark; the name
    // in the database keeps a single one.
    ecran.client(QStringLiteral("c-2"), QStringLiteral("Bamba & fils"));
    ecran.ouvrir();
    EXPECT_EQ(ecran.puces(), QStringList{QStringLiteral("Client : aucun")});
    // Opening the strip writes nothing: the key is still missing, not empty.
    EXPECT_EQ(ecran.etat("panier_client_uuid"), absent);

    QDialog *feuille = ecran.ouvrirClients();
    ASSERT_NE(feuille, nullptr);
    ecran.choisir(feuille, QStringLiteral("client-c-2"));
    EXPECT_EQ(ecran.etat("panier_client_uuid"), QStringLiteral("c-2"));
    EXPECT_EQ(ecran.puces(), QStringList{QStringLiteral("Client : Bamba && fils")});

    // Dismissed: the client stays.
    feuille = ecran.ouvrirClients();
    ASSERT_NE(feuille, nullptr);
    // Typing before leaving checks that a search narrowed to one client does not select it.
    EcranChoix::taper(feuille, QStringLiteral("awa"));
    EcranChoix::renvoyer(feuille);
    EXPECT_EQ(ecran.etat("panier_client_uuid"), QStringLiteral("c-2"));
    EXPECT_EQ(ecran.puces(), QStringList{QStringLiteral("Client : Bamba && fils")});

    feuille = ecran.ouvrirClients();
    ASSERT_NE(feuille, nullptr);
    ecran.choisir(feuille, QStringLiteral("client-aucun"));
    EXPECT_EQ(ecran.etat("panier_client_uuid"), QString());
    EXPECT_EQ(ecran.puces(), QStringList{QStringLiteral("Client : aucun")});
}

// The client picker is a sheet resting on the bottom edge of the window and taking six tenths of
// its height.
TEST(ChoixPrixPanier, LaFeuilleDesClientsCouvreLeBasDeLaFenetre)
{
    EcranChoix ecran;
    ecran.regles(false, true);
    ecran.ouvrir();
    QDialog *feuille = ecran.ouvrirClients();
    ASSERT_NE(feuille, nullptr);
    const QRect fenetre = ecran.fenetre.geometry();
    // Multiplied before dividing, in whole numbers: a height of 805 gives 4830 / 10 = 483. The
    // sheet has to round the same way.
    EXPECT_EQ(feuille->height(), fenetre.height() * 6 / 10);
    // Compares the bottom edges in the same coordinates, so a sheet of the right height but placed
    // elsewhere fails.
    EXPECT_EQ(feuille->geometry().bottom(), fenetre.bottom());
    EXPECT_TRUE(feuille->isModal());
}

} // namespace
