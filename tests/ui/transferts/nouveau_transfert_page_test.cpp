/*
 * Fills in the form for a new transfer as a user would and checks the stock it shows, the
 * quantities it takes and what it puts in the outbox. Each test starts from the same two stores
 * and one product, may add more or mark the stock per store as loaded, and only then opens the
 * form. Choosing the source comes before picking a product, as the source decides the available
 * quantity. Saving is checked on the queued operations first, then on the list or on the test
 * server after the network comes back.
 */
#include "tests/ui/transferts/ecran_transferts.h"

#include "data/app_database.h"
#include "sync/sync_service.h"
#include "ui/commun/ligne_compte.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/support/impression.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// Two stores and rice in the catalogue: 10 units, 3 and 2.5 of them in the stores.
struct EcranNouveau : EcranTransferts
{
    EcranNouveau()
    {
        magasin("m-plateau", "Plateau");
        magasin("m-zone4", "Zone 4");
        produit("p-riz", "Riz parfumé", 10000, "6191234500085");
        enMagasin("p-riz", "m-plateau", 3000);
        enMagasin("p-riz", "m-zone4", 2500);
    }

    // Only visible rows are searched, so nullptr also means a product filtered out by the search
    // or already taken as a line. Fetch the row again after each change of the form.
    LigneCompte *resultat(const QString &libelle) const
    {
        for (LigneCompte *ligne : rangees("resultat"))
            if (ligne->titre()->text() == libelle)
                return ligne;
        return nullptr;
    }
    // findText wants the exact name. An unknown one gives -1, which empties the selection without
    // failing here; the error would then show up further on.
    void choisir(const char *nomListe, const QString &magasin)
    {
        QComboBox *choix = liste(nomListe);
        choix->setCurrentIndex(choix->findText(magasin));
    }
    // Clicking the row opens the quantity dialog, which quantite() then answers. The amount must
    // be one the form accepts, or the dialog stays open.
    void ajouter(const QString &libelle, const QString &nombre)
    {
        LigneCompte *ligne = resultat(libelle);
        ASSERT_NE(ligne, nullptr) << libelle.toStdString();
        cliquer(ligne);
        quantite(nombre);
    }
    void enregistrer(const char *nom)
    {
        cliquer(bouton(nom));
    }
    // Type and payload of each queued operation, in the order operations() gives them; the tests
    // rely on that order to tell the creation from the sending.
    std::vector<std::pair<QString, Json>> file()
    {
        std::vector<std::pair<QString, Json>> trouvees;
        for (const OutboxOp &operation : operations())
            trouvees.emplace_back(operation.type(), payload(operation));
        return trouvees;
    }
};

} // namespace

TEST(NouveauTransfertPage, LeFormulairePartDuStockCentralVersLeStockCentralAvecLesMagasinsActifs)
{
    EcranNouveau ecran;
    ecran.ouvrirNouveau();

    EXPECT_EQ(ecran.sommet()->findChild<QLabel *>(QStringLiteral("titre"))->text(), QStringLiteral("Nouveau transfert"));
    // Both lists start on the central stock, a pair that saving refuses: a test that wants to save
    // must change one of them.
    for (const char *nom : {"source", "destination"}) {
        SCOPED_TRACE(nom);
        QComboBox *choix = ecran.liste(nom);
        ASSERT_NE(choix, nullptr);
        EXPECT_EQ(choix->currentText(), QStringLiteral("Stock central"));
        QStringList offerts;
        for (int i = 0; i < choix->count(); ++i)
            offerts.append(choix->itemText(i));
        EXPECT_EQ(offerts, QStringList({"Stock central", "Plateau", "Zone 4"}));
    }
    // The empty search lists the products at once.
    ASSERT_NE(ecran.resultat(QStringLiteral("Riz parfumé")), nullptr);
}

// One under the other, the draft button fell below a window 720 high.
TEST(NouveauTransfertPage, LesDeuxBoutonsSeVoientA1280Sur720)
{
    EcranNouveau ecran;
    // Sized before the page opens, so that its first layout is already made for 720 high.
    ecran.fenetre.resize(1280, 720);
    ecran.ouvrirNouveau();
    for (const char *nom : {"effectuer", "brouillon"}) {
        SCOPED_TRACE(nom);
        auto *bouton = ecran.sommet()->findChild<QPushButton *>(QString::fromLatin1(nom));
        ASSERT_NE(bouton, nullptr);
        // A button has no useful geometry before the layout has run, hence the wait for a height.
        ASSERT_TRUE(BancSession::attendreQue([&] { return bouton->isVisible() && bouton->height() > 0; }));
        // The button's corner is brought into window coordinates, and the whole rectangle must
        // fit. A button 36 high placed at 690 would end at 726 and fail, though its top is
        // visible.
        const QRect place(bouton->mapTo(&ecran.fenetre, QPoint()), bouton->size());
        EXPECT_TRUE(ecran.fenetre.rect().contains(place)) << place.y() << " + " << place.height() << " in 720";
    }
}

