/*
 * Checks the till of this workstation: closing a session, finding the open one, editing the cart,
 * and parking a cart to resume it later. Parking encodes the cart lines as a JSON document in a
 * single row, then empties the cart and resets its discount; resuming decodes that document back
 * into cart lines, restores the discount and deletes the parked row. The tests follow this round
 * trip, check that the decoder refuses a malformed document as a whole, and check that a failed
 * resume changes nothing.
 */
#include "tests/support/app_temporaire.h"
#include "tests/support/ligne_egale.h"
#include "tests/support/base_temporaire.h"
#include "data/caisse/caisse_du_poste.h"
#include "data/caisse/caisse_lignes_document.h"
#include "data/caisse/caisse_paniers_attente.h"
#include "tests/support/matchers.h"
#include "data/sqlite_exception.h"
#include "tests/data/ventes_essai.h"

#include <gtest/gtest.h>

#include <limits>

#include <sqlite3.h>

namespace {

const QDateTime instant = QDateTime::fromSecsSinceEpoch(1767225600);

// Only the uuid, the position and the barcode vary, so two lines built with the same arguments are
// equal. The label has accents and quotation marks to take non-ASCII text through the JSON
// document. The quantity is in thousandths: 1500 is 1.5 units.
PanierLigneLocale lignePanier(const QString &uuid, qint64 ordre, std::optional<QString> codebarre = std::nullopt)
{
    return PanierLigneLocale({.uuid = uuid,
                              .produitUuid = QStringLiteral("p-") + uuid,
                              .libelle = QStringLiteral("Thé vert « menthe »"),
                              .codebarre = std::move(codebarre),
                              .quantiteMilli = 1500,
                              .prixUnitaireMineur = 999,
                              .remiseMineur = 10,
                              .tvaBp = 1800,
                              .ordre = ordre});
}

// The closing columns are left unset, so this is also the row expected when an open session is
// read back.
SessionCaisseLocale sessionOuverte(const QString &uuid)
{
    return SessionCaisseLocale({.uuid = uuid,
                                .magasinCode = "BQ1",
                                .deviseCode = "XOF",
                                .fondInitialMineur = 5000,
                                .statut = "ouverte",
                                .ouverteLe = instant});
}

class SessionsEtPanier : public testing::Test
{
protected:
    SessionsEtPanier() { TablesVentes::creer(essai.base()); }

    BaseTemporaire essai;
    TablesVentes t{essai.base()};
};

class PaniersAttenteEssai : public testing::Test
{
protected:

    // Reads through the query of the till itself, so comparing the result also checks that lines
    // come back by position.
    std::vector<PanierLigneLocale> panier() { return app.base().selectionner(t.panier, CaisseDuPoste::lignesPanier(t.panier)); }
    std::vector<PanierAttenteLocal> enAttente()
    {
        return app.base().selectionner(t.paniersAttente, CaisseDuPoste::paniersEnAttente(t.paniersAttente));
    }
    // The discount of the current cart is not a column of the cart: it is kept as text under a
    // state key, which is why the tests compare it with strings such as "250".
    std::optional<QString> remise() { return app.base().lireEtat(QString::fromLatin1(PaniersAttente::cleRemise)); }
    // Writes the parked row directly, without going through mettreEnAttente, so a test can store a
    // document that the encoder would not produce.
    void garer(const QString &uuid, const QString &document, qint64 remiseMineur = 0)
    {
        app.base().inserer(t.paniersAttente, PanierAttenteLocal({.uuid = uuid,
                                                                 .libelle = QStringLiteral("Client 1"),
                                                                 .lignesJson = document,
                                                                 .totalMineur = 0,
                                                                 .remiseMineur = remiseMineur,
                                                                 .creeLe = instant}));
    }

    AppTemporaire app;
    TablesVentes t{app.base()};
    PaniersAttente paniers{app.base()};
};

} // namespace

