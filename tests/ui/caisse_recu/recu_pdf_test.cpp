/*
 * Renders receipts to PDF and inspects the result from outside: page sizes, words with their
 * boxes, fonts, decoded QR codes and, for the QR code's size, the pixels of a rendered page. Each
 * test takes a receipt from recuEssai(), directly or through certifie() or recuLong(), alters it
 * and calls enPdf(). Positions are in points, so millimetre values are multiplied by mm before
 * they are compared. One test switches the folder ThemePdf loads its fonts from, which is shared
 * by the whole process, and puts it back.
 */
#include "tests/ui/caisse_recu/recu_essai.h"

#include "ui/commun/pdf_en_memoire.h"
#include "tests/support/image_essai.h"
#include "tests/support/outils_pdf.h"
#include "documents/pdf_exception.h"
#include "documents/theme_pdf.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

// Points per millimetre, about 2.83: an 80 mm roll is 226.8 points wide.
constexpr qreal mm = 72 / 25.4;

using Mots = std::vector<outils_pdf::MotPdf>;

// The first word that reads texte on the page, or an empty box.
QRectF cadre(const Mots &mots, const QString &texte)
{
    // Matches a whole word, not a part of one, and stops at the first. A missing word marks the
    // test as failed but does not stop it; the checks that follow then run on an empty box.
    for (const auto &mot : mots) {
        if (mot.texte == texte)
            return mot.cadre;
    }
    ADD_FAILURE() << "absent : " << texte.toStdString();
    return {};
}

