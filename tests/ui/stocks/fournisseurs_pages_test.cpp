/*
 * Exercises the supplier list and its form together, the form being pushed above the list as in
 * the application. Rows are inserted into the local database or created through the form, and the
 * list is read back from its model. Saving, deactivating and deleting are checked on three sides:
 * the operation queued for the server, the message in the bar, and whether the form is still on
 * top. Form helpers look fields and buttons up by object name, so a form must be opened before
 * they are used.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/interrupteur.h"
#include "ui/listes/modele_liste_paginee.h"
#include "ui/stocks/fournisseur_form_page.h"
#include "ui/stocks/fournisseurs_page.h"

#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using testing::ElementsAre;
using testing::IsEmpty;

// One list row reduced to what the user sees, the flag standing for struck-through text. The
// defaulted comparison covers the three fields, and PrintTo lets GoogleTest show a readable row
// when a match fails.
struct Ligne
{
    QString nom;
    QString sousTitre;
    bool barre;

    bool operator==(const Ligne &) const = default;
    friend void PrintTo(const Ligne &l, std::ostream *flux)
    {
        *flux << l.nom.toStdString() << " | " << l.sousTitre.toStdString() << (l.barre ? " (barré)" : "");
    }
};

// The supplier list, and the form opened above it as the list opens it.
struct EcranFournisseurs : EcranReferentiels
{
    // Grants the five supplier rights up front, so the refusals seen in these tests come from
    // validation or from linked data, not from a missing right.
    EcranFournisseurs()
    {
        accorder({droits::fournisseurs_create, droits::fournisseurs_edit, droits::fournisseurs_activer,
                  droits::fournisseurs_desactiver, droits::fournisseurs_delete});
    }
    // The optional columns come as a companion, so a test names only the ones it cares about; the
    // rest stay unset.
    void fournisseur(const char *uuid, const char *nom, FournisseursLocauxCompanion autres = {})
    {
        db().inserer(db().fournisseursLocaux(), FournisseursLocauxCompanion::insert(
                                                    QString::fromUtf8(uuid), QString::fromUtf8(nom), std::move(autres)));
    }
    void ouvrirListe() { afficher(new FournisseursPage(banc.controleur())); }
    // Without a uuid the form is for a new supplier; with one it loads that supplier. The wait
    // lasts until the loading indicator is gone, because the fields and buttons are read right
    // after.
    FournisseurFormPage *ouvrir(std::optional<QString> uuid)
    {
        auto *formulaire = new FournisseurFormPage(banc.controleur(), std::move(uuid));
        NavigationGlobale::empiler(formulaire);
        BancSession::attendreQue([&] { return formulaire->findChild<QWidget *>(QStringLiteral("chargement")) == nullptr; });
        return formulaire;
    }
    // Hides the inherited function of the same name: this page draws its rows through a QListView,
    // so there are no line widgets to collect and the rows are read from the model's roles.
    std::vector<Ligne> lignes() const
    {
        std::vector<Ligne> resultat;
        auto *liste = trouver<QListView>(QStringLiteral("liste"));
        // A hidden list counts as no rows, so a test cannot match data that the user does not see.
        if (!liste || !liste->isVisible())
            return resultat;
        for (int i = 0; i < liste->model()->rowCount(); ++i) {
            const QModelIndex index = liste->model()->index(i, 0);
            resultat.push_back({index.data().toString(), index.data(ModeleListePaginee::sousTitreRole).toString(),
                                index.data(Qt::FontRole).value<QFont>().strikeOut()});
        }
        return resultat;
    }
    std::vector<QString> noms() const
    {
        std::vector<QString> resultat;
        for (const Ligne &ligne : lignes())
            resultat.push_back(ligne.nom);
        return resultat;
    }
    // Clears the field first, so searches do not add up, then types key by key so that the field
    // sends the same signals as for a user.
    void chercher(const QString &texte)
    {
        QLineEdit *recherche = trouver<QLineEdit>(QStringLiteral("recherche"));
        recherche->clear();
        QTest::keyClicks(recherche, texte);
    }
    QString texte(const char *nom) const { return champ(nom)->texte(); }
    void remplacer(const char *nom, const QString &texte) { retaper(champ(nom)->champ(), texte); }
    void presserBouton(const char *nom) { cliquer(trouver<QPushButton>(QString::fromUtf8(nom))); }
    QString titrePage() const
    {
        return trouver<QWidget>(QStringLiteral("barreTitre"))->findChild<QLabel *>(QStringLiteral("titre"))->text();
    }
    // The cast also gives null when there is no page on top, so that case reads as closed.
    bool formulaireOuvert() const { return dynamic_cast<FournisseurFormPage *>(sommet()) != nullptr; }
};

// Checks the empty state, the order by name, the subtitle, and the switch that brings deactivated
// suppliers in.
TEST(FournisseursPage, LesFournisseursParNomLesDesactivesSurDemandeEtBarres)
{
    EcranFournisseurs ecran;
    ecran.ouvrirListe();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(),
              QStringLiteral("Aucun fournisseur.\nCliquez sur + pour en ajouter."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouveau fournisseur"));
    EXPECT_EQ(ecran.trouver<QLineEdit>(QStringLiteral("recherche"))->placeholderText(),
              QStringLiteral("Nom, code, contact, e-mail"));

    // The subtitle joins code, contact and commune in that order and skips what is missing: "F-7
    // -  0102  -  Cocody" here, but "0708  -  Yopougon" for the supplier without a code.
    ecran.fournisseur("f-1", "Sodeci", {.code = QStringLiteral("F-7"), .commune = QStringLiteral("Cocody"),
                                        .contact = QStringLiteral("0102")});
    // Made here: no code yet.
    ecran.fournisseur("f-2", "Afrilait", {.commune = QStringLiteral("Yopougon"), .contact = QStringLiteral("0708")});
    // The status "desc" keeps this row out of the default list, so the wait below is for two rows
    // out of three inserted.
    ecran.fournisseur("f-3", "Bolloré", {.statut = QStringLiteral("desc")});
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 2; }));
    EXPECT_THAT(ecran.lignes(), ElementsAre(Ligne{QStringLiteral("Afrilait"), QStringLiteral("0708  -  Yopougon"), false},
                                            Ligne{QStringLiteral("Sodeci"), QStringLiteral("F-7  -  0102  -  Cocody"), false}));

    EcranFournisseurs::cliquer(ecran.trouver<Interrupteur>(QStringLiteral("desactives")));
    // The deactivated row takes its place by name between the two others, struck through. It has
    // no code, contact or commune, so its subtitle is empty. There is no wait: the list must be up
    // to date when the click returns.
    EXPECT_THAT(ecran.lignes(), ElementsAre(Ligne{QStringLiteral("Afrilait"), QStringLiteral("0708  -  Yopougon"), false},
                                            Ligne{QStringLiteral("Bolloré"), QString(), true},
                                            Ligne{QStringLiteral("Sodeci"), QStringLiteral("F-7  -  0102  -  Cocody"), false}));
}

// Shows that the search covers name, code, contact, e-mail and commune, and that characters with a
// meaning in SQL patterns are matched as plain text.
TEST(FournisseursPage, LaRechercheLitChaqueChampEtPrendLesJokersAuPiedDeLaLettre)
{
    EcranFournisseurs ecran;
    // The names go in pairs that only wildcards would confuse: "Remise 50%" with "Remise 500", and
    // "A_B" with "AxB".
    ecran.fournisseur("f-1", "Remise 50%", {});
    ecran.fournisseur("f-2", "A_B Négoce", {.email = QStringLiteral("Ventes@ab.ci")});
    ecran.fournisseur("f-3", "AxB Import", {.code = QStringLiteral("F-99"), .commune = QStringLiteral("Plateau")});
    ecran.fournisseur("f-4", "Remise 500", {.contact = QStringLiteral("07 08")});
    ecran.ouvrirListe();
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.lignes().size() == 4; }));

    struct Cas
    {
        const char *recherche;
        std::vector<QString> noms;
    };
    // As a wildcard, "%" would return the four rows and "a_b" would also find "AxB Import". "
    // VENTES@ " shows that outer spaces and case are ignored, while the inner space of "07 08"
    // counts. A lone quote must simply find nothing and leave the query intact.
    const Cas cas[] = {
        {"%", {QStringLiteral("Remise 50%")}},
        {"_", {QStringLiteral("A_B Négoce")}},
        {"a_b", {QStringLiteral("A_B Négoce")}},
        {"  VENTES@ ", {QStringLiteral("A_B Négoce")}},
        {"f-99", {QStringLiteral("AxB Import")}},
        {"plateau", {QStringLiteral("AxB Import")}},
        {"07 08", {QStringLiteral("Remise 500")}},
        {"remise", {QStringLiteral("Remise 50%"), QStringLiteral("Remise 500")}},
        {"'", {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.recherche);
        ecran.chercher(QString::fromUtf8(c.recherche));
        EXPECT_EQ(ecran.noms(), c.noms);
    }
}

// A first save with bad input must show its errors and queue nothing; the corrected one queues a
// single creation, closes the form and fills the list.
TEST(FournisseurFormPage, UnNouveauFournisseurSeVerifieAvantDEtreCree)
{
    EcranFournisseurs ecran;
    ecran.ouvrirListe();
    ecran.ouvrir(std::nullopt);
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Nouveau fournisseur"));
    // A supplier not saved yet has nothing to delete or deactivate, so these buttons are absent
    // rather than disabled.
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimer")), nullptr);
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("statut")), nullptr);
    EXPECT_EQ(ecran.champ("contact")->champ()->maxLength(), 30);

    // Spaces alone count as an empty name, and an address without a dot in its domain is refused.
    // Both errors must show after a single press, not one at a time.
    ecran.remplacer("nom", QStringLiteral("  "));
    ecran.remplacer("email", QStringLiteral("achat@sodeci"));
    ecran.presserBouton("enregistrer");
    EXPECT_EQ(ecran.champ("nom")->erreur(), QStringLiteral("Obligatoire"));
    EXPECT_EQ(ecran.champ("email")->erreur(), QStringLiteral("E-mail invalide"));
    EXPECT_TRUE(ecran.operations().empty());

    // The values are trimmed before they are sent: " Sodeci " becomes "Sodeci", and an e-mail made
    // of one space becomes null instead of failing the format check.
    ecran.remplacer("nom", QStringLiteral(" Sodeci "));
    ecran.remplacer("email", QStringLiteral(" "));
    ecran.remplacer("commune", QStringLiteral("Cocody"));
    ecran.presserBouton("enregistrer");
    const auto payloads = ecran.payloads();
    ASSERT_EQ(payloads.size(), 1u);
    // The uuid is generated by the form, so the expected value borrows it from the payload. The
    // JSON type keeps insertion order, so comparing the dumps also fixes the order of the keys;
    // empty optional fields are sent as null, not left out.
    EXPECT_EQ(payloads[0].dump(), Json({{"uuid", payloads[0]["uuid"]},
                                        {"nom", "Sodeci"},
                                        {"commune", "Cocody"},
                                        {"contact", nullptr},
                                        {"email", nullptr}})
                                      .dump());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Fournisseur enregistré."));
    EXPECT_FALSE(ecran.formulaireOuvert());
    EXPECT_TRUE(BancSession::attendreQue([&] { return ecran.noms() == std::vector{QStringLiteral("Sodeci")}; }));
}

// Takes one supplier through a save without changes, a real edit and a deactivation, then deletes
// another one. The queue is shared by these steps, so each check relies on what came before.
TEST(FournisseurFormPage, UnFournisseurExistantSeModifieSeDesactiveEtSeSupprime)
{
    EcranFournisseurs ecran;
    ecran.fournisseur("f-1", "Sodeci", {.code = QStringLiteral("F-7"), .commune = QStringLiteral("Cocody")});
    ecran.fournisseur("f-2", "Afrilait", {});
    ecran.ouvrirListe();

    ecran.ouvrir(QStringLiteral("f-1"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("F-7"));
    EXPECT_EQ(ecran.texte("nom"), QStringLiteral("Sodeci"));
    EXPECT_EQ(ecran.texte("commune"), QStringLiteral("Cocody"));
    EXPECT_EQ(ecran.texte("contact"), QString());
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimer"))->toolTip(), QStringLiteral("Supprimer"));
    // Nothing changed: nothing queued, the page still says so and closes.
    ecran.remplacer("nom", QStringLiteral("Sodeci "));
    // The trailing space is trimmed before the comparison, so "Sodeci " equals the stored name and
    // there is no change to send.
    ecran.presserBouton("enregistrer");
    EXPECT_TRUE(ecran.operations().empty());
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Fournisseur enregistré."));
    EXPECT_FALSE(ecran.formulaireOuvert());

    ecran.ouvrir(QStringLiteral("f-1"));
    ecran.remplacer("commune", QString());
    ecran.presserBouton("enregistrer");
    // Exactly one payload, since the save before it queued nothing. It carries only the changed
    // field, and the emptied commune is sent as null to erase it.
    ASSERT_EQ(ecran.payloads().size(), 1u);
    EXPECT_EQ(ecran.payloads()[0].dump(), Json({{"uuid", "f-1"}, {"champs", {{"commune", nullptr}}}}).dump());

    ecran.ouvrir(QStringLiteral("f-1"));
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("statut"))->text(), QStringLiteral("Désactiver ce fournisseur"));
    ecran.presserBouton("statut");
    // The edit is still in the queue, so the newest operation is read from its end.
    EXPECT_EQ(ecran.operations().back().type(), QStringLiteral("fournisseur.desactiver"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Fournisseur désactivé."));
    EXPECT_FALSE(ecran.formulaireOuvert());
    ecran.ouvrir(QStringLiteral("f-1"));
    // The reopened form must read the status just changed locally, without waiting for the server.
    EXPECT_EQ(ecran.trouver<QPushButton>(QStringLiteral("statut"))->text(), QStringLiteral("Réactiver ce fournisseur"));
    // Closes the form without saving, so that the next one opens above the list and not above this
    // form.
    fermerPage(ecran.sommet());

    // Made here, no code: the plain title.
    ecran.ouvrir(QStringLiteral("f-2"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Fournisseur"));
    EcranFournisseurs::cliquer(ecran.trouver<QToolButton>(QStringLiteral("supprimer")));
    QDialog *confirmation = ecran.dialogue("confirmation");
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("titreDialogue"))->text(),
              QStringLiteral("Supprimer ce fournisseur ?"));
    EXPECT_EQ(confirmation->findChild<QLabel *>(QStringLiteral("message"))->text(),
              QStringLiteral("Impossible s'il est lié à des commandes ou des bons de livraison."));
    ecran.repondre(true);
    // Supplier f-2 has no order or delivery slip, so the deletion goes through and the form closes
    // by itself.
    ASSERT_TRUE(BancSession::attendreQue([&] { return !ecran.formulaireOuvert(); }));
    EXPECT_EQ(ecran.operations().back().type(), QStringLiteral("fournisseur.supprimer"));
    EXPECT_EQ(ecran.texteSnack(), QStringLiteral("Fournisseur supprimé."));
}

// A refused deletion must leave the page open with its unsaved edits. The end of the test covers a
// form opened on a supplier that does not exist.
TEST(FournisseurFormPage, UnRefusSAfficheEnRougeEtLaPageGardeLaSaisie)
{
    EcranFournisseurs ecran;
    ecran.fournisseur("f-1", "Sodeci", {});
    // This order points to f-1 and is what makes the deletion impossible; it gives the "1
    // commande" of the message.
    ecran.db().inserer(ecran.db().commandesLocales(),
                       CommandesLocalesCompanion::insert(QStringLiteral("c-1"), QStringLiteral("2026-03-01"),
                                                         QStringLiteral("f-1")));
    ecran.ouvrirListe();
    ecran.ouvrir(QStringLiteral("f-1"));
    // Left unsaved on purpose: this text must still be in the field after the refusal.
    ecran.remplacer("nom", QStringLiteral("Sodeci SA"));
    EcranFournisseurs::cliquer(ecran.trouver<QToolButton>(QStringLiteral("supprimer")));
    ecran.repondre(true);
    ASSERT_TRUE(BancSession::attendreQue([&] { return ecran.snackRouge(); }));
    EXPECT_EQ(ecran.texteSnack(),
              QStringLiteral("Suppression impossible : ce fournisseur est lié à 1 commande et 0 bon de livraison. "
                             "Désactivez-le plutôt."));
    EXPECT_TRUE(ecran.formulaireOuvert());
    EXPECT_EQ(ecran.texte("nom"), QStringLiteral("Sodeci SA"));
    EXPECT_TRUE(ecran.operations().empty());

    // The f-1 form is still open underneath with its own delete button, so the checks below
    // concern the page on top. An unknown uuid gives the plain title and a message, with nothing
    // to delete.
    ecran.ouvrir(QStringLiteral("f-9"));
    EXPECT_EQ(ecran.titrePage(), QStringLiteral("Fournisseur"));
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Fournisseur introuvable."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("supprimer")), nullptr);
}

} // namespace
