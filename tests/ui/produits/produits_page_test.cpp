/*
 * Drives the products page as a user would and compares what its list shows with the rows put in
 * the local database. EcranProduits prepares the session and the currency, writes products
 * straight into the table, opens the page, types and clicks, then reads the lines back from the
 * list's model. Changes to the table reach an open page without a reload, so many checks follow a
 * write directly; the others wait in attendreQue for work that runs over later turns of the event
 * loop. SignauxModele records the model's signals, to prove that a change touches its own rows and
 * does not reset the list.
 */
#include "tests/ui/gestion/ecran_gestion.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/commun/interrupteur.h"
#include "tests/support/devises_essai.h"
#include "gestion/gestion_service.h"
#include "ui/listes/liste_produits.h"
#include "ui/produits/produits_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One line of the list as the model gives it: the two texts, the strike-through of an inactive
// product and the mark of a change not yet confirmed.
struct Ligne
{
    QString titre;
    QString sousTitre;
    bool barre;
    bool enAttente;

    // Compares all four fields, so one EXPECT_EQ on a vector of lines checks texts, marks, count
    // and order together.
    bool operator==(const Ligne &) const = default;
    // GoogleTest finds this function by argument type and uses it to print readable lines when a
    // comparison fails.
    friend void PrintTo(const Ligne &l, std::ostream *flux)
    {
        *flux << l.titre.toStdString() << " | " << l.sousTitre.toStdString() << (l.barre ? " barre" : "")
              << (l.enAttente ? " en attente" : "");
    }
};

// A session holding only the right to edit products, with the euro as base currency. The base
// class supplies the database, the session bench and the widget lookup.
struct EcranProduits : EcranGestion
{
    EcranProduits()
        : EcranGestion({droits::products_edit})
    {
        // The currency row and the company's base currency go in before a page is opened, as the
        // expected prices are written in euros. The condition "1" is true for every row, so the
        // update needs no company identifier.
        db().insererOuMettreAJour(db().devisesLocales(), eur);
        db().mettreAJour(db().societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("EUR")},
                         Condition{QStringLiteral("1"), {}});
    }
    // Writes the row directly, without the service, so the product carries no pending mark. Fields
    // left out of autres keep their defaults: no price and no stock show as 0,00 and 0.
    void produit(const char *uuid, const char *libelle, ProduitsLocauxCompanion autres = {})
    {
        db().inserer(db().produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle), std::move(autres)));
    }
    // Products inserted before this call are there for the page's first read; those inserted later
    // reach it as changes to the table.
    void ouvrir() { afficher(new ProduitsPage(banc.controleur())); }
    // Products "Article 000" to "Article <nombre - 1>", in one commit.
    void articles(int nombre)
    {
        // The transaction groups the inserts into a single commit. Identifiers are not padded but
        // labels are, to three digits: number 5 gives "a-5" and "Article 005". Label order
        // therefore equals number order up to 999; beyond that, "Article 1000" sorts before
        // "Article 101".
        db().transaction([&] {
            for (int i = 0; i < nombre; ++i)
                produit(QStringLiteral("a-%1").arg(i).toUtf8().constData(),
                        QStringLiteral("Article %1").arg(i, 3, 10, QLatin1Char('0')).toUtf8().constData());
        });
    }
    QListView *vue() const { return trouver<QListView>(QStringLiteral("liste")); }
    // The lines shown, top first; none while the empty text is shown.
    std::vector<Ligne> lignes() const
    {
        // Reads the model and not the painted area, so rows scrolled out of sight count too, but
        // rows of a page not yet fetched do not.
        std::vector<Ligne> resultat;
        QListView *liste = vue();
        if (!liste || !liste->isVisible())
            return resultat;
        for (int i = 0; i < liste->model()->rowCount(); ++i) {
            const QModelIndex index = liste->model()->index(i, 0);
            resultat.push_back({index.data().toString(), index.data(ListeProduits::sousTitreRole).toString(),
                                index.data(Qt::FontRole).value<QFont>().strikeOut(),
                                index.data(ListeProduits::enAttenteRole).toBool()});
        }
        return resultat;
    }
    std::vector<QString> titres() const
    {
        std::vector<QString> resultat;
        for (const Ligne &ligne : lignes())
            resultat.push_back(ligne.titre);
        return resultat;
    }
    // Gives an empty string both when the label does not exist and when it is hidden, so a test
    // can compare with QString() to say that the list is showing.
    QString texteVide() const
    {
        auto *vide = trouver<QLabel>(QStringLiteral("ecranVide"));
        return vide && vide->isVisible() ? vide->text() : QString();
    }
    void chercher(const QString &texte)
    {
        QLineEdit *recherche = trouver<QLineEdit>(QStringLiteral("recherche"));
        // Selecting everything and pressing Backspace empties the field through key events, so
        // each search starts from an empty text and not from the previous one.
        recherche->selectAll();
        QTest::keyClick(recherche, Qt::Key_Backspace);
        // One key at a time, accented letters included, as a person types.
        for (const QChar lettre : texte) {
            // The char form of keyClick suits ASCII only. A letter such as "è" is sent as the text
            // of an event with an unknown key, which is what the line edit inserts.
            if (lettre.unicode() < 0x80)
                QTest::keyClick(recherche, char(lettre.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, recherche, Qt::Key_unknown, QString(lettre), Qt::NoModifier);
        }
    }
    void basculerInactifs()
    {
        auto *bascule = trouver<Interrupteur>(QStringLiteral("inactifs"));
        // A failed ASSERT leaves only this helper, before the click; the calling test goes on and
        // fails on its own expectations.
        ASSERT_TRUE(attendreCliquable(bascule));
        QTest::mouseClick(bascule, Qt::LeftButton);
    }
};

} // namespace

