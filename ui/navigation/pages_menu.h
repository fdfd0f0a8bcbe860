#pragma once

#include "ui/navigation/rubriques_menu.h"

// Everything the side menu opens but its fixed lines: the entries of its
// groups and the pages of its bottom tiles. A line whose page is missing
// stays out of the menu.
struct PagesMenu
{
    std::vector<GroupeMenu> groupes = groupesMenu();
    std::function<QWidget *(SessionController &controleur, bool installerAuto)> miseAJour{};
    FabriquePage monCompte{};
    FabriquePage support{};
};
