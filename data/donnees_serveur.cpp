/*
 * Reads typed values out of one server record, a JSON object or null. Every reader finds its key
 * through _valeur, where an absent key and a null look the same, then follows its own policy for
 * an unfit value: refuse it with codeRefus, replace it or ignore it. Scaled decimals go through
 * _decimal and the conversion supplied by the caller, whole numbers through _lireEntier. The
 * OuDefaut and plain numeric forms mostly wrap an optional reader and fill in the missing value.
 */
#include "data/donnees_serveur.h"

#include "data/donnees_exception.h"

#include <cmath>
#include <limits>

namespace {

// Powers of ten handed to the decimal conversion: with 3, the stored integer counts thousandths.
constexpr int puissanceCoutMoyen = 4;
constexpr int puissanceMilliemes = 3;
constexpr int puissanceCentiemes = 2;
constexpr int longueurHeure = 5;

// One lasting null, so that _valeur can return a reference even when there is nothing to refer to.
const nlohmann::ordered_json &nul()
{
    static const nlohmann::ordered_json valeur;
    return valeur;
}

QString depuisUtf8(const std::string &texte)
{
    return QString::fromUtf8(texte.data(), qsizetype(texte.size()));
}

// -1 for a form of false, 1 for true, 0 for anything else.
int lireDrapeau(const nlohmann::ordered_json &valeur)
{
    // The two sides are not symmetrical: false, 0, "0" and "False" all give -1, but only the JSON
    // true gives 1. The number 1 and the text "true" give 0.
    if (valeur.is_boolean())
        return valeur.get<bool>() ? 1 : -1;
    if (valeur.is_number())
        return valeur.get<double>() == 0.0 ? -1 : 0;
    if (valeur.is_string()) {
        const QString texte = depuisUtf8(valeur.get_ref<const std::string &>()).trimmed();
        if (texte == QLatin1String("0") || texte.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return -1;
    }
    return 0;
}

} // namespace

const QString DonneesServeur::codeRefus = QStringLiteral("valeur_serveur_invalide");

DonneesServeur::DonneesServeur(const nlohmann::ordered_json &donnees, ConversionsServeur conversions)
    : _donnees(donnees)
    , _conversions(std::move(conversions))
{
    // Null is accepted and reads as a record in which every key is absent.
    if (!donnees.is_null() && !donnees.is_object())
        throw DonneesException(
            codeRefus, QStringLiteral("Enregistrement du serveur illisible : ses données ne sont pas un objet."));
}

const nlohmann::ordered_json &DonneesServeur::_valeur(const char *cle) const
{
    if (!_donnees.is_object())
        return nul();
    const auto trouve = _donnees.find(cle);
    return trouve == _donnees.end() ? nul() : *trouve;
}

void DonneesServeur::_refuser(const char *cle, const char *attendu) const
{
    // The three texts are filled in one call, so a "%2" inside the received value is not taken for
    // a placeholder.
    throw DonneesException(
        codeRefus,
        QStringLiteral("Enregistrement du serveur illisible : « %1 » vaut %2, %3 attendu.")
            .arg(QString::fromUtf8(cle), depuisUtf8(_valeur(cle).dump()), QString::fromUtf8(attendu)));
}

// No conversion to text: the number 12 is refused, not read as "12".
std::optional<QString> DonneesServeur::texte(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_null())
        return std::nullopt;
    if (!valeur.is_string())
        _refuser(cle, "un texte");
    return depuisUtf8(valeur.get_ref<const std::string &>());
}

QString DonneesServeur::texteOuDefaut(const char *cle, const QString &defaut) const
{
    return texte(cle).value_or(defaut);
}

QString DonneesServeur::texteRequis(const char *cle) const
{
    const auto lu = texte(cle);
    if (!lu)
        _refuser(cle, "un texte");
    return *lu;
}

