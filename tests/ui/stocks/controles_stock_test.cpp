/*
 * Tests four pieces the stock pages rely on: a date dialog, a status chip, a widget that rebuilds
 * its content when names change, and the helper that runs a stock operation and shows its outcome.
 * The chip is checked on its own, while the name and operation tests mount a page on a test screen
 * backed by a local database and a session. Names are read after the widget opens, so those checks
 * wait on a condition instead of reading the label straight away. Expected texts pass through
 * fromUtf8 because they hold accented letters.
 */
#include "session/services_societe.h"
#include "tests/ui/gestion/ecran_gestion.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "gestion/gestion_exception.h"
#include "session/session_controller.h"
#include "stocks/stocks_service.h"
#include "ui/stocks/avec_noms.h"
#include "ui/commun/dialogue_calendrier.h"
#include "ui/commun/executer.h"
#include "ui/commun/pastille_statut.h"
#include "ui/stocks/stocks_de.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Regression: Enter in the date picker moved nothing, so a date was chosen
// with the mouse only. The arrows move the day, Enter takes it.
TEST(DialogueCalendrier, LesFlechesEtEntreeChoisissentLeJour)
{
    QWidget fenetre;
    fenetre.show();
    const DialogueCalendrier choix = dialogueCalendrier(&fenetre, QStringLiteral("date"), QDate(2026, 12, 28),
                                                        QDate(2026, 1, 1), QDate(2027, 12, 31));
    choix.dialogue->open();
    // QCalendarWidget hands its focus to an inner view, and QTest::keyClick delivers keys to
    // exactly the widget it is given. The keys must therefore go to the focus proxy, with the
    // calendar itself as fallback when there is none.
    QWidget *jours = choix.calendrier->focusProxy() ? choix.calendrier->focusProxy() : choix.calendrier;
    jours->setFocus();
    // Three steps right from 28 December give 31 December 2026, well inside the upper bound of 31
    // December 2027, so the range does not stop the move.
    for (const Qt::Key touche : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})
        QTest::keyClick(jours, touche);
    QTest::keyClick(jours, Qt::Key_Return);
    EXPECT_EQ(choix.dialogue->result(), QDialog::Accepted);
    EXPECT_FALSE(choix.dialogue->isVisible());
    EXPECT_EQ(choix.calendrier->selectedDate(), QDate(2026, 12, 31));
}

TEST(PastilleStatut, chaqueStatutASonLibelleEtSaCouleurEtLeResteEstGris)
{
    struct Cas
    {
        const char *statut;
        const char *libelle;
        QRgb couleur;
    };
    // The last two rows are the fallback: a status that is not known keeps its own text and turns
    // grey. "Valide" with a capital falls there too, since the match is case-sensitive, while
    // "valide" gives the green "Validée".
    const Cas cas[] = {
        {"encours", "En cours", 0xFF6C757D},   {"valide", "Validée", 0xFF198754},
        {"encoursbl", "Livraison en cours", 0xFF6C757D}, {"livree", "Livrée", 0xFF198754},
        {"annuler", "Annulé", 0xFFDC3545},     {"ac", "Actif", 0xFF198754},
        {"desc", "Désactivé", 0xFFDC3545},     {"brouillon", "brouillon", 0xFF6C757D},
        {"Valide", "Valide", 0xFF6C757D},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.statut);
        PastilleStatut pastille(QString::fromUtf8(c.statut));
        EXPECT_EQ(pastille.text(), QString::fromUtf8(c.libelle));
        // An unknown status is shown as received, so plain text keeps any markup in it from being
        // rendered.
        EXPECT_EQ(pastille.textFormat(), Qt::PlainText);
        // QColor built from a QRgb ignores the alpha byte, and name() gives the #rrggbb form. For
        // 0xFF198754 the sheet must hold "color: #198754" and "rgba(25, 135, 84, 0.13)".
        const QColor couleur(c.couleur);
        // The label in the colour, on the same colour at 13 %, as every chip.
        EXPECT_TRUE(pastille.styleSheet().contains(QStringLiteral("color: ") + couleur.name()));
        EXPECT_TRUE(pastille.styleSheet().contains(
            QStringLiteral("rgba(%1, %2, %3, 0.13)").arg(couleur.red()).arg(couleur.green()).arg(couleur.blue())));
    }
}

