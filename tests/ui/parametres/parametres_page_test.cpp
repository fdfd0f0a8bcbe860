/*
 * Drives the settings page through what a user sees and checks what it leaves behind. A test seeds
 * the local database with a JSON catalogue and stored values, builds the page, waits for its load
 * to end, then works the widgets it finds by object name. It compares the text shown, the stored
 * JSON value and the operations queued for sending. Seeding has to come before the page is built,
 * since the page reads both sources while loading. The interface language is shared by the whole
 * process, so each test that changes it puts French back on its way out.
 */
#include "data/app_database.h"
#include "gestion/droits.h"
#include "tests/support/attendre.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "tests/ui/gestion/ecran_gestion.h"
#include "tests/ui/navigation/ecran_menu.h"
#include "tests/support/impression.h"
#include "socle/base/langue.h"
#include "socle/widgets/navigateur.h"
#include "ui/navigation/cadre_navigation.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/parametres/parametres_page.h"
#include "ui/referentiels/devises_page.h"
#include "ui/referentiels/moyens_paiement_page.h"
#include "ui/referentiels/tva_page.h"

#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

using Json = nlohmann::ordered_json;
using testing::ElementsAre;

// The right that lets the controls write; the read-only fixture below leaves it out.
const QString edition = droits::societe_edit;

// One setting of each type the tests use. ordered_json keeps the keys as written, where plain json
// would sort them, so the dump carries this order to the page. The default of 2 copies sits
// strictly between 1 and 3, which leaves both step buttons active at the start. The nested option
// pairs become an object from stored name to label, such as "58" to "58 mm".
const Json catalogueEssai = {
    {"caisse_bloque_stock_insuffisant",
     {{"type", "bool"}, {"defaut", true}, {"groupe", "Caisse"}, {"libelle", "Bloquer si stock insuffisant"},
      {"aide", "La vente est refusee au-dela du stock"}}},
    {"ticket_copies",
     {{"type", "int"}, {"defaut", 2}, {"groupe", "Ticket"}, {"libelle", "Copies du ticket"}, {"min", 1}, {"max", 3}}},
    {"ticket_largeur_mm",
     {{"type", "choix"}, {"defaut", "80"}, {"groupe", "Ticket"}, {"libelle", "Largeur du papier"},
      {"options", {{"58", "58 mm"}, {"80", "80 mm"}}}}},
    {"ticket_titre", {{"type", "text"}, {"defaut", "Caisse"}, {"groupe", "Ticket"}, {"libelle", "Titre du ticket"},
                      {"aide", "jamais montree"}}},
};

// The settings page as the first route of a signed-in session whose
// catalogue and stored values the test writes first.
class PageParametres : public testing::Test
{
protected:
    // Opens the session only. The page is left to ouvrir, so that a test can still write to the
    // database first. The default argument also makes this the default constructor that TEST_F
    // needs.
    explicit PageParametres(const QStringList &droits = {edition}) : ecran(droits) {}

    // Seeds, builds and waits, in that order. Called without arguments it gives the trial
    // catalogue with nothing stored, so each control falls back on its default.
    void ouvrir(const Json &catalogue = catalogueEssai, const std::map<QString, QString> &valeurs = {})
    {
        // A null catalogue writes no state at all, which is how a test gets a device that has
        // received nothing from the server.
        if (!catalogue.is_null())
            ecran.db().ecrireEtat(QStringLiteral("parametres_catalogue"), QString::fromStdString(catalogue.dump()));
        // Values are JSON text: a number is 3, but a string needs its own quotes, as in "\"58\"".
        for (const auto &[cle, valeur] : valeurs)
            stocker(cle, valeur);
        // Kept as a plain pointer for the lookups below.
        page = new ParametresPage(ecran.banc.controleur());
        ecran.afficher(page);
        // The load is over when the progress widget is gone. A failed ASSERT leaves only this
        // helper, not the test that called it, so the test's next lines would still run.
        ASSERT_TRUE(BancSession::attendreQue([this] { return !trouver<QWidget>("progression"); }));
    }

