#pragma once

#include <QString>

#include <functional>

class QWidget;

// The till's segmented control between the sale ("vente"), the room
// ("tables") and the open orders ("encours"): actuel's segment selected,
// choisir told the value of the segment chosen.
QWidget *ongletsResto(const QString &actuel, std::function<void(const QString &onglet)> choisir);
