#pragma once

#include "socle/widgets/icones.h"

#include <QColor>
#include <QString>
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

// A tile of the home page: shown to holders of any of its codes (to everyone
// when it has none); it opens the page its function builds.
struct ActionRapide
{
    icones::Forme icone;
    QString libelle;
    QColor couleur;
    QStringList codes;
    // Empty while that page is not part of the application yet.
    FabriquePage page;
};

// One area of the management hub: shown to holders of any of its codes, and
// only once its page exists.
struct TuileGestion
{
    QString nom;
    icones::Forme icone;
    QString titre;
    QString sousTitre;
    QStringList permissions;
    FabriquePage page;
};

// A page that a screen folder opens from another folder's page without
// including it: the folder that owns the page registers it under its key.
enum class PageOuverte {
    // The dining room and the open orders, as tabs of the till.
    tablesEnCaisse,
    commandesEnCaisse,
    // The till's payment of the restaurant order whose uuid it is given.
    paiementCommande,
    nouveauVersement,
    grandLivre,
    catalogueCommun,
    tva,
    moyensPaiement,
    devises,
    // The form of the product whose uuid it is given.
    ficheProduit,
    // The form of a new product of the type it is given.
    nouveauProduit,
    // The labels page with the product whose uuid it is given chosen.
    etiquettesProduit,
    // Given the identifier typed so far.
    motDePasseOublie,
};

// Builds the page of a key on the session and the one text that key takes
// (empty for the others).
using FabriquePageOuverte = std::function<QWidget *(SessionController &controleur, const QString &argument)>;

// A page of that class built on the session and then these arguments, for a
// key that takes no text.
template<class Page, class... Arguments>
FabriquePageOuverte fabriqueOuverte(Arguments... arguments)
{
    return [=](SessionController &controleur, const QString &) -> QWidget * {
        return new Page(controleur, arguments...);
    };
}

// The side menu's groups, in menu order.
enum class PlaceMenu { vente, biens, salle, catalogue, finances, rh, projets, parametres, avance };

// What one screen folder adds to the side menu, the home page and the
// management hub, from a file of its own (`ui/<x>/rubriques_<x>.*`). Each
// list is ordered by rank across the folders, the side menu's within each
// group; ranks go by tens, so that an entry can slot in between two.
struct RubriquesUi
{
    // An entry of the side menu, shown to holders of any of its codes, or to
    // everyone when it lists none; it takes its group's icon.
    struct Menu
    {
        PlaceMenu groupe;
        int rang;
        QString titre;
        // The title is given to tr at each build of the menu.
        bool traduit;
        FabriquePage page;
        QStringList permissions;
    };
    struct Accueil
    {
        int rang;
        ActionRapide action;
    };
    struct Gestion
    {
        int rang;
        TuileGestion tuile;
    };
    struct Ouverte
    {
        PageOuverte page;
        FabriquePageOuverte fabrique;
    };

    std::vector<Menu> menu{};
    std::vector<Accueil> accueil{};
    std::vector<Gestion> gestion{};
    std::vector<Ouverte> ouvertes{};
};

// Every folder's entries in order, collected by the build from each
// ui/<x>/rubriques_<x>.h (ui/navigation/sources.cmake): a new screen folder
// joins by that file alone.
std::vector<RubriquesUi::Menu> entreesMenuInscrites();
std::vector<ActionRapide> actionsInscrites();
std::vector<TuileGestion> tuilesInscrites();
// The page registered under page, built; one folder registers each key.
QWidget *pageOuverte(PageOuverte page, SessionController &controleur, const QString &argument = {});
