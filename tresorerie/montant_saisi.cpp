/*
 * Builds the minor units digit by digit in integers, so no binary fraction ever rounds them, and
 * the first overflow empties the amount for good.
 */
#include "tresorerie/montant_saisi.h"

#include "domain/calcul_monnaie.h"

#include <algorithm>

std::optional<qint64> montantSaisi(QStringView texte, const Monnaie &monnaie)
{
    QString nettoye;
    for (const QChar c : texte) {
        if (!c.isSpace())
            nettoye.append(c == u',' ? u'.' : c);
    }
    QStringView reste(nettoye);
    const bool negatif = reste.startsWith(u'-');
    if (negatif || reste.startsWith(u'+'))
        reste = reste.mid(1);
    const qsizetype point = reste.indexOf(u'.');
    const QStringView entiers = point < 0 ? reste : reste.left(point);
    const QStringView decimales = point < 0 ? QStringView() : reste.mid(point + 1);
    const auto chiffres = [](QStringView partie) {
        return std::all_of(partie.begin(), partie.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // A lone sign or point has no digit and is refused, while "5." and ".5" pass.
    if (entiers.isEmpty() && decimales.isEmpty())
        return std::nullopt;
    // A second point or sign is still in one of the two parts and fails here.
    if (!chiffres(entiers) || !chiffres(decimales))
        return std::nullopt;

    const int n = monnaie.decimales();
    std::optional<qint64> montant = 0;
    const auto ajouterChiffre = [&](QChar c) {
        if (montant)
            montant = CalculMonnaie::essayerProduit(*montant, 10);
        if (montant)
            montant = CalculMonnaie::essayerSomme(*montant, c.unicode() - u'0');
    };
    for (const QChar c : entiers)
        ajouterChiffre(c);
    // Missing decimals count as zeros: with two decimals, "12,3" gives 1230.
    for (int i = 0; i < n; ++i)
        ajouterChiffre(i < decimales.size() ? decimales[i] : QChar(u'0'));
    // The first dropped digit decides: "12,345" gives 1234, then 1235. The sign comes after, so
    // "-12,345" gives -1235.
    if (montant && decimales.size() > n && decimales[n] >= u'5')
        montant = CalculMonnaie::essayerSomme(*montant, 1);
    if (montant && negatif)
        montant = CalculMonnaie::essayerDifference(0, *montant);
    return montant;
}