std::optional<qint64> DonneesServeur::_decimal(const char *cle, std::initializer_list<int> puissances) const
{
    const auto &valeur = _valeur(cle);
    // Tested before the conversion is needed, so an absent number can be read without one.
    if (valeur.is_null())
        return std::nullopt;
    Q_ASSERT_X(_conversions.decimal, "DonneesServeur", "a reader of numbers needs the decimal conversion");
    // The conversion does not know which key it was given; its error is thrown again with the key
    // in the message and the code shared by all refusals.
    try {
        return _conversions.decimal(valeur, puissances);
    } catch (const OrvantisException &erreur) {
        // Beyond the limits: refused like any other value that cannot be stored.
        throw DonneesException(codeRefus,
                               QStringLiteral("Enregistrement du serveur illisible : « %1 ». %2")
                                   .arg(QString::fromUtf8(cle), erreur.message()));
    }
}

qint64 DonneesServeur::montant(const char *cle) const
{
    return montantOptionnel(cle).value_or(0);
}

std::optional<qint64> DonneesServeur::montantOptionnel(const char *cle) const
{
    return _decimal(cle, {_conversions.decimalesBase});
}

// The one reader that passes two powers: with decimalesBase at 2, the conversion receives {2, 4}.
qint64 DonneesServeur::coutMoyen(const char *cle) const
{
    return _decimal(cle, {_conversions.decimalesBase, puissanceCoutMoyen}).value_or(0);
}

qint64 DonneesServeur::quantite(const char *cle) const
{
    return milliemes(cle);
}

std::optional<qint64> DonneesServeur::quantiteOptionnelle(const char *cle) const
{
    return milliemesOptionnels(cle);
}

qint64 DonneesServeur::milliemes(const char *cle) const
{
    return milliemesOptionnels(cle).value_or(0);
}

std::optional<qint64> DonneesServeur::milliemesOptionnels(const char *cle) const
{
    return _decimal(cle, {puissanceMilliemes});
}

qint64 DonneesServeur::centiemes(const char *cle) const
{
    return centiemesOptionnels(cle).value_or(0);
}

std::optional<qint64> DonneesServeur::centiemesOptionnels(const char *cle) const
{
    return _decimal(cle, {puissanceCentiemes});
}

qint64 DonneesServeur::nombreArrondi(const char *cle) const
{
    return nombreArrondiOptionnel(cle).value_or(0);
}

// Power 0 keeps units, and the conversion deals with the fraction; nombreTronqueOptionnel cuts it
// off instead.
std::optional<qint64> DonneesServeur::nombreArrondiOptionnel(const char *cle) const
{
    return _decimal(cle, {0});
}

// Never refuses: " 12.5 " gives 12.5, while "abc", "12,5", a boolean or a list gives 0. Only an
// absent or null value gives none.
std::optional<double> DonneesServeur::nombre(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_null())
        return std::nullopt;
    if (valeur.is_number())
        return valeur.get<double>();
    if (!valeur.is_string())
        return 0.0;
    bool ok = false;
    const double lu = depuisUtf8(valeur.get_ref<const std::string &>()).trimmed().toDouble(&ok);
    // "nan" and "inf" read as doubles, but SQLite would store NaN as NULL.
    return ok && std::isfinite(lu) ? lu : 0.0;
}

std::optional<qint64> DonneesServeur::_lireEntier(const char *cle, bool fractionAdmise) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_null())
        return std::nullopt;
    // Must come before the next test: is_number_integer is also true for unsigned values, and one
    // above the int64 maximum would wrap to a negative number.
    if (valeur.is_number_unsigned() && valeur.get<quint64>() > quint64(std::numeric_limits<qint64>::max()))
        _refuser(cle, "un nombre entier sur 64 bits");
    if (valeur.is_number_integer())
        return valeur.get<qint64>();
    if (valeur.is_number_float()) {
        const double x = valeur.get<double>();
        // The range is checked on the truncated double because casting one outside int64 is
        // undefined behaviour. The lower bound is included, as -2^63 does fit.
        const double tronque = std::trunc(x);
        // 2^63 and beyond have no int64 value.
        if ((fractionAdmise || tronque == x) && tronque >= -9223372036854775808.0 && tronque < 9223372036854775808.0)
            return qint64(tronque);
    }
    _refuser(cle, fractionAdmise ? "un nombre" : "un nombre entier");
}

