#include "gestion/droits.h"
#include "tests/ui/caisse_brouillard/ecran_brouillard.h"

#include "tests/ui/navigation/ecran_menu.h"

#include "data/app_database.h"
#include "ui/caisse/brouillard_caisse_page.h"
#include "ui/caisse/entree_journee.h"
#include "ui/caisse/icones_brouillard.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/icones.h"
#include "tests/support/impression.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/menu_lateral.h"
#include "socle/theme/orvantis_theme.h"

#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString indisponible = QStringLiteral(
    "Ces données ne sont pas (encore) sur cet appareil : connectez-vous une fois pour les charger, ou votre groupe de "
    "droits n'y donne pas accès.");
// Expected titles such as 03/03/2026 are written out by hand, so moving this date means changing
// them as well.
const QDate jour(2026, 3, 3);

// Without a zone argument, QDateTime takes the time as local time.
QDateTime le(const QDate &date, int heure, int minute = 0)
{
    return QDateTime(date, QTime(heure, minute));
}

// Both pages must explain themselves when the history is incomplete, even though a session and a
// sale are present locally. Three states on two pages make six runs, each on its own screen.
TEST(JourneesVentePage, SansLHistoriqueDesVentesLesDeuxPagesLeDisent)
{
    struct Cas
    {
        const char *nom;
        std::function<void(AppDatabase &)> etats;
    };
    // Each case spoils one part of the complete history that the fixture's constructor set up.
    const std::vector<Cas> cas = {
        {"jamais synchronise", [](AppDatabase &db) { db.effacerEtats(QStringLiteral("tables_pull")); }},
        {"historique des paiements en cours",
         [](AppDatabase &db) { db.ecrireEtat(QStringLiteral("historique.vente_paiements"), QString()); }},
        {"droits sans les sessions",
         [](AppDatabase &db) {
             // The list names the sales and their payments but not the sessions, which is enough
             // to make both pages unavailable.
             db.ecrireEtat(QStringLiteral("tables_pull"), QStringLiteral(R"(["ventes","vente_paiements"])"));
         }},
    };
    for (const Cas &c : cas) {
        for (const bool journal : {false, true}) {
            SCOPED_TRACE(std::string(c.nom) + (journal ? " : brouillard" : " : journees"));
            EcranBrouillard ecran;
            // With a local session and its sale in place, an empty page can only come from the
            // spoiled state, not from a lack of data.
            ecran.donnees.sessionLocale({.uuid = "s-1", .ouverteLe = le(jour, 8), .statut = "ouverte"});
            ecran.donnees.venteLocale({"v-1", "s-1", le(jour, 9), {{"especes", 1000}}});
            // Applied after the fixture's own states, which it overrides, and before the page
            // opens.
            c.etats(ecran.db());
            journal ? ecran.ouvrirBrouillard() : ecran.ouvrirJournees();
            ASSERT_TRUE(ecran.attendreChargement());
            ASSERT_NE(ecran.texte("ecranVide"), nullptr);
            EXPECT_EQ(ecran.texte("ecranVide")->text(), indisponible);
            // The synchronisation band must be absent too: it would vouch for data the page
            // declares missing.
            EXPECT_EQ(ecran.texte("aJour"), nullptr);
            EXPECT_TRUE(ecran.lignes("vente").empty());
            EXPECT_TRUE(ecran.journees().empty());
        }
    }
}

TEST(JourneesVentePage, LaBandeDitQuandLesDonneesOntEteSynchronisees)
{
    struct Cas
    {
        const char *nom;
        // Without a value, the state stays erased, as on a device where no synchronisation has
        // succeeded.
        std::optional<QString> etat;
        QString bande;
    };
    const std::vector<Cas> cas = {
        {"premiere synchronisation a 09:05 le 3 mars 2025", QStringLiteral("2025-03-03T09:05:00.000"),
         QStringLiteral("Données synchronisées le 03/03/2025 09:05 (consultables sans connexion).")},
        {"jamais reussie", std::nullopt, QStringLiteral("Données synchronisées sur cet appareil.")},
        {"illisible", QStringLiteral("bientot"), QStringLiteral("Données synchronisées sur cet appareil.")},
    };
    for (const Cas &c : cas) {
        for (const bool journal : {false, true}) {
            SCOPED_TRACE(std::string(c.nom) + (journal ? " : brouillard" : " : journees"));
            EcranBrouillard ecran;
            // Clears whatever the setup may have left, so that the case without a value really has
            // none.
            ecran.db().effacerEtats(QStringLiteral("dernier_sync_reussi"));
            if (c.etat)
                ecran.db().ecrireEtat(QStringLiteral("dernier_sync_reussi"), *c.etat);
            journal ? ecran.ouvrirBrouillard() : ecran.ouvrirJournees();
            ASSERT_TRUE(ecran.attendreChargement());
            ASSERT_NE(ecran.texte("aJour"), nullptr);
            // No session was written, so the page shows the band and its empty message together.
            // That message differs by page: only the list of days names a twelve-month window.
            EXPECT_EQ(ecran.texte("aJour")->text(), c.bande);
            EXPECT_EQ(ecran.texte("ecranVide")->text(), journal ? QStringLiteral("Aucune session de caisse.")
                                                                : QStringLiteral("Aucune session de caisse sur les 12 "
                                                                                 "derniers mois."));
        }
    }
}

