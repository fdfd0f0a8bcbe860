/*
 * Checks the loyalty section of the customer form: where it sits, what it shows for a given
 * balance, how it follows the tables, and what its card buttons open. Most tests insert rows
 * first, then open the form through EcranSection and read the section's widgets by object name.
 * One test builds the section on its own to change rows under it while it is displayed. The last
 * three press the share and print buttons, up to the red message shown when no card can be made.
 */
#include "tests/ui/fidelite/ecran_fidelite.h"

#include "tests/ui/documents/capteur_url.h"

#include "data/app_database.h"
#include "socle/widgets/champ_texte.h"
#include "ui/clients/client_form_page.h"
#include "ui/clients/clients_page.h"
#include "ui/commun/dialogue_partage.h"
#include "documents/fichier_prive.h"
#include "ui/fidelite/fidelite_client_section.h"
#include "socle/widgets/navigation_globale.h"
#include "tests/support/outils_pdf.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The client form above the customer list, as the list opens it.
struct EcranSection : EcranFidelite
{
    // The base constructor has run by now, so rights and currency are in place before the list
    // page is built.
    EcranSection() { afficher(new ClientsPage(banc.controleur())); }

    ClientFormPage *ouvrirFiche(std::optional<QString> uuid)
    {
        // Without a uuid the form is for a new customer; with one it loads that row.
        auto *fiche = new ClientFormPage(banc.controleur(), std::move(uuid));
        NavigationGlobale::empiler(fiche);
        BancSession::attendreQue([&] { return fiche->findChild<QWidget *>(QStringLiteral("formulaire")) != nullptr; });
        return fiche;
    }
    // Null when the form has no section. The helpers below dereference it, so they need the form
    // of an existing customer.
    FideliteClientSection *section() const { return trouver<FideliteClientSection>(QStringLiteral("fideliteClient")); }
    QString texte(const char *nom) const
    {
        auto *label = section()->findChild<QLabel *>(QString::fromUtf8(nom));
        // A missing label and an empty one both give an empty string; tests that care about
        // absence call findChild themselves.
        return label ? label->text() : QString();
    }
    // Each compact line of that name, as "title / second line / end".
    QStringList lignes(const char *nom) const
    {
        QStringList textes;
        // Children are found in the order they were added, so comparing the resulting list also
        // checks the order of the lines.
        for (QWidget *ligne : section()->findChildren<QWidget *>(QString::fromUtf8(nom))) {
            QString texte = ligne->findChild<QLabel *>(QStringLiteral("titre"))->text() + QStringLiteral(" / ")
                            + ligne->findChild<QLabel *>(QStringLiteral("sousTitre"))->text();
            // Movement lines have this third label, for the balance after; reward lines do not and
            // stop at two parts, as in "Bronze / Disponible".
            if (auto *fin = ligne->findChild<QLabel *>(QStringLiteral("apres")))
                texte += QStringLiteral(" / ") + fin->text();
            textes.append(texte);
        }
        return textes;
    }
    QPushButton *boutonCarte(const char *nom) const
    {
        return section()->findChild<QPushButton *>(QString::fromUtf8(nom));
    }
    // A snack that is not red counts as no error and gives an empty string.
    QString snackRougeTexte() const { return snackRouge() ? texteSnack() : QString(); }
};

TEST(FideliteClientSection, EnTeteDeLaFicheDUnClientExistantSeulement)
{
    EcranSection ecran;
    ecran.client("c-1", "Awa Kone", QStringLiteral("AB12"), 40);
    ecran.ouvrirFiche(std::nullopt);
    EXPECT_EQ(ecran.section(), nullptr);

    // Pushed above the first form, which was not closed; the lookups below must therefore reach
    // the form on top.
    ecran.ouvrirFiche(QStringLiteral("c-1"));
    FideliteClientSection *section = ecran.section();
    ASSERT_NE(section, nullptr);
    EXPECT_TRUE(section->isVisible());
    auto *formulaire = ecran.trouver<QWidget>(QStringLiteral("formulaire"));
    // Position in the layout is checked as well as geometry: the section is item 0 and the name
    // field item 1.
    EXPECT_EQ(formulaire->layout()->itemAt(0)->widget(), section);
    EXPECT_EQ(formulaire->layout()->itemAt(1)->widget(), ecran.trouver<ChampTexte>(QStringLiteral("nom")));
    // Both widgets sit in the same layout, so their geometries share one coordinate system and can
    // be compared.
    EXPECT_LT(section->geometry().bottom(), ecran.trouver<ChampTexte>(QStringLiteral("nom"))->geometry().top());
}

