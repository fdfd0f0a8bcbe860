/*
 * Supplies what tests of the project screens share: a session with chosen rights and two known
 * users, rows written straight into the local tables, and readers for both the database and the
 * widgets on show. A test builds the object, inserts its projects, tasks and movements, acts on
 * the screen or through the service, then reads back the tables or the visible lines.
 */
#include "tests/ui/projets/ecran_projets.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/projets/projets_de.h"

#include <QDate>
#include <QLabel>
#include <QRegularExpression>

// Rights on projects, their finances and tasks, deletion included. The constructor takes any list,
// so a test can give fewer.
const QStringList EcranProjets::tousLesDroits = {droits::projets_view,          droits::projets_manage,
                                                 droits::projets_finances_manage, droits::projets_supprimer,
                                                 droits::taches_view,           droits::taches_manage,
                                                 droits::taches_supprimer};

EcranProjets::EcranProjets(const QStringList &droits)
    : EcranBiens(droits)
{
    // Sets who the current user is, then adds a second user, so that "me" and "someone else" are
    // distinct people in the tests.
    db().ecrireEtat(QStringLiteral("utilisateur_uuid"), QStringLiteral("u-moi"));
    db().ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Awa"));
    db().inserer(db().utilisateursLocaux(),
                 UtilisateursLocauxCompanion::insert(QStringLiteral("u-2"), QStringLiteral("Koffi"),
                                                     QStringLiteral("koffi"), {}));
}

ProjetsService &EcranProjets::service()
{
    return projetsDe(banc.controleur());
}

void EcranProjets::projet(const char *uuid, const char *nom, ProjetsLocauxCompanion autres)
{
    db().inserer(db().projetsLocaux(),
                 ProjetsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom), std::move(autres)));
}

void EcranProjets::tache(const char *uuid, const char *titre, TachesLocalesCompanion autres)
{
    db().inserer(db().tachesLocales(),
                 TachesLocalesCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(titre), std::move(autres)));
}

// The label and date are the same for each movement; only the project, type and amount vary, so
// tests should tell rows apart by these.
void EcranProjets::mouvement(const char *uuid, const char *projetUuid, const char *type, qint64 montant)
{
    db().inserer(db().projetMouvementsLocaux(),
                 ProjetMouvementsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(projetUuid),
                                                         QString::fromUtf8(type), QStringLiteral("Ciment"), montant,
                                                         QStringLiteral("2026-03-01")));
}

// Reads the table again at each call, so call it after the action under test and not before. No
// order is asked for.
std::vector<TacheLocale> EcranProjets::taches()
{
    return db().selectionner(db().tachesLocales());
}

std::vector<ProjetLocal> EcranProjets::projets()
{
    return db().selectionner(db().projetsLocaux());
}

std::vector<LigneCompte *> EcranProjets::lignesDe(const char *prefixe) const
{
    std::vector<LigneCompte *> lignes;
    // The prefix becomes part of a regular expression anchored at the start of the object name, so
    // characters such as "." or "(" keep their special meaning. Results follow the widget tree,
    // which need not be the order on screen, and the pointers still belong to that tree.
    for (LigneCompte *ligne :
         sommet()->findChildren<LigneCompte *>(QRegularExpression(QStringLiteral("^") + QString::fromUtf8(prefixe)))) {
        // isVisibleTo ignores whether the top widget itself is shown: a line is left out only if
        // it, or a parent below the top, is hidden.
        if (ligne->isVisibleTo(sommet()))
            lignes.push_back(ligne);
    }
    return lignes;
}

QString EcranProjets::vide() const
{
    // Several screens in the tree can hold a label of this name, so the first one not hidden is
    // taken; an empty string means there is none.
    for (QLabel *label : sommet()->findChildren<QLabel *>(QStringLiteral("ecranVide"))) {
        if (label->isVisibleTo(sommet()))
            return label->text();
    }
    return {};
}

bool EcranProjets::visible(const char *nom) const
{
    auto *element = trouver<QWidget>(QString::fromUtf8(nom));
    // A widget that was never created counts as not visible, so a false result does not tell
    // absent from hidden.
    return element && element->isVisibleTo(sommet());
}

// Counts from today so that late or upcoming dates stay so whenever the tests run: on 2026-03-01,
// jour(-1) gives "2026-02-28".
QString EcranProjets::jour(int decalage)
{
    return QDate::currentDate().addDays(decalage).toString(Qt::ISODate);
}