TEST(NouveauTransfertPage, LeStockAfficheSuitCeQueLOrigineDetient)
{
    struct Cas
    {
        const char *nom;
        bool stockParMagasin;
        const char *source;
        const char *texte;
    };
    // For the central stock, 10 - 3 - 2.5 = 4.5. For Zone 4, its own 2.5. As long as the stock per
    // store is not loaded, the form can only give the total, 10, and words it differently.
    const std::vector<Cas> cas = {
        {"central, stock par magasin connu", true, "Stock central", "Disponible à l'origine : 4,5"},
        {"un magasin, stock par magasin connu", true, "Zone 4", "Disponible à l'origine : 2,5"},
        {"stock par magasin pas encore chargé", false, "Zone 4", "Stock connu : 10"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new screen for each case: stock marked as loaded in one must not carry over to the
        // next.
        EcranNouveau ecran;
        if (c.stockParMagasin)
            ecran.stockParMagasinCharge();
        ecran.ouvrirNouveau();
        ecran.choisir("source", QString::fromUtf8(c.source));
        // Fetched after the source is chosen, because the line under the title depends on it.
        LigneCompte *riz = ecran.resultat(QStringLiteral("Riz parfumé"));
        ASSERT_NE(riz, nullptr);
        EXPECT_EQ(riz->sousTitre()->text(), QString::fromUtf8(c.texte));
    }
}

TEST(NouveauTransfertPage, LaQuantiteNeDepassePasCeQueLOrigineDetient)
{
    struct Cas
    {
        const char *nom;
        bool stockParMagasin;
        const char *source;
        // Null when the case has no maximum to go over.
        const char *tropGrand;
        const char *accepte;
    };
    // With 4.5 available, 4.501 is too much and 4.5005 still passes. Without the stock per store,
    // the central limit is the total: 10.001 is refused and 10 accepted. A store whose stock is
    // unknown has no limit, so 999 passes although the total is 10.
    const std::vector<Cas> cas = {
        // 10 − 3 − 2.5 left centrally; the last half-thousandth is let through.
        {"central, stock par magasin connu", true, "Stock central", "4.501", "4.5005"},
        {"central, stock par magasin inconnu", false, "Stock central", "10.001", "10"},
        {"un magasin, stock par magasin inconnu", false, "Zone 4", nullptr, "999"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranNouveau ecran;
        if (c.stockParMagasin)
            ecran.stockParMagasinCharge();
        ecran.ouvrirNouveau();
        ecran.choisir("source", QString::fromUtf8(c.source));
        if (c.tropGrand) {
            EcranTransferts::cliquer(ecran.resultat(QStringLiteral("Riz parfumé")));
            ecran.quantite(QString::fromUtf8(c.tropGrand));
            EXPECT_TRUE(ecran.erreurQuantite().startsWith(QStringLiteral("Maximum : "))) << ecran.erreurQuantite().toStdString();
            // The refused dialog is still open and must be closed before ajouter() opens its own.
            // Cancelling must leave no line behind.
            ecran.quantite(std::nullopt);
            EXPECT_TRUE(ecran.rangees("ligne").empty());
        }
        ecran.ajouter(QStringLiteral("Riz parfumé"), QString::fromUtf8(c.accepte));
        const auto lignes = ecran.rangees("ligne");
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_EQ(lignes[0]->titre()->text(), QStringLiteral("Riz parfumé"));
        // Taken as a line, the product leaves the results.
        EXPECT_EQ(ecran.resultat(QStringLiteral("Riz parfumé")), nullptr);
    }
}

TEST(NouveauTransfertPage, UneQuantiteSansMaximumQuAucunStockNAtteintEstRefusee)
{
    EcranNouveau ecran;
    ecran.ouvrirNouveau();
    ecran.choisir("source", QStringLiteral("Zone 4"));
    EcranTransferts::cliquer(ecran.resultat(QStringLiteral("Riz parfumé")));
    // Zone 4 has no maximum here, the stock per store not being loaded, so only the size of the
    // number can stop it. In thousandths, 1e30 becomes 1e33, far beyond the 9.2e18 or so that a
    // 64-bit integer holds.
    ecran.quantite(QStringLiteral("1e30"));

    // Refused in the dialog, which stays open with what was typed.
    EXPECT_EQ(ecran.erreurQuantite(), QStringLiteral("Quantité trop grande."));
    ecran.quantite(std::nullopt);
    EXPECT_TRUE(ecran.rangees("ligne").empty());
    EXPECT_NE(ecran.resultat(QStringLiteral("Riz parfumé")), nullptr);
}

TEST(NouveauTransfertPage, RienDeDisponibleALOrigineNAjouteRien)
{
    EcranNouveau ecran;
    ecran.stockParMagasinCharge();
    ecran.produit("p-sel", "Sel", 1000);
    // More in one store than in total: 1 - 1.5 = -0.5 centrally, which the form must show as 0 and
    // not as a negative quantity.
    ecran.enMagasin("p-sel", "m-plateau", 1500);
    ecran.ouvrirNouveau();

    LigneCompte *sel = ecran.resultat(QStringLiteral("Sel"));
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->sousTitre()->text(), QStringLiteral("Disponible à l'origine : 0"));
    EcranTransferts::cliquer(sel);
    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Rien de disponible à l'origine pour ce produit."));
    EXPECT_TRUE(ecran.snackRouge());
    // A dialog object may exist without being open, so what counts is that none is visible.
    for (QDialog *dialogue : ecran.fenetre.findChildren<QDialog *>(QStringLiteral("dialogueQuantite")))
        EXPECT_FALSE(dialogue->isVisible());
    EXPECT_TRUE(ecran.rangees("ligne").empty());
}

TEST(NouveauTransfertPage, LaRechercheTrouveLeCodeBarreEntierEtUneLigneRetireeRevientDansLesResultats)
{
    EcranNouveau ecran;
    ecran.produit("p-eau", "Eau minérale", 48000, "6191234500016");
    ecran.ouvrirNouveau();

    // This code and the one of the rice share their first eleven digits and differ in the last
    // two, so a single result shows that the whole code was compared.
    EcranTransferts::retaper(ecran.sommet()->findChild<QLineEdit *>(QStringLiteral("recherche")),
                             QStringLiteral("6191234500016"));
    ASSERT_EQ(ecran.rangees("resultat").size(), 1u);
    EXPECT_EQ(ecran.rangees("resultat")[0]->titre()->text(), QStringLiteral("Eau minérale"));

    // Typed with a comma here and with a point in other tests: the dialog reads both.
    ecran.ajouter(QStringLiteral("Eau minérale"), QStringLiteral("2,5"));
    ASSERT_EQ(ecran.rangees("ligne").size(), 1u);
    EXPECT_EQ(ecran.textes("quantite"), QStringList({QStringLiteral("2,5")}));
    // The search still holds the barcode and its only product is now a line, so no result is left.
    // Removing the line brings the product back under the same search.
    EXPECT_TRUE(ecran.rangees("resultat").empty());
    EcranTransferts::cliquer(ecran.rangees("ligne")[0]->findChild<QWidget *>(QStringLiteral("retirer")));
    EXPECT_TRUE(ecran.rangees("ligne").empty());
    ASSERT_EQ(ecran.rangees("resultat").size(), 1u);
}

TEST(NouveauTransfertPage, UnTransfertIncompletEstRefuseEtRienNEstEnregistre)
{
    struct Cas
    {
        const char *nom;
        const char *destination;
        bool ligne;
        const char *message;
        // Where the cursor goes to mend it.
        const char *aReprendre;
    };
    // Each case has one fault only. The first has two different ends and no product; the second
    // has a product and leaves the destination on the central stock, the same as the source.
    const std::vector<Cas> cas = {
        {"aucun produit", "Plateau", false, "Ajoutez au moins un produit.", "recherche"},
        {"stock central des deux côtés", "Stock central", true,
         "L'origine et la destination doivent être différentes.", "destination"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranNouveau ecran;
        ecran.ouvrirNouveau();
        ecran.choisir("destination", QString::fromUtf8(c.destination));
        if (c.ligne)
            ecran.ajouter(QStringLiteral("Riz parfumé"), QStringLiteral("1"));
        ecran.enregistrer("effectuer");
        EXPECT_EQ(ecran.attendreSnack(), QString::fromUtf8(c.message));
        EXPECT_TRUE(ecran.snackRouge());
        EXPECT_TRUE(ecran.operations().empty());
        // The form stays as it was.
        EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("nouveauTransfert"));
        EXPECT_EQ(ecran.rangees("ligne").size(), c.ligne ? 1u : 0u);
        QWidget *aReprendre = ecran.sommet()->findChild<QWidget *>(QString::fromLatin1(c.aReprendre));
        ASSERT_NE(aReprendre, nullptr);
        // Asks the window which widget has its focus, since hasFocus() would also need the window
        // to be the active one.
        EXPECT_EQ(aReprendre->window()->focusWidget(), aReprendre);
    }
}

TEST(NouveauTransfertPage, EffectuerEnfileLaCreationPuisLEnvoiEtLeTransfertEnAttenteEnTeteDeLaListe)
{
    EcranNouveau ecran;
    ecran.produit("p-eau", "Eau minérale", 48000);
    // A transfer already on the server, so that the list has a row to show and to keep before the
    // network is cut.
    ecran.serveur.ajouter({{"uuid", "5b4a3c2d-1e0f-4a9b-8c7d-6e5f4a3b2c1d"}, {"destination_uuid", "m-zone4"}});
    ecran.ouvrirListe();
    ecran.attendreTransferts(1);
    // Kept to check at the end that saving comes back to this very page, not to a new list opened
    // over the form.
    QWidget *liste = ecran.sommet();
    EcranTransferts::cliquer(ecran.bouton("nouveauTransfert"));
    ASSERT_EQ(ecran.sommet()->objectName(), QStringLiteral("nouveauTransfert"));
    ecran.attendreFormulaire();
    ecran.choisir("destination", QStringLiteral("Plateau"));
    EcranTransferts::retaper(ecran.sommet()->findChild<QLineEdit *>(QStringLiteral("motif")), QStringLiteral("   "));
    ecran.ajouter(QStringLiteral("Riz parfumé"), QStringLiteral("2,5"));
    ecran.ajouter(QStringLiteral("Eau minérale"), QStringLiteral("12"));
    // Cut after the list was read and before saving: the two operations cannot leave, and the list
    // has to make do with its copy.
    ecran.couperReseau();
    ecran.enregistrer("effectuer");

    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Transfert enregistré : il sera envoyé au serveur dès que possible."));
    EXPECT_FALSE(ecran.snackRouge());
    const auto file = ecran.file();
    ASSERT_EQ(file.size(), 2u);
    EXPECT_EQ(file[0].first, QStringLiteral("transfert.creer"));
    // A reason of spaces only is no reason; lines in the order they were added.
    EXPECT_FALSE(file[0].second.contains("motif"));
    // The central stock has no uuid and is written as null; a store is written with its own.
    EXPECT_TRUE(file[0].second.at("source_uuid").is_null());
    EXPECT_EQ(file[0].second.at("destination_uuid"), Json("m-plateau"));
    EXPECT_EQ(file[0].second.at("lignes"), Json({{{"produit_uuid", "p-riz"}, {"quantite", 2.5}},
                                                 {{"produit_uuid", "p-eau"}, {"quantite", 12.0}}}));
    EXPECT_EQ(file[1].first, QStringLiteral("transfert.envoyer"));
    // The sending carries nothing but the uuid drawn for the creation, which is how the two
    // operations are tied together.
    EXPECT_EQ(file[1].second, Json({{"uuid", file[0].second.at("uuid")}}));

    // Back on the list, read afresh: the new transfer waits first, from the kept copy.
    ASSERT_EQ(ecran.sommet(), liste);
    // Two rows expected: the transfer waiting in the outbox, and the one read from the server
    // earlier.
    BancSession::attendreQue([&] { return ecran.rangees("transfert").size() == 2; });
    const auto lignes = ecran.rangees("transfert");
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_EQ(lignes[0]->titre()->text(), QStringLiteral("Nouveau · Stock central → Plateau"));
    QLabel *statut = lignes[0]->findChild<QLabel *>(QStringLiteral("statut"));
    EXPECT_EQ(statut->text(), QStringLiteral("En attente d'envoi"));
    EXPECT_TRUE(statut->styleSheet().contains(QStringLiteral("color: #6c757d"))) << statut->styleSheet().toStdString();
    EXPECT_EQ(ecran.texte("bandeHorsLigne").isEmpty(), false);
}

TEST(NouveauTransfertPage, EnregistrerEnBrouillonNEnfileQueLaCreation)
{
    EcranNouveau ecran;
    ecran.ouvrirNouveau();
    // The opposite direction of the previous test: the destination stays on the central stock, so
    // that it is the one written as null.
    ecran.choisir("source", QStringLiteral("Zone 4"));
    EcranTransferts::retaper(ecran.sommet()->findChild<QLineEdit *>(QStringLiteral("motif")),
                             QStringLiteral("  Retour d'invendus "));
    ecran.ajouter(QStringLiteral("Riz parfumé"), QStringLiteral("1"));
    ecran.enregistrer("brouillon");

    EXPECT_EQ(ecran.attendreSnack(), QStringLiteral("Transfert enregistré : il sera envoyé au serveur dès que possible."));
    const auto file = ecran.file();
    // A single operation: without "transfert.envoyer", the transfer remains a draft on the server.
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0].first, QStringLiteral("transfert.creer"));
    EXPECT_EQ(file[0].second.at("source_uuid"), Json("m-zone4"));
    EXPECT_TRUE(file[0].second.at("destination_uuid").is_null());
    // The spaces around the reason are removed, the ones inside are kept.
    EXPECT_EQ(file[0].second.at("motif"), Json("Retour d'invendus"));
}

