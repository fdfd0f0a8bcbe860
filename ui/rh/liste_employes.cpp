/*
 * Shows the employees held in _employes, filtered by the search field. The table subscription
 * refills _employes, and both a change in the table and a keystroke lead back to _lignes, which
 * filters and builds the rows again. Filtering works on the copy in memory, so typing runs no
 * query.
 */
#include "ui/rh/liste_employes.h"

#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/pastille.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/rh/employe_detail_page.h"
#include "ui/rh/rh_de.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int tailleAvatar = 40;
const QString separateur = QStringLiteral("  -  ");

// Joins the parts that are filled in, so a gap leaves no stray separator: number "M12", no job
// title and department "Ventes" give "M12  -  Ventes". With all three missing the result is empty.
QString sousTitre(const EmployeLocal &employe)
{
    QStringList parties;
    for (const std::optional<QString> &partie : {employe.matricule(), employe.fonction(), employe.departement()}) {
        if (partie && !partie->isEmpty())
            parties << *partie;
    }
    return parties.join(separateur);
}

} // namespace

ListeEmployes::ListeEmployes(SessionController &session, QWidget *parent)
    : ListeOnglet(session, QStringLiteral("employes"), QStringLiteral("Aucun employé. Ajoutez votre équipe avec le bouton +."),
                  parent)
    , _recherche(new QLineEdit)
{
    _recherche->setObjectName(QStringLiteral("recherche"));
    _recherche->setPlaceholderText(QStringLiteral("Nom, matricule ou fonction"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    ajouterAuDessus(_recherche);
    connect(_recherche, &QLineEdit::textChanged, this, [this] { actualiser(); });
    lister([this](const QSet<QString> &enAttente) { return _lignes(enAttente); });
    garder(rhDe(session).observerEmployes(tenir(_employes)));
}

ListeEmployes::~ListeEmployes() = default;

// Matches the text anywhere in the full name, number or job title, each tested separately: " COMPT
// " becomes "compt" and finds the job title "Comptable". Blank text keeps everyone. The
// department, though shown in the row, is not searched.
bool ListeEmployes::retenu(const EmployeLocal &employe, const QString &recherche)
{
    const QString requete = recherche.trimmed().toLower();
    if (requete.isEmpty())
        return true;
    return RhService::nomComplet(employe).toLower().contains(requete)
        || employe.matricule().value_or(QString()).toLower().contains(requete)
        || employe.fonction().value_or(QString()).toLower().contains(requete);
}

std::vector<QWidget *> ListeEmployes::_lignes(const QSet<QString> &enAttente)
{
    std::vector<QWidget *> lignes;
    for (const EmployeLocal &employe : _employes) {
        // enAttente holds uuids; a row is flagged when its employee's uuid is among them.
        if (retenu(employe, _recherche->text()))
            lignes.push_back(_ligne(employe, enAttente.contains(employe.uuid())));
    }
    return lignes;
}

LigneCompte *ListeEmployes::_ligne(const EmployeLocal &employe, bool enAttente)
{
    auto *ligne = lignes_referentiels::ligne(avatarEmploye(employe.nom(), employe.statut(), tailleAvatar),
                                             RhService::nomComplet(employe), sousTitre(employe), true, enAttente);
    // A QLabel guesses its format by default, so a name containing markup would be rendered as
    // rich text; plain text shows it as typed.
    ligne->titre()->setTextFormat(Qt::PlainText);
    ligne->ajouterFin(pastilleStatutEmploye(employe.statut()));
    // The uuid is copied for the click, since employe refers into a list that the subscription can
    // refill.
    const QString uuid = employe.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new EmployeDetailPage(session(), uuid)); });
    return ligne;
}
