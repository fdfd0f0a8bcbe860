/*
 * Converts rates between doubles and the text of fields and lines; only tauxOuAvertir touches the
 * screen.
 */
#include "ui/referentiels/formats_referentiels.h"

#include "socle/widgets/snack.h"

#include <QLocale>

#include <cmath>

QString tauxTvaAffiche(double taux)
{
    if (std::isfinite(taux) && taux == std::trunc(taux))
        return QString::number(taux, 'f', 0);
    return QString::number(taux, 'f', 2);
}

QString tauxConversionAffiche(double taux)
{
    // The shortest form reads back as the same double. 1 gives "1" and becomes "1.0"; a text with
    // an exponent is left alone, as a suffix would spoil it.
    QString texte = QString::number(taux, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(taux) && !texte.contains(u'.') && !texte.contains(u'e'))
        texte += QStringLiteral(".0");
    return texte;
}

std::optional<double> tauxSaisi(const QString &texte)
{
    bool lu = false;
    // The C locale ignores the machine's settings: " 655,957" reads as 655.957, while "1.234,5"
    // becomes "1.234.5" and is refused.
    const double taux = QLocale::c().toDouble(texte.trimmed().replace(u',', u'.'), &lu);
    if (!lu || !std::isfinite(taux))
        return std::nullopt;
    return taux;
}

std::optional<double> tauxOuAvertir(QWidget *page, const QString &texte)
{
    const auto taux = tauxSaisi(texte);
    if (!taux)
        afficherSnack(page, QStringLiteral("Taux invalide."), Role::erreur);
    return taux;
}