// Opens the page on an empty table, so the same test covers the empty text, the arrival of the
// first products and the switch for inactive ones.
TEST(ProduitsPage, LesProduitsActifsParLibelleAvecPrixStockEtCodeBarre)
{
    EcranProduits ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.texteVide(), QStringLiteral("Aucun produit.\nCliquez sur + pour en ajouter."));
    EXPECT_EQ(ecran.trouver<QLineEdit>(QStringLiteral("recherche"))->placeholderText(),
              QStringLiteral("Rechercher un produit ou un code-barres"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("libelleInactifs"))->text(),
              QStringLiteral("Afficher les produits désactivés"));

    // Prices are in hundredths and stock in thousandths: 150050 shows as 1 500,50 and 1500 as 1,5,
    // while 42000 shows as 42 without decimals. Sucre goes in before Riz, so the expected order
    // can only come from the labels.
    ecran.produit("p-2", "Sucre", {.prixVenteMineur = 150050, .stockMilli = 1500});
    ecran.produit("p-1", "Riz", {.codebarre = QStringLiteral("6130000000011"), .prixVenteMineur = 350, .stockMilli = 42000});
    ecran.produit("p-3", "Ancien sel", {.statut = QStringLiteral("in")});

    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 2; }));
    // The separators in the amounts are narrow no-break spaces (U+202F); an ordinary space here
    // would make the comparison fail. A product without a barcode ends at its stock, with no
    // trailing dash.
    EXPECT_EQ(ecran.lignes(), (std::vector<Ligne>{
                                  {QStringLiteral("Riz"), QStringLiteral("3,50\u202F€  -  stock 42  -  6130000000011"), false, false},
                                  {QStringLiteral("Sucre"), QString::fromUtf8("1\u202f500,50\u202F€  -  stock 1,5"), false, false},
                              }));
    EXPECT_EQ(ecran.texteVide(), QString());

    // The inactive product shows, struck through, once asked for.
    ecran.basculerInactifs();
    EXPECT_TRUE(ecran.trouver<Interrupteur>(QStringLiteral("inactifs"))->isChecked());
    ASSERT_EQ(ecran.lignes().size(), 3u);
    // "Ancien sel" comes first by label: inactive products are sorted among the others and not put
    // at the end.
    EXPECT_EQ(ecran.lignes()[0], (Ligne{QStringLiteral("Ancien sel"), QStringLiteral("0,00\u202F€  -  stock 0"), true, false}));
    ecran.basculerInactifs();
    EXPECT_EQ(ecran.titres(), (std::vector<QString>{QStringLiteral("Riz"), QStringLiteral("Sucre")}));
}

