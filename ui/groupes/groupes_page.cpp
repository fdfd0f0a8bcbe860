/*
 * Lists the groups of rights from the local table and opens a form for one of them or for a new
 * one. The constructor registers the add button and the row builder, then follows the table, which
 * fills _groupes; _lignes turns that vector into widgets and marks the groups whose uuid is in the
 * waiting set.
 */
#include "ui/groupes/groupes_page.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "ui/commun/chevron_ligne.h"
#include "gestion/codes_groupe.h"
#include "ui/commun/ligne_compte.h"
#include "ui/groupes/groupe_form_page.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/lignes_referentiels.h"
#include "session/session_controller.h"

#include <QLabel>

namespace {

// Builds the line under a group's name. A system group with 42 codes gives "Groupe système - 42
// droits (non modifiable)", and its description is left out; for the others the description
// follows the count when there is one.
QString sousTitre(const GroupeLocal &groupe)
{
    const qsizetype droits = codesDuGroupe(groupe).size();
    if (groupe.systeme())
        return QStringLiteral("Groupe système - %1 droits (non modifiable)").arg(droits);
    QString texte = FormatFr::nombre(droits, QStringLiteral("droit"));
    if (groupe.description())
        texte += QStringLiteral(" - ") + *groupe.description();
    return texte;
}

} // namespace

GroupesPage::GroupesPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("groupes"), QStringLiteral("Groupes de droits"),
                QStringLiteral("Aucun groupe visible."), parent)
    , _session(session)
{
    definirAjout(icones::Forme::ajout, QStringLiteral("Nouveau groupe"),
                 [this] { NavigationGlobale::empiler(new GroupeFormPage(_session)); });
    listerLignes([this](const QSet<QString> &enAttente) { return _lignes(enAttente); });
    // Without an open database nothing is followed, and _groupes stays empty.
    if (AppDatabase *db = session.db())
        suivre(*db, db->groupesLocaux(), {.ordre = {db->groupesLocaux().name().croissant()}}, _groupes);
    montrerSansCharger();
}

GroupesPage::~GroupesPage() = default;

std::vector<QWidget *> GroupesPage::_lignes(const QSet<QString> &enAttente)
{
    std::vector<QWidget *> lignes;
    for (const GroupeLocal &groupe : _groupes) {
        const auto forme = groupe.systeme() ? icones::Forme::cadenas : icones::Forme::badge;
        auto *ligne = lignes_referentiels::ligne(icones::dessin(forme, 24, QColor(couleurs::marine)), groupe.name(),
                                                 sousTitre(groupe), true, enAttente.contains(groupe.uuid()));
        ligne->ajouterFin(chevronLigne());
        // The uuid is captured by copy, since groupe refers to an element of _groupes, which later
        // results may replace.
        connect(ligne, &LigneCompte::clicked, this, [this, uuid = groupe.uuid()] {
            NavigationGlobale::empiler(new GroupeFormPage(_session, uuid));
        });
        lignes.push_back(ligne);
    }
    return lignes;
}
