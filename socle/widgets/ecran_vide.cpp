/*
 * Takes the label that texteSimple makes and centres its text both ways.
 */
#include "socle/widgets/ecran_vide.h"

#include "socle/widgets/texte_simple.h"

#include <QLabel>

QWidget *ecranVide(const QString &texte)
{
    QLabel *label = texteSimple(QStringLiteral("ecranVide"), Role::secondaire, texte);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
