/*
 * Gives a push button a busy state, in which it is disabled and a small spinner shows at its
 * centre. No layout places the spinner, so resizeEvent centres it again at each change of size.
 */
#include "socle/widgets/bouton_occupe.h"

#include "socle/widgets/indicateur_progression.h"

#include <QStyle>

BoutonOccupe::BoutonOccupe(const QString &texte, Role role, QWidget *parent)
    : QPushButton(texte, parent)
    , _indicateur(new IndicateurProgression(IndicateurProgression::Taille::petit, this))
{
    donnerRole(this, role);
    const bool plein = role == Role::primaire || role == Role::destructif;
    _indicateur->definirCouleur(plein ? QColor(Qt::white) : QColor(couleurs::marine));
    _indicateur->hide();
    setCursor(Qt::PointingHandCursor);
}

void BoutonOccupe::definirOccupe(bool occupe)
{
    _occupe = occupe;
    setEnabled(!occupe);
    // The label stays, drawn transparent, so that the button keeps its size.
    setProperty("occupe", occupe);
    // Style sheet rules that depend on a property are not applied again when it changes; unpolish
    // then polish forces it.
    style()->unpolish(this);
    style()->polish(this);
    _indicateur->setVisible(occupe);
}

void BoutonOccupe::resizeEvent(QResizeEvent *evenement)
{
    QPushButton::resizeEvent(evenement);
    _indicateur->move((width() - _indicateur->width()) / 2, (height() - _indicateur->height()) / 2);
}
