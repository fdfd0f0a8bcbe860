/*
 * Builds a grey arrow label of size 18, without a parent: the caller's layout must adopt it.
 */
#include "ui/commun/chevron_ligne.h"

#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"

#include <QLabel>

QLabel *chevronLigne()
{
    auto *fleche = new QLabel;
    fleche->setObjectName(QStringLiteral("chevron"));
    fleche->setPixmap(icones::dessin(icones::Forme::fleche, 18, QColor(couleurs::gris)));
    return fleche;
}
