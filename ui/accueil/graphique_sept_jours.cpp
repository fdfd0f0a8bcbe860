/*
 * Draws one column per entry of the series: amount, bar and label, with bars scaled to the largest
 * amount. Everything is built once in the constructor from the series it is given; new figures
 * need a new widget.
 */
#include "ui/accueil/graphique_sept_jours.h"

#include "domain/format_fr.h"
#include "socle/theme/orvantis_theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Colours go by position, not by weekday. The index wraps, so an eighth entry would take the first
// colour again.
constexpr std::array<QRgb, 7> couleursBarres = {couleurs::marine,        couleurs::accent::bleu,
                                               couleurs::accent::violet, couleurs::vert,
                                               couleurs::accent::orange, couleurs::accent::sarcelle,
                                               couleurs::accent::rose};

QLabel *petitTexte(const QString &texte, const char *nom)
{
    auto *libelle = new QLabel(texte);
    libelle->setObjectName(QLatin1StringView(nom));
    libelle->setTextFormat(Qt::PlainText);
    libelle->setAlignment(Qt::AlignCenter);
    libelle->setStyleSheet(QStringLiteral("font-size: 11px; color: %1;").arg(QColor(couleurs::gris).name()));
    return libelle;
}

} // namespace

// Proportional to the largest amount, then held between hauteurMin and hauteurMax: the largest
// gets hauteurMax, and half of it gets half that height unless this falls under the minimum. Zero
// and negative amounts get hauteurMin, so each day keeps a visible bar.
int GraphiqueSeptJours::hauteurBarre(qint64 montant, qint64 max)
{
    // Avoids dividing by zero when no day has a positive amount.
    if (max == 0)
        return hauteurMin;
    const double hauteur = double(montant) * hauteurMax / double(max);
    return int(std::round(std::clamp(hauteur, double(hauteurMin), double(hauteurMax))));
}

// The amount is first brought from minor to main units. With a factor of 100, 1240000 is 12400 and
// gives "12 k"; 45000 is 450 and gives "450". Millions keep one decimal, since whole millions
// would hide most differences.
QString GraphiqueSeptJours::montantCourt(qint64 montant, const Monnaie &monnaie)
{
    const double x = double(montant) / double(monnaie.facteur());
    if (x >= 1'000'000)
        return FormatFr::reel(x / 1'000'000, 1, 1) + QStringLiteral(" M");
    if (x >= 1'000)
        return QString::number(std::llround(x / 1'000)) + QStringLiteral(" k");
    return QString::number(std::llround(x));
}

GraphiqueSeptJours::GraphiqueSeptJours(const Serie &serie, const Monnaie &monnaie, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("graphique"));
    // Starting at 0 keeps the scale from going negative when the amounts are; hauteurBarre then
    // gets 0 and returns the minimum.
    qint64 max = 0;
    for (const auto &[libelle, montant] : serie)
        max = std::max(max, montant);

    auto *barres = new QHBoxLayout(this);
    barres->setContentsMargins(0, 0, 0, 0);
    barres->setSpacing(6);
    for (size_t i = 0; i < serie.size(); ++i) {
        const auto &[libelle, montant] = serie[i];
        auto *colonne = new QWidget;
        colonne->setObjectName(QStringLiteral("jour"));
        // The same height for each column, with the stretch below taking the free space at the
        // top, puts the bars on a common baseline whatever their height.
        colonne->setFixedHeight(hauteurZone);
        auto *pile = new QVBoxLayout(colonne);
        pile->setContentsMargins(0, 0, 0, 0);
        pile->setSpacing(2);
        pile->addStretch(1);
        // A day without turnover shows its bar and label without an amount.
        if (montant > 0)
            pile->addWidget(petitTexte(montantCourt(montant, monnaie), "montant"));
        auto *barre = new QFrame;
        barre->setObjectName(QStringLiteral("barre"));
        barre->setFixedHeight(hauteurBarre(montant, max));
        barre->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;")
                                 .arg(QColor(couleursBarres[i % couleursBarres.size()]).name()));
        pile->addWidget(barre);
        pile->addWidget(petitTexte(libelle, "etiquette"));
        // Equal stretch factors share the width evenly, however many entries the series has.
        barres->addWidget(colonne, 1);
    }
}
