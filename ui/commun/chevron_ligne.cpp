#include "ui/commun/chevron_ligne.h"

#include "src/widgets/icones.h"
#include "src/theme/orvantis_theme.h"

#include <QLabel>

QLabel *chevronLigne()
{
    auto *fleche = new QLabel;
    fleche->setObjectName(QStringLiteral("chevron"));
    fleche->setPixmap(icones::dessin(icones::Forme::fleche, 18, QColor(couleurs::gris)));
    return fleche;
}
