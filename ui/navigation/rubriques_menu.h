#pragma once

#include "ui/navigation/icones_menu.h"

#include <QStringList>

#include <functional>
#include <vector>

class QWidget;
class SessionController;

// Builds the page an entry opens; empty while that page does not exist yet,
// which keeps the entry out of the menu.
using FabriquePage = std::function<QWidget *(SessionController &controleur)>;

// The page of that class, built on the session and then these arguments.
template<class Page, class... Arguments>
FabriquePage fabrique(Arguments... arguments)
{
    return [=](SessionController &controleur) -> QWidget * { return new Page(controleur, arguments...); };
}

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

// The nine groups in menu order, made at the first call.
const std::vector<GroupeMenu> &groupesMenu();
