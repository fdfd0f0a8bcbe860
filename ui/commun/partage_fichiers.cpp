/*
 * Lets the user pick files, then places them on the clipboard together with a text, as one set of
 * data in two forms.
 */
#include "ui/commun/partage_fichiers.h"

#include "socle/widgets/snack.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

QStringList PartageFichiersBureau::choisir(QWidget *contexte)
{
    return QFileDialog::getOpenFileNames(contexte, QStringLiteral("Partager des fichiers"));
}

void PartageFichiersBureau::partager(QWidget *contexte, const QStringList &fichiers, const QString &texte)
{
    QList<QUrl> adresses;
    for (const QString &fichier : fichiers)
        adresses.append(QUrl::fromLocalFile(fichier));
    auto *donnees = new QMimeData;
    donnees->setUrls(adresses);
    donnees->setText(texte);
    // The clipboard takes ownership of donnees, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(donnees);
    afficherSnack(contexte, QStringLiteral("Fichiers copies dans le presse-papiers."));
}
