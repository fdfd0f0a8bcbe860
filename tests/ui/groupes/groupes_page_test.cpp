/*
 * Tests the list of rights groups and the form that creates or edits one. Groups are written to
 * the local database, the pages are driven by clicks, and the result is read on the page and in
 * the outbox payload. The rights of the user decide which boxes can be ticked, so each test
 * chooses them with care. The form is opened over the list, which lets the tests see that saving
 * closes it. Many clicks change the section cards, so they are looked up again by their label
 * after each change.
 */
#include "tests/ui/groupes/ecran_droits.h"
#include "tests/support/attendre_que.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "gestion/gestion_service.h"
#include "ui/groupes/groupe_form_page.h"
#include "ui/groupes/groupes_page.h"
#include "socle/widgets/navigateur.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The path of the rights catalogue comes from the build as a macro. It is the default file for the
// form, and one test passes a missing file instead.
const QString catalogue = QStringLiteral(CATALOGUE_DROITS);

// Adds to EcranDroits the gestures these two pages need: opening them, unfolding a section and
// ticking a box. The inherited constructor takes the codes the user holds.
struct EcranGroupes : EcranDroits
{
    using EcranDroits::EcranDroits;

    void ouvrirListe() { afficher(new GroupesPage(banc.controleur())); }
    void ouvrirForm(std::optional<QString> uuid = std::nullopt, const QString &fichier = catalogue)
    {
        // Over the list, which it goes back to once saved.
        ouvrirListe();
        navigateur->empiler(new GroupeFormPage(banc.controleur(), std::move(uuid), fichier));
        // The counter stands for a filled form. Without this wait, a test could read the page
        // before its fields and sections exist.
        attendre<QWidget>(QStringLiteral("compteur"));
    }
    QWidget *section(const QString &libelle) const
    {
        // Every card carries the same object name, so the label stored in its libelle property
        // tells them apart.
        for (QWidget *carte : sommet()->findChildren<QWidget *>(QStringLiteral("section"))) {
            if (carte->property("libelle").toString() == libelle)
                return carte;
        }
        return nullptr;
    }
    // Toggles rather than opens: called on an unfolded section it would close it. The label must
    // be one the page shows, as the card found is used at once.
    QWidget *ouvrirSection(const QString &libelle)
    {
        cliquer(section(libelle)->findChild<QToolButton *>(QStringLiteral("enteteSection")));
        // Looked up again after the click, so that the caller gets the card now on the page with
        // its boxes.
        return section(libelle);
    }
    // On the box's text: its middle may lie past it.
    static void cocher(QCheckBox *boite)
    {
        ASSERT_NE(boite, nullptr);
        ASSERT_TRUE(attendreCliquable(boite));
        // Six pixels from the left edge at half the height: on a box 20 pixels high the click
        // lands at (6, 10).
        QTest::mouseClick(boite, Qt::LeftButton, {}, QPoint(6, boite->height() / 2));
    }
    QString texte(const char *nom) const { return element<QLabel>(QLatin1StringView(nom))->text(); }
    QString titrePage() const { return element<QLabel>(QStringLiteral("titre"))->text(); }
};

} // namespace

