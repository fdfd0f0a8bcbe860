/*
 * Checks a list page of stores in its two forms, a QListView over a paged model and a set of row
 * widgets built from a followed table. PageEssai wires either form to the same store table, and
 * EcranListe writes to the database, opens the page and reads back what is visible as plain
 * strings. Most checks can therefore be written once and run over both forms. The tests cover live
 * inserts and removals, the empty text, the waiting mark and the navigation from a row or the add
 * button.
 */
#include "ui/listes/page_liste.h"

#include "data/app_database.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "tests/support/attendre_que.h"
#include "tests/ui/referentiels/ecran_referentiels.h"
#include "ui/listes/modele_liste_paginee.h"
#include "ui/commun/lignes_referentiels.h"

#include <QLabel>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A value that does not hold a QString gives an empty string instead of throwing, as std::get
// would.
QString texte(const ValeurSql &valeur)
{
    const auto *t = std::get_if<QString>(&valeur);
    return t ? *t : QString();
}

// The stores by name, the smallest model a view can show.
class ModeleMagasins : public ModeleListePaginee
{
public:
    // data() relies on the column order given here: the name is parcours[0] and the uuid is
    // valeurs[0]. Adding a column in front of either one means changing those indices too.
    ModeleMagasins(AppDatabase &base, QObject *parent)
        : ModeleListePaginee(base,
                             {.table = base.magasinsLocaux().nomSql(),
                              .colonnesParcours = {base.magasinsLocaux().nom().nomSql()},
                              .colonnesLigne = {base.magasinsLocaux().uuid().nomSql()},
                              .index = {}},
                             parent)
    {
        _recommencer();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const Ligne &ligne = _ligne(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return texte(ligne.parcours[0]);
        case uuidRole:
            return texte(ligne.valeurs[0]);
        case enAttenteRole:
            // The waiting mark is looked up by uuid, not by name, so two stores with the same name
            // would keep separate marks.
            return _enAttente(texte(ligne.valeurs[0]));
        default:
            return {};
        }
    }

protected:
    // No row is filtered out, so the view shows the stores exactly as the table holds them.
    bool _retenue(const std::vector<ValeurSql> &) const override { return true; }
};

enum class Forme { vue, lignes };

// A list of the stores, as a view over the model or as a small table's lines;
// the add button and a click on a row each open a page named after them.
class PageEssai : public PageListe
{
public:
    PageEssai(SessionController &session, AppDatabase &db, Forme forme)
        : PageListe(session, QStringLiteral("essai"), QStringLiteral("Essai"), QStringLiteral("Aucun magasin d'essai."))
    {
        auto *dessus = new QLabel(QStringLiteral("Au-dessus"));
        dessus->setObjectName(QStringLiteral("dessus"));
        ajouterAuDessus(dessus);
        // ouvrir() is static, so this lambda and the row's one need no captured page.
        definirAjout(icones::Forme::ajout, QStringLiteral("Nouveau"), [] { ouvrir(QStringLiteral("ajout")); });
        if (forme == Forme::vue) {
            // A click hands over the row's uuid rather than its name, and the opened page is named
            // after it: the row "Plateau" opens "m-2".
            listerVue(new ModeleMagasins(db, this),
                      [](const QModelIndex &index) { ouvrir(index.data(ModeleListePaginee::uuidRole).toString()); });
        } else {
            // The builder reads _magasins each time it is called, so it shows the latest rows
            // followed by the page. The set passed in holds the uuids still waiting, and each row
            // looks up its own.
            listerLignes([this](const QSet<QString> &enAttente) {
                std::vector<QWidget *> lignes;
                for (const MagasinLocal &magasin : _magasins)
                    lignes.push_back(lignes_referentiels::ligne({}, magasin.nom(), {}, true,
                                                                enAttente.contains(magasin.uuid())));
                return lignes;
            });
            // Keeps _magasins filled from the table in ascending name order, the order the view
            // form gets by walking the name column. The same expected lists therefore serve both
            // forms.
            suivre(db, db.magasinsLocaux(), {.ordre = {db.magasinsLocaux().nom().croissant()}}, _magasins);
        }
        montrerSansCharger();
    }

private:
    // Pushes a label whose object name is fixed and whose text is the name asked for.
    // EcranListe::ouverte() recognises the first and returns the second.
    static void ouvrir(const QString &nom)
    {
        auto *page = new QLabel(nom);
        page->setObjectName(QStringLiteral("ouverte"));
        NavigationGlobale::empiler(page);
    }

    std::vector<MagasinLocal> _magasins;
};

