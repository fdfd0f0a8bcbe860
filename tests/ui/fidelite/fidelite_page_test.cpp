/*
 * Checks the loyalty page itself: its tabs, the tier button, the programme form from reading to
 * saving, and the two ways in, from the management tile and from the side menu. EcranProgramme
 * adds a settings row and finders for the form. Its tests insert the settings if they need some,
 * call ouvrir(), then programme() to wait for the form before touching a field. A save is judged
 * by the operation it queues and by the snack, red for a refusal. The table-driven tests build a
 * new screen for each case.
 */
#include "gestion/droits.h"
#include "tests/ui/fidelite/ecran_fidelite.h"

#include "tests/ui/navigation/ecran_menu.h"

#include "data/app_database.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/fidelite/fidelite_page.h"
#include "ui/gestion/gestion_page.h"
#include "ui/navigation/cadre_navigation.h"
#include "ui/navigation/menu_lateral.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// U+202F, the narrow no-break space that groups thousands in displayed amounts; an ordinary space
// in the expected text would not compare equal.
const QString espace = QString(QChar(0x202F));

struct EcranProgramme : EcranFidelite
{
    using EcranFidelite::EcranFidelite;

    // To be called before ouvrir(), as the form shows the settings it reads on opening. The uuid
    // is fixed because a screen holds one settings row.
    void reglages(bool actif, const char *mode, qint64 points, qint64 montant)
    {
        db().inserer(db().parametresFideliteLocaux(),
                     ParametresFideliteLocauxCompanion::insert(QStringLiteral("reglages-1"),
                                                               {.actif = actif,
                                                                .modeGain = QString::fromUtf8(mode),
                                                                .pointsFixeParVente = points,
                                                                .montantParPointMineur = montant}));
    }
    Interrupteur *bascule() const { return trouver<Interrupteur>(QStringLiteral("actif")); }
    QPushButton *segment(const char *mode) const
    {
        // The buttons carry the stored mode values as object names, "fixe" and "proportionnel", so
        // one string serves for the row, the press and the payload.
        return trouver<QWidget>(QStringLiteral("mode"))->findChild<QPushButton *>(QString::fromUtf8(mode));
    }
    QString texte(const char *nom) const { return champ(nom)->texte(); }
    // Relative to the top route: true unless the widget or a parent below that route is hidden,
    // whether or not the window itself is on screen.
    bool montre(const char *nom) const { return trouver<QWidget>(QString::fromUtf8(nom))->isVisibleTo(sommet()); }
};

TEST(FidelitePage, SousSonTitreLeBandeauEtLesDeuxOnglets)
{
    EcranFidelite ecran;
    ecran.ouvrir();
    auto *page = dynamic_cast<FidelitePage *>(ecran.sommet());
    // Fatal, because the cast gives null if another page is on top and the lines below use it.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ecran.trouver<QWidget>(QStringLiteral("barreTitre"))->findChild<QLabel *>(QStringLiteral("titre"))->text(),
              QStringLiteral("Fidélité clients"));
    EXPECT_NE(page->findChild<BandeauSynchro *>(), nullptr);
    QTabBar *onglets = page->onglets();
    ASSERT_EQ(onglets->count(), 2);
    EXPECT_EQ(onglets->tabText(0), QStringLiteral("Programme"));
    EXPECT_EQ(onglets->tabText(1), QStringLiteral("Paliers"));
    EXPECT_TRUE(ecran.trouver<QWidget>(QStringLiteral("programme"))->isVisible());
    onglets->setCurrentIndex(1);
    EXPECT_TRUE(ecran.trouver<QWidget>(QStringLiteral("paliers"))->isVisible());
    // Both tabs are checked after the change: the new one must replace the old one, not just join
    // it.
    EXPECT_FALSE(ecran.trouver<QWidget>(QStringLiteral("programme"))->isVisible());
}

