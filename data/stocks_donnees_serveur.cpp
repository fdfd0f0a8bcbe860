/*
 * Reads typed values out of one JSON record by key. The readers all fetch through _valeur, which
 * answers a shared null for a missing key, so absent and null are treated alike. A reader then
 * returns a default or nullopt, hands the value to one of the caller's converters, or throws
 * through _refuser. The object keeps references to the record and the converters, not copies.
 */
#include "stocks_donnees_serveur.h"

#include "donnees_exception.h"

#include <cmath>
#include <limits>

namespace {

const nlohmann::ordered_json &nul()
{
    // A default-built JSON value is null; being static, it outlives the call, so _valeur can
    // return a reference to it.
    static const nlohmann::ordered_json valeur;
    return valeur;
}

QString depuisUtf8(const std::string &texte)
{
    return QString::fromUtf8(texte.data(), qsizetype(texte.size()));
}

} // namespace

StocksDonneesServeur::StocksDonneesServeur(const nlohmann::ordered_json &donnees, const Conversions &conversions)
    : _donnees(donnees)
    , _conversions(conversions)
{
    if (!donnees.is_null() && !donnees.is_object())
        throw DonneesException(QStringLiteral("valeur_serveur_invalide"),
                               QStringLiteral("Enregistrement du serveur illisible : ses données ne sont pas un objet."));
}

const nlohmann::ordered_json &StocksDonneesServeur::_valeur(const char *cle) const
{
    if (!_donnees.is_object())
        return nul();
    const auto trouve = _donnees.find(cle);
    return trouve == _donnees.end() ? nul() : *trouve;
}

void StocksDonneesServeur::_refuser(const char *cle, const char *attendu) const
{
    // The three-argument arg() replaces the markers in one pass, so a "%3" inside the dumped value
    // is left as it is.
    throw DonneesException(QStringLiteral("valeur_serveur_invalide"),
                           QStringLiteral("Enregistrement du serveur illisible : « %1 » vaut %2, %3 attendu.")
                               .arg(QString::fromUtf8(cle), depuisUtf8(_valeur(cle).dump()), QString::fromUtf8(attendu)));
}

std::optional<QString> StocksDonneesServeur::texte(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_null())
        return std::nullopt;
    if (!valeur.is_string())
        _refuser(cle, "un texte");
    return depuisUtf8(valeur.get_ref<const std::string &>());
}

QString StocksDonneesServeur::texteOuDefaut(const char *cle, const QString &defaut) const
{
    return texte(cle).value_or(defaut);
}

QString StocksDonneesServeur::texteRequis(const char *cle) const
{
    const auto lu = texte(cle);
    if (!lu)
        _refuser(cle, "un texte");
    return *lu;
}

qint64 StocksDonneesServeur::montant(const char *cle) const
{
    // The converter receives null for a missing key and decides what that is worth;
    // montantOptionnel tests for null first, to keep absent apart from 0.
    return _conversions.montant(_valeur(cle));
}

std::optional<qint64> StocksDonneesServeur::montantOptionnel(const char *cle) const
{
    if (_valeur(cle).is_null())
        return std::nullopt;
    return montant(cle);
}

qint64 StocksDonneesServeur::coutMoyen(const char *cle) const
{
    return _conversions.coutMoyen(_valeur(cle));
}

qint64 StocksDonneesServeur::quantite(const char *cle) const
{
    return _conversions.quantite(_valeur(cle));
}

std::optional<qint64> StocksDonneesServeur::quantiteOptionnelle(const char *cle) const
{
    if (_valeur(cle).is_null())
        return std::nullopt;
    return quantite(cle);
}

qint64 StocksDonneesServeur::entier(const char *cle, qint64 defaut) const
{
    return entierOptionnel(cle).value_or(defaut);
}

std::optional<qint64> StocksDonneesServeur::entierOptionnel(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_null())
        return std::nullopt;
    // An unsigned number also passes is_number_integer, so one above the int64 maximum has to be
    // refused before get<qint64> would wrap it to a negative value.
    if (valeur.is_number_unsigned() && valeur.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        _refuser(cle, "un nombre entier");
    if (valeur.is_number_integer())
        return valeur.get<qint64>();
    // 3.0 is whole; 2^63 and beyond have no int64 value.
    if (valeur.is_number_float()) {
        const double x = valeur.get<double>();
        // The range is tested before the cast, which is undefined outside int64. -2^63 is included
        // because int64 holds it; 2.5 fails the trunc test and is refused below.
        if (std::trunc(x) == x && x >= -9223372036854775808.0 && x < 9223372036854775808.0)
            return qint64(x);
    }
    _refuser(cle, "un nombre entier");
}

bool StocksDonneesServeur::vraiSaufFaux(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    // An absent key, null, 0 and the text "false" all give true.
    return !(valeur.is_boolean() && !valeur.get<bool>());
}

bool StocksDonneesServeur::fauxSaufVrai(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    return valeur.is_boolean() && valeur.get<bool>();
}

std::optional<QDateTime> StocksDonneesServeur::dateHeure(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_null())
        return std::nullopt;
    // A value that is not text goes to the date parser as its JSON text, where texte would throw.
    const QString texte = valeur.is_string() ? depuisUtf8(valeur.get_ref<const std::string &>()) : depuisUtf8(valeur.dump());
    const QDateTime lu = QDateTime::fromString(texte, Qt::ISODateWithMs);
    if (!lu.isValid())
        return std::nullopt;
    return lu.toUTC();
}

QString StocksDonneesServeur::partieDate(const char *cle) const
{
    const QString lu = texte(cle).value_or(QString());
    const qsizetype t = lu.indexOf(QLatin1Char('T'));
    // "2024-05-01T08:30:00Z" gives "2024-05-01"; a text without a "T" is returned whole.
    return t < 0 ? lu : lu.left(t);
}

QString StocksDonneesServeur::texteJson(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_null())
        return QStringLiteral("[]");
    // A JSON text keeps its quotes, and an object its keys in the order of ordered_json.
    return depuisUtf8(valeur.dump());
}