    void stocker(const QString &cle, const QString &valeur)
    {
        ecran.db().insererOuMettreAJour(ecran.db().parametresLocaux(), ParametresLocauxCompanion::insert(cle, valeur));
    }

    // An empty optional means there is no row for the key, which stays distinct from a row holding
    // an empty text.
    std::optional<QString> stocke(const QString &cle)
    {
        const auto ligne = ecran.db().parametresLocaux().trouver(cle);
        return ligne ? std::optional(ligne->valeur()) : std::nullopt;
    }

    // Searches the page's whole widget tree at each call and returns null when nothing matches.
    // Call it again after a change rather than keeping the pointer, because a reload may have
    // replaced the widget.
    template<class T>
    T *trouver(const char *nom) const
    {
        return page->findChild<T *>(QLatin1StringView(nom));
    }
    // Each setting's row bears the catalogue key as its object name.
    QWidget *ligne(const char *cle) const { return trouver<QWidget>(cle); }
    // Searches inside one row, since names such as "libelle" or "plus" repeat from row to row.
    // Null can mean that the row is missing or that the row lacks the child.
    template<class T>
    T *dans(const char *cle, const char *nom) const
    {
        QWidget *l = ligne(cle);
        return l ? l->findChild<T *>(QLatin1StringView(nom)) : nullptr;
    }
    // A missing label reads as "<absent>", so the comparison fails with a clear text instead of
    // crashing on a null pointer.
    QString texte(const char *cle, const char *nom) const
    {
        const auto *label = dans<QLabel>(cle, nom);
        return label ? label->text() : QStringLiteral("<absent>");
    }
    // The dot exists only while the setting waits, so its presence is the test, not its
    // visibility.
    bool enAttente(const char *cle) const { return dans<QWidget>(cle, "pastilleAttente") != nullptr; }

    // Headings and settings in the order shown.
    std::vector<QString> ordre() const
    {
        std::vector<QString> vus;
        QLayout *disposition = trouver<QWidget>("groupes")->layout();
        // Reads the layout and not the child list, because the layout order is what the user sees.
        // Each item must hold a widget: a stretch or a nested layout would give a null pointer
        // here.
        for (int i = 0; i < disposition->count(); ++i) {
            QWidget *element = disposition->itemAt(i)->widget();
            // Headings get a "# " prefix so that a group title cannot pass for a setting's key;
            // separators are dropped.
            if (element->objectName() == QLatin1String("titreGroupe"))
                vus.push_back(QStringLiteral("# ") + qobject_cast<QLabel *>(element)->text());
            else if (element->objectName() != QLatin1String("separateur"))
                vus.push_back(element->objectName());
        }
        return vus;
    }

    // The queued payloads, after checking that each operation is a settings change. The type check
    // does not stop the test, so a stray operation is reported and its payload still listed.
    std::vector<Json> payloads()
    {
        std::vector<Json> resultat;
        for (const auto &operation : ecran.operations()) {
            EXPECT_EQ(operation.type(), QStringLiteral("parametre.definir"));
            resultat.push_back(ecran.payload(operation));
        }
        return resultat;
    }

    EcranGestion ecran;
    // Null until the page is built, so no lookup helper may be called before that.
    ParametresPage *page = nullptr;
};

// The same tools with the viewing right alone: the page opens but must not let anything be
// changed.
class PageParametresLectureSeule : public PageParametres
{
protected:
    PageParametresLectureSeule() : PageParametres({droits::societe_view}) {}
};

// Does not go through ouvrir, which returns only once the load is over and would hide the state
// checked here.
TEST_F(PageParametres, montreLaProgressionJusquAuChargement)
{
    ecran.db().ecrireEtat(QStringLiteral("parametres_catalogue"), QString::fromStdString(catalogueEssai.dump()));
    page = new ParametresPage(ecran.banc.controleur());
    ecran.afficher(page);
    // Looked at before any wait, while the load is still pending. The title is there already; the
    // groups are not.
    EXPECT_NE(trouver<QWidget>("progression"), nullptr);
    EXPECT_EQ(trouver<QWidget>("groupes"), nullptr);
    EXPECT_EQ(trouver<QLabel>("titre")->text(), QStringLiteral("Paramètres"));
    ASSERT_TRUE(BancSession::attendreQue([this] { return trouver<QWidget>("groupes") != nullptr; }));
    EXPECT_EQ(trouver<QWidget>("progression"), nullptr);
}

