#pragma once

#include "ui/rubriques/rubriques_ui.h"
#include "ui/navigation/icones_menu.h"

#include <QStringList>

#include <vector>

// One entry of the side menu. Shown to holders of any of its codes, or to
// everyone when it lists none.
struct RubriqueMenu
{
    icones_menu::Forme icone;
    QString titre;
    // The title is given to tr at each build of the menu.
    bool traduit;
    FabriquePage page;
    QStringList permissions;
};

struct GroupeMenu
{
    icones_menu::Forme icone;
    QString titre;
    bool traduit;
    std::vector<RubriqueMenu> rubriques;
};

// The nine groups in menu order, with the entries every screen folder puts
// in them, made at the first call.
const std::vector<GroupeMenu> &groupesMenu();
