/*
 * Runs the client list page against a local database and checks what a user would see: the order
 * of the names, the subtitles, the search, the way into the form and the pending badge. Each test
 * builds its own EcranClients, so no rows pass from one test to the next. Clients reach the page
 * either by a direct insert in the table or through the service, and the difference matters for
 * the badge. The rows are then read back from the list's model by role, not from what is painted.
 */
#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "tests/support/attendre_que.h"
#include "gestion/droits.h"
#include "ui/clients/client_form_page.h"
#include "ui/clients/clients_page.h"
#include "ui/listes/modele_liste_paginee.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/navigateur.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// One row of the list, copied out of the model so that a test can keep it while the list
// refreshes.
struct Ligne
{
    QString nom;
    QString sousTitre;
    bool enAttente;
};

struct EcranClients : EcranReferentiels
{
    EcranClients() { accorder({droits::clients_create, droits::clients_edit}); }
    // Writes straight to the table without going through the service. A client added this way is
    // therefore not pending, unlike one made with creerClient.
    void client(const char *uuid, const char *nom, ClientsLocauxCompanion autres = {})
    {
        db().inserer(db().clientsLocaux(),
                     ClientsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom), std::move(autres)));
    }
    void ouvrir() { afficher(new ClientsPage(banc.controleur())); }
    QLineEdit *recherche() const { return trouver<QLineEdit>(QStringLiteral("recherche")); }
    QListView *vue() const { return trouver<QListView>(QStringLiteral("liste")); }
    // The lines shown, top first; none while the empty text is shown.
    std::vector<Ligne> lignes() const
    {
        std::vector<Ligne> resultat;
        QListView *liste = vue();
        // A hidden list counts as empty even if its model still holds rows, so the result is what
        // the user sees.
        if (!liste || !liste->isVisible())
            return resultat;
        for (int i = 0; i < liste->model()->rowCount(); ++i) {
            const QModelIndex index = liste->model()->index(i, 0);
            resultat.push_back({index.data().toString(), index.data(ModeleListePaginee::sousTitreRole).toString(),
                                index.data(ModeleListePaginee::enAttenteRole).toBool()});
        }
        return resultat;
    }
    std::vector<QString> noms() const
    {
        std::vector<QString> noms;
        for (const Ligne &ligne : lignes())
            noms.push_back(ligne.nom);
        return noms;
    }
    // The assertion inside returns from this helper, not from the calling test, so a test must
    // still check the page it expects after the click.
    void cliquerLigne(int rang)
    {
        QListView *liste = vue();
        const QModelIndex index = liste->model()->index(rang, 0);
        // A row has no usable rectangle until the view is laid out, and a click sent outside the
        // viewport would miss it.
        ASSERT_TRUE(attendreQue([&] { return liste->viewport()->rect().contains(liste->visualRect(index).center()); },
                                "la ligne dans la liste"));
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualRect(liste->model()->index(rang, 0)).center());
    }
};

TEST(ClientsPage, TousLesClientsParNomAvecLeursCoordonnees)
{
    EcranClients ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun client."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouveau client"));
    EXPECT_EQ(ecran.recherche()->placeholderText(), QStringLiteral("Rechercher un client"));

    // The page is already open and showing its empty text, so these rows must reach the list
    // without it being reopened. They are inserted out of order: "Yao Jean" goes in first and is
    // expected last.
    ecran.client("c-1", "Yao Jean", {.telephone = QStringLiteral("0708"), .email = QStringLiteral("yao@j.ci")});
    ecran.client("c-2", "Awa Kone", {.email = QStringLiteral("awa@k.ci"), .statut = QStringLiteral("in")});
    ecran.client("c-3", "Koffi", {.telephone = QStringLiteral("0102")});
    ecran.client("c-4", "Ama", {});
    EXPECT_EQ(ecran.noms(), std::vector<QString>({QStringLiteral("Ama"), QStringLiteral("Awa Kone"),
                                                  QStringLiteral("Koffi"), QStringLiteral("Yao Jean")}));
    const auto lignes = ecran.lignes();
    // With neither phone nor e-mail the subtitle is empty, with one it is that value alone, and
    // the separator appears when both are there, phone first.
    EXPECT_EQ(lignes[0].sousTitre, QString());
    EXPECT_EQ(lignes[1].sousTitre, QStringLiteral("awa@k.ci"));
    EXPECT_EQ(lignes[2].sousTitre, QStringLiteral("0102"));
    EXPECT_EQ(lignes[3].sousTitre, QStringLiteral("0708  -  yao@j.ci"));
    for (const Ligne &ligne : lignes)
        EXPECT_FALSE(ligne.enAttente) << "a chevron ends the line, not the badge";
}

