#pragma once

#include "ui/commun/pastille.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <utility>

class Monnaie;
class QColor;
class QLabel;
class QWidget;

// A bold text of these screens; taillePx 0 keeps the theme's size. colorer
// gives it a colour and keeps it bold.
QLabel *texteGras(const QString &nom, const QString &contenu, int taillePx = 0);
void colorer(QLabel *texte, const QColor &couleur);

// The status chip of a record of a reply: its label, in its status word's colour.
Pastille *pastilleDe(const nlohmann::ordered_json &objet, const char *cleStatut, const char *cleLibelle);
// A label, a space and an amount of the reply in the company's currency.
QString libelleMontant(const QString &libelle, const nlohmann::ordered_json &valeur, const Monnaie &monnaie);

// The figures of the budget detail and the results: each tile shows its
// label in small grey type over its value in bold, in a bordered box of fixed
// width; the tiles stand side by side and wrap to the next row.
QWidget *chiffres(std::initializer_list<std::pair<QString, QString>> libellesEtValeurs);
