/*
 * Fills a page with one clickable row per owner and keeps it current. The constructor ties three
 * things to the same vector: the row builder reads it, the observer writes it, and the page shows
 * it without a loading step of its own. A click on a row, or on the add button when the user may
 * manage properties, pushes another page on the global navigation.
 */
#include "ui/biens/proprietaires_page.h"

#include "domain/format_fr.h"
#include "biens/biens_service.h"
#include "gestion/droits.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "ui/biens/biens_de.h"
#include "ui/biens/formats_pages.h"
#include "ui/biens/proprietaire_detail_page.h"
#include "ui/biens/proprietaire_form_page.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>

ProprietairesPage::ProprietairesPage(SessionController &session, QWidget *parent)
    : PageListeBiens(session, QStringLiteral("proprietaires"), QStringLiteral("Propriétaires"),
                QStringLiteral("Aucun propriétaire. Ajoutez-en un pour suivre les loyers à lui reverser."), parent)
    , _session(session)
{
    page()->placerSousTitre(new BandeauSynchro(session));
    BiensService &biens = biensDe(session);
    // Tested once, while the page is built: the button does not follow a right that changes while
    // the page stays open.
    if (biens.aUnDroit({droits::immobilier_biens_manage}))
        definirAjout(icones::Forme::ajout, QStringLiteral("Nouveau"),
                     [&session] { NavigationGlobale::empiler(new ProprietaireFormPage(session)); });
    listerChacune<ProprietaireLocal>(_proprietaires, [this](const ProprietaireLocal &proprietaire, bool enAttente) {
        return _ligne(proprietaire, enAttente);
    });
    garder(biens.observerProprietaires(tenir(_proprietaires)));
    montrerSansCharger();
}

QWidget *ProprietairesPage::_ligne(const ProprietaireLocal &proprietaire, bool enAttente)
{
    QStringList parties;
    if (proprietaire.telephone())
        parties << *proprietaire.telephone();
    // The rate is held in hundredths of a percent, so 750 stands for 7.5 %.
    parties << QStringLiteral("Commission ") + FormatFr::decimal(proprietaire.tauxCommissionCentiemes(), 2) + QStringLiteral(" %");
    LigneCompte *ligne =
        lignes_referentiels::ligne(icones::dessin(icones::Forme::personne, 28, QColor(couleurs::gris)), proprietaire.nom(),
                                   parties.join(QStringLiteral("  -  ")), true, enAttente);
    ligne->setProperty("uuid", proprietaire.uuid());
    ligne->ajouterFin(new QLabel(QStringLiteral("›")));
    // The click handler keeps its own copy of the uuid, because the row's reference need not last
    // until the click.
    const QString uuid = proprietaire.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new ProprietaireDetailPage(_session, uuid)); });
    return ligne;
}