TEST(FidelitePage, LeBoutonPalierNeSortQueSurLesPaliersPourQuiPeutCreer)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        bool bouton;
    };
    // Only the creation right brings the button out; viewing, editing or deleting tiers does not
    // imply it.
    const Cas cas[] = {
        {"creation", {droits::fidelite_paliers_create}, true},
        {"lecture seule", {droits::fidelite_view, droits::fidelite_paliers_view}, false},
        {"modification sans creation",
         {droits::fidelite_paliers_edit, droits::fidelite_paliers_delete},
         false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranFidelite ecran(c.droits);
        ecran.ouvrir();
        auto *bouton = ecran.trouver<QToolButton>(QStringLiteral("nouveauPalier"));
        // The button exists whatever the rights. Its visibility alone changes, and it stays hidden
        // on the first tab even for someone who may create.
        ASSERT_NE(bouton, nullptr);
        EXPECT_EQ(bouton->text(), QStringLiteral("Palier"));
        EXPECT_FALSE(bouton->isVisible());
        dynamic_cast<FidelitePage *>(ecran.sommet())->onglets()->setCurrentIndex(1);
        EXPECT_EQ(bouton->isVisible(), c.bouton);
    }
}

TEST(ProgrammeFidelite, LeFormulaireMontreLesReglagesLus)
{
    struct Cas
    {
        const char *nom;
        bool avecReglages;
        bool actif;
        const char *mode;
        qint64 points;
        qint64 montant;
        QString pointsAttendus;
        QString montantAttendu;
    };
    // Without a settings row the form proposes 1 point, yet a stored amount of 0 shows as an empty
    // field and not as "0". The stored amount is in minor units; XOF has no decimals, so 2500
    // reads "2 500", with the narrow space.
    const Cas cas[] = {
        {"sans reglages: arrete, points fixes, 1 point", false, false, "fixe", 0, 0, QStringLiteral("1"), QString()},
        {"proportionnel: le montant groupe par milliers, sans symbole", true, true, "proportionnel", 7, 2500,
         QStringLiteral("7"), QStringLiteral("2") + espace + QStringLiteral("500")},
        {"montant nul: champ vide", true, false, "fixe", 3, 0, QStringLiteral("3"), QString()},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranProgramme ecran;
        if (c.avecReglages)
            ecran.reglages(c.actif, c.mode, c.points, c.montant);
        ecran.ouvrir();
        // Looked up before programme() waits. The loading widget is not removed afterwards, just
        // hidden, so it can be found again below.
        EXPECT_NE(ecran.trouver<QWidget>(QStringLiteral("chargement")), nullptr);
        ecran.programme();
        EXPECT_FALSE(ecran.trouver<QWidget>(QStringLiteral("chargement"))->isVisible());
        EXPECT_EQ(ecran.trouver<LigneCompte>(QStringLiteral("ligneActif"))->titre()->text(),
                  QStringLiteral("Programme de fidélité actif"));
        EXPECT_EQ(ecran.trouver<LigneCompte>(QStringLiteral("ligneActif"))->sousTitre()->text(),
                  QStringLiteral("Les clients gagnent des points à chaque vente."));
        EXPECT_EQ(ecran.bascule()->isChecked(), c.actif);
        // Everything about the chosen mode follows from this: one segment checked, and one field
        // displayed.
        const bool fixe = QLatin1String(c.mode) == QLatin1String("fixe");
        EXPECT_EQ(ecran.segment("fixe")->text(), QStringLiteral("Points fixes"));
        EXPECT_EQ(ecran.segment("proportionnel")->text(), QStringLiteral("Proportionnel"));
        EXPECT_EQ(ecran.segment("fixe")->isChecked(), fixe);
        EXPECT_EQ(ecran.segment("proportionnel")->isChecked(), !fixe);
        // Both texts are compared whatever the mode, so the hidden field must be filled too: in
        // the proportional case the points field holds "7" unseen.
        EXPECT_EQ(ecran.texte("points"), c.pointsAttendus);
        EXPECT_EQ(ecran.texte("montant"), c.montantAttendu);
        EXPECT_EQ(ecran.montre("points"), fixe);
        EXPECT_EQ(ecran.montre("montant"), !fixe);
        EXPECT_EQ(ecran.montre("aide"), !fixe);
    }
}