// Shows that a search ignores case and outer blanks, keeps accents, and reads labels and barcodes
// alike.
TEST(ProduitsPage, LaRechercheLitLeLibelleEtLeCodeBarreSansCasse)
{
    EcranProduits ecran;
    ecran.produit("p-1", "Café moulu", {.codebarre = QStringLiteral("6130000000011")});
    ecran.produit("p-2", "Crème fraîche", {.codebarre = QStringLiteral("3017620422003")});
    ecran.produit("p-3", "Sucre CAFÉ", {});
    // Matches "café" but is inactive, so it must stay out of the results until the switch is
    // turned on at the end.
    ecran.produit("p-4", "Café vert", {.statut = QStringLiteral("in")});
    ecran.ouvrir();

    struct Cas
    {
        const char *nom;
        QString recherche;
        std::vector<QString> attendus;
    };
    // The cases run in order on one page. "76204" is found inside 3017620422003, which shows that
    // a barcode matches from its middle too. Blanks alone count as no search and bring back the
    // three active products.
    const Cas cas[] = {
        {"majuscules et accents", QStringLiteral("  CAFÉ "), {QStringLiteral("Café moulu"), QStringLiteral("Sucre CAFÉ")}},
        // Typing on narrows the last result.
        {"une lettre de plus", QStringLiteral("café m"), {QStringLiteral("Café moulu")}},
        {"chiffres d'un code-barres seulement", QStringLiteral("76204"), {QStringLiteral("Crème fraîche")}},
        {"rien ne correspond", QStringLiteral("xyz"), {}},
        {"blancs seuls", QStringLiteral("   "),
         {QStringLiteral("Café moulu"), QStringLiteral("Crème fraîche"), QStringLiteral("Sucre CAFÉ")}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ecran.chercher(c.recherche);
        EXPECT_EQ(ecran.titres(), c.attendus);
        // The empty text must show exactly when no product is expected; a list and an empty text
        // together, or neither, would fail.
        EXPECT_EQ(ecran.texteVide().isEmpty(), !c.attendus.empty());
    }

    // The typed text has to survive the switch: the inactive product that matches joins the
    // results, in label order, and "Crème fraîche" stays out.
    ecran.chercher(QStringLiteral("café"));
    ecran.basculerInactifs();
    EXPECT_EQ(ecran.titres(), (std::vector<QString>{QStringLiteral("Café moulu"), QStringLiteral("Café vert"),
                                                    QStringLiteral("Sucre CAFÉ")}));
}

// Follows one product from an edit made through the service to its confirmation, with a second
// product as a witness that must never be marked.
TEST(ProduitsPage, LaPastilleSuitLaModificationJusquALaConfirmation)
{
    EcranProduits ecran;
    ecran.produit("11111111-1111-4111-8111-111111111111", "Riz");
    ecran.produit("22222222-2222-4222-8222-222222222222", "Sucre");
    ecran.ouvrir();
    ASSERT_EQ(ecran.lignes().size(), 2u);
    EXPECT_FALSE(ecran.lignes()[0].enAttente);

    // Goes through the service, unlike produit(), which writes the table directly. The new label
    // shows at once, with the pending mark beside it.
    ecran.gestion().modifierProduit(QStringLiteral("22222222-2222-4222-8222-222222222222"), {{"libelle", "Sucre roux"}});

    // The size is tested first, so that index 1 is read only when both lines are there.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 2 && ecran.lignes()[1].enAttente; }));
    EXPECT_EQ(ecran.lignes()[1].titre, QStringLiteral("Sucre roux"));
    EXPECT_FALSE(ecran.lignes()[0].enAttente);

    ecran.confirmerEnvoi();
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.lignes().empty() && !ecran.lignes()[1].enAttente; }));
    // Confirmation takes away the mark alone; the edited label stays.
    EXPECT_EQ(ecran.titres(), (std::vector<QString>{QStringLiteral("Riz"), QStringLiteral("Sucre roux")}));
}

