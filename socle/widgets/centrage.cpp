#include "socle/widgets/centrage.h"

#include <QBoxLayout>
#include <QWidget>

void ajouterCentre(QBoxLayout *disposition, QWidget *colonne, int largeurMax)
{
    colonne->setMaximumWidth(largeurMax);
    auto *rangee = new QHBoxLayout;
    rangee->setContentsMargins(0, 0, 0, 0);
    // The column takes the width up to its maximum; the sides share the rest.
    rangee->addStretch(1);
    rangee->addWidget(colonne, 1000);
    rangee->addStretch(1);
    disposition->addLayout(rangee);
}
