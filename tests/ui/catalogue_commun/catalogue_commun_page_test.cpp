/*
 * Drives the common catalogue page through its real widgets against a test server and compares
 * texts, button states and the requests sent. Each test builds an EcranCommun, prepares the
 * server's reply, then opens the page from the button of the families page beneath it. Helpers
 * find widgets by object name at each call, so they read the page as it stands now. Because
 * replies arrive asynchronously, a test waits on a condition before checking; the common page no
 * longer being on top is the sign that an import succeeded.
 */
#include "tests/ui/familles/ecran_catalogue.h"

#include "gestion/droits.h"
#include "tests/support/attendre.h"
#include "socle/widgets/bouton_occupe.h"
#include "ui/catalogue_commun/catalogue_commun_page.h"
#include "ui/familles/familles_page.h"
#include "socle/base/langue.h"
#include "socle/widgets/navigateur.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Both paths leave out the /api/v1 prefix. The bench's repondre and requetesVers take them as they
// are, while repondreSelon on the server is given the prefix explicitly.
const QString liste = QStringLiteral("/catalogue-commun");
const QString import = QStringLiteral("/catalogue-commun/importer");
const QString horsLigne = QStringLiteral("Une connexion Internet est nécessaire pour consulter la liste courante.");
const QString importHorsLigne = QStringLiteral("Une connexion Internet est nécessaire pour importer.");

Json famille(qint64 id, const char *nom, std::vector<const char *> categories)
{
    // Started as an array so that a family without categories is sent as [] and not as null, which
    // is what a default Json holds.
    Json libelles = Json::array();
    for (const char *libelle : categories)
        libelles.push_back({{"libelle", libelle}, {"code", "X"}});
    return {{"id", id}, {"nom", nom}, {"categories", libelles}};
}

ReponseEssai familles(Json liste)
{
    return ReponseEssai::json(200, {{"familles", std::move(liste)}});
}

// The common list opened from the families page of a user who may import.
struct EcranCommun : EcranCatalogue
{
    explicit EcranCommun(const QStringList &droits = {droits::products_familles}) : EcranCatalogue(droits) {}

    // The list as the server gives it; the families page below.
    void ouvrir(const ReponseEssai &reponse)
    {
        // The reply is registered before the click, since the click is what may trigger the read.
        banc.repondre("GET", liste, reponse);
        afficher(new FamillesPage(banc.controleur()));
        cliquer(trouver<QToolButton>(QStringLiteral("listeCourante")));
        // A timeout here ends ouvrir, not the test that called it. The method must return void for
        // ASSERT_TRUE to compile.
        ASSERT_TRUE(BancSession::attendreQue([this] { return charge(); }));
    }
    // Null as soon as another page is on top, which the tests use to detect that the common page
    // has closed.
    CatalogueCommunPage *page() const { return dynamic_cast<CatalogueCommunPage *>(sommet()); }
    QWidget *corps() const { return page() ? page()->findChild<QWidget *>(QStringLiteral("corps")) : nullptr; }
    // The failed read's view, in place of the body.
    QWidget *echec() const { return page() ? page()->findChild<QWidget *>(QStringLiteral("echec")) : nullptr; }
    // Loading is over in any of three cases: the failure view is there, the body holds an error,
    // or the import button exists. An empty list counts too, as its buttons are present but
    // disabled. The check on c comes first because bouton() dereferences the body.
    bool charge() const
    {
        QWidget *c = corps();
        return echec() || (c && (c->findChild<QLabel *>(QStringLiteral("erreur")) || bouton("toutImporter")));
    }
    QPushButton *bouton(const char *nom) const { return corps()->findChild<QPushButton *>(QLatin1StringView(nom)); }
    // Looks in the failure view first, since a failed read leaves no body to search; a refused
    // right or a failed import puts its label in the body instead. nullopt means that the body is
    // there and shows no error, so the page must be open when this is called.
    std::optional<QString> erreur() const
    {
        if (QWidget *vue = echec())
            return vue->findChild<QLabel *>(QStringLiteral("messageEchec"))->text();
        auto *label = corps()->findChild<QLabel *>(QStringLiteral("erreur"));
        return label ? std::optional(label->text()) : std::nullopt;
    }
    // Rows are named after the server's number, for example commun-7. An unknown number gives
    // null, which coche() and texte() dereference, so ask them for displayed families only.
    QWidget *ligne(qint64 id) const
    {
        return corps()->findChild<QWidget *>(QStringLiteral("commun-%1").arg(id));
    }
    QCheckBox *coche(qint64 id) const { return ligne(id)->findChild<QCheckBox *>(QStringLiteral("choix")); }
    QString texte(qint64 id, const char *nom) const
    {
        auto *label = ligne(id)->findChild<QLabel *>(QLatin1StringView(nom));
        // A hidden label reads as empty, so a test need not know whether the page hides the line
        // or clears it. isHidden() looks at the label's own flag and does not depend on the window
        // being shown.
        return label->isHidden() ? QString() : label->text();
    }
    std::vector<QString> noms() const
    {
        std::vector<QString> resultat;
        // Goes through all descendants and keeps those with the row prefix, so the names come in
        // the order of the object tree.
        for (QWidget *w : corps()->findChildren<QWidget *>()) {
            if (w->objectName().startsWith(QStringLiteral("commun-")))
                resultat.push_back(w->findChild<QLabel *>(QStringLiteral("titre"))->text());
        }
        return resultat;
    }
    void importer(const char *nom, const ReponseEssai &reponse)
    {
        banc.repondre("POST", import, reponse);
        cliquer(bouton(nom));
    }
};

} // namespace

