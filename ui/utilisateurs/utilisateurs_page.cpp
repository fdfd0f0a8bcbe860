/*
 * Lists the user accounts held in the local tables and opens the form for one of them or for a new
 * one. Two watches feed the page: one fills the accounts, the other a table of group names by
 * uuid. The function handed to the base class builds the lines from both, and marks those whose
 * uuid is in the waiting set it receives.
 */
#include "ui/utilisateurs/utilisateurs_page.h"

#include "data/app_database.h"
#include "ui/commun/chevron_ligne.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/lignes_referentiels.h"
#include "session/session_controller.h"
#include "ui/utilisateurs/utilisateur_form_page.h"

#include <QLabel>
#include <QPainter>

namespace {

// The account's state: a person on a pale disc, green when active, red otherwise.
QPixmap disqueEtat(bool actif)
{
    constexpr int taille = 36;
    QPixmap disque(taille, taille);
    // A new pixmap starts with undefined content, so without this the corners outside the disc
    // could show stray pixels.
    disque.fill(Qt::transparent);
    QPainter peintre(&disque);
    peintre.setRenderHint(QPainter::Antialiasing);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(QColor(actif ? couleurs::fondActif : couleurs::fondInactif));
    peintre.drawEllipse(0, 0, taille, taille);
    const QPixmap icone = icones::dessin(actif ? icones::Forme::badge : icones::Forme::bloque, 20,
                                         QColor(actif ? couleurs::vert : couleurs::rouge));
    // Centres the 20 pixel icon in the 36 pixel disc: (36 - 20) / 2 leaves 8 pixels on each side.
    peintre.drawPixmap((taille - 20) / 2, (taille - 20) / 2, icone);
    return disque;
}

} // namespace

UtilisateursPage::UtilisateursPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("utilisateurs"), QStringLiteral("Utilisateurs"),
                QStringLiteral("Aucun utilisateur visible."), parent)
    , _session(session)
{
    definirAjout(icones::Forme::ajout, QStringLiteral("Nouvel utilisateur"),
                 [this] { NavigationGlobale::empiler(new UtilisateurFormPage(_session)); });
    listerLignes([this](const QSet<QString> &enAttente) { return _lignes(enAttente); });
    // With no database there is nothing to follow, and the page is shown with _utilisateurs left
    // empty.
    if (AppDatabase *db = session.db()) {
        suivre(*db, db->utilisateursLocaux(), {.ordre = {db->utilisateursLocaux().name().croissant()}},
               _utilisateurs);
        garder(db->surveiller(db->groupesLocaux(), {}, [this](const std::vector<GroupeLocal> &groupes) {
            // The names are rebuilt whole, so a removed group does not linger. The accounts
            // themselves have not changed at this point, so the lines must be refreshed explicitly
            // to show the new names.
            _nomsGroupes.clear();
            for (const GroupeLocal &groupe : groupes)
                _nomsGroupes.insert(groupe.uuid(), groupe.name());
            actualiser();
        }));
    }
    montrerSansCharger();
}

UtilisateursPage::~UtilisateursPage() = default;

std::vector<QWidget *> UtilisateursPage::_lignes(const QSet<QString> &enAttente)
{
    std::vector<QWidget *> lignes;
    for (const UtilisateurLocal &compte : _utilisateurs) {
        const bool actif = compte.statut() == texteDe(UtilisateurLocalStatut::ac);
        // A group that is not in the table, for instance because the groups have not been read
        // yet, shows as "sans groupe".
        const QString groupe = _nomsGroupes.value(compte.groupUuid().value_or(QString()), QStringLiteral("sans groupe"));
        QString sousTitre = compte.username() + QStringLiteral("  -  ") + groupe;
        if (!actif)
            sousTitre += QStringLiteral("  -  désactivé");
        auto *ligne = lignes_referentiels::ligne(disqueEtat(actif), compte.name(), sousTitre, true,
                                                 enAttente.contains(compte.uuid()));
        ligne->ajouterFin(chevronLigne());
        // The uuid is copied into the handler: compte refers to an element of _utilisateurs, which
        // may be refilled while the line is still on screen.
        connect(ligne, &LigneCompte::clicked, this, [this, uuid = compte.uuid()] {
            NavigationGlobale::empiler(new UtilisateurFormPage(_session, uuid));
        });
        lignes.push_back(ligne);
    }
    return lignes;
}