TEST_F(PageParametres, sansCatalogueNeMontreQueLInvitationASynchroniser)
{
    // nullptr converts to a null Json, which ouvrir takes as "write no catalogue".
    ouvrir(nullptr);
    const auto *vide = trouver<QLabel>("ecranVide");
    ASSERT_NE(vide, nullptr);
    EXPECT_EQ(vide->text(), QStringLiteral("Paramètres non encore reçus du serveur.\nSynchronisez une première fois."));
    // Without a catalogue even the parts that do not depend on it, such as the language choice and
    // the links, stay out.
    EXPECT_EQ(trouver<QWidget>("selecteurLangue"), nullptr);
    EXPECT_EQ(trouver<QWidget>("lienTva"), nullptr);
    EXPECT_EQ(trouver<QWidget>("noteStock"), nullptr);
}

TEST_F(PageParametres, montreLesSelecteursLesGroupesLesReferentielsEtLaNote)
{
    ouvrir();
    EXPECT_NE(trouver<QWidget>("selecteurLangue"), nullptr);
    EXPECT_NE(trouver<QWidget>("selecteurDeviseAffichage"), nullptr);
    EXPECT_EQ(trouver<QWidget>("lectureSeule"), nullptr);
    EXPECT_EQ(trouver<QLabel>("titreReferentiels")->text(), QStringLiteral("Référentiels"));
    EXPECT_EQ(trouver<LigneCompte>("lienTva")->titre()->text(), QStringLiteral("Taux de TVA"));
    EXPECT_EQ(trouver<LigneCompte>("lienMoyensPaiement")->titre()->text(), QStringLiteral("Moyens de paiement"));
    EXPECT_EQ(trouver<LigneCompte>("lienDevises")->titre()->text(), QStringLiteral("Devises"));
    EXPECT_EQ(trouver<QLabel>("noteStock")->text(),
              QStringLiteral("La gestion de stock se règle par magasin : Gestion > Magasins."));
    EXPECT_EQ(texte("caisse_bloque_stock_insuffisant", "libelle"), QStringLiteral("Bloquer si stock insuffisant"));
    EXPECT_EQ(texte("caisse_bloque_stock_insuffisant", "aide"), QStringLiteral("La vente est refusee au-dela du stock"));
    // This setting has no help text in the catalogue, so no label is made for it, not even an
    // empty one.
    EXPECT_EQ(dans<QLabel>("ticket_copies", "aide"), nullptr);
}

TEST_F(PageParametres, sansValeurStockeeChaqueControleMontreLeDefautDuCatalogue)
{
    ouvrir();
    EXPECT_TRUE(dans<Interrupteur>("caisse_bloque_stock_insuffisant", "interrupteur")->isChecked());
    EXPECT_EQ(texte("ticket_copies", "nombre"), QStringLiteral("2"));
    // The item's data is the option's stored name and its text is the label; both are checked
    // because only the name is saved.
    EXPECT_EQ(dans<QComboBox>("ticket_largeur_mm", "choix")->currentData().toString(), QStringLiteral("80"));
    EXPECT_EQ(dans<QComboBox>("ticket_largeur_mm", "choix")->currentText(), QStringLiteral("80 mm"));
    EXPECT_EQ(texte("ticket_titre", "valeur"), QStringLiteral("Caisse"));
}