struct EcranListe : EcranReferentiels
{
    void magasin(const char *uuid, const char *nom)
    {
        db().inserer(db().magasinsLocaux(),
                     MagasinsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom)));
    }
    void retirer(const char *uuid)
    {
        db().supprimer(db().magasinsLocaux(), db().magasinsLocaux().uuid().egal(QString::fromUtf8(uuid)));
    }
    // Returns once the page is laid out, so that positions read afterwards are real. The label
    // above the list serves as the sign, as it is there in both forms and even without a row.
    PageEssai *ouvrir(Forme forme)
    {
        auto *page = new PageEssai(banc.controleur(), db(), forme);
        afficher(page);
        // Laid out: what sits above the list has its place.
        EXPECT_TRUE(attendreCliquable(trouver<QWidget>(QStringLiteral("dessus"))));
        return page;
    }
    // Null in the row form, which has no such view. rangees() and hauteurs() choose their way of
    // reading the page on that.
    QListView *vue() const { return trouver<QListView>(QStringLiteral("liste")); }

    // The rows shown, top first, whatever the form; a waiting one ends in " *".
    std::vector<QString> rangees() const
    {
        std::vector<QString> resultat;
        if (QListView *liste = vue()) {
            // A hidden view counts as showing no row, whatever its model still holds.
            if (!liste->isVisible())
                return resultat;
            for (int i = 0; i < liste->model()->rowCount(); ++i) {
                const QModelIndex index = liste->model()->index(i, 0);
                // Gives "Plateau *" for a waiting store and "Plateau" otherwise, the same text the
                // row form builds below.
                resultat.push_back(index.data().toString()
                                   + (index.data(ModeleListePaginee::enAttenteRole).toBool() ? QStringLiteral(" *")
                                                                                             : QString()));
            }
            return resultat;
        }
        for (LigneCompte *ligne : lignes())
            resultat.push_back(titre(ligne) + (enAttente(ligne) ? QStringLiteral(" *") : QString()));
        return resultat;
    }
    QString texteVide() const
    {
        auto *vide = trouver<QLabel>(QStringLiteral("ecranVide"));
        return vide && vide->isVisible() ? vide->text() : QString();
    }
    // Where the first row starts and where what the page put above the list ends, in the window.
    std::pair<int, int> hauteurs() const
    {
        const QWidget *dessus = trouver<QWidget>(QStringLiteral("dessus"));
        const QWidget *liste = vue();
        if (!liste)
            liste = lignes().front();
        return {dessus->mapTo(&fenetre, QPoint(0, dessus->height())).y(), liste->mapTo(&fenetre, QPoint()).y()};
    }
    // An empty string means that the page on top is not one pushed by PageEssai::ouvrir().
    QString ouverte() const
    {
        auto *page = qobject_cast<QLabel *>(sommet());
        return page && page->objectName() == QStringLiteral("ouverte") ? page->text() : QString();
    }
};

struct Cas
{
    const char *nom;
    Forme forme;
};

const Cas formes[] = {
    {"vue sur un modèle", Forme::vue},
    {"lignes d'une petite table", Forme::lignes},
};

std::vector<QString> textes(std::initializer_list<const char *> liste)
{
    std::vector<QString> resultat;
    for (const char *t : liste)
        resultat.push_back(QString::fromUtf8(t));
    return resultat;
}

} // namespace

TEST(PageListe, UneLigneEcriteApresLAffichageArriveSansReconstruireLesAutres)
{
    EcranListe ecran;
    ecran.magasin("m-1", "Cocody");
    ecran.magasin("m-2", "Plateau");
    ecran.ouvrir(Forme::vue);
    QListView *vue = ecran.vue();
    ASSERT_NE(vue, nullptr);
    // The QPointer turns null if the frame is destroyed, so a rebuilt body cannot pass the
    // comparison at the end by reusing the same address.
    const QPointer<QWidget> cadre = vue->parentWidget();
    // A persistent index follows its row through inserts but becomes invalid on a model reset.
    // Going from row 1 to row 2 thus shows that the model announced an insert properly.
    const QPersistentModelIndex plateau = vue->model()->index(1, 0);
    // The spies are attached after the page has opened, so the first load is not counted.
    QSignalSpy remises(vue->model(), &QAbstractItemModel::modelReset);
    QSignalSpy insertions(vue->model(), &QAbstractItemModel::rowsInserted);

    ecran.magasin("m-3", "Marcory");
    EXPECT_EQ(ecran.rangees(), textes({"Cocody", "Marcory", "Plateau"}));
    EXPECT_EQ(remises.count(), 0);
    ASSERT_EQ(insertions.count(), 1);
    // Argument 1 of rowsInserted is the first row inserted. "Marcory" sorts between "Cocody" (0)
    // and "Plateau" (1), so it takes row 1.
    EXPECT_EQ(insertions[0][1].toInt(), 1);
    EXPECT_EQ(plateau.row(), 2) << "the rows already shown stay, moved by the insert";
    EXPECT_EQ(ecran.vue(), vue);
    EXPECT_EQ(vue->parentWidget(), cadre.data()) << "the body is not built again for a row";
}

