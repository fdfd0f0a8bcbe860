/*
 * Loads two font files into Qt's application font database and hands out QFont objects that refer
 * to them by family name. The constructor registers the regular face, then the bold one, and keeps
 * the id and family of each; the destructor unregisters both by id. A font obtained from the theme
 * therefore relies on the theme still being alive. The assets folder is shared by the whole
 * process and read when a default path is computed, so it has to be set before a theme is built
 * without an explicit folder.
 */
#include "documents/theme_pdf.h"

#include "documents/pdf_exception.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>

namespace {

// A function-local static is built at first use, whatever the initialization order of other files;
// the setter writes through the returned reference.
QString &dossierAssets()
{
    static QString dossier;
    return dossier;
}

int ajouterPolice(const QString &chemin, QString &famille)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        throw PdfException(QStringLiteral("police_illisible"),
                           QStringLiteral("Police introuvable : %1").arg(QDir::toNativeSeparators(chemin)));
    const int id = QFontDatabase::addApplicationFontFromData(fichier.readAll());
    // A negative id means Qt recognized no font in the bytes, so there is no family to ask for.
    const QStringList familles = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (familles.isEmpty())
        throw PdfException(QStringLiteral("police_illisible"),
                           QStringLiteral("Police illisible : %1").arg(QDir::toNativeSeparators(chemin)));
    famille = familles.front();
    return id;
}

} // namespace

ThemePdf::ThemePdf(const QString &dossierPolices)
{
    const QDir dossier(dossierPolices);
    _idRegulier = ajouterPolice(dossier.filePath(QStringLiteral("Roboto-Regular.ttf")), _familleRegulier);
    // No destructor runs for an object whose constructor throws, so the regular face must be
    // released here if the bold one fails.
    try {
        _idGras = ajouterPolice(dossier.filePath(QStringLiteral("Roboto-Bold.ttf")), _familleGras);
    } catch (...) {
        QFontDatabase::removeApplicationFont(_idRegulier);
        throw;
    }
}

ThemePdf::~ThemePdf()
{
    QFontDatabase::removeApplicationFont(_idGras);
    QFontDatabase::removeApplicationFont(_idRegulier);
}

QFont ThemePdf::police(qreal taille, bool gras) const
{
    QFont police(gras ? _familleGras : _familleRegulier);
    police.setPointSizeF(taille);
    police.setWeight(gras ? QFont::Bold : QFont::Normal);
    // Hinting would fit glyphs to a device's pixel grid and make their shapes depend on
    // resolution.
    police.setHintingPreference(QFont::PreferNoHinting);
    police.setKerning(true);
    return police;
}

QString ThemePdf::dossierPolicesInstallees()
{
    const QString assets = dossierAssets().isEmpty()
                               ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app_assets"))
                               : dossierAssets();
    return QDir(assets).filePath(QStringLiteral("fonts"));
}

void ThemePdf::definirDossierAssets(const QString &dossier)
{
    dossierAssets() = dossier;
}