TEST(NouveauTransfertPage, UnTransfertCreeSansReseauPartUneSeuleFoisAuRetourDuReseau)
{
    EcranNouveau ecran;
    ecran.couperReseau();
    ecran.ouvrirNouveau();
    ecran.choisir("destination", QStringLiteral("Plateau"));
    ecran.ajouter(QStringLiteral("Riz parfumé"), QStringLiteral("3"));
    ecran.enregistrer("effectuer");
    ecran.attendreSnack();
    // The save asked for a run at once; it met no network.
    BancSession::attendreQue([&] { return !ecran.banc.requetesVers(QStringLiteral("/sync/push")).empty(); });
    // The run must be over before the network returns, or it could send the operations itself and
    // upset the counts below.
    BancSession::attendreQue([&] { return !ecran.service().enExecution(); });

    const auto file = ecran.operations();
    ASSERT_EQ(file.size(), 2u);
    const QString transfert = QString::fromStdString(ecran.payload(file[0]).at("uuid").get<std::string>());
    // Null stands for a transfer the server does not know. The push did arrive, but its connection
    // was dropped before any operation was counted or applied.
    EXPECT_TRUE(ecran.serveur.transfert(transfert).is_null());
    for (const OutboxOp &operation : file)
        EXPECT_EQ(ecran.envois(operation.opUuid()), 0);

    ecran.retablirReseau();
    ecran.synchroniserPlusTard();
    // A second run on purpose: with both operations confirmed it must send nothing again, so each
    // count stays at 1.
    ecran.synchroniserPlusTard();

    for (const OutboxOp &operation : file) {
        SCOPED_TRACE(operation.type().toStdString());
        EXPECT_EQ(ecran.envois(operation.opUuid()), 1);
        EXPECT_EQ(ecran.etat(operation.id()), QStringLiteral("confirme"));
    }
    EXPECT_EQ(ecran.serveur.creations(transfert), 1);
    const Json recu = ecran.serveur.transfert(transfert);
    // This status shows that both operations were applied, the creation and then the sending.
    EXPECT_EQ(recu.at("statut"), Json("envoye"));
    EXPECT_EQ(recu.at("destination"), Json("Plateau"));
    EXPECT_EQ(recu.at("lignes").at(0).at("quantite"), Json(3.0));
}

