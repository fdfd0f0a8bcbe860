/*
 * Drives account creation, modification and password resets on seeded groups and accounts, then
 * checks either the refusal or the queued operation and the resulting row. What the signed-in user
 * may do comes from the rights granted through accorder, not from the codes of the group that user
 * belongs to, so each test grants its own set. Two comparisons recur: the rights needed for the
 * action itself, and the codes held against those of the group being assigned or of the account
 * being changed.
 */
#include "tests/gestion/societe_droits.h"

#include "gestion/droits.h"
#include "tests/support/impression.h"
#include "tests/support/matchers.h"

namespace {

const QString admin = QStringLiteral("g-admin");
const QString caisse = QStringLiteral("g-caisse");
const QString gerants = QStringLiteral("g-gerants");

class Utilisateurs : public SocieteDroits
{
public:
    // The groups are graded for the delegation checks: caisse lists clients.view alone, gerants
    // adds users.edit, and admin is a system group that also lists groups.manage.
    Utilisateurs()
    {
        groupe(admin, QStringLiteral("Administrateurs"), QStringLiteral(R"(["users.edit","groups.manage"])"), true);
        groupe(caisse, QStringLiteral("Caisse"), QStringLiteral(R"(["clients.view"])"));
        groupe(gerants, QStringLiteral("Gerants"), QStringLiteral(R"(["clients.view","users.edit"])"));
        // A system group whose single code is one the tests grant, so a refusal to assign it can
        // only come from its system flag.
        groupe(QStringLiteral("g-root"), QStringLiteral("Racine"), QStringLiteral(R"(["clients.view"])"), true);
        // This uuid is the one the context is given as the signed-in user, which makes this row
        // the user's own account.
        compte(QStringLiteral("moi"), QStringLiteral("moi"), gerants);
        // Disabled, with capitals in the username and with an e-mail: the uniqueness cases need
        // all three, since a disabled account still keeps its username taken.
        compte(QStringLiteral("u-awa"), QStringLiteral("Awa.K"), caisse, QStringLiteral("in"),
               QStringLiteral("awa@boutique.ci"));
        compte(QStringLiteral("u-chef"), QStringLiteral("chef"), admin);
    }

