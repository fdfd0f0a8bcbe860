#include "ui/utilisateurs/utilisateurs_page.h"

#include "data/app_database.h"
#include "ui/groupes/chevron_ligne.h"
#include "ui/compte/ligne_compte.h"
#include "src/widgets/ecran_vide.h"
#include "ui/gestion/avec_attente.h"
#include "src/widgets/icones.h"
#include "src/widgets/navigation_globale.h"
#include "src/theme/orvantis_theme.h"
#include "src/widgets/page_titree.h"
#include "ui/referentiels/bouton_flottant.h"
#include "ui/referentiels/lignes_referentiels.h"
#include "session/session_controller.h"
#include "ui/utilisateurs/utilisateur_form_page.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The account's state: a person on a pale disc, green when active, red otherwise.
QPixmap disqueEtat(bool actif)
{
    constexpr int taille = 36;
    QPixmap disque(taille, taille);
    disque.fill(Qt::transparent);
    QPainter peintre(&disque);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(QColor(actif ? 0xFFE8F5EC : 0xFFFBE9EB));
    peintre.drawEllipse(0, 0, taille, taille);
    const QPixmap icone = icones::dessin(actif ? icones::Forme::badge : icones::Forme::bloque, 20,
                                         QColor(actif ? couleurs::vert : couleurs::rouge));
    peintre.drawPixmap((taille - 20) / 2, (taille - 20) / 2, icone);
    return disque;
}

} // namespace

UtilisateursPage::UtilisateursPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("utilisateurs"));
    auto *page = new PageTitree(QStringLiteral("Utilisateurs"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    _liste = new AvecAttente(session, [this](const QSet<QString> &enAttente) { return _construire(enAttente); });
    page->contenu()->addWidget(_liste);
    auto *ajout = new BoutonFlottant(icones::Forme::ajout, QStringLiteral("Nouvel utilisateur"), this);
    ajout->setObjectName(QStringLiteral("nouveau"));
    connect(ajout, &QToolButton::clicked, this,
            [this] { NavigationGlobale::empiler(new UtilisateurFormPage(_session)); });

    if (AppDatabase *db = session.db()) {
        const auto &comptes = db->utilisateursLocaux();
        _surveillanceComptes = db->surveiller(comptes, {.ordre = {comptes.name().croissant()}},
                                              [this](const std::vector<UtilisateurLocal> &utilisateurs) {
                                                  _utilisateurs = utilisateurs;
                                                  _liste->reconstruire();
                                              });
        _surveillanceGroupes = db->surveiller(db->groupesLocaux(), {}, [this](const std::vector<GroupeLocal> &groupes) {
            _nomsGroupes.clear();
            for (const GroupeLocal &groupe : groupes)
                _nomsGroupes.insert(groupe.uuid(), groupe.name());
            _liste->reconstruire();
        });
    }
}

UtilisateursPage::~UtilisateursPage() = default;

QWidget *UtilisateursPage::_construire(const QSet<QString> &enAttente)
{
    if (_utilisateurs.empty())
        return ecranVide(QStringLiteral("Aucun utilisateur visible."));
    std::vector<QWidget *> lignes;
    for (const UtilisateurLocal &compte : _utilisateurs) {
        const bool actif = compte.statut() == texteDe(UtilisateurLocalStatut::ac);
        const QString groupe = _nomsGroupes.value(compte.groupUuid().value_or(QString()), QStringLiteral("sans groupe"));
        QString sousTitre = compte.username() + QStringLiteral("  -  ") + groupe;
        if (!actif)
            sousTitre += QStringLiteral("  -  désactivé");
        auto *ligne = lignes_referentiels::ligne(disqueEtat(actif), compte.name(), sousTitre, true,
                                                 enAttente.contains(compte.uuid()));
        ligne->ajouterFin(chevronLigne());
        connect(ligne, &LigneCompte::clicked, this, [this, uuid = compte.uuid()] {
            NavigationGlobale::empiler(new UtilisateurFormPage(_session, uuid));
        });
        lignes.push_back(ligne);
    }
    return lignes_referentiels::liste(lignes);
}
