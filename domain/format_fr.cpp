/*
 * Turns integers, reals and dates into French text. Numbers meet in decimal, which splits a scaled
 * integer into whole and fractional digits; entier calls it with no decimals, and reel rounds to
 * such an integer first. The date functions likewise share one day format.
 */
#include "domain/format_fr.h"

#include "domain/calcul_monnaie.h"
#include "domain/nombre_decimal.h"

#include <QDateTime>

#include <cmath>

namespace {

constexpr QChar espaceFine(0x202F);

QString groupes(quint64 n)
{
    const QString chiffres = QString::number(n);
    QString texte;
    texte.reserve(chiffres.size() + chiffres.size() / 3);
    for (qsizetype i = 0; i < chiffres.size(); ++i) {
        // A separator precedes a digit when the count of digits left is a multiple of three: in
        // 12000 that happens at index 2, giving 12 and 000.
        if (i > 0 && (chiffres.size() - i) % 3 == 0)
            texte += espaceFine;
        texte += chiffres[i];
    }
    return texte;
}

} // namespace

QString FormatFr::entier(qint64 n)
{
    return decimal(n, 0);
}

QString FormatFr::nombre(qint64 n, const QString &singulier, const QString &pluriel)
{
    return entier(n) + QLatin1Char(' ') + accord(n, singulier, pluriel);
}

QString FormatFr::accord(qint64 n, const QString &singulier, const QString &pluriel)
{
    // French takes the singular below two in magnitude, so -1 counts as singular too.
    if (n >= -1 && n <= 1)
        return singulier;
    return pluriel.isEmpty() ? singulier + QLatin1Char('s') : pluriel;
}

QString FormatFr::decimal(qint64 valeur, int decimales, int minimum)
{
    // The sign is handled apart because the whole part can be zero: -5 with 2 decimals has whole
    // part 0 and must still read "-0,05".
    const quint64 absolu = NombreDecimal::valeurAbsolue(valeur);
    const quint64 facteur = quint64(NombreDecimal::puissanceDeDix(decimales));
    // The remainder loses its leading zeros as a number; 5 with 2 decimals must be padded to "05",
    // or it would read as five tenths.
    QString fraction = decimales > 0 ? QString::number(absolu % facteur).rightJustified(decimales, u'0') : QString();
    while (fraction.size() > minimum && fraction.endsWith(u'0'))
        fraction.chop(1);
    QString texte = valeur < 0 ? QStringLiteral("-") : QString();
    texte += groupes(absolu / facteur);
    if (!fraction.isEmpty())
        texte += QLatin1Char(',') + fraction;
    return texte;
}

QString FormatFr::reel(double valeur, int decimales, int minimum)
{
    // Rounding to an integer count first also removes a negative zero: -0.04 at 1 decimal becomes
    // 0 and is written "0".
    const auto compte = CalculMonnaie::essayerArrondi(valeur * double(NombreDecimal::puissanceDeDix(decimales)));
    return compte ? decimal(*compte, decimales, minimum) : QString();
}

QString FormatFr::date(const QDate &jour)
{
    return QStringLiteral("%1/%2/%3")
        .arg(jour.day(), 2, 10, QLatin1Char('0'))
        .arg(jour.month(), 2, 10, QLatin1Char('0'))
        .arg(jour.year());
}

QString FormatFr::heure(const QTime &heure)
{
    return heure.toString(QStringLiteral("HH:mm"));
}

QString FormatFr::dateHeure(const QDateTime &moment)
{
    // Date and time are both taken from this one converted value, since the conversion can change
    // the day.
    const QDateTime local = moment.toLocalTime();
    return date(local.date()) + QLatin1Char(' ') + heure(local.time());
}

QString FormatFr::dateIso(const std::optional<QString> &texte)
{
    // The day of a date-time is its first ten characters, whatever follows them.
    const QDate jour = texte ? QDate::fromString(texte->left(10), Qt::ISODate) : QDate();
    return jour.isValid() ? date(jour) : QString();
}
