/*
 * Exercises the share dialog for a PDF and its optional text: saving, copying, opening and
 * preparing an e-mail. The first test goes through partager() and follows its task until the
 * dialog is closed; the others build the dialog directly, with a file chooser that answers from
 * the fixture. CapteurUrl stands in for the desktop, so opened addresses are recorded instead of
 * launching a program. Results are read from files on disk, the clipboard, captured addresses and
 * the dialog's state label.
 */
#include "tests/support/banc_session.h"
#include "tests/ui/documents/capteur_url.h"
#include "ui/commun/dialogue_partage.h"
#include "ui/commun/sortie_document.h"
#include "documents/fichier_prive.h"
#include "tests/ui/documents/pdf_essai.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <gmock/gmock.h>

namespace {

// Holds a percent sign, an ampersand, a plus, an accent and line breaks, which all need encoding
// in a mailto address.
const QString texteFacture = QStringLiteral("Societe Kone\nFacture FAC-2025-001\nRemise 10% + frais & port : 1 500 "
                                            "FCFA\nEdite par : Aïcha\n");

// Drawn once: a PDF carries the second it was made, and two drawings a
// second apart differ.
const QByteArray &pdfFacture()
{
    static const QByteArray octets = pdfEnBandes(1);
    return octets;
}

// The default subject contains # and &, which would cut or split an address if left bare. An empty
// texte describes a file shared alone.
Partage facture(QString nom = QStringLiteral("facture-FAC-2025-001.pdf"), QString texte = texteFacture)
{
    return {.octets = pdfFacture(), .nomFichier = nom, .texte = texte, .sujet = QStringLiteral("Facture #1 & avoir")};
}

// A file that cannot be opened reads as empty, so comparing it with expected content, which is
// never empty here, fails as it should.
QByteArray lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

// A missing label and a hidden one both read as empty, so tests see what a user would see.
QString texteDe(const QWidget &dialogue, const char *nom)
{
    const auto *etiquette = dialogue.findChild<QLabel *>(QString::fromLatin1(nom));
    return etiquette && etiquette->isVisible() ? etiquette->text() : QString();
}

// What the dialog said last, and in which role.
struct Etat
{
    QString texte;
    QString role;
};

// Empty text and role when the label is absent or hidden, which is how a test recognises that the
// dialog has said nothing.
Etat etat(const QWidget &dialogue)
{
    const auto *etiquette = dialogue.findChild<QLabel *>(QStringLiteral("etat"));
    if (!etiquette || !etiquette->isVisible())
        return {};
    return {etiquette->text(), etiquette->property("role").toString()};
}

// A share dialog whose file chooser answers reponse and remembers what it
// was asked.
struct Partage_ : ::testing::Test
{
    QTemporaryDir dossier;
    // Read when the chooser is called, so it may be set after the dialog is open. Left empty, it
    // plays a cancelled choice.
    QString reponse;
    QStringList demandes;
    // Declared last so that it is destroyed first: its chooser uses the members above through
    // this.
    std::unique_ptr<DialoguePartage> dialogue;

    // May be called again within a test; the new dialog is built, then the previous one is
    // destroyed by the assignment.
    void ouvrir(Partage partage)
    {
        dialogue = std::make_unique<DialoguePartage>(
            std::move(partage), nullptr,
            [this](QWidget *, const QString &titre, const QString &propose, const QString &filtre) {
                // Three entries per call: title, proposed path and filter. A size of three
                // therefore means the chooser was asked once.
                demandes << titre << propose << filtre;
                return reponse;
            });
        dialogue->show();
    }

