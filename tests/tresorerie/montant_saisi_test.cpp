/*
 * Turns the text typed for an amount into minor units of a currency, or into nothing when it is
 * not a plain decimal number. One table covers grouping blanks, rounding, the limits of a 64-bit
 * integer and the forms refused.
 */
#include "tresorerie/montant_saisi.h"

#include <gtest/gtest.h>

#include <optional>

TEST(MontantSaisi, litLeNombreTapeArrondiALaDeviseOuNeLitRien)
{
    const Monnaie sansDecimale(QStringLiteral("F CFA"), 0, QStringLiteral("XOF"));
    const Monnaie centimes(QStringLiteral("€"), 2, QStringLiteral("EUR"));
    struct Cas
    {
        const char16_t *texte;
        const Monnaie &monnaie;
        std::optional<qint64> attendu;
    };
    // Halves round away from zero: 2,5 gives 3, -2,5 gives -3 and, with two decimals, 12,345 gives
    // 1235. The range is checked after scaling and rounding: 92233720368547758,07 is exactly the
    // largest value, while ,08 or a final half on the whole number goes one past it and reads as
    // nothing. Exponents, hexadecimal and non-ASCII digits are refused.
    const Cas cas[] = {
        {u"1 500", sansDecimale, 1500},
        {u" 1\u202F500\u00A0", sansDecimale, 1500},
        {u"1500,4", sansDecimale, 1500},
        {u"2,5", sansDecimale, 3},
        {u"-2,5", sansDecimale, -3},
        {u",5", sansDecimale, 1},
        {u"7.", sansDecimale, 7},
        {u"12,5", centimes, 1250},
        {u"12,345", centimes, 1235},
        {u"12,344", centimes, 1234},
        // Reaches the service, which refuses it with its own message.
        {u"0", sansDecimale, 0},
        {u"-5", sansDecimale, -5},
        {u"+5", sansDecimale, 5},
        {u"9223372036854775807", sansDecimale, std::numeric_limits<qint64>::max()},
        {u"92233720368547758,07", centimes, std::numeric_limits<qint64>::max()},
        {u"9223372036854775807,5", sansDecimale, std::nullopt},
        {u"9223372036854775808", sansDecimale, std::nullopt},
        {u"92233720368547758,08", centimes, std::nullopt},
        {u"", sansDecimale, std::nullopt},
        {u"   ", sansDecimale, std::nullopt},
        {u"abc", sansDecimale, std::nullopt},
        {u"12 F", sansDecimale, std::nullopt},
        {u"1e3", sansDecimale, std::nullopt},
        {u"1E3", sansDecimale, std::nullopt},
        {u"nan", sansDecimale, std::nullopt},
        {u"inf", sansDecimale, std::nullopt},
        {u"-Infinity", sansDecimale, std::nullopt},
        {u"0x10", sansDecimale, std::nullopt},
        {u"1,2,3", sansDecimale, std::nullopt},
        {u"-", sansDecimale, std::nullopt},
        {u",", sansDecimale, std::nullopt},
        {u"--5", sansDecimale, std::nullopt},
        {u"٣", sansDecimale, std::nullopt},
    };
    for (const Cas &c : cas) {
        const QString texte = QString::fromUtf16(c.texte);
        SCOPED_TRACE(texte.toStdString());
        // An unreadable text must give nullopt and not 0, since 0 is a valid reading.
        EXPECT_EQ(montantSaisi(texte, c.monnaie), c.attendu);
    }
}
