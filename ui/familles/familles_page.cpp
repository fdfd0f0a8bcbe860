/*
 * Lists the product families of the local database and lets the user add, rename or delete them.
 * The constructor has _familles followed in name order and gives the base page _lignes to turn
 * them into widgets. The add button and a click on a line lead to _saisir, the delete button to
 * _supprimer. Both write through GestionService inside executer and leave _familles alone.
 */
#include "ui/familles/familles_page.h"

#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/confirmer.h"
#include "ui/familles/dialogue_famille.h"
#include "ui/commun/executer.h"
#include "ui/gestion/gestion_de.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/rubriques/rubriques_ui.h"
#include "session/session_controller.h"
#include "socle/base/traduction.h"

#include <QToolButton>

FamillesPage::FamillesPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("familles"), QStringLiteral("Familles de produits"),
                QStringLiteral("Aucune famille.\nCliquez sur + pour en créer (Plats, Boissons...)."), parent)
    , _session(session)
{
    auto *listeCourante = new QToolButton;
    listeCourante->setObjectName(QStringLiteral("listeCourante"));
    listeCourante->setText(traduction::tr(QStringLiteral("Liste courante")));
    listeCourante->setIcon(icones::icone(icones::Forme::bibliotheque, QColor(couleurs::surCouleur)));
    listeCourante->setIconSize(QSize(22, 22));
    listeCourante->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    listeCourante->setStyleSheet(QStringLiteral("color: %1; font-weight: 500;").arg(texteCss(couleurs::surCouleur)));
    listeCourante->setCursor(Qt::PointingHandCursor);
    connect(listeCourante, &QToolButton::clicked, this,
            [this] { NavigationGlobale::empiler(pageOuverte(PageOuverte::catalogueCommun, _session)); });
    page()->ajouterAction(listeCourante);

    definirAjout(icones::Forme::ajout, QStringLiteral("Nouvelle famille"), [this] { _saisir(std::nullopt); });
    listerLignes([this](const QSet<QString> &enAttente) { return _lignes(enAttente); });
    // Without an open database nothing is followed, and _familles stays empty.
    if (AppDatabase *db = session.db())
        suivre(*db, db->famillesLocales(), {.ordre = {db->famillesLocales().nom().croissant()}}, _familles);
    montrerSansCharger();
}

FamillesPage::~FamillesPage() = default;

// Builds new widgets from _familles at each call; enAttente holds the uuids whose line is marked
// as pending.
std::vector<QWidget *> FamillesPage::_lignes(const QSet<QString> &enAttente)
{
    std::vector<QWidget *> lignes;
    for (const FamilleLocale &famille : _familles) {
        auto *ligne =
            lignes_referentiels::ligne(icones::dessin(icones::Forme::categorie, 24, QColor(couleurs::marine)),
                                       famille.nom(), {}, true, enAttente.contains(famille.uuid()));
        auto *suppression =
            lignes_referentiels::bouton(QStringLiteral("supprimer"), icones::Forme::supprimer, QStringLiteral("Supprimer"));
        // The family is copied into the handler, since _familles can be refilled while the line is
        // still shown. The same holds for the click below.
        connect(suppression, &QToolButton::clicked, this,
                [this, famille] { lancerAction(this, [this, famille] { return _supprimer(famille); }); });
        ligne->ajouterFin(suppression);
        connect(ligne, &LigneCompte::clicked, this, [this, famille] { _saisir(famille); });
        lignes.push_back(ligne);
    }
    return lignes;
}

void FamillesPage::_saisir(const std::optional<FamilleLocale> &famille)
{
    // Only the uuid is kept for later: famille is a reference and may be gone by the time the
    // dialogue is confirmed.
    const std::optional<QString> uuid = famille ? std::optional(famille->uuid()) : std::nullopt;
    auto *dialogue = new DialogueFamille(famille ? std::optional(famille->nom()) : std::nullopt, window());
    // Runs on confirmation, so the name is read then. The result of executer goes back to the
    // dialogue.
    dialogue->ouvrirPour(this, [this, dialogue, uuid] {
        return executer(this, _session, [&] {
            GestionService &gestion = gestionDe(_session);
            if (uuid)
                gestion.renommerFamille(*uuid, dialogue->nom());
            else
                gestion.creerFamille(dialogue->nom());
        });
    });
}

// famille is taken by value because the coroutine is suspended during the question, when a
// reference could go stale.
QCoro::Task<> FamillesPage::_supprimer(FamilleLocale famille)
{
    // A QPointer turns null if the page is destroyed while the question is open.
    const QPointer<QWidget> moi(this);
    const bool confirme =
        co_await confirmer(this, QStringLiteral("Supprimer la famille ?"),
                           QStringLiteral("« ") + famille.nom() + QStringLiteral(" » sera supprimée (elle doit être vide)."));
    // Tested through the local pointer before this is used again, so a page closed meanwhile
    // deletes nothing.
    if (!confirme || !estAffichee(moi))
        co_return;
    executer(
        this, _session, [&] { gestionDe(_session).supprimerFamille(famille.uuid()); },
        QStringLiteral("Famille supprimée."));
}
