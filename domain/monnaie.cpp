/*
 * Ties a currency's number of decimals to the reading and writing of its amounts. The constructor
 * validates the decimals and derives the factor from them; the other methods rely on both and
 * leave parsing and digit layout to NombreDecimal and FormatFr.
 */
#include "domain/monnaie.h"

#include "domain/format_fr.h"
#include "domain/monnaie_exception.h"
#include "domain/nombre_decimal.h"

namespace {

constexpr int puissanceCmup = 4;

} // namespace

Monnaie::Monnaie(QString symbole, qint64 decimales, QString code)
    : _symbole(std::move(symbole))
    , _code(std::move(code))
{
    // Checked as qint64 before narrowing to int and before the power of ten is computed. The
    // message uses _code because the parameter has been moved from.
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
    // A double holds integers exactly up to 2^53 in magnitude.
    return double(montant) / double(_facteur);
}

QString Monnaie::formater(qint64 montant, FormatMontant format) const
{
    // Passing the decimals as the minimum too keeps trailing zeros: 150000 with 2 decimals ends in
    // ",00".
    QString texte = FormatFr::decimal(montant, _decimales, _decimales);
    // The currency is set apart as the groups are, by a space no line breaks at.
    if (format.avecSymbole)
        texte += QChar(0x202F) + _symbole;
    return texte;
}

std::optional<qint64> Monnaie::analyser(QStringView texte) const
{
    // QChar::isSpace covers every Unicode space, U+00A0 and U+202F included.
    QString compact;
    compact.reserve(texte.size());
    for (QChar c : texte) {
        // Group separators vanish and the comma becomes a point: "1 234,56" is handed on as
        // "1234.56".
        if (!c.isSpace())
            compact += c == u',' ? QChar(u'.') : c;
    }
    return NombreDecimal::depuisSaisie(compact, _decimales);
}
