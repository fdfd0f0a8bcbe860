/*
 * Turns each report element into a widget: tiles for key figures, a row for a line, a painted
 * chart for bars, and labels for section titles and empty texts. vueElement() picks the builder
 * from the type the element holds. The bar heights are worked out once, as proportions of the
 * largest value, and scaled to the widget at each painting.
 */
#include "ui/rapports/vues_rapport.h"

#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_coupe.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int hauteurGraphique = 130;

// A bold value made smaller until it fits its tile.
class ValeurAjustee : public QLabel
{
public:
    explicit ValeurAjustee(const QString &texte) : QLabel(texte)
    {
        setTextFormat(Qt::PlainText);
        // The width wished for by the text is ignored, so a long value can be squeezed by its tile
        // and then made smaller, instead of widening the tile.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        QFont police = font();
        police.setBold(true);
        police.setPointSizeF(QFontInfo(police).pointSizeF() * 1.3);
        setFont(police);
        // The full size is kept apart, because the font in use may be a reduced one.
        _taille = police.pointSizeF();
    }

protected:
    // Each resize starts again from the full size, so the value grows back when the tile widens.
    // At 20 points, a text 200 pixels wide in a label of 150 is drawn at 15 points; in a label of
    // 50 the result would be 5, and the floor of 6 applies.
    void resizeEvent(QResizeEvent *evenement) override
    {
        QLabel::resizeEvent(evenement);
        QFont police = font();
        police.setPointSizeF(_taille);
        const int largeur = QFontMetrics(police).horizontalAdvance(text());
        if (largeur > width() && width() > 0)
            police.setPointSizeF(std::max(6.0, _taille * width() / largeur));
        setFont(police);
    }

private:
    qreal _taille;
};

QWidget *tuiles(const KpiRapport &kpi)
{
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("tuiles"));
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    for (const auto &[libelle, valeur] : kpi.chiffres) {
        auto *tuile = new QWidget;
        tuile->setObjectName(QStringLiteral("tuile"));
        donnerRole(tuile, Role::carte);
        auto *colonne = new QVBoxLayout(tuile);
        colonne->addWidget(texteSimple(QStringLiteral("libelleTuile"), Role::petit, libelle));
        auto *texte = new ValeurAjustee(valeur);
        texte->setObjectName(QStringLiteral("valeurTuile"));
        colonne->addWidget(texte);
        // Equal stretch gives the tiles equal shares of the width, whatever their text.
        disposition->addWidget(tuile, 1);
    }
    return rangee;
}

QWidget *ligne(const LigneRapport &contenu)
{
    auto *vue = new QWidget;
    vue->setObjectName(QStringLiteral("ligneRapport"));
    auto *disposition = new QHBoxLayout(vue);
    disposition->setContentsMargins(4, 2, 4, 2);
    auto *colonne = new QVBoxLayout;
    colonne->setSpacing(0);
    colonne->addWidget(texteSimple(QStringLiteral("intitule"), Role::texte, contenu.intitule));
    // The detail is optional; without it the row holds the title alone on the left.
    if (contenu.detail)
        colonne->addWidget(texteSimple(QStringLiteral("detail"), Role::petit, *contenu.detail));
    disposition->addLayout(colonne, 1);
    QLabel *valeur = texteSimple(QStringLiteral("valeur"), Role::texte, contenu.valeur);
    QFont police = valeur->font();
    police.setBold(true);
    valeur->setFont(police);
    // The value stays on one line at the right, and the title column takes up the remaining width.
    valeur->setWordWrap(false);
    valeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    disposition->addWidget(valeur);
    return vue;
}

QWidget *centre(const QString &nom, const QString &texte)
{
    QLabel *vue = texteSimple(nom, Role::petit, texte);
    vue->setAlignment(Qt::AlignCenter);
    return vue;
}

} // namespace

// Values 200, 50, 1 and -30 give 1.0, 0.25, 0.02 and 0.02: small and negative values keep a thin
// visible bar. The search for the largest starts at 0, so when no value is positive all bars get
// 0.02 and nothing is divided by zero.
std::vector<double> proportionsBarres(const BarresRapport &barres)
{
    double plusGrande = 0;
    for (const auto &barre : barres.barres)
        plusGrande = std::max(plusGrande, barre.second);
    std::vector<double> proportions;
    for (const auto &barre : barres.barres)
        proportions.push_back(plusGrande > 0 ? std::clamp(barre.second / plusGrande, 0.02, 1.0) : 0.02);
    return proportions;
}

// The proportions are computed from the member, as the parameter has been moved from; _barres must
// therefore be declared before _proportions. A chart without bars takes no height.
GraphiqueBarres::GraphiqueBarres(BarresRapport barres, QWidget *parent)
    : QWidget(parent)
    , _barres(std::move(barres))
    , _proportions(proportionsBarres(_barres))
{
    setObjectName(QStringLiteral("barres"));
    setFixedHeight(_barres.barres.empty() ? 0 : hauteurGraphique);
}

void GraphiqueBarres::paintEvent(QPaintEvent *)
{
    if (_barres.barres.empty())
        return;
    QPainter peintre(this);
    peintre.setRenderHint(QPainter::Antialiasing);
    QFont petite = font();
    petite.setPointSizeF(QFontInfo(petite).pointSizeF() * 0.8);
    peintre.setFont(petite);
    const QFontMetrics mesures(petite);
    const int hauteurLibelle = mesures.height() + 4;
    const double zone = height() - hauteurLibelle;
    // Each bar gets an equal share of the width and fills its middle 70 percent. With 12 bars over
    // 600 pixels a share is 50, so the third bar starts at 107.5 and is 35 wide.
    const double part = double(width()) / double(_barres.barres.size());
    for (std::size_t i = 0; i < _barres.barres.size(); ++i) {
        const double x = part * double(i);
        const double hauteur = zone * _proportions[i];
        // Vertical positions grow downwards, so a bar starts at the zone's height minus its own
        // and stands on the line above the labels.
        peintre.fillRect(QRectF(x + part * 0.15, zone - hauteur, part * 0.7, hauteur), QColor(couleurs::marine));
        peintre.setPen(QColor(couleurs::gris));
        // Cut to its share, less 2 pixels, so that neighbouring labels do not run into each other.
        const QString libelle = mesures.elidedText(_barres.barres[i].first, Qt::ElideRight, int(part) - 2);
        peintre.drawText(QRectF(x, zone + 2, part, hauteurLibelle), Qt::AlignHCenter | Qt::AlignTop, libelle);
    }
}

// The caller receives a widget without a parent and has to place it in a layout.
QWidget *vueElement(const ElementRapport &element)
{
    if (const auto *kpi = std::get_if<KpiRapport>(&element))
        return tuiles(*kpi);
    if (const auto *contenu = std::get_if<LigneRapport>(&element))
        return ligne(*contenu);
    if (const auto *barres = std::get_if<BarresRapport>(&element))
        return new GraphiqueBarres(*barres);
    if (const auto *section = std::get_if<SectionRapport>(&element)) {
        QLabel *titre = texteSimple(QStringLiteral("section"), Role::petit, section->titre);
        QFont police = titre->font();
        police.setBold(true);
        titre->setFont(police);
        return titre;
    }
    // The last type is taken without a test: std::get throws for any other, so a new kind of
    // element needs its own branch above.
    return centre(QStringLiteral("texteVide"), std::get<TexteVideRapport>(element).texte);
}
