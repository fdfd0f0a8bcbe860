/*
 * Lists the closed till sessions and opens the correction page of the one clicked. Each show event
 * reads the sessions into _sessions, then has the AvecMonnaie child rebuild, which calls
 * _construire with the currency to make the rows. The rows come from _sessions alone, so the read
 * has to come before the rebuild.
 */
#include "ui/caisse/sessions_fermees.h"

#include "socle/widgets/action_page.h"
#include "caisse/caisse_service.h"
#include "ui/commun/ligne_compte.h"
#include "ui/caisse/correction_cloture_session_page.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/caisse/icones_corrections.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/lignes_referentiels.h"
#include "session/services_societe.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/caisse/textes_historique_cloture.h"
#include "socle/base/traduction.h"

#include <QLabel>
#include <QVBoxLayout>

// The builder given to AvecMonnaie may be called before the page has read anything; _construire
// allows for it by testing the optional first.
SessionsFermees::SessionsFermees(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _liste(new AvecMonnaie(session, [this](const Monnaie &monnaie) { return _construire(monnaie); }))
{
    setObjectName(QStringLiteral("sessionsFermees"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_liste);
    // The rows keep their height; the tab's room is left below them.
    disposition->addStretch();
}

void SessionsFermees::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // Signed out under the page: there is nothing left to read.
    ServicesSociete *services = _session.services();
    if (!services)
        return;
    // If the read throws, the assignment is not reached and _sessions keeps the list of an earlier
    // show.
    reussir(this, [&] { _sessions = services->caisse.sessionsFermees(); });
    _liste->reconstruire();
}

QWidget *SessionsFermees::_construire(const Monnaie &monnaie)
{
    // Not read yet and read but empty give the same message.
    if (!_sessions || _sessions->empty())
        return ecranVide(traduction::tr(QStringLiteral("Aucune session fermée sur cet appareil.")));
    std::vector<QWidget *> lignes;
    for (const SessionCaisseLocale &session : *_sessions) {
        const QString titre = dateCloture(session.fermeeLe()) + QStringLiteral(" · ") + session.magasinCode();
        // An amount the session does not hold is shown as zero, so that both labels carry a
        // figure.
        const QString sousTitre = traduction::tr(QStringLiteral("Déclaré")) + QLatin1Char(' ')
                                  + monnaie.formater(session.declareMineur().value_or(0)) + QStringLiteral(" · ")
                                  + traduction::tr(QStringLiteral("Écart")) + QLatin1Char(' ')
                                  + monnaie.formater(session.ecartMineur().value_or(0));
        auto *ligne = new LigneCompte(
            icones_corrections::dessin(icones_corrections::Forme::verification, 24, QColor(couleurs::marine)), titre,
            sousTitre);
        ligne->setObjectName(QStringLiteral("session"));
        auto *chevron = new QLabel;
        chevron->setPixmap(icones::dessin(icones::Forme::fleche, 20, QColor(couleurs::gris)));
        ligne->ajouterFin(chevron);
        // The identifier is copied into the handler: the loop variable refers into _sessions,
        // which the next show replaces, while a click can come at any time after.
        connect(ligne, &LigneCompte::clicked, this, [this, uuid = session.uuid()] {
            NavigationGlobale::empiler(new CorrectionClotureSessionPage(_session, uuid));
        });
        lignes.push_back(ligne);
    }
    return lignes_referentiels::liste(lignes);
}
