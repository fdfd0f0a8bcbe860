/*
 * Exercises parking the current basket under a name and resuming it later. Parking turns the lines
 * into a JSON document in one row, together with the total and global discount, then empties the
 * basket; resuming does the reverse and deletes the row. The refusal tests share one routine that
 * builds a bench from a table row and checks that basket, parked rows and discount did not move.
 * The remaining tests cover unreadable documents, default names, the observed list and deletion.
 */
#include "gestion/droits.h"
#include "tests/caisse/banc_caisse.h"
#include "tests/support/ligne_egale.h"
#include "caisse/caisse_exception.h"
#include "tests/support/matchers.h"
#include "data/requete_surveillee.h"

#include <gmock/gmock.h>

namespace {

// State key of the basket's global discount. The amount lives apart from the lines and is stored
// as text, so the tests have to check it separately.
const QString cleRemise = QStringLiteral("panier_remise_mineur");

// A till ready to sell that may park and resume.
class BancAttente : public BancCaisse
{
public:
    BancAttente()
    {
        pretAVendre();
        accorder({droits::ventes_attente, droits::ventes_reprendre});
        for (const char *uuid : {"p-1", "p-2", "p-3"})
            produit({.uuid = uuid, .stockMilli = 100000});
    }

    // Three lines, the second without barcode and discounted, the third half
    // a unit: 3000 + 2000 + 500, less a global discount of 1000.
    void troisLignes()
    {
        // The third line comes to 0.5 x 999 = 499.5, counted as 500, so the basket also exercises
        // rounding. The lines add up to 5500 and the global discount brings that to 4500.
        ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 2000, 1500,
                      {.codebarre = QStringLiteral("6191234567890"), .tvaBp = 1800});
        ligneAuPanier(QStringLiteral("l-2"), QStringLiteral("p-2"), 1000, 2500, {.remiseMineur = 500});
        ligneAuPanier(QStringLiteral("l-3"), QStringLiteral("p-3"), 500, 999, {.codebarre = QStringLiteral("42")});
        base.ecrireEtat(cleRemise, QStringLiteral("1000"));
    }

    // Oldest first by creation time, so front() is the parked basket with the earliest time and
    // back() the one with the latest.
    std::vector<PanierAttenteLocal> enAttente()
    {
        const auto &paniers = base.paniersAttenteLocaux();
        return base.selectionner(paniers, {.ordre = {paniers.creeLe().croissant()}});
    }
    // Writes a parked row directly, without the service and its checks, so a test can plant any
    // document, even an unreadable one. The total is simply left at 0.
    void garer(const QString &uuid, const QString &lignesJson, qint64 remise = 0)
    {
        base.inserer(base.paniersAttenteLocaux(), PanierAttenteLocal({.uuid = uuid,
                                                                      .libelle = uuid,
                                                                      .lignesJson = lignesJson,
                                                                      .totalMineur = 0,
                                                                      .remiseMineur = remise,
                                                                      .creeLe = app.maintenant}));
    }
};

class Attente : public testing::Test, public BancAttente
{
};

