#pragma once

#include <QString>

class QWidget;

// What a page shows in place of an empty list: the text centred, in grey.
QWidget *ecranVide(const QString &texte);