TEST(FideliteClientSection, LeSoldeLaCarteLeProchainPalierLesRecompensesEtLHistorique)
{
    EcranSection ecran;
    ecran.client("c-1", "Awa Kone", QStringLiteral("AB12"), 120);
    // With 120 points, Bronze at 100 is already reached and Argent at 150 is inactive, which
    // leaves Or: 200 - 120 = 80 points to go.
    ecran.palier("p-bronze", "Bronze", 100, "tombola");
    ecran.palier("p-argent", "Argent", 150, "tombola", std::nullopt, "de");
    ecran.palier("p-or", "Or", 200, "tombola");
    // No tier row has this uuid, so the line falls back to the title "Récompense". It is also
    // inserted first but dated earlier, so it must come second.
    ecran.recompense("r-ancienne", "c-1", "p-supprime", "utilisee", "2026-01-10");
    ecran.recompense("r-recente", "c-1", "p-bronze", "disponible", "2026-03-02");
    // The balances chain up: 0 + 130 = 130, 130 - 30 = 100, 100 + 20 = 120, then a gain of 0 that
    // leaves 120. The zero gain must still be listed, with a plus sign.
    ecran.mouvement("m-1", "c-1", 130, 130, "gain", "2026-01-05");
    ecran.mouvement("m-2", "c-1", -30, 100, "annulation", "2026-02-01");
    ecran.mouvement("m-3", "c-1", 20, 120, "gain", "2026-03-01");
    ecran.mouvement("m-4", "c-1", 0, 120, "gain", "2026-03-02");
    // A second customer with a movement of its own, dated last: it would head the history if the
    // section did not filter by customer.
    ecran.client("c-2", "Yao", QStringLiteral("ZZ99"), 5);
    ecran.mouvement("m-autre", "c-2", 5, 5, "gain", "2026-03-03");
    ecran.ouvrirFiche(QStringLiteral("c-1"));

    EXPECT_EQ(ecran.texte("libelleFidelite"), QStringLiteral("Fidélité"));
    EXPECT_EQ(ecran.texte("solde"), QStringLiteral("120 pts"));
    EXPECT_EQ(ecran.texte("carte"), QStringLiteral("Carte : AB12"));
    // The inactive tier at 150 is skipped.
    EXPECT_EQ(ecran.texte("prochainPalier"), QStringLiteral("Prochain palier : Or dans 80 pts"));
    EXPECT_EQ(ecran.lignes("recompense"),
              QStringList({QStringLiteral("Bronze / Disponible"), QStringLiteral("Récompense / Utilisée")}));

    auto *titre = ecran.section()->findChild<QPushButton *>(QStringLiteral("titreHistorique"));
    ASSERT_NE(titre, nullptr);
    EXPECT_EQ(titre->text(), QStringLiteral("Historique des points"));
    auto *mouvements = ecran.section()->findChild<QWidget *>(QStringLiteral("mouvements"));
    // The history starts folded. Its lines can be found even while hidden, so visibility is
    // checked apart from the content.
    EXPECT_FALSE(mouvements->isVisible());
    EcranFidelite::cliquer(titre);
    EXPECT_TRUE(mouvements->isVisible());
    // Latest first, the reverse of the order of insertion.
    EXPECT_EQ(ecran.lignes("mouvement"),
              QStringList({QStringLiteral("+0 pts / Achat / 120"), QStringLiteral("+20 pts / Achat / 120"),
                           QStringLiteral("-30 pts / Annulation / 100"), QStringLiteral("+130 pts / Achat / 130")}));
    EXPECT_EQ(ecran.boutonCarte("partagerCarte")->text(), QStringLiteral("Partager la carte"));
    EXPECT_EQ(ecran.boutonCarte("imprimerCarte")->text(), QStringLiteral("Imprimer"));
}

