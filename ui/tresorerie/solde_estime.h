#pragma once

#include <QString>

class Monnaie;
class QWidget;

// A balance with what the unsent operations add to it, in bold; under it,
// when they add anything, the note that it is an estimate.
QWidget *soldeEstime(const Monnaie &monnaie, qint64 solde, qint64 delta, const QString &nom);
