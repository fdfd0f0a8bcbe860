/*
 * Drives the stores page as a user would and checks both what it shows and what it queues for
 * sending. EcranMagasins seeds the table directly, opens the page and reaches its rows, switches
 * and dialog. The tests then compare the row texts, the message shown in the snack and the JSON
 * payload of the queued operations. Seeding adds no operation, so what is found in the queue comes
 * from the actions on the page.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/magasins/magasins_page.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

struct EcranMagasins : EcranReferentiels
{
    // Optional columns go in autres, by designated initialisers; those left out are not given to
    // the insert.
    void magasin(const char *uuid, const char *nom, MagasinsLocauxCompanion autres = {})
    {
        db().inserer(db().magasinsLocaux(),
                     MagasinsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom), std::move(autres)));
    }
    void ouvrir() { afficher(new MagasinsPage(banc.controleur())); }
    // The result is tested for null by the callers before use, since what follows reads widgets
    // inside the dialog.
    QDialog *nouveau()
    {
        cliquer(trouver<QToolButton>(QStringLiteral("nouveau")));
        return dialogue("dialogueMagasin");
    }
    // Rows are counted from 0 in the order shown, which is by name and not by insertion. at()
    // throws on an index out of range instead of reading past the end.
    QDialog *ouvrirLigne(size_t indice)
    {
        cliquer(lignes().at(indice));
        return dialogue("dialogueMagasin");
    }
    Interrupteur *bascule(size_t indice) { return controle<Interrupteur>(lignes().at(indice), "actif"); }
    // The dialog must contain a label named "titreDialogue"; the pointer found is used directly.
    static QString titreDialogue(QDialog *dialogue)
    {
        return dialogue->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text();
    }
};

TEST(MagasinsPage, TousLesMagasinsParNomAvecLeurCodeEtLeurStock)
{
    EcranMagasins ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun magasin."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouveau magasin"));

    // The stores are added while the page is open, so the rows must arrive by themselves. The
    // three differ on purpose: a code, an inactive store without stock tracking, and one with
    // default values only.
    ecran.magasin("m-1", "Plateau", {.code = QStringLiteral("MAG-1")});
    ecran.magasin("m-2", "Yopougon", {.statut = QStringLiteral("inactif"), .gestionStock = false});
    ecran.magasin("m-3", "Cocody", {});
    const auto lignes = ecran.lignes();
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(EcranMagasins::titre(lignes[0]), QStringLiteral("Cocody"));
    EXPECT_EQ(EcranMagasins::sousTitre(lignes[0]), QStringLiteral("Code attribué à la synchronisation"));
    EXPECT_EQ(EcranMagasins::titre(lignes[1]), QStringLiteral("Plateau"));
    EXPECT_EQ(EcranMagasins::sousTitre(lignes[1]), QStringLiteral("MAG-1"));
    EXPECT_EQ(EcranMagasins::titre(lignes[2]), QStringLiteral("Yopougon"));
    // Both remarks share one subtitle, joined by a dash: no code has been given yet and the stock
    // is not tracked.
    EXPECT_EQ(EcranMagasins::sousTitre(lignes[2]),
              QStringLiteral("Code attribué à la synchronisation  -  stock non suivi"));
    // Comparing the three flags as one vector shows them together on failure. Only "Yopougon", the
    // inactive one, is struck through.
    EXPECT_EQ(std::vector<bool>({EcranMagasins::barre(lignes[0]), EcranMagasins::barre(lignes[1]),
                                 EcranMagasins::barre(lignes[2])}),
              std::vector<bool>({false, false, true}));
    EXPECT_TRUE(ecran.bascule(0)->isChecked());
    EXPECT_FALSE(ecran.bascule(2)->isChecked());
}

TEST(MagasinsPage, UnNouveauMagasinEstActifEtAttendSonCode)
{
    EcranMagasins ecran;
    ecran.ouvrir();
    QDialog *dialogue = ecran.nouveau();
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(EcranMagasins::titreDialogue(dialogue), QStringLiteral("Nouveau magasin"));
    // The name field has the focus at once, so typing can start without a click.
    EXPECT_EQ(dialogue->focusWidget(), EcranReferentiels::zone(dialogue, "nom"));
    // The stock switch is missing when creating; the dialog for an existing store has it, as the
    // modification test checks.
    EXPECT_EQ(dialogue->findChild<Interrupteur *>(QStringLiteral("gestionStock")), nullptr);

    // The three entries cover the clean-up: " Marcory " loses its outer spaces, a blank address
    // becomes null, and "0708" stays text and keeps its leading zero.
    EcranMagasins::saisir(dialogue, "nom", QStringLiteral(" Marcory "));
    EcranMagasins::saisir(dialogue, "adresse", QStringLiteral("  "));
    EcranMagasins::saisir(dialogue, "telephone", QStringLiteral("0708"));
    EcranMagasins::presser(dialogue, "enregistrer");

    const auto payloads = ecran.payloads();
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(ecran.operations()[0].type(), QStringLiteral("magasin.creer"));
    // The uuid is copied from the payload itself, since its value cannot be known in advance. Both
    // sides are ordered JSON turned to text, so the order of the keys counts as well as their
    // values.
    EXPECT_EQ(payloads[0].dump(), Json({{"uuid", payloads[0]["uuid"]}, {"nom", "Marcory"}, {"adresse", nullptr},
                                        {"telephone", "0708"}})
                                      .dump());
    ASSERT_EQ(ecran.lignes().size(), 1u);
    EXPECT_EQ(EcranMagasins::sousTitre(ecran.lignes()[0]), QStringLiteral("Code attribué à la synchronisation"));
    EXPECT_TRUE(ecran.bascule(0)->isChecked());
    // A successful creation shows no message.
    EXPECT_EQ(ecran.snack(), nullptr);
}

TEST(MagasinsPage, UnNomTropCourtOuDejaPrisSAfficheEnRouge)
{
    struct Cas
    {
        const char *nom;
        const char *saisie;
        const char *message;
    };
    const Cas cas[] = {
        {"un caractere", " A ", "Le nom doit contenir au moins 2 caractères."},
        {"nom d'un autre dans une autre casse", "PLATEAU", "Un magasin porte déjà ce nom."},
    };
    EcranMagasins ecran;
    ecran.magasin("m-1", "Plateau");
    ecran.ouvrir();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        QDialog *dialogue = ecran.nouveau();
        ASSERT_NE(dialogue, nullptr);
        EcranMagasins::saisir(dialogue, "nom", QString::fromUtf8(c.saisie));
        EcranMagasins::presser(dialogue, "enregistrer");
        EXPECT_EQ(ecran.texteSnack(), QString::fromUtf8(c.message));
        EXPECT_TRUE(ecran.snackRouge());
        // A refused entry must leave no trace: nothing queued and still the single seeded row. The
        // second case relies on this too, as it runs on the same screen.
        EXPECT_TRUE(ecran.operations().empty());
        EXPECT_EQ(ecran.lignes().size(), 1u);
    }
}

TEST(MagasinsPage, LeDialogueNEnvoieQueCeQuiChange)
{
    EcranMagasins ecran;
    ecran.magasin("m-1", "Plateau", {.adresse = QStringLiteral("Rue 12"), .telephone = QStringLiteral("0102")});
    ecran.ouvrir();

    QDialog *dialogue = ecran.ouvrirLigne(0);
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(EcranMagasins::titreDialogue(dialogue), QStringLiteral("Modifier le magasin"));
    EXPECT_EQ(EcranMagasins::champ(dialogue, "nom"), QStringLiteral("Plateau"));
    EXPECT_EQ(EcranMagasins::champ(dialogue, "adresse"), QStringLiteral("Rue 12"));
    EXPECT_EQ(EcranMagasins::champ(dialogue, "telephone"), QStringLiteral("0102"));
    auto *stock = dialogue->findChild<Interrupteur *>(QStringLiteral("gestionStock"));
    ASSERT_NE(stock, nullptr);
    EXPECT_TRUE(stock->isChecked());
    auto *ligneStock = dialogue->findChild<LigneCompte *>(QStringLiteral("ligneGestionStock"));
    EXPECT_EQ(ligneStock->titre()->text(), QStringLiteral("Gestion de stock"));
    EXPECT_EQ(ligneStock->sousTitre()->text(),
              QStringLiteral("Désactivée : le stock n'est plus vérifié ni bloquant pour ce magasin."));
    // Saving without touching a field queues nothing and shows no message.
    EcranMagasins::presser(dialogue, "enregistrer");
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.snack(), nullptr);

    dialogue = ecran.ouvrirLigne(0);
    ASSERT_NE(dialogue, nullptr);
    EcranMagasins::saisir(dialogue, "adresse", QString());
    // The switch is looked up in the newly opened dialog; the stock pointer above belongs to the
    // first one.
    EcranMagasins::cliquer(dialogue->findChild<Interrupteur *>(QStringLiteral("gestionStock")));
    EcranMagasins::presser(dialogue, "enregistrer");
    // Exactly one operation, as the first save added none.
    ASSERT_EQ(ecran.payloads().size(), 1u);
    // Only the two changed fields are under "champs", the emptied address as null. The name and
    // telephone are left out although the dialog shows them.
    EXPECT_EQ(ecran.payloads()[0].dump(),
              Json({{"uuid", "m-1"}, {"champs", {{"adresse", nullptr}, {"gestion_stock", false}}}}).dump());
    EXPECT_EQ(EcranMagasins::sousTitre(ecran.lignes()[0]),
              QStringLiteral("Code attribué à la synchronisation  -  stock non suivi"));
}

TEST(MagasinsPage, LeDernierMagasinActifResteActif)
{
    EcranMagasins ecran;
    ecran.magasin("m-1", "Plateau");
    ecran.magasin("m-2", "Yopougon", {.statut = QStringLiteral("inactif")});
    ecran.ouvrir();

    // "Plateau" is the only active store, "Yopougon" being inactive, so switching it off must be
    // refused.
    EcranMagasins::cliquer(ecran.bascule(0));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Il doit rester au moins un magasin actif."));
    EXPECT_TRUE(ecran.snackRouge());
    EXPECT_TRUE(ecran.operations().empty());
    // The switch has to come back to its checked state after the refusal, or the row would show a
    // state that was not saved.
    EXPECT_TRUE(ecran.bascule(0)->isChecked());

    // Switching a store on is allowed, and the count of one payload confirms that the refused
    // click queued nothing.
    EcranMagasins::cliquer(ecran.bascule(1));
    ASSERT_EQ(ecran.payloads().size(), 1u);
    EXPECT_EQ(ecran.payloads()[0].dump(), Json({{"uuid", "m-2"}, {"champs", {{"statut", "actif"}}}}).dump());
    EXPECT_TRUE(ecran.bascule(1)->isChecked());
    EXPECT_FALSE(EcranMagasins::barre(ecran.lignes()[1]));
}

TEST(MagasinsPage, LaPastilleMarqueLeMagasinEnAttenteJusquALaConfirmation)
{
    EcranMagasins ecran;
    ecran.magasin("m-1", "Cocody");
    ecran.magasin("m-2", "Plateau");
    ecran.ouvrir();
    EXPECT_FALSE(EcranMagasins::enAttente(ecran.lignes()[0]));
    EXPECT_FALSE(EcranMagasins::enAttente(ecran.lignes()[1]));

    // Both stores are active, so "Plateau" can be switched off without meeting the rule of the
    // last active store.
    EcranMagasins::cliquer(ecran.bascule(1));
    EXPECT_FALSE(EcranMagasins::enAttente(ecran.lignes()[0]));
    EXPECT_TRUE(EcranMagasins::enAttente(ecran.lignes()[1]));
    // The waiting mark replaces the row's icon. isHidden() tells that the icon itself was hidden,
    // whereas isVisible() would also depend on its parents.
    EXPECT_TRUE(ecran.lignes()[1]->icone()->isHidden());

    // The row count is checked again after the confirmation: it must clear the mark without
    // removing or doubling a row.
    ecran.confirmerEnvoi();
    EXPECT_EQ(ecran.operations()[0].etat(), QStringLiteral("confirme"));
    ASSERT_EQ(ecran.lignes().size(), 2u);
    EXPECT_FALSE(EcranMagasins::enAttente(ecran.lignes()[0]));
    EXPECT_FALSE(EcranMagasins::enAttente(ecran.lignes()[1]));
}

} // namespace