QStringList textesPages(const QByteArray &pdf)
{
    // One trailing empty piece is dropped, not all of them: if the last page were really blank,
    // "a\f\f" would still count as two pages, so a needless extra page is not hidden.
    QStringList pages = outils_pdf::texte(pdf).split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The page rendered one pixel per point, in the test's own memory.
QImage rendu(const QByteArray &pdf, int page = 0)
{
    // Parent of the document, which is therefore gone when the function returns; the image handed
    // back holds its own pixels.
    QObject proprietaire;
    QPdfDocument *document = ouvrirPdf(pdf, &proprietaire);
    const QSizeF taille = document->pagePointSize(page);
    QImage image(taille.toSize(), QImage::Format_ARGB32);
    // The white ground matters: a pixel the render leaves transparent would have a grey value of
    // 0, and encre() would take it for ink.
    image.fill(Qt::white);
    QPainter(&image).drawImage(0, 0, document->render(page, taille.toSize()));
    return image;
}

// The box of the dark pixels between two heights.
QRect encre(const QImage &image, int haut, int bas)
{
    // Covers rows haut up to but not including bas, cut to the image. The box starts out null and
    // grows by one pixel at a time; it stays null when nothing is darker than mid-grey.
    QRect boite;
    for (int y = std::max(haut, 0); y < std::min(bas, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                boite |= QRect(x, y, 1, 1);
        }
    }
    return boite;
}

RecuDonnees certifie(const QString &largeur)
{
    RecuDonnees recu = recuEssai(largeur);
    recu.referenceFne = QStringLiteral("FNE-2025-0001");
    recu.tokenFne = QStringLiteral("https://fne.exemple/verifier?t=AB12");
    return recu;
}

RecuDonnees recuLong(const QString &largeur, qint64 copies, int lignes)
{
    RecuDonnees recu = recuEssai(largeur, copies);
    recu.lignes.clear();
    // Numbers are padded to three digits so that no label is part of another: "Article 1" would
    // also be found in "Article 10", and the tests count how often each label occurs. That holds
    // up to 999 lines. The totals stay those of the short receipt.
    for (int i = 1; i <= lignes; ++i)
        recu.lignes.push_back({QStringLiteral("Article %1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("1"),
                               QStringLiteral("1\u202F000\u202FFCFA")});
    return recu;
}

TEST(RecuPdf, ChaqueLargeurASaPageSesMargesEtSaTaille)
{
    struct Cas
    {
        const char *nom;
        QString largeur;
        qreal pageMm;
        bool a4;
        qreal margeMm;
        qreal taille;
    };
    // Page width, margin and type size go together for a given width. Anything other than the two
    // other known values, an empty string included, falls back to the 80 mm roll.
    const Cas cas[] = {
        {"rouleau 58 mm", QStringLiteral("58"), 58, false, 3, 8},
        {"rouleau 80 mm", QStringLiteral("80"), 80, false, 4, 9},
        {"A4", QStringLiteral("A4"), 210, true, 20, 9},
        {"valeur inattendue", QStringLiteral("100"), 80, false, 4, 9},
        {"valeur vide", QString(), 80, false, 4, 9},
    };
    // The height poppler gives a word, per point of type size, on the 80 mm roll.
    std::map<QString, qreal> hauteurParPoint;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QByteArray pdf = recuEssai(c.largeur).enPdf();
        const std::vector<QSizeF> pages = outils_pdf::pages(pdf);
        ASSERT_EQ(pages.size(), 1u);
        // Qt's PDF writer gives whole points.
        EXPECT_NEAR(pages[0].width(), c.pageMm * mm, 0.6);
        if (c.a4) {
            EXPECT_NEAR(pages[0].height(), 297 * mm, 0.6);
        } else {
            // A roll page is as tall as its content; this short receipt stays under half an A4
            // page, about 421 points.
            EXPECT_LT(pages[0].height(), 297 * mm / 2);
        }

        const Mots mots = outils_pdf::mots(pdf).front();
        const qreal marge = c.margeMm * mm;
        // Row labels start at the left margin, amounts end at the right one.
        EXPECT_NEAR(cadre(mots, QStringLiteral("TOTAL")).left(), marge, 1.5);
        EXPECT_NEAR(cadre(mots, QStringLiteral("Espèces")).left(), marge, 1.5);
        const QRectF montant = cadre(mots, QStringLiteral("OFFERT"));
        EXPECT_NEAR(montant.right(), c.pageMm * mm - marge, 1.5);
        // Nothing above the top margin; on a roll the end is a margin away from the page's.
        for (const auto &mot : mots)
            EXPECT_GE(mot.cadre.top(), marge - 1) << mot.texte.toStdString();
        // "Kone" ends the seller's row, the last one printed, so the space below it is the bottom
        // margin. On A4 the page does not end with the text, and there is nothing to compare.
        if (!c.a4) {
            EXPECT_NEAR(pages[0].height() - cadre(mots, QStringLiteral("Kone")).bottom(), marge, 3);
        }
        // Dividing by the expected size gives a figure that should be the same for all widths. If
        // the 58 mm roll were set in 9 points instead of 8, its figure would be 9/8 of the others.
        hauteurParPoint[c.nom] = cadre(mots, QStringLiteral("Reçu")).height() / c.taille;
    }
    for (const auto &[nom, rapport] : hauteurParPoint) {
        SCOPED_TRACE(nom.toStdString());
        EXPECT_NEAR(rapport, hauteurParPoint.at(QStringLiteral("rouleau 80 mm")), 0.02);
    }
}

TEST(RecuPdf, LeQrCodeDuJetonALaTailleDeSaLargeur)
{
    struct Cas
    {
        const char *nom;
        QString largeur;
        int cote;
    };
    // Sides in points, which are also pixels here because rendu() draws one pixel per point. A4
    // gets the same 90 as the 80 mm roll.
    const Cas cas[] = {
        {"58 mm", QStringLiteral("58"), 70},
        {"80 mm", QStringLiteral("80"), 90},
        {"A4", QStringLiteral("A4"), 90},
        {"valeur inattendue", QStringLiteral("100"), 90},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QByteArray pdf = certifie(c.largeur).enPdf();
        const Mots mots = outils_pdf::mots(pdf).front();
        const QRectF reference = cadre(mots, QStringLiteral("FNE-2025-0001"));
        const QRectF merci = cadre(mots, QStringLiteral("Merci"));
        const QImage image = rendu(pdf);
        // The code is the one thing printed between the reference and the thanks. The band starts
        // a pixel below the first and stops a pixel above the second, so that the edges of the
        // letters do not widen the box.
        const QRect qr = encre(image, int(std::ceil(reference.bottom())) + 1, int(merci.top()) - 1);
        EXPECT_NEAR(qr.width(), c.cote, 2);
        EXPECT_NEAR(qr.height(), c.cote, 2);
        EXPECT_NEAR(qr.center().x(), image.width() / 2.0, 2);
        EXPECT_EQ(outils_pdf::decoderPdf(pdf),
                  QStringList(QStringLiteral("QR-Code:https://fne.exemple/verifier?t=AB12")));
    }
}

TEST(RecuPdf, LeBlocFneSuitLaReferenceEtLeJeton)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> reference;
        std::optional<QString> jeton;
        bool bloc;
        QStringList codes;
    };
    // The block depends on the reference. A token on its own gives neither heading nor code, and
    // with a reference it appears as a QR code, never as readable text.
    const Cas cas[] = {
        {"sans certification", std::nullopt, std::nullopt, false, {}},
        {"reference sans jeton", QStringLiteral("FNE-7"), std::nullopt, true, {}},
        {"reference et jeton", QStringLiteral("FNE-7"), QStringLiteral("jeton-7"), true,
         {QStringLiteral("QR-Code:jeton-7")}},
        {"jeton sans reference", std::nullopt, QStringLiteral("jeton-7"), false, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        RecuDonnees recu = recuEssai();
        recu.referenceFne = c.reference;
        recu.tokenFne = c.jeton;
        const QByteArray pdf = recu.enPdf();
        const QString texte = outils_pdf::texte(pdf);
        EXPECT_EQ(texte.contains(QStringLiteral("Facture normalisée FNE")), c.bloc) << texte.toStdString();
        EXPECT_EQ(texte.contains(QStringLiteral("FNE-7")), c.bloc);
        EXPECT_FALSE(texte.contains(QStringLiteral("jeton-7")));
        EXPECT_EQ(outils_pdf::decoderPdf(pdf), c.codes);
    }
}

