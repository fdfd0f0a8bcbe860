/*
 * Shared fixture for the loyalty screen tests: it fills the local tables, opens the loyalty page
 * and works its controls the way a user would. The constructor settles rights and base currency,
 * tests then insert rows straight into db(), and ouvrir() builds the page over that data. The
 * finders and programme() look at what is displayed, so they come after ouvrir().
 */
#include "tests/ui/fidelite/ecran_fidelite.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "ui/fidelite/fidelite_de.h"
#include "ui/fidelite/fidelite_page.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

// fidelite_paliers_view is not in this list; a test that needs it passes its own rights.
const QStringList EcranFidelite::tousLesDroits = {
    droits::fidelite_view, droits::fidelite_parametres, droits::fidelite_paliers_create,
    droits::fidelite_paliers_edit, droits::fidelite_paliers_delete};

EcranFidelite::EcranFidelite(const QStringList &droits)
{
    // Emptied before the grant, so that the session keeps the listed rights and none from the base
    // class setup.
    db().supprimerTout(db().droitsLocaux());
    accorder(droits);
    baseEnXof(QStringLiteral("Boutique Awa"));
}

FideliteService &EcranFidelite::service()
{
    return fideliteDe(banc.controleur());
}

void EcranFidelite::palier(const char *uuid, const char *libelle, qint64 seuil, const char *type,
                           std::optional<qint64> valeur, const char *statut, std::optional<QString> produit)
{
    db().inserer(db().paliersFideliteLocaux(),
                 PaliersFideliteLocauxCompanion::insert(
                     QString::fromUtf8(uuid), QString::fromUtf8(libelle), seuil, QString::fromUtf8(type),
                     {.valeur = valeur, .produitOffertUuid = std::move(produit), .statut = QString::fromUtf8(statut)}));
}

void EcranFidelite::produit(const char *uuid, const char *libelle, const char *statut)
{
    db().inserer(db().produitsLocaux(), ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid),
                                                                        QString::fromUtf8(libelle),
                                                                        {.statut = QString::fromUtf8(statut)}));
}

// A null code and an empty one are different rows here: std::nullopt leaves the column null, while
// "" stores an empty text.
void EcranFidelite::client(const char *uuid, const char *nom, std::optional<QString> code, qint64 points)
{
    db().inserer(db().clientsLocaux(),
                 ClientsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom),
                                                {.codeClient = std::move(code), .pointsFidelite = points}));
}

void EcranFidelite::recompense(const char *uuid, const char *client, const char *palier, const char *statut,
                               const char *obtenueLe)
{
    db().inserer(db().clientRecompensesLocales(),
                 ClientRecompensesLocalesCompanion::insert(
                     QString::fromUtf8(uuid), QString::fromUtf8(client), QString::fromUtf8(palier),
                     {.statut = QString::fromUtf8(statut), .dateObtention = QString::fromUtf8(obtenueLe)}));
}

void EcranFidelite::mouvement(const char *uuid, const char *client, qint64 points, qint64 apres, const char *type,
                              const char *le)
{
    // The balance before is derived from the other two: -30 points ending at 100 is stored as 130
    // before, 100 after.
    db().inserer(db().mouvementsPointsLocaux(),
                 MouvementsPointsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(client), points,
                                                         apres - points, apres, QString::fromUtf8(type),
                                                         {.creeLe = QString::fromUtf8(le)}));
}

std::vector<PalierFideliteLocal> EcranFidelite::paliers()
{
    const auto &paliers = db().paliersFideliteLocaux();
    // Sorted by threshold, so a test can index the result whatever order the rows were inserted
    // in.
    return db().selectionner(paliers, {.ordre = {paliers.seuilPoints().croissant()}});
}

void EcranFidelite::ouvrir(int onglet)
{
    auto *page = new FidelitePage(banc.controleur());
    afficher(page);
    page->onglets()->setCurrentIndex(onglet);
}

QWidget *EcranFidelite::programme()
{
    auto *onglet = trouver<QWidget>(QStringLiteral("programme"));
    // The form appears once the settings are read. The result of the wait is not checked: after a
    // timeout the tab is returned without its form.
    BancSession::attendreQue([&] { return onglet->findChild<QWidget *>(QStringLiteral("formulaire")) != nullptr; });
    return onglet;
}

void EcranFidelite::remplacer(ChampTexte *champ, const QString &texte)
{
    // A fatal assertion leaves this method alone; the calling test goes on.
    ASSERT_NE(champ, nullptr);
    retaper(champ->champ(), texte);
}

QPushButton *EcranFidelite::bouton(const char *nom) const
{
    // Null when the screen has no such button, which tests use to check that an action is not
    // offered.
    return trouver<QPushButton>(QString::fromUtf8(nom));
}

QDialog *EcranFidelite::formulaire()
{
    return dialogue("dialoguePalier");
}

QComboBox *EcranFidelite::liste(QDialog *dialogue, const char *nom)
{
    // The name belongs to the widget around the combo box, hence the second search inside it.
    return dialogue->findChild<QWidget *>(QLatin1StringView(nom))->findChild<QComboBox *>();
}

void EcranFidelite::choisir(QDialog *dialogue, const char *nom, const QString &texte)
{
    QComboBox *choix = liste(dialogue, nom);
    const int index = choix->findText(texte);
    // findText gives -1 for an absent entry; the text is printed to tell which one.
    ASSERT_GE(index, 0) << texte.toStdString();
    // Picked in the open list, as a user does: a choice even of the entry shown.
    choix->showPopup();
    QAbstractItemView *vue = choix->view();
    ASSERT_TRUE(BancSession::attendreQue([&] { return vue->isVisible(); }));
    // The rectangle is in viewport coordinates, so the click below goes to the viewport and not to
    // the view.
    const QRect rangee = vue->visualRect(choix->model()->index(index, 0));
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, rangee.center());
    BancSession::attendreQue([&] { return !vue->isVisible(); });
    ASSERT_EQ(choix->currentIndex(), index);
}