// Three days cover the three endings of a header: a day still open, differences that add up to
// zero, and a shortage. Only the last one is drawn in red.
TEST(JourneesVentePage, ChaqueJourneeMontreSonCadenasSesChiffresEtSonEcart)
{
    EcranBrouillard ecran;
    // Today: one session still open.
    ecran.donnees.sessionLocale({.uuid = "s-ouverte", .ouverteLe = le(jour, 8), .statut = "ouverte"});
    ecran.donnees.venteLocale({"v-1", "s-ouverte", le(jour, 9), {{"especes", 1500}}});
    // The day before: two differences that cancel out, in a store and without one.
    ecran.donnees.sessionSociete("s-veille-1", le(jour.addDays(-1), 8),
                                 {{"code_magasin", "MAG-1"}, {"statut", "fermee"}, {"ecart", -500}});
    // The day's difference is the sum over its sessions: -500 + 500 = 0, shown as "Écart 0" and
    // not in red.
    ecran.donnees.sessionSociete("s-veille-2", le(jour.addDays(-1), 14),
                                 {{"code_magasin", "MAG-1"}, {"statut", "fermee"}, {"ecart", 500}});
    // Both payment methods enter the day's turnover: 12000 + 500 = 12500 for two sales.
    ecran.donnees.venteSociete("v-2", "s-veille-2", le(jour.addDays(-1), 15), {{"carte", 12000}});
    ecran.donnees.venteSociete("v-3", "s-veille-2", le(jour.addDays(-1), 16), {{"especes", 500}});
    // No store code: the title ends with a dash. The day has no sale either, which checks the
    // singular "0 vente" and a zero amount.
    ecran.donnees.sessionSociete("s-sans-magasin", le(jour.addDays(-2), 8),
                                 {{"statut", "fermee"}, {"ecart", -1250}});
    ecran.ouvrirJournees();
    ASSERT_TRUE(ecran.attendreChargement());

    struct Attendue
    {
        QString titre;
        QString sousTitre;
        QString fin;
        bool enCours;
        bool rouge;
    };
    // Listed most recent day first; the comparison goes by index, so the order is checked along
    // with the texts.
    const std::vector<Attendue> attendues = {
        {"03/03/2026 \u00B7 MAG-1", "1 session \u00B7 1 vente \u00B7 1\u202F500\u202FFCFA", "En cours", true, false},
        {"02/03/2026 \u00B7 MAG-1", "2 sessions \u00B7 2 ventes \u00B7 12\u202F500\u202FFCFA", "Écart 0\u202FFCFA", false,
         false},
        {"01/03/2026 \u00B7 \u2014", "1 session \u00B7 0 vente \u00B7 0\u202FFCFA", "Écart -1\u202F250\u202FFCFA", false,
         true},
    };
    const auto journees = ecran.journees();
    // Stops the test here on a wrong count, since the loop indexes both lists with the same
    // counter.
    ASSERT_EQ(journees.size(), attendues.size());
    for (size_t i = 0; i < attendues.size(); ++i) {
        const Attendue &a = attendues[i];
        SCOPED_TRACE(a.titre.toStdString());
        LigneCompte *entete = journees[i]->entete();
        EXPECT_EQ(entete->titre()->text(), a.titre);
        EXPECT_EQ(entete->sousTitre()->text(), a.sousTitre);
        // Searched inside this header only, because each day has a label of the same name.
        QLabel *fin = EcranBrouillard::texte(entete, "finJournee");
        ASSERT_NE(fin, nullptr);
        EXPECT_EQ(fin->text(), a.fin);
        EXPECT_TRUE(EcranBrouillard::gras(fin));
        EXPECT_EQ(EcranBrouillard::rouge(fin), a.rouge);
        // The padlock has no text to read, so the expected picture is drawn again with the same
        // shape, size and colour and the images are compared. A change of any of the three in the
        // page has to be repeated here.
        const QPixmap cadenas =
            a.enCours ? icones_brouillard::dessin(icones_brouillard::Forme::cadenasOuvert, 24, QColor(0xFFE08A00))
                      : icones::dessin(icones::Forme::cadenas, 24, QColor(couleurs::marine));
        EXPECT_TRUE(EcranBrouillard::memeImage(entete->icone()->pixmap(), cadenas));
        // Days start folded; the next test unfolds one.
        EXPECT_TRUE(journees[i]->sessions()->isHidden());
    }
}