// Follows the list from empty to three groups, then one group from edited to confirmed, and last
// opens a row in the form.
TEST(GroupesPage, LesGroupesParNomAvecLeurNombreDeDroitsEtLeurBadgeJusquALaConfirmation)
{
    EcranGroupes ecran({droits::groups_edit});
    ecran.ouvrirListe();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun groupe visible."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouveau groupe"));

    // Inserted as Vendeurs, Administrateurs, Caisse, while the list open above must show
    // Administrateurs, Caisse, Vendeurs. An order kept from the insertions would therefore fail.
    ecran.groupe(QStringLiteral("g-v"), QStringLiteral("Vendeurs"), QStringLiteral(R"(["clients.view"])"), false,
                 QStringLiteral("Equipe du matin"));
    ecran.groupe(QStringLiteral("g-a"), QStringLiteral("Administrateurs"),
                 QStringLiteral(R"(["groups.manage","users.edit"])"), true);
    ecran.groupe(QStringLiteral("g-c"), QStringLiteral("Caisse"), QStringLiteral("[]"));

    const auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(EcranGroupes::titre(lignes[0]), QStringLiteral("Administrateurs"));
    // The count is the length of the permissions array, here two codes. Zero and one both take the
    // singular, as the next two rows show, and a description follows after a dash.
    EXPECT_EQ(EcranGroupes::sousTitre(lignes[0]), QStringLiteral("Groupe système - 2 droits (non modifiable)"));
    EXPECT_EQ(EcranGroupes::sousTitre(lignes[1]), QStringLiteral("0 droit"));
    EXPECT_EQ(EcranGroupes::sousTitre(lignes[2]), QStringLiteral("1 droit - Equipe du matin"));
    EXPECT_FALSE(EcranGroupes::enAttente(lignes[2]));

    // The edit goes through the service, unlike the rows above, so it queues an operation. The row
    // gets its badge and the new text before any contact with the server.
    ecran.gestion().modifierGroupe(QStringLiteral("g-v"), {{"description", "Equipe du soir"}});
    EXPECT_TRUE(EcranGroupes::enAttente(ecran.lignes()[2]));
    EXPECT_EQ(EcranGroupes::sousTitre(ecran.lignes()[2]), QStringLiteral("1 droit - Equipe du soir"));
    ecran.confirmerEnvoi();
    // The badge goes once the push is confirmed.
    EXPECT_FALSE(EcranGroupes::enAttente(ecran.lignes()[2]));

    // Row 1 is Caisse in name order, so the form must open on that name.
    EcranGroupes::cliquer(ecran.lignes()[1]);
    ecran.attendre<QWidget>(QStringLiteral("compteur"));
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("groupeForm"));
    EXPECT_EQ(ecran.element<ChampTexte>(QStringLiteral("nom"))->texte(), QStringLiteral("Caisse"));
}

