/*
 * Keeps a list of tasks in step with the local table and builds one row for each. The observer
 * fills _taches according to the user and project filters, and the row builder reads that vector.
 * The names of the users are read once, in the constructor, so a name changed later appears only
 * in a list created afterwards.
 */
#include "ui/projets/liste_taches.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "projets/projets_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/formats_biens.h"
#include "ui/commun/pastille.h"
#include "ui/commun/ligne_compte.h"
#include "ui/projets/icones_projets.h"
#include "ui/projets/projets_de.h"
#include "ui/projets/tache_detail_page.h"

#include <QDateTime>
#include <QLabel>

using namespace vocabulaire_projets;

namespace {

constexpr QRgb rougeRetard = couleurs::rouge;

} // namespace

// The session must have an open database, since session.db() is dereferenced before the body runs.
ListeTaches::ListeTaches(SessionController &session, std::optional<QString> projetUuid, bool mesTaches,
                         bool integree, QWidget *parent)
    : ListeOnglet(session, QStringLiteral("listeTaches"),
                  mesTaches ? QStringLiteral("Aucune tâche ne vous est assignée.") : QStringLiteral("Aucune tâche."),
                  parent)
    , _noms(nomsUtilisateurs(*session.db()))
{
    if (integree)
        integrer(QStringLiteral("aucuneTache"));
    else
        defiler();
    garder(projetsDe(session).observerTaches(mesTaches, projetUuid, tenir(_taches)));
    listerSansAttente([this] {
        std::vector<QWidget *> lignes;
        for (const TacheLocale &tache : _taches)
            lignes.push_back(_ligne(tache));
        return lignes;
    });
}

ListeTaches::~ListeTaches() = default;

QWidget *ListeTaches::_ligne(const TacheLocale &tache)
{
    const bool termine = lireTacheLocaleStatut(tache.statut()) == TacheLocaleStatut::termine;
    // The clock is read as the row is built, so a task that becomes late while on screen turns red
    // only when its row is built again.
    const bool retard = ProjetsService::enRetard(tache, QDateTime::currentDateTime());
    const QColor couleur = couleurTache(tache.statut());
    // The subtitle runs in a fixed order: priority, due date, person responsible, progress. A task
    // without a due date or a person simply has fewer parts.
    QStringList parties{libelle(priorites(), tache.priorite())};
    if (tache.dateEcheance())
        parties << (retard ? QStringLiteral("EN RETARD - ") : QString()) + QStringLiteral("échéance ")
                       + FormatFr::dateIso(tache.dateEcheance());
    if (tache.responsableUuid()) {
        const QString nom = nomDe(_noms, *tache.responsableUuid());
        // A name that comes back empty is left out, or two separators would follow each other.
        if (!nom.isEmpty())
            parties << nom;
    }
    parties << QString::number(tache.progression()) + QStringLiteral(" %");

    auto *ligne = new LigneCompte(icones_projets::cercle(termine, couleur, 24), tache.titre(),
                                  parties.join(QStringLiteral("  -  ")));
    ligne->setObjectName(QStringLiteral("tache-") + tache.uuid());
    // setStyleSheet replaces the whole sheet, so the strike-through is appended to keep the style
    // the title already has.
    if (termine)
        ligne->titre()->setStyleSheet(ligne->titre()->styleSheet() + QStringLiteral("text-decoration: line-through;"));
    ligne->couperTitre();
    if (retard)
        ligne->sousTitre()->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(rougeRetard).name()));
    ligne->ajouterFin(new Pastille(libelle(statutsTache(), tache.statut()), couleur));
    // Copied for the click, which comes after the tache reference has ceased to be reliable.
    const QString uuid = tache.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new TacheDetailPage(session(), uuid)); });
    return ligne;
}
