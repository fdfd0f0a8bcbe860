/*
 * Checks a kitchen ticket from its data to its paper: the plain text, the PDF's words and
 * geometry, the file name, then the share and print dialogs that carry the PDF. Small builders
 * supply the ticket data, and tests change a field or a paper width on a copy. The PDF is read
 * back as text lines, word boxes and page sizes in points, so expectations speak of what ends up
 * on the page. The share and print tests open real dialogs, act on them, then wait until the task
 * returned by the ticket has finished.
 */
#include "ui/resto/bon_cuisine_pdf.h"

#include "documents/fichier_prive.h"
#include "tests/support/banc_session.h"
#include "tests/support/impression.h"
#include "tests/support/outils_pdf.h"
#include "tests/ui/documents/capteur_url.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// PDF lengths are in points, 72 to an inch of 25.4 mm, so one millimetre is about 2.83 points and
// a 58 mm roll is about 164.4 points wide.
constexpr qreal mm = 72 / 25.4;

using Mots = std::vector<outils_pdf::MotPdf>;

// Day, month, hour and minute all have a single digit, so the expected "05/01 09:07" shows the
// zero padding, and the day comes before the month.
const QDateTime cinqJanvier(QDate(2026, 1, 5), QTime(9, 7));

// The base ticket of the file: two articles with different quantities, a number and a waiter.
// Other tests copy it and change what they study.
BonCuisine premierEnvoi()
{
    return {.numero = QStringLiteral("17"),
            .tableLibelle = QStringLiteral("Table 4"),
            .numeroLot = 1,
            .lignes = {{QStringLiteral("Poulet braisé"), 2}, {QStringLiteral("Jus de bissap"), 1}},
            .serveurNom = QStringLiteral("Awa"),
            .emisLe = cinqJanvier,
            .ajout = false};
}

// Starts from the first ticket so that table, number, waiter and time stay equal. Both the batch
// and the flag are set: the text title needs the two, as in "CUISINE - AJOUT (lot 2)".
BonCuisine ajout()
{
    BonCuisine bon = premierEnvoi();
    bon.numeroLot = 2;
    bon.ajout = true;
    bon.lignes = {{QStringLiteral("Alloco"), 3}};
    return bon;
}

// Leaves both optional fields empty, which must remove their text altogether and not leave a
// dangling separator or an empty "Serveur :" line.
BonCuisine emporterSansNumero()
{
    return {.numero = std::nullopt,
            .tableLibelle = QStringLiteral("À emporter"),
            .numeroLot = 1,
            .lignes = {{QStringLiteral("Produit"), 1}},
            .serveurNom = std::nullopt,
            .emisLe = QDateTime(QDate(2026, 3, 7), QTime(19, 5)),
            .ajout = false};
}

// The lines poppler reads, each run of blanks made one space.
QStringList lignesLues(const QByteArray &pdf)
{
    QStringList lignes;
    for (const QString &ligne : outils_pdf::texte(pdf).split(QLatin1Char('\n'))) {
        const QString simple = ligne.simplified().remove(QLatin1Char('\f'));
        // Blank lines come from vertical gaps and page ends. Dropping them lets the expected lists
        // hold printed lines only.
        if (!simple.isEmpty())
            lignes << simple;
    }
    return lignes;
}

// Finds the first word whose text is exactly the one asked for, so "2" matches the quantity and
// not part of "05/01". A missing word records a non-fatal failure that names it and yields an
// empty rectangle, so the checks after it go on with zeros.
QRectF cadre(const Mots &mots, const QString &texte)
{
    for (const auto &mot : mots) {
        if (mot.texte == texte)
            return mot.cadre;
    }
    ADD_FAILURE() << "absent : " << texte.toStdString();
    return {};
}