TEST(CatalogueCommunPage, sansDroitSeulLeRefusSAfficheEtRienNEstDemande)
{
    // The families' deletion right is not one of the three.
    EcranCommun ecran({droits::products_famille_delete, QStringLiteral("products.categorie_edit")});
    // A valid list is ready on the server, so the empty page below comes from the refusal and not
    // from a lack of data.
    ecran.ouvrir(familles({famille(1, "Boissons", {})}));
    EXPECT_EQ(ecran.erreur(), QStringLiteral("Vous n'avez pas le droit d'importer des familles et catégories."));
    EXPECT_TRUE(ecran.banc.requetesVers(liste).empty());
    // Without a name, findChild matches any push button, so null means that neither import button
    // was built.
    EXPECT_EQ(ecran.corps()->findChild<QPushButton *>(), nullptr);
    EXPECT_TRUE(ecran.noms().empty());
}

TEST(CatalogueCommunPage, unChargementManqueMontreSaRaisonEnRouge)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai reponse;
        QString texte;
    };
    // The three texts have different sources: the page's own offline sentence, the message in the
    // server's body, and a fixed sentence for status 429, whose body is empty here.
    const Cas cas[] = {
        {"serveur injoignable", {.couper = true}, horsLigne},
        {"refus du serveur", ReponseEssai::json(500, {{"message", "Catalogue indisponible"}}),
         QStringLiteral("Catalogue indisponible")},
        {"trop de demandes", ReponseEssai::json(429, Json::object()),
         QStringLiteral("Trop de tentatives. Réessayez dans une minute.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCommun ecran({droits::prodducts_categorie_edit});
        ecran.ouvrir(c.reponse);
        EXPECT_EQ(ecran.erreur(), c.texte);
        EXPECT_EQ(ecran.echec()->findChild<QLabel *>(QStringLiteral("messageEchec"))->alignment(), Qt::AlignCenter);
        // No list, so nothing to import.
        EXPECT_EQ(ecran.corps(), nullptr);
        // Tells a failed read from a refused right, where no request leaves at all.
        EXPECT_FALSE(ecran.banc.requetesVers(liste).empty());
    }
}

TEST(CatalogueCommunPage, chaqueFamilleMontreSesCategoriesEtCeQueLaSocieteADeja)
{
    EcranCommun ecran({droits::products_famille_edit});
    // Compared with the server's names, these differ by surrounding spaces and by case, accented
    // capital included: " boissons " must match "Boissons", and "Épicerie" must match "ÉPICERIE".
    ecran.famille("f-1", " boissons ", "in");
    ecran.famille("f-2", "Épicerie");
    ecran.ouvrir(familles({famille(7, "Boissons", {"Sodas", "Jus"}), famille(3, "Plats", {}),
                           famille(5, "ÉPICERIE", {}), famille(9, "Desserts", {"Glaces"}),
                           // A family without a number cannot be asked for.
                           {{"nom", "Sans numero"}}, "pas une famille"}));

    EXPECT_EQ(ecran.page()->findChild<QLabel *>(QStringLiteral("titre"))->text(),
              QStringLiteral("Familles et catégories courantes"));
    // The order is the server's, 7, 3, 5, 9, sorted neither by number nor by name. The last two
    // entries of the reply give no row and do not spoil the others.
    EXPECT_EQ(ecran.noms(), std::vector<QString>({QStringLiteral("Boissons"), QStringLiteral("Plats"),
                                                  QStringLiteral("ÉPICERIE"), QStringLiteral("Desserts")}));
    // Two spaces separate the categories from the note. Family 5 has no categories, so its note
    // stands alone without them.
    EXPECT_EQ(ecran.texte(7, "sousTitre"), QStringLiteral("Sodas, Jus  (déjà chez vous)"));
    EXPECT_EQ(ecran.texte(3, "sousTitre"), QString());
    EXPECT_EQ(ecran.texte(5, "sousTitre"), QStringLiteral("(déjà chez vous)"));
    EXPECT_EQ(ecran.texte(9, "sousTitre"), QStringLiteral("Glaces"));
    // A family the company already has starts unticked like the others but can still be chosen.
    EXPECT_FALSE(ecran.coche(7)->isChecked());
    EXPECT_TRUE(ecran.coche(7)->isEnabled());
    EXPECT_EQ(ecran.bouton("toutImporter")->text(), QStringLiteral("Tout importer"));
    EXPECT_EQ(ecran.bouton("importerSelection")->text(), QStringLiteral("Importer la sélection"));
    EXPECT_TRUE(ecran.bouton("toutImporter")->isEnabled());
    EXPECT_TRUE(ecran.bouton("importerSelection")->isEnabled());
    EXPECT_EQ(ecran.erreur(), std::nullopt);
}

TEST(CatalogueCommunPage, uneListeVideNeLaissePasImporter)
{
    // An empty array and a reply without the familles key must give the same page.
    for (const ReponseEssai &reponse : {familles(Json::array()), ReponseEssai::json(200, Json::object())}) {
        EcranCommun ecran;
        ecran.ouvrir(reponse);
        EXPECT_EQ(ecran.corps()->findChild<QLabel *>(QStringLiteral("aucuneFamille"))->text(),
                  QStringLiteral("Aucune famille proposée."));
        EXPECT_FALSE(ecran.bouton("toutImporter")->isEnabled());
        EXPECT_FALSE(ecran.bouton("importerSelection")->isEnabled());
    }
}

TEST(CatalogueCommunPage, importerLaSelectionSansChoixNEnvoieRien)
{
    EcranCommun ecran;
    ecran.ouvrir(familles({famille(1, "Boissons", {})}));
    // The button is enabled even with nothing ticked; the click is answered by a message on the
    // spot. The prepared reply stays unused, as the empty request list shows.
    ecran.importer("importerSelection", ReponseEssai::json(200, Json::object()));
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.snack() != nullptr; }));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Sélectionnez au moins une famille."));
    EXPECT_TRUE(ecran.banc.requetesVers(import).empty());
    EXPECT_NE(ecran.page(), nullptr);
}

