#include "domain/nombre_decimal.h"

#include "domain/calcul_monnaie.h"
#include "domain/monnaie_exception.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

// ±chiffres × 10^exposant, held exactly; the digits carry no leading or
// trailing zero, so zero has none.
struct Decimal
{
    bool negatif = false;
    QByteArray chiffres;
    qint64 exposant = 0;
};

bool estChiffre(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Past this an exponent changes nothing: the value overflows, or rounds to 0.
constexpr qint64 exposantMax = 100'000'000;

std::optional<Decimal> lireDecimal(QStringView texte)
{
    texte = texte.trimmed();
    const qsizetype n = texte.size();
    qsizetype i = 0;
    Decimal d;
    if (i < n && (texte[i] == u'+' || texte[i] == u'-'))
        d.negatif = texte[i++] == u'-';

    QByteArray mantisse;
    qint64 chiffresFraction = 0;
    bool point = false;
    for (; i < n; ++i) {
        if (estChiffre(texte[i])) {
            mantisse += char(texte[i].unicode());
            chiffresFraction += point;
        } else if (texte[i] == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (mantisse.isEmpty())
        return std::nullopt;

    qint64 exposant = 0;
    if (i < n && (texte[i] == u'e' || texte[i] == u'E')) {
        ++i;
        bool exposantNegatif = false;
        if (i < n && (texte[i] == u'+' || texte[i] == u'-'))
            exposantNegatif = texte[i++] == u'-';
        const qsizetype debut = i;
        for (; i < n && estChiffre(texte[i]); ++i)
            exposant = std::min(exposant * 10 + (texte[i].unicode() - u'0'), exposantMax);
        if (i == debut)
            return std::nullopt;
        if (exposantNegatif)
            exposant = -exposant;
    }
    if (i != n)
        return std::nullopt;

    qsizetype debut = 0;
    while (debut < mantisse.size() && mantisse[debut] == '0')
        ++debut;
    qsizetype fin = mantisse.size();
    while (fin > debut && mantisse[fin - 1] == '0')
        --fin;
    d.chiffres = mantisse.mid(debut, fin - debut);
    d.exposant = exposant - chiffresFraction + (mantisse.size() - fin);
    return d;
}

// The value × 10^exposant, whole since exposant ≥ 0.
std::optional<qint64> entierExact(const Decimal &d, qint64 exposant)
{
    // 19 digits stay below 2^64, so the unsigned value below cannot wrap.
    if (d.chiffres.size() + exposant > 19)
        return std::nullopt;
    quint64 v = 0;
    for (char c : d.chiffres)
        v = v * 10 + quint64(c - '0');
    for (qint64 k = 0; k < exposant; ++k)
        v *= 10;
    if (v > quint64(std::numeric_limits<qint64>::max()) + (d.negatif ? 1 : 0))
        return std::nullopt;
    return d.negatif ? qint64(0 - v) : qint64(v);
}

double produitDouble(const Decimal &d, std::initializer_list<int> puissances)
{
    // No decimal point in this text, so the C locale's choice of one is moot.
    std::string texte = d.negatif ? "-" : "";
    texte += d.chiffres.toStdString();
    texte += 'e';
    texte += std::to_string(d.exposant);
    double x = std::strtod(texte.c_str(), nullptr);
    for (int p : puissances)
        x *= double(NombreDecimal::puissanceDeDix(p));
    return x;
}

} // namespace

qint64 NombreDecimal::puissanceDeDix(int n)
{
    Q_ASSERT_X(n >= 0 && n <= 18, "puissanceDeDix", "int64 holds 10^0 to 10^18");
    qint64 facteur = 1;
    for (int k = 0; k < n; ++k)
        facteur *= 10;
    return facteur;
}

quint64 NombreDecimal::valeurAbsolue(qint64 v)
{
    return v < 0 ? 0 - quint64(v) : quint64(v);
}

qint64 NombreDecimal::depuisServeur(const nlohmann::ordered_json &valeur, std::initializer_list<int> puissances)
{
    // dump() writes a JSON real in the shortest digits that read back as the
    // same double, so these are the digits the server sent.
    const QString texte = QString::fromStdString(valeur.is_string()   ? valeur.get<std::string>()
                                                 : valeur.is_number() ? valeur.dump()
                                                                      : std::string());
    const auto d = lireDecimal(texte);
    if (!d || d->chiffres.isEmpty())
        return 0;
    qint64 exposant = d->exposant;
    for (int p : puissances)
        exposant += p;
    // Doubles lose integers above 2^53, so a result that is exactly whole is
    // taken exactly; the others follow the rule of the product in doubles,
    // halves included (1.005 × 100 gives 100).
    const auto resultat = exposant >= 0 ? entierExact(*d, exposant)
                                        : CalculMonnaie::essayerArrondi(produitDouble(*d, puissances));
    if (!resultat)
        throw MonnaieException::valeurServeurHorsLimites(texte.trimmed());
    return *resultat;
}

std::optional<qint64> NombreDecimal::depuisSaisie(QStringView texte, int decimales)
{
    const qsizetype point = texte.indexOf(u'.');
    const QStringView entiers = point < 0 ? texte : texte.left(point);
    const QStringView fraction = point < 0 ? QStringView() : texte.mid(point + 1);
    const auto queDesChiffres = [](QStringView s) {
        return !s.isEmpty() && std::all_of(s.begin(), s.end(), estChiffre);
    };
    if (!queDesChiffres(entiers) || (point >= 0 && !queDesChiffres(fraction)) || fraction.size() > decimales)
        return std::nullopt;

    qint64 v = 0;
    const auto ajouter = [&v](int chiffre) {
        const auto dizaines = CalculMonnaie::essayerProduit(v, 10);
        const auto suivant = dizaines ? CalculMonnaie::essayerSomme(*dizaines, chiffre) : std::nullopt;
        if (suivant)
            v = *suivant;
        return suivant.has_value();
    };
    for (QStringView partie : {entiers, fraction})
        for (QChar c : partie)
            if (!ajouter(c.unicode() - u'0'))
                return std::nullopt;
    for (qsizetype k = fraction.size(); k < decimales; ++k)
        if (!ajouter(0))
            return std::nullopt;
    return v;
}