// The text ticket and the PDF, at every width, say the same lines; the PDF's
// title has no batch number: its reference line carries it.
TEST(BonCuisinePdf, LeTexteEtLePdfDisentLeLotLaTableLeNumeroLesArticlesEtLeServeur)
{
    // One ticket with its two expected renderings: the complete text, compared character by
    // character, and the non-blank lines of the PDF.
    struct Cas
    {
        const char *nom;
        BonCuisine bon;
        QString texte;
        QStringList lignes;
    };
    // The plain text shows the batch only for an addition, in the title, while the PDF shows it on
    // each ticket. With no number the text loses its "  -  17" and the PDF reference line begins
    // directly with "Lot 1".
    const Cas cas[] = {
        {"premier envoi", premierEnvoi(),
         QStringLiteral("CUISINE\nTable 4  -  17\n05/01 09:07\n--------------------------\n2 x Poulet braisé\n"
                        "1 x Jus de bissap\nServeur : Awa\n"),
         {QStringLiteral("CUISINE"), QStringLiteral("Table 4"), QStringLiteral("17 Lot 1 05/01 09:07"),
          QStringLiteral("2 x Poulet braisé"), QStringLiteral("1 x Jus de bissap"), QStringLiteral("Serveur : Awa")}},
        {"ajout", ajout(),
         QStringLiteral("CUISINE - AJOUT (lot 2)\nTable 4  -  17\n05/01 09:07\n--------------------------\n"
                        "3 x Alloco\nServeur : Awa\n"),
         {QStringLiteral("CUISINE - AJOUT"), QStringLiteral("Table 4"), QStringLiteral("17 Lot 2 05/01 09:07"),
          QStringLiteral("3 x Alloco"), QStringLiteral("Serveur : Awa")}},
        {"à emporter sans numéro ni serveur", emporterSansNumero(),
         QStringLiteral("CUISINE\nÀ emporter\n07/03 19:05\n--------------------------\n1 x Produit\n"),
         {QStringLiteral("CUISINE"), QStringLiteral("À emporter"), QStringLiteral("Lot 1 07/03 19:05"),
          QStringLiteral("1 x Produit")}},
    };
    for (const Cas &c : cas) {
        // A single expected text serves the three widths, so neither the dashed rule nor any line
        // break may depend on the paper.
        for (const char *largeur : {"58", "80", "A4"}) {
            SCOPED_TRACE(std::string(c.nom) + " " + largeur);
            const BonCuisinePdf bon(c.bon, QString::fromLatin1(largeur));
            EXPECT_EQ(bon.enTexte(), c.texte);
            EXPECT_EQ(lignesLues(bon.enPdf()), c.lignes);
        }
    }
}

// Measures the laid-out page: width, margins, alignment, then type sizes. Sizes are compared
// through the height of word boxes, because the boxes hold no point size.
TEST(BonCuisinePdf, ChaqueLargeurASaPageSesMargesEtSesTailles)
{
    // Page width and margin are in millimetres. The base is a type size in points from which the
    // size of each kind of text is an offset.
    struct Cas
    {
        const char *nom;
        QString largeur;
        qreal pageMm;
        bool a4;
        qreal margeMm;
        qreal base;
    };
    // The last row gives a width that is none of the three known ones. It must be laid out like
    // the 80 mm roll: 80 mm wide, 4 mm margins, base 11.
    const Cas cas[] = {
        {"rouleau 58 mm", QStringLiteral("58"), 58, false, 3, 9},
        {"rouleau 80 mm", QStringLiteral("80"), 80, false, 4, 11},
        {"A4", QStringLiteral("A4"), 210, true, 20, 11},
        {"valeur inattendue", QStringLiteral("76"), 80, false, 4, 11},
    };
    // The height poppler gives a word per point of type size, the same for
    // every text of every width when each has its size.
    std::optional<qreal> reference;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QByteArray pdf = BonCuisinePdf(premierEnvoi(), c.largeur).enPdf();
        const std::vector<QSizeF> pages = outils_pdf::pages(pdf);
        // Stops here if the page count is wrong, since the code below reads the first page and the
        // first list of words.
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_NEAR(pages[0].width(), c.pageMm * mm, 0.6);
        const Mots mots = outils_pdf::mots(pdf).front();
        const qreal marge = c.margeMm * mm;
        if (c.a4) {
            EXPECT_NEAR(pages[0].height(), 297 * mm, 0.6);
        } else {
            // A roll as long as its content.
            EXPECT_LT(pages[0].height(), 80 * mm);
            // "Awa" ends the last printed line, so the distance from its box to the page's end is
            // the bottom margin. This ties the roll's length to its content, with three points of
            // slack.
            EXPECT_NEAR(pages[0].height() - cadre(mots, QStringLiteral("Awa")).bottom(), marge, 3);
        }
        for (const auto &mot : mots)
            EXPECT_GE(mot.cadre.top(), marge - 1) << mot.texte.toStdString();
        // Articles and the waiter start at the left margin; the title is centred.
        EXPECT_NEAR(cadre(mots, QStringLiteral("2")).left(), marge, 1.5);
        // Together with the quantity "2" above, this shows that articles and waiter share one left
        // edge.
        EXPECT_NEAR(cadre(mots, QStringLiteral("Serveur")).left(), marge, 1.5);
        // The title's middle must fall on half the page width: 29 mm, about 82.2 points, on the 58
        // mm roll.
        EXPECT_NEAR(cadre(mots, QStringLiteral("CUISINE")).center().x(), c.pageMm * mm / 2, 1.5);

        const std::pair<const char *, qreal> tailles[] = {
            {"CUISINE", c.base + 3}, {"Table", c.base + 2}, {"Lot", c.base - 2},
            {"Poulet", c.base + 1},  {"Serveur", c.base - 1},
        };
        for (const auto &[mot, taille] : tailles) {
            // Height over expected size is a constant of the font when the size is right. A word
            // drawn at 12 points where 11 is expected gives a ratio about 9 % too high, which the
            // comparison below catches.
            const qreal rapport = cadre(mots, QString::fromLatin1(mot)).height() / taille;
            // The title of the 58 mm roll, the first word measured, sets the reference. Later
            // words and widths are held to it, so no font metric has to be written into the test.
            if (!reference)
                reference = rapport;
            EXPECT_NEAR(rapport, *reference, 0.03) << mot;
        }
    }
}

