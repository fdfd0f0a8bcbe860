#include "tests/ui/referentiels/ecran_referentiels.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/clients/client_form_page.h"
#include "ui/clients/clients_page.h"
#include "ui/compte/ligne_compte.h"
#include "gestion/gestion_service.h"
#include "src/widgets/navigateur.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

struct EcranClients : EcranReferentiels
{
    EcranClients() { accorder({droits::clients_create, droits::clients_edit}); }
    void client(const char *uuid, const char *nom, ClientsLocauxCompanion autres = {})
    {
        db().inserer(db().clientsLocaux(),
                     ClientsLocauxCompanion::insert(QString::fromUtf8(uuid), QString::fromUtf8(nom), std::move(autres)));
    }
    void ouvrir() { afficher(new ClientsPage(banc.controleur())); }
    QLineEdit *recherche() const { return trouver<QLineEdit>(QStringLiteral("recherche")); }
    std::vector<QString> noms() const
    {
        std::vector<QString> noms;
        for (LigneCompte *ligne : lignes())
            noms.push_back(titre(ligne));
        return noms;
    }
};

TEST(ClientsPage, TousLesClientsParNomAvecLeursCoordonnees)
{
    EcranClients ecran;
    ecran.ouvrir();
    EXPECT_EQ(ecran.trouver<QLabel>(QStringLiteral("ecranVide"))->text(), QStringLiteral("Aucun client."));
    EXPECT_EQ(ecran.trouver<QToolButton>(QStringLiteral("nouveau"))->toolTip(), QStringLiteral("Nouveau client"));
    EXPECT_EQ(ecran.recherche()->placeholderText(), QStringLiteral("Rechercher un client"));

    ecran.client("c-1", "Yao Jean", {.telephone = QStringLiteral("0708"), .email = QStringLiteral("yao@j.ci")});
    ecran.client("c-2", "Awa Kone", {.email = QStringLiteral("awa@k.ci"), .statut = QStringLiteral("in")});
    ecran.client("c-3", "Koffi", {.telephone = QStringLiteral("0102")});
    ecran.client("c-4", "Ama", {});
    EXPECT_EQ(ecran.noms(), std::vector<QString>({QStringLiteral("Ama"), QStringLiteral("Awa Kone"),
                                                  QStringLiteral("Koffi"), QStringLiteral("Yao Jean")}));
    const auto lignes = ecran.lignes();
    EXPECT_EQ(EcranClients::sousTitre(lignes[0]), QString());
    EXPECT_EQ(EcranClients::sousTitre(lignes[1]), QStringLiteral("awa@k.ci"));
    EXPECT_EQ(EcranClients::sousTitre(lignes[2]), QStringLiteral("0102"));
    EXPECT_EQ(EcranClients::sousTitre(lignes[3]), QStringLiteral("0708  -  yao@j.ci"));
    for (LigneCompte *ligne : lignes) {
        EXPECT_NE(ligne->findChild<QLabel *>(QStringLiteral("chevron")), nullptr);
        EXPECT_FALSE(EcranClients::enAttente(ligne));
    }
}

TEST(ClientsPage, LaRechercheTrouveLeNomOuLeTelephoneMaisPasLEmail)
{
    struct Cas
    {
        const char *nom;
        const char *saisie;
        std::vector<QString> trouves;
    };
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
    EcranClients::cliquer(ecran.lignes()[0]);
    auto *formulaire = dynamic_cast<ClientFormPage *>(ecran.sommet());
    ASSERT_NE(formulaire, nullptr);
    ASSERT_TRUE(BancSession::attendreQue([&] { return formulaire->findChild<QWidget *>(QStringLiteral("nom")) != nullptr; }));
    EXPECT_EQ(formulaire->findChild<QWidget *>(QStringLiteral("nom"))->findChild<QLineEdit *>()->text(),
              QStringLiteral("Awa Kone"));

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
    const QString uuid = ecran.gestion().creerClient({.nom = QStringLiteral("Koffi")});
    ASSERT_EQ(ecran.lignes().size(), 2u);
    EXPECT_FALSE(EcranClients::enAttente(ecran.lignes()[0]));
    EXPECT_TRUE(EcranClients::enAttente(ecran.lignes()[1]));
    EXPECT_EQ(ecran.lignes()[1]->findChild<QLabel *>(QStringLiteral("chevron")), nullptr);

    ecran.confirmerEnvoi();
    EXPECT_EQ(ecran.operations()[0].etat(), QStringLiteral("confirme"));
    ASSERT_EQ(ecran.lignes().size(), 2u);
    EXPECT_FALSE(EcranClients::enAttente(ecran.lignes()[1]));
    EXPECT_NE(ecran.lignes()[1]->findChild<QLabel *>(QStringLiteral("chevron")), nullptr);
}

} // namespace
