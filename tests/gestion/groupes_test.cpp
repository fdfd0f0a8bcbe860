/*
 * Covers creation, modification and deletion of user groups, with the rule that limits which
 * rights a user may hand out. The fixture starts from a system group and an ordinary one, and
 * inherits its rights, account and queue helpers from the shared company fixture. The refusal
 * table resets rights and accounts before every case, whereas the other tests make successive
 * calls on one database, so later expectations depend on earlier edits. Payloads and undo
 * snapshots are compared as JSON text, so the order of their keys counts.
 */
#include "tests/gestion/societe_droits.h"

#include "gestion/droits.h"
#include "tests/support/impression.h"
#include "tests/support/matchers.h"

namespace {

const QString admin = QStringLiteral("g-admin");
const QString vendeurs = QStringLiteral("g-vendeurs");

class Groupes : public SocieteDroits
{
public:
    Groupes()
    {
        // The last argument marks a system group, which can be neither modified nor deleted and
        // whose name stays reserved.
        groupe(admin, QStringLiteral("Administrateurs"), QStringLiteral(R"(["groups.manage","users.edit"])"), true);
        // The group has users.create, a code these tests don't grant to the user. This is what
        // tells codes already in a group apart from codes being added.
        groupe(vendeurs, QStringLiteral("Vendeurs"), QStringLiteral(R"(["clients.view","users.create"])"));
    }
};

struct Refus
{
    const char *nom;
    QStringList droits;
    std::function<void(GestionGroupes &)> action;
    const char *code;
    const char *message;
    // Extra seeding, run after the reset and the grants; cases that need none leave it empty.
    std::function<void(Groupes &)> preparer = {};
};

const char *const sansDroit = "Vous n'avez pas le droit d'effectuer cette action.";
const char *const nonDelegable = "Vous ne pouvez pas accorder des droits que vous n'avez pas.";

} // namespace

TEST_F(Groupes, chaqueRefusDonneSonCodeEtSonMessageSansRienEcrire)
{
    // Enough for the three actions but without users.create or users.edit, so the delegation cases
    // fail on those codes and not on the right to act.
    const QStringList tous = {droits::groups_create, droits::groups_edit,
                              droits::groups_delete, droits::clients_view};
    const Refus cas[] = {
        {"creation sans droit", {droits::groups_edit},
         [](GestionGroupes &g) { g.creerGroupe(QStringLiteral("Caisse"), std::nullopt, {}); }, "droit_insuffisant",
         sansDroit},
        {"modification sans droit", {droits::groups_create},
         [](GestionGroupes &g) { g.modifierGroupe(vendeurs, {{"name", "Caisse"}}); }, "droit_insuffisant", sansDroit},
        {"suppression sans droit", {droits::groups_edit},
         [](GestionGroupes &g) { g.supprimerGroupe(vendeurs); }, "droit_insuffisant", sansDroit},
        {"nom d'un caractere entoure de blancs", tous,
         [](GestionGroupes &g) { g.creerGroupe(QStringLiteral("  A  "), std::nullopt, {}); }, "nom_requis",
         "Le nom du groupe doit contenir au moins 2 caractères."},
        {"nom deja pris a la casse pres", tous,
         [](GestionGroupes &g) { g.creerGroupe(QStringLiteral(" vendEURS "), std::nullopt, {}); }, "groupe_existant",
         "Un groupe porte déjà ce nom."},
        {"nom d'un groupe systeme", tous,
         [](GestionGroupes &g) { g.creerGroupe(QStringLiteral("administrateurs"), std::nullopt, {}); },
         "groupe_existant", "Un groupe porte déjà ce nom."},
        // The name is checked before the codes.
        {"nom court et code non detenu", tous,
         [](GestionGroupes &g) { g.creerGroupe(QStringLiteral("A"), std::nullopt, {droits::users_create}); },
         "nom_requis", "Le nom du groupe doit contenir au moins 2 caractères."},
        {"creation avec un code non detenu", tous,
         [](GestionGroupes &g) {
             // clients.view is held and users.create is not: one missing code refuses the whole
             // creation.
             g.creerGroupe(QStringLiteral("Caisse"), std::nullopt,
                           {droits::clients_view, droits::users_create});
         },
         "permission_non_delegable", nonDelegable},
        {"modification d'un groupe absent", tous,
         [](GestionGroupes &g) { g.modifierGroupe(QStringLiteral("g-x"), {{"name", "Caisse"}}); }, "introuvable",
         "Groupe introuvable."},
        {"modification d'un groupe systeme", tous,
         [](GestionGroupes &g) { g.modifierGroupe(admin, {{"description", "x"}}); }, "groupe_systeme",
         "Un groupe système ne peut pas être modifié."},
        {"cles inconnues dans l'ordre de la carte", tous,
         [](GestionGroupes &g) { g.modifierGroupe(vendeurs, {{"systeme", true}, {"name", "Caisse"}, {"code", "C"}}); },
         "champ_inconnu", "Champ non modifiable : systeme, code."},
        {"renommage vers un autre groupe", tous,
         [](GestionGroupes &g) { g.modifierGroupe(vendeurs, {{"name", "ADMINISTRATEURS"}}); }, "groupe_existant",
         "Un groupe porte déjà ce nom."},
        {"nom qui n'est pas un texte", tous,
         [](GestionGroupes &g) { g.modifierGroupe(vendeurs, {{"name", 12}}); }, "nom_requis",
         "Le nom du groupe doit contenir au moins 2 caractères."},
        {"droits qui ne sont pas une liste de textes", tous,
         [](GestionGroupes &g) { g.modifierGroupe(vendeurs, {{"permissions", {1, 2}}}); }, "permissions_invalides",
         "Les droits doivent être une liste de codes."},
        {"ajout d'un code non detenu", tous,
         [](GestionGroupes &g) {
             // users.create is not held either, but the group already has it. The refusal comes
             // from users.edit, the one code being added.
             g.modifierGroupe(vendeurs, {{"permissions", {"clients.view", "users.create", "users.edit"}}});
         },
         "permission_non_delegable", nonDelegable},
        {"suppression d'un groupe absent", tous, [](GestionGroupes &g) { g.supprimerGroupe(QStringLiteral("g-x")); },
         "introuvable", "Groupe introuvable."},
        {"suppression d'un groupe systeme", tous, [](GestionGroupes &g) { g.supprimerGroupe(admin); },
         "groupe_systeme", "Un groupe système ne peut pas être supprimé."},
        {"groupe encore attribue a un compte desactive", tous, [](GestionGroupes &g) { g.supprimerGroupe(vendeurs); },
         "groupe_utilise", "Ce groupe est encore attribué à des utilisateurs.",
         [](Groupes &t) { t.compte(QStringLiteral("u-1"), QStringLiteral("awa"), vendeurs, QStringLiteral("in")); }},
    };
    for (const Refus &c : cas) {
        SCOPED_TRACE(c.nom);
        // Cases share one database, so the rights and accounts of the previous case are cleared
        // before this one's are set. The groups are not seeded again, since a refused call is
        // expected to leave them as they were.
        base.supprimerTout(base.droitsLocaux());
        base.supprimerTout(base.utilisateursLocaux());
        accorder(c.droits);
        // Calling an empty std::function would throw, so the step is tested first.
        if (c.preparer)
            c.preparer(*this);
        verifierRefus([&] { c.action(gestionGroupes); }, c.code, c.message);
    }
}

