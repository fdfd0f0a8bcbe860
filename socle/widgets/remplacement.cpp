#include "socle/widgets/remplacement.h"

#include "socle/widgets/navigateur.h"

#include <QBoxLayout>
#include <QWidget>

void remplacer(QBoxLayout *disposition, QWidget *&actuel, QWidget *nouveau, int etirement)
{
    int position = -1;
    if (actuel) {
        position = disposition->indexOf(actuel);
        actuel->setParent(nullptr);
        retirer(actuel);
    }
    disposition->insertWidget(position, nouveau, etirement);
    // At once, not at the layout's queued show: what was just built can be read.
    nouveau->show();
    actuel = nouveau;
}
