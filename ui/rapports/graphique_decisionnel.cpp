/*
 * Paints two bars per month, sales then expenses, and shows a month's details in a tooltip. The
 * months and their scale are fixed at construction; heights, labels and tooltips are matched by
 * index in _mois. Painting and hit testing both split the width into equal columns, so a change to
 * one must be made to the other.
 */
#include "ui/rapports/graphique_decisionnel.h"

#include "socle/theme/couleurs_graphiques.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

// The scale is computed from _mois, since the parameter has been moved from by then; _mois must
// therefore be declared before _echelle in the class.
GraphiqueDecisionnel::GraphiqueDecisionnel(std::vector<MoisDecisionnel> mois, QWidget *parent)
    : QWidget(parent)
    , _mois(std::move(mois))
    , _echelle(echelleDecisionnel(_mois))
{
    setObjectName(QStringLiteral("graphiqueDecisionnel"));
    setFixedHeight(hauteurZone + fontMetrics().height() + 6);
    setMouseTracking(true);
}

std::vector<std::pair<double, double>> GraphiqueDecisionnel::hauteurs() const
{
    // A value equal to the scale reaches hauteurMax, half of it half that height. A negative value
    // gives no bar rather than a rectangle drawn below the base line.
    const auto hauteur = [this](double valeur) { return std::max(0.0, valeur / _echelle * hauteurMax); };
    std::vector<std::pair<double, double>> resultat;
    for (const MoisDecisionnel &m : _mois)
        resultat.emplace_back(hauteur(m.ca), hauteur(m.depenses));
    return resultat;
}

QStringList GraphiqueDecisionnel::libelles() const
{
    QStringList resultat;
    // Skips the year and its dash: "2024-03" gives "03".
    for (const MoisDecisionnel &m : _mois)
        resultat << m.mois.mid(5);
    return resultat;
}

int GraphiqueDecisionnel::colonneEn(int x) const
{
    if (_mois.empty() || x < 0 || x >= width())
        return -1;
    // With 12 months over 600 pixels, x = 125 gives 2.5, hence column 2. The minimum keeps a
    // rounding at the right edge from passing the last index.
    return std::min(int(_mois.size()) - 1, int(double(x) * double(_mois.size()) / double(width())));
}

bool GraphiqueDecisionnel::event(QEvent *evenement)
{
    if (evenement->type() != QEvent::ToolTip)
        return QWidget::event(evenement);
    // The cast relies on the test above: Qt delivers ToolTip events as QHelpEvent.
    auto *aide = static_cast<QHelpEvent *>(evenement);
    const int colonne = colonneEn(aide->pos().x());
    if (colonne < 0)
        QToolTip::hideText();
    else
        QToolTip::showText(aide->globalPos(), _mois[std::size_t(colonne)].infobulle, this);
    return true;
}

void GraphiqueDecisionnel::paintEvent(QPaintEvent *)
{
    if (_mois.empty())
        return;
    QPainter peintre(this);
    const double part = double(width()) / double(_mois.size());
    // Margins of 0.15 on each side and two bars of 0.35 fill the column: one of 50 pixels has bars
    // 17.5 wide, from 7.5 to 42.5.
    const double largeurBarre = part * 0.35;
    const auto barres = hauteurs();
    const QStringList numeros = libelles();
    for (std::size_t i = 0; i < _mois.size(); ++i) {
        const double x = part * double(i) + part * 0.15;
        const auto [ventes, depenses] = barres[i];
        // y grows downwards, so a bar starts at its height above hauteurZone and ends on that
        // line.
        peintre.fillRect(QRectF(x, hauteurZone - ventes, largeurBarre, ventes), QColor(couleurs::graphique::ventes));
        peintre.fillRect(QRectF(x + largeurBarre, hauteurZone - depenses, largeurBarre, depenses),
                         QColor(couleurs::graphique::depenses));
        peintre.setPen(QColor(couleurs::gris));
        peintre.drawText(QRectF(part * double(i), hauteurZone + 2, part, height() - hauteurZone - 2),
                         Qt::AlignHCenter | Qt::AlignTop, numeros[qsizetype(i)]);
    }
}