    // The defaults form an acceptable request, so a case changes one argument and is refused for
    // that one. The order differs from creerUtilisateur, which takes the e-mail and the group
    // before the username.
    QString creer(const QString &identifiant, const QString &motDePasse = QStringLiteral("motdepasse"),
                  const QString &email = {}, std::optional<QString> groupe = caisse,
                  const QString &nom = QStringLiteral("Kone Ali"))
    {
        return gestionUtilisateurs.creerUtilisateur(email, groupe, identifiant, motDePasse, nom, QString());
    }
    // No local table but the outbox holds the text, in any column.
    void verifierAbsent(const QString &secret)
    {
        // The table names are read from the database itself, so a table added to the schema later
        // is searched too. The outbox is left out because it has to carry the password to the
        // server.
        const auto tables = base.requeteSql(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'outbox_ops'"));
        // With no table listed, the loops below would pass without having looked at anything.
        ASSERT_FALSE(tables.empty());
        for (const auto &table : tables) {
            const QString nom = std::get<QString>(table.valeurs().front());
            for (const auto &ligne : base.requeteSql(QStringLiteral("SELECT * FROM \"%1\"").arg(nom))) {
                for (const ValeurSql &valeur : ligne.valeurs()) {
                    // get_if gives a null pointer for a value that is not text, so numbers and
                    // nulls are passed over.
                    const QString *texte = std::get_if<QString>(&valeur);
                    EXPECT_FALSE(texte && texte->contains(secret)) << nom.toStdString();
                }
            }
        }
    }
};

// One call expected to fail. The action receives the fixture as a parameter instead of capturing
// it, so the entries can be written without reference to the running test.
struct Refus
{
    const char *nom;
    // The only rights held during the action, as the loop empties the table before granting them.
    QStringList droits;
    std::function<void(Utilisateurs &)> action;
    const char *code;
    const char *message;
};

const char *const sansDroit = "Vous n'avez pas le droit d'effectuer cette action.";
// Expected when the account's group lists a code the user lacks, and also when that group is
// absent from the local table.
const char *const protege = "Vous ne pouvez pas modifier un compte qui a des droits que vous n'avez pas.";

} // namespace

TEST_F(Utilisateurs, chaqueRefusDonneSonCodeEtSonMessageSansRienEcrire)
{
    // With these rights the cases are refused for a value, a group or a target account, not as
    // droit_insuffisant. clients_view is included because caisse lists it, and a group can only be
    // assigned by someone holding its codes.
    const QStringList gerant = {droits::users_create, droits::users_edit,
                                droits::users_assign_group, droits::clients_view};
    const char *const identifiantInvalide = "Identifiant : 3 à 60 caractères (lettres, chiffres, . _ -).";
    // Lengths count after trimming: " K " leaves 1 character where 2 are needed, and " ab " leaves
    // 2 where 3 are needed. At the other end, 61 letters is one above the limit of 60. Uniqueness
    // also ignores case and outer blanks, so " awa.k " meets the stored Awa.K. Unknown keys are
    // all named in one message, in the order given.
    const Refus cas[] = {
        {"creation sans droit", {droits::users_edit}, [](Utilisateurs &t) { t.creer("kone"); },
         "droit_insuffisant", sansDroit},
        {"nom d'un caractere", gerant,
         [](Utilisateurs &t) { t.creer("kone", "motdepasse", {}, caisse, QStringLiteral(" K ")); }, "nom_requis",
         "Le nom doit contenir au moins 2 caractères."},
        {"identifiant de 2 caracteres", gerant, [](Utilisateurs &t) { t.creer(" ab "); }, "identifiant_invalide",
         identifiantInvalide},
        {"identifiant de 61 caracteres", gerant, [](Utilisateurs &t) { t.creer(QString(61, QLatin1Char('a'))); },
         "identifiant_invalide", identifiantInvalide},
        {"identifiant avec un blanc", gerant, [](Utilisateurs &t) { t.creer("ko ne"); }, "identifiant_invalide",
         identifiantInvalide},
        {"identifiant avec arobase", gerant, [](Utilisateurs &t) { t.creer("ko@ne"); }, "identifiant_invalide",
         identifiantInvalide},
        {"identifiant accentue", gerant, [](Utilisateurs &t) { t.creer(QStringLiteral("kon\u00e9")); },
         "identifiant_invalide", identifiantInvalide},
        {"identifiant suivi d'un retour", gerant, [](Utilisateurs &t) { t.creer("kone\nx"); }, "identifiant_invalide",
         identifiantInvalide},
        {"mot de passe de 7 caracteres", gerant, [](Utilisateurs &t) { t.creer("kone", "1234567"); },
         "mot_de_passe_court", "Le mot de passe doit contenir au moins 8 caractères."},
        {"e-mail invalide", gerant, [](Utilisateurs &t) { t.creer("kone", "motdepasse", "kone@boutique"); },
         "email_invalide", "Adresse e-mail invalide."},
        {"identifiant d'un compte desactive a la casse pres", gerant, [](Utilisateurs &t) { t.creer(" awa.k "); },
         "identifiant_deja_utilise", "Cet identifiant est déjà utilisé."},
        {"e-mail d'un autre compte a la casse pres", gerant,
         [](Utilisateurs &t) { t.creer("kone", "motdepasse", " AWA@Boutique.ci "); }, "email_deja_utilise",
         "Cet e-mail est déjà utilisé."},
        {"sans groupe", gerant, [](Utilisateurs &t) { t.creer("kone", "motdepasse", {}, std::nullopt); },
         "groupe_inconnu", "Groupe inconnu."},
        {"groupe absent", gerant, [](Utilisateurs &t) { t.creer("kone", "motdepasse", {}, QStringLiteral("g-x")); },
         "groupe_inconnu", "Groupe inconnu."},
        {"groupe aux droits non detenus", gerant, [](Utilisateurs &t) { t.creer("kone", "motdepasse", {}, admin); },
         "permission_non_delegable", "Vous ne pouvez pas accorder des droits que vous n'avez pas."},
        // Its members grant any code: holding its codes is not enough.
        {"groupe systeme aux droits detenus", gerant,
         [](Utilisateurs &t) { t.creer("kone", "motdepasse", {}, QStringLiteral("g-root")); },
         "permission_non_delegable", "Vous ne pouvez pas accorder des droits que vous n'avez pas."},
        {"passage dans un groupe systeme aux droits detenus", gerant,
         [](Utilisateurs &t) { t.gestionUtilisateurs.modifierUtilisateur("u-awa", {{"group_uuid", "g-root"}}); },
         "permission_non_delegable", "Vous ne pouvez pas accorder des droits que vous n'avez pas."},
        {"modification sans droit", {droits::users_create},
         [](Utilisateurs &t) { t.gestionUtilisateurs.modifierUtilisateur("u-awa", {{"name", "Awa"}}); }, "droit_insuffisant",
         sansDroit},
        {"modification d'un compte absent", gerant,
         [](Utilisateurs &t) { t.gestionUtilisateurs.modifierUtilisateur("u-x", {{"name", "Awa"}}); }, "introuvable",
         "Utilisateur introuvable."},
        {"cle inconnue", gerant,
         [](Utilisateurs &t) { t.gestionUtilisateurs.modifierUtilisateur("u-awa", {{"username", "awa"}, {"password", "x"}}); },
         "champ_inconnu", "Champ non modifiable : username, password."},
        {"nom vide", gerant, [](Utilisateurs &t) { t.gestionUtilisateurs.modifierUtilisateur("u-awa", {{"name", "  "}}); },
         "nom_requis", "Le nom doit contenir au moins 2 caractères."},
        {"nouvel e-mail invalide", gerant,
         [](Utilisateurs &t) { t.gestionUtilisateurs.modifierUtilisateur("u-awa", {{"email", "awa"}}); }, "email_invalide",
         "Adresse e-mail invalide."},
        {"changement de groupe sans le droit", {droits::users_edit, droits::clients_view},
         [](Utilisateurs &t) { t.gestionUtilisateurs.modifierUtilisateur("u-awa", {{"group_uuid", "g-gerants"}}); },
         "droit_insuffisant", sansDroit},
        {"groupe inconnu", gerant,
         [](Utilisateurs &t) { t.gestionUtilisateurs.modifierUtilisateur("u-awa", {{"group_uuid", "g-x"}}); }, "groupe_inconnu",
         "Groupe inconnu."},
        {"groupe retire", gerant,
         [](Utilisateurs &t) { t.gestionUtilisateurs.modifierUtilisateur("u-awa", {{"group_uuid", nullptr}}); }, "groupe_inconnu",
         "Groupe inconnu."},
        {"groupe aux droits non detenus", gerant,
         [](Utilisateurs &t) { t.gestionUtilisateurs.modifierUtilisateur("u-awa", {{"group_uuid", "g-admin"}}); },
         "permission_non_delegable", "Vous ne pouvez pas accorder des droits que vous n'avez pas."},
        {"statut inconnu", gerant,
         [](Utilisateurs &t) { t.gestionUtilisateurs.modifierUtilisateur("u-awa", {{"statut", "actif"}}); }, "statut_invalide",
         "Statut invalide."},
        {"se desactiver soi-meme", gerant,
         [](Utilisateurs &t) { t.gestionUtilisateurs.modifierUtilisateur("moi", {{"statut", "in"}}); }, "auto_desactivation",
         "Vous ne pouvez pas désactiver votre propre compte."},
        {"mot de passe d'un autre sans droit", {droits::users_edit_pass},
         [](Utilisateurs &t) { t.gestionUtilisateurs.reinitialiserMotDePasse("u-awa", "motdepasse"); }, "droit_insuffisant",
         sansDroit},
        {"mot de passe court", gerant,
         [](Utilisateurs &t) { t.gestionUtilisateurs.reinitialiserMotDePasse("u-awa", "court"); }, "mot_de_passe_court",
         "Le mot de passe doit contenir au moins 8 caractères."},
        {"mot de passe d'un compte absent", gerant,
         [](Utilisateurs &t) { t.gestionUtilisateurs.reinitialiserMotDePasse("u-x", "motdepasse"); }, "introuvable",
         "Utilisateur introuvable."},
    };
    for (const Refus &c : cas) {
        SCOPED_TRACE(c.nom);
        // Without this, users_edit left by earlier cases would let the case that grants
        // users_create alone modify the account.
        base.supprimerTout(base.droitsLocaux());
        accorder(c.droits);
        // All cases run on the same database. That works because a refusal writes nothing, which
        // is what this call verifies before the next case starts.
        verifierRefus([&] { c.action(*this); }, c.code, c.message);
    }
}

// Otherwise a holder of "users.edit" could set an administrator's password and sign in as him.
TEST_F(Utilisateurs, unCompteNeSeModifieQueParQuiPourraitAccorderTousSesDroits)
{
    // Accounts in a system group have their own message, but the code is compte_protege for them
    // as well.
    const char *const systemeSeul = "Seul un membre d'un groupe système peut modifier ce compte.";
    // No group g-ailleurs is inserted, so the codes behind this account cannot be compared with
    // those of the user, and the change is refused.
    compte(QStringLiteral("u-orphelin"), QStringLiteral("orphelin"), QStringLiteral("g-ailleurs"));
    // The user holds clients.view but not compta.view: a single missing code is enough to protect
    // the accounts of this group.
    groupe(QStringLiteral("g-compta"), QStringLiteral("Compta"), QStringLiteral(R"(["clients.view","compta.view"])"));
    compte(QStringLiteral("u-pair"), QStringLiteral("pair"), QStringLiteral("g-compta"));
    const struct
    {
        const char *nom;
        std::function<void()> action;
        const char *message;
    } cas[] = {
        {"mot de passe d'un administrateur",
         [&] { gestionUtilisateurs.reinitialiserMotDePasse(QStringLiteral("u-chef"), QStringLiteral("motdepasse")); }, systemeSeul},
        {"e-mail d'un administrateur", [&] { gestionUtilisateurs.modifierUtilisateur(QStringLiteral("u-chef"), {{"email", "a@b.ci"}}); },
         systemeSeul},
        {"desactivation d'un administrateur",
         [&] { gestionUtilisateurs.modifierUtilisateur(QStringLiteral("u-chef"), {{"statut", "in"}}); }, systemeSeul},
        {"groupe dont la personne n'a pas tous les droits",
         [&] { gestionUtilisateurs.reinitialiserMotDePasse(QStringLiteral("u-pair"), QStringLiteral("motdepasse")); }, protege},
        {"groupe absent du poste",
         [&] { gestionUtilisateurs.modifierUtilisateur(QStringLiteral("u-orphelin"), {{"name", "Orphelin"}}); }, protege},
    };
    // users_edit opens the actions themselves, so the refusals below come from the group of the
    // target account and not from a missing right.
    accorder({droits::users_edit, droits::clients_view});
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        verifierRefus(c.action, "compte_protege", c.message);
    }

