#pragma once

#include "tests/support/banc_session.h"
#include "ui/navigation/pages_menu.h"

#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>
#include <vector>

class CadreNavigation;
class LigneMenu;
class MenuLateral;
class Navigateur;

// A ready session whose user holds the given codes, and the navigation frame
// around a stand-in home page as the root's first route, in a window shown at
// the given width.
class EcranMenu
{
public:
    struct Session
    {
        QStringList droits{};
        bool groupeSysteme = false;
        std::optional<QString> societe = QStringLiteral("Boutique Awa");
    };

    EcranMenu();
    explicit EcranMenu(Session session);
    ~EcranMenu();

    // Every entry of the table opens a page named after its title: what the
    // menu shows then depends on the rights alone.
    static PagesMenu toutesLesPages();

    void afficher(int largeur, PagesMenu pages = {});
    void redimensionner(int largeur);

    // The shown menu's groups with their entries, from the top.
    static std::vector<std::pair<QString, QStringList>> groupes(const MenuLateral *menu);
    // The names of the lines outside the groups, from the top.
    static QStringList lignesFixes(const MenuLateral *menu);
    // Opens the group if needed, then clicks the entry.
    static void cliquerRubrique(MenuLateral *menu, const QString &groupe, const QString &rubrique);
    static void cliquer(QWidget *widget);

    QString sommet() const;

    BancSession banc;
    QWidget fenetre;
    Navigateur *racine;
    CadreNavigation *cadre = nullptr;
};