TEST(NouveauTransfertPage, UnEnregistrementQuiEchoueLeDitSousLesResultatsEtGardeLeFormulaire)
{
    EcranNouveau ecran;
    ecran.ouvrirNouveau();
    ecran.choisir("destination", QStringLiteral("Plateau"));
    ecran.ajouter(QStringLiteral("Riz parfumé"), QStringLiteral("2"));
    // The outbox refuses every row, as a full disk would.
    ecran.db().requeteSql(QStringLiteral(
        "CREATE TEMP TRIGGER outbox_refusee BEFORE INSERT ON outbox_ops BEGIN SELECT RAISE(ABORT, 'disque plein'); END"));
    ecran.enregistrer("effectuer");

    // Only the presence of a message is checked, not its wording.
    EXPECT_FALSE(ecran.attendreTexte("erreur").isEmpty());
    EXPECT_EQ(ecran.sommet()->objectName(), QStringLiteral("nouveauTransfert"));
    ASSERT_EQ(ecran.rangees("ligne").size(), 1u);
    EXPECT_EQ(ecran.textes("quantite"), QStringList({QStringLiteral("2")}));
    // Both buttons have to be usable again, so that saving can be retried with the line still in
    // place.
    EXPECT_TRUE(ecran.bouton("effectuer")->isEnabled());
    EXPECT_TRUE(ecran.bouton("brouillon")->isEnabled());
    EXPECT_TRUE(ecran.operations().empty());
    // Nothing was saved, so no refresh may be left requested either: the failure must not leave a
    // trace in the stored state.
    EXPECT_EQ(ecran.db().lireEtat(QStringLiteral("gestion.a_rafraichir")), std::nullopt);
}
