#pragma once

#include <QString>

#include <optional>

class Interrupteur;
class QPushButton;
class QWidget;

// The small pieces the payroll forms share.
namespace saisie_paie {

// valeur × 10^-decimales in its shortest form, with a point and no trailing
// zero: 150000 on 0 decimals is "150000", 1250 on 2 is "12.5", 12000 on 3 is
// "12".
QString texteDecimal(qint64 valeur, int decimales);
// A rate typed in percent, "," read as "."; none for blank, unreadable or
// not finite ("nan", "inf"). The range is the service's to check.
std::optional<double> lireTaux(const QString &texte);
// A labelled switch that turns on each click, named nom.
QWidget *ligneInterrupteur(const QString &nom, const QString &libelle, bool actif, Interrupteur *&bascule);
// A checkable choice chip named nom.
QPushButton *puce(const QString &nom, const QString &libelle, bool choisie);

} // namespace saisie_paie