// The kitchen must see every article: a long roll stays one page, a long A4
// ticket goes on over the next pages.
TEST(BonCuisinePdf, UnLongBonGardeTousSesArticles)
{
    BonCuisine bon = premierEnvoi();
    bon.lignes.clear();
    // The padding to two digits gives "Plat 01" up to "Plat 90". The search further down builds
    // its lines with the same format.
    for (int i = 1; i <= 90; ++i)
        bon.lignes.push_back({QStringLiteral("Plat %1").arg(i, 2, 10, QLatin1Char('0')), 1});
    for (const auto &[largeur, plusieursPages] : {std::pair{"80", false}, std::pair{"A4", true}}) {
        SCOPED_TRACE(largeur);
        const QByteArray pdf = BonCuisinePdf(bon, QString::fromLatin1(largeur)).enPdf();
        // Both directions matter: the roll must not be cut into pages, and the A4 ticket must
        // spill over, otherwise the case would not test a page break.
        EXPECT_EQ(outils_pdf::pages(pdf).size() > 1, plusieursPages);
        // Lines are gathered over the whole document, so an article is found whichever page it
        // landed on. A count of exactly one catches an article lost at a page break as well as one
        // drawn twice.
        const QStringList lignes = lignesLues(pdf);
        for (int i = 1; i <= 90; ++i)
            EXPECT_EQ(lignes.count(QStringLiteral("1 x Plat %1").arg(i, 2, 10, QLatin1Char('0'))), 1) << i;
        // The title belongs to the first page alone and the waiter closes the ticket, so
        // continuation pages add no heading of their own.
        EXPECT_EQ(lignes.count(QStringLiteral("CUISINE")), 1);
        EXPECT_EQ(lignes.back(), QStringLiteral("Serveur : Awa"));
    }
}

// The file name is built from number and batch, with characters unfit for a name replaced by
// dashes and "commande" standing in for a missing number.
TEST(BonCuisinePdf, LeNomDuFichierEstNettoyeEtLeNumeroManquantDevientCommande)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> numero;
        qint64 lot;
        QString fichier;
    };
    // In the last row the whole run "../../" becomes one dash, which follows the dash after
    // "cuisine": hence the double dash in "cuisine--etc-x-lot2.pdf". No dot or slash of the number
    // survives.
    const Cas cas[] = {
        {"numéro simple", QStringLiteral("17"), 1, QStringLiteral("cuisine-17-lot1.pdf")},
        {"sans numéro", std::nullopt, 1, QStringLiteral("cuisine-commande-lot1.pdf")},
        {"numéro du serveur avec séparateurs", QStringLiteral("CMD/2026 0007"), 3,
         QStringLiteral("cuisine-CMD-2026-0007-lot3.pdf")},
        {"numéro qui vise un dossier", QStringLiteral("../../etc/x"), 2, QStringLiteral("cuisine--etc-x-lot2.pdf")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BonCuisine bon = premierEnvoi();
        bon.numero = c.numero;
        bon.numeroLot = c.lot;
        const BonCuisinePdf ticket(bon, QStringLiteral("80"));
        EXPECT_EQ(ticket.nomFichier(), c.fichier);
        // The expected names must also get through verifierNomFichier without an exception, so a
        // change to either rule that sets them at odds shows here.
        EXPECT_NO_THROW(verifierNomFichier(ticket.nomFichier()));
        // The task name uses the batch and leaves out the number, so the odd numbers above have no
        // effect on it.
        EXPECT_EQ(ticket.nomTache(), QStringLiteral("Bon de cuisine lot %1").arg(c.lot));
    }
}

