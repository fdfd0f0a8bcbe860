#include "principal.h"

#include <QWidget>

QCoro::Task<> principal(QWidget &fenetre, QString)
{
    fenetre.show();
    co_return;
}