TEST_F(SessionsEtPanier, laClotureChangeExactementCinqColonnes)
{
    BaseDeDonnees &base = essai.base();
    base.inserer(t.sessions, sessionOuverte("s1"));
    // Forgets the statements recorded so far, so that the closing UPDATE is the only one counted
    // below.
    essai.oublierInstructions();
    EXPECT_EQ(base.mettreAJour(t.sessions, CaisseDuPoste::fermeture(instant.addSecs(3600), 9500, 10000),
                               t.sessions.uuid().egal("s1")),
              1);
    ASSERT_EQ(essai.instructions().size(), 1);
    // WHERE must come right after the fifth assignment, so a sixth column in the update would fail
    // here.
    EXPECT_THAT(essai.instructions()[0].toStdString(),
                testing::StartsWith(R"(UPDATE "sessions_caisse_locales" SET "statut" = ?, "fermee_le" = ?, )"
                                    R"("declare_mineur" = ?, "attendu_mineur" = ?, "ecart_mineur" = ? WHERE)"));
    // The expected row starts from the open session and changes only the closing columns. The gap
    // is declared minus expected: 9500 - 10000 = -500.
    auto attendu = sessionOuverte("s1").champs();
    attendu.statut = "fermee";
    attendu.fermeeLe = instant.addSecs(3600);
    attendu.declareMineur = 9500;
    attendu.attenduMineur = 10000;
    attendu.ecartMineur = -500;
    EXPECT_TRUE(memeLigne(base.selectionner(t.sessions).at(0), SessionCaisseLocale(attendu)));

    // Here the gap would be the smallest 64-bit integer minus 1, which does not fit, so closing is
    // refused instead of overflowing.
    EXPECT_THAT([] { CaisseDuPoste::fermeture(instant, std::numeric_limits<qint64>::min(), 1); },
                LeveCode("donnees_invalides"));
    // The other side of that boundary: 0 minus the largest value is still one above the smallest,
    // so it is accepted.
    EXPECT_EQ(CaisseDuPoste::fermeture(instant, 0, std::numeric_limits<qint64>::max()).ecartMineur.valeur(),
              -std::numeric_limits<qint64>::max());
}

TEST_F(SessionsEtPanier, laSessionOuverteEstLaSeuleAuStatutOuverte)
{
    BaseDeDonnees &base = essai.base();
    EXPECT_EQ(CaisseDuPoste::sessionOuverte(base, t.sessions), std::nullopt);
    base.inserer(t.sessions, sessionOuverte("s1"));
    EXPECT_EQ(CaisseDuPoste::sessionOuverte(base, t.sessions), sessionOuverte("s1"));
    // Once closed, s1 no longer counts, so s2 can be open without ambiguity.
    base.mettreAJour(t.sessions, CaisseDuPoste::fermeture(instant, 0, 0), t.sessions.uuid().egal("s1"));
    base.inserer(t.sessions, sessionOuverte("s2"));
    EXPECT_EQ(CaisseDuPoste::sessionOuverte(base, t.sessions), sessionOuverte("s2"));
    // With two open sessions the lookup raises an error rather than choosing one, so callers can
    // rely on there being at most one.
    base.inserer(t.sessions, sessionOuverte("s3"));
    EXPECT_THAT([&] { CaisseDuPoste::sessionOuverte(base, t.sessions); }, LeveCode("lecture_invalide"));
}