// Unfolds a day holding four sessions, one for each way a row can end, then follows the oldest
// into its journal.
TEST(JourneesVentePage, UneJourneeDeplieeMontreSesSessionsQuiOuvrentLeurBrouillard)
{
    EcranBrouillard ecran;
    // Closed 5000 short: 45000 declared against 50000 expected, that is the 10000 float plus the
    // 40000 cash sale below.
    ecran.donnees.sessionSociete("s-corrigee", le(jour, 7, 30),
                                 {{"code_magasin", "MAG-1"},
                                  {"caissier_nom", "Awa Kone"},
                                  {"statut", "fermee"},
                                  {"fermee_le", le(jour, 12, 5).toUTC().toString(Qt::ISODate).toStdString()},
                                  {"fond_initial", 10000},
                                  {"montant_declare", 45000},
                                  {"montant_attendu", 50000},
                                  {"ecart", -5000}});
    // The approved correction replaces the declared 45000 with 50000, so the difference becomes
    // 50000 - 50000 = 0. The row must show that zero, without red, and say that the declaration
    // was corrected.
    ecran.donnees.regularisation("h-1", "s-corrigee", "approbation", 50000, QStringLiteral("2026-03-04T10:00:00Z"));
    ecran.donnees.venteSociete("v-1", "s-corrigee", le(jour, 9), {{"especes", 40000}});
    // A surplus of 300 is drawn in red like a shortage: any difference other than zero counts.
    ecran.donnees.sessionSociete("s-ecart", le(jour, 13), {{"code_magasin", "MAG-1"},
                                                           {"statut", "fermee"},
                                                           {"fermee_le", "2026-03-03T16:45:00Z"},
                                                           {"ecart", 300}});
    // Closed without a recorded difference or closing time: the row shows its opening hour alone
    // and no end label, which is not the same as a difference of zero.
    ecran.donnees.sessionSociete("s-sans-ecart", le(jour, 17), {{"code_magasin", "MAG-1"}, {"statut", "fermee"}});
    // Opened here and not known to the server yet: no cashier.
    ecran.donnees.sessionLocale({.uuid = "s-ici", .ouverteLe = le(jour, 18, 10), .statut = "ouverte"});
    ecran.ouvrirJournees();
    ASSERT_TRUE(ecran.attendreChargement());
    const auto journees = ecran.journees();
    ASSERT_EQ(journees.size(), 1u);
    EcranBrouillard::cliquer(journees[0]->entete());
    EXPECT_TRUE(journees[0]->sessions()->isVisible());

    struct Attendue
    {
        QString titre;
        QString sousTitre;
        // No value means that the row must show no end label at all.
        std::optional<QString> fin;
        bool rouge;
    };
    // Today's sessions, most recent first.
    const std::vector<Attendue> attendues = {
        {"18:10", "0 vente \u00B7 0\u202FFCFA", QStringLiteral("Ouverte"), false},
        {"17:00", "0 vente \u00B7 0\u202FFCFA", std::nullopt, false},
        {"13:00 \u2192 16:45", "0 vente \u00B7 0\u202FFCFA", QStringLiteral("300\u202FFCFA"), true},
        {"07:30 \u2192 12:05 \u00B7 Awa Kone", "1 vente \u00B7 40\u202F000\u202FFCFA \u00B7 déclaration corrigée",
         QStringLiteral("0\u202FFCFA"), false},
    };
    const auto sessions = ecran.lignes("sessionJournee");
    ASSERT_EQ(sessions.size(), attendues.size());
    for (size_t i = 0; i < attendues.size(); ++i) {
        const Attendue &a = attendues[i];
        SCOPED_TRACE(a.titre.toStdString());
        EXPECT_EQ(sessions[i]->titre()->text(), a.titre);
        EXPECT_EQ(sessions[i]->sousTitre()->text(), a.sousTitre);
        QLabel *fin = EcranBrouillard::texte(sessions[i], "finSession");
        // Checks presence before text: the label must exist exactly when one is expected, which
        // also makes the dereference below valid.
        ASSERT_EQ(fin != nullptr, a.fin.has_value());
        if (fin) {
            EXPECT_EQ(fin->text(), *a.fin);
            EXPECT_EQ(EcranBrouillard::rouge(fin), a.rouge);
        }
    }

    // The last row is the oldest session, the corrected one.
    EcranBrouillard::cliquer(sessions[3]);
    ASSERT_NE(dynamic_cast<BrouillardCaissePage *>(ecran.sommet()), nullptr);
    // The journal is now the page on top and has its own loading to finish before its labels can
    // be read.
    ASSERT_TRUE(ecran.attendreChargement());
    ASSERT_NE(ecran.texte("declaration"), nullptr);
    // The journal must agree with the row that led to it: the corrected 50000, not the 45000 first
    // declared.
    EXPECT_EQ(ecran.texte("declaration")->text(), QStringLiteral("Déclaré : 50\u202F000\u202FFCFA \u00B7 Écart : 0\u202FFCFA"));
    // The selector carries the session's uuid as its data, which proves that the journal opened on
    // the clicked session.
    EXPECT_EQ(ecran.trouver<QComboBox>(QStringLiteral("session"))->currentData().toString(),
              QStringLiteral("s-corrigee"));
}

