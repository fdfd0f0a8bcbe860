/*
 * Runs the audit page on a test screen against a scripted server and reads the result back from
 * its widgets by object name. The server handler returns whatever reponseServeur holds when a
 * request arrives, so a test calls repondre or couper before it opens, reloads or retries. Opening
 * does not wait for the reply; lignes does, then turns the visible rows into plain values to
 * compare. The tests go through online display, filtering without requests, the stored copy when
 * offline, and failure followed by a retry.
 */
#include "ui/audit/journal_audit_page.h"

#include "tests/support/attendre_que.h"
#include "tests/support/fuseau_paris.h"
#include "tests/ui/synchro/ecran_synchro.h"

#include "data/app_database.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/icones.h"
#include "sync/gestion_avancee.h"
#include "ui/commun/chargeur_en_ligne.h"
#include "ui/commun/interrupteur.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Used bare for the stored copy and for counting requests; the server's handler needs it with
// "/api/v1" in front.
const QString chemin = QStringLiteral("/gestion/audit");

// One of each kind the screen tells apart, in the server's order.
Json journal()
{
    // The statuses surround the limit of 400, so the failure filter must keep exactly the third
    // and fifth entries. Three entries are POST but only one of them lacks a route, which makes a
    // search for the method tell the action apart from the raw field.
    return {{"entrees",
             {{{"date", "2026-03-05T09:00:00Z"}, {"utilisateur", "Awa"}, {"methode", "POST"},
               {"route", "Vente créée"}, {"chemin", "/ventes"}, {"statut_http", 201}},
              {{"date", "pas une date"}, {"utilisateur", "Yao"}, {"methode", "POST"}, {"route", nullptr},
               {"chemin", "/stocks/ajuster"}, {"statut_http", 399}},
              {{"date", "2026-03-05T16:45:00+00:00"}, {"utilisateur", "Awa"}, {"methode", "DELETE"}, {"route", ""},
               {"chemin", "/produits/7"}, {"statut_http", 400}},
              {{"date", "2026-03-04T23:30:00Z"}, {"utilisateur", "Élodie"}, {"methode", "GET"},
               {"route", "Rapports"}, {"chemin", "/rapports/ventes"}, {"statut_http", nullptr}},
              {{"date", "2026-03-05T08:00:00Z"}, {"utilisateur", "<i>Yao</i>"}, {"methode", "POST"},
               {"route", "<b>Remise</b>"}, {"chemin", "/remises"}, {"statut_http", 500}}}}};
}

// A row as the user reads it: icon, title, subtitle, status and its colour.
struct Ligne
{
    QString titre;
    QString sousTitre;
    bool iconeRouge;
    // "-" when the row has no status label, in which case roleStatut is empty too.
    QString statut;
    QString roleStatut;

    // Lets whole vectors of rows be compared at once, order included.
    bool operator==(const Ligne &) const = default;
    // GoogleTest finds this by argument-dependent lookup and uses it to print each row of a failed
    // comparison instead of its raw bytes.
    friend void PrintTo(const Ligne &l, std::ostream *os)
    {
        *os << (l.iconeRouge ? "[rouge] " : "[vert] ") << l.titre.toStdString() << " / " << l.sousTitre.toStdString()
            << " / " << l.statut.toStdString() << ' ' << l.roleStatut.toStdString();
    }
};

class JournalAuditEcran : public FuseauParis
{
protected:
    void SetUp() override
    {
        // The base goes first so that the screen is created with the fixture's time zone already
        // set up; TearDown undoes the two in the opposite order.
        FuseauParis::SetUp();
        ecran = std::make_unique<EcranSynchro>();
        // The answer the test set last, for every read that follows.
        banc().serveur.repondreSelon("GET", QStringLiteral("/api/v1") + chemin,
                                     [this](const RequeteRecue &) { return reponseServeur; });
    }
    void TearDown() override
    {
        ecran.reset();
        FuseauParis::TearDown();
    }

    BancSession &banc() { return ecran->banc; }
    void repondre(const Json &reponse) { reponseServeur = ReponseEssai::json(200, reponse); }
    void couper() { reponseServeur = ReponseEssai{.couper = true}; }

