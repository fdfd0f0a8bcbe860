#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

class QWidget;

// The figures of the budget detail and the results: each tile shows its
// label in small grey type over its value in bold, in a bordered box of fixed
// width; the tiles stand side by side and wrap to the next row.
QWidget *chiffres(std::initializer_list<std::pair<QString, QString>> libellesEtValeurs);
