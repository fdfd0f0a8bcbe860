/*
 * Shows the movements of one till place as a column of rows. charger takes the journal for the
 * nature and uuid given at construction, along with the base currency; construireCorps then turns
 * that copy into widgets, so it needs charger to have run first. Nothing here listens for later
 * changes: the rows show what the last charger read.
 */
#include "ui/tresorerie/mouvements_caisse_page.h"

#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "tresorerie/tresorerie_generale_service.h"
#include "ui/synchro/bandeau_synchro.h"
#include "ui/commun/pieces_tresorerie.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace pieces_tresorerie;

MouvementsCaissePage::MouvementsCaissePage(SessionController &session, QString nature, QString uuid,
                                           const QString &titre, QWidget *parent)
    : PageChargee(titre, parent)
    , _session(session)
    , _nature(std::move(nature))
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("mouvementsCaisse"));
    page()->placerSousTitre(new BandeauSynchro(session));
}

QCoro::Task<> MouvementsCaissePage::charger()
{
    _mouvements = service(_session).journal(_nature, _uuid);
    AppDatabase &db = *_session.db();
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    // Nothing is awaited above; this statement is what makes the function the coroutine its return
    // type calls for.
    co_return;
}

QWidget *MouvementsCaissePage::construireCorps()
{
    if (_mouvements.empty())
        return ecranVide(QStringLiteral("Aucun mouvement sur les 12 derniers mois."));
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("mouvements"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    for (size_t i = 0; i < _mouvements.size(); ++i) {
        // Separators go between rows only: three movements get two.
        if (i > 0)
            disposition->addWidget(separateur());
        disposition->addWidget(_mouvement(_mouvements[i]));
    }
    return corps;
}

QWidget *MouvementsCaissePage::_mouvement(const MouvementTresorerieLocal &mouvement) const
{
    // Any direction other than "entree" is drawn as money going out, with the minus sign and the
    // red icon.
    const bool entree = mouvement.sens() == QLatin1String("entree");
    QString sousTitre = libelleType(mouvement.type()) + QStringLiteral(" · ") + heure(mouvement.creeLe().toLocalTime());
    // A missing motive and an empty one are treated alike. The motive starts a second line and the
    // author is appended to whichever line comes last, so without a motive the author follows the
    // time.
    if (const QString motif = mouvement.motif().value_or(QString()); !motif.isEmpty())
        sousTitre += QLatin1Char('\n') + motif;
    if (const QString auteur = mouvement.auteurNom().value_or(QString()); !auteur.isEmpty())
        sousTitre += QStringLiteral(" · ") + auteur;
    // The balance is the one stored with the movement, not a sum made here, so a row stays right
    // without the movements before it.
    return ligne(QStringLiteral("mouvement"),
                 {.icone = entree ? icones::Forme::telecharger : icones::Forme::renvoyer,
                  .couleurIcone = QColor(entree ? couleurs::vertAJour : couleurs::rouge),
                  .titre = (entree ? QStringLiteral("+ ") : QStringLiteral("- ")) + _monnaie.formater(mouvement.montantMineur()),
                  .sousTitre = sousTitre,
                  .sousFin = QStringLiteral("Solde ") + _monnaie.formater(mouvement.soldeApresMineur()),
                  .titreGras = true});
}