TEST_F(Attente, garerPuisReprendreRendLePanierALIdentique)
{
    troisLignes();
    service.definirClientPanier(QStringLiteral("c-1"));
    service.definirContextePanier(QStringLiteral("ctx-1"));
    // Kept whole, uuids and order included, since the resumed lines must equal these and not just
    // resemble them.
    const auto panier = lignes();

    service.mettreEnAttente(QStringLiteral("  Table 4 "));

    EXPECT_TRUE(lignes().empty());
    // The discount leaves with the basket and is reset to zero, while the client and the context
    // stay on the till.
    EXPECT_EQ(base.lireEtat(cleRemise), QStringLiteral("0"));
    EXPECT_EQ(service.clientPanier(), QStringLiteral("c-1"));
    EXPECT_EQ(service.contextePanier(), QStringLiteral("ctx-1"));
    const auto gares = enAttente();
    ASSERT_EQ(gares.size(), 1u);
    // The document is spelled out in full, which pins the field names, the order of the lines and
    // the null written for a missing barcode. A change of format would make baskets already parked
    // hard to read back.
    const QString document = QStringLiteral(
        R"([{"uuid":"l-1","produitUuid":"p-1","libelle":"P-1","codebarre":"6191234567890",)"
        R"("quantiteMilli":2000,"prixUnitaireMineur":1500,"remiseMineur":0,"tvaBp":1800,"ordre":1},)"
        R"({"uuid":"l-2","produitUuid":"p-2","libelle":"P-2","codebarre":null,)"
        R"("quantiteMilli":1000,"prixUnitaireMineur":2500,"remiseMineur":500,"tvaBp":0,"ordre":2},)"
        R"({"uuid":"l-3","produitUuid":"p-3","libelle":"P-3","codebarre":"42",)"
        R"("quantiteMilli":500,"prixUnitaireMineur":999,"remiseMineur":0,"tvaBp":0,"ordre":3}])");
    // The total is stored after the global discount, 5500 - 1000 = 4500, and the discount is kept
    // beside it so that resuming can restore it.
    EXPECT_TRUE(memeLigne(gares[0], PanierAttenteLocal({.uuid = QStringLiteral("uuid-1"),
                                                        .libelle = QStringLiteral("Table 4"),
                                                        .lignesJson = document,
                                                        .totalMineur = 4500,
                                                        .remiseMineur = 1000,
                                                        .creeLe = app.maintenant})));
    EXPECT_TRUE(operations().empty()) << "rien ne part au serveur";

    service.reprendreAttente(QStringLiteral("uuid-1"));

    EXPECT_EQ(lignes(), panier);
    // The null in the document must come back as no barcode at all, not as an empty one.
    EXPECT_EQ(lignes().at(1).codebarre(), std::nullopt);
    EXPECT_EQ(base.lireEtat(cleRemise), QStringLiteral("1000"));
    // The total is worked out again from the restored lines and discount, and agrees with the one
    // stored when parking.
    EXPECT_EQ(service.panierCalcule().totaux.totalTtcMineur, 4500);
    EXPECT_TRUE(enAttente().empty());
    EXPECT_TRUE(operations().empty());
}

TEST_F(Attente, unPanierSansNomPrendLeRangQuIlAuraitDansLaListe)
{
    // Puts one line in the basket before parking, because an empty basket is refused, and returns
    // the name the row received.
    const auto garer = [&](const QString &libelle) {
        ligneAuPanier(QStringLiteral("l-%1").arg(uuids), QStringLiteral("p-1"), 1000, 100);
        service.mettreEnAttente(libelle);
        return enAttente().back().libelle();
    };
    EXPECT_EQ(garer(QString()), QStringLiteral("Client 1"));
    EXPECT_EQ(garer(QStringLiteral("Awa")), QStringLiteral("Awa"));
    // The number is the count of parked baskets plus one, and named ones count too: Awa is second,
    // so the next unnamed basket is Client 3.
    EXPECT_EQ(garer(QStringLiteral("  \t ")), QStringLiteral("Client 3"));
    service.reprendreAttente(enAttente().front().uuid());
    // The resumed line is still in the basket and would otherwise be parked again along with the
    // new one.
    service.viderPanier();
    // Two baskets remain after the resume, so the rank is 3 again. The number is not a running
    // counter, and two baskets may bear the same name.
    EXPECT_EQ(garer(QString()), QStringLiteral("Client 3"));
}

// One refusal: the state the bench is put in, then the code and message expected. The uuid serves
// only the resume cases; the parking ones do not read it.
struct CasRefus
{
    const char *nom;
    bool session;
    QStringList droits;
    bool panierPlein;
    const char *uuid;
    const char *code;
    const char *message;
};

