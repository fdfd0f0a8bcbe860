#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

// What poppler and zbar read back from a PDF made by a test.
namespace outils_pdf {

// The page sizes in points (pdfinfo).
std::vector<QSizeF> pages(const QByteArray &pdf);
// The text of every page, layout kept (pdftotext -layout); pages are
// separated by a form feed.
QString texte(const QByteArray &pdf);
// A word poppler reads on a page, its box in points from the page's top left.
struct MotPdf
{
    QString texte;
    QRectF cadre;
};
// The words of every page, in reading order (pdftotext -bbox).
std::vector<std::vector<MotPdf>> mots(const QByteArray &pdf);
// The horizontal resolution in pixels per inch of every image, in page
// order (pdfimages -list).
std::vector<int> resolutionsImages(const QByteArray &pdf);
// The embedded font names (pdffonts), such as "ABCDEF+Roboto-Bold".
QStringList polices(const QByteArray &pdf);
// Renders the pages to PNG files named stem-N.png under the build's
// "apercus_pdf" folder, for a person to look at; gives their paths.
QStringList rendre(const QByteArray &pdf, const QString &stem, int dpi = 150);
// The symbols zbarimg decodes in an image, each "TYPE:data" such as
// "EAN-13:6001234567899", "CODE-128:ABC-12" or "QR-Code:texte".
QStringList decoder(const QString &image);
// The symbols decoded on every page rendered at dpi, in a folder of the
// call's own: test programs running side by side share no render.
QStringList decoderPdf(const QByteArray &pdf, int dpi = 300);

} // namespace outils_pdf