TEST(PageListe, CeQueLaPageMetAuDessusResteAuDessusDeLaListe)
{
    for (const Cas &cas : formes) {
        SCOPED_TRACE(cas.nom);
        EcranListe ecran;
        // One store is enough, and it is needed: hauteurs() measures from the first row.
        ecran.magasin("m-1", "Cocody");
        ecran.ouvrir(cas.forme);
        const auto [finDessus, debutListe] = ecran.hauteurs();
        EXPECT_LE(finDessus, debutListe);
    }
}

TEST(PageListe, LeTexteVideParaitEtSEnVaAvecLesLignes)
{
    for (const Cas &cas : formes) {
        SCOPED_TRACE(cas.nom);
        EcranListe ecran;
        ecran.ouvrir(cas.forme);
        EXPECT_EQ(ecran.texteVide(), QStringLiteral("Aucun magasin d'essai."));
        EXPECT_TRUE(ecran.rangees().empty());

        // Written in the reverse of name order, so the list read below also proves the sorting.
        ecran.magasin("m-1", "Plateau");
        ecran.magasin("m-2", "Cocody");
        EXPECT_EQ(ecran.texteVide(), QString());
        EXPECT_EQ(ecran.rangees(), textes({"Cocody", "Plateau"}));

        ecran.retirer("m-1");
        EXPECT_EQ(ecran.rangees(), textes({"Cocody"}));
        ecran.retirer("m-2");
        // Removing the last row must bring the empty text back, not just leave a blank list.
        EXPECT_EQ(ecran.texteVide(), QStringLiteral("Aucun magasin d'essai."));
        EXPECT_TRUE(ecran.rangees().empty());
    }
}

TEST(PageListe, LaPastilleSuitLaFileDEnvoi)
{
    for (const Cas &cas : formes) {
        SCOPED_TRACE(cas.nom);
        EcranListe ecran;
        ecran.magasin("m-1", "Cocody");
        ecran.ouvrir(cas.forme);
        EXPECT_EQ(ecran.rangees(), textes({"Cocody"}));

        // Created through the service rather than by ecran.magasin(), which writes straight to the
        // table. Only the service's store is shown waiting; "Cocody" has no mark.
        ecran.gestion().creerMagasin(QStringLiteral("Plateau"), QString(), QString());
        EXPECT_EQ(ecran.rangees(), textes({"Cocody", "Plateau *"}));

        ecran.confirmerEnvoi();
        EXPECT_EQ(ecran.rangees(), textes({"Cocody", "Plateau"}));
    }
}

TEST(PageListe, LeBoutonDAjoutEtUneLigneOuvrentLeurPage)
{
    EcranListe ecran;
    ecran.magasin("m-1", "Cocody");
    ecran.magasin("m-2", "Plateau");
    ecran.ouvrir(Forme::vue);
    auto *ajout = ecran.trouver<QToolButton>(QStringLiteral("nouveau"));
    ASSERT_NE(ajout, nullptr);
    EXPECT_EQ(ajout->toolTip(), QStringLiteral("Nouveau"));
    EcranListe::cliquer(ajout);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.ouverte() == QStringLiteral("ajout"); }));

    ecran.navigateur->retour();
    // The view is looked up again after the return instead of being kept from before.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.vue() != nullptr; }));
    QListView *vue = ecran.vue();
    const QModelIndex deuxieme = vue->model()->index(1, 0);
    // The click below goes to coordinates, so the second row must first lie inside the viewport;
    // otherwise it would land on nothing.
    ASSERT_TRUE(attendreQue([&] { return vue->viewport()->rect().contains(vue->visualRect(deuxieme).center()); },
                            "la deuxième ligne dans la liste"));
    QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(vue->model()->index(1, 0)).center());
    // "m-2" is the uuid of "Plateau", the second row by name.
    EXPECT_TRUE(BancSession::attendreQue([&] { return ecran.ouverte() == QStringLiteral("m-2"); }));
}
