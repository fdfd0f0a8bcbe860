/*
 * Test screen for the HR pages: it sets the rights and currency of the session, writes employees
 * and pay terms directly into the local tables, and opens the detail or form page on them. Opening
 * a page waits for its named body, after which the reading helpers look only at the page on top.
 * Rows that a page should show from the start are therefore inserted before it is opened.
 */
#include "tests/ui/rh/ecran_rh.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/rh/employe_detail_page.h"
#include "ui/rh/employe_form_page.h"
#include "ui/rh/rh_de.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

const QStringList EcranRh::tousLesDroits = {droits::rh_employes_view,   droits::rh_employes_manage,
                                            droits::rh_employes_supprimer, droits::rh_paie_manage,
                                            droits::rh_conges_manage,   droits::rh_presences_manage};

EcranRh::EcranRh(const QStringList &droits)
{
    // Rights already in the table go first, so that a test asking for one right does not run with
    // more.
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
    // This shop name is also the first line of the payslip's text form.
    baseEnXof(QStringLiteral("Boutique Awa"));
}

RhService &EcranRh::service()
{
    return rhDe(banc.controleur());
}

void EcranRh::employe(const char *uuid, const char *nom, EmployesLocauxCompanion autres)
{
    // Written to the table directly, without going through the service, so a test's setup adds
    // nothing to the operations it later counts.
    db().inserer(db().employesLocaux(),
                 EmployesLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom), std::move(autres)));
}

void EcranRh::remuneration(const char *uuid, const char *employe, RemunerationsLocalesCompanion autres)
{
    db().inserer(db().remunerationsLocales(), RemunerationsLocalesCompanion::insert(
                                                  QString::fromUtf8(uuid), QString::fromUtf8(employe), std::move(autres)));
}

std::vector<RemunerationLocale> EcranRh::remunerations()
{
    return db().selectionner(db().remunerationsLocales());
}

void EcranRh::ouvrirDetail(const char *uuid)
{
    // An empty page goes underneath, so that the page under test has something to return to when
    // it closes.
    afficher(new QWidget);
    NavigationGlobale::empiler(new EmployeDetailPage(banc.controleur(), QString::fromUtf8(uuid)));
    BancSession::attendreQue([&] { return sommet()->findChild<QWidget *>(QStringLiteral("fiche")) != nullptr; });
}

// With a uuid the form edits that employee; with nullopt it opens as a new one.
void EcranRh::ouvrirFormulaire(std::optional<QString> uuid)
{
    afficher(new QWidget);
    NavigationGlobale::empiler(new EmployeFormPage(banc.controleur(), std::move(uuid)));
    BancSession::attendreQue([&] { return sommet()->findChild<QWidget *>(QStringLiteral("formulaire")) != nullptr; });
}

QStringList EcranRh::textes(const char *nom) const
{
    QStringList resultat;
    for (QLabel *label : sommet()->findChildren<QLabel *>(QLatin1StringView(nom)))
        resultat << label->text();
    return resultat;
}

QString EcranRh::titrePage() const
{
    // Looks inside the title bar only, so a label called "titre" elsewhere on the page cannot be
    // picked up. The bar must exist, since the result is used unchecked.
    return trouver<QWidget>(QStringLiteral("barreTitre"))->findChild<QLabel *>(QStringLiteral("titre"))->text();
}

void EcranRh::remplacer(ChampTexte *champ, const QString &texte)
{
    // ASSERT_NE returns from this function only: on a missing field the test is marked failed but
    // its caller carries on.
    ASSERT_NE(champ, nullptr);
    // Typed at once: QTest types no letter outside ASCII.
    champ->champ()->setText(texte);
}

QPushButton *EcranRh::bouton(const char *nom) const
{
    return trouver<QPushButton>(QString::fromUtf8(nom));
}
