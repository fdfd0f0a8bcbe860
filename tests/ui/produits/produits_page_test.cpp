#include "../gestion/ecran_gestion.h"

#include "app_database.h"
#include "compte/interrupteur.h"
#include "devises_essai.h"
#include "gestion_service.h"
#include "produits/liste_produits.h"
#include "produits/produits_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Ligne
{
    QString titre;
    QString sousTitre;
    bool barre;
    bool enAttente;

    bool operator==(const Ligne &) const = default;
    friend void PrintTo(const Ligne &l, std::ostream *flux)
    {
        *flux << l.titre.toStdString() << " | " << l.sousTitre.toStdString() << (l.barre ? " barre" : "")
              << (l.enAttente ? " en attente" : "");
    }
};

struct EcranProduits : EcranGestion
{
    EcranProduits()
        : EcranGestion({QStringLiteral("products.edit")})
    {
        db().insererOuMettreAJour(db().devisesLocales(), eur);
        db().mettreAJour(db().societesLocales(), SocietesLocalesCompanion{.deviseBase = QStringLiteral("EUR")},
                         Condition{QStringLiteral("1"), {}});
    }
    void produit(const char *uuid, const char *libelle, ProduitsLocauxCompanion autres = {})
    {
        db().inserer(db().produitsLocaux(),
                     ProduitsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(libelle), std::move(autres)));
    }
    void ouvrir() { afficher(new ProduitsPage(banc.controleur())); }
    QListView *vue() const { return trouver<QListView>(QStringLiteral("liste")); }
    // The lines shown, top first; none while the empty text is shown.
    std::vector<Ligne> lignes() const
    {
        std::vector<Ligne> resultat;
        QListView *liste = vue();
        if (!liste || !liste->isVisible())
            return resultat;
        for (int i = 0; i < liste->model()->rowCount(); ++i) {
            const QModelIndex index = liste->model()->index(i, 0);
            resultat.push_back({index.data().toString(), index.data(ListeProduits::sousTitreRole).toString(),
                                index.data(Qt::FontRole).value<QFont>().strikeOut(),
                                index.data(ListeProduits::enAttenteRole).toBool()});
        }
        return resultat;
    }
    std::vector<QString> titres() const
    {
        std::vector<QString> resultat;
        for (const Ligne &ligne : lignes())
            resultat.push_back(ligne.titre);
        return resultat;
    }
    QString texteVide() const
    {
        auto *vide = trouver<QLabel>(QStringLiteral("ecranVide"));
        return vide && vide->isVisible() ? vide->text() : QString();
    }
    void chercher(const QString &texte)
    {
        QLineEdit *recherche = trouver<QLineEdit>(QStringLiteral("recherche"));
        recherche->selectAll();
        QTest::keyClick(recherche, Qt::Key_Backspace);
        // One key at a time, accented letters included, as a person types.
        for (const QChar lettre : texte) {
            if (lettre.unicode() < 0x80)
                QTest::keyClick(recherche, char(lettre.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, recherche, Qt::Key_unknown, QString(lettre), Qt::NoModifier);
        }
    }
    void basculerInactifs()
    {
        auto *bascule = trouver<Interrupteur>(QStringLiteral("inactifs"));
        QCoreApplication::processEvents();
        QTest::mouseClick(bascule, Qt::LeftButton);
    }
};

} // namespace