    void cliquer(const char *bouton)
    {
        auto *cible = dialogue->findChild<QPushButton *>(QString::fromLatin1(bouton));
        ASSERT_NE(cible, nullptr) << bouton;
        ASSERT_TRUE(cible->isVisible()) << bouton;
        QTest::mouseClick(cible, Qt::LeftButton);
    }
};

TEST(Partager, OuvreSurLaFenetreUnDialogueAuSujetDuPartageQueFermerTermine)
{
    struct Cas
    {
        const char *nom;
        QString texte;
        bool boutonsTexte;
    };
    const Cas cas[] = {
        {"document avec son texte", texteFacture, true},
        // The labels share a file alone.
        {"fichier sans texte", QString(), false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        QWidget fenetre;
        fenetre.resize(800, 600);
        fenetre.show();
        auto tache = partager(&fenetre, facture(QStringLiteral("facture-FAC-2025-001.pdf"), c.texte));

        // Becomes null when the dialog is destroyed, which the end of the loop relies on.
        QPointer<DialoguePartage> dialogue = fenetre.findChild<DialoguePartage *>();
        ASSERT_NE(dialogue, nullptr);
        EXPECT_TRUE(dialogue->isVisible());
        EXPECT_EQ(dialogue->windowModality(), Qt::WindowModal);
        EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Facture #1 & avoir"));
        EXPECT_EQ(texteDe(*dialogue, "nomFichier"), QStringLiteral("facture-FAC-2025-001.pdf"));
        EXPECT_TRUE(texteDe(*dialogue, "noteCourriel").contains(QStringLiteral("joignez-le à la main")));
        for (const char *nom : {"enregistrerPdf", "ouvrir", "envoyer", "fermer"})
            EXPECT_TRUE(dialogue->findChild<QPushButton *>(QString::fromLatin1(nom))->isVisible()) << nom;
        for (const char *nom : {"enregistrerTexte", "copierTexte"}) {
            auto *bouton = dialogue->findChild<QPushButton *>(QString::fromLatin1(nom));
            // Without text, these two buttons may be either absent or hidden; both count as not
            // offered.
            EXPECT_EQ(bouton && bouton->isVisible(), c.boutonsTexte) << nom;
        }
        EXPECT_FALSE(tache.isReady());

        QTest::mouseClick(dialogue->findChild<QPushButton *>(QStringLiteral("fermer")), Qt::LeftButton);
        ASSERT_TRUE(BancSession::attendreQue([&] { return tache.isReady(); }));
        // Deferred deletions are not certain to have run during the wait, so they are forced here
        // before checking that the dialog is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialogue.isNull());
    }
}

TEST_F(Partage_, EnregistreLePdfEtLeTexteLaOuLUtilisateurLeChoisit)
{
    struct Cas
    {
        const char *nom;
        const char *bouton;
        QString propose;
        const char *filtre;
        QByteArray attendu;
    };
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The text file's proposed name is the PDF's with its extension swapped:
    // facture-FAC-2025-001.pdf becomes facture-FAC-2025-001.txt.
    const Cas cas[] = {
        {"PDF", "enregistrerPdf", QDir(documents).filePath(QStringLiteral("facture-FAC-2025-001.pdf")), "*.pdf",
         pdfFacture()},
        {"texte", "enregistrerTexte", QDir(documents).filePath(QStringLiteral("facture-FAC-2025-001.txt")), "*.txt",
         texteFacture.toUtf8()},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ouvrir(facture());
        // The fixture is shared by both cases, so the first one's requests must go before
        // counting.
        demandes.clear();
        // Differs from the proposed name and has no extension, which shows that the file is
        // written at exactly the chosen path.
        reponse = dossier.filePath(QStringLiteral("choisi-") + QString::fromLatin1(c.nom));
        cliquer(c.bouton);

        ASSERT_EQ(demandes.size(), 3);
        EXPECT_EQ(demandes[1], c.propose);
        EXPECT_TRUE(demandes[2].contains(QString::fromLatin1(c.filtre))) << demandes[2].toStdString();
        EXPECT_EQ(lire(reponse), c.attendu);
        EXPECT_EQ(etat(*dialogue).role, QStringLiteral("succes"));
        EXPECT_TRUE(etat(*dialogue).texte.contains(QDir::toNativeSeparators(reponse)))
            << etat(*dialogue).texte.toStdString();
    }
}

TEST_F(Partage_, UnChoixAbandonneNEcritRienEtUnDossierImpossibleLeDitEnRouge)
{
    ouvrir(facture());
    reponse.clear();
    cliquer("enregistrerPdf");
    // The chooser was asked, so the silence that follows comes from the empty answer and not from
    // a click that did nothing.
    EXPECT_EQ(demandes.size(), 3);
    EXPECT_TRUE(etat(*dialogue).texte.isEmpty());

    // The folder absent is never created, so the file cannot be opened for writing.
    reponse = dossier.filePath(QStringLiteral("absent/facture.pdf"));
    cliquer("enregistrerPdf");
    EXPECT_EQ(etat(*dialogue).role, QStringLiteral("erreur"));
    EXPECT_TRUE(etat(*dialogue).texte.startsWith(QStringLiteral("Impossible d'écrire ")))
        << etat(*dialogue).texte.toStdString();
    EXPECT_FALSE(QFile::exists(reponse));
}

TEST_F(Partage_, CopieLeTexteDansLePressePapiers)
{
    // Emptied first, so text left from earlier cannot make the check pass.
    QGuiApplication::clipboard()->clear();
    ouvrir(facture());
    cliquer("copierTexte");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), texteFacture);
    EXPECT_EQ(etat(*dialogue).role, QStringLiteral("succes"));
}