TEST(ProgrammeFidelite, LeChampDuMontantNommeLaMonnaieEtChaqueModeGardeSonTexte)
{
    EcranProgramme ecran;
    ecran.ouvrir();
    ecran.programme();
    // Typed before the mode changes, to check at the end that the hidden field kept it.
    EcranFidelite::remplacer(ecran.champ("points"), QStringLiteral("4"));
    EcranFidelite::cliquer(ecran.segment("proportionnel"));
    EXPECT_TRUE(ecran.segment("proportionnel")->isChecked());
    EXPECT_FALSE(ecran.segment("fixe")->isChecked());
    // The label names the currency of the session: XOF is shown as F CFA.
    EXPECT_EQ(ecran.champ("montant")->findChild<QLabel *>(QStringLiteral("etiquetteChamp"))->text(),
              QStringLiteral("Montant pour gagner 1 point (F CFA)"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("aide"))->text(),
              QStringLiteral("Ex. 1\u202F000 : 1 point par tranche de 1\u202F000 achetée"));
    EcranFidelite::remplacer(ecran.champ("montant"), QStringLiteral("500"));

    // A second press on the chosen mode keeps it chosen.
    EcranFidelite::cliquer(ecran.segment("proportionnel"));
    EXPECT_TRUE(ecran.segment("proportionnel")->isChecked());
    EcranFidelite::cliquer(ecran.segment("fixe"));
    EXPECT_TRUE(ecran.montre("points"));
    EXPECT_EQ(ecran.texte("points"), QStringLiteral("4"));
    // The amount is hidden again by now, but its text is still there for a return to the
    // proportional mode.
    EXPECT_EQ(ecran.texte("montant"), QStringLiteral("500"));
}