TEST_F(PageParametres, lesValeursStockeesPassentAvantLesDefauts)
{
    // Each stored value differs from its default, so a control that ignored the store would show
    // up: false against true, 1 against 2, 58 against 80, "Boutique" against "Caisse".
    ouvrir(catalogueEssai, {{"caisse_bloque_stock_insuffisant", "false"},
                            {"ticket_copies", "1"},
                            {"ticket_largeur_mm", "\"58\""},
                            {"ticket_titre", "\"Boutique\""}});
    EXPECT_FALSE(dans<Interrupteur>("caisse_bloque_stock_insuffisant", "interrupteur")->isChecked());
    EXPECT_EQ(texte("ticket_copies", "nombre"), QStringLiteral("1"));
    EXPECT_EQ(dans<QComboBox>("ticket_largeur_mm", "choix")->currentText(), QStringLiteral("58 mm"));
    EXPECT_EQ(texte("ticket_titre", "valeur"), QStringLiteral("Boutique"));
}

TEST_F(PageParametres, unEntierAuMaximumNeMonteplusEtDescendDeUn)
{
    // Starts at the maximum: 3 cannot go up, so only the minus button is active. One step down
    // gives 2, which lies between 1 and 3, and both buttons become active.
    ouvrir(catalogueEssai, {{"ticket_copies", "3"}});
    EXPECT_FALSE(dans<QToolButton>("ticket_copies", "plus")->isEnabled());
    ASSERT_TRUE(dans<QToolButton>("ticket_copies", "moins")->isEnabled());

    QTest::mouseClick(dans<QToolButton>("ticket_copies", "moins"), Qt::LeftButton);

    // Read straight after the click with no wait, so the write must be done by the time the click
    // returns.
    EXPECT_EQ(stocke(QStringLiteral("ticket_copies")), QStringLiteral("2"));
    // Json equality tells a number from a string: 2 matches here and "2" would not.
    EXPECT_THAT(payloads(), ElementsAre(Json{{"cle", "ticket_copies"}, {"valeur", 2}}));
    EXPECT_EQ(texte("ticket_copies", "nombre"), QStringLiteral("2"));
    EXPECT_TRUE(dans<QToolButton>("ticket_copies", "plus")->isEnabled());
    EXPECT_TRUE(dans<QToolButton>("ticket_copies", "moins")->isEnabled());
    // A successful change is silent; the message bar is kept for refusals.
    EXPECT_EQ(ecran.snack(), nullptr);
}

TEST_F(PageParametres, sansBorneSonBoutonNEstJamaisActif)
{
    // Two settings lack one bound each, and the third has a default that is not whole.
    Json catalogue = {{"sans_minimum", {{"type", "int"}, {"defaut", 5}, {"max", 10}}},
                      {"sans_maximum", {{"type", "int"}, {"defaut", 5}, {"min", 0}}},
                      {"reel", {{"type", "int"}, {"defaut", 4.9}, {"min", 1}, {"max", 9}}}};
    ouvrir(catalogue, {{"sans_minimum", "-1000"}});
    // At -1000 the minus button is off although no minimum is given: a missing bound disables its
    // button instead of lifting the limit. The plus button works, since -1000 is below 10.
    EXPECT_FALSE(dans<QToolButton>("sans_minimum", "moins")->isEnabled());
    EXPECT_TRUE(dans<QToolButton>("sans_minimum", "plus")->isEnabled());
    EXPECT_TRUE(dans<QToolButton>("sans_maximum", "moins")->isEnabled());
    EXPECT_FALSE(dans<QToolButton>("sans_maximum", "plus")->isEnabled());
    // 4.9 is cut to 4; rounding would give 5.
    EXPECT_EQ(texte("reel", "nombre"), QStringLiteral("4"));
}

TEST_F(PageParametres, unInterrupteurEnregistreLEtatInverse)
{
    // The stored false goes against the default true. Inverting the stored state gives true, while
    // inverting the default would give false, so the result shows which one the click started
    // from.
    ouvrir(catalogueEssai, {{"caisse_bloque_stock_insuffisant", "false"}});
    QTest::mouseClick(dans<Interrupteur>("caisse_bloque_stock_insuffisant", "interrupteur"), Qt::LeftButton);
    EXPECT_EQ(stocke(QStringLiteral("caisse_bloque_stock_insuffisant")), QStringLiteral("true"));
    EXPECT_THAT(payloads(), ElementsAre(Json{{"cle", "caisse_bloque_stock_insuffisant"}, {"valeur", true}}));
    EXPECT_TRUE(dans<Interrupteur>("caisse_bloque_stock_insuffisant", "interrupteur")->isChecked());
}