TEST_F(SessionsEtPanier, lesLignesDuPanierSeLisentParPositionEtSeModifientColonneParColonne)
{
    BaseDeDonnees &base = essai.base();
    PanierLignesLocalesCompanion sansCode = PanierLignesLocalesCompanion::insert("l2", "p2", "Sel", 1000, 250, 2);
    // Assigning std::nullopt writes an explicit NULL, which differs from leaving the companion
    // field unset.
    sansCode.codebarre = std::nullopt;
    sansCode.tvaBp = 1800;
    // l2 is inserted first but has position 2, so reading by insertion order would return the
    // lines the wrong way round.
    base.inserer(t.panier, sansCode);
    base.inserer(t.panier, PanierLignesLocalesCompanion::insert("l1", "p1", "Riz", 1000, 2500, 1,
                                                                {.codebarre = QStringLiteral("6191234567890")}));
    EXPECT_TRUE(estNul(valeurStockee(base, t.panier, "codebarre", "l2")));

    // A companion updates only the fields that were set: changing the quantity of l1 leaves its
    // price and discount alone, and the discount of l2 leaves its quantity at 1000.
    PanierLignesLocalesCompanion quantite;
    quantite.quantiteMilli = 2000;
    PanierLignesLocalesCompanion remise;
    remise.remiseMineur = 300;
    base.mettreAJour(t.panier, quantite, t.panier.uuid().egal("l1"));
    base.mettreAJour(t.panier, remise, t.panier.uuid().egal("l2"));

    const auto lignes = base.selectionner(t.panier, CaisseDuPoste::lignesPanier(t.panier));
    // Stops the test if the count is wrong, since the next checks index both lines.
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_TRUE(memeLigne(lignes[0], PanierLigneLocale({.uuid = "l1", .produitUuid = "p1", .libelle = "Riz",
                                                        .codebarre = "6191234567890", .quantiteMilli = 2000,
                                                        .prixUnitaireMineur = 2500, .remiseMineur = 0, .tvaBp = 0, .ordre = 1})));
    EXPECT_EQ(lignes[1], PanierLigneLocale({.uuid = "l2", .produitUuid = "p2", .libelle = "Sel", .quantiteMilli = 1000,
                                            .prixUnitaireMineur = 250, .remiseMineur = 300, .tvaBp = 1800, .ordre = 2}));

    // A line through the lines document reads back equal to the stored one.
    const QString document = LignesPanierDocument::encoder(lignes);
    // The exact text is compared, so key order matters, a missing barcode is written as null, and
    // amounts are plain integers.
    EXPECT_EQ(document,
              QStringLiteral(R"([{"uuid":"l1","produitUuid":"p1","libelle":"Riz","codebarre":"6191234567890",)"
                             R"("quantiteMilli":2000,"prixUnitaireMineur":2500,"remiseMineur":0,"tvaBp":0,"ordre":1},)"
                             R"({"uuid":"l2","produitUuid":"p2","libelle":"Sel","codebarre":null,"quantiteMilli":1000,)"
                             R"("prixUnitaireMineur":250,"remiseMineur":300,"tvaBp":1800,"ordre":2}])"));
    EXPECT_EQ(LignesPanierDocument::decoder(document), lignes);
}

TEST(LignesPanierDocumentEssai, unDocumentQuiNeDecritPasDesLignesEstRefuseEntier)
{
    const QString bon = LignesPanierDocument::encoder({lignePanier("l1", 1, QStringLiteral("123"))});
    // Works on a copy, so each case alters the same valid document in one place. If the searched
    // text is absent, QString::replace changes nothing and the document decodes, which makes the
    // refusal check fail.
    const auto remplacer = [&](const char *avant, const char *apres) {
        QString texte = bon;
        return texte.replace(QString::fromUtf8(avant), QString::fromUtf8(apres));
    };
    struct Cas
    {
        const char *nom;
        QString document;
    };
    const Cas refus[] = {
        {"pas du JSON", QStringLiteral("lignes")},
        {"tronqué", bon.left(bon.size() - 2)},
        {"suivi d'autre chose", bon + QStringLiteral("x")},
        {"un objet au lieu d'une liste", QStringLiteral(R"({"uuid":"l1"})")},
        {"null", QStringLiteral("null")},
        {"un élément null", QStringLiteral("[null]")},
        {"un élément nombre", QStringLiteral("[1]")},
        {"sans « ordre »", remplacer(R"(,"ordre":1)", "")},
        {"une quantité en texte", remplacer(R"("quantiteMilli":1500)", R"("quantiteMilli":"1500")")},
        {"une quantité à virgule", remplacer(R"("quantiteMilli":1500)", R"("quantiteMilli":1500.5)")},
        {"une quantité en exposant", remplacer(R"("quantiteMilli":1500)", R"("quantiteMilli":1.5e3)")},
        {"un prix au-delà de 64 bits", remplacer(R"("prixUnitaireMineur":999)", R"("prixUnitaireMineur":9223372036854775808)")},
        {"un libellé nombre", remplacer(R"("libelle":"Thé vert « menthe »")", R"("libelle":5)")},
        {"un uuid null", remplacer(R"("uuid":"l1")", R"("uuid":null)")},
        {"un code-barres nombre", remplacer(R"("codebarre":"123")", R"("codebarre":123)")},
        {"une chaîne à la substitution isolée", remplacer(R"("libelle":"Thé vert « menthe »")", R"("libelle":"\ud800")")},
        {"cent mille listes imbriquées", QString(100000, QLatin1Char('[')) + QString(100000, QLatin1Char(']'))},
    };
    for (const auto &c : refus) {
        SCOPED_TRACE(c.nom);
        EXPECT_THAT([&] { LignesPanierDocument::decoder(c.document); }, LeveCode("json_invalide"));
    }

    // An empty list is a valid document, so a parked cart may have no lines.
    EXPECT_TRUE(LignesPanierDocument::decoder(QStringLiteral("[]")).empty());
    // The barcode is the one key shown to be optional: without it the line decodes as having no
    // barcode.
    EXPECT_EQ(LignesPanierDocument::decoder(remplacer(R"("codebarre":"123",)", "")), std::vector{lignePanier("l1", 1)});
    // An unknown key is ignored, even with a list as its value, so extra fields do not block
    // reading.
    EXPECT_EQ(LignesPanierDocument::decoder(remplacer(R"("ordre":1)", R"("ordre":1,"inconnue":[1,2])")),
              std::vector{lignePanier("l1", 1, QStringLiteral("123"))});
    EXPECT_EQ(LignesPanierDocument::decoder(QStringLiteral(" [ ") + bon.mid(1)),
              std::vector{lignePanier("l1", 1, QStringLiteral("123"))});
}

