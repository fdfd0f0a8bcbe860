/*
 * Converts field values read from SQLite or from JSON into C++ types, and date-times back again.
 * SQL reads are lenient, since SQLite may hold a value under another storage type: integers,
 * doubles and numeric texts are accepted for one another where the value allows it. JSON reads are
 * strict about the type, except for date-times, which come as milliseconds or ISO text. Failures
 * leave as a DonneesException that names the column or field.
 */
#include "data/type_colonne.h"

#include "data/donnees_exception.h"

#include <cmath>
#include <limits>

namespace {

// Integer division truncates towards zero, so the negative branch adds 999 before dividing: -1500
// gives -(2499 / 1000) = -2, where a plain division would give -1. An exact -1000 still gives -1.
qint64 msVersSecondes(qint64 ms)
{
    // Rounded down, so that a date-time before 1970 is stored on the second
    // that contains it, as after 1970.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

[[noreturn]] void echecConversion(const QString &etiquette, const ValeurSql &valeur, const char *attendu)
{
    throw DonneesException::lecture(QStringLiteral("la valeur « %1 » de « %2 » n'est pas %3")
                                        .arg(texteDiagnostic(valeur), etiquette, QString::fromUtf8(attendu)));
}

[[noreturn]] void echecJson(const QString &champ, const nlohmann::ordered_json &valeur, const char *attendu)
{
    throw DonneesException::json(QStringLiteral("« %1 » vaut %2, %3 attendu")
                                     .arg(champ, QString::fromStdString(valeur.dump()), QString::fromUtf8(attendu)));
}

// The bounds are 2^63 and -2^63, both exact as doubles. The upper one is refused because the
// largest qint64 is 2^63 - 1, while the lower one still fits.
qint64 tronquer(double v, const QString &etiquette)
{
    // Out-of-range doubles have no integer value; refuse rather than wrap.
    if (!std::isfinite(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0)
        echecConversion(etiquette, v, "un entier");
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<qint64>(v);
}

// Shared by the integer, boolean and date-time reads. A text such as " 42 " gives 42, but "4.5" is
// refused although the double 4.5 would be truncated to 4.
qint64 entierStocke(const ValeurSql &v, const QString &etiquette)
{
    if (const auto *entier = std::get_if<qint64>(&v))
        return *entier;
    if (const auto *reel = std::get_if<double>(&v))
        return tronquer(*reel, etiquette);
    if (const auto *texte = std::get_if<QString>(&v)) {
        bool ok = false;
        const qint64 lu = texte->trimmed().toLongLong(&ok);
        if (ok)
            return lu;
    }
    // NULL and TexteUtf8 values end here too, along with texts that are not whole numbers.
    echecConversion(etiquette, v, "un entier");
}

} // namespace

// Reached from lireNonNul both for a missing label and for a stored NULL, hence the two cases in
// the message.
void echecLectureNulle(const QString &etiquette)
{
    throw DonneesException::lecture(QStringLiteral("« %1 » est NULL ou absent dans une colonne NOT NULL").arg(etiquette));
}

void echecJsonNul(const QString &champ)
{
    throw DonneesException::json(QStringLiteral("« %1 » est absent ou null").arg(champ));
}

void verifierObjetJson(const nlohmann::ordered_json &objet, const char *classe)
{
    if (!objet.is_object())
        throw DonneesException::json(QStringLiteral("%1 attend un objet").arg(QString::fromUtf8(classe)));
}

// Accepts any storage type, so a stored 12 reads as "12". NULL would read as the text "null",
// which is why lireNonNul and the optional variant test for it beforehand.
QString TypeChamp<QString>::depuisSql(const ValeurSql &v, const QString &)
{
    return texteDiagnostic(v);
}

QString TypeChamp<QString>::depuisJson(const nlohmann::ordered_json &j, const QString &champ)
{
    if (!j.is_string())
        echecJson(champ, j, "un texte");
    return QString::fromStdString(j.get_ref<const std::string &>());
}

qint64 TypeChamp<qint64>::depuisSql(const ValeurSql &v, const QString &etiquette)
{
    return entierStocke(v, etiquette);
}

qint64 TypeChamp<qint64>::depuisJson(const nlohmann::ordered_json &j, const QString &champ)
{
    // Must come before the conversion: nlohmann also counts unsigned numbers as integers, and get
    // would wrap one above 2^63 - 1 into a negative value.
    if (j.is_number_unsigned() && j.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        echecJson(champ, j, "un entier sur 64 bits");
    if (!j.is_number_integer())
        echecJson(champ, j, "un entier");
    return j.get<qint64>();
}

// Doubles are tested here and not left to entierStocke, which would truncate 0.5 to 0 and so read
// it as false.
bool TypeChamp<bool>::depuisSql(const ValeurSql &v, const QString &etiquette)
{
    if (const auto *reel = std::get_if<double>(&v))
        return *reel != 0.0;
    if (const auto *texte = std::get_if<QString>(&v)) {
        if (texte->compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const double lu = texte->toDouble(&ok);
        // A text that is not a number counts as true, "false" having been handled above; "0" and
        // "0.0" are false.
        return !ok || lu != 0.0;
    }
    return entierStocke(v, etiquette) != 0;
}

bool TypeChamp<bool>::depuisJson(const nlohmann::ordered_json &j, const QString &champ)
{
    if (!j.is_boolean())
        echecJson(champ, j, "true ou false");
    return j.get<bool>();
}

double TypeChamp<double>::depuisSql(const ValeurSql &v, const QString &etiquette)
{
    if (const auto *reel = std::get_if<double>(&v))
        return *reel;
    if (const auto *entier = std::get_if<qint64>(&v))
        return double(*entier);
    if (const auto *texte = std::get_if<QString>(&v)) {
        bool ok = false;
        const double lu = texte->trimmed().toDouble(&ok);
        if (ok)
            return lu;
    }
    echecConversion(etiquette, v, "un nombre");
}

double TypeChamp<double>::depuisJson(const nlohmann::ordered_json &j, const QString &champ)
{
    if (!j.is_number())
        echecJson(champ, j, "un nombre");
    return j.get<double>();
}

ValeurSql TypeChamp<QDateTime>::versSql(const QDateTime &v)
{
    return msVersSecondes(v.toMSecsSinceEpoch());
}

// The milliseconds dropped by versSql do not come back: 1999 ms is stored as 1 and read as 1000
// ms.
QDateTime TypeChamp<QDateTime>::depuisSql(const ValeurSql &v, const QString &etiquette)
{
    return QDateTime::fromMSecsSinceEpoch(entierStocke(v, etiquette) * 1000);
}

nlohmann::ordered_json TypeChamp<QDateTime>::versJson(const QDateTime &v)
{
    return v.toMSecsSinceEpoch();
}

QDateTime TypeChamp<QDateTime>::depuisJson(const nlohmann::ordered_json &j, const QString &champ)
{
    if (j.is_number_integer() && !(j.is_number_unsigned() && j.get<quint64>() > quint64(std::numeric_limits<qint64>::max())))
        return QDateTime::fromMSecsSinceEpoch(j.get<qint64>());
    // A value that is not a string is tried as its JSON text, so that an unsuitable type fails in
    // the same place as a malformed date.
    const QString texte = j.is_string() ? QString::fromStdString(j.get_ref<const std::string &>())
                                        : QString::fromStdString(j.dump());
    const QDateTime lu = QDateTime::fromString(texte, Qt::ISODateWithMs);
    if (!lu.isValid())
        echecJson(champ, j, "une date-heure (millisecondes ou ISO-8601)");
    // Brings an ISO text with its own offset to local time without changing the instant, as the
    // millisecond branch already gives local time.
    return lu.toLocalTime();
}
