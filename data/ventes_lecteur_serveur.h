#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

// What the synchronisation hands in to read the server's numbers, since the
// base currency and the decimal rules live in the domain layer above this
// library: NombreDecimal::depuisServeur, the decimals of monnaieDeBase, and
// the moment of the write.
struct ConversionsServeur
{
    // The value × 10^puissance, rounded half away from zero; 0 for null and
    // for a text that is no number.
    std::function<qint64(const nlohmann::ordered_json &valeur, int puissance)> decimal;
    int decimalesBase = 0;
    QDateTime maintenant;
};

// The "data" object of one server record of the sales, till, e-invoice,
// pricing and loyalty tables. An absent key and a null read alike: none. A
// value of another JSON kind where a text is read is refused
// ("valeur_serveur_invalide"), so that nothing is stored from the record.
class LecteurServeur
{
public:
    // Refuses data that is not an object. Both arguments must outlive the reader.
    LecteurServeur(const nlohmann::ordered_json &donnees, const ConversionsServeur &conversions);

    std::optional<QString> texte(const char *cle) const;
    // A text without which the record cannot be stored.
    QString texteRequis(const char *cle) const;
    // A decimal amount in minor units of the base currency.
    std::optional<qint64> montant(const char *cle) const;
    // A decimal number × 10^puissance: 3 for thousandths, 2 for a percentage
    // in hundredths, 0 for whole units.
    std::optional<qint64> decimal(const char *cle, int puissance) const;
    // The integer part of a JSON number; none for any other kind.
    std::optional<qint64> partieEntiere(const char *cle) const;
    // A JSON number, or a text read as one (0 when it is not one).
    std::optional<double> reel(const char *cle) const;
    // An ISO-8601 text (local time without a zone) in UTC; none when it does
    // not parse.
    std::optional<QDateTime> dateHeure(const char *cle) const;
    QDateTime dateHeureOuMaintenant(const char *cle) const;
    // True for true; false for false, 0, "0" and "false", so that a flag the
    // server turned off in any of its forms is off here; `sinon` otherwise,
    // absent included.
    bool drapeau(const char *cle, bool sinon) const;

private:
    const nlohmann::ordered_json &_valeur(const char *cle) const;
    [[noreturn]] void _refuser(const char *cle, const char *attendu) const;

    const nlohmann::ordered_json &_donnees;
    const ConversionsServeur &_conversions;
};
