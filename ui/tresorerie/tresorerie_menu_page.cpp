#include "ui/tresorerie/tresorerie_menu_page.h"

#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "session/session_controller.h"
#include "src/widgets/ecran_vide.h"
#include "ui/compte/ligne_compte.h"
#include "ui/tresorerie/coffres_banques_page.h"
#include "ui/tresorerie/operations_coffres_page.h"
#include "ui/tresorerie/operations_comptes_page.h"
#include "ui/tresorerie/versements_page.h"

#include <QVBoxLayout>

#include <stdexcept>

namespace {

const QStringList codesTresorerieGenerale = {droits::tresorerie_generale_view, droits::tresorerie_generale_gerer,
                                             droits::tresorerie_generale_coffres_creer,
                                             droits::tresorerie_generale_valider};

} // namespace

TresorerieMenuPage::TresorerieMenuPage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Dépenses et trésorerie"), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("tresorerieMenu"));
}

QCoro::Task<> TresorerieMenuPage::charger()
{
    AppDatabase *db = _session.db();
    if (!db)
        throw std::logic_error("aucune société ouverte");
    _droits = mesDroits(*db);
    co_return;
}

QWidget *TresorerieMenuPage::construireCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("entrees"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    SessionController &session = _session;
    if (autorise(codesTresorerieGenerale, _droits))
        disposition->addWidget(ligneVersPage(QStringLiteral("coffresBanques"), icones::Forme::cadenas,
                                             QStringLiteral("Coffres, guichets et banques"),
                                             QStringLiteral("Soldes, mouvements et opérations à valider (sans connexion)"),
                                             [&session] { return new CoffresBanquesPage(session); }));
    // The operation pages, for those who may operate or decide.
    if (autorise({droits::tresorerie_generale_gerer, droits::tresorerie_generale_coffres_creer,
                  droits::tresorerie_generale_coffres_modifier, droits::tresorerie_generale_valider},
                 _droits)) {
        disposition->addWidget(ligneVersPage(QStringLiteral("operationsCoffres"), icones::Forme::cadenas,
                                             QStringLiteral("Opérations de coffres"),
                                             QStringLiteral("Approvisionner, retirer, transférer, valider"),
                                             [&session] { return new OperationsCoffresPage(session); }));
        disposition->addWidget(ligneVersPage(QStringLiteral("operationsComptes"), icones::Forme::boutique,
                                             QStringLiteral("Caisse centrale et banques"),
                                             QStringLiteral("Dépôts, retraits et transferts des comptes"),
                                             [&session] { return new OperationsComptesPage(session); }));
    }
    if (autorise(codesTresorerieGenerale + QStringList{droits::versements_view, droits::versements_create}, _droits))
        disposition->addWidget(ligneVersPage(QStringLiteral("versements"), icones::Forme::recu,
                                             QStringLiteral("Versements de caisse"),
                                             QStringLiteral("Recettes versées au coffre ou en banque"),
                                             [&session] { return new VersementsPage(session); }));
    if (disposition->isEmpty())
        return ecranVide(QStringLiteral("Votre groupe de droits ne donne accès à aucune fonction de trésorerie."));
    return corps;
}
