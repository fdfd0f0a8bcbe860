/*
 * Drives the user account list and form over a local database, an outbox and a test server. The
 * fixture seeds two groups and stacks the form on the list, so a successful save can be seen to
 * return there. Saving writes an operation to the outbox, and the tests read its payload to learn
 * what would be sent. Order matters around sending: the payload holds the real password until then
 * and "***" afterwards, whether the server accepts or refuses. That is why the last test expects
 * refused operations to offer no resend.
 */
#include "tests/ui/groupes/ecran_droits.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "gestion/gestion_service.h"
#include "ui/commun/interrupteur.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/orvantis_password_field.h"
#include "ui/synchro/operations_refusees_page.h"
#include "ui/synchro/partage.h"
#include "ui/utilisateurs/utilisateur_form_page.h"
#include "ui/utilisateurs/utilisateurs_page.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString caisse = QStringLiteral("g-caisse");

// A signed-in user who may create and edit accounts and assign groups, but who belongs to no
// system group. The base class has to be built first, since seeding the groups relies on it.
struct EcranUtilisateurs : EcranDroits
{
    EcranUtilisateurs()
        : EcranDroits({droits::users_create, droits::users_edit,
                       droits::users_assign_group, droits::clients_view})
    {
        groupe(caisse, QStringLiteral("Caisse"), QStringLiteral(R"(["clients.view"])"));
        // The last argument sets this group apart: an ordinary user who edits one of its accounts
        // is refused, as the administrator test shows.
        groupe(QStringLiteral("g-admin"), QStringLiteral("Administrateurs"), QStringLiteral(R"(["users.edit"])"), true);
    }

    void ouvrirListe() { afficher(new UtilisateursPage(banc.controleur())); }
    // Without a uuid the form creates an account, with one it edits that account. The list is put
    // underneath first, so closing the form has somewhere to return to. Waiting for "nom" lets
    // callers use the fields at once.
    void ouvrirForm(std::optional<QString> uuid = std::nullopt)
    {
        ouvrirListe();
        navigateur->empiler(new UtilisateurFormPage(banc.controleur(), std::move(uuid)));
        attendre<QWidget>(QStringLiteral("nom"));
    }
    // Looks the field up again at each call, so no pointer is kept from one form to the next.
    ChampTexte *champ(const char *nom) const { return element<ChampTexte>(QLatin1StringView(nom)); }
    void taper(const char *nom, const QString &texte) const { champ(nom)->champ()->setText(texte); }
    void choisirGroupe(const QString &nom) const
    {
        auto *liste = element<QComboBox>(QStringLiteral("groupe"));
        const int index = liste->findText(nom);
        liste->setCurrentIndex(index);
        // QComboBox emits activated() when the user picks an item, not when setCurrentIndex() is
        // called, so the signal is emitted by hand to stand for the user's choice.
        Q_EMIT liste->activated(index);
    }
    void enregistrer() const { cliquer(element<QPushButton>(QStringLiteral("enregistrer"))); }
};

} // namespace

TEST(UtilisateursPage, LesComptesParNomAvecLeurGroupeLeurEtatEtLeurBadge)
{
    EcranUtilisateurs ecran;
    ecran.ouvrirListe();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun utilisateur visible."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouvel utilisateur"));

    // Added in the order Zoe, Awa, Moussa so that the sort by name shows. Zoe's group is not in
    // the local database, and her line reads "sans groupe" just like Moussa's, who has none. The
    // "in" status is what adds "désactivé".
    ecran.compte(QStringLiteral("u-z"), QStringLiteral("Zoe"), QStringLiteral("zoe"), QStringLiteral("g-ailleurs"),
                 QStringLiteral("in"));
    ecran.compte(QStringLiteral("u-a"), QStringLiteral("Awa"), QStringLiteral("awa"), caisse);
    ecran.compte(QStringLiteral("u-m"), QStringLiteral("Moussa"), QStringLiteral("moussa"), std::nullopt);

    const auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(EcranUtilisateurs::titre(lignes[0]), QStringLiteral("Awa"));
    EXPECT_EQ(EcranUtilisateurs::sousTitre(lignes[0]), QStringLiteral("awa  -  Caisse"));
    EXPECT_EQ(EcranUtilisateurs::sousTitre(lignes[1]), QStringLiteral("moussa  -  sans groupe"));
    EXPECT_EQ(EcranUtilisateurs::sousTitre(lignes[2]), QStringLiteral("zoe  -  sans groupe  -  désactivé"));

    // A renamed group shows at once.
    ecran.db().mettreAJour(ecran.db().groupesLocaux(), GroupesLocauxCompanion{.name = QStringLiteral("Vente")},
                           ecran.db().groupesLocaux().uuid().egal(caisse));
    EXPECT_EQ(EcranUtilisateurs::sousTitre(ecran.lignes()[0]), QStringLiteral("awa  -  Vente"));
}