// Builds a bench in the state the row describes, runs the operation, and checks both the refusal
// and that nothing was written.
void verifierRefus(const CasRefus &c, const std::function<void(BancAttente &)> &operation)
{
    SCOPED_TRACE(c.nom);
    BancAttente banc;
    // Clears the rights the bench came with, so that the till holds exactly those listed in the
    // row.
    banc.base.supprimerTout(banc.base.droitsLocaux());
    banc.accorder(c.droits);
    if (!c.session)
        banc.base.supprimerTout(banc.base.sessionsCaisseLocales());
    // A readable parked basket under a-1, so that a resume which names it can fail only for a
    // reason set up by the row.
    banc.garer(QStringLiteral("a-1"),
               QStringLiteral(R"([{"uuid":"l-9","produitUuid":"p-1","libelle":"P-1","codebarre":null,)"
                              R"("quantiteMilli":1000,"prixUnitaireMineur":100,"remiseMineur":0,"tvaBp":0,"ordre":1}])"),
               300);
    if (c.panierPlein)
        banc.ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 1000, 500);
    // Differs from the 300 of the parked row and from the 0 that parking leaves, so either
    // operation would show if it touched the discount.
    banc.base.ecrireEtat(cleRemise, QStringLiteral("200"));
    const auto lignes = banc.lignes();
    const auto gares = banc.enAttente();
    try {
        operation(banc);
        // Does not stop the test: the three comparisons after it still tell what the accepted
        // operation changed.
        ADD_FAILURE() << "aucun refus";
    } catch (const CaisseException &refus) {
        EXPECT_EQ(refus.code(), QString::fromUtf8(c.code));
        EXPECT_EQ(refus.message(), QString::fromUtf8(c.message));
    }
    EXPECT_EQ(banc.lignes(), lignes);
    EXPECT_EQ(banc.enAttente(), gares);
    EXPECT_EQ(banc.base.lireEtat(cleRemise), QStringLiteral("200"));
}

const QStringList vendre{droits::vente_create};
const QStringList tout{droits::vente_create, droits::ventes_attente,
                       droits::ventes_reprendre};

// Each row also breaks every later check: the first one broken speaks.
TEST(AttenteRefusee, garerControleDansLOrdreEtNEcritRien)
{
    // The checks run in this order: session, right to sell, right to park, then the basket. The
    // second row grants the right to park alone, which is not enough without the right to sell.
    const std::vector<CasRefus> cas = {
        {"sans session", false, {}, false, "", "session_absente", "Ouvrez d'abord la session de caisse."},
        {"sans droit de vendre", true, {droits::ventes_attente}, false, "", "droit_insuffisant",
         "Vous n'avez pas le droit de vendre."},
        {"sans droit de garer", true, vendre, false, "", "droit_insuffisant",
         "Vous n'avez pas le droit de mettre une vente en attente."},
        {"panier vide", true, tout, false, "", "panier_vide", "Le panier est vide."},
    };
    for (const CasRefus &c : cas)
        verifierRefus(c, [](BancAttente &banc) { banc.service.mettreEnAttente(QStringLiteral("Awa")); });
}

TEST(AttenteRefusee, reprendreControleDansLOrdreEtLaisseLesDeuxCotes)
{
    // Same idea for resuming: session, right to sell, right to resume, known uuid, then an empty
    // basket. The unknown uuid is tried with a full basket, so its message must win over the one
    // about the basket.
    const std::vector<CasRefus> cas = {
        {"sans session", false, {}, true, "inconnue", "session_absente", "Ouvrez d'abord la session de caisse."},
        {"sans droit de vendre", true, {droits::ventes_reprendre}, true, "inconnue", "droit_insuffisant",
         "Vous n'avez pas le droit de vendre."},
        {"sans droit de reprendre", true, vendre, true, "inconnue", "droit_insuffisant",
         "Vous n'avez pas le droit de reprendre une vente en attente."},
        {"inconnue", true, tout, true, "inconnue", "attente_inconnue", "Vente en attente introuvable."},
        {"panier plein", true, tout, true, "a-1", "panier_non_vide",
         "Mettez d'abord le panier en cours en attente ou videz-le."},
    };
    for (const CasRefus &c : cas)
        verifierRefus(c,
                      [&c](BancAttente &banc) { banc.service.reprendreAttente(QString::fromUtf8(c.uuid)); });
}

struct CasDocument
{
    const char *nom;
    const char *lignesJson;
};

