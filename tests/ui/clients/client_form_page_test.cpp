/*
 * Drives the customer form above the customer list and checks its validation, the operations it
 * queues, its messages and whether it closes. EcranFiche grants the rights, stores one customer,
 * c-1, and shows the list; ouvrir() then pushes the form on top of it. Tests type into fields
 * found by name, save, and compare payloads as dumped text, so the order of the keys counts. File
 * sharing goes through PartageEssai, which records what the form hands over. The last test
 * exercises the desktop sharing, which fills the clipboard.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "tests/support/attendre_que.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "ui/clients/client_form_page.h"
#include "ui/clients/clients_page.h"
#include "ui/commun/partage_fichiers.h"
#include "ui/commun/interrupteur.h"
#include "socle/widgets/navigation_globale.h"

#include <QDialog>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Files as the test picks them, and what was handed on.
struct PartageEssai : PartageFichiers
{
    // Returns whatever the test has put in choisis. Left empty, it plays a user who closes the
    // file picker without choosing.
    QStringList choisir(QWidget *) override { return choisis; }
    void partager(QWidget *, const QStringList &fichiers, const QString &texte) override
    {
        partages.push_back({fichiers, texte});
    }

    QStringList choisis;
    // One entry per call, in call order: the files, then the text that goes with them.
    std::vector<std::pair<QStringList, QString>> partages;
};

// The form opened above the customer list, as the list opens it.
struct EcranFiche : EcranReferentiels
{
    // The customer is written straight into the local table, not through the form, so the queue of
    // operations is still empty when a test starts.
    EcranFiche()
    {
        accorder({droits::clients_create, droits::clients_edit, droits::clients_delete});
        db().inserer(db().clientsLocaux(),
                     ClientsLocauxCompanion::insert(QStringLiteral("c-1"), QStringLiteral("Awa Kone"),
                                                    {.telephone = QStringLiteral("0102"),
                                                     .email = QStringLiteral("awa@kone.ci"),
                                                     .adresse = QStringLiteral("Rue 12"),
                                                     .ncc = QStringLiteral("NCC-1")}));
        afficher(new ClientsPage(banc.controleur()));
    }
    // Without a uuid the form creates a customer; with one it loads that customer. When no sharing
    // object is given, the page's shorter constructor is used and the page falls back on its own.
    ClientFormPage *ouvrir(std::optional<QString> uuid, std::unique_ptr<PartageFichiers> partage = {})
    {
        auto *formulaire = partage ? new ClientFormPage(banc.controleur(), std::move(uuid), std::move(partage))
                                   : new ClientFormPage(banc.controleur(), std::move(uuid));
        NavigationGlobale::empiler(formulaire);
        // The fields are read right after this call, so it waits until the loading widget is gone.
        BancSession::attendreQue([&] { return formulaire->findChild<QWidget *>(QStringLiteral("chargement")) == nullptr; });
        return formulaire;
    }
    QString texte(const char *nom) const { return champ(nom)->texte(); }
    // The outer champ() finds the field by name; the inner one gives the widget that receives the
    // typing.
    void remplacer(const char *nom, const QString &texte) { retaper(champ(nom)->champ(), texte); }
    void enregistrer() { cliquer(trouver<QPushButton>(QStringLiteral("enregistrer"))); }
    QString titrePage() const
    {
        return trouver<QWidget>(QStringLiteral("barreTitre"))->findChild<QLabel *>(QStringLiteral("titre"))->text();
    }
    // Looks at the top page only: once the form has closed, the list is on top, the cast gives
    // null and the answer is false.
    bool ouvert() const { return dynamic_cast<ClientFormPage *>(sommet()) != nullptr; }
    // The customers the list behind the form shows.
    int clientsListes() const
    {
        // A missing or hidden list counts as 0 whatever its model holds, so the result is what the
        // user can see.
        auto *liste = trouver<QListView>(QStringLiteral("liste"));
        return liste && liste->isVisible() ? liste->model()->rowCount() : 0;
    }
};

TEST(ClientFormPage, UnNouveauClientSeVerifieAvantDEtreCree)
{
    EcranFiche ecran;
    ecran.ouvrir(std::nullopt);
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouveau client"));
    // Deleting, sharing and the active switch need an existing customer, so a new one shows none
    // of them.
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimer")), nullptr);
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("partager")), nullptr);
    EXPECT_EQ(ecran.trouver<Interrupteur>(QStringLiteral("actif")), nullptr);
    EXPECT_EQ(ecran.texte("nom"), QString());
    // The name is empty but not yet marked as wrong: errors wait for the first attempt to save.
    EXPECT_EQ(ecran.champ("nom")->erreur(), std::nullopt);

    // A name made of spaces counts as missing. Both errors appear after a single save, so the
    // checks do not stop at the first bad field.
    ecran.remplacer("nom", QStringLiteral("   "));
    ecran.remplacer("email", QStringLiteral(" awa@kone "));
    ecran.enregistrer();
    EXPECT_EQ(ecran.champ("nom")->erreur(), QStringLiteral("Obligatoire"));
    EXPECT_EQ(ecran.champ("email")->erreur(), QStringLiteral("E-mail invalide"));
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_TRUE(ecran.ouvert());

    ecran.remplacer("nom", QStringLiteral(" Koffi "));
    // The e-mail is optional: spaces only are accepted and sent as null, whereas the incomplete
    // address above was refused.
    ecran.remplacer("email", QStringLiteral("   "));
    ecran.remplacer("ncc", QStringLiteral("99A"));
    ecran.enregistrer();
    const auto payloads = ecran.payloads();
    ASSERT_EQ(payloads.size(), 1u);
    // The uuid is copied from the payload itself because the test cannot know it beforehand.
    // Fields left empty are present as null, unlike a modification, which leaves out what has not
    // changed.
    EXPECT_EQ(payloads[0].dump(), Json({{"uuid", payloads[0]["uuid"]}, {"nom", "Koffi"}, {"telephone", nullptr},
                                        {"email", nullptr}, {"adresse", nullptr}, {"ncc", "99A"}})
                                      .dump());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Client enregistré."));
    EXPECT_FALSE(ecran.snackRouge());
    EXPECT_FALSE(ecran.ouvert());
    // Awa Kone, stored by the screen, and Koffi, listed while his creation is still in the queue.
    EXPECT_EQ(ecran.clientsListes(), 2);
}

TEST(ClientFormPage, UnClientEnregistreSansChangementNeMetRienEnFile)
{
    EcranFiche ecran;
    ecran.ouvrir(QStringLiteral("c-1"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Client"));
    EXPECT_EQ(ecran.texte("nom"), QStringLiteral("Awa Kone"));
    EXPECT_EQ(ecran.texte("telephone"), QStringLiteral("0102"));
    EXPECT_EQ(ecran.texte("email"), QStringLiteral("awa@kone.ci"));
    EXPECT_EQ(ecran.texte("adresse"), QStringLiteral("Rue 12"));
    EXPECT_EQ(ecran.texte("ncc"), QStringLiteral("NCC-1"));
    EXPECT_TRUE(ecran.trouver<Interrupteur>(QStringLiteral("actif"))->isChecked());
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimer"))->toolTip(), QStringLiteral("Supprimer"));

    // The name is trimmed before it is compared with the stored one, so added spaces are not a
    // change. The form still reports success and closes.
    ecran.remplacer("nom", QStringLiteral("  Awa Kone  "));
    ecran.enregistrer();
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Client enregistré."));
    EXPECT_FALSE(ecran.ouvert());
}

TEST(ClientFormPage, UnChampVideEtLInterrupteurSEnvoientSeuls)
{
    EcranFiche ecran;
    ecran.ouvrir(QStringLiteral("c-1"));
    // Clearing the address sends null, and the switch sends the status "in". The untouched name,
    // telephone, e-mail and NCC stay out of "champs".
    ecran.remplacer("adresse", QString());
    EcranFiche::cliquer(ecran.trouver<Interrupteur>(QStringLiteral("actif")));
    EXPECT_FALSE(ecran.trouver<Interrupteur>(QStringLiteral("actif"))->isChecked());
    ecran.enregistrer();
    ASSERT_EQ(ecran.payloads().size(), 1u);
    EXPECT_EQ(ecran.payloads()[0].dump(),
              Json({{"uuid", "c-1"}, {"champs", {{"adresse", nullptr}, {"statut", "in"}}}}).dump());

    // Inactive, the customer is still listed and comes back with the switch.
    ASSERT_EQ(ecran.clientsListes(), 1);
    // The form is opened afresh, so the switch shows what the first save wrote locally, before any
    // sending.
    ecran.ouvrir(QStringLiteral("c-1"));
    EXPECT_FALSE(ecran.trouver<Interrupteur>(QStringLiteral("actif"))->isChecked());
    EcranFiche::cliquer(ecran.trouver<Interrupteur>(QStringLiteral("actif")));
    ecran.enregistrer();
    ASSERT_EQ(ecran.payloads().size(), 2u);
    // The address is not sent a second time: the form now compares with the stored empty value,
    // and the status alone differs.
    EXPECT_EQ(ecran.payloads()[1].dump(), Json({{"uuid", "c-1"}, {"champs", {{"statut", "ac"}}}}).dump());
}

TEST(ClientFormPage, UnClientInconnuEstIntrouvable)
{
    EcranFiche ecran;
    // No customer has this uuid. The page opens with its usual title, but a message takes the
    // place of the fields.
    ecran.ouvrir(QStringLiteral("c-9"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Client"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Client introuvable."));
    EXPECT_EQ(ecran.trouver<ChampTexte>(QStringLiteral("nom")), nullptr);
}

TEST(ClientFormPage, SupprimerDemandeConfirmationPuisFerme)
{
    EcranFiche ecran;
    ecran.ouvrir(QStringLiteral("c-1"));
    EcranFiche::cliquer(ecran.trouver<QToolButton>(QStringLiteral("supprimer")));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Supprimer ce client ?"));
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Ses ventes passées sont conservées."));
    EXPECT_EQ(confirmation->findChild<QPushButton *>(QStringLiteral("confirmer"))->text(), QStringLiteral("Supprimer"));
    // Answering no must leave everything as it was: nothing queued and the form still open.
    ecran.repondre(false);
    // An operation could be queued a little after the answer, so the test leaves it time to appear
    // before concluding that there is none.
    EXPECT_TRUE(nArrivePas([&] { return !ecran.operations().empty(); }, "une opération en file"));
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_TRUE(ecran.ouvert());

    EcranFiche::cliquer(ecran.trouver<QToolButton>(QStringLiteral("supprimer")));
    ecran.repondre(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.operations().size() == 1; }));
    EXPECT_EQ(ecran.payloads()[0].dump(), Json({{"uuid", "c-1"}}).dump());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Client supprimé."));
    EXPECT_FALSE(ecran.ouvert());
    // The only customer is gone from the list behind, which now shows its empty message although
    // the deletion is still queued.
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun client."));
}

TEST(ClientFormPage, UnRefusSAfficheEnRougeEtLeFormulaireGardeSaSaisie)
{
    EcranFiche ecran;
    // The rights are removed after the list is shown and before the form opens. The customer can
    // still be opened and edited; it is the save that is refused.
    ecran.db().supprimerTout(ecran.db().droitsLocaux());
    ecran.ouvrir(QStringLiteral("c-1"));
    ecran.remplacer("nom", QStringLiteral("Awa K."));
    ecran.enregistrer();
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_TRUE(ecran.ouvert());
    // The typed name stays in the field, so the user loses nothing to the refusal.
    EXPECT_EQ(ecran.texte("nom"), QStringLiteral("Awa K."));
}

TEST(ClientFormPage, LesFichiersChoisisPartentAvecUnBonjourAuClient)
{
    EcranFiche ecran;
    auto partage = std::make_unique<PartageEssai>();
    // Taken before the move: the form becomes the owner, but the object stays at the same address,
    // so the reference is valid for as long as the form keeps it.
    PartageEssai &essai = *partage;
    ecran.ouvrir(QStringLiteral("c-1"), std::move(partage));
    auto *bouton = ecran.trouver<QToolButton>(QStringLiteral("partager"));
    ASSERT_NE(bouton, nullptr);
    EXPECT_EQ(bouton->toolTip(), QStringLiteral("Partager des fichiers"));

    // No file has been chosen yet, so the click must share nothing, not even the greeting alone.
    EcranFiche::cliquer(bouton);
    EXPECT_TRUE(essai.partages.empty());

    essai.choisis = {QStringLiteral("/tmp/devis.pdf"), QStringLiteral("/tmp/photo.jpg")};
    // The greeting uses the name as typed and trimmed, not the stored "Awa Kone", and sharing does
    // not save that change.
    ecran.remplacer("nom", QStringLiteral("  Awa  "));
    EcranFiche::cliquer(bouton);
    ASSERT_EQ(essai.partages.size(), 1u);
    EXPECT_EQ(essai.partages[0].first, essai.choisis);
    EXPECT_EQ(essai.partages[0].second, QStringLiteral("Bonjour Awa,"));
    EXPECT_TRUE(ecran.operations().empty());
}

TEST(PartageFichiersBureau, LesFichiersEtLeTexteVontAuPressePapiers)
{
    EcranFiche ecran;
    // Uses the real desktop sharing with the top page as its widget; the message it shows is read
    // from the same screen below.
    PartageFichiersBureau().partager(ecran.sommet(), {QStringLiteral("/tmp/devis.pdf")}, QStringLiteral("Bonjour Awa,"));
    // The clipboard owns this object, so the test only reads it and must not delete it.
    const QMimeData *donnees = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(donnees, nullptr);
    // The files and the text sit in the same clipboard content, the files as local URLs, so
    // neither replaces the other.
    EXPECT_EQ(donnees->urls(), QList<QUrl>({QUrl::fromLocalFile(QStringLiteral("/tmp/devis.pdf"))}));
    EXPECT_EQ(donnees->text(), QStringLiteral("Bonjour Awa,"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Fichiers copies dans le presse-papiers."));
}

} // namespace