TEST(FideliteClientSection, CeQuiManqueNePrendPasDePlace)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> code;
        qint64 points;
        bool mouvement;
        bool carte;
        bool prochain;
    };
    // The one tier is at 200. At 10 points it is next; at exactly 200 it counts as reached, so no
    // next tier is announced, just as at 500. An empty code is treated like a null one: no card
    // line and no buttons.
    const Cas cas[] = {
        {"sans code ni mouvement, sous le palier", std::nullopt, 10, false, false, true},
        {"un code vide du serveur", QStringLiteral(""), 10, true, false, true},
        // Reached, not next.
        {"au seuil du dernier palier", QStringLiteral("AB12"), 200, false, true, false},
        {"au-dessus de tous les paliers", QStringLiteral("AB12"), 500, true, true, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen for each case, so that no row or form carries over from the previous one.
        EcranSection ecran;
        ecran.client("c-1", "Awa Kone", c.code, c.points);
        ecran.palier("p-or", "Or", 200, "tombola");
        if (c.mouvement)
            ecran.mouvement("m-1", "c-1", 10, 10, "gain", "2026-03-01");
        ecran.ouvrirFiche(QStringLiteral("c-1"));
        ASSERT_NE(ecran.section(), nullptr);
        EXPECT_EQ(ecran.texte("solde"), QString::number(c.points) + QStringLiteral(" pts"));
        // The widgets must not exist at all, rather than be hidden; hence the pointer checks
        // instead of isVisible().
        EXPECT_EQ(ecran.section()->findChild<QLabel *>(QStringLiteral("carte")) != nullptr, c.carte);
        EXPECT_EQ(ecran.section()->findChild<QWidget *>(QStringLiteral("boutonsCarte")) != nullptr, c.carte);
        EXPECT_EQ(ecran.section()->findChild<QLabel *>(QStringLiteral("prochainPalier")) != nullptr, c.prochain);
        EXPECT_EQ(ecran.section()->findChild<QWidget *>(QStringLiteral("historique")) != nullptr, c.mouvement);
        EXPECT_TRUE(ecran.lignes("recompense").isEmpty());
    }
}

TEST(FideliteClientSection, SuitLaLigneDuClientQueLaSynchronisationEcrit)
{
    EcranSection ecran;
    QWidget fiche;
    auto *disposition = new QVBoxLayout(&fiche);
    // The parent is given at construction, which keeps the hidden section from ever being a
    // top-level window.
    auto *section = new FideliteClientSection(ecran.banc.controleur(), QStringLiteral("c-1"), &fiche);
    disposition->addWidget(section);
    fiche.show();
    // Not in the table yet: nothing shows, and it is no window of its own.
    EXPECT_FALSE(section->isVisible());
    EXPECT_FALSE(section->isWindow());

    ecran.palier("p-or", "Or", 200, "tombola");
    ecran.client("c-1", "Awa Kone", QStringLiteral("AB12"), 120);
    // Read straight after the insert, with no wait: the section has to follow the table at once.
    // The assertion is fatal because solde() dereferences a label that exists once the customer is
    // displayed.
    ASSERT_TRUE(section->isVisible());
    // Looked up again at each call, so the test holds no label that a refresh might replace.
    const auto solde = [&] { return section->findChild<QLabel *>(QStringLiteral("solde"))->text(); };
    EXPECT_EQ(solde(), QStringLiteral("120 pts"));

    // A pull credits points and grants a reward in one go.
    ecran.recompense("r-1", "c-1", "p-or", "disponible", "2026-03-29");
    ecran.db().mettreAJour(ecran.db().clientsLocaux(), ClientsLocauxCompanion{.pointsFidelite = 210},
                           ecran.db().clientsLocaux().uuid().egal(QStringLiteral("c-1")));
    // 210 is past the tier at 200, so the next-tier label must go, while the reward inserted just
    // before the update must appear once.
    EXPECT_EQ(solde(), QStringLiteral("210 pts"));
    EXPECT_EQ(section->findChild<QLabel *>(QStringLiteral("prochainPalier")), nullptr);
    EXPECT_EQ(section->findChildren<QWidget *>(QStringLiteral("recompense")).size(), 1);

    ecran.db().supprimer(ecran.db().clientsLocaux(), ecran.db().clientsLocaux().uuid().egal(QStringLiteral("c-1")));
    // With its row deleted the section hides again but stays alive in its parent.
    EXPECT_FALSE(section->isVisible());
}