    // One's own account, and an account whose every right one holds, remain open.
    gestionUtilisateurs.reinitialiserMotDePasse(QStringLiteral("moi"), QStringLiteral("motdepasse"));
    // caisse lists only clients.view, which is held. The account starts as "in", so "ac" is a real
    // change and queues an operation.
    gestionUtilisateurs.modifierUtilisateur(QStringLiteral("u-awa"), {{"statut", "ac"}});
    // From here the user counts as a member of a system group. That opens the administrator's
    // account, the account whose group is absent, and the assignment of g-root, all refused to an
    // ordinary user.
    systeme(true);
    gestionUtilisateurs.reinitialiserMotDePasse(QStringLiteral("u-chef"), QStringLiteral("motdepasse"));
    gestionUtilisateurs.modifierUtilisateur(QStringLiteral("u-orphelin"), {{"name", "Orphelin"}});
    // Comes on top of users_edit and clients_view, which are still granted.
    accorder({droits::users_create});
    creer(QStringLiteral("racine2"), QStringLiteral("motdepasse"), {}, QStringLiteral("g-root"));
    // Two calls before the flag was set and three after it make 5. The refused calls added none.
    EXPECT_EQ(operations().size(), 5u);
}

TEST_F(Utilisateurs, laCreationEnvoieLeMotDePasseTelQuelSansLEcrireNullePart)
{
    // users_assign_group is not granted: choosing the group of a new account takes users_create
    // and the codes of that group, whereas moving an existing account needs the extra right.
    accorder({droits::users_create, droits::clients_view});
    // Eight blanks reach the minimum length exactly, and trimming would leave nothing, so the
    // password has to be measured and sent as typed.
    const QString secret = QStringLiteral("        ");

    // The other texts carry outer blanks to show that they are trimmed. The two blanks inside
    // "Kone  Ali" stay, and a telephone made of one blank becomes null.
    const QString uuid =
        gestionUtilisateurs.creerUtilisateur(QStringLiteral(" kone@boutique.ci "), caisse, QStringLiteral("  Kone_A-1.b  "), secret,
                                 QStringLiteral("  Kone  Ali "), QStringLiteral(" "));

    EXPECT_EQ(uuid, QStringLiteral("id-1"));
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("utilisateur.creer"));
    // Compared as text, so the order of the keys is part of what is checked.
    EXPECT_EQ(ops[0].payload(), QStringLiteral(R"({"uuid":"id-1","name":"Kone  Ali","username":"Kone_A-1.b",)"
                                               R"("email":"kone@boutique.ci","telephone":null,)"
                                               R"("password":"        ","group_uuid":"g-caisse"})"));
    // A null row means that nothing existed before, so undoing the creation amounts to removing
    // the account.
    EXPECT_EQ(ops[0].annulation(), QStringLiteral(R"({"table":"utilisateurs_locaux","uuid":"id-1","ligne":null})"));
    const auto cree = base.selectionner(base.utilisateursLocaux(),
                                        {.condition = base.utilisateursLocaux().uuid().egal(uuid)});
    ASSERT_EQ(cree.size(), 1u);
    // The stored row has no password field, and a new account starts with the status "ac".
    EXPECT_EQ(cree[0].toJson().dump(),
              R"({"uuid":"id-1","name":"Kone  Ali","username":"Kone_A-1.b","email":"kone@boutique.ci",)"
              R"("telephone":null,"groupUuid":"g-caisse","statut":"ac"})");

    // Leaves users_edit_pass as the only right, which is enough for one's own password.
    base.supprimerTout(base.droitsLocaux());
    accorder({droits::users_edit_pass});
    gestionUtilisateurs.reinitialiserMotDePasse(QStringLiteral("moi"), QStringLiteral("Secret-neuf-42"));
    const auto suivantes = operations();
    ASSERT_EQ(suivantes.size(), 2u);
    EXPECT_EQ(suivantes[1].type(), QStringLiteral("utilisateur.mot_de_passe"));
    EXPECT_EQ(suivantes[1].payload(), QStringLiteral(R"({"uuid":"moi","password":"Secret-neuf-42"})"));
    // A password reset changes no local row, so there is nothing to put back if the server refuses
    // it.
    EXPECT_EQ(suivantes[1].annulation(), std::nullopt);
    // The search uses this distinctive password, since a run of blanks could match unrelated text.
    verifierAbsent(QStringLiteral("Secret-neuf-42"));
}

