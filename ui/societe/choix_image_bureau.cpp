/*
 * Lets the user pick an image file in the desktop's file dialog and returns its raw bytes; the
 * source asked for changes the dialog's title and nothing else.
 */
#include "ui/societe/choix_image_bureau.h"

#include "data/orvantis_exception.h"

#include <QFile>
#include <QFileDialog>

ChoixImageBureau::ChoixImageBureau(QWidget *parent)
    : _parent(parent)
{
}

std::optional<QByteArray> ChoixImageBureau::choisir(Source source)
{
    const QString titre =
        source == Source::camera ? QStringLiteral("Choisir une photo") : QStringLiteral("Choisir une image");
    const QString chemin = QFileDialog::getOpenFileName(
        _parent, titre, QString(), QStringLiteral("Images (*.png *.jpg *.jpeg);;Tous les fichiers (*)"));
    // Cancelling the dialog gives an empty path: that is no choice, not an error.
    if (chemin.isEmpty())
        return std::nullopt;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        throw OrvantisException(QStringLiteral("image_illisible"), QStringLiteral("Impossible de lire cette image."));
    return fichier.readAll();
}
