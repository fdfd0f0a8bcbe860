/*
 * Hands PDF bytes to command-line tools and turns what they print into Qt values. Each function
 * that takes a PDF first writes it to a temporary FichierPdf, which must outlive the tool's run,
 * then goes through lancer() and parses the output. A tool that cannot start fails the running
 * test and gives empty output, so the parsers come back with empty lists rather than throw.
 * decoderPdf() renders the pages to images and passes each one to decoder().
 */
#include "tests/support/outils_pdf.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace outils_pdf {
namespace {

// Waits up to 10 s for the start and 60 s for the end, and gives only the standard output; the
// error output is not part of the result.
QByteArray lancer(const QString &programme, const QStringList &arguments, const QByteArray &entree = {})
{
    QProcess processus;
    processus.start(programme, arguments);
    if (!processus.waitForStarted(10000)) {
        ADD_FAILURE() << programme.toStdString() << " is missing: scripts/setup installs it";
        return {};
    }
    processus.write(entree);
    // Without this end of input, a program reading its standard input to the end would wait for
    // more.
    processus.closeWriteChannel();
    processus.waitForFinished(60000);
    return processus.readAllStandardOutput();
}

// poppler reads the PDF from a file of its own.
class FichierPdf
{
public:
    explicit FichierPdf(const QByteArray &pdf) : _chemin(_dossier.filePath(QStringLiteral("document.pdf")))
    {
        // Local to the constructor, so the file is flushed and closed before a tool opens it.
        QFile fichier(_chemin);
        fichier.open(QIODevice::WriteOnly);
        fichier.write(pdf);
    }
    const QString &chemin() const { return _chemin; }

private:
    // Declared before _chemin, whose initial value is built from it; its destructor deletes the
    // folder with the PDF inside.
    QTemporaryDir _dossier;
    QString _chemin;
};

} // namespace

std::vector<QSizeF> pages(const QByteArray &pdf)
{
    const FichierPdf fichier(pdf);
    // Given a page range, pdfinfo prints one numbered size line per page, the form the pattern
    // below needs; 100000 stands above any page count expected here. "Page 1 size: 595.28 x 841.89
    // pts" gives QSizeF(595.28, 841.89).
    const QString sortie = QString::fromUtf8(
        lancer(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("100000"), fichier.chemin()}));
    static const QRegularExpression ligne(QStringLiteral("Page +\\d+ size: +([0-9.]+) x ([0-9.]+) pts"));
    std::vector<QSizeF> tailles;
    for (auto it = ligne.globalMatch(sortie); it.hasNext();) {
        const auto trouve = it.next();
        tailles.emplace_back(trouve.captured(1).toDouble(), trouve.captured(2).toDouble());
    }
    return tailles;
}

QString texte(const QByteArray &pdf)
{
    const FichierPdf fichier(pdf);
    return QString::fromUtf8(lancer(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                     fichier.chemin(), QStringLiteral("-")}));
}

std::vector<std::vector<MotPdf>> mots(const QByteArray &pdf)
{
    const FichierPdf fichier(pdf);
    QXmlStreamReader xml(lancer(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                                             QStringLiteral("UTF-8"), fichier.chemin(),
                                                             QStringLiteral("-")}));
    std::vector<std::vector<MotPdf>> pages;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QStringLiteral("page")) {
            pages.emplace_back();
        } else if (xml.name() == QStringLiteral("word") && !pages.empty()) {
            // Read before readElementText(), which moves the reader on to the word's end tag,
            // where no attributes are left.
            const auto attributs = xml.attributes();
            const auto valeur = [&](const char *nom) { return attributs.value(QLatin1String(nom)).toDouble(); };
            const QRectF cadre(QPointF(valeur("xMin"), valeur("yMin")), QPointF(valeur("xMax"), valeur("yMax")));
            pages.back().push_back({xml.readElementText(), cadre});
        }
    }
    // An XML error also makes atEnd() true, so only this check tells output cut short from a
    // normal end.
    if (xml.hasError())
        ADD_FAILURE() << "pdftotext -bbox: " << xml.errorString().toStdString();
    return pages;
}

std::vector<int> resolutionsImages(const QByteArray &pdf)
{
    const FichierPdf fichier(pdf);
    const QStringList lignes =
        QString::fromUtf8(lancer(QStringLiteral("pdfimages"), {QStringLiteral("-list"), fichier.chemin()}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two heading lines, then per image: page num type width height color
    // comp bpc enc interp object ID x-ppi y-ppi size ratio.
    std::vector<int> resolutions;
    // Field 12, counted from 0, is x-ppi; skipping empty fields makes each run of padding spaces
    // count as one separator. A PDF without images leaves only the headings, hence an empty list.
    for (qsizetype i = 2; i < lignes.size(); ++i)
        resolutions.push_back(lignes.at(i).section(QLatin1Char(' '), 12, 12, QString::SectionSkipEmpty).toInt());
    return resolutions;
}

QStringList polices(const QByteArray &pdf)
{
    const FichierPdf fichier(pdf);
    const QStringList lignes = QString::fromUtf8(lancer(QStringLiteral("pdffonts"), {fichier.chemin()}))
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList noms;
    // Two heading lines here too; the name is the first field.
    for (qsizetype i = 2; i < lignes.size(); ++i)
        noms << lignes.at(i).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    return noms;
}

QStringList rendre(const QByteArray &pdf, const QString &stem, int dpi)
{
    const FichierPdf fichier(pdf);
    QDir dossier(QStringLiteral(ORVANTIS_APERCUS_PDF));
    dossier.mkpath(QStringLiteral("."));
    // Renders of an earlier run go first: if it had five pages and this one three, the last two
    // would otherwise be listed below as pages of this PDF.
    for (const QString &ancien : dossier.entryList({stem + QStringLiteral("-*.png")}, QDir::Files))
        dossier.remove(ancien);
    lancer(QStringLiteral("pdftoppm"),
           {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), fichier.chemin(), dossier.filePath(stem)});
    QStringList images;
    // pdftoppm pads page numbers to equal width, so order by name is page order: 02 comes before
    // 10.
    for (const QString &nom : dossier.entryList({stem + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
        images << dossier.filePath(nom);
    return images;
}

QStringList decoder(const QString &image)
{
    // zbarimg prints one symbol per line, so an image where it finds none gives an empty list.
    const QString sortie =
        QString::fromUtf8(lancer(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), image}));
    return sortie.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList decoderPdf(const QByteArray &pdf, int dpi)
{
    const FichierPdf fichier(pdf);
    // Deleted with its images on return, which is why the symbols are decoded here and no image
    // path is given back.
    const QTemporaryDir dossier;
    const QDir pages(dossier.path());
    lancer(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                        fichier.chemin(), pages.filePath(QStringLiteral("page"))});
    QStringList symboles;
    for (const QString &nom : pages.entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name))
        symboles << decoder(pages.filePath(nom));
    return symboles;
}

} // namespace outils_pdf