TEST_F(PaniersAttenteEssai, mettreEnAttenteGardeLesLignesParPositionEtVideLePanier)
{
    AppDatabase &base = app.base();
    // Inserted in reverse, so the document must take its order from the positions.
    base.inserer(t.panier, lignePanier("lz", 2));
    base.inserer(t.panier, lignePanier("la", 1, QStringLiteral("6191234567890")));
    base.ecrireEtat(QString::fromLatin1(PaniersAttente::cleRemise), QStringLiteral("500"));
    garer("g1", "[]");
    garer("g2", "[]");

    // The name holds only whitespace, so a default is made up: two carts are already parked, which
    // gives "Client 3".
    const PanierAttenteLocal gare = paniers.mettreEnAttente("g3", " \t ", 14500, 500, instant.addSecs(10));
    EXPECT_EQ(gare.libelle(), QStringLiteral("Client 3"));
    EXPECT_EQ(gare.lignesJson(), LignesPanierDocument::encoder({lignePanier("la", 1, QStringLiteral("6191234567890")),
                                                                lignePanier("lz", 2)}));
    EXPECT_EQ(enAttente().back(), gare);
    EXPECT_EQ(enAttente().back().totalMineur(), 14500);
    EXPECT_TRUE(panier().empty());
    // The discount went with the parked cart; the next customer starts from 0 rather than 500.
    EXPECT_EQ(remise(), QStringLiteral("0"));

    // Parking emptied the cart, so it needs a line before it can be parked again. A given name is
    // trimmed at both ends.
    base.inserer(t.panier, lignePanier("lb", 1));
    EXPECT_EQ(paniers.mettreEnAttente("g4", "  Table 4  ", 0, 0, instant).libelle(), QStringLiteral("Table 4"));
    // The cart is empty again after g4. Parking it is refused and leaves no row, hence four parked
    // carts and not five.
    EXPECT_THAT([&] { paniers.mettreEnAttente("g5", "", 0, 0, instant); }, LeveCode("panier_vide"));
    EXPECT_EQ(enAttente().size(), 4u);
}