TEST_F(Partage_, OuvreLeFichierEcritSousSonNomDansLeDossierPrive)
{
    // Must live as long as the clicks below: once it is gone, file addresses go to the desktop
    // again.
    CapteurUrl fichiers(QStringLiteral("file"));
    ouvrir(facture());
    cliquer("ouvrir");

    ASSERT_EQ(fichiers.recues().size(), 1);
    const QUrl adresse = fichiers.recues().front();
    ASSERT_TRUE(adresse.isLocalFile()) << adresse.toString().toStdString();
    const QFileInfo fichier(adresse.toLocalFile());
    EXPECT_EQ(fichier.absolutePath(), QDir(dossierPrive()).absolutePath());
    EXPECT_EQ(fichier.fileName(), QStringLiteral("facture-FAC-2025-001.pdf"));
    EXPECT_EQ(lire(fichier.filePath()), pdfFacture());
    EXPECT_EQ(etat(*dialogue).role, QStringLiteral("succes"));

    // Opened twice, written once; once shared, nothing stays behind.
    cliquer("ouvrir");
    EXPECT_EQ(fichiers.recues().size(), 2);
    // Destroying the dialog is what removes the private copy; until then the opened file has to
    // stay on disk.
    dialogue.reset();
    EXPECT_FALSE(QFile::exists(fichier.filePath()));
}

TEST_F(Partage_, PrepareUnCourrielAuSujetEtAuTexteEncodesSansQueRienNeDeborde)
{
    for (const QString &texte : {texteFacture, QString()}) {
        SCOPED_TRACE(texte.isEmpty() ? "sans texte" : "avec texte");
        // Created anew for each text, so one captured address means one click's worth.
        CapteurUrl courriels(QStringLiteral("mailto"));
        ouvrir(facture(QStringLiteral("facture-FAC-2025-001.pdf"), texte));
        cliquer("envoyer");

        ASSERT_EQ(courriels.recues().size(), 1);
        const QUrl adresse = courriels.recues().front();
        EXPECT_EQ(adresse.scheme(), QStringLiteral("mailto"));
        // An empty path means that no recipient is filled in.
        EXPECT_TRUE(adresse.path().isEmpty());
        const QString encodee = adresse.toString(QUrl::FullyEncoded);
        // Only the two fields' own separators are left bare.
        EXPECT_EQ(encodee.count(QLatin1Char('&')), texte.isEmpty() ? 0 : 1) << encodee.toStdString();
        // A bare + may be read as a space, and a bare # would start the fragment and cut off the
        // rest.
        EXPECT_FALSE(encodee.contains(QLatin1Char('+'))) << encodee.toStdString();
        EXPECT_FALSE(encodee.contains(QLatin1Char('#'))) << encodee.toStdString();
        const QUrlQuery champs(adresse);
        EXPECT_EQ(champs.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                  QStringLiteral("Facture #1 & avoir"));
        EXPECT_EQ(champs.hasQueryItem(QStringLiteral("body")), !texte.isEmpty());
        // Line feeds travel as CR LF, the line break of a mailto body. Without text, both sides
        // are empty.
        EXPECT_EQ(champs.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                  QString(texte).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
        EXPECT_EQ(etat(*dialogue).role, QStringLiteral("succes"));
    }
}

TEST_F(Partage_, UnNomDeFichierQuiSortiraitDeSonDossierEstRefuseEtRienNEstEcrit)
{
    CapteurUrl fichiers(QStringLiteral("file"));
    const QString hostile = QStringLiteral("../../orvantis-hostile.pdf");
    // Every button that would write a file is tried, since each has to check the name.
    for (const char *bouton : {"enregistrerPdf", "enregistrerTexte", "ouvrir"}) {
        SCOPED_TRACE(bouton);
        ouvrir(facture(hostile));
        demandes.clear();
        // A valid, writable choice, so that a file would appear here if the name were accepted.
        reponse = dossier.filePath(QStringLiteral("choisi.pdf"));
        cliquer(bouton);

        EXPECT_EQ(etat(*dialogue).role, QStringLiteral("erreur"));
        EXPECT_EQ(etat(*dialogue).texte, QStringLiteral("Nom de fichier invalide : ") + hostile);
        // The refusal comes before the chooser is shown, not after the user has picked a place.
        EXPECT_TRUE(demandes.isEmpty());
        EXPECT_FALSE(QFile::exists(reponse));
    }
    EXPECT_TRUE(fichiers.recues().isEmpty());
    // Resolves two levels above the private folder, where the name would have led.
    EXPECT_FALSE(QFile::exists(QDir(dossierPrive()).filePath(hostile)));
}

} // namespace
