/*
 * Checks the workstation page, where the cash drawer's printer is chosen, saved and tested. A fake
 * process launcher records the requests and gives back a prepared outcome, while a temporary
 * settings file holds the stored name, so no real printer or user preference is involved. Opening
 * the page asks for the list of printers in the background; a test must set the stored name and
 * the outcome before that, and let the listing end before it counts requests or clicks.
 */
#include "tests/support/banc_session.h"
#include "socle/widgets/champ_texte.h"
#include "tests/support/impression.h"
#include "tests/poste/lanceur_essai.h"
#include "socle/widgets/navigateur.h"
#include "ui/poste/poste_page.h"
#include "poste/tiroir_service.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace {

const QString cle = QStringLiteral("poste.imprimante_tiroir");

// The workstation page above a first route, on a fake Windows and a
// preferences file of its own.
struct EcranPoste
{
    // The members below are already built when this body runs. The layout makes the window the
    // navigator's parent, which frees it, and the first route leaves something to go back to.
    EcranPoste()
    {
        fenetre.resize(900, 800);
        auto *disposition = new QVBoxLayout(&fenetre);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(navigateur);
        navigateur->definirPremiere(new QLabel(QStringLiteral("accueil")));
    }

    PostePage *ouvrir()
    {
        // The navigator disposes of the page once it is left, so this pointer must not outlive a
        // return and its deferred deletion.
        page = new PostePage(tiroir);
        navigateur->empiler(page);
        fenetre.show();
        return page;
    }
    // Opened, once its listing has come back.
    void ouvrirCharge()
    {
        ouvrir();
        ASSERT_TRUE(BancSession::attendreQue([this] { return !windows.demandes.empty(); }));
        // The request is recorded before its answer reaches the page. This condition is never
        // true, so the call simply lets events run for 20 ms.
        BancSession::attendreQue([] { return false; }, std::chrono::milliseconds(20));
    }
    QLineEdit *champ() const { return page->findChild<QLineEdit *>(QStringLiteral("champ-imprimante")); }
    QPushButton *bouton(const QString &nom) const { return page->findChild<QPushButton *>(nom); }
    QLabel *label(const QString &nom) const { return page->findChild<QLabel *>(nom); }
    QString texteMontre(const QString &nom) const
    {
        const QLabel *trouve = label(nom);
        // isVisibleTo leaves aside whether the window itself is shown. A missing label, a hidden
        // one and an empty one all give an empty text, so comparing with an empty string means
        // "nothing told".
        return trouve && trouve->isVisibleTo(page) ? trouve->text() : QString();
    }
    QStringList puces() const
    {
        QStringList textes;
        for (const auto *puce : page->findChildren<QPushButton *>(QStringLiteral("puce-imprimante")))
            if (puce->isVisibleTo(page))
                textes << puce->text();
        return textes;
    }
    QVariant stockee() { return preferences->value(cle); }

    QTemporaryDir dossier;
    // The order of these members matters: the settings need the folder, the service needs the
    // launcher and the settings. Destruction runs backwards, so the window and its page go before
    // the service they use.
    std::shared_ptr<QSettings> preferences =
        std::make_shared<QSettings>(dossier.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat);
    LanceurEssai windows;
    TiroirService tiroir{windows, preferences};
    QWidget fenetre;
    Navigateur *navigateur = new Navigateur;
    PostePage *page = nullptr;
};

TEST(PostePage, ShowsTheStoredPrinterAndTheWorkstationsPrinters)
{
    EcranPoste ecran;
    ecran.preferences->setValue(cle, QStringLiteral("Caisse ’1”"));
    // Windows line ends and a trailing blank line, neither of which may end up in a chip.
    ecran.windows.issue = LanceurEssai::sortie(0, "EPSON TM-T20\r\nMicrosoft Print to PDF\r\n\r\n");
    ecran.ouvrirCharge();

    EXPECT_EQ(ecran.champ()->text(), QStringLiteral("Caisse ’1”"));
    EXPECT_EQ(ecran.texteMontre(QStringLiteral("legendeImprimantes")),
              QStringLiteral("Imprimantes de ce poste (cliquez pour choisir) :"));
    EXPECT_EQ(ecran.puces(), (QStringList{QStringLiteral("EPSON TM-T20"), QStringLiteral("Microsoft Print to PDF")}));
    EXPECT_EQ(ecran.texteMontre(QStringLiteral("message")), QString());

    // A chip only fills the field.
    for (auto *puce : ecran.page->findChildren<QPushButton *>(QStringLiteral("puce-imprimante")))
        if (puce->text() == QStringLiteral("EPSON TM-T20"))
            QTest::mouseClick(puce, Qt::LeftButton);
    EXPECT_EQ(ecran.champ()->text(), QStringLiteral("EPSON TM-T20"));
    EXPECT_EQ(ecran.stockee().toString(), QStringLiteral("Caisse ’1”"));
    // Still the listing alone: clicking the chip launched nothing.
    EXPECT_EQ(ecran.windows.demandes.size(), 1u);
}