TEST(GroupeFormPage, SeulsLesDroitsDetenusSeCochentEtToutCocherNeTouchePasLesAutres)
{
    // The user may create groups but holds only two of the four client codes, and none from the
    // users' section. This gives one section that can be partly ticked and one that cannot be
    // ticked at all.
    EcranGroupes ecran({droits::groups_create, droits::clients_view, droits::clients_edit});
    ecran.ouvrirForm();

    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouveau groupe"));
    // A group that does not exist yet has nothing to delete, so the button is absent, not merely
    // disabled.
    EXPECT_EQ(ecran.element<QToolButton>(QStringLiteral("supprimer")), nullptr);
    EXPECT_EQ(ecran.texte("compteur"), QStringLiteral("Droits accordés : 0"));
    EXPECT_EQ(ecran.texte("noteDelegation"),
              QStringLiteral("Vous ne pouvez accorder que les droits que vous possédez (les autres sont grisés)."));
    const auto sections = ecran.sommet()->findChildren<QWidget *>(QStringLiteral("section"));
    // The expected sections are loaded from the same file as the form, so the test checks their
    // number, order and labels without a copied list to keep up to date.
    const CatalogueDroits attendu = chargerCatalogueDroits(catalogue);
    ASSERT_EQ(sections.size(), qsizetype(attendu.size()));
    for (qsizetype i = 0; i < sections.size(); ++i) {
        SCOPED_TRACE(attendu[size_t(i)].libelle.toStdString());
        EXPECT_EQ(sections[i]->property("libelle").toString(), attendu[size_t(i)].libelle);
        // The section's title is written in the text colour on its white card.
        auto *entete = sections[i]->findChild<QToolButton *>(QStringLiteral("enteteSection"));
        ASSERT_NE(entete, nullptr);
        // Qt applies the style when a widget is polished. Reading the palette before that could
        // give the default colour instead of the one shown.
        entete->ensurePolished();
        EXPECT_NE(entete->palette().color(QPalette::ButtonText), QColor(Qt::white));
        // Closed at first.
        EXPECT_TRUE(sections[i]->findChildren<QCheckBox *>().isEmpty());
    }

    // Nothing delegable in the users' section: no tick-all box, every box grey.
    QWidget *utilisateurs = ecran.ouvrirSection(QStringLiteral("Utilisateurs"));
    EXPECT_EQ(utilisateurs->findChild<QCheckBox *>(QStringLiteral("toutCocher")), nullptr);
    for (QCheckBox *boite : utilisateurs->findChildren<QCheckBox *>())
        EXPECT_FALSE(boite->isEnabled()) << boite->objectName().toStdString();

    QWidget *clients = ecran.ouvrirSection(QStringLiteral("Clients"));
    // The section's counter reads ticked over listed: no code out of the four in the catalogue for
    // clients.
    EXPECT_EQ(clients->findChild<QLabel *>(QStringLiteral("compteSection"))->text(), QStringLiteral("0 / 4"));
    EXPECT_TRUE(clients->findChild<QCheckBox *>(droits::clients_view)->isEnabled());
    // The user does not hold clients_create, so the box is there but cannot be ticked.
    EXPECT_FALSE(clients->findChild<QCheckBox *>(droits::clients_create)->isEnabled());
    EXPECT_EQ(clients->findChild<QCheckBox *>(droits::clients_view)->text(), QStringLiteral("Voir les clients"));
    EcranGroupes::cocher(clients->findChild<QCheckBox *>(QStringLiteral("toutCocher")));

    // The card is fetched again after the click, since the earlier pointer may no longer be the
    // card on the page.
    clients = ecran.section(QStringLiteral("Clients"));
    EXPECT_TRUE(clients->findChild<QCheckBox *>(droits::clients_view)->isChecked());
    EXPECT_TRUE(clients->findChild<QCheckBox *>(droits::clients_edit)->isChecked());
    EXPECT_FALSE(clients->findChild<QCheckBox *>(droits::clients_create)->isChecked());
    // The tick-all box counts as ticked with two codes out of four, because it answers only for
    // those the user can grant. The section counter still shows 2 / 4.
    EXPECT_TRUE(clients->findChild<QCheckBox *>(QStringLiteral("toutCocher"))->isChecked());
    EXPECT_EQ(clients->findChild<QLabel *>(QStringLiteral("compteSection"))->text(), QStringLiteral("2 / 4"));
    EXPECT_EQ(ecran.texte("compteur"), QStringLiteral("Droits accordés : 2"));

    // The name is checked on the form before anything runs.
    EcranGroupes::cliquer(ecran.element<QPushButton>(QStringLiteral("enregistrer")));
    EXPECT_EQ(ecran.element<ChampTexte>(QStringLiteral("nom"))->erreur(), QStringLiteral("2 caractères minimum"));
    EXPECT_TRUE(ecran.operations().empty());

    ecran.element<ChampTexte>(QStringLiteral("nom"))->champ()->setText(QStringLiteral(" Caisse "));
    EcranGroupes::cliquer(ecran.element<QPushButton>(QStringLiteral("enregistrer")));
    const auto ops = ecran.operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("groupe.creer"));
    // The codes are saved in alphabetical order, edit before view, whatever the order in which
    // they were ticked. The comparison is on the exact text, so an added code would fail it.
    EXPECT_EQ(ecran.payload(ops[0])["permissions"].dump(), R"(["clients.edit","clients.view"])");
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Groupe enregistré."));
    // Once saved, the form has left the stack and the list is on top again.
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("groupes"));
}