// The content built with the names, a spinner before the first read.
struct EcranNoms : EcranGestion
{
    // Both rows exist before the widget opens, so its first read finds them; "p-absent" is left
    // out on purpose to show the deleted-product text.
    EcranNoms()
    {
        produit("p-1", "Riz parfumé");
        fournisseur("f-1", "Sodisco");
    }
    void produit(const char *uuid, const char *libelle)
    {
        db().inserer(db().produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle)));
    }
    void fournisseur(const char *uuid, const char *nom)
    {
        db().inserer(db().fournisseursLocaux(),
                     FournisseursLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom)));
    }
    // The builder captures this and counts its calls, so the screen must outlive the widget. The
    // label shows a known product, a missing one and a supplier side by side, which lets one
    // string reveal a change in either table.
    void ouvrir()
    {
        auto *page = new QWidget;
        auto *disposition = new QVBoxLayout(page);
        noms = new AvecNoms(banc.controleur(), [this](const NomsCache &cache) {
            ++constructions;
            auto *texte = new QLabel(cache.produit(QStringLiteral("p-1")) + QStringLiteral(" | ") +
                                     cache.produit(QStringLiteral("p-absent")) + QStringLiteral(" | ") +
                                     cache.fournisseur(QStringLiteral("f-1")));
            texte->setObjectName(QStringLiteral("noms"));
            return texte;
        });
        disposition->addWidget(noms);
        afficher(page);
    }
    // Gives an empty string while the label is not built yet, which is what the tests wait on to
    // know that the names were read.
    QString texte() const
    {
        auto *label = noms->findChild<QLabel *>(QStringLiteral("noms"));
        return label ? label->text() : QString();
    }

    // The widget belongs to the page through its layout; the QPointer turns null if the page is
    // destroyed first.
    QPointer<AvecNoms> noms;
    int constructions = 0;
};

TEST(AvecNoms, lesNomsSontRelusAChaqueChangementDesProduitsOuDesFournisseurs)
{
    EcranNoms ecran;
    ecran.ouvrir();
    // Checked before any wait, while the first read is still pending; once the names are in, the
    // spinner must be gone from the tree, not just hidden.
    EXPECT_NE(ecran.noms->findChild<QWidget *>(QStringLiteral("chargementNoms")), nullptr);
    ASSERT_TRUE(attendreQue([&] { return !ecran.texte().isEmpty(); }, "les noms lus"));
    EXPECT_EQ(ecran.texte(), QStringLiteral("Riz parfumé | Produit supprimé | Sodisco"));
    EXPECT_EQ(ecran.noms->findChild<QWidget *>(QStringLiteral("chargementNoms")), nullptr);

    struct Cas
    {
        const char *nom;
        std::function<void()> changement;
        const char *attendu;
    };
    // The cases build on one another, so their order matters: the second expects the "Riz brisé"
    // left by the first, and the third expects the "Huile" inserted by the second.
    const Cas cas[] = {
        {"produit renomme",
         [&] {
             ecran.db().mettreAJour(ecran.db().produitsLocaux(),
                                    ProduitsLocauxCompanion{.libelle = QStringLiteral("Riz brisé")},
                                    ecran.db().produitsLocaux().uuid().egal(QStringLiteral("p-1")));
         },
         "Riz brisé | Produit supprimé | Sodisco"},
        {"produit arrive", [&] { ecran.produit("p-absent", "Huile"); }, "Riz brisé | Huile | Sodisco"},
        // A supplier the server deleted after the order was made.
        {"fournisseur supprime",
         [&] { ecran.db().supprimer(ecran.db().fournisseursLocaux(), ecran.db().fournisseursLocaux().uuid().egal(QStringLiteral("f-1"))); },
         "Riz brisé | Huile | Fournisseur inconnu"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        c.changement();
        ASSERT_TRUE(attendreQue([&] { return ecran.texte() == QString::fromUtf8(c.attendu); }, c.attendu));
    }
    // Another table changes nothing.
    const int avant = ecran.constructions;
    ecran.db().inserer(ecran.db().droitsLocaux(), DroitsLocauxCompanion::insert(QStringLiteral("stocks.view")));
    // A rebuild would come later through the event loop, so comparing the counter at once would
    // prove nothing. The test gives it time to turn up first.
    EXPECT_TRUE(nArrivePas([&] { return ecran.constructions != avant; }, "une reconstruction"));
    EXPECT_EQ(ecran.constructions, avant);
}

// A stock operation from a page: the refusal on a red bar and false, the
// success text on a green one and true; the page reaches the session's one
// stock service.
TEST(ActionStock, leRefusDuServiceEstMontreEnRougeEtLeSuccesEnVert)
{
    struct Cas
    {
        const char *nom;
        std::function<void(StocksService &)> action;
        bool resultat;
        const char *barre;
        const char *role;
    };
    const Cas cas[] = {
        {"refus", [](StocksService &) { throw GestionException::droitInsuffisant(); }, false,
         "Vous n'avez pas le droit d'effectuer cette action.", "erreur"},
        {"succes", [](StocksService &service) { service.valeurStock(); }, true, "Stock enregistré.", "succes"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen for each case, so the bar left by the refusal cannot be taken for the one
        // of the success.
        EcranGestion ecran({}, true);
        auto *page = new QWidget;
        ecran.afficher(page);
        StocksService &service = stocksDe(ecran.banc.controleur());
        // Compares addresses: the page must get the session's own service, not a second instance.
        EXPECT_EQ(&service, &ecran.banc.controleur().services()->stocks);
        EXPECT_EQ(
            executer(page, ecran.banc.controleur(), [&] { c.action(service); }, QStringLiteral("Stock enregistré.")),
            c.resultat);
        QLabel *barre = ecran.snack();
        ASSERT_NE(barre, nullptr);
        EXPECT_EQ(barre->text(), QString::fromUtf8(c.barre));
        EXPECT_EQ(barre->property("role").toString(), QString::fromUtf8(c.role));
    }
}

} // namespace
