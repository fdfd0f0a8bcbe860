#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The few icons of the shell, drawn on a 24-unit grid so that no icon theme
// or image file is needed.
namespace icones {

enum class Forme {
    motDePasseReinitialise, badge, support, fleche, stylo, courrierNonLu,
    oeil, oeilBarre, menu, retour, scanner, valider, miseAJour, telecharger,
    nuageBarre, reinitialiser, cadenas, serveur, reseau, succes, erreur, boutique, empreinte, ajoutSociete,
    bloque, synchro, nuageValide, nuageEnvoi, horloge, sablier, info, renvoyer, partager, supprimer, reduire, agrandir
    // The language and display-currency selectors.
    , langue, echangeDevise
    // The reference lists and the settings page: the add button, a payment
    // means, moving a line up, the VAT rates.
    , ajout, paiements, monter, pourcentage
    // The product list's search field.
    , recherche
};

QPixmap dessin(Forme forme, int taille, QColor couleur);
QIcon icone(Forme forme, QColor couleur);

} // namespace icones
