/*
 * Reads typed values out of one server record, a JSON object. Each reader gets its key from
 * _valeur, directly or through another reader, and then converts the value, gives none or a
 * fallback, or throws through _refuser. Decimal amounts are left to the function held in
 * ConversionsServeur, which also supplies the moment used when a date cannot be read.
 */
#include "ventes_lecteur_serveur.h"

#include "donnees_exception.h"

#include <cmath>
#include <limits>

namespace {

QString depuisUtf8(const std::string &texte)
{
    return QString::fromUtf8(texte.data(), qsizetype(texte.size()));
}

} // namespace

LecteurServeur::LecteurServeur(const nlohmann::ordered_json &donnees, const ConversionsServeur &conversions)
    : _donnees(donnees)
    , _conversions(conversions)
{
    // Checked once here, because find() on a JSON value that is not an object reports every key as
    // absent: the record would then read as a row full of defaults.
    if (!donnees.is_object())
        throw DonneesException(QStringLiteral("valeur_serveur_invalide"),
                               QStringLiteral("Enregistrement du serveur illisible : ses données ne sont pas un objet."));
}

const nlohmann::ordered_json &LecteurServeur::_valeur(const char *cle) const
{
    // A default-constructed JSON value is null. It is static because the method returns a
    // reference, which must stay valid after the call.
    static const nlohmann::ordered_json nul;
    const auto trouve = _donnees.find(cle);
    return trouve == _donnees.end() ? nul : *trouve;
}

// An absent key is reported as "null" in the message, since the value is fetched again through
// _valeur.
void LecteurServeur::_refuser(const char *cle, const char *attendu) const
{
    throw DonneesException(QStringLiteral("valeur_serveur_invalide"),
                           QStringLiteral("Enregistrement du serveur illisible : « %1 » vaut %2, %3 attendu.")
                               .arg(QString::fromUtf8(cle), depuisUtf8(_valeur(cle).dump()), QString::fromUtf8(attendu)));
}

std::optional<QString> LecteurServeur::texte(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_null())
        return std::nullopt;
    if (!valeur.is_string())
        _refuser(cle, "un texte");
    return depuisUtf8(valeur.get_ref<const std::string &>());
}

QString LecteurServeur::texteRequis(const char *cle) const
{
    const auto lu = texte(cle);
    if (!lu)
        _refuser(cle, "un texte");
    return *lu;
}

std::optional<qint64> LecteurServeur::montant(const char *cle) const
{
    return decimal(cle, _conversions.decimalesBase);
}

std::optional<qint64> LecteurServeur::decimal(const char *cle, int puissance) const
{
    const auto &valeur = _valeur(cle);
    // Null is sorted out before the conversion, which would give 0 and hide the difference between
    // no amount and a zero amount.
    if (valeur.is_null())
        return std::nullopt;
    return _conversions.decimal(valeur, puissance);
}

std::optional<qint64> LecteurServeur::partieEntiere(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    // Must come before the integer test, which accepts unsigned numbers too: 9223372036854775808
    // would otherwise wrap to a negative value.
    if (valeur.is_number_unsigned() && valeur.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        _refuser(cle, "un entier sur 64 bits");
    if (valeur.is_number_integer())
        return valeur.get<qint64>();
    if (!valeur.is_number_float())
        return std::nullopt;
    // Truncates towards zero, so -2.7 gives -2. The upper bound below is strict because 2^63 is a
    // valid double but one more than int64 holds, and the negated test refuses NaN as well.
    const double tronque = std::trunc(valeur.get<double>());
    // Beyond int64 a double has no integer value to keep.
    if (!(tronque >= -9223372036854775808.0 && tronque < 9223372036854775808.0))
        _refuser(cle, "un entier sur 64 bits");
    return qint64(tronque);
}

std::optional<double> LecteurServeur::reel(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_null())
        return std::nullopt;
    if (valeur.is_number())
        return valeur.get<double>();
    // Booleans, arrays and objects give 0, not none. In a text, " 5.5 " reads as 5.5 and "5,5" as
    // 0.
    if (!valeur.is_string())
        return 0.0;
    bool ok = false;
    const double lu = depuisUtf8(valeur.get_ref<const std::string &>()).trimmed().toDouble(&ok);
    // "nan" and "inf" read as doubles, but SQLite would store NaN as NULL.
    return ok && std::isfinite(lu) ? lu : 0.0;
}

std::optional<QDateTime> LecteurServeur::dateHeure(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    // Unlike texte(), a value of another kind is not refused here: it reads as no date.
    if (!valeur.is_string())
        return std::nullopt;
    const QDateTime lu = QDateTime::fromString(depuisUtf8(valeur.get_ref<const std::string &>()), Qt::ISODateWithMs);
    if (!lu.isValid())
        return std::nullopt;
    return lu.toUTC();
}

QDateTime LecteurServeur::dateHeureOuMaintenant(const char *cle) const
{
    return dateHeure(cle).value_or(_conversions.maintenant);
}

bool LecteurServeur::drapeau(const char *cle, bool sinon) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_boolean())
        return valeur.get<bool>();
    // Only zero decides: 1 gives `sinon`, just as a text other than "0" or "false" does.
    if (valeur.is_number())
        return valeur.get<double>() == 0.0 ? false : sinon;
    if (valeur.is_string()) {
        const QString texte = depuisUtf8(valeur.get_ref<const std::string &>()).trimmed();
        if (texte == QLatin1String("0") || texte.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return sinon;
}