TEST(UtilisateurFormPage, UnNouveauCompteSeVerifieSEnvoieAvecSonMotDePasseEtAttendLeServeur)
{
    EcranUtilisateurs ecran;
    ecran.ouvrirForm();
    EXPECT_EQ(ecran.element<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("Nouvel utilisateur"));
    EXPECT_EQ(ecran.champ("identifiant")->champ()->placeholderText(), QStringLiteral("Lettres, chiffres, . _ -  (3 à 60)"));
    EXPECT_EQ(ecran.element<QLabel>(QStringLiteral("noteMotDePasse"))->text(),
              QStringLiteral("Le mot de passe est transmis une seule fois au serveur puis effacé de cet appareil."));
    // There is nothing to reset before the account exists, so the button must be absent and not
    // merely disabled.
    EXPECT_EQ(ecran.element<QPushButton>(QStringLiteral("reinitialiser")), nullptr);

    // Three characters as typed but one once trimmed, so it falls under the minimum of two.
    ecran.taper("nom", QStringLiteral(" K "));
    // A space inside the identifier is refused, while those around " kone " further down are
    // trimmed and accepted.
    ecran.taper("identifiant", QStringLiteral("ko ne"));
    ecran.taper("email", QStringLiteral("kone@boutique"));
    ecran.enregistrer();
    EXPECT_EQ(ecran.champ("nom")->erreur(), QStringLiteral("2 caractères minimum"));
    EXPECT_EQ(ecran.champ("identifiant")->erreur(), QStringLiteral("Identifiant invalide"));
    EXPECT_EQ(ecran.champ("email")->erreur(), QStringLiteral("E-mail invalide"));

    ecran.taper("nom", QStringLiteral("Kone Ali"));
    ecran.taper("identifiant", QStringLiteral(" kone "));
    // The e-mail is optional: left empty it raises no error, and the save gets as far as asking
    // for a group.
    ecran.taper("email", QString());
    ecran.enregistrer();
    EXPECT_EQ(ecran.champ("nom")->erreur(), std::nullopt);
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Choisissez un groupe de droits."));
    EXPECT_TRUE(ecran.operations().empty());

    // The form leaves the password to the service.
    ecran.choisirGroupe(QStringLiteral("Caisse"));
    ecran.element<OrvantisPasswordField>(QStringLiteral("motDePasse"))->champ()->setText(QStringLiteral("court"));
    ecran.enregistrer();
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Le mot de passe doit contenir au moins 8 caractères."));
    EXPECT_TRUE(ecran.operations().empty());

    // The spaces around a password belong to it and must reach the payload untouched, unlike those
    // of the identifier, which is sent as "kone".
    ecran.element<OrvantisPasswordField>(QStringLiteral("motDePasse"))->champ()->setText(QStringLiteral(" Secret 42 "));
    ecran.enregistrer();
    const auto ops = ecran.operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("utilisateur.creer"));
    EXPECT_EQ(ecran.payload(ops[0])["password"], " Secret 42 ");
    EXPECT_EQ(ecran.payload(ops[0])["username"], "kone");
    EXPECT_EQ(ecran.texteSnack(),
              QStringLiteral("Utilisateur créé. Il pourra se connecter dès que l'envoi au serveur sera terminé."));
    // The form closed by itself after the save, and the list under it is on top again.
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("utilisateurs"));

    const auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 1u);
    EXPECT_TRUE(EcranUtilisateurs::enAttente(lignes[0]));
    ecran.confirmerEnvoi();
    EXPECT_FALSE(EcranUtilisateurs::enAttente(ecran.lignes()[0]));
    // Once the sending is confirmed, the stored operation no longer holds the password. Its real
    // value therefore has to be checked before confirmerEnvoi(), as is done above.
    EXPECT_EQ(ecran.payload(ecran.operations()[0])["password"], "***");
}