TEST(PostePage, NoChipCaptionWithoutPrinters)
{
    // Four ways to have no printer: no output, blank lines only, a name printed by a command that
    // failed with code 1, and a process that never started, which is what a default outcome stands
    // for.
    const std::vector<IssueProcessus> reponses = {LanceurEssai::sortie(0), LanceurEssai::sortie(0, "\r\n  \r\n"),
                                                  LanceurEssai::sortie(1, "EPSON\r\n"), IssueProcessus{}};
    for (size_t i = 0; i < reponses.size(); ++i) {
        SCOPED_TRACE(i);
        EcranPoste ecran;
        ecran.windows.issue = reponses[i];
        ecran.ouvrirCharge();
        EXPECT_EQ(ecran.texteMontre(QStringLiteral("legendeImprimantes")), QString());
        EXPECT_TRUE(ecran.puces().isEmpty());
        EXPECT_EQ(ecran.champ()->text(), QString());
        // Without a list the name can still be typed.
        EXPECT_TRUE(ecran.champ()->isEnabled());
    }
}

TEST(PostePage, ShowsTheTextsAndTheShortcuts)
{
    // Only Windows names its printers the way the note means.
#ifdef Q_OS_WIN
    const char *noteTiroir = "Le tiroir est branché sur l'imprimante de tickets : choisissez cette imprimante "
                             "(nom exact dans Windows).";
#else
    const char *noteTiroir = "Le tiroir est branché sur l'imprimante de tickets : choisissez cette imprimante.";
#endif
    EcranPoste ecran;
    ecran.ouvrirCharge();
    QStringList textes;
    // Hidden labels are left out, so a text built but not shown would fail below. The comparison
    // is on whole labels, not on parts of them.
    for (const auto *label : ecran.page->findChildren<QLabel *>())
        if (label->isVisibleTo(ecran.page))
            textes << label->text();
    for (const char *attendu :
         {"Poste de caisse", "Tiroir-caisse",
          noteTiroir,
          "Imprimante du tiroir-caisse", "Raccourcis clavier", "F1", "Accueil", "F2", "Caisse", "F5",
          "Synchroniser maintenant", "Ctrl + T", "Ouvrir le tiroir-caisse", "Lecteur de code-barres",
          "Une douchette USB fonctionne comme un clavier : dans la caisse, cliquez dans le champ de recherche et "
          "scannez ; le produit est ajouté au panier."})
        EXPECT_TRUE(textes.contains(QString::fromUtf8(attendu))) << attendu;
    EXPECT_EQ(ecran.bouton(QStringLiteral("enregistrer-imprimante"))->text(), QStringLiteral("Enregistrer"));
    EXPECT_EQ(ecran.bouton(QStringLiteral("tester-tiroir"))->text(), QStringLiteral("Tester : ouvrir le tiroir"));
}

// One click and its expected result. An invalid stockee means that the key is absent from the
// settings, and envois counts the processes launched by the click, without the listing.
struct CasBouton
{
    const char *nom;
    QString saisie;
    const char *bouton;
    IssueProcessus windows;
    QString message;
    bool erreur;
    QVariant stockee;
    size_t envois;
};