TEST(GroupeFormPage, UnCodeNonDetenuSeDecocheSansPouvoirSeRecocher)
{
    EcranGroupes ecran({droits::groups_edit, droits::clients_view});
    // Three kinds of code in one group: one the user holds, one that the catalogue lists but the
    // user does not hold, and one absent from the catalogue.
    ecran.groupe(QStringLiteral("g-v"), QStringLiteral("Vendeurs"),
                 QStringLiteral(R"(["clients.view","users.create","zz.hors_catalogue"])"));
    ecran.ouvrirForm(QStringLiteral("g-v"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Groupe"));
    EXPECT_EQ(ecran.element<QToolButton>(QStringLiteral("supprimer"))->toolTip(), QStringLiteral("Supprimer"));
    // All three count, even the code for which no box exists.
    EXPECT_EQ(ecran.texte("compteur"), QStringLiteral("Droits accordés : 3"));

    QWidget *utilisateurs = ecran.ouvrirSection(QStringLiteral("Utilisateurs"));
    QCheckBox *creer = utilisateurs->findChild<QCheckBox *>(droits::users_create);
    EXPECT_TRUE(creer->isChecked());
    // Not held, yet enabled because it is ticked: the user may take this right away from the
    // group.
    EXPECT_TRUE(creer->isEnabled());
    EcranGroupes::cocher(creer);
    // Removing it works in one direction only. Once the box is empty, ticking it would grant a
    // right the user does not hold, so it turns grey.
    creer = ecran.section(QStringLiteral("Utilisateurs"))->findChild<QCheckBox *>(droits::users_create);
    EXPECT_FALSE(creer->isChecked());
    EXPECT_FALSE(creer->isEnabled());

    // The code no section lists is kept and saved.
    EcranGroupes::cliquer(ecran.element<QPushButton>(QStringLiteral("enregistrer")));
    const auto ops = ecran.operations();
    ASSERT_EQ(ops.size(), 1u);
    // Only the changed field is sent. The name and description were left alone and do not appear,
    // users.create is gone, and the unlisted code remains.
    EXPECT_EQ(ecran.payload(ops[0]).dump(),
              R"({"uuid":"g-v","champs":{"permissions":["clients.view","zz.hors_catalogue"]}})");
}

TEST(GroupeFormPage, UnGroupeSystemeSeLitSansRienPouvoirChanger)
{
    // The user holds both the right to manage groups and the code the group contains. What is
    // locked below is therefore due to the group being a system one, not to a missing right.
    EcranGroupes ecran({droits::groups_manage, droits::users_edit});
    ecran.groupe(QStringLiteral("g-a"), QStringLiteral("Administrateurs"), QStringLiteral(R"(["users.edit"])"), true);
    ecran.ouvrirForm(QStringLiteral("g-a"));

    EXPECT_EQ(ecran.texte("texteSysteme"), QStringLiteral("Groupe système : il ne peut pas être modifié."));
    EXPECT_FALSE(ecran.element<ChampTexte>(QStringLiteral("nom"))->isEnabled());
    EXPECT_FALSE(ecran.element<ChampTexte>(QStringLiteral("description"))->isEnabled());
    EXPECT_EQ(ecran.element<QPushButton>(QStringLiteral("enregistrer")), nullptr);
    EXPECT_EQ(ecran.element<QToolButton>(QStringLiteral("supprimer")), nullptr);
    QWidget *utilisateurs = ecran.ouvrirSection(QStringLiteral("Utilisateurs"));
    // The sections can still be unfolded to read the rights, but there is no tick-all box and
    // every box is disabled, ticked or not.
    EXPECT_EQ(utilisateurs->findChild<QCheckBox *>(QStringLiteral("toutCocher")), nullptr);
    EXPECT_TRUE(utilisateurs->findChild<QCheckBox *>(droits::users_edit)->isChecked());
    for (QCheckBox *boite : utilisateurs->findChildren<QCheckBox *>())
        EXPECT_FALSE(boite->isEnabled()) << boite->objectName().toStdString();
}

TEST(GroupeFormPage, SansCatalogueLeFormulaireLeDitEtGardeLesDroitsDuGroupe)
{
    EcranGroupes ecran({droits::groups_edit});
    ecran.groupe(QStringLiteral("g-v"), QStringLiteral("Vendeurs"), QStringLiteral(R"(["clients.view"])"));
    // A new temporary directory, in which the file is never created, gives a path sure to be
    // missing. The directory is deleted with this object, so it has to live as long as the form
    // uses the path.
    QTemporaryDir dossier;
    const QString absent = dossier.filePath(QStringLiteral("permissions.json"));
    ecran.ouvrirForm(QStringLiteral("g-v"), absent);

    EXPECT_EQ(ecran.texte("erreurCatalogue"), QStringLiteral("Le catalogue des droits est introuvable : ") + absent);
    EXPECT_TRUE(ecran.sommet()->findChildren<QWidget *>(QStringLiteral("section")).isEmpty());
    // The count comes from the group's own row, so it is right even though no section could be
    // built.
    EXPECT_EQ(ecran.texte("compteur"), QStringLiteral("Droits accordés : 1"));

    // Unchanged: nothing is queued, and the form closes saying it is saved.
    EcranGroupes::cliquer(ecran.element<QPushButton>(QStringLiteral("enregistrer")));
    // Saving without a catalogue must not empty the rights: had they been dropped, an operation
    // with a changed permissions field would be queued.
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Groupe enregistré."));
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("groupes"));
}

TEST(GroupeFormPage, UnGroupeAbsentEstIntrouvable)
{
    EcranGroupes ecran({droits::groups_edit});
    // Shown directly and not through ouvrirForm, because what is awaited here is the empty-page
    // message and not the counter.
    ecran.afficher(new GroupeFormPage(ecran.banc.controleur(), QStringLiteral("g-x"), catalogue));
    EXPECT_EQ(ecran.attendre<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Groupe introuvable."));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Groupe"));
}