TEST_F(PageParametres, unChoixEnregistreLeNomDeLOptionEnTexte)
{
    ouvrir();
    // With nothing stored the list stands on the default 80, at index 1. One press of Up moves it
    // to index 0, which is 58.
    auto *liste = dans<QComboBox>("ticket_largeur_mm", "choix");
    ASSERT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->itemText(0), QStringLiteral("58 mm"));
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Up);
    // The store holds JSON text, so the string keeps its quotes there, while the payload carries
    // the bare string "58" and not a number.
    EXPECT_EQ(stocke(QStringLiteral("ticket_largeur_mm")), QStringLiteral("\"58\""));
    EXPECT_THAT(payloads(), ElementsAre(Json{{"cle", "ticket_largeur_mm"}, {"valeur", "58"}}));
    EXPECT_EQ(dans<QComboBox>("ticket_largeur_mm", "choix")->currentData().toString(), QStringLiteral("58"));
}

TEST_F(PageParametres, unChoixStockeHorsDesOptionsNeSelectionneRien)
{
    ouvrir(catalogueEssai, {{"ticket_largeur_mm", "\"72\""}});
    auto *liste = dans<QComboBox>("ticket_largeur_mm", "choix");
    // 72 matches no option, so nothing is selected. The list neither falls back on the default 80
    // nor gains a third entry for the unknown value.
    EXPECT_EQ(liste->currentIndex(), -1);
    EXPECT_EQ(liste->count(), 2);
}

TEST_F(PageParametres, unTexteSeMontreSansMoyenDeLeChanger)
{
    ouvrir(catalogueEssai, {{"ticket_titre", "\"Caisse 1\""}});
    EXPECT_EQ(texte("ticket_titre", "libelle"), QStringLiteral("Titre du ticket"));
    EXPECT_EQ(texte("ticket_titre", "valeur"), QStringLiteral("Caisse 1"));
    // The catalogue does give this setting a help text; a text setting leaves it out.
    EXPECT_EQ(dans<QLabel>("ticket_titre", "aide"), nullptr);
    // None of the controls used by the other types may appear in the row; the name printed on
    // failure tells which one did.
    for (const char *controle : {"interrupteur", "moins", "plus", "choix"})
        EXPECT_EQ(dans<QWidget>("ticket_titre", controle), nullptr) << controle;
}

TEST_F(PageParametres, lesGroupesSuiventLeurPremiereApparitionEtReunissentLeursParametres)
{
    // Key a opens Ticket, b opens Caisse, and c, having no group, opens "Général". Then d and e
    // join the groups already open, so Ticket shows a and d before Caisse shows b and e.
    const Json catalogue = {{"a", {{"type", "bool"}, {"groupe", "Ticket"}}},
                            {"b", {{"type", "bool"}, {"groupe", "Caisse"}}},
                            {"c", {{"type", "text"}}},
                            {"d", {{"type", "bool"}, {"groupe", "Ticket"}}},
                            {"e", {{"type", "bool"}, {"groupe", "Caisse"}}}};
    ouvrir(catalogue);
    EXPECT_THAT(ordre(), ElementsAre("# Ticket", "a", "d", "# Caisse", "b", "e", "# Général", "c"));
}