TEST_F(Groupes, laCreationEnregistreEtEnvoieLeNomNettoyeEtLesCodesTriesSansDoublon)
{
    // groups_manage is enough to create, without groups_create. The two client codes are held so
    // that they can be handed out.
    accorder({droits::groups_manage, droits::clients_view, droits::clients_edit});

    // The codes form a set, which has no order of its own. Sorting them gives a stable text to
    // store and send, with clients.edit before clients.view.
    const QString uuid = gestionGroupes.creerGroupe(QStringLiteral("  Caisse  du soir "), QStringLiteral("   "),
                                             {droits::clients_view, droits::clients_edit});

    EXPECT_EQ(uuid, QStringLiteral("id-1"));
    const auto cree = gestionGroupes.groupe(uuid);
    ASSERT_TRUE(cree);
    // Outer blanks go and the two inner ones stay. A description made of blanks is stored as none
    // and sent as null.
    EXPECT_EQ(cree->name(), QStringLiteral("Caisse  du soir"));
    EXPECT_EQ(cree->description(), std::nullopt);
    EXPECT_EQ(cree->permissions(), QStringLiteral(R"(["clients.edit","clients.view"])"));
    EXPECT_EQ(cree->code(), std::nullopt);
    EXPECT_FALSE(cree->systeme());
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("groupe.creer"));
    // The group took id-1 from the counter, so its operation gets id-2.
    EXPECT_EQ(ops[0].opUuid(), QStringLiteral("id-2"));
    EXPECT_EQ(ops[0].payload(),
              QStringLiteral(R"({"uuid":"id-1","name":"Caisse  du soir","description":null,)"
                             R"("permissions":["clients.edit","clients.view"]})"));
    EXPECT_EQ(ops[0].annulation(), QStringLiteral(R"({"table":"groupes_locaux","uuid":"id-1","ligne":null})"));
}

