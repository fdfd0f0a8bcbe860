/*
 * Keeps a list of projects in step with the local table and turns each project into a row. The
 * observer fills _projets, and the function given to listerSansAttente reads that vector to build
 * the rows. Each row carries a folder and a badge in the colour of the status, with a progress bar
 * beneath, and a click pushes the detail page.
 */
#include "ui/projets/liste_projets.h"

#include "domain/format_fr.h"
#include "data/requete_surveillee.h"
#include "projets/projets_service.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/formats_biens.h"
#include "ui/commun/pastille.h"
#include "ui/commun/ligne_compte.h"
#include "ui/projets/icones_projets.h"
#include "ui/projets/projet_detail_page.h"
#include "ui/projets/projets_de.h"
#include "ui/projets/vocabulaire_projets.h"

#include <QVBoxLayout>

using namespace vocabulaire_projets;

// Joins the parts that exist with a space: an end date alone gives "au 30/06/2026", and no date
// gives an empty string, which ProjetDetailPage tests before adding the real end date.
QString periodeProjet(const ProjetLocal &projet)
{
    QStringList parties;
    if (projet.dateDebut())
        parties << QStringLiteral("Du ") + FormatFr::dateIso(projet.dateDebut());
    if (projet.dateFinPrevue())
        parties << QStringLiteral("au ") + FormatFr::dateIso(projet.dateFinPrevue());
    return parties.join(QLatin1Char(' '));
}

ListeProjets::ListeProjets(SessionController &session, QWidget *parent)
    : ListeOnglet(session, QStringLiteral("listeProjets"),
                  QStringLiteral("Aucun projet. Créez-en un pour suivre budget, dépenses et tâches."), parent)
{
    defiler();
    garder(projetsDe(session).observerProjets(tenir(_projets)));
    listerSansAttente([this] {
        std::vector<QWidget *> lignes;
        for (const ProjetLocal &projet : _projets)
            lignes.push_back(_ligne(projet));
        return lignes;
    });
}

ListeProjets::~ListeProjets() = default;

QWidget *ListeProjets::_ligne(const ProjetLocal &projet)
{
    const QColor couleur = couleurProjet(projet.statut());
    auto *ligne = new LigneCompte(icones_projets::badgeDossier(couleur, 36),
                                  projet.code().value_or(QString()) + QStringLiteral("  ") + projet.nom(),
                                  periodeProjet(projet));
    ligne->setObjectName(QStringLiteral("projet-") + projet.uuid());
    ligne->couperTitre();
    ligne->ajouterFin(new Pastille(libelle(statutsProjet(), projet.statut()), couleur));
    // The click comes long after this call, when the projet reference may no longer be valid, so
    // the lambda holds its own copy of the uuid.
    const QString uuid = projet.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new ProjetDetailPage(session(), uuid)); });

    auto *rangee = new QWidget;
    auto *colonne = new QVBoxLayout(rangee);
    colonne->setContentsMargins(0, 0, 0, 6);
    colonne->setSpacing(2);
    colonne->addWidget(ligne);
    // barre is given a fraction, so a progress of 45 is passed as 0.45.
    QWidget *avancement =
        barre(projetsDe(session()).avancement(uuid) / 100.0, couleur, couleur, 5);
    avancement->setContentsMargins(56, 0, 12, 0);
    colonne->addWidget(avancement);
    return rangee;
}