// Ticks ten rights from eight sections in one form, then checks that exactly those codes are sent.
TEST(GroupeFormPage, LesDroitsDesVentesEtDesAutresMetiersSAccordentDepuisLePoste)
{
    const struct
    {
        const char *section;
        // The code is both the name of the check box to find and the value expected in the
        // payload. The section and the label are UTF-8 text, converted below because of their
        // accents.
        QLatin1String code;
        const char *libelle;
    } accordes[] = {
        {"Ventes et caisse", droits::vente_create, "Vendre en caisse"},
        {"Ventes et caisse", droits::session_open, "Ouvrir une session de caisse"},
        {"Restaurant", droits::resto_vente_create, "Prendre des commandes au restaurant"},
        {"Stocks et achats", droits::inventaire_valider, "Valider les inventaires"},
        {"Fidélité et promotions", droits::promotions_edit, "Modifier les promotions"},
        {"Trésorerie et comptabilité", droits::tresorerie_generale_coffres_creer, "Créer des coffres"},
        {"Rapports et tableaux de bord", droits::dashboard_decisionnel, "Voir le tableau de bord décisionnel"},
        {"Ressources humaines", droits::rh_paie_valider, "Valider la paie"},
        {"Immobilier", droits::immobilier_reservations_valider, "Valider les réservations de biens"},
        {"Projets", droits::taches_manage, "Gérer les tâches"},
    };
    // A box can be ticked only if the user holds its code, so every code of the table is granted
    // along with the right to create groups.
    QStringList detenus = {droits::groups_create};
    for (const auto &cas : accordes)
        detenus << cas.code;
    EcranGroupes ecran(detenus);
    ecran.ouvrirForm();

    QStringList attendus;
    for (const auto &cas : accordes) {
        SCOPED_TRACE(cas.code.data());
        const QString section = QString::fromUtf8(cas.section);
        // Looked up on each pass, since the previous tick may have replaced the cards. Two rows
        // share the section Ventes et caisse: the second finds it already unfolded.
        QWidget *carte = ecran.section(section);
        ASSERT_NE(carte, nullptr) << cas.section;
        // A second tap on its header would close it again.
        if (carte->findChildren<QCheckBox *>().isEmpty())
            carte = ecran.ouvrirSection(section);
        QCheckBox *boite = carte->findChild<QCheckBox *>(cas.code);
        ASSERT_NE(boite, nullptr);
        EXPECT_EQ(boite->text(), QString::fromUtf8(cas.libelle));
        EXPECT_TRUE(boite->isEnabled());
        EcranGroupes::cocher(boite);
        // Read from a card fetched again after the click, so the tick has survived any redraw of
        // the section.
        EXPECT_TRUE(ecran.section(section)->findChild<QCheckBox *>(cas.code)->isChecked());
        attendus << cas.code;
    }
    // Ten boxes were ticked, so the text ends with 10. The user's own groups_create is held but
    // not ticked, and is not counted.
    EXPECT_EQ(ecran.texte("compteur"), QStringLiteral("Droits accordés : %1").arg(attendus.size()));

    ecran.element<ChampTexte>(QStringLiteral("nom"))->champ()->setText(QStringLiteral("Caisse"));
    EcranGroupes::cliquer(ecran.element<QPushButton>(QStringLiteral("enregistrer")));
    const auto ops = ecran.operations();
    ASSERT_EQ(ops.size(), 1u);
    // The payload lists its codes in alphabetical order while the table follows the sections, so
    // the expected list is sorted before comparing.
    attendus.sort();
    QStringList envoyes;
    const auto payload = ecran.payload(ops[0]);
    for (const auto &code : payload["permissions"])
        envoyes << QString::fromStdString(code.get<std::string>());
    // Equality of the whole lists: a code missing, repeated or added would fail.
    EXPECT_EQ(envoyes, attendus);
}
