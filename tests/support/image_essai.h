#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// The bytes of a real PNG file of that size, one colour.
inline QByteArray imagePng(int largeur = 6, int hauteur = 4, Qt::GlobalColor couleur = Qt::darkBlue)
{
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    image.fill(couleur);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "PNG");
    return octets;
}