TEST(CatalogueCommunPage, lImportEnvoieLesChoixDansLeurOrdreSynchroniseEtRevientAuxFamilles)
{
    struct Cas
    {
        const char *nom;
        const char *bouton;
        std::vector<qint64> coches;
        QByteArray corps;
        Json reponse;
        QString message;
    };
    // The counts go into the message in the order familles, categories, ignorees. French uses the
    // singular for zero, hence "0 catégorie ajoutée" in the second case. That case also ticks
    // family 3, to show that importing everything disregards the selection.
    const Cas cas[] = {
        // A box ticked, unticked and ticked again goes last.
        {"la selection", "importerSelection", {3, 1, 3, 7, 3}, R"({"familles":[1,7,3]})",
         {{"familles", 2}, {"categories", 5}, {"ignorees", 1}},
         QStringLiteral("Import terminé : 2 familles, 5 catégories ajoutées, 1 déjà présente.")},
        // Everything is an empty object, not an empty list; absent counts read 0.
        {"tout", "toutImporter", {3}, "{}", {{"familles", 3}},
         QStringLiteral("Import terminé : 3 familles, 0 catégorie ajoutée, 0 déjà présente.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCommun ecran;
        ecran.ouvrir(familles({famille(1, "Boissons", {}), famille(3, "Plats", {}), famille(7, "Desserts", {})}));
        // For the first case the selection goes [3], [3, 1], [1], [1, 7], [1, 7, 3], which is the
        // order expected in the request.
        for (qint64 id : c.coches)
            EcranCommun::cliquer(ecran.coche(id));
        // Forgets the requests made while opening, so the sync request found below must have
        // followed the import.
        ecran.banc.serveur.oublierRequetes();
        ecran.importer(c.bouton, ReponseEssai::json(200, c.reponse));

        ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.page() == nullptr; }));
        EXPECT_NE(dynamic_cast<FamillesPage *>(ecran.sommet()), nullptr);
        EXPECT_EQ(ecran.texteSnack(), c.message);
        const auto envois = ecran.banc.requetesVers(import);
        ASSERT_EQ(envois.size(), 1u);
        // The body is compared byte for byte, so the order of the numbers counts.
        EXPECT_EQ(envois.front().corps, c.corps);
        // The run that brings what the server created.
        const auto &requetes = ecran.banc.serveur.requetes();
        EXPECT_TRUE(std::ranges::any_of(requetes, [](const RequeteRecue &r) {
            return r.chemin.startsWith(QStringLiteral("/api/v1/sync/"));
        }));
        // The server announced new families, yet the page stores none itself and records no
        // operation; they are left to the sync.
        EXPECT_TRUE(ecran.familles().empty());
        EXPECT_TRUE(ecran.operations().empty());
    }
}

