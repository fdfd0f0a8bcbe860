/*
 * Drives the labels page and its model editor the way a user does, for the tests built on this
 * fixture. The constructor fills the database, ouvrir shows the page and waits for it to load, and
 * the other methods click, type or read widgets found by object name. The page rebuilds its
 * widgets when the model changes, so they are looked up again at each call instead of being kept.
 */
#include "tests/ui/etiquettes/ecran_etiquettes.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "ui/etiquettes/etiquettes_page.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

EcranEtiquettes::EcranEtiquettes()
    : EcranGestion({droits::products_view})
{
    baseEnXof();
    const auto produit = [this](const char *uuid, const char *libelle, ProduitsLocauxCompanion autres) {
        db().inserer(db().produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle), autres));
    };
    // Inserted out of alphabetical order, so a list sorted by name cannot come from the insertion
    // order. Amounts are in minor units, which for XOF are whole francs: 3500 shows as 3 500 F
    // CFA.
    produit("p-sel", "Sel fin", {.codebarre = QStringLiteral("77"), .prixVenteMineur = 250});
    produit("p-riz", "Riz 5 kg", {.codebarre = QStringLiteral("6001234567899"), .prixVenteMineur = 3500});
    produit("p-savon", "Savon", {.prixVenteMineur = 500});
    produit("p-ancien", "Ancien", {.codebarre = QStringLiteral("11"), .statut = QStringLiteral("in")});
}

void EcranEtiquettes::ouvrir(const QStringList &preselection)
{
    afficher(new EtiquettesPage(banc.controleur(), preselection));
    // The model picker is the sign that loading is over.
    ASSERT_NE(attendu<QComboBox>(QStringLiteral("modele")), nullptr);
}

EtiquettesService EcranEtiquettes::service()
{
    return EtiquettesService(db());
}

QString EcranEtiquettes::titre() const
{
    return trouver<QLabel>(QStringLiteral("titre"))->text();
}

QString EcranEtiquettes::resume() const
{
    return trouver<QLabel>(QStringLiteral("resume"))->text();
}

QStringList EcranEtiquettes::produitsMontres() const
{
    QStringList uuids;
    if (auto *liste = trouver<QWidget>(QStringLiteral("listeProduits"))) {
        // Only the rows themselves, not the widgets inside them. The prefix is 8 characters long,
        // so "produit-p-riz" gives "p-riz".
        for (QWidget *ligne : liste->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (ligne->objectName().startsWith(QStringLiteral("produit-")))
                uuids.append(ligne->objectName().mid(8));
        }
    }
    return uuids;
}

// Also 0 when the row is not shown, for example filtered out by a search, and -1 when the product
// is ticked but its count is hidden.
int EcranEtiquettes::quantite(const QString &uuid) const
{
    auto *ligne = trouver<QWidget>(QStringLiteral("produit-") + uuid);
    if (!ligne || !ligne->findChild<QCheckBox *>(QStringLiteral("coche"))->isChecked())
        return 0;
    auto *nombre = ligne->findChild<QLabel *>(QStringLiteral("quantite"));
    return nombre->isVisibleTo(ligne) ? nombre->text().toInt() : -1;
}

void EcranEtiquettes::cliquer(const QString &nom)
{
    auto *bouton = attendu<QAbstractButton>(nom);
    ASSERT_NE(bouton, nullptr) << nom.toStdString();
    ASSERT_TRUE(attendreCliquable(bouton));
    QTest::mouseClick(bouton, Qt::LeftButton);
}

void EcranEtiquettes::cliquerSurProduit(const QString &uuid, const QString &bouton)
{
    auto *ligne = trouver<QWidget>(QStringLiteral("produit-") + uuid);
    ASSERT_NE(ligne, nullptr) << uuid.toStdString();
    // The search starts from the row because each row names its buttons alike, such as "plus" and
    // "moins".
    QTest::mouseClick(ligne->findChild<QAbstractButton *>(bouton), Qt::LeftButton);
}

void EcranEtiquettes::rechercher(const QString &texte)
{
    auto *champ = trouver<QLineEdit>(QStringLiteral("recherche"));
    // Clears the field with real key events, so an empty text simply empties the search.
    champ->selectAll();
    QTest::keyClick(champ, Qt::Key_Backspace);
    QTest::keyClicks(champ, texte);
}

QComboBox *EcranEtiquettes::modeles() const
{
    return trouver<QComboBox>(QStringLiteral("modele"));
}

void EcranEtiquettes::choisirModele(const QString &nom)
{
    QComboBox *liste = modeles();
    const int index = liste->findText(nom);
    ASSERT_GE(index, 0) << nom.toStdString();
    liste->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so it is
    // emitted by hand. This also works when the model is already the current one.
    Q_EMIT liste->activated(index);
    // The choice is done once a new picker has replaced this one; the old pointer is only
    // compared, as its widget may be deleted by then.
    ASSERT_TRUE(BancSession::attendreQue([&] { return modeles() && modeles() != liste; }));
}

void EcranEtiquettes::saisir(const QString &champ, const QString &texte)
{
    QLineEdit *ligne = trouver<ChampTexte>(champ)->champ();
    ligne->selectAll();
    QTest::keyClick(ligne, Qt::Key_Backspace);
    QTest::keyClicks(ligne, texte);
}

bool EcranEtiquettes::auSommet(const QString &nom) const
{
    return BancSession::attendreQue([&] { return sommet() && sommet()->objectName() == nom; });
}
