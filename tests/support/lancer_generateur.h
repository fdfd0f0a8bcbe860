#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// How one of the build's generators ended on an input written to a file for
// it: its exit code and what it wrote on its error output.
struct FinGenerateur
{
    int code = -1;
    std::string erreurs;
};

inline FinGenerateur lancerGenerateur(const QString &programme, const QString &fichier, const QByteArray &contenu,
                                      const QStringList &suite)
{
    QFile entree(fichier);
    if (!entree.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {.code = -1, .erreurs = "entrée impossible à écrire"};
    entree.write(contenu);
    entree.close();
    QProcess generateur;
    generateur.start(programme, QStringList{fichier} + suite);
    if (!generateur.waitForFinished())
        return {.code = -1, .erreurs = "le générateur ne s'est pas terminé"};
    return {.code = generateur.exitCode(), .erreurs = QString::fromUtf8(generateur.readAllStandardError()).toStdString()};
}
