#include "ui/groupes/groupes_page.h"

#include "data/app_database.h"
#include "ui/groupes/chevron_ligne.h"
#include "gestion/codes_groupe.h"
#include "ui/compte/ligne_compte.h"
#include "src/widgets/ecran_vide.h"
#include "ui/gestion/avec_attente.h"
#include "ui/groupes/groupe_form_page.h"
#include "src/widgets/icones.h"
#include "src/widgets/navigation_globale.h"
#include "src/theme/orvantis_theme.h"
#include "src/widgets/page_titree.h"
#include "ui/referentiels/bouton_flottant.h"
#include "ui/referentiels/lignes_referentiels.h"
#include "session/session_controller.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QString sousTitre(const GroupeLocal &groupe)
{
    const qsizetype droits = codesDuGroupe(groupe).size();
    if (groupe.systeme())
        return QStringLiteral("Groupe système - %1 droits (non modifiable)").arg(droits);
    QString texte = QStringLiteral("%1 droit(s)").arg(droits);
    if (groupe.description())
        texte += QStringLiteral(" - ") + *groupe.description();
    return texte;
}

} // namespace

GroupesPage::GroupesPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("groupes"));
    auto *page = new PageTitree(QStringLiteral("Groupes de droits"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    _liste = new AvecAttente(session, [this](const QSet<QString> &enAttente) { return _construire(enAttente); });
    page->contenu()->addWidget(_liste);
    auto *ajout = new BoutonFlottant(icones::Forme::ajout, QStringLiteral("Nouveau groupe"), this);
    ajout->setObjectName(QStringLiteral("nouveau"));
    connect(ajout, &QToolButton::clicked, this,
            [this] { NavigationGlobale::empiler(new GroupeFormPage(_session)); });

    if (AppDatabase *db = session.db()) {
        const auto &table = db->groupesLocaux();
        _surveillance = db->surveiller(table, {.ordre = {table.name().croissant()}},
                                       [this](const std::vector<GroupeLocal> &groupes) {
                                           _groupes = groupes;
                                           _liste->reconstruire();
                                       });
    }
}

GroupesPage::~GroupesPage() = default;

QWidget *GroupesPage::_construire(const QSet<QString> &enAttente)
{
    if (_groupes.empty())
        return ecranVide(QStringLiteral("Aucun groupe visible."));
    std::vector<QWidget *> lignes;
    for (const GroupeLocal &groupe : _groupes) {
        const auto forme = groupe.systeme() ? icones::Forme::cadenas : icones::Forme::badge;
        auto *ligne = lignes_referentiels::ligne(icones::dessin(forme, 24, QColor(couleurs::marine)), groupe.name(),
                                                 sousTitre(groupe), true, enAttente.contains(groupe.uuid()));
        ligne->ajouterFin(chevronLigne());
        connect(ligne, &LigneCompte::clicked, this, [this, uuid = groupe.uuid()] {
            NavigationGlobale::empiler(new GroupeFormPage(_session, uuid));
        });
        lignes.push_back(ligne);
    }
    return lignes_referentiels::liste(lignes);
}