TEST_F(Groupes, laDelegationNeLaissePasserQueLesCodesDetenusHorsGroupeSysteme)
{
    accorder({droits::groups_create, droits::groups_edit, droits::clients_view});
    const QSet<QString> avecUsers = {droits::clients_view, droits::users_create};

    EXPECT_THAT([&] { gestionGroupes.creerGroupe(QStringLiteral("Caisse"), std::nullopt, avecUsers); },
                LeveCode("permission_non_delegable"));
    // The group already has "users.create": kept, then removed, without holding it.
    gestionGroupes.modifierGroupe(vendeurs, {{"name", "Vente"}, {"permissions", {"users.create", "clients.view"}}});
    // With users.create gone from the group, it no longer counts as already present, so the next
    // call is refused for adding it back.
    gestionGroupes.modifierGroupe(vendeurs, {{"permissions", {"clients.view"}}});
    EXPECT_THAT([&] { gestionGroupes.modifierGroupe(vendeurs, {{"permissions", {"clients.view", "users.create"}}}); },
                LeveCode("permission_non_delegable"));

    // The flag is read at each check: joining the system group lifts the rule.
    systeme(true);
    // The very set refused at the start of the test is now accepted.
    const QString cree = gestionGroupes.creerGroupe(QStringLiteral("Caisse"), std::nullopt, avecUsers);
    // The list given replaces the former one: codes left out are removed, and the new ones are
    // sorted, so groups.manage comes before users.edit.
    gestionGroupes.modifierGroupe(vendeurs, {{"permissions", {"users.edit", "groups.manage"}}});

    const auto ops = operations();
    // Two modifications, the creation and a last modification; the two refused calls queued
    // nothing.
    ASSERT_EQ(ops.size(), 4u);
    // The codes sent with this rename were those of the group in another order, so only the name
    // is left in the payload.
    EXPECT_EQ(payload(ops[0]).dump(), R"({"uuid":"g-vendeurs","champs":{"name":"Vente"}})");
    EXPECT_EQ(payload(ops[1]).dump(), R"({"uuid":"g-vendeurs","champs":{"permissions":["clients.view"]}})");
    EXPECT_EQ(gestionGroupes.groupe(cree)->permissions(), QStringLiteral(R"(["clients.view","users.create"])"));
    EXPECT_EQ(payload(ops[3]).dump(),
              R"({"uuid":"g-vendeurs","champs":{"permissions":["groups.manage","users.edit"]}})");
}

TEST_F(Groupes, uneModificationNEnvoieQueCeQuiChangeDansLOrdreDesChamps)
{
    accorder({droits::groups_manage, droits::clients_view, droits::clients_edit});
    const GroupeLocal avant = *gestionGroupes.groupe(vendeurs);

    // Same codes in another order and the stored name: nothing to send.
    gestionGroupes.modifierGroupe(vendeurs, {{"permissions", {"users.create", "clients.view", "users.create"}},
                                      {"name", " Vendeurs "},
                                      {"description", "  "}});
    EXPECT_TRUE(operations().empty());
    // The whole row is compared as well as the queue: a call with nothing to send must not rewrite
    // a column.
    EXPECT_EQ(*gestionGroupes.groupe(vendeurs), avant);

    // Keys are given as permissions, description, name, yet the payload lists name, description,
    // permissions. users.create passes without being held because the group has it, while the
    // added clients.edit is held. "VENDEURS" is the group's own name in capitals, so it is no
    // duplicate.
    gestionGroupes.modifierGroupe(vendeurs, {{"permissions", {"clients.edit", "users.create", "clients.view"}},
                                      {"description", " Equipe du matin "},
                                      {"name", "VENDEURS"}});

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("groupe.modifier"));
    EXPECT_EQ(ops[0].payload(),
              QStringLiteral(R"({"uuid":"g-vendeurs","champs":{"name":"VENDEURS","description":"Equipe du matin",)"
                             R"("permissions":["clients.edit","clients.view","users.create"]}})"));
    // Undoing needs the entire former row, so the snapshot is built from the copy taken before
    // either call.
    EXPECT_EQ(*ops[0].annulation(), QString::fromStdString(
                                        Json({{"table", "groupes_locaux"}, {"uuid", "g-vendeurs"}, {"ligne", avant.toJson()}})
                                            .dump()));
    const GroupeLocal apres = *gestionGroupes.groupe(vendeurs);
    EXPECT_EQ(apres.name(), QStringLiteral("VENDEURS"));
    EXPECT_EQ(apres.description(), QStringLiteral("Equipe du matin"));
    EXPECT_EQ(apres.permissions(), QStringLiteral(R"(["clients.edit","clients.view","users.create"])"));
}

TEST_F(Groupes, laSuppressionEnleveLaLigneEtGardeSonInstantane)
{
    // groups_delete is the one right granted, and no account uses the group, so nothing stands in
    // the way of the deletion.
    accorder({droits::groups_delete});
    // Read before the deletion, because the row is gone afterwards and the snapshot must match it.
    const GroupeLocal avant = *gestionGroupes.groupe(vendeurs);

    gestionGroupes.supprimerGroupe(vendeurs);

    EXPECT_EQ(gestionGroupes.groupe(vendeurs), std::nullopt);
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("groupe.supprimer"));
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"uuid":"g-vendeurs"})"));
    EXPECT_EQ(*ops[0].annulation(), QString::fromStdString(
                                        Json({{"table", "groupes_locaux"}, {"uuid", "g-vendeurs"}, {"ligne", avant.toJson()}})
                                            .dump()));
}
