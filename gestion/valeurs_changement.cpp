/*
 * Turns entries of a JSON change map into typed optional values. The number and boolean readers
 * share one lookup that treats an absent key and a JSON null alike, then test the JSON type before
 * converting. The nullable text readers search the map themselves, because for them null and
 * absent mean different things. A wrong type throws the exception the caller passed in; jsonTexte
 * converts in the other direction, and exigerTextes checks a whole map and reports the faulty keys
 * together.
 */
#include "gestion/valeurs_changement.h"

#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// The pointer leads into changements, so it holds only while that map lives and is not modified. A
// JSON value that is not an object finds nothing and gives null as well.
const Json *donnee(const Json &changements, const char *cle)
{
    const auto valeur = changements.find(cle);
    return valeur == changements.end() || valeur->is_null() ? nullptr : &*valeur;
}

} // namespace

std::optional<double> reelChange(const Json &changements, const char *cle, const GestionException &refus)
{
    const Json *valeur = donnee(changements, cle);
    if (!valeur)
        return std::nullopt;
    if (!valeur->is_number())
        throw refus;
    return valeur->get<double>();
}

std::optional<qint64> entierChange(const Json &changements, const char *cle, const GestionException &refus)
{
    const Json *valeur = donnee(changements, cle);
    if (!valeur)
        return std::nullopt;
    // The test is on the stored kind, not on the amount: 3 passes, 3.0 is a floating-point value
    // and is refused.
    if (!valeur->is_number_integer())
        throw refus;
    // Unsigned values reach twice as far as qint64. Without this test 9223372036854775808, one
    // above the maximum, would convert to a negative number instead of being refused.
    if (valeur->is_number_unsigned()
        && valeur->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
        throw refus;
    return valeur->get<qint64>();
}

std::optional<bool> booleenChange(const Json &changements, const char *cle, const GestionException &refus)
{
    const Json *valeur = donnee(changements, cle);
    if (!valeur)
        return std::nullopt;
    if (!valeur->is_boolean())
        throw refus;
    return valeur->get<bool>();
}

std::optional<bool> actifChange(const Json &changements)
{
    return booleenChange(changements, "actif",
                         GestionException(QStringLiteral("actif_invalide"),
                                          QStringLiteral("Le champ actif doit être vrai ou faux.")));
}

std::optional<QString> texteChange(const Json &changements, const char *cle, const GestionException &refus)
{
    const auto valeur = changements.find(cle);
    if (valeur == changements.end())
        return std::nullopt;
    if (valeur->is_null())
        return QString();
    if (!valeur->is_string())
        throw refus;
    return QString::fromStdString(valeur->get<std::string>());
}

// Two levels keep three cases apart: {} gives an empty outer optional, {"a": null} a filled outer
// one holding an empty inner one, and {"a": "x"} the text in both.
std::optional<std::optional<QString>> texteOuNulChange(const Json &changements, const char *cle,
                                                       const GestionException &refus)
{
    const auto valeur = changements.find(cle);
    if (valeur == changements.end())
        return std::nullopt;
    // Returning std::nullopt here would fill in the outer level and make a null look like an
    // absent key.
    if (valeur->is_null())
        return std::optional<QString>();
    if (!valeur->is_string())
        throw refus;
    return std::optional(QString::fromStdString(valeur->get<std::string>()));
}

std::optional<QString> texteChamp(const nlohmann::ordered_json &champs, const char *cle)
{
    const auto valeur = champs.find(cle);
    if (valeur == champs.end() || !valeur->is_string())
        return std::nullopt;
    return QString::fromStdString(valeur->get<std::string>());
}

std::optional<QString> texteChamp(const nlohmann::ordered_json &champs, const char *cle, const GestionException &refus)
{
    // Flattens the two levels: the absent case becomes the same empty optional as null.
    return texteOuNulChange(champs, cle, refus).value_or(std::nullopt);
}

nlohmann::ordered_json jsonTexte(const std::optional<QString> &valeur)
{
    return valeur ? nlohmann::ordered_json(valeur->toStdString()) : nlohmann::ordered_json();
}

void exigerTextes(const nlohmann::ordered_json &champs, const QStringList &cles)
{
    QStringList nonTextes;
    // Walks the map rather than cles, so a listed key that is absent passes, and the names in the
    // message follow the map's order.
    for (const auto &[cle, valeur] : champs.items()) {
        const QString nom = QString::fromStdString(cle);
        if (cles.contains(nom) && !valeur.is_string() && !valeur.is_null())
            nonTextes.append(nom);
    }
    if (!nonTextes.isEmpty())
        throw GestionException(QStringLiteral("valeur_invalide"),
                               QStringLiteral("Texte attendu pour : ") + nonTextes.join(QStringLiteral(", "))
                                   + QLatin1Char('.'));
}
