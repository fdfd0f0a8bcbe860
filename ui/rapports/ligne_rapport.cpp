/*
 * Turns a catalogue entry into a row that opens its report: the icon becomes one of the shell's
 * drawings, and the row receives a function that builds the page when called, not a ready page.
 */
#include "ui/rapports/ligne_rapport.h"

#include "ui/commun/ligne_compte.h"
#include "ui/rapports/rapport_page.h"

icones::Forme formeRapport(IconeRapport icone)
{
    using icones::Forme;
    // Several icons share one drawing, so the icon cannot be found back from the result: graphique
    // and tendance both give miseAJour.
    switch (icone) {
    case IconeRapport::tableauDeBord: return Forme::horloge;
    case IconeRapport::graphique: return Forme::miseAJour;
    case IconeRapport::trophee: return Forme::badge;
    case IconeRapport::pourcentage: return Forme::pourcentage;
    case IconeRapport::epargne: return Forme::paiements;
    case IconeRapport::paiements: return Forme::paiements;
    case IconeRapport::groupes: return Forme::personne;
    case IconeRapport::inventaire: return Forme::boutique;
    case IconeRapport::alerte: return Forme::info;
    case IconeRapport::compteur: return Forme::horloge;
    case IconeRapport::banque: return Forme::facture;
    case IconeRapport::camembert: return Forme::categorie;
    case IconeRapport::calendrier: return Forme::sablier;
    case IconeRapport::livre: return Forme::bibliotheque;
    case IconeRapport::balance: return Forme::reglages;
    case IconeRapport::tendance: return Forme::miseAJour;
    case IconeRapport::recu: return Forme::recu;
    case IconeRapport::camion: return Forme::boutique;
    }
    // Reached by a value without a case above.
    return Forme::info;
}

std::function<QWidget *()> ouvrirRapport(SessionController &session, const EntreeRapport &entree)
{
    // Both captures are references, so the session and the entry must still exist whenever the
    // function is called.
    return [&session, &entree] { return new RapportPage(session, entree); };
}

LigneCompte *ligneRapport(SessionController &session, const EntreeRapport &entree)
{
    return ligneVersPage(entree.cle, formeRapport(entree.icone), entree.titre, entree.sousTitre,
                         ouvrirRapport(session, entree));
}