    // Returns before the reply is shown. Callers must go through lignes or wait themselves before
    // reading the widgets.
    JournalAuditPage *ouvrir()
    {
        auto *page = new JournalAuditPage(banc().controleur());
        ecran->afficher(page);
        return page;
    }
    // Once the page shows a reply (its content is shown a turn after it is
    // placed): its rows as read.
    std::vector<Ligne> lignes(JournalAuditPage *page)
    {
        // The count label stands for a reply on display. This is an EXPECT, so on a timeout the
        // failure is recorded and the function still returns the rows it finds.
        EXPECT_TRUE(attendreQue([&] { return element<QLabel>(page, "audit-compte") != nullptr; }, "une réponse montrée"));
        std::vector<Ligne> vues;
        // The reference icon must be drawn with the same shape, size and colour as the page's own.
        // If the page changed its size, for example, every row would read as not red.
        const QPixmap rouge = icones::dessin(icones::Forme::erreur, 22, QColor::fromRgba(couleurs::rouge));
        for (QWidget *rang : page->findChildren<QWidget *>(QStringLiteral("entreeAudit"))) {
            // Rows that are hidden and rows that are gone count alike, so the tests don't depend
            // on how the page filters.
            if (!rang->isVisibleTo(page))
                continue;
            // The status label may be missing, so it is checked for null below. The title,
            // subtitle and icon labels are required in each row.
            const QLabel *statut = rang->findChild<QLabel *>(QStringLiteral("statut"));
            vues.push_back({rang->findChild<QLabel *>(QStringLiteral("titre"))->text(),
                            rang->findChild<QLabel *>(QStringLiteral("sousTitre"))->text(),
                            rang->findChild<QLabel *>(QStringLiteral("icone"))->pixmap().toImage() == rouge.toImage(),
                            statut ? statut->text() : QStringLiteral("-"),
                            statut ? statut->property("role").toString() : QString()});
            if (statut) {
                EXPECT_TRUE(statut->font().bold()) << statut->text().toStdString();
            }
        }
        return vues;
    }
    static std::vector<QString> titres(const std::vector<Ligne> &vues)
    {
        std::vector<QString> resultat;
        for (const Ligne &vue : vues)
            resultat.push_back(vue.titre);
        return resultat;
    }
    template<class W>
    static W *element(JournalAuditPage *page, const char *nom)
    {
        // Several widgets can share a name, so the first one visible within the page is taken.
        // isVisibleTo stops at the page and doesn't ask whether the window itself is shown. The
        // null result is what tests use to assert that something is not displayed.
        for (W *trouve : page->findChildren<W *>(QLatin1StringView(nom)))
            if (trouve->isVisibleTo(page))
                return trouve;
        return nullptr;
    }
    static QString texte(JournalAuditPage *page, const char *nom)
    {
        const QLabel *label = element<QLabel>(page, nom);
        // A missing label and an empty one both compare equal to QString(); a test that must tell
        // them apart calls element instead.
        return label ? label->text() : QString();
    }
    static void rechercher(JournalAuditPage *page, const QString &texte)
    {
        QLineEdit *champ = element<QLineEdit>(page, "audit-recherche");
        // A fatal assertion leaves only this helper, and the calling test carries on.
        ASSERT_NE(champ, nullptr);
        // Typing adds to what is there, so the previous search has to go first. With an empty text
        // the field is simply left cleared.
        champ->clear();
        QTest::keyClicks(champ, texte);
    }
    // Flips the switch rather than setting it, so callers keep track of its state.
    static void basculerEchecs(JournalAuditPage *page)
    {
        Interrupteur *bascule = element<Interrupteur>(page, "audit-echecs");
        ASSERT_NE(bascule, nullptr);
        QTest::mouseClick(bascule, Qt::LeftButton);
    }

    std::unique_ptr<EcranSynchro> ecran;
    // Until a test scripts an answer each read gets this 404, so a forgotten repondre shows up as
    // a failed read.
    ReponseEssai reponseServeur = ReponseEssai::json(404, {{"message", "non scripté"}});
};

} // namespace