qint64 DonneesServeur::entier(const char *cle, qint64 defaut) const
{
    return entierOptionnel(cle).value_or(defaut);
}

std::optional<qint64> DonneesServeur::entierOptionnel(const char *cle) const
{
    return _lireEntier(cle, false);
}

qint64 DonneesServeur::nombreTronque(const char *cle, qint64 defaut) const
{
    return nombreTronqueOptionnel(cle).value_or(defaut);
}

std::optional<qint64> DonneesServeur::nombreTronqueOptionnel(const char *cle) const
{
    return _lireEntier(cle, true);
}

// True unless the server clearly says false: an absent key, 2 or "non" all give true.
bool DonneesServeur::vraiSaufFaux(const char *cle) const
{
    return lireDrapeau(_valeur(cle)) >= 0;
}

// True only for the JSON true; an absent key, 1 and "true" give false.
bool DonneesServeur::fauxSaufVrai(const char *cle) const
{
    return lireDrapeau(_valeur(cle)) > 0;
}

// Unlike the two flag readers above, accepts nothing but a JSON boolean or an absent value.
bool DonneesServeur::booleen(const char *cle, bool defaut) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_null())
        return defaut;
    if (!valeur.is_boolean())
        _refuser(cle, "un booléen");
    return valeur.get<bool>();
}

// An unreadable date gives none, as an absent one does, so the caller cannot tell them apart. A
// text without an offset is taken as local time before the change to UTC.
std::optional<QDateTime> DonneesServeur::dateHeure(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_null())
        return std::nullopt;
    const QString texte
        = valeur.is_string() ? depuisUtf8(valeur.get_ref<const std::string &>()) : depuisUtf8(valeur.dump());
    const QDateTime lu = QDateTime::fromString(texte, Qt::ISODateWithMs);
    if (!lu.isValid())
        return std::nullopt;
    return lu.toUTC();
}

// Without a readable date, the SQL keeps the one stored under this uuid, or takes maintenant if
// there is none. A first insertion thus stores maintenant, and a later one finds that value and
// leaves it. The bound values follow the order of the question marks: uuid, then maintenant.
Valeur<QDateTime> DonneesServeur::dateHeureSinonGardee(const char *cle, const DescriptionTable &table,
                                                       const QString &colonne, const QString &uuid) const
{
    if (const auto lu = dateHeure(cle))
        return *lu;
    // Evaluated in the insert's values, before the conflict, so it still sees the stored row.
    return Valeur<QDateTime>::expression(
        {QStringLiteral("COALESCE((SELECT %1 FROM %2 WHERE %3 = ?), ?)")
             .arg(guillemetsSql(colonne), guillemetsSql(table.nomSql), guillemetsSql(table.cle().nomSql)),
         {ValeurSql(uuid), TypeChamp<QDateTime>::versSql(_conversions.maintenant)}});
}

// Cuts the text without checking it: "2024-05-03T10:15:00" gives "2024-05-03", a text without T
// comes back whole and an absent one is empty.
QString DonneesServeur::partieDate(const char *cle) const
{
    const QString lu = texte(cle).value_or(QString());
    const qsizetype t = lu.indexOf(QLatin1Char('T'));
    return t < 0 ? lu : lu.left(t);
}

std::optional<QString> DonneesServeur::heure(const char *cle) const
{
    const auto lu = texte(cle);
    if (!lu)
        return std::nullopt;
    // "09:30:00" gives "09:30"; a shorter text stays whole, and nothing checks that it is a time.
    return lu->left(longueurHeure);
}

QString DonneesServeur::texteJson(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    if (valeur.is_null())
        return QStringLiteral("[]");
    // Any kind of value is written back as JSON, so a text keeps its quotes.
    return depuisUtf8(valeur.dump());
}

QString DonneesServeur::listeJson(const char *cle) const
{
    const auto &valeur = _valeur(cle);
    // Null is let through because texteJson turns it into an empty list.
    if (!valeur.is_null() && !valeur.is_array())
        _refuser(cle, "une liste");
    return texteJson(cle);
}