// A read that fails must end the loading and show a message, on both pages.
TEST(JourneesVentePage, UneLectureQuiEchoueLeDitAuLieuDAttendreSansFin)
{
    for (const bool journal : {false, true}) {
        SCOPED_TRACE(journal ? "brouillard" : "journees");
        EcranBrouillard ecran;
        ecran.donnees.sessionLocale({.uuid = "s-1", .ouverteLe = le(jour, 8), .statut = "ouverte"});
        // Dropped after the session is written and before the page opens, so that the failure
        // falls on the page's own read.
        ecran.db().executerSql(QStringLiteral("DROP TABLE ventes_locales"), {}, {QStringLiteral("ventes_locales")});
        journal ? ecran.ouvrirBrouillard() : ecran.ouvrirJournees();
        ASSERT_TRUE(ecran.attendreChargement());
        ASSERT_NE(ecran.texte("messageEchec"), nullptr);
        EXPECT_EQ(ecran.texte("messageEchec")->text(),
                  QStringLiteral("Les données de caisse n'ont pas pu être lues sur cet appareil."));
        EXPECT_TRUE(EcranBrouillard::rouge(ecran.texte("messageEchec")));
        ASSERT_NE(ecran.texte("detailEchec"), nullptr);
        // The engine's English ("no such table") stays in the log.
        EXPECT_EQ(ecran.texte("detailEchec")->text(),
                  QStringLiteral("La base de données de cet ordinateur a refusé l'opération."));
        // Stricter than attendreChargement, which also accepts an indicator that is merely hidden.
        EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("chargement")), nullptr);
    }
}

// Each case grants a single right, so the entries it shows are owed to that right alone. The
// dashboard right opens the list of days but not the journal.
TEST(JourneesVentePage, LeMenuLateralOuvreLesDeuxPagesSelonLesDroits)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        QStringList rubriques;
    };
    const std::vector<Cas> cas = {
        {"tableau de bord", {droits::dashboard_view}, {QStringLiteral("Journées de vente")}},
        {"rapports des ventes", {droits::reports_ventes},
         {QStringLiteral("Journées de vente"), QStringLiteral("Brouillard de caisse")}},
        {"tresorerie", {droits::tresorerie_view},
         {QStringLiteral("Journées de vente"), QStringLiteral("Brouillard de caisse")}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranMenu ecran({.droits = c.droits});
        ecran.afficher(1280);
        const auto groupes = EcranMenu::groupes(ecran.cadre->panneau());
        // Groups are pairs of a label and its entries; the assertion that follows guards the
        // dereference of the iterator.
        const auto vente = std::find_if(groupes.begin(), groupes.end(),
                                        [](const auto &groupe) { return groupe.first == QStringLiteral("Vente"); });
        ASSERT_NE(vente, groupes.end());
        // Compares the whole list, so an extra entry or a changed order fails as well as a missing
        // one.
        EXPECT_EQ(vente->second, c.rubriques);
        const std::pair<const char *, const char *> pages[] = {{"Journées de vente", "journeesVente"},
                                                               {"Brouillard de caisse", "brouillardCaisse"}};
        for (const auto &[rubrique, page] : pages) {
            // An entry the right does not grant is not in the menu and cannot be clicked.
            if (!c.rubriques.contains(QLatin1StringView(rubrique)))
                continue;
            EcranMenu::cliquerRubrique(ecran.cadre->panneau(), QStringLiteral("Vente"), QLatin1StringView(rubrique));
            EXPECT_EQ(ecran.sommet(), QLatin1StringView(page));
        }
    }
}

} // namespace