TEST_F(PaniersAttenteEssai, reprendreRemetLesLignesLaRemiseEtSupprimeLePanierGare)
{
    AppDatabase &base = app.base();
    // Here the positions run against the uuids: lz is first and la second, so sorting by uuid
    // would be noticed.
    const std::vector<PanierLigneLocale> lignes = {lignePanier("lz", 1, QStringLiteral("123")), lignePanier("la", 2)};
    for (const auto &l : lignes)
        base.inserer(t.panier, l);
    paniers.mettreEnAttente("g1", "Awa", 3000, 250, instant);
    paniers.reprendre("g1");
    EXPECT_EQ(panier(), lignes);
    EXPECT_EQ(remise(), QStringLiteral("250"));
    EXPECT_TRUE(enAttente().empty());

    // Resuming requires an empty cart, so the lines just restored must go first.
    base.supprimerTout(t.panier);
    // A parked cart without lines still carries its discount of 75, which is restored.
    garer("vide", "[]", 75);
    paniers.reprendre("vide");
    EXPECT_TRUE(panier().empty());
    EXPECT_EQ(remise(), QStringLiteral("75"));
    EXPECT_TRUE(enAttente().empty());
}

TEST_F(PaniersAttenteEssai, uneRepriseQuiEchoueLaisseToutCommeAvant)
{
    AppDatabase &base = app.base();
    // A discount of 40, unlike the 900 of the parked carts, shows whether a failed resume has
    // already overwritten it.
    base.ecrireEtat(QString::fromLatin1(PaniersAttente::cleRemise), QStringLiteral("40"));
    // This document decodes correctly; the failure comes later, when the second line meets the
    // primary key of the first. The first insert must then be undone as well.
    const QString deuxFois = LignesPanierDocument::encoder({lignePanier("l1", 1), lignePanier("l1", 2)});
    // The first line has no position, so decoding fails before anything is written.
    const QString sansOrdre = QStringLiteral(R"([{"uuid":"l1","produitUuid":"p1","libelle":"Riz","quantiteMilli":1000,)"
                                             R"("prixUnitaireMineur":100,"remiseMineur":0,"tvaBp":0},)"
                                             R"({"uuid":"l2"}])");
    garer("double", deuxFois, 900);
    garer("illisible", sansOrdre, 900);
    garer("texte", QStringLiteral("pas du json"), 900);
    // Taken before the attempts, so that each failure can be checked to leave the parked carts as
    // they were.
    const auto gares = enAttente();

    struct Cas
    {
        const char *nom;
        const char *uuid;
        // Each case receives the resume as a function to call, because one expects an SQLite
        // exception and the others an application error code.
        std::function<void(const std::function<void()> &)> verifier;
    };
    const Cas cas[] = {
        {"deux lignes du même uuid : erreur de contrainte", "double",
         [](const auto &reprise) {
             // The exception is caught by hand to read the extended SQLite code, which tells a
             // primary key conflict from other constraint errors.
             try {
                 reprise();
                 ADD_FAILURE() << "reprise acceptée";
             } catch (const SqliteException &erreur) {
                 EXPECT_EQ(erreur.codeSqlite(), SQLITE_CONSTRAINT_PRIMARYKEY);
             }
         }},
        {"une ligne sans ordre", "illisible", [](const auto &reprise) { EXPECT_THAT(reprise, LeveCode("json_invalide")); }},
        {"un document qui n'est pas du JSON", "texte",
         [](const auto &reprise) { EXPECT_THAT(reprise, LeveCode("json_invalide")); }},
        {"un panier garé qui n'existe plus", "inconnu",
         [](const auto &reprise) { EXPECT_THAT(reprise, LeveCode("panier_attente_introuvable")); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        c.verifier([&] { paniers.reprendre(QString::fromUtf8(c.uuid)); });
        // The three checks cover what a resume changes: the cart, the discount and the parked
        // rows.
        EXPECT_TRUE(panier().empty());
        EXPECT_EQ(remise(), QStringLiteral("40"));
        EXPECT_EQ(enAttente(), gares);
    }

    // A valid parked cart is refused too while a sale is in progress: its lines are not merged
    // into the cart, and it stays parked for later.
    base.inserer(t.panier, lignePanier("en-cours", 1));
    garer("bon", LignesPanierDocument::encoder({lignePanier("l9", 1)}), 900);
    EXPECT_THAT([&] { paniers.reprendre("bon"); }, LeveCode("panier_non_vide"));
    EXPECT_EQ(panier(), std::vector{lignePanier("en-cours", 1)});
    EXPECT_EQ(enAttente().size(), gares.size() + 1);
}
