/*
 * Checks which texts the barcode kinds accept, then draws each kind in a PDF, renders the page to
 * an image and decodes it. Reading the symbol back tests the drawing as a scanner would see it,
 * without fixing the position of any bar.
 */
#include "documents/code_barres.h"
#include "documents/ecrivain_pdf.h"
#include "tests/support/outils_pdf.h"
#include "documents/pdf_exception.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

TEST(CodeBarres, reconnait_un_ean13_valide_et_ce_que_code128_porte)
{
    // The last digit is a checksum over the first twelve, weighted 1 and 3 in turn: 600123456789
    // sums to 101, and 9 more reaches 110. Ending in 8 is therefore refused.
    EXPECT_TRUE(estEan13Valide(QStringLiteral("6001234567899")));
    EXPECT_TRUE(estEan13Valide(QStringLiteral("4006381333931")));
    for (const char *faux : {"6001234567898", "600123456789", "60012345678990", "600123456789X", "", " 6001234567899"})
        EXPECT_FALSE(estEan13Valide(QString::fromUtf8(faux))) << faux;
    EXPECT_TRUE(peutCoderCode128(QStringLiteral("ABC-12/x ~")));
    EXPECT_FALSE(peutCoderCode128(QStringLiteral("Café")));
}

// Each kind drawn in a PDF, rendered by poppler, reads back with zbar.
TEST(CodeBarres, chaque_type_dessine_se_relit_avec_zbar)
{
    const struct
    {
        TypeCodeBarres type;
        QString code;
        const char *lu;
    } cas[] = {
        {TypeCodeBarres::ean13, QStringLiteral("6001234567899"), "EAN-13:6001234567899"},
        {TypeCodeBarres::code128, QStringLiteral("BC-12/ab"), "CODE-128:BC-12/ab"},
        {TypeCodeBarres::qr, QStringLiteral("Cafe creme 2,50"), "QR-Code:Cafe creme 2,50"},
    };
    for (const auto &c : cas) {
        EcrivainPdf pdf(QStringLiteral("Codes"), QSizeF(300, 150));
        dessinerCodeBarres(pdf.peintre(), c.type, c.code, QRectF(20, 20, 260, 110));
        // The kind is part of the name, so the three renderings do not share one.
        const QStringList images =
            outils_pdf::rendre(pdf.terminer(), QStringLiteral("code-%1").arg(int(c.type)), 300);
        ASSERT_EQ(images.size(), 1);
        EXPECT_THAT(outils_pdf::decoder(images.front()), ElementsAre(QString::fromUtf8(c.lu))) << c.lu;
    }
}

TEST(CodeBarres, un_code_que_le_type_refuse_est_une_erreur)
{
    EcrivainPdf pdf(QStringLiteral("Codes"), QSizeF(300, 150));
    // The failure after the call catches a drawing that wrongly succeeds; otherwise the test would
    // pass without checking anything.
    try {
        dessinerCodeBarres(pdf.peintre(), TypeCodeBarres::ean13, QStringLiteral("ABC"), QRectF(0, 0, 100, 50));
        ADD_FAILURE() << "EAN-13 of letters was drawn";
    } catch (const PdfException &erreur) {
        EXPECT_EQ(erreur.code(), QStringLiteral("code_barres_impossible"));
    }
}

} // namespace