TEST_F(PageParametres, unRefusSAfficheEnRougeEtLeControleRevientALaValeurStockee)
{
    ouvrir(catalogueEssai, {{"ticket_largeur_mm", "\"80\""}});
    // The right is withdrawn after the page was loaded.
    ecran.db().supprimerTout(ecran.db().droitsLocaux());
    // This list was built while the right was still held, so it is enabled and takes the key. The
    // refusal therefore comes from the save, not from the control.
    auto *liste = dans<QComboBox>("ticket_largeur_mm", "choix");
    liste->setFocus();
    QTest::keyClick(liste, Qt::Key_Up);

    ASSERT_NE(ecran.snack(), nullptr);
    EXPECT_EQ(ecran.snack()->text(), QStringLiteral("Vous n'avez pas le droit de modifier les paramètres."));
    EXPECT_EQ(ecran.snack()->property("role").toString(), QStringLiteral("erreur"));
    // A refused change leaves no trace: nothing is queued and the stored value stays as it was.
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(stocke(QStringLiteral("ticket_largeur_mm")), QStringLiteral("\"80\""));
    // Looked up again, since the earlier pointer may belong to a row the reload has replaced.
    auto *apres = dans<QComboBox>("ticket_largeur_mm", "choix");
    EXPECT_EQ(apres->currentData().toString(), QStringLiteral("80"));
    // The reload read the rights again.
    EXPECT_FALSE(apres->isEnabled());
    EXPECT_NE(trouver<QWidget>("lectureSeule"), nullptr);
}

TEST_F(PageParametres, lePointDAttenteMarqueLeParametreJusquALaConfirmation)
{
    ouvrir();
    EXPECT_FALSE(enAttente("ticket_copies"));
    // Goes from the default 2 to 3, which queues an operation that is not yet confirmed.
    QTest::mouseClick(dans<QToolButton>("ticket_copies", "plus"), Qt::LeftButton);
    ASSERT_EQ(stocke(QStringLiteral("ticket_copies")), QStringLiteral("3"));
    EXPECT_TRUE(enAttente("ticket_copies"));
    // The mark belongs to one setting; the others must not show it.
    EXPECT_FALSE(enAttente("caisse_bloque_stock_insuffisant"));

    ecran.confirmerEnvoi();
    ASSERT_EQ(ecran.operations().front().etat(), QStringLiteral("confirme"));
    // The dot goes without reopening the page, and the value it marked stays.
    EXPECT_FALSE(enAttente("ticket_copies"));
    EXPECT_EQ(texte("ticket_copies", "nombre"), QStringLiteral("3"));
}

TEST_F(PageParametresLectureSeule, montreLEncartJauneEtDesactiveChaqueControle)
{
    ouvrir();
    auto *lecture = trouver<QLabel>("lectureSeule");
    ASSERT_NE(lecture, nullptr);
    EXPECT_EQ(lecture->text(),
              QStringLiteral("Lecture seule : le droit « Paramètres société » est nécessaire pour modifier."));
    // Inside the padding, clear of the rounded corners.
    EXPECT_EQ(lecture->grab().toImage().pixelColor(6, lecture->height() / 2), QColor(0xFFFFF3CD));
    EXPECT_FALSE(dans<Interrupteur>("caisse_bloque_stock_insuffisant", "interrupteur")->isEnabled());
    // The default 2 lies between 1 and 3, so the bounds would allow both buttons; it is the
    // missing right that turns them off.
    EXPECT_FALSE(dans<QToolButton>("ticket_copies", "moins")->isEnabled());
    EXPECT_FALSE(dans<QToolButton>("ticket_copies", "plus")->isEnabled());
    EXPECT_FALSE(dans<QComboBox>("ticket_largeur_mm", "choix")->isEnabled());
}

