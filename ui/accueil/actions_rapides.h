#pragma once

#include "src/widgets/icones.h"

#include <QColor>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;
class SessionController;

// A tile of the home page: shown to holders of any of its codes (to everyone
// when it has none); it opens the page its function builds.
struct ActionRapide
{
    icones::Forme icone;
    QString libelle;
    QColor couleur;
    QStringList codes;
    // Empty while that page is not part of the application yet.
    std::function<QWidget *(SessionController &)> page;
};

// Every quick action, in display order.
const std::vector<ActionRapide> &actionsRapides();
// Those the user may open whose page exists.
std::vector<ActionRapide> actionsVisibles(const QSet<QString> &droits);
