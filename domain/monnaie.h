#pragma once

#include <QString>
#include <QStringView>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// How Monnaie::formater writes an amount; without the symbol for table cells
// and input fields.
struct FormatMontant
{
    bool avecSymbole = true;
};

// A currency as amounts are counted and written in it: amounts are qint64
// counts of its minor unit, 10^-decimales of a unit.
class Monnaie
{
public:
    // The most minor-unit digits: 10^18 is the largest power of ten an int64 holds.
    static constexpr int decimalesMax = 18;

    // Throws "decimales_invalides" unless decimales is 0 to decimalesMax.
    Monnaie(QString symbole, qint64 decimales, QString code);

    // The base currency whenever the company's own cannot be read.
    static Monnaie parDefaut();

    const QString &symbole() const { return _symbole; }
    int decimales() const { return _decimales; }
    const QString &code() const { return _code; }
    // 10^decimales: minor units per unit.
    qint64 facteur() const { return _facteur; }

    // A server amount (JSON number, numeric text, null) in minor units.
    qint64 depuisServeur(const nlohmann::ordered_json &valeur) const;
    // A server weighted average unit cost in ten-thousandths of a minor unit.
    qint64 cmupDepuisServeur(const nlohmann::ordered_json &valeur) const;
    double versServeur(qint64 montant) const;

    // "-1 234,56 €", groups separated by U+202F.
    QString formater(qint64 montant, FormatMontant format = {}) const;
    // What a person typed, in minor units; none when it is not a valid amount.
    std::optional<qint64> analyser(QStringView texte) const;

    bool operator==(const Monnaie &) const = default;

private:
    QString _symbole;
    int _decimales;
    QString _code;
    qint64 _facteur;
};
