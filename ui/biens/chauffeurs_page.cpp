/*
 * Lists the drivers with their phone, licence and activity. The constructor registers a row
 * builder that reads _chauffeurs, then subscribes that same vector to the service's drivers, so
 * the builder keeps no data of its own. Each row opens the form on a copy of its driver, and the
 * button for a new driver opens the same form empty.
 */
#include "ui/biens/chauffeurs_page.h"

#include "biens/biens_service.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/chauffeur_form_page.h"
#include "ui/biens/formats_pages.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>

ChauffeursPage::ChauffeursPage(SessionController &session, QWidget *parent)
    : PageListeBiens(session, QStringLiteral("chauffeurs"), QStringLiteral("Chauffeurs"),
                QStringLiteral("Aucun chauffeur. Ajoutez-en pour les affecter aux locations de véhicules."), parent)
    , _session(session)
{
    page()->placerSousTitre(new BandeauSynchro(session));
    BiensService &biens = biensDe(session);
    // The button is defined only for users with the managing right. Its action keeps a reference
    // to session, which must therefore outlive the page.
    if (biens.aUnDroit({droits::immobilier_chauffeurs_manage}))
        definirAjout(icones::Forme::ajout, QStringLiteral("Nouveau"),
                     [&session] { NavigationGlobale::empiler(new ChauffeurFormPage(session)); });
    listerLignes([this](const QSet<QString> &enAttente) {
        // The day is read at each rebuild rather than once in the constructor, so a page left open
        // past midnight compares with the new day the next time its rows are built. All rows of
        // one build share the same day.
        const QString aujourdhui = BiensService::dateIso(biensDe(_session).aujourdhui());
        std::vector<QWidget *> lignes;
        for (const ChauffeurLocal &chauffeur : _chauffeurs)
            lignes.push_back(_ligne(chauffeur, aujourdhui, enAttente.contains(chauffeur.uuid())));
        return lignes;
    });
    garder(biens.observerChauffeurs(tenir(_chauffeurs)));
    montrerSansCharger();
}

QWidget *ChauffeursPage::_ligne(const ChauffeurLocal &chauffeur, const QString &aujourdhui, bool enAttente)
{
    QStringList parties;
    // An empty phone or licence number is treated like an absent one, otherwise a blank part would
    // stand between two separators.
    if (chauffeur.telephone() && !chauffeur.telephone()->isEmpty())
        parties << *chauffeur.telephone();
    if (chauffeur.numeroPermis() && !chauffeur.numeroPermis()->isEmpty())
        parties << QStringLiteral("Permis ") + *chauffeur.numeroPermis();
    // The dates are compared as ISO texts, whose alphabetical order is also the order of time. If
    // today is "2025-03-10", "2025-03-09" is expired and "2025-03-10" is not.
    if (chauffeur.permisExpireLe()) {
        // The expiry day itself is still valid.
        parties << (*chauffeur.permisExpireLe() < aujourdhui
                        ? QStringLiteral("Permis expiré")
                        : QStringLiteral("Expire le ") + dateFrOuTexte(*chauffeur.permisExpireLe()));
    }
    if (!chauffeur.actif())
        parties << QStringLiteral("Inactif");
    const QPixmap icone = chauffeur.actif() ? icones::dessin(icones::Forme::badge, 28, QColor(couleurs::marine))
                                            : icones::dessin(icones::Forme::personneBarree, 28, QColor(couleurs::gris));
    LigneCompte *ligne =
        lignes_referentiels::ligne(icone, chauffeur.nom(), parties.join(QStringLiteral("  -  ")), true, enAttente);
    ligne->setProperty("uuid", chauffeur.uuid());
    ligne->ajouterFin(new QLabel(QStringLiteral("›")));
    // The click handler keeps its own copy, because chauffeur refers to an element of _chauffeurs
    // that may be replaced while the row exists. The form thus opens with the values the row was
    // built from.
    const ChauffeurLocal fiche = chauffeur;
    connect(ligne, &LigneCompte::clicked, this,
            [this, fiche] { NavigationGlobale::empiler(new ChauffeurFormPage(_session, fiche)); });
    return ligne;
}
