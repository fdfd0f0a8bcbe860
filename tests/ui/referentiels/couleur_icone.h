#pragma once

#include "ui/commun/ligne_compte.h"

#include <QColor>
#include <QImage>
#include <QLabel>

// The colour a row's icon is drawn in: its first fully opaque pixel.
inline QColor couleurIcone(LigneCompte *ligne)
{
    const QImage image = ligne->icone()->pixmap().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); pixel.alpha() == 255)
                return pixel;
    return {};
}
