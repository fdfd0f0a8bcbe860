/*
 * Turns a reward tier into the text the loyalty pages show, and typed text back into the numbers
 * the service takes. The type code decides the unit in both directions: hundredths of a percent
 * for a percentage, minor units for a fixed reduction. valeurInitiale and valeurSaisie must
 * therefore choose the same unit for those two types, or a tier saved untouched would change
 * value.
 */
#include "ui/fidelite/affichage_palier.h"

#include "domain/calcul_monnaie.h"
#include "domain/format_fr.h"
#include "fidelite/types_recompense.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace affichage_palier {

namespace {

constexpr QLatin1String typePourcentage("reduction_pourcentage");
constexpr QLatin1String typeFixe("reduction_fixe");
constexpr qint64 illisible = -1;

QString libelleType(const QString &code)
{
    for (const TypeRecompense &type : typesRecompense()) {
        if (type.code == code)
            return type.libelle;
    }
    return code;
}

// Hundredths of the percent typed, rounded half away from zero; beyond what
// a qint64 holds the value stays at its end, which the service refuses as
// negative or above 100 %.
std::optional<qint64> centiemes(const QString &texte)
{
    bool lu = false;
    const double pourcent = QString(texte).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&lu);
    if (!lu || !std::isfinite(pourcent))
        return std::nullopt;
    if (const auto taux = CalculMonnaie::essayerTauxCentiemes(pourcent))
        return taux;
    return pourcent > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

} // namespace

QString pourcentage(qint64 centiemes)
{
    // The shortest form writes 10.0 as "10": no ",0" to take off.
    return QString::number(double(centiemes) / 100, 'f', QLocale::FloatingPointShortest)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

QString montantSaisi(const Monnaie &monnaie, qint64 montant)
{
    return monnaie.formater(montant, {.avecSymbole = false}).remove(QLatin1Char(' '));
}

QString recompense(const PalierFideliteLocal &palier, const Monnaie &monnaie)
{
    const QString &type = palier.typeRecompense();
    if (type == typePourcentage)
        return pourcentage(palier.valeur().value_or(0)) + QStringLiteral(" % de réduction");
    if (type == typeFixe)
        return monnaie.formater(palier.valeur().value_or(0)) + QStringLiteral(" de réduction");
    return libelleType(type);
}

QString sousTitre(const PalierFideliteLocal &palier, const Monnaie &monnaie)
{
    return FormatFr::entier(palier.seuilPoints()) + QStringLiteral(" points  -  ") + recompense(palier, monnaie);
}

QString valeurInitiale(const PalierFideliteLocal &palier, const Monnaie &monnaie)
{
    if (!palier.valeur())
        return {};
    if (palier.typeRecompense() == typePourcentage)
        return pourcentage(*palier.valeur());
    return montantSaisi(monnaie, *palier.valeur());
}

std::optional<qint64> entierSaisi(const QString &texte)
{
    // toLongLong clears lu for empty text, trailing letters and values beyond a qint64, so each of
    // these gives none rather than 0.
    bool lu = false;
    const qint64 nombre = texte.trimmed().toLongLong(&lu);
    return lu ? std::optional(nombre) : std::nullopt;
}

std::optional<qint64> valeurSaisie(const QString &type, const QString &texte, const Monnaie &monnaie)
{
    // Blank gives none while unreadable text gives -1, so the caller can tell them apart. A type
    // other than the two below gives none even when text is left over from another type.
    const QString saisi = texte.trimmed();
    if (saisi.isEmpty())
        return std::nullopt;
    if (type == typePourcentage)
        return centiemes(saisi).value_or(illisible);
    if (type == typeFixe)
        return monnaie.analyser(saisi).value_or(illisible);
    return std::nullopt;
}

} // namespace affichage_palier
