/*
 * Checks the fonts of the PDF theme and the heights computed for text and image blocks. ThemePdf
 * loads the Roboto faces from a folder and throws a PdfException when one is missing or
 * unreadable. The first test draws a whole PDF and inspects its bytes; the layout test only
 * measures, using the writer as the device that hauteurBloc needs.
 */
#include "documents/blocs_pdf.h"
#include "documents/ecrivain_pdf.h"
#include "tests/support/outils_pdf.h"
#include "documents/pdf_exception.h"
#include "documents/theme_pdf.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

using testing::Contains;
using testing::HasSubstr;

namespace {

TEST(ThemePdf, incorpore_roboto_regulier_et_gras)
{
    const ThemePdf theme;
    EcrivainPdf pdf(QStringLiteral("Essai"), a4Points, QMarginsF(28, 28, 28, 28));
    // One text in each weight, so that both faces have a reason to be in the file.
    dessinerBlocs(pdf.peintre(),
                  {TextePdf{.texte = QStringLiteral("Regulier"), .taille = 10},
                   TextePdf{.texte = QStringLiteral("Gras"), .taille = 14, .gras = true}},
                  theme, pdf.zone());
    const QByteArray octets = pdf.terminer();
    const QStringList polices = outils_pdf::polices(octets);
    // A substring is enough because a PDF may put a subset tag before the name of an embedded
    // font.
    EXPECT_THAT(polices.join(QLatin1Char(' ')).toStdString(), HasSubstr("Roboto-Regular"));
    EXPECT_THAT(polices.join(QLatin1Char(' ')).toStdString(), HasSubstr("Roboto-Bold"));
    EXPECT_THAT(outils_pdf::texte(octets).toStdString(), HasSubstr("Gras"));
}

TEST(ThemePdf, une_police_absente_ou_illisible_est_une_erreur)
{
    // The folder starts empty, so the first attempt fails on the regular face, which the message
    // must name.
    QTemporaryDir dossier;
    try {
        ThemePdf theme(dossier.path());
        ADD_FAILURE() << "no font, no theme";
    } catch (const PdfException &erreur) {
        EXPECT_EQ(erreur.code(), QStringLiteral("police_illisible"));
        EXPECT_THAT(erreur.message().toStdString(), HasSubstr("Roboto-Regular.ttf"));
    }
    // With a good regular face in place, only the bold one can make the second attempt fail.
    QFile::copy(QDir(ThemePdf::dossierPolicesInstallees()).filePath(QStringLiteral("Roboto-Regular.ttf")),
                QDir(dossier.path()).filePath(QStringLiteral("Roboto-Regular.ttf")));
    QFile faux(QDir(dossier.path()).filePath(QStringLiteral("Roboto-Bold.ttf")));
    faux.open(QIODevice::WriteOnly);
    faux.write("pas une police");
    // Closing flushes the bytes to disk before the theme reads them.
    faux.close();
    try {
        ThemePdf theme(dossier.path());
        ADD_FAILURE() << "a broken bold face was accepted";
    } catch (const PdfException &erreur) {
        EXPECT_THAT(erreur.message().toStdString(), HasSubstr("Police illisible"));
    }
}

TEST(BlocsPdf, texte_coupe_au_nombre_de_lignes_et_image_sans_deformation)
{
    const ThemePdf theme;
    EcrivainPdf pdf(QStringLiteral("Essai"), a4Points);
    const QString long_ = QStringLiteral("mot ").repeated(80);
    // The height of a single line, used as the unit for the checks that follow.
    const qreal une = hauteurBloc(TextePdf{.texte = QStringLiteral("mot"), .taille = 10}, theme, 200, pdf.appareil());
    EXPECT_NEAR(hauteurBloc(TextePdf{.texte = long_, .taille = 10, .lignesMax = 2}, theme, 200, pdf.appareil()),
                2 * une, 0.01);
    // Without a limit the same 80 words wrap over more than five lines in a width of 200.
    EXPECT_GT(hauteurBloc(TextePdf{.texte = long_, .taille = 10}, theme, 200, pdf.appareil()), 5 * une);
    // A footer text typed over two lines prints over two lines.
    EXPECT_NEAR(hauteurBloc(TextePdf{.texte = QStringLiteral("Merci\nA bientot"), .taille = 10}, theme, 200,
                            pdf.appareil()),
                2 * une, 0.01);
    // 10 pt Roboto: its ascent and descent, not rounded to whole points.
    EXPECT_NEAR(une, 13.19, 0.01);
    QImage large(400, 100, QImage::Format_RGB32);
    EXPECT_DOUBLE_EQ(hauteurBloc(ImagePdf{.image = large, .hauteur = 44}, theme, 1000, pdf.appareil()), 44);
    // The image is 4 to 1. At height 44 it needs a width of 176, which fits in 1000; in a width of
    // 100 it shrinks to 25 high to keep its proportions.
    EXPECT_DOUBLE_EQ(hauteurBloc(ImagePdf{.image = large, .hauteur = 44}, theme, 100, pdf.appareil()), 25);
}

} // namespace