TEST_F(JournalAuditEcran, EnLigneChaqueEntreeMontreSonActionSonAuteurSonHeureEtSonStatut)
{
    repondre(journal());
    JournalAuditPage *page = ouvrir();
    EXPECT_EQ(page->findChild<QWidget *>(QStringLiteral("barreTitre"))->findChild<QLabel *>(QStringLiteral("titre"))->text(),
              QStringLiteral("Journal d'audit"));
    // The day and time are those of Paris: 16:45 UTC reads 17:45 and 23:30 UTC on 4 March reads
    // 00:30 on the 5th. The red icon and the "erreur" role go together from 400 up.
    const std::vector<Ligne> attendues = {
        {"Vente créée", "Awa · 05/03/2026 10:00", false, "201", "succes"},
        // Unreadable date: nothing after the dot; 399 is still a success.
        {"POST /stocks/ajuster", "Yao · ", false, "399", "succes"},
        // An empty route falls back on the method and path.
        {"DELETE /produits/7", "Awa · 05/03/2026 17:45", true, "400", "erreur"},
        // UTC late at night is the next day here; no status, no number.
        {"Rapports", "Élodie · 05/03/2026 00:30", false, "-", ""},
        // The server's markup is shown as it came.
        {"<b>Remise</b>", "<i>Yao</i> · 05/03/2026 09:00", true, "500", "erreur"},
    };
    EXPECT_EQ(lignes(page), attendues);
    // text() returns the markup unchanged even when a label renders it, so the row comparison
    // above can't notice. With the default text format QLabel would detect "<b>Remise</b>" as rich
    // text and show it in bold.
    for (QWidget *rang : page->findChildren<QWidget *>(QStringLiteral("entreeAudit")))
        for (const QLabel *label : rang->findChildren<QLabel *>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    EXPECT_EQ(texte(page, "audit-compte"), QStringLiteral("5 / 5"));
    EXPECT_EQ(element<QLabel>(page, "aucuneAction"), nullptr);
    EXPECT_EQ(element<QLabel>(page, "bandeHorsLigne"), nullptr);
    EXPECT_EQ(element<QLineEdit>(page, "audit-recherche")->placeholderText(), QStringLiteral("Utilisateur ou action"));
    EXPECT_EQ(texte(page, "libelleEchecs"), QStringLiteral("Seulement les actions en échec"));

    // One read without parameters: the server is asked for the whole journal and the page does the
    // filtering.
    const auto lectures = banc().requetesVers(chemin);
    ASSERT_EQ(lectures.size(), 1u);
    EXPECT_EQ(lectures[0].methode, "GET");
    EXPECT_TRUE(lectures[0].query.isEmpty());
}

TEST_F(JournalAuditEcran, LesFiltresTriEntSurLePosteSansRequeteEtSurviventAuRechargement)
{
    repondre(journal());
    JournalAuditPage *page = ouvrir();
    ASSERT_EQ(lignes(page).size(), 5u);

    struct Cas
    {
        const char *nom;
        QString recherche;
        // The state wanted for the row, not a click to make.
        bool echecs;
        std::vector<QString> titres;
        const char *compte;
    };
    // "RAPPORTS/ven" can match only the path, since that entry's action is "Rapports". "/ventes"
    // is found in two entries, but one has status 201 and the other none, so adding the failure
    // filter leaves nothing.
    const Cas cas[] = {
        {"espaces seuls", QStringLiteral("   "), false,
         {"Vente créée", "POST /stocks/ajuster", "DELETE /produits/7", "Rapports", "<b>Remise</b>"}, "5 / 5"},
        // The route hides the method of the other POSTs.
        {"méthode en capitales", QStringLiteral("POST"), false, {"POST /stocks/ajuster"}, "1 / 5"},
        {"chemin seul d'une entrée à route", QStringLiteral("RAPPORTS/ven"), false, {"Rapports"}, "1 / 5"},
        {"échecs seuls: ni 399 ni sans statut", QString(), true, {"DELETE /produits/7", "<b>Remise</b>"}, "2 / 5"},
        {"échecs d'un auteur", QStringLiteral("awa"), true, {"DELETE /produits/7"}, "1 / 5"},
        {"rien ne passe", QStringLiteral("/ventes"), true, {}, "0 / 5"},
    };
    // One page serves all rows and its switch keeps its position, so a click is made only when the
    // wanted state changes.
    bool echecs = false;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        rechercher(page, c.recherche);
        if (c.echecs != echecs) {
            basculerEchecs(page);
            echecs = c.echecs;
        }
        EXPECT_EQ(element<Interrupteur>(page, "audit-echecs")->isChecked(), c.echecs);
        EXPECT_EQ(titres(lignes(page)), c.titres);
        EXPECT_EQ(texte(page, "audit-compte"), QString::fromLatin1(c.compte));
        // The empty message must appear with zero rows and only then; texte gives QString() when
        // the label is not shown.
        EXPECT_EQ(texte(page, "aucuneAction"), c.titres.empty() ? QStringLiteral("Aucune action.") : QString());
    }
    EXPECT_EQ(banc().requetesVers(chemin).size(), 1u) << "filtering sends nothing";

    // A reload: the search and the switch stay, over the new reply.
    Json suivant = journal();
    // The new entry is Awa's, has no route and carries 409, so it passes both filters and its
    // title is built from method and path.
    suivant["entrees"].push_back({{"utilisateur", "Awa"}, {"methode", "PUT"}, {"chemin", "/ventes/9"},
                                  {"statut_http", 409}});
    repondre(suivant);
    // The last row left the switch on, so this search over the old reply gives "1 / 5".
    rechercher(page, QStringLiteral("awa"));
    QToolButton *actualiser = page->findChild<QToolButton *>(QStringLiteral("actualiser"));
    ASSERT_NE(actualiser, nullptr);
    QTest::mouseClick(actualiser, Qt::LeftButton);
    // The request is counted before its reply is drawn, so the wait also needs the new count. Of
    // six entries, Awa's 400 and 409 pass, hence "2 / 6".
    ASSERT_TRUE(attendreQue([&] { return banc().requetesVers(chemin).size() == 2 && texte(page, "audit-compte") == "2 / 6"; },
                            "la nouvelle réponse filtrée"));
    EXPECT_EQ(element<QLineEdit>(page, "audit-recherche")->text(), QStringLiteral("awa"));
    EXPECT_TRUE(element<Interrupteur>(page, "audit-echecs")->isChecked());
    EXPECT_EQ(titres(lignes(page)), (std::vector<QString>{"DELETE /produits/7", "PUT /ventes/9"}));
}