TEST(UtilisateurFormPage, UnCompteExistantSeDesactiveEtRecoitUnNouveauMotDePasse)
{
    EcranUtilisateurs ecran;
    ecran.compte(QStringLiteral("u-a"), QStringLiteral("Awa"), QStringLiteral("awa"), caisse);
    ecran.ouvrirForm(QStringLiteral("u-a"));
    EXPECT_EQ(ecran.element<QLabel>(QStringLiteral("titre"))->text(), QStringLiteral("Utilisateur"));
    EXPECT_TRUE(ecran.champ("identifiant")->champ()->isReadOnly());
    EXPECT_EQ(ecran.element<QComboBox>(QStringLiteral("groupe"))->currentText(), QStringLiteral("Caisse"));
    // An existing account has no password field on its form: the new one is typed in a dialog
    // opened by the reset button.
    EXPECT_EQ(ecran.element<OrvantisPasswordField>(QStringLiteral("motDePasse")), nullptr);

    EcranUtilisateurs::cliquer(ecran.element<QPushButton>(QStringLiteral("reinitialiser")));
    QDialog *dialogue = ecran.dialogue("dialogueMotDePasse");
    ASSERT_NE(dialogue, nullptr);
    dialogue->findChild<OrvantisPasswordField *>(QStringLiteral("motDePasse"))->champ()->setText(QStringLiteral("Neuf-2026"));
    EcranUtilisateurs::presser(dialogue, "enregistrer");
    // The poll's result is ignored on purpose of order: it gives the operation time to arrive, and
    // the assertion after it decides.
    BancSession::attendreQue([&] { return ecran.operations().size() == 1; });
    ASSERT_EQ(ecran.operations().size(), 1u);
    // Comparing the dumped text checks that nothing else is sent, and makes the order of the keys
    // count.
    EXPECT_EQ(ecran.payload(ecran.operations()[0]).dump(), R"({"uuid":"u-a","password":"Neuf-2026"})");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Mot de passe modifié (envoi automatique)."));
    // Resetting the password leaves the form open, so the rest of the account can still be edited
    // and saved.
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("utilisateurForm"));

    auto *actif = ecran.element<Interrupteur>(QStringLiteral("actif"));
    EXPECT_TRUE(actif->isChecked());
    EcranUtilisateurs::cliquer(actif);
    EXPECT_FALSE(actif->isChecked());
    ecran.enregistrer();
    const auto ops = ecran.operations();
    ASSERT_EQ(ops.size(), 2u);
    // Carries the changed field alone: the name, e-mail and group were not touched and must not be
    // sent. It comes second because the password reset was queued first.
    EXPECT_EQ(ecran.payload(ops[1]).dump(), R"({"uuid":"u-a","champs":{"statut":"in"}})");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Utilisateur modifié."));
    EXPECT_TRUE(EcranUtilisateurs::enAttente(ecran.lignes()[0]));
    EXPECT_EQ(EcranUtilisateurs::sousTitre(ecran.lignes()[0]), QStringLiteral("awa  -  Caisse  -  désactivé"));
}

