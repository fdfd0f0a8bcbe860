#include "ui/projets/liste_taches.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "projets/projets_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/formats_biens.h"
#include "ui/commun/pastille.h"
#include "ui/commun/ligne_compte.h"
#include "ui/projets/icones_projets.h"
#include "ui/projets/projets_de.h"
#include "ui/projets/tache_detail_page.h"
#include "ui/commun/lignes_referentiels.h"

#include <QDateTime>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace vocabulaire_projets;

namespace {

constexpr QRgb rougeRetard = couleurs::rouge;

} // namespace

ListeTaches::ListeTaches(SessionController &session, std::optional<QString> projetUuid, bool mesTaches,
                         bool integree, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _mesTaches(mesTaches)
    , _integree(integree)
    , _noms(nomsUtilisateurs(*session.db()))
    , _disposition(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("listeTaches"));
    _disposition->setContentsMargins(0, 0, 0, 0);
    _surveillance = projetsDe(session).observerTaches(
        mesTaches, projetUuid, [this](const std::vector<TacheLocale> &taches) { _construire(taches); });
}

ListeTaches::~ListeTaches() = default;

void ListeTaches::_construire(const std::vector<TacheLocale> &taches)
{
    // Out of the tree at once, deleted once any click in it has ended.
    if (_contenu) {
        _contenu->hide();
        _contenu->setParent(nullptr);
        _contenu->deleteLater();
    }
    if (taches.empty()) {
        if (_integree) {
            auto *vide = new QLabel(QStringLiteral("Aucune tâche."));
            vide->setObjectName(QStringLiteral("aucuneTache"));
            vide->setStyleSheet(QStringLiteral("color: %1; margin: 12px;").arg(QColor(couleurs::gris).name()));
            _contenu = vide;
        } else {
            _contenu = ecranVide(_mesTaches ? QStringLiteral("Aucune tâche ne vous est assignée.")
                                            : QStringLiteral("Aucune tâche."));
        }
    } else {
        std::vector<QWidget *> lignes;
        for (const TacheLocale &tache : taches)
            lignes.push_back(_ligne(tache));
        QWidget *liste = lignes_referentiels::liste(lignes);
        if (_integree) {
            _contenu = liste;
        } else {
            auto *defilement = new QScrollArea;
            defilement->setWidget(liste);
            defilement->setWidgetResizable(true);
            defilement->setFrameShape(QFrame::NoFrame);
            _contenu = defilement;
        }
    }
    _disposition->addWidget(_contenu);
}

QWidget *ListeTaches::_ligne(const TacheLocale &tache)
{
    const bool termine = lireTacheLocaleStatut(tache.statut()) == TacheLocaleStatut::termine;
    const bool retard = ProjetsService::enRetard(tache, QDateTime::currentDateTime());
    const QColor couleur = couleurTache(tache.statut());
    QStringList parties{libelle(priorites(), tache.priorite())};
    if (tache.dateEcheance())
        parties << (retard ? QStringLiteral("EN RETARD - ") : QString()) + QStringLiteral("échéance ")
                       + FormatFr::dateIso(tache.dateEcheance());
    if (tache.responsableUuid()) {
        const QString nom = nomDe(_noms, *tache.responsableUuid());
        if (!nom.isEmpty())
            parties << nom;
    }
    parties << QString::number(tache.progression()) + QStringLiteral(" %");

    auto *ligne = new LigneCompte(icones_projets::cercle(termine, couleur, 24), tache.titre(),
                                  parties.join(QStringLiteral("  -  ")));
    ligne->setObjectName(QStringLiteral("tache-") + tache.uuid());
    if (termine)
        ligne->titre()->setStyleSheet(ligne->titre()->styleSheet() + QStringLiteral("text-decoration: line-through;"));
    ligne->couperTitre();
    if (retard)
        ligne->sousTitre()->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(rougeRetard).name()));
    ligne->ajouterFin(new Pastille(libelle(statutsTache(), tache.statut()), couleur));
    const QString uuid = tache.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new TacheDetailPage(_session, uuid)); });
    return ligne;
}
