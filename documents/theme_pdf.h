#pragma once

#include <QFont>
#include <QString>

// The fonts of every printout: Roboto regular and bold, read from the files
// installed with the program at each load. The faces stay registered while
// the theme lives.
class ThemePdf
{
public:
    // Reads "Roboto-Regular.ttf" and "Roboto-Bold.ttf" in dossierPolices; a
    // file that cannot be read or is no font is a PdfException.
    explicit ThemePdf(const QString &dossierPolices = dossierPolicesInstallees());
    ~ThemePdf();
    ThemePdf(const ThemePdf &) = delete;
    ThemePdf &operator=(const ThemePdf &) = delete;

    // The regular or bold face at a size in points.
    QFont police(qreal taille, bool gras = false) const;

    // "fonts" under the program's assets (see definirDossierAssets).
    static QString dossierPolicesInstallees();
    // The program's assets folder; "data/app_assets" beside the program
    // until set.
    static void definirDossierAssets(const QString &dossier);

private:
    int _idRegulier = -1;
    int _idGras = -1;
    QString _familleRegulier;
    QString _familleGras;
};