namespace {

// Every signal a model sends about its rows, counted.
struct SignauxModele
{
    explicit SignauxModele(QAbstractItemModel *modele)
        : reinitialisations(modele, &QAbstractItemModel::modelReset)
        , insertions(modele, &QAbstractItemModel::rowsInserted)
        , suppressions(modele, &QAbstractItemModel::rowsRemoved)
        , changements(modele, &QAbstractItemModel::dataChanged)
    {
    }
    // The first and last row of each signal of that spy.
    static std::vector<std::pair<int, int>> rangs(const QSignalSpy &espion)
    {
        std::vector<std::pair<int, int>> resultat;
        for (const auto &arguments : espion) {
            if (arguments.at(0).canConvert<QModelIndex>() && arguments.at(1).canConvert<QModelIndex>())
                resultat.emplace_back(arguments.at(0).toModelIndex().row(), arguments.at(1).toModelIndex().row());
            else
                resultat.emplace_back(arguments.at(1).toInt(), arguments.at(2).toInt());
        }
        return resultat;
    }
    // Empties the four spies together, so that what is read next belongs to the next change alone.
    void vider()
    {
        reinitialisations.clear();
        insertions.clear();
        suppressions.clear();
        changements.clear();
    }

    QSignalSpy reinitialisations;
    QSignalSpy insertions;
    QSignalSpy suppressions;
    QSignalSpy changements;
};

using Rangs = std::vector<std::pair<int, int>>;

} // namespace

// Reads 250 products page by page, with the view itself asking for more rows as it is scrolled.
TEST(ProduitsPage, LaListeLitUnePageDeProduitsPuisLaSuivanteAuDefilement)
{
    EcranProduits ecran;
    ecran.articles(250);
    ecran.ouvrir();
    QListView *vue = ecran.vue();
    ASSERT_NE(vue, nullptr);
    // The view asks for more only while its last row shows.
    ASSERT_TRUE(BancSession::attendreQue([&] { return vue->model()->rowCount() == ListeProduits::taillePage; }));
    EXPECT_TRUE(vue->model()->canFetchMore({}));

    // The bottom is that of the rows read so far, so each further page takes its own scroll and
    // its own wait.
    vue->scrollToBottom();
    ASSERT_TRUE(BancSession::attendreQue([&] { return vue->model()->rowCount() == 2 * ListeProduits::taillePage; }));
    vue->scrollToBottom();
    ASSERT_TRUE(BancSession::attendreQue([&] { return vue->model()->rowCount() == 250; }));
    // Once the last row is read the model must say so, or the view would go on asking.
    EXPECT_FALSE(vue->model()->canFetchMore({}));

    std::vector<QString> attendus;
    for (int i = 0; i < 250; ++i)
        attendus.push_back(QStringLiteral("Article %1").arg(i, 3, 10, QLatin1Char('0')));
    // Comparing every label in order catches a row skipped or repeated where two pages meet.
    EXPECT_EQ(ecran.titres(), attendus);
}

// Applies one change at a time to a list read only in part, and checks which rows each one
// signals. There is no wait after a write: the model is expected to have followed it by the time
// the call returns.
TEST(ProduitsPage, UnChangementNeToucheQueLesLignesDuProduitChange)
{
    EcranProduits ecran;
    ecran.articles(150);
    ecran.ouvrir();
    QAbstractItemModel *modele = ecran.vue()->model();
    ASSERT_EQ(modele->rowCount(), ListeProduits::taillePage);
    SignauxModele signaux(modele);
    const auto &table = ecran.db().produitsLocaux();
    // Clears the spies before the write and not after it, as the signals are sent during the
    // update.
    auto modifier = [&](const char *uuid, ProduitsLocauxCompanion valeurs) {
        signaux.vider();
        ecran.db().mettreAJour(table, valeurs, table.uuid().egal(QString::fromUtf8(uuid)));
    };

    // A new price: its own line changes in place.
    modifier("a-5", {.prixVenteMineur = 990});
    EXPECT_EQ(SignauxModele::rangs(signaux.changements), (Rangs{{5, 5}}));
    EXPECT_EQ(modele->index(5, 0).data(ListeProduits::sousTitreRole).toString(), QStringLiteral("9,90\u202F€  -  stock 0"));
    EXPECT_TRUE(signaux.insertions.isEmpty() && signaux.suppressions.isEmpty());

    // A new label moves it: out of its place, into its new one.
    modifier("a-5", {.libelle = QStringLiteral("Article 010b")});
    // The removal comes first, so the insertion row is counted without the old line. With "Article
    // 005" gone, "Article 010" is at row 9 and "Article 010b" goes in at row 10.
    EXPECT_EQ(SignauxModele::rangs(signaux.suppressions), (Rangs{{5, 5}}));
    EXPECT_EQ(SignauxModele::rangs(signaux.insertions), (Rangs{{10, 10}}));
    EXPECT_EQ(ecran.titres()[10], QStringLiteral("Article 010b"));

    // A new product appears in label order; one past the rows read waits
    // for its page.
    signaux.vider();
    ecran.produit("n-1", "Article 000a");
    ecran.produit("n-2", "Article 140a");
    // "Article 000a" lands just after "Article 000", at row 1. "Article 140a" sorts after the last
    // row read and must send no signal, which is why the count grows by one and not by two.
    EXPECT_EQ(SignauxModele::rangs(signaux.insertions), (Rangs{{1, 1}}));
    EXPECT_EQ(ecran.titres()[1], QStringLiteral("Article 000a"));
    EXPECT_EQ(modele->rowCount(), ListeProduits::taillePage + 1);

    // Deactivated, it leaves the list of the active ones.
    modifier("a-0", {.statut = QStringLiteral("in")});
    EXPECT_EQ(SignauxModele::rangs(signaux.suppressions), (Rangs{{0, 0}}));
    EXPECT_EQ(ecran.titres().front(), QStringLiteral("Article 000a"));

    // A reset would make the view lose its scroll position and selection, so none of the changes
    // above may cause one.
    EXPECT_TRUE(signaux.reinitialisations.isEmpty());
    // Reads the remaining pages by hand. "Article 140a" must turn up once, and the total is 150
    // articles plus 2 added less 1 deactivated, so 151.
    while (modele->canFetchMore({}))
        modele->fetchMore({});
    const std::vector<QString> titres = ecran.titres();
    EXPECT_EQ(std::count(titres.begin(), titres.end(), QStringLiteral("Article 140a")), 1);
    EXPECT_EQ(modele->rowCount(), 151);
}