TEST(CatalogueCommunPage, pendantLImportToutEstEnAttente)
{
    EcranCommun ecran;
    ecran.ouvrir(familles({famille(1, "Boissons", {})}));
    EcranCommun::cliquer(ecran.coche(1));
    ReponseEssai retenue = ReponseEssai::json(200, {{"familles", 1}});
    // The server keeps this reply back until relacher(), which freezes the page in its waiting
    // state long enough to inspect it.
    retenue.retenue = true;
    ecran.importer("importerSelection", retenue);
    // One held reply proves that the request has reached the server, so the states below are those
    // of an import in progress.
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.banc.serveur.retenues() == 1; }));

    auto *selection = dynamic_cast<BoutonOccupe *>(ecran.bouton("importerSelection"));
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->occupe());
    EXPECT_FALSE(selection->isEnabled());
    EXPECT_FALSE(ecran.bouton("toutImporter")->isEnabled());
    // The box is locked during the import but keeps its tick.
    EXPECT_FALSE(ecran.coche(1)->isEnabled());
    EXPECT_TRUE(ecran.coche(1)->isChecked());

    ecran.banc.serveur.relacher();
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.page() == nullptr; }));
}

TEST(CatalogueCommunPage, unImportManqueGardeLaListeEtLeChoixPourUnAutreEssai)
{
    struct Cas
    {
        const char *nom;
        ReponseEssai reponse;
        QString texte;
    };
    const Cas cas[] = {
        {"serveur injoignable", {.couper = true}, importHorsLigne},
        {"refus du serveur", ReponseEssai::json(422, {{"errors", {{"familles", {"Famille inconnue : 9."}}}}}),
         QStringLiteral("Famille inconnue : 9.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCommun ecran;
        // A family already stored, so that the size of 1 checked after the failure shows that
        // nothing was added or removed.
        ecran.famille("f-1", "Boissons");
        ecran.ouvrir(familles({famille(1, "Boissons", {}), famille(2, "Plats", {})}));
        EcranCommun::cliquer(ecran.coche(2));
        bool reessai = false;
        // One handler serves both attempts: it captures reessai by reference and reads it at each
        // request, so changing the flag is enough to turn failure into success.
        ecran.banc.serveur.repondreSelon("POST", QStringLiteral("/api/v1") + import, [&](const RequeteRecue &) {
            return reessai ? ReponseEssai::json(200, {{"familles", 1}}) : c.reponse;
        });
        EcranCommun::cliquer(ecran.bouton("importerSelection"));
        ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.erreur().has_value(); }));

        EXPECT_EQ(ecran.erreur(), c.texte);
        EXPECT_NE(ecran.page(), nullptr);
        EXPECT_EQ(ecran.noms(), std::vector<QString>({QStringLiteral("Boissons"), QStringLiteral("Plats")}));
        // Family 2 is still the only one ticked, and the controls locked during the import are
        // usable again.
        EXPECT_TRUE(ecran.coche(2)->isChecked());
        EXPECT_FALSE(ecran.coche(1)->isChecked());
        EXPECT_TRUE(ecran.coche(2)->isEnabled());
        EXPECT_TRUE(ecran.bouton("importerSelection")->isEnabled());
        EXPECT_TRUE(ecran.bouton("toutImporter")->isEnabled());
        EXPECT_EQ(ecran.familles().size(), 1u);
        EXPECT_TRUE(ecran.operations().empty());

        // Tried again, it goes.
        reessai = true;
        EcranCommun::cliquer(ecran.bouton("importerSelection"));
        BancSession::attendreQue([&] { return ecran.page() == nullptr; });
        ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.page() == nullptr; }));
        // Nothing was ticked again between the two attempts, so [2] in the last request shows that
        // the selection outlived the failure.
        EXPECT_EQ(ecran.banc.requetesVers(import).back().corps, QByteArray(R"({"familles":[2]})"));
    }
}

