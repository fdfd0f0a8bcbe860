#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

#include <functional>

class QPainter;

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
    // The stores and customers pages: a new store, a person, a new person,
    // the search field and the attached files.
    , ajoutBoutique, personne, ajoutPersonne, recherche, trombone
    // The product families, the common list of families, a category's label.
    , categorie, bibliotheque, etiquette
    // Printing and labels: the printer, tuning a copy, a count taken down,
    // the three text alignments, a new box.
    , imprimer, reglages, moins, alignerGauche, alignerCentre, alignerDroite, nouvelleBoite
    // The till: a receipt, a cancelled sale, no client.
    , recu, annulee, personneBarree
    // The home page's quick actions: the quotes and the invoices.
    , devis, facture
};

QPixmap dessin(Forme forme, int taille, QColor couleur);
QIcon icone(Forme forme, QColor couleur);

// Any drawing of that grid in the icons' stroke, for the sets of the screens
// that need a few more; the icon holds it at two sizes.
QPixmap dessinTrace(int taille, QColor couleur, const std::function<void(QPainter &)> &trace);
QIcon iconeTrace(QColor couleur, const std::function<QPixmap(int taille, QColor couleur)> &dessin);

} // namespace icones