TEST(PostePage, ButtonsSaveTestAndTellTheOutcome)
{
    // PowerShell gives a meaning to typographic quotes and to the dollar sign; the name must still
    // be stored and shown as typed.
    const QString nom = QStringLiteral("Caisse ’A’ “1” $x");
    const QString trop(201, u'x');
    IssueProcessus absent;
    absent.erreurs = QByteArray("Le fichier specifie est introuvable.");
    const QString ancienne = QStringLiteral("Ancienne");
    // The test button saves the name before it opens the drawer. An unreachable printer therefore
    // leaves the new name stored, an empty field forgets the old one and launches nothing, and a
    // refused name stops before both steps, leaving "Ancienne" in place.
    const std::vector<CasBouton> cas = {
        {"saved, trimmed", QStringLiteral("  ") + nom + QStringLiteral(" "), "enregistrer-imprimante",
         LanceurEssai::sortie(0), QStringLiteral("Imprimante enregistrée pour ce poste."), false, nom, 0},
        {"blank forgets", QStringLiteral("  "), "enregistrer-imprimante", LanceurEssai::sortie(0),
         QStringLiteral("Imprimante enregistrée pour ce poste."), false, QVariant(), 0},
        {"too long refused", trop, "enregistrer-imprimante", LanceurEssai::sortie(0),
         QStringLiteral("Argument invalide : Nom d'imprimante invalide."), true, ancienne, 0},
        {"drawer opened", nom, "tester-tiroir", LanceurEssai::sortie(0), QStringLiteral("Tiroir-caisse ouvert."), false,
         nom, 1},
        {"drawer unreachable, name saved anyway", nom, "tester-tiroir", LanceurEssai::sortie(2),
         QStringLiteral("Le tiroir-caisse n'a pas pu être ouvert (imprimante « ") + nom
             + QStringLiteral(" » injoignable)."),
         true, nom, 1},
        {"no printer", QString(), "tester-tiroir", LanceurEssai::sortie(0),
         QStringLiteral(
             "Aucune imprimante de tiroir-caisse n'est choisie sur ce poste : menu « Poste de caisse »."),
         true, QVariant(), 0},
        {"too long, nothing sent", trop, "tester-tiroir", LanceurEssai::sortie(0),
         QStringLiteral("Argument invalide : Nom d'imprimante invalide."), true, ancienne, 0},
        {"PowerShell missing", nom, "tester-tiroir", absent,
         QStringLiteral("Le programme « C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe » n'a pas pu "
                        "être lancé : Le fichier specifie est introuvable."),
         true, nom, 1},
    };
    // The last case expects the full path of PowerShell. Without this variable it starts from
    // C:\Windows, whatever the machine that runs the test.
    qunsetenv("SystemRoot");
    for (const CasBouton &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranPoste ecran;
        // An earlier name makes the three outcomes distinct: replaced, forgotten or kept.
        ecran.preferences->setValue(cle, ancienne);
        ecran.ouvrirCharge();
        // Drops the listing's request so that the count at the end is the click's. The outcome is
        // set only now, after the listing has used its own.
        ecran.windows.demandes.clear();
        ecran.windows.issue = c.windows;
        // Typographic quotes cannot be typed through QTest.
        ecran.champ()->setText(c.saisie);
        QTest::mouseClick(ecran.bouton(QString::fromLatin1(c.bouton)), Qt::LeftButton);
        // Refusals and process results both end in this message, so one wait serves every case.
        ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.texteMontre(QStringLiteral("message")).isEmpty(); }));
        EXPECT_EQ(ecran.texteMontre(QStringLiteral("message")), c.message);
        EXPECT_EQ(ecran.label(QStringLiteral("message"))->property("role").toString(),
                  c.erreur ? QStringLiteral("erreur") : QStringLiteral("succes"));
        EXPECT_EQ(ecran.stockee(), c.stockee);
        EXPECT_EQ(ecran.windows.demandes.size(), c.envois);
    }
}

TEST(PostePage, ListingThatEndsAfterThePageClosedIsIgnored)
{
    EcranPoste ecran;
    // Keeps the answer back until liberer(), which lets the page close while its listing is still
    // running.
    ecran.windows.retenir = true;
    ecran.windows.issue = LanceurEssai::sortie(0, "EPSON\r\n");
    ecran.ouvrir();
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.windows.demandes.empty(); }));
    // Written once the page is open with an empty field: if the late answer refreshed the page,
    // this name would appear in it.
    ecran.preferences->setValue(cle, QStringLiteral("Caisse"));
    // Turns null by itself when the page is deleted, which the end of the test relies on.
    const QPointer<PostePage> page(ecran.page);
    ecran.navigateur->retour();
    ASSERT_FALSE(estAffichee(QPointer<QWidget>(page.data())));
    ecran.windows.liberer();
    // Time for the released answer to arrive; without it the checks below could pass before
    // anything had happened.
    BancSession::attendreQue([] { return false; }, std::chrono::milliseconds(50));
    // Removed routes go at the next deferred deletion: still there, untouched.
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->findChildren<QPushButton *>(QStringLiteral("puce-imprimante")).isEmpty());
    EXPECT_EQ(page->findChild<QLineEdit *>(QStringLiteral("champ-imprimante"))->text(), QString());
    // Runs the pending deletions now, to show that closing the page does free it and leaves the
    // first route alone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(ecran.navigateur->profondeur(), 1);
}

} // namespace