TEST(CatalogueCommunPage, enAnglaisLesTextesDeLaPageSontTraduitsMaisPasLesNomsDuServeur)
{
    EcranCommun ecran;
    ecran.famille("f-1", "Boissons");
    // The language belongs to a shared instance, not to this screen. It is set before the pages
    // are built, and must be put back for the tests that follow.
    attendre(Langue::instance().definir(QStringLiteral("en"), ecran.banc.appareil.secrets));
    ecran.ouvrir(familles({famille(1, "Boissons", {"Sodas"})}));
    // Index 0 is the families page, still in the navigator beneath the common one. The texts are
    // gathered first and compared at the end, once French is restored.
    QStringList textes = {ecran.navigateur->widget(0)->findChild<QToolButton *>(QStringLiteral("listeCourante"))->text(),
                          ecran.page()->findChild<QLabel *>(QStringLiteral("titre"))->text(),
                          ecran.texte(1, "titre"),
                          ecran.texte(1, "sousTitre"),
                          ecran.bouton("toutImporter")->text(),
                          ecran.bouton("importerSelection")->text()};
    // Nothing is ticked, so this brings up the selection message and leaves the page open for the
    // real import that follows.
    EcranCommun::cliquer(ecran.bouton("importerSelection"));
    BancSession::attendreQue([&] { return ecran.snack() != nullptr; });
    textes.append(ecran.texteSnack());
    ecran.importer("toutImporter", ReponseEssai::json(200, {{"familles", 1}, {"categories", 1}}));
    BancSession::attendreQue([&] { return ecran.page() == nullptr; });
    textes.append(ecran.texteSnack());
    attendre(Langue::instance().definir(QStringLiteral("fr"), ecran.banc.appareil.secrets));

    EXPECT_EQ(textes, QStringList({"Common list", "Common families and categories", "Boissons",
                                   "Sodas  (already yours)", "Import all", "Import selection",
                                   "Select at least one family.",
                                   "Import complete: 1 family, 1 category added, 0 already present."}));
}