TEST(RecuPdf, LesCopiesSontDesPagesIdentiquesDeUnACinq)
{
    struct Cas
    {
        const char *nom;
        qint64 copies;
        size_t pages;
    };
    // The number of copies is held between 1 and 5: 0 and -3 give one page, 9 gives five. The
    // sample receipt fits on one page, A4 included, so pages and copies are the same count here.
    const Cas cas[] = {
        {"zero", 0, 1}, {"negatif", -3, 1}, {"une", 1, 1}, {"trois", 3, 3}, {"neuf", 9, 5},
    };
    for (const QString &largeur : {QStringLiteral("58"), QStringLiteral("A4")}) {
        for (const Cas &c : cas) {
            SCOPED_TRACE(largeur.toStdString() + " " + c.nom);
            const QByteArray pdf = recuEssai(largeur, c.copies).enPdf();
            const std::vector<QSizeF> pages = outils_pdf::pages(pdf);
            ASSERT_EQ(pages.size(), c.pages);
            const QStringList textes = textesPages(pdf);
            ASSERT_EQ(size_t(textes.size()), c.pages);
            // Copies are compared with the first in both size and text. The counts were asserted
            // above because these lines index both lists.
            for (size_t i = 1; i < c.pages; ++i) {
                EXPECT_EQ(pages[i], pages[0]);
                EXPECT_EQ(textes[qsizetype(i)], textes[0]);
            }
            EXPECT_TRUE(textes[0].contains(QStringLiteral("Reçu MAG1-AB12-250305-0007")));
            EXPECT_TRUE(textes[0].contains(QStringLiteral("Merci de votre visite !")));
        }
    }
}

