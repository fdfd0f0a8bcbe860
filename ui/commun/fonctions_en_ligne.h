#pragma once

#include "ui/commun/pastille.h"

#include <QColor>
#include <QString>

class QWidget;

// The pieces the online screens share besides their loading frame.

// The status chip of the online screens, bolder than the documents' one.
inline constexpr Pastille::Allure allureEnLigne{.opacitePourcent = 14, .rayon = 12, .graisse = 700};

// The colour of a server status word: green when done or sound, red when
// refused or in loss, orange when it waits for someone, grey otherwise.
QColor couleurStatut(const QString &statut);

// A passing message at the bottom of the window, red for a failure.
void infoEnLigne(QWidget *contexte, const QString &texte, bool erreur = false);
