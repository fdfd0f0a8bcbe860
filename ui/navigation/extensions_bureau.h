#pragma once

#include <QIcon>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

// A side-menu line that the desktop entry point adds, below "Synchronisation".
struct RubriqueExterne
{
    QIcon icone;
    // Shown as written, whatever the language.
    QString titre;
    std::function<QWidget *()> page;
};

// What the desktop package adds to the shared screens, filled before the
// first screen.
class ExtensionsBureau
{
public:
    static std::vector<RubriqueExterne> rubriques;
};