TEST(FideliteClientSection, PartagerLaCarteDonneSonPdfSousUnNomNettoye)
{
    EcranSection ecran;
    // The slash cannot be part of a file name: the code AB/12 gives carte-AB-12.pdf, while the
    // copied text keeps AB/12 as it is.
    ecran.client("c-1", "Awa Kone", QStringLiteral("AB/12"), 120);
    ecran.ouvrirFiche(QStringLiteral("c-1"));
    EcranFidelite::cliquer(ecran.boutonCarte("partagerCarte"));
    // The QPointer turns null when the dialog is destroyed, which is what the wait at the end of
    // the test looks for.
    QPointer<DialoguePartage> partage = ecran.fenetre.findChild<DialoguePartage *>();
    ASSERT_NE(partage, nullptr);
    EXPECT_EQ(partage->windowTitle(), QStringLiteral("Carte de fidélité"));
    EXPECT_EQ(partage->findChild<QLabel *>(QStringLiteral("nomFichier"))->text(), QStringLiteral("carte-AB-12.pdf"));
    EcranFidelite::cliquer(partage->findChild<QPushButton *>(QStringLiteral("copierTexte")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Carte de fidélité AB/12"));

    // Captures the file URL that the open button sends out, so the test can read the PDF from its
    // path.
    CapteurUrl fichiers(QStringLiteral("file"));
    EcranFidelite::cliquer(partage->findChild<QPushButton *>(QStringLiteral("ouvrir")));
    ASSERT_EQ(fichiers.recues().size(), 1);
    const QFileInfo fichier(fichiers.recues().front().toLocalFile());
    EXPECT_EQ(fichier.absolutePath(), QDir(dossierPrive()).absolutePath());
    EXPECT_EQ(fichier.fileName(), QStringLiteral("carte-AB-12.pdf"));
    // Neither group nor others may read the folder: the masked permissions must be empty.
    EXPECT_EQ(QFileInfo(dossierPrive()).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    QFile pdf(fichier.filePath());
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray octets = pdf.readAll();
    // The customer's name is searched in the text extracted from the PDF, not in its raw bytes.
    EXPECT_TRUE(outils_pdf::texte(octets).contains(QStringLiteral("Awa Kone")));

    partage->reject();
    ASSERT_TRUE(BancSession::attendreQue([&] { return partage.isNull(); }));
    EXPECT_TRUE(ecran.snackRougeTexte().isEmpty());
}

TEST(FideliteClientSection, ImprimerLaCarteOuvreLApercuAuFormatCarte)
{
    EcranSection ecran;
    ecran.client("c-1", "Awa Kone", QStringLiteral("AB12"), 120);
    ecran.ouvrirFiche(QStringLiteral("c-1"));
    EcranFidelite::cliquer(ecran.boutonCarte("imprimerCarte"));
    QPointer<QPrintPreviewDialog> apercu = ecran.fenetre.findChild<QPrintPreviewDialog *>();
    ASSERT_NE(apercu, nullptr);
    EXPECT_EQ(apercu->printer()->docName(), QStringLiteral("Carte AB12"));
    // The full page in millimetres, margins included and orientation applied: the long side must
    // be the width.
    const QSizeF taille = apercu->printer()->pageLayout().fullRect(QPageLayout::Millimeter).size();
    EXPECT_NEAR(taille.width(), 85.6, 0.1);
    EXPECT_NEAR(taille.height(), 54, 0.1);
    apercu->reject();
    // Closing does not have to destroy the dialog at once, so its end is waited for before looking
    // for an error.
    ASSERT_TRUE(BancSession::attendreQue([&] { return apercu.isNull(); }));
    EXPECT_TRUE(ecran.snackRougeTexte().isEmpty());
}

TEST(FideliteClientSection, UneCarteImpossibleAfficheActionImpossibleEnRouge)
{
    // More than a QR code holds: the server's code is taken as it comes.
    const QString code(5000, QLatin1Char('A'));
    for (const char *bouton : {"partagerCarte", "imprimerCarte"}) {
        SCOPED_TRACE(bouton);
        // A new screen for each button; otherwise the red message of the first could satisfy the
        // wait of the second.
        EcranSection ecran;
        ecran.client("c-1", "Awa Kone", code, 120);
        ecran.ouvrirFiche(QStringLiteral("c-1"));
        EcranFidelite::cliquer(ecran.boutonCarte(bouton));
        ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.snackRougeTexte().isEmpty(); }));
        // The start of the message is enough to compare, and the failure output is cut to 120
        // characters because the code is 5000 long.
        EXPECT_TRUE(ecran.snackRougeTexte().startsWith(QStringLiteral("Action impossible : Code-barres impossible pour")))
            << ecran.snackRougeTexte().left(120).toStdString();
        // The failure must come before any window opens: no share dialog, no preview, and the form
        // still in place behind the message.
        EXPECT_EQ(ecran.fenetre.findChild<DialoguePartage *>(), nullptr);
        EXPECT_EQ(ecran.fenetre.findChild<QPrintPreviewDialog *>(), nullptr);
        EXPECT_TRUE(ecran.section()->isVisible());
    }
}

} // namespace
