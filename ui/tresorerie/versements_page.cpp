/*
 * Shows the cash remittances in two blocks, those still waiting on this workstation above those
 * read from the server's data, and opens the entry form for a new one. Loading copies what the
 * page shows into members and the body is then built from them, so it relies on a load having run.
 * An absent server list and an empty one are kept apart: the first means the data is not
 * available, the second that there is nothing to list. When the form calls back, the page reloads
 * and both blocks are read afresh.
 */
#include "ui/tresorerie/versements_page.h"

#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "tresorerie/tresorerie_generale_service.h"
#include "tresorerie/versement_service.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/synchro/bandeau_synchro.h"
#include "ui/tresorerie/nouveau_versement_page.h"
#include "ui/commun/pieces_tresorerie.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace pieces_tresorerie;

VersementsPage::VersementsPage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Versements de caisse"), parent)
    , _session(session)
    , _ajout(new BoutonFlottant(icones::Forme::ajout, QStringLiteral("Nouveau versement"), this))
{
    setObjectName(QStringLiteral("versements"));
    page()->placerSousTitre(new BandeauSynchro(session));
    _ajout->setObjectName(QStringLiteral("nouveauVersement"));
    // Hidden until a load has told whether the user may remit.
    _ajout->hide();
    connect(_ajout, &QToolButton::clicked, this, [this] { _nouveau(); });
}

QCoro::Task<> VersementsPage::charger()
{
    // Hidden again for each load, as the right may have changed since the last one. If a read
    // below throws, the button stays hidden.
    _ajout->hide();
    TresorerieGenerale lecture = service(_session);
    AppDatabase &db = *_session.db();
    VersementSaisie remises = saisie(_session);
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    _peutVerser = remises.peutVerser();
    _attente = remises.enAttente();
    // Both are emptied first, so that a reload that finds the remittances unavailable does not
    // keep the former list and its date.
    _versements.reset();
    _misAJourLe.reset();
    if (lecture.versementsDisponibles()) {
        _versements = lecture.versements();
        _misAJourLe = lecture.misAJourLe();
    }
    _ajout->setVisible(_peutVerser);
    // Puts the button on top of its sibling widgets, which could otherwise cover it.
    _ajout->raise();
    // Nothing is awaited, but this statement is what makes the function a coroutine and gives the
    // caller its task.
    co_return;
}

QWidget *VersementsPage::construireCorps()
{
    // The notice takes the whole page only if nothing waits either. With one queued remittance and
    // no server list, the body is built, shows that line and puts the notice under it.
    if (!_versements && _attente.empty())
        return indisponible();
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("listeVersements"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(bandeauAJour(_misAJourLe));
    if (!_attente.empty()) {
        disposition->addWidget(titreSection(QStringLiteral("titreAttente"),
                                            QStringLiteral("En attente d'envoi (%1)").arg(_attente.size())));
        for (const VersementEnAttente &versement : _attente)
            disposition->addWidget(_enAttente(versement));
    }
    if (!_versements) {
        disposition->addWidget(indisponible());
    } else if (_versements->empty()) {
        disposition->addWidget(ecranVide(QStringLiteral("Aucun versement sur les 12 derniers mois.")));
    } else {
        for (const VersementEnregistre &versement : *_versements)
            disposition->addWidget(_enregistre(versement));
    }
    // Room for the floating button over the last line.
    disposition->addSpacing(80);
    return corps;
}

QWidget *VersementsPage::_enAttente(const VersementEnAttente &versement) const
{
    // The manquant flag chooses the text, the icon and its colour together, so a remittance the
    // server confirmed but did not send back stands out from one that is merely waiting.
    const QString suite = versement.manquant
                              ? QStringLiteral(" · confirmé par le serveur, mais absent de ses données reçues : "
                                               "vérifiez-le auprès du responsable")
                              : QStringLiteral(" · sera confirmé par le serveur à la synchronisation");
    return ligne(QStringLiteral("versementEnAttente"),
                 {.icone = versement.manquant ? icones::Forme::bloque : icones::Forme::sablier,
                  .couleurIcone = QColor(versement.manquant ? couleurs::rouge : couleurs::attente),
                  .titre = _monnaie.formater(versement.montantMineur) + QStringLiteral(" → ") + versement.destination,
                  .sousTitre = QStringLiteral("Saisi le ") + heure(versement.creeLe.toLocalTime()) + suite});
}

QWidget *VersementsPage::_enregistre(const VersementEnregistre &versement) const
{
    const VersementLocal &ligneServeur = versement.versement;
    // Only the time is sure to appear. The other parts are added when present, so the joined
    // subtitle has no empty gaps: with a cashier and a reference but no shop it has three parts
    // and two separators.
    QStringList parties{heure(ligneServeur.creeLe().toLocalTime())};
    if (versement.caissier)
        parties << QStringLiteral("Caissier : ") + *versement.caissier;
    if (versement.magasin)
        parties << *versement.magasin;
    // An absent reference and an empty one are treated alike: value_or turns the first into the
    // second and the test drops both. The reason below follows the same rule.
    if (const QString reference = ligneServeur.reference().value_or(QString()); !reference.isEmpty())
        parties << QStringLiteral("Réf. ") + reference;
    if (const QString motif = ligneServeur.motif().value_or(QString()); !motif.isEmpty())
        parties << motif;
    return ligne(QStringLiteral("versement"),
                 {.icone = icones::Forme::recu,
                  .couleurIcone = QColor(couleurs::marine),
                  .titre = _monnaie.formater(ligneServeur.montantMineur()) + QStringLiteral(" → ") + versement.destination,
                  .sousTitre = parties.join(QStringLiteral(" · "))});
}

void VersementsPage::_nouveau()
{
    // The form may call back after this page is destroyed. The guarded pointer is null by then and
    // the reload is skipped, where a captured this would dangle.
    const QPointer<VersementsPage> liste(this);
    NavigationGlobale::empiler(new NouveauVersementPage(_session, [liste] {
        if (liste)
            liste->recharger();
    }));
}