TEST(AttenteIllisible, unDocumentIllisibleNeRestaureRienEtGardeLePanierGare)
{
    // The cases fail at successively later stages: parsing, the shape of the document, a line with
    // missing fields, and finally two lines that read well on their own but share a uuid.
    const std::vector<CasDocument> cas = {
        {"pas du JSON", "lignes"},
        {"pas une liste", R"({"uuid":"l-1"})"},
        // The first line reads: it must not stay behind alone.
        {"seconde ligne incomplete",
         R"([{"uuid":"l-1","produitUuid":"p-1","libelle":"P-1","codebarre":null,"quantiteMilli":1000,)"
         R"("prixUnitaireMineur":100,"remiseMineur":0,"tvaBp":0,"ordre":1},{"uuid":"l-2"}])"},
        {"deux lignes d'un uuid",
         R"([{"uuid":"l-1","produitUuid":"p-1","libelle":"P-1","codebarre":null,"quantiteMilli":1000,)"
         R"("prixUnitaireMineur":100,"remiseMineur":0,"tvaBp":0,"ordre":1},)"
         R"({"uuid":"l-1","produitUuid":"p-2","libelle":"P-2","codebarre":null,"quantiteMilli":1000,)"
         R"("prixUnitaireMineur":100,"remiseMineur":0,"tvaBp":0,"ordre":2}])"},
    };
    for (const CasDocument &c : cas) {
        SCOPED_TRACE(c.nom);
        // The bench has its session, its rights and an empty basket, so only the document can make
        // the resume fail.
        BancAttente banc;
        banc.garer(QStringLiteral("a-1"), QString::fromUtf8(c.lignesJson), 700);
        // The parked row carries a discount of 700; finding 0 here afterwards proves that it was
        // not restored ahead of the lines.
        banc.base.ecrireEtat(cleRemise, QStringLiteral("0"));
        const auto gares = banc.enAttente();
        // Only the type of the exception is checked, not a code or message, as the cases fail in
        // different ways.
        EXPECT_THROW(banc.service.reprendreAttente(QStringLiteral("a-1")), OrvantisException);
        EXPECT_TRUE(banc.lignes().empty());
        EXPECT_EQ(banc.base.lireEtat(cleRemise), QStringLiteral("0"));
        // The parked row must survive the failure, or the basket would be lost from both sides.
        EXPECT_EQ(banc.enAttente(), gares);
    }
}

TEST_F(Attente, laListeVaDuPlusAncienAuPlusRecentEtSuitChaqueChangement)
{
    std::vector<QStringList> listes;
    // Records each list it is given, so the final comparison catches a missing notification as
    // well as a superfluous one.
    const auto observation = service.observerAttentes([&](const std::vector<PanierAttenteLocal> &paniers) {
        QStringList libelles;
        for (const PanierAttenteLocal &panier : paniers)
            libelles << panier.libelle();
        listes.push_back(libelles);
    });
    const auto garer = [&](const char *libelle, int minutes) {
        // Sets the clock by hand, since the creation time decides the place in the list. The
        // minutes also give each line its own uuid.
        app.maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, minutes, 0));
        ligneAuPanier(QStringLiteral("l-%1").arg(minutes), QStringLiteral("p-1"), 1000, 100);
        service.mettreEnAttente(QString::fromUtf8(libelle));
    };
    garer("B", 20);
    // Inserted later, parked earlier: still listed first.
    garer("A", 10);
    // back() is B, parked at 10:20, and leaves A alone in the list; front() is then A, and
    // deleting it empties the list.
    service.reprendreAttente(enAttente().back().uuid());
    service.supprimerAttente(enAttente().front().uuid());
    // The first, empty list comes from subscribing. Each of the four operations then gives exactly
    // one more, and filling the basket gives none.
    EXPECT_EQ(listes, (std::vector<QStringList>{{}, {"B"}, {"A", "B"}, {"A"}, {}}));
}

TEST_F(Attente, supprimerNeDemandeRienEtCompteCeQuIlEnleve)
{
    ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 1000, 100);
    service.mettreEnAttente(QString());
    ligneAuPanier(QStringLiteral("l-2"), QStringLiteral("p-1"), 1000, 100);
    service.mettreEnAttente(QString());
    // Must come before the rights and the session are removed, because resuming needs both. It
    // also uses up uuid-1, which the first deletion then fails to find.
    service.reprendreAttente(QStringLiteral("uuid-1"));
    // With no rights and no session left, the deletions below show that supprimerAttente checks
    // neither.
    base.supprimerTout(base.droitsLocaux());
    base.supprimerTout(base.sessionsCaisseLocales());

    // An unknown uuid is not an error here: the call returns the number of rows removed, so
    // repeating it is harmless.
    EXPECT_EQ(service.supprimerAttente(QStringLiteral("uuid-1")), 0) << "deja repris";
    EXPECT_EQ(service.supprimerAttente(QStringLiteral("uuid-2")), 1);
    EXPECT_EQ(service.supprimerAttente(QStringLiteral("uuid-2")), 0);
    EXPECT_TRUE(enAttente().empty());
    EXPECT_EQ(lignes().size(), 1u) << "le panier en cours reste";
}

} // namespace
