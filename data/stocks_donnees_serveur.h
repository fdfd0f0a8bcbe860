#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

// The data map of one server record of the stock and restaurant tables, read
// by the conversions of the server's wire format. A value of the wrong JSON
// kind where text or a whole number is required is refused
// ("valeur_serveur_invalide"); numbers that do not read count as 0. Amounts,
// average costs and quantities go through the converters the caller gives,
// since the base currency and the server's decimals live above this library.
class StocksDonneesServeur
{
public:
    using Conversion = std::function<qint64(const nlohmann::ordered_json &)>;
    struct Conversions
    {
        // A server amount in minor units of the base currency.
        Conversion montant;
        // A server average unit cost in ten-thousandths of a minor unit.
        Conversion coutMoyen;
        // A server quantity in thousandths.
        Conversion quantite;
    };

    // Absent or null data count as an empty map; any other non-object is
    // refused. Both arguments must outlive the reader, hence no temporaries.
    StocksDonneesServeur(const nlohmann::ordered_json &donnees, const Conversions &conversions);
    StocksDonneesServeur(nlohmann::ordered_json &&, const Conversions &) = delete;
    StocksDonneesServeur(const nlohmann::ordered_json &, Conversions &&) = delete;

    // Text, or null when absent or null.
    std::optional<QString> texte(const char *cle) const;
    QString texteOuDefaut(const char *cle, const QString &defaut) const;
    QString texteRequis(const char *cle) const;
    qint64 montant(const char *cle) const;
    std::optional<qint64> montantOptionnel(const char *cle) const;
    qint64 coutMoyen(const char *cle) const;
    qint64 quantite(const char *cle) const;
    std::optional<qint64> quantiteOptionnelle(const char *cle) const;
    // A whole JSON number; a fraction, a text or another kind is refused.
    qint64 entier(const char *cle, qint64 defaut) const;
    std::optional<qint64> entierOptionnel(const char *cle) const;
    // False only for the JSON false.
    bool vraiSaufFaux(const char *cle) const;
    // True only for the JSON true.
    bool fauxSaufVrai(const char *cle) const;
    // The value's text read as ISO 8601 (local time without a zone), in UTC;
    // null when it does not read.
    std::optional<QDateTime> dateHeure(const char *cle) const;
    // The text up to its first "T"; the empty text when absent.
    QString partieDate(const char *cle) const;
    // The value encoded again as JSON text; "[]" when absent.
    QString texteJson(const char *cle) const;

private:
    // The value under the key; null when absent.
    const nlohmann::ordered_json &_valeur(const char *cle) const;
    [[noreturn]] void _refuser(const char *cle, const char *attendu) const;

    const nlohmann::ordered_json &_donnees;
    const Conversions &_conversions;
};