TEST(ProgrammeFidelite, SansLeDroitToutEstGriseEtRienNeSEnregistre)
{
    struct Cas
    {
        const char *nom;
        QStringList droits;
        bool modifiable;
    };
    // The settings have a right of their own: holding the tier rights does not open them.
    const Cas cas[] = {
        {"parametres", {droits::fidelite_parametres}, true},
        {"tous les droits des paliers sans les parametres",
         {droits::fidelite_view, droits::fidelite_paliers_create,
          droits::fidelite_paliers_edit, droits::fidelite_paliers_delete},
         false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranProgramme ecran(c.droits);
        // Starts off and proportional, so that the two presses below would each change something
        // visible if the controls were enabled.
        ecran.reglages(false, "proportionnel", 1, 1000);
        ecran.ouvrir();
        ecran.programme();
        EXPECT_EQ(ecran.bascule()->isEnabled(), c.modifiable);
        EXPECT_EQ(ecran.segment("fixe")->isEnabled(), c.modifiable);
        EXPECT_EQ(ecran.champ("montant")->champ()->isEnabled(), c.modifiable);
        // Without the right the save button is absent, while the other controls remain, greyed
        // out.
        EXPECT_EQ(ecran.bouton("enregistrer") != nullptr, c.modifiable);

        // A disabled widget ignores the click, so the programme stays off and the mode stays
        // proportional; with the right both change.
        EcranFidelite::cliquer(ecran.bascule());
        EcranFidelite::cliquer(ecran.segment("fixe"));
        EXPECT_EQ(ecran.bascule()->isChecked(), c.modifiable);
        EXPECT_EQ(ecran.segment("fixe")->isChecked(), c.modifiable);
        // Holds in both cases: changing the form queues nothing until the save button is pressed.
        EXPECT_TRUE(ecran.operations().empty());
    }
}

TEST(ProgrammeFidelite, EnregistrerEnvoieLeModeChoisiOuMontreLeRefus)
{
    struct Cas
    {
        const char *nom;
        const char *mode;
        QString points;
        QString montant;
        std::optional<Json> payload;
        QString snack;
    };
    const QString refusMontant = QStringLiteral("Saisissez le montant nécessaire pour gagner un point.");
    const QString refusPoints = QStringLiteral("Saisissez le nombre de points par vente (au moins 1).");
    // The payload carries the value of the chosen mode alone, and that value alone is required: in
    // "pas de points" an amount of 1000 does not make up for the empty points. Spaces around a
    // number or between thousands are accepted, so " 5 " sends 5, but "10,5" is refused because
    // XOF has no decimals.
    const Cas cas[] = {
        {"cinq points par vente", "fixe", QStringLiteral(" 5 "), QString(),
         Json{{"actif", true}, {"mode_gain", "fixe"}, {"points_fixe_par_vente", 5}},
         QStringLiteral("Programme enregistré")},
        {"1000 par point", "proportionnel", QStringLiteral("1"), QStringLiteral("1000"),
         Json{{"actif", true}, {"mode_gain", "proportionnel"}, {"montant_par_point", 1000.0}},
         QStringLiteral("Programme enregistré")},
        {"les milliers separes d'une espace", "proportionnel", QStringLiteral("1"), QStringLiteral("1 000"),
         Json{{"actif", true}, {"mode_gain", "proportionnel"}, {"montant_par_point", 1000.0}},
         QStringLiteral("Programme enregistré")},
        {"des decimales dans une monnaie qui n'en a pas", "proportionnel", QStringLiteral("1"),
         QStringLiteral("10,5"), std::nullopt, refusMontant},
        {"pas de montant", "proportionnel", QStringLiteral("1"), QStringLiteral("  "), std::nullopt, refusMontant},
        {"pas de points", "fixe", QString(), QStringLiteral("1000"), std::nullopt, refusPoints},
        {"des lettres pour les points", "fixe", QStringLiteral("cinq"), QString(), std::nullopt, refusPoints},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranProgramme ecran;
        ecran.ouvrir();
        ecran.programme();
        // No settings row here, so the programme starts off and one press turns it on; this is why
        // the payloads expect "actif" to be true.
        EcranFidelite::cliquer(ecran.bascule());
        EcranFidelite::cliquer(ecran.segment(c.mode));
        // Both fields are filled whatever the mode, including the one that is hidden, to show that
        // its content is left out of the payload.
        EcranFidelite::remplacer(ecran.champ("points"), c.points);
        EcranFidelite::remplacer(ecran.champ("montant"), c.montant);
        EcranFidelite::cliquer(ecran.bouton("enregistrer"));

        EXPECT_EQ(ecran.texteSnack(), c.snack);
        EXPECT_EQ(ecran.snackRouge(), !c.payload.has_value());
        const auto operations = ecran.operations();
        // A refusal must queue nothing. The size check is fatal because operations[0] is read
        // next.
        ASSERT_EQ(operations.size(), c.payload ? 1u : 0u);
        if (c.payload) {
            EXPECT_EQ(operations[0].type(), QStringLiteral("fidelite.parametres"));
            // The JSON type keeps its keys in order and compares them in that order, so the
            // expected objects list them in the same sequence as the payload.
            EXPECT_EQ(ecran.payload(operations[0]), *c.payload);
        }
        // What was typed stays, saved or not.
        EXPECT_EQ(ecran.texte("points"), c.points);
        // Compared as typed, without clean-up: "1 000" keeps its space although 1000 was sent.
        EXPECT_EQ(ecran.texte("montant"), c.montant);
        EXPECT_TRUE(ecran.bascule()->isChecked());
    }
}

TEST(FidelitePage, LaTuileDeLaGestionOuvreLaFidelite)
{
    // The right to view tiers is enough for the tile to be offered and to lead to the page.
    EcranFidelite ecran({droits::fidelite_paliers_view});
    auto *gestion = new GestionPage(ecran.banc.controleur());
    ecran.afficher(gestion);
    // Null if the tile is missing or is of another type; the next assertion covers both.
    auto *tuile = dynamic_cast<LigneCompte *>(gestion->findChild<QAbstractButton *>(QStringLiteral("fidelite")));
    ASSERT_NE(tuile, nullptr);
    EXPECT_EQ(tuile->titre()->text(), QStringLiteral("Fidélité clients"));
    EXPECT_EQ(tuile->sousTitre()->text(), QStringLiteral("Points, paliers, récompenses, cartes"));
    QTest::mouseClick(tuile, Qt::LeftButton);
    // The page must be on top as soon as the click returns, with no wait.
    EXPECT_NE(dynamic_cast<FidelitePage *>(ecran.sommet()), nullptr);
}

TEST(FidelitePage, LaRubriqueDuMenuOuvreLaFidelite)
{
    // Another fixture, with the whole navigation frame. Here the settings right alone has to make
    // the menu entry available.
    EcranMenu menu({.droits = {droits::fidelite_parametres}});
    menu.afficher(1280);
    EcranMenu::cliquerRubrique(menu.cadre->panneau(), QStringLiteral("Catalogue et stock"),
                               QStringLiteral("Fidélité clients"));
    // In this fixture sommet() gives the name of the route and not its widget, hence the
    // comparison with a string.
    EXPECT_EQ(menu.sommet(), QStringLiteral("fidelite"));
}

} // namespace