TEST_F(Utilisateurs, uneModificationNEnvoieQueCeQuiChangeDansLOrdreDesChamps)
{
    accorder({droits::users_edit, droits::users_assign_group, droits::clients_view});
    // Reads the row again at each call, so the same lambda serves before and after a change.
    // value() throws if the account is gone.
    const auto awa = [&] {
        return base.utilisateursLocaux().trouver(QStringLiteral("u-awa")).value();
    };
    const UtilisateurLocal avant = awa();

    // The stored values, the group it already has (no group right needed) and its status.
    base.supprimerTout(base.droitsLocaux());
    accorder({droits::users_edit, droits::clients_view});
    // Each value equals the stored one once normalised: " Nom Awa.K " trims to the seeded name,
    // and an empty telephone stands for the null already there. With no difference left, neither
    // the row nor the outbox is touched.
    gestionUtilisateurs.modifierUtilisateur(QStringLiteral("u-awa"), {{"statut", "in"},
                                                          {"group_uuid", "g-caisse"},
                                                          {"name", " Nom Awa.K "},
                                                          {"email", "awa@boutique.ci"},
                                                          {"telephone", ""}});
    EXPECT_TRUE(operations().empty());
    EXPECT_EQ(awa(), avant);

    accorder({droits::users_assign_group});
    // Lists the same code as caisse, so it can be assigned with the rights held and the move is a
    // plain change of group.
    groupe(QStringLiteral("g-vente"), QStringLiteral("Vente"), QStringLiteral(R"(["clients.view"])"));
    // Another account's e-mail is no uniqueness matter here.
    gestionUtilisateurs.modifierUtilisateur(QStringLiteral("u-awa"), {{"statut", "ac"},
                                                          {"group_uuid", "g-vente"},
                                                          {"telephone", " 0102 "},
                                                          {"email", "  "},
                                                          {"name", " Awa Kone "}});

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("utilisateur.modifier"));
    // The call gives statut first and name last, but the fields come out in a fixed order from
    // name to statut. The blank e-mail is sent as null, which clears it, and the telephone is
    // trimmed but stays text, so 0102 keeps its leading zero.
    EXPECT_EQ(ops[0].payload(),
              QStringLiteral(R"({"uuid":"u-awa","champs":{"name":"Awa Kone","email":null,"telephone":"0102",)"
                             R"("group_uuid":"g-vente","statut":"ac"}})"));
    // The undo text holds the complete earlier row, not only the changed fields, so one
    // restoration brings the account back whole.
    EXPECT_EQ(*ops[0].annulation(),
              QString::fromStdString(
                  Json({{"table", "utilisateurs_locaux"}, {"uuid", "u-awa"}, {"ligne", avant.toJson()}}).dump()));
    // The username is unchanged. The row spells the key groupUuid, while the payload and the call
    // use group_uuid.
    EXPECT_EQ(awa().toJson().dump(), R"({"uuid":"u-awa","name":"Awa Kone","username":"Awa.K","email":null,)"
                                     R"("telephone":"0102","groupUuid":"g-vente","statut":"ac"})");
}