TEST(ClientsPage, LaRechercheTrouveLeNomOuLeTelephoneMaisPasLEmail)
{
    struct Cas
    {
        const char *nom;
        const char *saisie;
        std::vector<QString> trouves;
    };
    // "  JEAN " finds "yao jean", so outer blanks and case are ignored. "ko" matches inside "Awa
    // Kone" as well as at the start of "Koffi". Blanks alone filter nothing.
    const Cas cas[] = {
        {"chiffres du telephone", "070", {QStringLiteral("yao jean")}},
        {"capitales pour un nom en minuscules", "  JEAN ", {QStringLiteral("yao jean")}},
        {"un bout de nom", "ko", {QStringLiteral("Awa Kone"), QStringLiteral("Koffi")}},
        {"l'e-mail n'est pas cherche", "awa@", {}},
        {"blancs seuls", "   ", {QStringLiteral("Awa Kone"), QStringLiteral("Koffi"), QStringLiteral("yao jean")}},
    };
    EcranClients ecran;
    ecran.client("c-1", "yao jean", {.telephone = QStringLiteral("0708")});
    ecran.client("c-2", "Awa Kone", {.email = QStringLiteral("awa@k.ci")});
    ecran.client("c-3", "Koffi", {.telephone = QStringLiteral("0102")});
    ecran.ouvrir();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // One screen serves all the cases, so the box is emptied first; otherwise the keys would
        // add to the previous search.
        ecran.recherche()->clear();
        QTest::keyClicks(ecran.recherche(), QString::fromUtf8(c.saisie));
        EXPECT_EQ(ecran.noms(), c.trouves);
        const auto *vide = ecran.trouver<QLabel>(QStringLiteral("ecranVide"));
        EXPECT_EQ(vide != nullptr && vide->isVisible(), c.trouves.empty());
    }
}

TEST(ClientsPage, UnClientSOuvreDansSonFormulaire)
{
    EcranClients ecran;
    ecran.client("c-1", "Awa Kone", {.telephone = QStringLiteral("0102")});
    ecran.ouvrir();
    ecran.cliquerLigne(0);
    auto *formulaire = dynamic_cast<ClientFormPage *>(ecran.sommet());
    ASSERT_NE(formulaire, nullptr);
    // The form's fields may come after the page itself, and the next check dereferences this one.
    ASSERT_TRUE(BancSession::attendreQue([&] { return formulaire->findChild<QWidget *>(QStringLiteral("nom")) != nullptr; }));
    EXPECT_EQ(formulaire->findChild<QWidget *>(QStringLiteral("nom"))->findChild<QLineEdit *>()->text(),
              QStringLiteral("Awa Kone"));

    // Back on the list first, so that the form found on top afterwards is the one opened by the
    // button.
    ecran.navigateur->retour();
    EcranClients::cliquer(ecran.trouver<QToolButton>(QStringLiteral("nouveau")));
    ASSERT_NE(dynamic_cast<ClientFormPage *>(ecran.sommet()), nullptr);
    EXPECT_EQ(dynamic_cast<ClientFormPage *>(ecran.sommet())->findChild<QWidget *>(QStringLiteral("barreTitre"))
                  ->findChild<QLabel *>(QStringLiteral("titre"))
                  ->text(),
              QStringLiteral("Nouveau client"));
}

TEST(ClientsPage, LaPastilleMarqueLeClientEnAttenteJusquALaConfirmation)
{
    EcranClients ecran;
    ecran.client("c-1", "Awa Kone");
    ecran.ouvrir();
    // Created through the service, which queues an operation: that is what makes this client
    // pending. "Koffi" sorts after "Awa Kone", hence index 1 below.
    const QString uuid = ecran.gestion().creerClient({.nom = QStringLiteral("Koffi")});
    ASSERT_EQ(ecran.lignes().size(), 2u);
    EXPECT_FALSE(ecran.lignes()[0].enAttente);
    EXPECT_TRUE(ecran.lignes()[1].enAttente) << "the badge in place of the chevron";

    // Once the queued operation is confirmed, the row stays in the list and loses its badge.
    ecran.confirmerEnvoi();
    EXPECT_EQ(ecran.operations()[0].etat(), QStringLiteral("confirme"));
    ASSERT_EQ(ecran.lignes().size(), 2u);
    EXPECT_FALSE(ecran.lignes()[1].enAttente);
}

} // namespace
