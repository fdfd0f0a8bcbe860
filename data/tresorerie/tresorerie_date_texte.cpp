/*
 * Writes days and months as fixed-width text and reads them back. The writers check the year first
 * and throw, while the readers share lire, which answers nullopt for a text it cannot read.
 */
#include "data/tresorerie/tresorerie_date_texte.h"

#include "data/donnees_exception.h"

namespace {

void verifierAnnee(const QDate &jour)
{
    if (!jour.isValid() || jour.year() < 1 || jour.year() > 9999)
        throw DonneesException(QStringLiteral("date_invalide"),
                               QStringLiteral("Date invalide : un jour entre l'an 1 et l'an 9999 est attendu."));
}

// The number written by exactly `taille` ASCII digits at `debut`; none otherwise.
std::optional<int> chiffres(QStringView texte, qsizetype debut, qsizetype taille)
{
    if (texte.size() < debut + taille)
        return std::nullopt;
    int valeur = 0;
    for (const QChar c : texte.mid(debut, taille)) {
        // QChar::isDigit would also accept the digits of other scripts, which the subtraction
        // below would misread.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        valeur = valeur * 10 + (c.unicode() - u'0');
    }
    return valeur;
}

std::optional<QDate> lire(QStringView texte, bool avecJour)
{
    const auto annee = chiffres(texte, 0, 4);
    const auto mois = chiffres(texte, 5, 2);
    const auto jour = avecJour ? chiffres(texte, 8, 2) : std::optional<int>(1);
    // The digit tests must come first: they prove at least seven characters, or ten with a day, so
    // that indexes 4 and 7 exist.
    if (!annee || !mois || !jour || texte[4] != u'-' || (avecJour && texte[7] != u'-'))
        return std::nullopt;
    // QDate settles what the digits cannot: 2023-02-29 and the year 0000 are invalid.
    const QDate date(*annee, *mois, *jour);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

QString texteJour(const QDate &jour)
{
    verifierAnnee(jour);
    return jour.toString(QStringLiteral("yyyy-MM-dd"));
}

QString texteMois(const QDate &jour)
{
    verifierAnnee(jour);
    return jour.toString(QStringLiteral("yyyy-MM"));
}

std::optional<QDate> lireJour(QStringView texte)
{
    return lire(texte, true);
}

std::optional<QDate> lireMois(QStringView texte)
{
    return lire(texte, false);
}
