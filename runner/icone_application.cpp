/*
 * Gathers four square PNG files into one icon, from which Qt picks by size.
 */
#include "runner/icone_application.h"

#include <QDir>
#include <QIcon>

QIcon iconeApplication(const QString &dossierAssets)
{
    const QDir dossier(dossierAssets);
    QIcon icone;
    // A size of 32 gives icone/orvantis_32.png.
    for (const int taille : {16, 32, 48, 256})
        icone.addFile(dossier.filePath(QStringLiteral("icone/orvantis_%1.png").arg(taille)), QSize(taille, taille));
    return icone;
}
