#include "domain/monnaie.h"

#include "domain/monnaie_exception.h"
#include "domain/nombre_decimal.h"

namespace {

constexpr int puissanceCmup = 4;
constexpr QChar espaceFine(0x202F);

} // namespace

Monnaie::Monnaie(QString symbole, qint64 decimales, QString code)
    : _symbole(std::move(symbole))
    , _code(std::move(code))
{
    if (decimales < 0 || decimales > decimalesMax)
        throw MonnaieException::decimalesInvalides(_code, decimales);
    _decimales = int(decimales);
    _facteur = NombreDecimal::puissanceDeDix(_decimales);
}

Monnaie Monnaie::parDefaut()
{
    return Monnaie(QStringLiteral("FCFA"), 0, QStringLiteral("XOF"));
}

qint64 Monnaie::depuisServeur(const nlohmann::ordered_json &valeur) const
{
    return NombreDecimal::depuisServeur(valeur, {_decimales});
}

qint64 Monnaie::cmupDepuisServeur(const nlohmann::ordered_json &valeur) const
{
    return NombreDecimal::depuisServeur(valeur, {_decimales, puissanceCmup});
}

double Monnaie::versServeur(qint64 montant) const
{
    return double(montant) / double(_facteur);
}

QString Monnaie::formater(qint64 montant, FormatMontant format) const
{
    const quint64 a = NombreDecimal::valeurAbsolue(montant);
    QString texte = montant < 0 ? QStringLiteral("-") : QString();
    texte += _groupes(a / quint64(_facteur));
    if (_decimales > 0)
        texte += QLatin1Char(',') + QString::number(a % quint64(_facteur)).rightJustified(_decimales, u'0');
    if (format.avecSymbole)
        texte += QLatin1Char(' ') + _symbole;
    return texte;
}

std::optional<qint64> Monnaie::analyser(QStringView texte) const
{
    // QChar::isSpace covers every Unicode space, U+00A0 and U+202F included.
    QString compact;
    compact.reserve(texte.size());
    for (QChar c : texte) {
        if (!c.isSpace())
            compact += c == u',' ? QChar(u'.') : c;
    }
    return NombreDecimal::depuisSaisie(compact, _decimales);
}

QString Monnaie::_groupes(quint64 n)
{
    const QString chiffres = QString::number(n);
    QString texte;
    texte.reserve(chiffres.size() + chiffres.size() / 3);
    for (qsizetype i = 0; i < chiffres.size(); ++i) {
        if (i > 0 && (chiffres.size() - i) % 3 == 0)
            texte += espaceFine;
        texte += chiffres[i];
    }
    return texte;
}