TEST_F(PageParametresLectureSeule, sesTextesFixesSuiventLaLangue)
{
    // Set before the page is built, so its texts are in English from the start.
    attendre(Langue::instance().definir(QStringLiteral("en"), ecran.banc.appareil.secrets));
    // Runs even when an assertion ends the test early; otherwise the tests that follow would read
    // English texts. It uses the fixture's secrets, which outlive the test body.
    const auto enFrancais = qScopeGuard(
        [this] { attendre(Langue::instance().definir(QStringLiteral("fr"), ecran.banc.appareil.secrets)); });
    ouvrir();
    EXPECT_EQ(trouver<QLabel>("titre")->text(), QStringLiteral("Settings"));
    EXPECT_EQ(trouver<QLabel>("lectureSeule")->text(),
              QStringLiteral("Read only: the \"Company settings\" right is required to edit."));
    EXPECT_EQ(trouver<QLabel>("titreReferentiels")->text(), QStringLiteral("Reference data"));
    EXPECT_EQ(trouver<LigneCompte>("lienTva")->titre()->text(), QStringLiteral("VAT rates"));
    EXPECT_EQ(trouver<LigneCompte>("lienMoyensPaiement")->titre()->text(), QStringLiteral("Payment methods"));
    EXPECT_EQ(trouver<LigneCompte>("lienDevises")->titre()->text(), QStringLiteral("Currencies"));
    EXPECT_EQ(trouver<QLabel>("noteStock")->text(), QStringLiteral("Stock management is set per store: Management > Stores."));
    // What the server names is shown as it stands.
    EXPECT_EQ(texte("ticket_copies", "libelle"), QStringLiteral("Copies du ticket"));
}

// Uses the read-only session, so it also shows that the links work without the editing right.
TEST_F(PageParametresLectureSeule, lesLiensOuvrentLesTroisReferentiels)
{
    ouvrir();
    // Clicks a link, checks which page is on top, then goes back. The wait at the end matters: the
    // next click needs the settings page on top again.
    const auto ouvre = [&](const char *lien, auto verifier) {
        SCOPED_TRACE(lien);
        QTest::mouseClick(trouver<LigneCompte>(lien), Qt::LeftButton);
        EXPECT_TRUE(verifier());
        ecran.navigateur->retour();
        ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.sommet() == page; }));
    };
    ouvre("lienTva", [&] { return dynamic_cast<TvaPage *>(ecran.sommet()) != nullptr; });
    ouvre("lienMoyensPaiement", [&] { return dynamic_cast<MoyensPaiementPage *>(ecran.sommet()) != nullptr; });
    ouvre("lienDevises", [&] { return dynamic_cast<DevisesPage *>(ecran.sommet()) != nullptr; });
}

// Regression: the language chosen on the page, opened from the menu above
// the home page, left its title in the former language over a new body.
TEST(PageParametresDuMenu, LaLangueChoisieIciRetitreLaPageEtSonCorps)
{
    EcranMenu ecran({.droits = {edition}});
    ecran.afficher(1280);
    AppDatabase &db = *ecran.banc.controleur().db();
    // Written before the page is built, as in the fixture's ouvrir.
    db.ecrireEtat(QStringLiteral("parametres_catalogue"), QString::fromStdString(catalogueEssai.dump()));
    NavigationGlobale::aller(new ParametresPage(ecran.banc.controleur()));
    ASSERT_EQ(ecran.sommet(), QStringLiteral("parametres"));
    QWidget *page = ecran.cadre->pages()->sommet();
    // The language buttons come with the loaded body, so finding this one means the load is over.
    ASSERT_TRUE(BancSession::attendreQue([&] { return page->findChild<QPushButton *>(QStringLiteral("en")) != nullptr; }));
    // Declared after the screen, so it runs before the screen and its session are destroyed.
    const auto enFrancais = qScopeGuard([&] {
        attendre(Langue::instance().definir(QStringLiteral("fr"), ecran.banc.appareil.secrets));
        // The bodies the two changes set aside go while their session is there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });

    EcranMenu::cliquer(page->findChild<QPushButton *>(QStringLiteral("en")));
    // The change does not end with the click, so the texts are read only once the new code is in
    // force.
    ASSERT_TRUE(BancSession::attendreQue([] { return Langue::instance().code() == QStringLiteral("en"); }));
    // The page pointer was taken before the change and is read after it, so the page itself must
    // survive; only its children are looked up again. Title and body are both checked because they
    // can change separately.
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("titre"))->text(), QStringLiteral("Settings"));
    EXPECT_EQ(page->findChild<QLabel *>(QStringLiteral("titreReferentiels"))->text(), QStringLiteral("Reference data"));
    EXPECT_EQ(page->findChild<LigneCompte *>(QStringLiteral("lienTva"))->titre()->text(), QStringLiteral("VAT rates"));
}

} // namespace