// Searches the application's top-level windows because the test shares with no parent to search
// from. Hidden ones are skipped, as a closed dialog can outlive its use. Returns null when none is
// showing.
QWidget *dialoguePartage()
{
    for (QWidget *fenetre : QApplication::topLevelWidgets()) {
        if (fenetre->objectName() == QLatin1String("partage") && fenetre->isVisible())
            return fenetre;
    }
    return nullptr;
}

TEST(BonCuisinePdf, LePartageEcritLeTicketDansLeDossierPriveSousSonNom)
{
    BonCuisine bon = ajout();
    // The slash makes the number differ from its cleaned form, so the checks below tell which of
    // the two reached the dialog and the disk.
    bon.numero = QStringLiteral("CMD/7");
    const BonCuisinePdf ticket(bon, QStringLiteral("58"));
    // Must exist before the click on "ouvrir", since the address opened by that click is read from
    // it.
    CapteurUrl fichiers(QStringLiteral("file"));
    auto partage = ticket.partager(nullptr);
    QWidget *dialogue = dialoguePartage();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->windowTitle(), QStringLiteral("Bon de cuisine"));
    EXPECT_EQ(dialogue->findChild<QLabel *>(QStringLiteral("nomFichier"))->text(),
              QStringLiteral("cuisine-CMD-7-lot2.pdf"));
    QTest::mouseClick(dialogue->findChild<QPushButton *>(QStringLiteral("ouvrir")), Qt::LeftButton);

    // Exactly one address must have been opened; the assertion also guards the call to front()
    // below.
    ASSERT_EQ(fichiers.recues().size(), 1);
    const QFileInfo fichier(fichiers.recues().front().toLocalFile());
    EXPECT_EQ(fichier.absolutePath(), QDir(dossierPrive()).absolutePath());
    EXPECT_EQ(fichier.fileName(), QStringLiteral("cuisine-CMD-7-lot2.pdf"));
    QFile lu(fichier.filePath());
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    // Reads the file back from disk, which shows that the bytes written are the PDF of this
    // addition and not merely that a file with the right name exists.
    EXPECT_EQ(lignesLues(lu.readAll()).front(), QStringLiteral("CUISINE - AJOUT"));
    // Closing the dialog is what ends the share task. Waiting for it keeps the task from being
    // dropped half-way when the test returns.
    QTest::mouseClick(dialogue->findChild<QPushButton *>(QStringLiteral("fermer")), Qt::LeftButton);
    EXPECT_TRUE(BancSession::attendreQue([&] { return partage.isReady(); }));
}

// The printer gets the PDF's own page, not a format of its own.
TEST(BonCuisinePdf, LImpressionPrendLaPageDuPdfSousLeNomDuLot)
{
    struct Cas
    {
        const char *largeur;
        qreal largeurMm;
        qreal margeMm;
    };
    const Cas cas[] = {{"58", 58, 3}, {"80", 80, 4}, {"A4", 210, 20}};
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.largeur);
        QWidget fenetre;
        fenetre.show();
        const BonCuisinePdf ticket(ajout(), QString::fromLatin1(c.largeur));
        auto impression = ticket.imprimer(&fenetre);
        // A guarded pointer, because the preview is a child of the window and may be deleted once
        // it is closed.
        QPointer<QPrintPreviewDialog> apercu = fenetre.findChild<QPrintPreviewDialog *>();
        ASSERT_NE(apercu, nullptr);
        EXPECT_EQ(apercu->printer()->docName(), QStringLiteral("Bon de cuisine lot 2"));
        const QPageLayout format = apercu->printer()->pageLayout();
        // The reference is the ticket's own PDF, so the height of a roll, which varies with its
        // content, is checked without a figure in the test.
        const QSizeF page = outils_pdf::pages(ticket.enPdf()).front();
        EXPECT_NEAR(format.fullRect(QPageLayout::Point).width(), page.width(), 1);
        EXPECT_NEAR(format.fullRect(QPageLayout::Point).height(), page.height(), 1);
        EXPECT_NEAR(format.fullRect(QPageLayout::Millimeter).width(), c.largeurMm, 0.5);
        EXPECT_NEAR(format.margins(QPageLayout::Millimeter).left(), c.margeMm, 0.1);
        // Closes the preview without printing, which must still complete the print task.
        apercu->reject();
        EXPECT_TRUE(BancSession::attendreQue([&] { return impression.isReady(); }));
        // Runs the pending deletions while the window still exists, so that the next width starts
        // without remains of this preview.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
