/*
 * Writes generated files under checked names into a temporary folder that lasts as long as the
 * process. ecrireFichierPrive() checks the name, then has the folder created on first use, then
 * writes; a refused name therefore touches no disk.
 */
#include "documents/fichier_prive.h"

#include "documents/pdf_exception.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

QString nettoyerNomFichier(const QString &nom)
{
    static const QRegularExpression autres(QStringLiteral("[^A-Za-z0-9_-]+"));
    return QString(nom).replace(autres, QStringLiteral("-"));
}

QString dossierPrive()
{
    // QTemporaryDir creates the folder with owner-only rights.
    static QTemporaryDir dossier(QDir(QDir::tempPath()).filePath(QStringLiteral("orvantis-XXXXXX")));
    // The folder is created on the first call only, so if that fails every later call throws too.
    if (!dossier.isValid())
        throw PdfException(QStringLiteral("dossier_prive"),
                           QStringLiteral("Impossible de créer le dossier temporaire : %1").arg(dossier.errorString()));
    return dossier.path();
}

void verifierNomFichier(const QString &nom)
{
    // Anchored at both ends: "bon-12.pdf" passes, while "a/b.pdf", "a.tar.gz" and ".pdf" do not.
    static const QRegularExpression simple(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9_-]+\\.[A-Za-z0-9]+")));
    if (!simple.match(nom).hasMatch())
        throw PdfException(QStringLiteral("nom_fichier_invalide"), QStringLiteral("Nom de fichier invalide : %1").arg(nom));
}

QString ecrireFichierPrive(const QString &nom, const QByteArray &octets)
{
    verifierNomFichier(nom);
    const QString chemin = QDir(dossierPrive()).filePath(nom);
    ecrireFichier(chemin, octets);
    return chemin;
}

void ecrireFichier(const QString &chemin, const QByteArray &octets)
{
    QSaveFile fichier(chemin);
    // The tests run in this order and stop at the first failure; without commit() QSaveFile drops
    // its temporary file and leaves an existing target unchanged.
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size() || !fichier.commit())
        throw PdfException(QStringLiteral("ecriture_impossible"),
                           QStringLiteral("Impossible d'écrire %1 : %2").arg(chemin, fichier.errorString()));
}
