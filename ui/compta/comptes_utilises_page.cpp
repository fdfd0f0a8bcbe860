/*
 * Lists the accounting roles with their accounts, fed by a watched query. charger subscribes once,
 * the callback stores the roles in _roles and rebuilds, and construireCorps draws a row for each.
 * _modifier only sends the new number to the service and leaves _roles alone, so a row changes
 * when the query calls back.
 */
#include "ui/compta/comptes_utilises_page.h"

#include "compta/compta_service.h"
#include "data/requete_surveillee.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "ui/commun/dialogue_caisse.h"
#include "ui/compta/compta_de.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/executer.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

ComptesUtilisesPage::ComptesUtilisesPage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Comptes utilisés"), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("comptesUtilises"));
    page()->placerSousTitre(new BandeauSynchro(session));
}

// Defined here because unique_ptr needs the complete RequeteSurveillee to destroy it, and the
// header only declares that class.
ComptesUtilisesPage::~ComptesUtilisesPage() = default;

QCoro::Task<> ComptesUtilisesPage::charger()
{
    // Keeps a single subscription even if the page is loaded again.
    if (!_surveillance)
        _surveillance = comptaDe(_session).observerRoles([this](const std::vector<RoleCompte> &roles) {
            _roles = roles;
            // Roles received before the page is loaded are only stored; the first build will draw
            // them.
            if (estChargee())
                reconstruire();
        });
    co_return;
}

QWidget *ComptesUtilisesPage::construireCorps()
{
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("roles"));
    auto *disposition = new QVBoxLayout(liste);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    for (const RoleCompte &role : _roles) {
        // Separators go between rows, so none comes above the first.
        if (disposition->count() > 0)
            disposition->addWidget(separateur());
        auto *ligne = new LigneCompte(QPixmap(), role.libelle,
                                      role.personnalise ? QStringLiteral("Personnalisé")
                                                        : QStringLiteral("Par défaut (OHADA)"));
        ligne->setObjectName(QStringLiteral("role-") + role.cle);
        ligne->icone()->hide();
        auto *compte = new QLabel(role.compte);
        compte->setObjectName(QStringLiteral("compte"));
        compte->setTextFormat(Qt::PlainText);
        compte->setStyleSheet(QStringLiteral("font-weight: bold;"));
        ligne->ajouterFin(compte);
        // The role is copied into the handler: a new result replaces the content of _roles, and a
        // reference into it would dangle.
        connect(ligne, &LigneCompte::clicked, this, [this, role] { _modifier(role); });
        disposition->addWidget(ligne);
    }
    return liste;
}

void ComptesUtilisesPage::_modifier(const RoleCompte &role)
{
    // The dialog suspends the action while the page may close, hence the guarded pointer. The role
    // is copied too, as the row that supplied it can be rebuilt meanwhile.
    lancerAction(this, [page = QPointer<ComptesUtilisesPage>(this), role]() -> QCoro::Task<> {
        const DialogueCaisse::Question question{.nom = QStringLiteral("dialogueCompte"),
                                                .titre = role.libelle,
                                                .libelle = QStringLiteral("Numéro de compte"),
                                                .confirmation = QStringLiteral("Enregistrer"),
                                                .texte = role.compte,
                                                .montant = false};
        const std::optional<QString> texte = co_await DialogueCaisse::demander(page, question);
        // Without a text, or once the page has gone, nothing is saved.
        if (!texte || !page)
            co_return;
        const QString cle = role.cle;
        const QString saisi = *texte;
        executer(page, page->_session, [&] { comptaDe(page->_session).configurerCompte(cle, saisi); },
                 QStringLiteral("Compte enregistré."));
    });
}