TEST_F(JournalAuditEcran, HorsLigneLaCopieGardeeSAfficheSousSaBandeEtSeFiltre)
{
    // Stores the copy directly, without any online read, under a fixed clock whose date the band
    // must show.
    GestionAvancee(*banc().controleur().db(), [] { return QDateTime(QDate(2026, 3, 5), QTime(18, 0)); },
                   [] { return QStringLiteral("u"); })
        .memoriser(chemin, std::nullopt, journal());
    couper();
    JournalAuditPage *page = ouvrir();
    EXPECT_EQ(lignes(page).size(), 5u);
    // Taken once the page is displayed, without assuming how many attempts an offline opening
    // makes; filtering must leave the number unchanged.
    const size_t lectures = banc().requetesVers(chemin).size();
    EXPECT_EQ(texte(page, "bandeHorsLigne"), QStringLiteral("Hors ligne — données du 05/03/2026"));
    EXPECT_EQ(texte(page, "audit-compte"), QStringLiteral("5 / 5"));
    basculerEchecs(page);
    EXPECT_EQ(titres(lignes(page)), (std::vector<QString>{"DELETE /produits/7", "<b>Remise</b>"}));
    EXPECT_EQ(texte(page, "audit-compte"), QStringLiteral("2 / 5"));
    EXPECT_EQ(banc().requetesVers(chemin).size(), lectures);
}

TEST_F(JournalAuditEcran, UneLectureEnLigneGardeSaCopiePourLaCoupureSuivante)
{
    repondre(journal());
    ASSERT_EQ(lignes(ouvrir()).size(), 5u);
    couper();
    // A second page on the same session, so its rows can come only from the copy kept by the first
    // one's read.
    JournalAuditPage *page = ouvrir();
    EXPECT_EQ(lignes(page).size(), 5u);
    // No clock is fixed in this test, so the date in the band is left out of the comparison.
    EXPECT_TRUE(texte(page, "bandeHorsLigne").startsWith(QStringLiteral("Hors ligne — données du ")));
}

TEST_F(JournalAuditEcran, SansCopieLEchecSeDitEtReessayerRelit)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai reponse;
        const char *message;
    };
    // The first read that works keeps its copy: the refusal that follows
    // still shows the server's message, never that copy.
    const Cas cas[] = {
        {"réseau coupé", ReponseEssai{.couper = true}, "Une connexion Internet est nécessaire pour cet écran."},
        {"refus du serveur", ReponseEssai::json(403, {{"message", "Accès au journal refusé."}}),
         "Accès au journal refusé."},
    };
    // The order of the cases matters. All of them share one session, and the first retry that
    // succeeds leaves a copy; a network cut placed after it would show that copy instead of the
    // failure message.
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        reponseServeur = c.reponse;
        JournalAuditPage *page = ouvrir();
        ASSERT_TRUE(attendreQue([&] { return element<QPushButton>(page, "reessayer") != nullptr; }, "Réessayer"));
        EXPECT_EQ(texte(page, "messageEchec"), QString::fromUtf8(c.message));
        // The search field belongs to the displayed reply, so a failed first read must not show
        // it.
        EXPECT_EQ(element<QLineEdit>(page, "audit-recherche"), nullptr);

        // Must come before the click, since the retry takes whatever answer is set when its
        // request arrives.
        repondre(journal());
        QTest::mouseClick(element<QPushButton>(page, "reessayer"), Qt::LeftButton);
        EXPECT_EQ(lignes(page).size(), 5u);
        EXPECT_EQ(element<QLabel>(page, "bandeHorsLigne"), nullptr);
    }
}
