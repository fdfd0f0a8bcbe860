/*
 * Runs the management facade on a temporary database and checks that its calls reach their use
 * cases and queue the expected operations. The fixture builds the facade with a clock and an
 * identifier counter under its control, then inserts the rights, a company and the system-group
 * flag. Tests judge the outcome by the queue and by the facade's own read methods. The trimming
 * test stands apart and needs no database.
 */
#include "data/app_database.h"
#include "gestion/droits.h"
#include "tests/support/app_temporaire.h"
#include "gestion/gestion_service.h"
#include "tests/support/impression.h"

#include <gtest/gtest.h>

TEST(Vide, donneLeTexteSansSesBlancsOuRien)
{
    struct Cas
    {
        const char *nom;
        std::optional<QString> texte;
        std::optional<QString> attendu;
    };
    // A missing text, a null QString and blanks alone all come out as no value, so they can be
    // handled as one case. Inner blanks stay: "  a b  " gives "a b".
    const Cas cas[] = {
        {"rien", std::nullopt, std::nullopt},
        {"texte vide", QString(), std::nullopt},
        {"blancs seuls", QStringLiteral("   "), std::nullopt},
        {"tabulation et retour", QStringLiteral("\t\n "), std::nullopt},
        {"blancs autour, blanc interieur garde", QStringLiteral("  a b  "), QStringLiteral("a b")},
        {"deja propre", QStringLiteral("abc"), QStringLiteral("abc")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(GestionService::_vide(c.texte), c.attendu);
    }
}

namespace {

// The management service over a company with every right, its user in the
// system group so that any code may be granted.
class Facade : public testing::Test
{
protected:
    // Members are built before this body runs, so the facade exists before its rights do. That
    // works because it reads them at each call.
    Facade()
    {
        const QStringList detenus = {droits::societe_edit, droits::products_famille_edit,
                                     droits::products_famille_delete,
                                    droits::prodducts_categorie_edit, droits::products_categorie_delete, droits::products_create,
                                    droits::products_edit, droits::products_delete, droits::clients_create, droits::clients_edit,
                                    droits::clients_delete, droits::groups_manage, droits::users_create, droits::users_edit,
                                    droits::users_assign_group, droits::users_reinitiliser_mdp};
        for (const QString &code : detenus)
            base.inserer(base.droitsLocaux(), DroitsLocauxCompanion::insert(code));
        base.inserer(base.societesLocales(),
                     SocietesLocalesCompanion::insert(QStringLiteral("SOC-1"), QStringLiteral("Boutique Awa")));
        // The group created below receives clients_view, which is not among the rights held.
        // Outside the system group the delegation rule would refuse it.
        base.ecrireEtat(QStringLiteral("groupe_systeme"), QStringLiteral("1"));
    }
    QStringList typesEnFile()
    {
        QStringList types;
        for (const OutboxOp &operation : base.selectionner(base.outboxOps()))
            types << operation.type();
        return types;
    }

    // The order of these members matters: base refers to a database owned by app, and gestion
    // takes base and a lambda that increments uuids.
    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    GestionService gestion{base, [this] { return app.maintenant; },
                           [this] { return QStringLiteral("u-%1").arg(++uuids); }, QStringLiteral("moi")};
};

} // namespace

TEST_F(Facade, chaqueOperationArriveASonCasDUsageAvecSesValeurs)
{
    gestion.modifierSociete({{"nom", "Awa Market"}});
    const QString magasin = gestion.creerMagasin(QStringLiteral("Plateau"), {}, {});
    gestion.modifierMagasin(magasin, {{"nom", "Cocody"}});

    const QString famille = gestion.creerFamille(QStringLiteral("Boissons"));
    gestion.renommerFamille(famille, QStringLiteral("Jus"));
    const QString categorie = gestion.creerCategorie({}, famille, QStringLiteral("Sodas"));
    gestion.modifierCategorie(categorie, true, {}, famille, QStringLiteral("Colas"));
    const QString produit = gestion.creerProduit({.libelle = QStringLiteral("Riz"), .prixVenteMineur = 500});
    gestion.modifierProduit(produit, {{"libelle", "Riz parfumé"}});
    gestion.supprimerProduit(produit);
    // The category goes before its family, since a family that still has one can't be deleted.
    gestion.supprimerCategorie(categorie);
    gestion.supprimerFamille(famille);

    const QString client = gestion.creerClient({.nom = QStringLiteral("Awa")});
    gestion.modifierClient(client, {{"nom", "Awa Koné"}});
    gestion.supprimerClient(client);

    const QString groupe = gestion.creerGroupe(QStringLiteral("Caisse"), {}, {droits::clients_view});
    gestion.modifierGroupe(groupe, {{"name", "Caissiers"}});
    EXPECT_EQ(gestion._groupe(groupe)->name(), QStringLiteral("Caissiers"));
    const QString compte = gestion.creerUtilisateur({}, groupe, QStringLiteral("awa"), QStringLiteral("secret-12"),
                                                    QStringLiteral("Awa"), {});
    gestion.modifierUtilisateur(compte, {{"name", "Awa Koné"}});
    gestion.reinitialiserMotDePasse(compte, QStringLiteral("secret-34"));
    // A second group is made just to be deleted, because the first is still assigned to the
    // account.
    gestion.supprimerGroupe(gestion.creerGroupe(QStringLiteral("Vide"), {}, {}));

    // The exact list also shows that each of the 22 writing calls queues one operation and that
    // none is added along the way.
    EXPECT_EQ(typesEnFile(),
              QStringList({"societe.modifier", "magasin.creer", "magasin.modifier", "famille.creer",
                           "famille.modifier", "categorie.creer", "categorie.modifier", "produit.creer",
                           "produit.modifier", "produit.supprimer", "categorie.supprimer", "famille.supprimer",
                           "client.creer", "client.modifier", "client.supprimer", "groupe.creer",
                           "groupe.modifier", "utilisateur.creer", "utilisateur.modifier",
                           "utilisateur.mot_de_passe", "groupe.creer", "groupe.supprimer"}));
    EXPECT_TRUE(gestion.enAttente().contains(compte));
}

TEST_F(Facade, lesDroitsEtLeGroupeSystemeSeLisentAChaqueAppel)
{
    // One held code is enough: clients_view is absent from the rights and clients_edit is present.
    EXPECT_TRUE(gestion.aUnDroit({droits::clients_view, droits::clients_edit}));
    EXPECT_TRUE(gestion.mesDroits().contains(droits::societe_edit));
    EXPECT_TRUE(gestion.groupeSysteme());

    // Rights and flag change underneath the same facade object, so a value kept from the calls
    // above would show here.
    base.supprimerTout(base.droitsLocaux());
    base.ecrireEtat(QStringLiteral("groupe_systeme"), QStringLiteral("0"));
    EXPECT_FALSE(gestion.aUnDroit({droits::clients_edit}));
    EXPECT_TRUE(gestion.mesDroits().isEmpty());
    EXPECT_FALSE(gestion.groupeSysteme());
}