TEST(ProduitsPage, LesProduitsActifsParLibelleAvecPrixStockEtCodeBarre)
{
    EcranProduits ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.texteVide(), QStringLiteral("Aucun produit.\nCliquez sur + pour en ajouter."));
    EXPECT_EQ(ecran.trouver<QLineEdit>(QStringLiteral("recherche"))->placeholderText(),
              QStringLiteral("Rechercher un produit ou un code-barres"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("libelleInactifs"))->text(),
              QStringLiteral("Afficher les produits désactivés"));

    ecran.produit("p-2", "Sucre", {.prixVenteMineur = 150050, .stockMilli = 1500});
    ecran.produit("p-1", "Riz", {.codebarre = QStringLiteral("6130000000011"), .prixVenteMineur = 350, .stockMilli = 42000});
    ecran.produit("p-3", "Ancien sel", {.statut = QStringLiteral("in")});

    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 2; }));
    EXPECT_EQ(ecran.lignes(), (std::vector<Ligne>{
                                  {QStringLiteral("Riz"), QStringLiteral("3,50 €  -  stock 42  -  6130000000011"), false, false},
                                  {QStringLiteral("Sucre"), QString::fromUtf8("1\u202f500,50 €  -  stock 1,5"), false, false},
                              }));
    EXPECT_EQ(ecran.texteVide(), QString());

    // The inactive product shows, struck through, once asked for.
    ecran.basculerInactifs();
    EXPECT_TRUE(ecran.trouver<Interrupteur>(QStringLiteral("inactifs"))->isChecked());
    ASSERT_EQ(ecran.lignes().size(), 3u);
    EXPECT_EQ(ecran.lignes()[0], (Ligne{QStringLiteral("Ancien sel"), QStringLiteral("0,00 €  -  stock 0"), true, false}));
    ecran.basculerInactifs();
    EXPECT_EQ(ecran.titres(), (std::vector<QString>{QStringLiteral("Riz"), QStringLiteral("Sucre")}));
}

TEST(ProduitsPage, LaRechercheLitLeLibelleEtLeCodeBarreSansCasse)
{
    EcranProduits ecran;
    ecran.produit("p-1", "Café moulu", {.codebarre = QStringLiteral("6130000000011")});
    ecran.produit("p-2", "Crème fraîche", {.codebarre = QStringLiteral("3017620422003")});
    ecran.produit("p-3", "Sucre CAFÉ", {});
    ecran.produit("p-4", "Café vert", {.statut = QStringLiteral("in")});
    ecran.ouvrir();

    struct Cas
    {
        const char *nom;
        QString recherche;
        std::vector<QString> attendus;
    };
    const Cas cas[] = {
        {"majuscules et accents", QStringLiteral("  CAFÉ "), {QStringLiteral("Café moulu"), QStringLiteral("Sucre CAFÉ")}},
        // Typing on narrows the last result.
        {"une lettre de plus", QStringLiteral("café m"), {QStringLiteral("Café moulu")}},
        {"chiffres d'un code-barres seulement", QStringLiteral("76204"), {QStringLiteral("Crème fraîche")}},
        {"rien ne correspond", QStringLiteral("xyz"), {}},
        {"blancs seuls", QStringLiteral("   "),
         {QStringLiteral("Café moulu"), QStringLiteral("Crème fraîche"), QStringLiteral("Sucre CAFÉ")}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        ecran.chercher(c.recherche);
        EXPECT_EQ(ecran.titres(), c.attendus);
        EXPECT_EQ(ecran.texteVide().isEmpty(), !c.attendus.empty());
    }

    ecran.chercher(QStringLiteral("café"));
    ecran.basculerInactifs();
    EXPECT_EQ(ecran.titres(), (std::vector<QString>{QStringLiteral("Café moulu"), QStringLiteral("Café vert"),
                                                    QStringLiteral("Sucre CAFÉ")}));
}

TEST(ProduitsPage, LaPastilleSuitLaModificationJusquALaConfirmation)
{
    EcranProduits ecran;
    ecran.produit("11111111-1111-4111-8111-111111111111", "Riz");
    ecran.produit("22222222-2222-4222-8222-222222222222", "Sucre");
    ecran.ouvrir();
    ASSERT_EQ(ecran.lignes().size(), 2u);
    EXPECT_FALSE(ecran.lignes()[0].enAttente);

    ecran.gestion().modifierProduit(QStringLiteral("22222222-2222-4222-8222-222222222222"), {{"libelle", "Sucre roux"}});

    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 2 && ecran.lignes()[1].enAttente; }));
    EXPECT_EQ(ecran.lignes()[1].titre, QStringLiteral("Sucre roux"));
    EXPECT_FALSE(ecran.lignes()[0].enAttente);

    ecran.confirmerEnvoi();
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.lignes().empty() && !ecran.lignes()[1].enAttente; }));
    EXPECT_EQ(ecran.titres(), (std::vector<QString>{QStringLiteral("Riz"), QStringLiteral("Sucre roux")}));
}