TEST(RecuPdf, UnRecuA4TropLongContinueSurLesPagesSuivantesSansMelangerLesCopies)
{
    for (const qint64 copies : {1, 3}) {
        SCOPED_TRACE(copies);
        const QByteArray pdf = recuLong(QStringLiteral("A4"), copies, 150).enPdf();
        const QStringList textes = textesPages(pdf);
        // The pages must split evenly among the copies. With nine pages for three copies, parCopie
        // would be 3 and the copies would cover pages 0-2, 3-5 and 6-8. More than one page per
        // copy is required, or the test would prove nothing about continuing.
        ASSERT_EQ(textes.size() % copies, 0);
        const qsizetype parCopie = textes.size() / copies;
        ASSERT_GT(parCopie, 1);
        for (qint64 copie = 0; copie < copies; ++copie) {
            SCOPED_TRACE(copie);
            const QStringList pages = textes.mid(copie * parCopie, parCopie);
            const QString tout = pages.join(QLatin1Char('\n'));
            // Each copy starts its own page and ends with the whole of the receipt.
            EXPECT_TRUE(pages.front().contains(QStringLiteral("Reçu MAG1-AB12-250305-0007")));
            // Counted over all pages of the copy: the heading and the totals are not repeated on
            // the following pages, and no article is lost or printed twice at a page break.
            EXPECT_EQ(tout.count(QStringLiteral("Reçu MAG1")), 1);
            EXPECT_EQ(tout.count(QStringLiteral("TOTAL")), 1);
            EXPECT_EQ(tout.count(QStringLiteral("Monnaie rendue")), 1);
            EXPECT_TRUE(pages.back().contains(QStringLiteral("Merci de votre visite !")));
            EXPECT_EQ(tout.count(QStringLiteral("Merci de votre visite !")), 1);
            for (int i = 1; i <= 150; ++i)
                EXPECT_EQ(tout.count(QStringLiteral("Article %1").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
        }
        // Nothing runs into the bottom margin.
        for (const Mots &page : outils_pdf::mots(pdf)) {
            // The A4 margin of 20 mm puts the limit at 277 mm, about 785 points, plus one point of
            // tolerance.
            for (const auto &mot : page)
                EXPECT_LE(mot.cadre.bottom(), (297 - 20) * mm + 1) << mot.texte.toStdString();
        }
    }
}

TEST(RecuPdf, UnLongRecuSurRouleauResteUnePageParCopie)
{
    const QByteArray pdf = recuLong(QStringLiteral("80"), 2, 150).enPdf();
    const std::vector<QSizeF> pages = outils_pdf::pages(pdf);
    ASSERT_EQ(pages.size(), 2u);
    // Taller than A4, yet not split: on a roll the page grows with the lines, and a second page
    // means a second copy.
    EXPECT_GT(pages[0].height(), 297 * mm);
    EXPECT_EQ(pages[1], pages[0]);
    const QStringList textes = textesPages(pdf);
    ASSERT_EQ(textes.size(), 2);
    for (const QString &texte : textes) {
        EXPECT_TRUE(texte.contains(QStringLiteral("Article 001")));
        EXPECT_TRUE(texte.contains(QStringLiteral("Article 150")));
        EXPECT_TRUE(texte.contains(QStringLiteral("Merci de votre visite !")));
    }
    const Mots mots = outils_pdf::mots(pdf).front();
    // 4 mm is the margin of the 80 mm roll; this catches a page height worked out too short for
    // its 150 lines.
    for (const auto &mot : mots)
        EXPECT_LE(mot.cadre.bottom(), pages[0].height() - 4 * mm + 1) << mot.texte.toStdString();
}

TEST(RecuPdf, LesRangeesPortentLibelleAGaucheEtMontantADroite)
{
    // The narrowest width, where label and amount are most likely to collide.
    RecuDonnees recu = recuEssai(QStringLiteral("58"));
    recu.monnaieRendue.reset();
    const QByteArray pdf = recu.enPdf();
    const QString texte = outils_pdf::texte(pdf);
    const Mots mots = outils_pdf::mots(pdf).front();
    // The offered line: its quantity, " x ", its label and " (offert)", then OFFERT on its right.
    EXPECT_TRUE(texte.contains(QStringLiteral("1 x Savon (offert)"))) << texte.toStdString();
    const QRectF offert = cadre(mots, QStringLiteral("OFFERT"));
    // Same height within a point means the same row, and the amount must begin after the label
    // ends. "-500" is a word of its own, as the narrow space before FCFA separates them.
    EXPECT_NEAR(offert.center().y(), cadre(mots, QStringLiteral("(offert)")).center().y(), 1);
    EXPECT_GT(offert.left(), cadre(mots, QStringLiteral("(offert)")).right());
    const QRectF remise = cadre(mots, QStringLiteral("Remise"));
    const QRectF moins = cadre(mots, QStringLiteral("-500"));
    EXPECT_NEAR(moins.center().y(), remise.center().y(), 1);
    EXPECT_GT(moins.left(), remise.right());
    for (const char *attendu : {"Espèces", "Carte", "dont TVA", "TOTAL", "Cocody Riviera", "Tél : 0102030405",
                                "awa@boutique.ci", "05/03/2025 09:07", "Édité par : Awa Kone"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu;
    EXPECT_FALSE(texte.contains(QStringLiteral("Monnaie rendue")));
    // The counterpart of the check above: with change given, the same extraction does find the
    // row, so its absence was not a failure to read it.
    EXPECT_TRUE(outils_pdf::texte(recuEssai(QStringLiteral("58")).enPdf()).contains(QStringLiteral("Monnaie rendue")));

    const QStringList polices = outils_pdf::polices(pdf);
    // Both weights are used, and each is listed once in the document.
    EXPECT_EQ(polices.filter(QStringLiteral("Roboto-Bold")).size(), 1) << polices.join(u',').toStdString();
    EXPECT_EQ(polices.filter(QStringLiteral("Roboto-Regular")).size(), 1) << polices.join(u',').toStdString();
}

TEST(RecuPdf, LePiedDuTicketPrendLaPlaceDuMerciEtPrecedeLeVendeur)
{
    RecuDonnees recu = recuEssai();
    recu.identite.piedTicket = QStringLiteral("A bientot chez Awa");
    const QByteArray pdf = recu.enPdf();
    const QString texte = outils_pdf::texte(pdf);
    EXPECT_FALSE(texte.contains(QStringLiteral("Merci de votre visite !")));
    const Mots mots = outils_pdf::mots(pdf).front();
    // In the PDF the footer stands between the total and the seller, whereas enTexte() writes the
    // seller first and the footer after.
    EXPECT_LT(cadre(mots, QStringLiteral("bientot")).bottom(), cadre(mots, QStringLiteral("Édité")).top());
    EXPECT_LT(cadre(mots, QStringLiteral("TOTAL")).bottom(), cadre(mots, QStringLiteral("bientot")).top());
}

TEST(RecuPdf, CeQuiNePeutEtreImprimeEstUneErreurDuPdf)
{
    RecuDonnees trop = recuEssai();
    // Needed for the failure: without a reference the token is not drawn, and its length would not
    // matter.
    trop.referenceFne = QStringLiteral("FNE-1");
    // Beyond what the largest QR code can hold, a little under 4 300 characters even for capital
    // letters.
    trop.tokenFne = QString(5000, QLatin1Char('A'));
    try {
        trop.enPdf();
        ADD_FAILURE() << "un jeton trop long pour un QR code";
    } catch (const PdfException &erreur) {
        EXPECT_EQ(erreur.code(), QStringLiteral("code_barres_impossible"));
    }

    // The assets folder is the parent of the fonts folder. It is read before the switch, since
    // afterwards ThemePdf would answer with the temporary one.
    const QString assets = QFileInfo(ThemePdf::dossierPolicesInstallees()).path();
    const QTemporaryDir sansPolices;
    ThemePdf::definirDossierAssets(sansPolices.path());
    try {
        recuEssai().enPdf();
        ADD_FAILURE() << "aucune police";
    } catch (const PdfException &erreur) {
        EXPECT_EQ(erreur.code(), QStringLiteral("police_illisible"));
    }
    // Put back before the last check, which shows that a failed load is not remembered: the next
    // receipt finds its fonts again. The tests that follow need the folder too.
    ThemePdf::definirDossierAssets(assets);
    EXPECT_FALSE(recuEssai().enPdf().isEmpty());
}

// The three widths, certified and with a logo, left for a person to look at.
TEST(RecuPdf, ApercusDesTroisLargeurs)
{
    for (const QString &largeur : {QStringLiteral("58"), QStringLiteral("80"), QStringLiteral("A4")}) {
        SCOPED_TRACE(largeur.toStdString());
        RecuDonnees recu = certifie(largeur);
        recu.identite.logo = imagePng(120, 60);
        // Set here because certifie() takes no number of copies.
        recu.copies = 2;
        const QByteArray pdf = recu.enPdf();
        EXPECT_EQ(outils_pdf::pages(pdf).size(), 2u);
        EXPECT_EQ(outils_pdf::resolutionsImages(pdf).size(), 2u);
        // Not counted: test programs running side by side render under the same names.
        outils_pdf::rendre(pdf, QStringLiteral("recu-") + largeur.toLower());
    }
}

} // namespace
