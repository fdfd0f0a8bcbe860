#pragma once

#include <QString>

#include <optional>

class QWidget;

// A VAT rate as lines and dialogs show it: no decimals when whole, else two
// (18, 5.50).
QString tauxTvaAffiche(double taux);
// A conversion rate in its shortest decimal form, with at least one decimal
// (1.0, 655.957).
QString tauxConversionAffiche(double taux);
// A rate typed by the user, a comma read as the decimal point; none when the
// text is not a finite decimal number.
std::optional<double> tauxSaisi(const QString &texte);
// tauxSaisi, or none after the red bar "Taux invalide." on page.
std::optional<double> tauxOuAvertir(QWidget *page, const QString &texte);