// Covers a search that one fetch cannot finish: it has to carry on over later turns, both to reach
// a late match and to conclude that there is none.
TEST(ProduitsPage, UneRechercheQuePeuDeProduitsPassentSePoursuitEntreLesTours)
{
    EcranProduits ecran;
    // More index entries than one fetch walks, the match at the very end.
    ecran.articles(ListeProduits::parcoursParLecture + 50);
    ecran.produit("z", "Zèbre en peluche");
    ecran.ouvrir();

    ecran.chercher(QStringLiteral("ZÈBRE"));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.titres().size() == 1; }));
    EXPECT_EQ(ecran.titres(), std::vector<QString>{QStringLiteral("Zèbre en peluche")});
    EXPECT_EQ(ecran.texteVide(), QString());

    ecran.chercher(QStringLiteral("girafe"));
    // Waits for the walk to end before looking at the empty text, since "no product" is only known
    // once nothing is left to read.
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.vue()->model()->canFetchMore({}); }));
    EXPECT_EQ(ecran.texteVide(), QStringLiteral("Aucun produit.\nCliquez sur + pour en ajouter."));
}

// The search reads the till's search index: whatever its length, the first
// matches are shown in the keystroke's own turn, far down the labels too, and
// they follow the changes of the products.
TEST(ProduitsPage, UneRechercheMontreSesPremieresLignesDansLeTourDeLaFrappe)
{
    EcranProduits ecran;
    ecran.articles(ListeProduits::parcoursParLecture + 50);
    ecran.produit("z", "Zèbre en peluche");
    ecran.produit("y", "Yack", {.codebarre = QStringLiteral("ZE-1")});
    // Inactive, so absent from the results below until the switch is turned on in the last step.
    ecran.produit("x", "Zèbre rayé", {.statut = QStringLiteral("in")});
    ecran.ouvrir();
    QStringList instructions;
    // Keeps the statements that use the full-text index. Those starting with EXPLAIN are left out
    // because the loop below runs such statements while it walks this same list.
    ecran.db().connexion().definirTrace([&](const QString &sql) {
        if (sql.contains(QStringLiteral(" MATCH ")) && !sql.startsWith(QStringLiteral("EXPLAIN")))
            instructions << sql;
    });

    // Case is ignored but accents are not: "zè" finds only the label, "ZE" only the barcode ZE-1,
    // and "z" finds both. "4049" needs an article of that number, so parcoursParLecture has to be
    // at least 4000.
    const struct
    {
        const char *texte;
        std::vector<QString> attendus;
    } frappes[] = {
        {"z", {QStringLiteral("Yack"), QStringLiteral("Zèbre en peluche")}},
        {"zè", {QStringLiteral("Zèbre en peluche")}},
        {"ZE", {QStringLiteral("Yack")}},
        {"ZÈB", {QStringLiteral("Zèbre en peluche")}},
        {"zèbre en", {QStringLiteral("Zèbre en peluche")}},
        {"4049", {QStringLiteral("Article 4049")}},
    };
    for (const auto &frappe : frappes) {
        SCOPED_TRACE(frappe.texte);
        ecran.chercher(QString::fromUtf8(frappe.texte));
        // Read straight after the last key with no wait, which is what proves that the lines come
        // in the keystroke's own turn.
        EXPECT_EQ(ecran.titres(), frappe.attendus);
    }
    // Without a captured statement the plan checks below would pass without checking anything.
    ASSERT_FALSE(instructions.isEmpty());
    for (const QString &sql : instructions) {
        QStringList plan;
        // The plan does not hang on the values: nulls stand for the four.
        for (const auto &ligne : ecran.db().requeteSql(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, ArgumentsSql(4)))
            plan << std::get<QString>(ligne.valeurs().at(3));
        SCOPED_TRACE(plan.join(QLatin1Char('\n')).toStdString());
        for (const QString &etape : plan) {
            // Accepts index lookups, the full-text table and the heading of the subquery. A plain
            // scan of a table matches none of these and fails, as its cost would grow with the
            // number of products.
            EXPECT_TRUE(etape.startsWith(QStringLiteral("SEARCH")) || etape.contains(QStringLiteral("VIRTUAL TABLE INDEX"))
                        || etape.endsWith(QStringLiteral("SUBQUERY 1")))
                << etape.toStdString();
            // A temporary B-tree means that SQLite sorts, and so reads every match before it can
            // give the first one.
            EXPECT_FALSE(etape.contains(QStringLiteral("TEMP B-TREE"))) << etape.toStdString();
        }
    }
    // The callback refers to a local list that is destroyed before ecran, so it is removed once
    // the plans are read.
    ecran.db().connexion().definirTrace({});

    // The index holds no punctuation: it finds every "e", which the walk
    // checks over the next turns.
    ecran.chercher(QStringLiteral("e-"));
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.titres().empty(); }));
    EXPECT_EQ(ecran.titres(), std::vector<QString>{QStringLiteral("Yack")});

    // With this search left in place, a renamed product must enter the results, in label order,
    // and another must leave them, without a further keystroke.
    ecran.chercher(QStringLiteral("zè"));
    const auto &produits = ecran.db().produitsLocaux();
    ecran.db().mettreAJour(produits, ProduitsLocauxCompanion{.libelle = QStringLiteral("Zèbre bleu")},
                           produits.uuid().egal(QStringLiteral("a-7")));
    EXPECT_EQ(ecran.titres(), (std::vector<QString>{QStringLiteral("Zèbre bleu"), QStringLiteral("Zèbre en peluche")}));
    ecran.db().mettreAJour(produits, ProduitsLocauxCompanion{.libelle = QStringLiteral("Lion")},
                           produits.uuid().egal(QStringLiteral("z")));
    EXPECT_EQ(ecran.titres(), std::vector<QString>{QStringLiteral("Zèbre bleu")});
    // The switch keeps the search, and the inactive "Zèbre rayé" joins the list. This result is
    // waited for, unlike the two before it.
    ecran.basculerInactifs();
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.titres().size() == 2; }));
    EXPECT_EQ(ecran.titres(), (std::vector<QString>{QStringLiteral("Zèbre bleu"), QStringLiteral("Zèbre rayé")}));
}

// Clears the table in one call instead of product by product, then adds a product to check that
// the list comes back in place of the empty text.
TEST(ProduitsPage, UneTableVideeDUnCoupMontreLEcranVide)
{
    EcranProduits ecran;
    ecran.articles(3);
    ecran.ouvrir();
    ASSERT_EQ(ecran.titres().size(), 3u);

    ecran.db().supprimerTout(ecran.db().produitsLocaux());
    EXPECT_EQ(ecran.texteVide(), QStringLiteral("Aucun produit.\nCliquez sur + pour en ajouter."));
    ecran.produit("p-1", "Riz");
    EXPECT_EQ(ecran.titres(), std::vector<QString>{QStringLiteral("Riz")});
}