TEST_F(Utilisateurs, sonPropreMotDePasseDemandeUnDroitEtCeluiDUnAutreUnAutre)
{
    // users.edit_pass and users.edit each open one's own password, and users.reinitiliser_mdp
    // opens another person's. The first and the last do not stand in for each other, as the two
    // refused cases show.
    const struct
    {
        const char *nom;
        // The cases on u-awa add clients_view because that account's group lists it. Without it
        // the refusal could be compte_protege, which would say nothing about the password right.
        QStringList droits;
        const char *compte;
        bool accepte;
    } cas[] = {
        {"le sien avec users.edit_pass seul", {droits::users_edit_pass}, "moi", true},
        {"le sien avec users.edit", {droits::users_edit}, "moi", true},
        {"le sien avec users.reinitiliser_mdp seul", {droits::users_reinitiliser_mdp}, "moi", false},
        {"un autre avec users.reinitiliser_mdp", {droits::users_reinitiliser_mdp, droits::clients_view},
         "u-awa", true},
        {"un autre avec users.edit_pass seul", {droits::users_edit_pass, droits::clients_view},
         "u-awa", false},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        base.supprimerTout(base.droitsLocaux());
        // Emptied for each case so that the count at the end concerns this case alone.
        base.supprimerTout(base.outboxOps());
        accorder(c.droits);
        // Kept as a callable because the two branches use it differently: EXPECT_NO_THROW calls
        // it, while the matcher receives it uncalled.
        const auto action = [&] {
            gestionUtilisateurs.reinitialiserMotDePasse(QString::fromUtf8(c.compte), QStringLiteral("motdepasse"));
        };
        if (c.accepte)
            EXPECT_NO_THROW(action());
        else
            EXPECT_THAT(action, LeveCode("droit_insuffisant"));
        // An accepted reset queues exactly one operation, and a refused one leaves the outbox
        // empty.
        EXPECT_EQ(operations().size(), c.accepte ? 1u : 0u);
    }
}