TEST(UtilisateurFormPage, UnAdministrateurNeSeModifiePasDepuisUnGroupeOrdinaire)
{
    EcranUtilisateurs ecran;
    ecran.compte(QStringLiteral("u-chef"), QStringLiteral("Chef"), QStringLiteral("chef"), QStringLiteral("g-admin"));
    ecran.ouvrirForm(QStringLiteral("u-chef"));

    // The dialog does open for this account: the refusal comes when the new password is saved.
    EcranUtilisateurs::cliquer(ecran.element<QPushButton>(QStringLiteral("reinitialiser")));
    QDialog *dialogue = ecran.dialogue("dialogueMotDePasse");
    ASSERT_NE(dialogue, nullptr);
    dialogue->findChild<OrvantisPasswordField *>(QStringLiteral("motDePasse"))->champ()->setText(QStringLiteral("Pirate-2026"));
    EcranUtilisateurs::presser(dialogue, "enregistrer");
    // Waits for the message, not for an operation, since a refusal queues nothing.
    BancSession::attendreQue([&] { return !ecran.texteSnack().isEmpty(); });
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Seul un membre d'un groupe système peut modifier ce compte."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());
}

namespace {

// Shares nothing: the refused operations page asks for a sharing object, but this test never
// shares.
class PartageMuet : public PartageTexte
{
public:
    void partager(QWidget *, const QString &, const QString &) override {}
};

} // namespace

// Resent as stored, they would carry "***" as the password.
TEST(UtilisateurFormPage, UneCreationOuUnMotDePasseRefusesNePeuventQuEtreAbandonnes)
{
    EcranUtilisateurs ecran;
    ecran.compte(QStringLiteral("u-a"), QStringLiteral("Awa"), QStringLiteral("awa"), caisse);
    // Both operations are queued straight through the service, because the form's checks are not
    // the subject here.
    ecran.gestion().creerUtilisateur({}, caisse, QStringLiteral("kone"), QStringLiteral("motdepasse"),
                                     QStringLiteral("Kone"), {});
    ecran.gestion().reinitialiserMotDePasse(QStringLiteral("u-a"), QStringLiteral("motdepasse"));
    // Has to be in place before the sending below. The request itself succeeds with a 200, and
    // each operation is refused by its own entry, matched by op_uuid. The server's word "rejetee"
    // becomes the local state "rejete".
    ecran.banc.serveur.repondreSelon("POST", QStringLiteral("/api/v1/sync/push"), [](const RequeteRecue &requete) {
        const nlohmann::ordered_json corps = requete.json();
        nlohmann::ordered_json resultats = nlohmann::ordered_json::array();
        for (const auto &operation : corps.at("operations"))
            resultats.push_back({{"op_uuid", operation["op_uuid"]}, {"statut", "rejetee"}, {"code", "refus"}});
        return ReponseEssai::json(200, {{"resultats", resultats}});
    });
    ecran.confirmerEnvoi();
    for (const OutboxOp &operation : ecran.operations()) {
        EXPECT_EQ(operation.etat(), QStringLiteral("rejete"));
        EXPECT_EQ(ecran.payload(operation)["password"], "***");
    }

    PartageMuet partage;
    ecran.afficher(new OperationsRefuseesPage(ecran.banc.controleur(), partage));
    // One card for the creation and one for the password reset. Both must explain why they cannot
    // be resent and leave giving up as the way out.
    const auto cartes = ecran.sommet()->findChildren<QWidget *>(QStringLiteral("carteRefus"));
    ASSERT_EQ(cartes.size(), 2);
    for (QWidget *carte : cartes) {
        EXPECT_EQ(carte->findChild<QLabel *>(QStringLiteral("nonRenvoyable"))->text(),
                  QStringLiteral("La modification doit être refaite : le mot de passe n'a pas été conservé."));
        EXPECT_EQ(carte->findChild<QPushButton *>(QStringLiteral("renvoyer")), nullptr);
        EXPECT_NE(carte->findChild<QPushButton *>(QStringLiteral("abandonner")), nullptr);
    }
    // The refused creation is undone: asked for again, with a new password.
    EXPECT_EQ(ecran.db().selectionner(ecran.db().utilisateursLocaux()).size(), 1u);
}
