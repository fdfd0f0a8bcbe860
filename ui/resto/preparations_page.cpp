/*
 * Lists the batches and opens one, or the form for a new one, on the global navigation. An
 * observer from the suite service fills _preparations and calls actualiser(); the listing function
 * given to the base page then turns the stored rows into widgets. That function reads
 * _preparations each time it runs, so it is registered only once.
 */
#include "ui/resto/preparations_page.h"

#include "domain/format_fr.h"
#include "data/resto/resto_preparations_etats.h"
#include "gestion/droits.h"
#include "resto/resto_suite_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "ui/commun/rangees_tenues.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_attente.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/resto/icones_commande.h"
#include "ui/resto/preparation_detail_page.h"
#include "ui/resto/preparation_form_page.h"
#include "ui/resto/resto_de.h"
#include "ui/synchro/bandeau_synchro.h"

namespace {

// Still being entered: the batch waits for its validation.
constexpr QRgb orangeEnCours = couleurs::etat::orange;

// A status other than the three tested, even one unknown here, falls through to orange.
QColor couleurStatut(const QString &statut)
{
    using E = RestoPreparationsEtats;
    if (statut == E::validee)
        return QColor(couleurs::vert);
    if (statut == E::annulee)
        return QColor(couleurs::rouge);
    if (statut == E::cloturee)
        return QColor(couleurs::gris);
    return QColor(orangeEnCours);
}

} // namespace

PreparationsPage::PreparationsPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("preparations"), QStringLiteral("Préparations de plats"),
                QStringLiteral("Aucune préparation. Préparez des plats à l'avance : ils se vendent sans toucher "
                               "aux ingrédients."),
                parent)
    , _session(session)
{
    page()->placerSousTitre(new BandeauSynchro(session));
    RestoSuiteService &suite = suiteDe(session);
    // The right is tested once, when the page is built: without it the add button is never
    // created.
    if (suite.mesDroits().contains(droits::resto_preparation_create)) {
        BoutonFlottant *ajout = definirAjout(icones::Forme::ajout, QStringLiteral("Préparation"), [&session] {
            NavigationGlobale::empiler(new PreparationFormPage(session));
        });
        ajout->etendre(QStringLiteral("Préparation"));
    }
    listerLignes([this](const QSet<QString> &enAttente) {
        std::vector<QWidget *> lignes;
        for (const PreparationLocale &preparation : _preparations)
            lignes.push_back(_ligne(preparation, enAttente.contains(preparation.uuid())));
        return lignes;
    });
    // The observer writes into _preparations before the refresh that draws from it; garder() is
    // handed the subscription so that it lasts beyond this constructor.
    garder(suite.observerPreparations(rangeesTenues(_preparations, [this] { actualiser(); })));
    montrerSansCharger();
}

PreparationsPage::~PreparationsPage() = default;

QWidget *PreparationsPage::_ligne(const PreparationLocale &preparation, bool enAttente)
{
    QString sousTitre = FormatFr::nombre(preparation.quantiteAPreparer(), QStringLiteral("portion")) + QStringLiteral("  -  ")
                        + preparation.statut();
    // Shown as soon as a sold count is stored, even 0: with 15 sold the subtitle ends with
    // "vendues 15".
    if (const std::optional<qint64> vendues = preparation.quantiteVendue())
        sousTitre += QStringLiteral("  -  vendues ") + QString::number(*vendues);
    auto *ligne = new LigneCompte(
        icones_commande::dessin(icones_commande::Forme::flamme, 28, couleurStatut(preparation.statut())),
        preparation.designation(), sousTitre);
    ligne->setObjectName(QStringLiteral("ligne"));
    ligne->setProperty("uuid", preparation.uuid());
    if (enAttente)
        ligne->ajouterFin(pastilleAttente());
    // Copied because the click comes later, when the row in _preparations that the reference
    // points to may have been replaced.
    const QString uuid = preparation.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new PreparationDetailPage(_session, uuid)); });
    return ligne;
}
