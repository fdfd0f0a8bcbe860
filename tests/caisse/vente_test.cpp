/*
 * Checks how validerVente turns a basket, a list of direct lines or a restaurant order into a
 * recorded sale, and what remains when it refuses or fails. BancVente prepares an open session and
 * a basket worth 10 000. Tests on the Vente fixture work on one bench each, while the plain TEST
 * cases build their own, to have a fresh database per case or a service with another uuid
 * generator or device code. After a sale the tests read back rows, stock, ticket counter, basket
 * and queued operation; after a refusal those places must be unchanged.
 */
#include "gestion/droits.h"
#include "tests/caisse/banc_caisse.h"
#include "caisse/caisse_exception.h"
#include "tests/support/capture_traces.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

namespace {

using Json = CaisseService::Json;

// A session open on MAG-1, the selling right, cash, card and credit, and a
// basket of 2 x 5000 at 18 %.
class BancVente : public BancCaisse
{
public:
    BancVente()
    {
        pretAVendre();
        for (const char *moyen : {"especes", "carte", "credit"})
            base.inserer(base.moyensPaiementLocaux(),
                         MoyensPaiementLocauxCompanion::insert(QString::fromUtf8(moyen), QString::fromUtf8(moyen)));
        // Stored but inactive: the refusal cases show that such a means is treated like an unknown
        // one.
        base.inserer(base.moyensPaiementLocaux(),
                     MoyensPaiementLocauxCompanion::insert(QStringLiteral("cheque"), QStringLiteral("Cheque"),
                                                           {.actif = false}));
        produit({.uuid = "p-1", .stockMilli = 100000}, {.prixVenteMineur = 5000});
        produit({.uuid = "p-2", .stockMilli = 100000}, {.prixVenteMineur = 500});
        // The VAT rate is set on the line itself, the product having no VAT code here. 2000
        // thousandths x 5000 = 10 000, the amount most payments below are measured against.
        ligneAuPanier(QStringLiteral("l-1"), QStringLiteral("p-1"), 2000, 5000, {.tvaBp = 1800});
    }

    // Static, so tests that build their own BancVente can use it to write a payment without naming
    // the instance.
    static std::vector<PaiementSaisi> especes(qint64 montant) { return {{QStringLiteral("especes"), montant}}; }
    // autres carries the optional columns, such as the tariff category that decides the client's
    // prices.
    void client(const QString &uuid, ClientsLocauxCompanion autres = {})
    {
        base.inserer(base.clientsLocaux(), ClientsLocauxCompanion::insert(uuid, QStringLiteral("Client ") + uuid, autres));
    }
    std::vector<VenteLocale> ventes() { return base.selectionner(base.ventesLocales()); }
    std::vector<VenteLigneLocale> lignesVendues() { return base.selectionner(base.venteLignesLocales()); }
    // Parses into a new value, so the result stays usable once the list returned by operations()
    // is gone.
    Json payload(const OutboxOp &op) { return Json::parse(op.payload().toStdString()); }
};

// One new bench per test, not per case: a test that loops over cases on this fixture has to reset
// or refill what the case before changed.
class Vente : public testing::Test, public BancVente
{
};

TEST_F(Vente, uneVenteDuPanierEcritTouteLaVenteEtVideLePanier)
{
    client(QStringLiteral("c-1"));
    service.definirClientPanier(QStringLiteral("c-1"));
    service.definirContextePanier(QStringLiteral("ctx-1"));
    // The discount and the seller's name are written straight into the state table. The discount
    // is an amount, 500, and stays apart from the promotion's 1000.
    base.ecrireEtat(QStringLiteral("panier_remise_mineur"), QStringLiteral("500"));
    base.ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Awa"));
    // 10 000 spent: 1000 off, and one p-2 given for every 2 p-1.
    promotion(QStringLiteral("promo-r"), QStringLiteral("Mille de moins"), QStringLiteral("montant_atteint_reduction"),
              {.typeReduction = QStringLiteral("fixe"), .valeurReduction = 1000, .seuilMontantMineur = 10000});
    promotion(QStringLiteral("promo-o"), QStringLiteral("Un offert"), QStringLiteral("achat_x_offert_y"),
              {.produitOffertUuid = QStringLiteral("p-2"), .quantiteOfferte = 1, .quantiteRequise = 2});

    // 13 000 is handed over for 8500 due. The card's 3000 is taken whole, so cash has 5500 to
    // cover and 4500 goes back as change. The first uuid drawn goes to the operation and the
    // second to the sale. The VAT starts from the tax contained in the full basket: 10 000 x 1800
    // / 11 800 = 1525. Scaled to the reduced total, with half the divisor added for rounding, it
    // gives 1296, and 8500 - 1296 leaves 7204 before tax.
    const VenteLocale vente = service.validerVente(
        {{QStringLiteral("carte"), 3000, QStringLiteral("T-77")}, {QStringLiteral("especes"), 10000}});

    // 10 000 - 1000 - 500; VAT (1525 x 8500 + 5000) / 10000
    EXPECT_EQ(vente, VenteLocale({.uuid = QStringLiteral("uuid-2"),
                                  .numero = QStringLiteral("MAG-1-AB12-260329-0001"),
                                  .sessionUuid = QStringLiteral("s-1"),
                                  .magasinCode = QStringLiteral("MAG-1"),
                                  .deviseCode = QStringLiteral("XOF"),
                                  .deviseEncaisseeCode = QStringLiteral("XOF"),
                                  .tauxDevise = 1.0,
                                  .clientUuid = QStringLiteral("c-1"),
                                  .contexteUuid = QStringLiteral("ctx-1"),
                                  .vendeurNom = QStringLiteral("Awa"),
                                  .totalMineur = 8500,
                                  .montantHtMineur = 7204,
                                  .montantTvaMineur = 1296,
                                  .monnaieRendueMineur = 4500,
                                  .remiseMineur = 500,
                                  .statut = QStringLiteral("valide"),
                                  .motifAnnulation = std::nullopt,
                                  .venduLe = app.maintenant,
                                  .opUuid = QStringLiteral("uuid-1")}));
    // The sale returned must match the stored row, field for field.
    EXPECT_EQ(ventes(), std::vector<VenteLocale>{vente});

    const auto vendues = lignesVendues();
    ASSERT_EQ(vendues.size(), 2u);
    EXPECT_EQ(vendues[0].totalMineur(), 10000);
    // The free article is a line of its own at price 0 and rate 0, tied to its promotion. Its uuid
    // is taken from the row itself, so this comparison says nothing about it.
    EXPECT_EQ(vendues[1], VenteLigneLocale({.uuid = vendues[1].uuid(),
                                           .venteUuid = QStringLiteral("uuid-2"),
                                           .produitUuid = QStringLiteral("p-2"),
                                           .libelle = QStringLiteral("P-2"),
                                           .quantiteMilli = 1000,
                                           .prixUnitaireMineur = 0,
                                           .remiseMineur = 0,
                                           .tvaBp = 0,
                                           .totalMineur = 0,
                                           .offerte = true,
                                           .promotionUuid = QStringLiteral("promo-o")}));
    // The free article leaves the stock too.
    const auto mouvements = sorties();
    ASSERT_EQ(mouvements.size(), 2u);
    EXPECT_EQ(mouvements[1].produitUuid(), QStringLiteral("p-2"));
    // The movement carries the uuid of the operation, not that of the sale, which is uuid-2.
    EXPECT_EQ(mouvements[1].opUuid(), QStringLiteral("uuid-1"));

    const auto paiements = base.selectionner(base.ventePaiementsLocaux());
    ASSERT_EQ(paiements.size(), 2u);
    EXPECT_EQ(paiements[0].moyenCode(), QStringLiteral("carte"));
    EXPECT_EQ(paiements[0].reference(), QStringLiteral("T-77"));
    // Stored net of the change: 10 000 handed over less 4500 given back.
    EXPECT_EQ(paiements[1].montantMineur(), 5500);
    const auto reductions = base.selectionner(base.venteReductionsLocales());
    // One row, for the promotion that takes an amount off. The basket discount is in the sale's
    // remiseMineur, and the free article shows as a line.
    ASSERT_EQ(reductions.size(), 1u);
    EXPECT_EQ(reductions[0].montantMineur(), 1000);

    // The basket goes with what is attached to it: the discount returns to 0 and client and
    // context are cleared, or the next sale would inherit them.
    EXPECT_TRUE(lignes().empty());
    EXPECT_EQ(base.lireEtat(QStringLiteral("panier_remise_mineur")), QStringLiteral("0"));
    EXPECT_EQ(service.clientPanier(), std::nullopt);
    EXPECT_EQ(service.contextePanier(), std::nullopt);
    // The counter key ends with the day as yyMMdd and holds the last rank given.
    EXPECT_EQ(base.lireEtat(QStringLiteral("seq_ticket_260329")), QStringLiteral("1"));

    const auto operations = this->operations();
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].opUuid(), QStringLiteral("uuid-1"));
    EXPECT_EQ(operations[0].type(), QStringLiteral("vente.creer"));
    EXPECT_EQ(operations[0].annulation(), std::nullopt);
    const Json envoye = payload(operations[0]);
    EXPECT_EQ(envoye["numero"], "MAG-1-AB12-260329-0001");
    EXPECT_EQ(envoye["total_ttc"], 8500.0);
    EXPECT_EQ(envoye["lignes"].size(), 2u);
    EXPECT_EQ(envoye["reductions"][0]["montant"], 1000.0);
    // Left out for a sale without a restaurant order; the restaurant test further down finds it
    // present.
    EXPECT_FALSE(envoye.contains("commande_uuid"));
}

// One refusal: the payments and options passed, then the code and message expected. droitsAccordes
// defaults to the selling right, so a row names rights just when they matter to it.
struct CasRefus
{
    const char *nom;
    std::vector<PaiementSaisi> paiements;
    OptionsVente options;
    const char *code;
    QString message;
    QStringList droitsAccordes = {droits::vente_create};
};

TEST_F(Vente, unRefusNEcritRienEtNAvancePasLeCompteur)
{
    // Amounts are measured against the basket's 10 000: cash of 9500 leaves 500 due, and a card of
    // 12 000 is refused where cash would give change. In the first message the escape takes
    // exactly four hex digits, 202F, a narrow no-break space, and FCFA starts right after it. An
    // empty list in lignesDirectes still asks for a direct sale, and the missing right is reported
    // before the lack of lines.
    const std::vector<CasRefus> cas = {
        {"reste a payer", especes(9500), {}, "resteAPayer", QStringLiteral("Il reste 500\u202FFCFA à payer.")},
        {"carte au-dela", {{QStringLiteral("carte"), 12000}}, {}, "nonEspecesDepasse",
         QStringLiteral("Un paiement hors espèces dépasse le reste à payer.")},
        {"credit sans client", {{QStringLiteral("credit"), 10000}}, {}, "creditSansClient",
         QStringLiteral("Une vente à crédit exige un client.")},
        {"moyen inactif", {{QStringLiteral("cheque"), 10000}}, {}, "moyenInconnu",
         QStringLiteral("Moyen de paiement inconnu.")},
        {"montant nul", {{QStringLiteral("carte"), 0}}, {}, "montantInvalide", QStringLiteral("Paiement invalide.")},
        {"client inconnu", especes(10000), {.clientUuid = QStringLiteral("c-x")}, "client_inconnu",
         QStringLiteral("Client introuvable.")},
        {"commande inconnue", especes(10000), {.commandeUuid = QStringLiteral("cmd-x")}, "commande_inconnue",
         QStringLiteral("Commande restaurant introuvable.")},
        {"vente directe sans droit", especes(10000), {.lignesDirectes = std::vector<LignePanier>{}},
         "droit_insuffisant", QStringLiteral("Vous n'avez pas le droit de faire une vente directe.")},
        // The session is open: only the right is missing.
        {"panier sans le droit de vendre", especes(10000), {}, "droit_insuffisant",
         QStringLiteral("Vous n'avez pas le droit de vendre."), {droits::ventes_remise}},
    };
    for (const CasRefus &c : cas) {
        SCOPED_TRACE(c.nom);
        // Rights are replaced and not added to, since the constructor and the case before have
        // granted some.
        base.supprimerTout(base.droitsLocaux());
        accorder(c.droitsAccordes);
        const auto panierAvant = lignes();
        try {
            service.validerVente(c.paiements, c.options);
            ADD_FAILURE() << "aucun refus";
        } catch (const CaisseException &refus) {
            EXPECT_EQ(refus.code(), QString::fromUtf8(c.code));
            EXPECT_EQ(refus.message(), c.message);
        }
        // Checked inside the loop so that a leftover is reported under the case that made it.
        EXPECT_TRUE(ventes().empty());
        EXPECT_TRUE(operations().empty());
        EXPECT_TRUE(sorties().empty());
        // nullopt and not 0: a refused sale does not even create the day's counter.
        EXPECT_EQ(base.lireEtat(QStringLiteral("seq_ticket_260329")), std::nullopt);
        EXPECT_EQ(lignes(), panierAvant);
    }
    // The last case left the bench without the selling right.
    accorder({droits::vente_create});
    service.viderPanier();
    EXPECT_THAT([&] { service.validerVente(especes(100)); }, LeveCode("panier_vide"));
    // The basket is still empty here, yet the missing session is what gets reported: it is checked
    // first.
    base.supprimerTout(base.sessionsCaisseLocales());
    EXPECT_THAT([&] { service.validerVente(especes(100)); }, LeveCode("session_absente"));
}

// Each case has its own bench with one earlier sale, which used T-77 by card and gave the text E-1
// with cash. The second sale then presents the references of the case.
TEST(VenteReference, uneReferenceDejaPasseePourLeMemeMoyenEstRefuseeSansRienEcrire)
{
    struct Cas
    {
        const char *nom;
        std::vector<PaiementSaisi> paiements;
        bool refusee;
    };
    const QString t77 = QStringLiteral("T-77");
    // Each list adds up to the 10 000 of the basket, so the amounts give no reason for a refusal.
    const std::vector<Cas> cas = {
        {"meme moyen, meme reference", {{QStringLiteral("carte"), 3000, t77}, {QStringLiteral("especes"), 7000}}, true},
        // Only its own means' references count.
        {"autre moyen", {{QStringLiteral("orange"), 3000, t77}, {QStringLiteral("especes"), 7000}}, false},
        {"reference nouvelle", {{QStringLiteral("carte"), 3000, QStringLiteral("T-78")}, {QStringLiteral("especes"), 7000}},
         false},
        {"carte sans reference", {{QStringLiteral("carte"), 3000}, {QStringLiteral("especes"), 7000}}, false},
        // Cash carries none: a text given with it is no reference.
        {"especes", {{QStringLiteral("especes"), 10000, QStringLiteral("E-1")}}, false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        BancVente banc;
        // orange must be a known means, or its case would be refused as moyenInconnu.
        banc.base.inserer(banc.base.moyensPaiementLocaux(),
                          MoyensPaiementLocauxCompanion::insert(QStringLiteral("orange"), QStringLiteral("Orange")));
        banc.service.validerVente({{QStringLiteral("carte"), 3000, t77}, {QStringLiteral("especes"), 7000, QStringLiteral("E-1")}});
        // The first sale emptied the basket, so the second needs a new line of the same worth.
        banc.ligneAuPanier(QStringLiteral("l-2"), QStringLiteral("p-1"), 2000, 5000, {.tvaBp = 1800});
        if (!c.refusee) {
            banc.service.validerVente(c.paiements);
            EXPECT_EQ(banc.ventes().size(), 2u);
            continue;
        }
        try {
            banc.service.validerVente(c.paiements);
            ADD_FAILURE() << "aucun refus";
        } catch (const CaisseException &refus) {
            EXPECT_EQ(refus.code(), QStringLiteral("reference_deja_utilisee"));
            EXPECT_EQ(refus.message(), QStringLiteral("La référence T-77 a déjà été utilisée pour ce moyen de paiement."));
        }
        // The counts are those of the first sale, and the basket line of the refused one is still
        // there to be paid another way.
        EXPECT_EQ(banc.ventes().size(), 1u);
        EXPECT_EQ(banc.operations().size(), 1u);
        EXPECT_EQ(banc.lignes().size(), 1u);
    }
}

// Two lines given the same uuid: the second line's insert fails.
TEST(VenteEchouee, uneErreurDansLaTransactionLaisseLeCompteurEtLePanier)
{
    BancVente banc;
    // A second service on the bench's database, whose generator returns one and the same uuid. The
    // bench's own service would give the lines different ones.
    CaisseService service(banc.base, QStringLiteral("AB12"), [&] { return banc.app.maintenant; },
                          [] { return QStringLiteral("toujours-le-meme"); });
    // 10 000 + 500 = 10 500, paid exactly, so no rule on payment refuses the sale and the error
    // comes from the writes.
    banc.ligneAuPanier(QStringLiteral("l-2"), QStringLiteral("p-2"), 1000, 500);
    const auto panier = banc.lignes();
    EXPECT_ANY_THROW(service.validerVente(BancVente::especes(10500)));
    // The rollback has to cover the counter as well as the rows. Had it been kept, a ticket number
    // would be skipped.
    EXPECT_EQ(banc.base.lireEtat(QStringLiteral("seq_ticket_260329")), std::nullopt);
    EXPECT_EQ(banc.lignes(), panier);
    EXPECT_TRUE(banc.ventes().empty());
    EXPECT_TRUE(banc.sorties().empty());
    EXPECT_TRUE(banc.operations().empty());
}

// The uuid generator runs inside the sale's transaction: it stands for a
// line arriving while the sale is written.
TEST(VentePanier, uneLigneAjouteePendantLaVenteResteDansLePanier)
{
    BancVente banc;
    // Declared before the service, whose generator keeps a reference to it.
    int appels = 0;
    CaisseService service(banc.base, QStringLiteral("AB12"), [&] { return banc.app.maintenant; }, [&] {
        // Done at the first call alone: each further uuid drawn would otherwise insert l-tard
        // again.
        if (++appels == 1)
            banc.ligneAuPanier(QStringLiteral("l-tard"), QStringLiteral("p-2"), 1000, 500);
        return QStringLiteral("uuid-%1").arg(appels);
    });
    // 10 000 pays for the line that was there at the start. Had the late one been counted, 500
    // would be missing and the sale refused.
    service.validerVente(BancVente::especes(10000));
    const auto restantes = banc.lignes();
    ASSERT_EQ(restantes.size(), 1u);
    // Emptying the basket must remove the lines that were sold and leave the others, or the late
    // line would vanish unpaid.
    EXPECT_EQ(restantes[0].uuid(), QStringLiteral("l-tard"));
    EXPECT_EQ(banc.lignesVendues().size(), 1u);
}

// A number is made of the store, the device, the day as yyMMdd and the day's rank on at least four
// digits.
TEST(NumeroTicket, magasinAppareilJourEtCompteurDuJour)
{
    BancVente banc;
    banc.magasin(QStringLiteral("m-bq1"), QStringLiteral("BQ1"));
    // The session on MAG-1 has to go, so that the one opened next on BQ1 gives the store code.
    banc.base.supprimerTout(banc.base.sessionsCaisseLocales());
    banc.session(QStringLiteral("s-bq1"), QStringLiteral("BQ1"));
    int uuids = 0;
    // The device code comes out as 7F3A: the first four characters of the identifier, in upper
    // case.
    CaisseService service(banc.base, CaisseService::codeAppareil(QStringLiteral("7f3a9c1e-0000")),
                          [&] { return banc.app.maintenant; }, [&] { return QStringLiteral("n-%1").arg(++uuids); });
    // The generator moves uuids on during each sale, so the next basket line gets a uuid of its
    // own.
    const auto vendre = [&] {
        banc.ligneAuPanier(QStringLiteral("l-%1").arg(uuids), QStringLiteral("p-2"), 1000, 500);
        return service.validerVente(BancVente::especes(500)).numero();
    };
    // The bench's starting line would otherwise add 10 000 to the first sale, which pays 500.
    banc.service.viderPanier();

    // One second before midnight here, one second after it further down: the day in the number
    // follows the service's clock, and a new day starts again at 1.
    banc.app.maintenant = QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59));
    EXPECT_EQ(vendre(), QStringLiteral("BQ1-7F3A-260315-0001"));
    EXPECT_EQ(vendre(), QStringLiteral("BQ1-7F3A-260315-0002"));
    EXPECT_EQ(banc.base.lireEtat(QStringLiteral("seq_ticket_260315")), QStringLiteral("2"));

    banc.app.maintenant = QDateTime(QDate(2026, 3, 16), QTime(0, 0, 1));
    EXPECT_EQ(vendre(), QStringLiteral("BQ1-7F3A-260316-0001"));
    // Four digits is a minimum width and not a limit: after 9999 comes 10000, neither cut nor
    // wrapped.
    banc.base.ecrireEtat(QStringLiteral("seq_ticket_260316"), QStringLiteral("9999"));
    EXPECT_EQ(vendre(), QStringLiteral("BQ1-7F3A-260316-10000"));
    // Each day has its own key, so the sales of the 16th leave the count of the 15th at 2.
    EXPECT_EQ(banc.base.lireEtat(QStringLiteral("seq_ticket_260315")), QStringLiteral("2"));
}

// locales are the numbers of sales stored by the workstation itself, societe those found in the
// company's mirror table. attendu is the number the next sale must get.
struct CasReprise
{
    const char *nom;
    std::vector<std::string> locales;
    std::vector<std::string> societe;
    const char *attendu;
};

// n numbers of the pattern, its %1 the rank from 1 on 4 digits, then the others.
std::vector<std::string> serie(const char *motif, int n, std::vector<std::string> autres = {})
{
    std::vector<std::string> numeros;
    // The rank is padded with zeros to four digits: 7 gives 0007.
    for (int i = 1; i <= n; ++i)
        numeros.push_back(QString::fromUtf8(motif).arg(i, 4, 10, QLatin1Char('0')).toStdString());
    numeros.insert(numeros.end(), autres.begin(), autres.end());
    return numeros;
}

// A reset workstation has lost its counters, not the numbers it gave.
TEST(NumeroTicket, unCompteurPerduRepartApresLePlusHautNumeroConnu)
{
    // A number counts when it ends in -AB12-260329- followed by digits, whatever store code stands
    // before, even an empty one or one with dashes. The next rank is the highest of both tables
    // plus one: 0020 and 0031 give 0032. Lower case, an extra character in the device or the day,
    // or no dash ahead of the device rule a number out. So does an end that is empty, mixed with
    // other characters, or too big for a 64-bit integer like the long row of nines.
    const std::vector<CasReprise> cas = {
        {"rien de connu", {}, {}, "MAG-1-AB12-260329-0001"},
        {"ventes du poste", {"MAG-1-AB12-260329-0003", "MAG-1-AB12-260329-0011"}, {}, "MAG-1-AB12-260329-0012"},
        {"miroir de la societe", {}, {"MAG-1-AB12-260329-0007", "MAG-1-AB12-260329-10002"}, "MAG-1-AB12-260329-10003"},
        {"miroir plus haut que le poste",
         {"MAG-1-AB12-260329-0020"},
         {"MAG-1-AB12-260329-0019", "MAG-1-AB12-260329-0031"},
         "MAG-1-AB12-260329-0032"},
        // The counter is the device's, whatever the store.
        {"autre magasin du poste", {"MAG-1-AB12-260329-0002"}, {"MAG-2-AB12-260329-0009"}, "MAG-1-AB12-260329-0010"},
        {"autre poste ou autre jour",
         {"MAG-1-ZZ99-260329-0040", "MAG-1-AB12-260328-0050", "MAG-1-AB12-260330-0060", "MAG-1-AB12-260329-0004"},
         {},
         "MAG-1-AB12-260329-0005"},
        {"prefixes etrangers",
         {"MAG-1-XAB12-260329-0090", "MAG-1-AB123-260329-0091", "MAG-1-AB12-2603290-0092", "AB12-260329-0093",
          "MAG-1-ab12-260329-0094", "MAG-1-AB12-260329-0006"},
         {"MAG-1-AB12-260329X0095", "0096", "MAG-1-AB12-0097"},
         "MAG-1-AB12-260329-0007"},
        {"fins qui ne sont pas des chiffres",
         {"MAG-1-AB12-260329-0080b", "MAG-1-AB12-260329-", "MAG-1-AB12-260329-00x1", "MAG-1-AB12-260329-0005"},
         {"MAG-1-AB12-260329-0070 ter", "MAG-1-AB12-260329-99999999999999999999"},
         "MAG-1-AB12-260329-0006"},
        {"codes de magasin a tirets ou vides",
         {"A-B-C-AB12-260329-0030", "-AB12-260329-0033"},
         {"X-AB12-260329-0001-AB12-260329-0002"},
         "MAG-1-AB12-260329-0034"},
        // Long rows of other shapes and of other devices ahead of the real ones.
        {"numeros nombreux d'autres formes",
         serie("T-%1", 150, {"MAG-1-AB12-260329-0041"}),
         serie("MAG-1-ZZ99-260329-%1", 150, serie("MAG-3-AB12-260329-%1", 12)),
         "MAG-1-AB12-260329-0042"},
    };
    for (const CasReprise &c : cas) {
        SCOPED_TRACE(c.nom);
        BancVente banc;
        int n = 0;
        // One transaction for the whole set, over three hundred rows in the longest case, instead
        // of a commit for each.
        banc.base.transaction([&] {
            for (const std::string &numero : c.locales) {
                const QString uuid = QStringLiteral("ancienne-%1").arg(++n);
                // Inserted directly and not through validerVente, so the day's counter stays
                // absent, as on a workstation that has lost it.
                banc.base.inserer(banc.base.ventesLocales(),
                                  VenteLocale({.uuid = uuid,
                                               .numero = QString::fromStdString(numero),
                                               .sessionUuid = QStringLiteral("s-0"),
                                               .magasinCode = QStringLiteral("MAG-1"),
                                               .deviseCode = QStringLiteral("XOF"),
                                               .tauxDevise = 1.0,
                                               .totalMineur = 0,
                                               .montantHtMineur = 0,
                                               .montantTvaMineur = 0,
                                               .monnaieRendueMineur = 0,
                                               .remiseMineur = 0,
                                               .statut = QStringLiteral("valide"),
                                               .venduLe = banc.app.maintenant,
                                               .opUuid = uuid}));
            }
            for (const std::string &numero : c.societe)
                banc.base.inserer(banc.base.ventesSocieteLocales(),
                                  VentesSocieteLocalesCompanion::insert(QStringLiteral("miroir-%1").arg(++n),
                                                                        QString::fromStdString(numero), 0,
                                                                        banc.app.maintenant));
        });
        EXPECT_EQ(banc.service.validerVente(BancVente::especes(10000)).numero(), QString::fromUtf8(c.attendu));
    }
}

// code and taux are what the sale must record: the base currency at 1.0 when the choice cannot be
// used.
struct CasDevise
{
    const char *nom;
    std::optional<QString> choisie;
    const char *code;
    double taux;
};

TEST_F(Vente, uneVenteQuiEchoueAutrementQuePourUnRefusEstTraceeAvecSonCode)
{
    // Keeps the traces of the till's category, so that messages of other categories do not upset
    // the exact comparisons below.
    const auto tracesCaisse = [] {
        std::vector<QString> textes;
        for (const auto &trace : CaptureTraces::traces())
            if (trace.categorie == QStringLiteral("orvantis.caisse"))
                textes.push_back(trace.texte);
        return textes;
    };
    CaptureTraces capture;
    // An ordinary refusal, here 500 still due, leaves no trace.
    EXPECT_THAT([&] { service.validerVente(especes(9500)); }, LeveCode("resteAPayer"));
    EXPECT_TRUE(tracesCaisse().empty());

    // A line whose amount no integer holds: refused, and worth a look.
    ligneAuPanier(QStringLiteral("l-2"), QStringLiteral("p-2"), 1'000'000'000'000, 100'000'000);
    EXPECT_THAT([&] { service.validerVente(especes(10000)); }, LeveCode("hors_limites"));
    // A single trace, carrying the code of the sale that failed; the refusal before it added none.
    EXPECT_EQ(tracesCaisse(), std::vector<QString>{QStringLiteral("Vente en échec : hors_limites")});
    EXPECT_TRUE(ventes().empty());
    EXPECT_TRUE(operations().empty());
}

TEST_F(Vente, laDeviseEncaisseeNeVientQueDUnChoixValable)
{
    const auto devise = [&](const char *code, double taux, bool actif) {
        base.insererOuMettreAJour(base.devisesLocales(), DeviseLocale({.codeIso = QString::fromUtf8(code),
                                                                       .symbole = QString::fromUtf8(code),
                                                                       .libelle = QString::fromUtf8(code),
                                                                       .decimales = 2,
                                                                       .tauxConversion = taux,
                                                                       .actif = actif}));
    };
    // One usable currency and two that each fail for one reason: USD is inactive, GBP has a rate
    // of 0. JPY, used below, is not stored here.
    devise("EUR", 655.957, true);
    devise("USD", 600.0, false);
    devise("GBP", 0.0, true);
    const std::vector<CasDevise> cas = {
        {"aucun choix", std::nullopt, "XOF", 1.0},
        {"la devise de base", QStringLiteral("XOF"), "XOF", 1.0},
        {"inconnue", QStringLiteral("JPY"), "XOF", 1.0},
        {"inactive", QStringLiteral("USD"), "XOF", 1.0},
        {"taux nul", QStringLiteral("GBP"), "XOF", 1.0},
        {"active", QStringLiteral("EUR"), "EUR", 655.957},
    };
    for (const CasDevise &c : cas) {
        SCOPED_TRACE(c.nom);
        // Each sale empties the basket, so a line is added per case, its uuid made from the case
        // name. The first sale also holds the bench's line and comes to 10 500, the later ones to
        // 500; 20 000 in cash covers either and the rest is change.
        ligneAuPanier(QStringLiteral("l-") + QString::fromUtf8(c.nom), QStringLiteral("p-2"), 1000, 500);
        const VenteLocale vente = service.validerVente(especes(20000), {.deviseEncaisseeCode = c.choisie});
        EXPECT_EQ(vente.deviseCode(), QStringLiteral("XOF"));
        EXPECT_EQ(vente.deviseEncaisseeCode(), QString::fromUtf8(c.code));
        EXPECT_EQ(vente.tauxDevise(), c.taux);
        // Operations pile up over the cases, so the one to read is the last.
        const Json envoye = payload(operations().back());
        EXPECT_EQ(envoye["devise_encaissement"], c.code);
        EXPECT_EQ(envoye["taux_devise"], c.taux);
    }
}

TEST_F(Vente, uneVenteDirecteSePasseDeSessionEtLaissePanier)
{
    accorder({droits::ventedirecte_create});
    // With no session to name a store, the sale must still find one, MAG-1.
    base.supprimerTout(base.sessionsCaisseLocales());
    // The label differs from the product's, P-2, to show that the sold line keeps the text it was
    // given. The amount is 3 x 500 = 1500.
    const std::vector<LignePanier> directes{LignePanier({.uuid = QStringLiteral("d-1"),
                                                         .produitUuid = QStringLiteral("p-2"),
                                                         .libelle = QStringLiteral("Sachet d'eau"),
                                                         .quantiteMilli = 3000,
                                                         .prixMineur = 500,
                                                         .tvaBp = 1800})};
    const VenteLocale vente = service.validerVente(especes(1500), {.lignesDirectes = directes});
    EXPECT_EQ(vente.sessionUuid(), QStringLiteral("direct"));
    EXPECT_EQ(vente.magasinCode(), QStringLiteral("MAG-1"));
    EXPECT_EQ(vente.totalMineur(), 1500);
    EXPECT_EQ(lignesVendues().at(0).libelle(), QStringLiteral("Sachet d'eau"));
    EXPECT_EQ(lignes().size(), 1u);
    const Json envoye = payload(operations().at(0));
    EXPECT_TRUE(envoye["session_uuid"].is_null());
    EXPECT_EQ(envoye["type_caisse"], "directe");

    // Once m-1 is inactive no store can take the sale, and a direct sale that passed a moment ago
    // is refused.
    base.mettreAJour(base.magasinsLocaux(), MagasinsLocauxCompanion{.statut = QStringLiteral("inactif")},
                     base.magasinsLocaux().uuid().egal(QStringLiteral("m-1")));
    EXPECT_THAT([&] { service.validerVente(especes(1500), {.lignesDirectes = directes}); }, LeveCode("magasin_absent"));
}

// Status and wording vary from row to row, while the code expected is the same for the three.
struct CasCommande
{
    const char *nom;
    const char *statut;
    const char *message;
};

TEST_F(Vente, uneCommandeRestaurantPayeeLibereSaTableSansToucherAuPanier)
{
    accorder({droits::resto_caisse_operation});
    // The selling right is withdrawn to show that the restaurant right is enough to cash an order.
    base.supprimer(base.droitsLocaux(), base.droitsLocaux().permission().egal(droits::vente_create));
    base.inserer(base.tablesRestoLocales(), TablesRestoLocalesCompanion::insert(QStringLiteral("t-1"), QStringLiteral("1"),
                                                                                {.statut = QStringLiteral("occupee")}));
    // Stores an order with one line of 2 x 700 = 1400. Order lines count whole units, not
    // thousandths as the basket does.
    const auto commande = [&](const char *uuid, const char *statut, std::optional<QString> table) {
        base.inserer(base.commandesRestoLocales(),
                     CommandesRestoLocalesCompanion::insert(QString::fromUtf8(uuid),
                                                            {.tableUuid = table, .statut = QString::fromUtf8(statut)}));
        base.inserer(base.commandeRestoLignesLocales(),
                     CommandeRestoLignesLocalesCompanion::insert(QStringLiteral("cl-") + QString::fromUtf8(uuid),
                                                                 QString::fromUtf8(uuid), QStringLiteral("p-2"), 2, 700,
                                                                 1400));
    };
    const std::vector<CasCommande> refus = {
        {"en attente", "attente", "Cette commande est en attente : reprenez-la avant de l'encaisser."},
        {"deja payee", "payee", "Cette commande est déjà encaissée ou annulée."},
        {"annulee", "annulee", "Cette commande est déjà encaissée ou annulée."},
    };
    for (const CasCommande &c : refus) {
        SCOPED_TRACE(c.nom);
        const QString uuid = QStringLiteral("cmd-") + QString::fromUtf8(c.statut);
        // The payment below matches the order's 1400 exactly, so the status is what gets it
        // refused. The text behind constData lives until this call ends.
        commande(uuid.toUtf8().constData(), c.statut, std::nullopt);
        try {
            service.validerVente(especes(1400), {.commandeUuid = uuid});
            ADD_FAILURE() << "aucun refus";
        } catch (const CaisseException &e) {
            EXPECT_EQ(e.code(), QStringLiteral("commande_non_modifiable"));
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }

    // Set so that a leak from the basket would show: the discount would bring the total down to
    // 1100, and the client would appear on the sale.
    base.ecrireEtat(QStringLiteral("panier_remise_mineur"), QStringLiteral("300"));
    service.definirClientPanier(QStringLiteral("c-panier"));
    commande("cmd-1", "encours", QStringLiteral("t-1"));
    const VenteLocale vente = service.validerVente(especes(1400), {.commandeUuid = QStringLiteral("cmd-1")});
    EXPECT_EQ(vente.totalMineur(), 1400);
    EXPECT_EQ(vente.remiseMineur(), 0);
    EXPECT_EQ(vente.clientUuid(), std::nullopt);
    // The refused orders are stored too, so cmd-1 has to be selected by its uuid.
    const auto &commandes = base.commandesRestoLocales();
    EXPECT_EQ(base.selectionner(commandes, {.condition = commandes.uuid().egal(QStringLiteral("cmd-1"))}).at(0).statut(),
              QStringLiteral("payee"));
    // Paying the order also frees the table it was attached to, stored as occupee at the start.
    EXPECT_EQ(base.selectionner(base.tablesRestoLocales()).at(0).statut(), QStringLiteral("libre"));
    EXPECT_EQ(lignes().size(), 1u);
    EXPECT_EQ(service.remiseGlobale(), 300);
    EXPECT_EQ(service.clientPanier(), QStringLiteral("c-panier"));
    // The three refusals queued nothing, so the first operation is this sale's.
    const Json envoye = payload(operations().at(0));
    // The key is expected last, which relies on Json keeping the order of insertion: sorted by
    // name, it would come before total_ttc.
    EXPECT_EQ(std::prev(envoye.end()).key(), "commande_uuid");
    EXPECT_EQ(envoye["commande_uuid"], "cmd-1");
}

TEST_F(Vente, leClientDuPaiementPrixeLesLignesEtResteSurLaVente)
{
    client(QStringLiteral("c-panier"));
    client(QStringLiteral("c-gros"), {.categorieTarifaireUuid = QStringLiteral("k-gros")});
    // The basket's client has no tariff category. The one given at payment has k-gros and must
    // take over, for the prices as well as on the sale.
    service.definirClientPanier(QStringLiteral("c-panier"));
    parametre(QStringLiteral("prix_dim_categorie_client"), QStringLiteral("true"));
    // Gives 4000 to clients of k-gros, against the 5000 held by the basket line.
    reglePrix(QStringLiteral("r-gros"), QStringLiteral("p-1"), 4000, {.categorieUuid = QStringLiteral("k-gros")});

    // For c-panier the basket is 2 x 5000 = 10 000, so 8000 falls short. The refusal leaves the
    // basket as it was, and the next call can sell it.
    EXPECT_THAT([&] { service.validerVente(especes(8000)); }, LeveCode("resteAPayer"));
    // With c-gros the line is priced again at 4000, so the same 8000 is now the exact amount.
    const VenteLocale vente = service.validerVente(especes(8000), {.clientUuid = QStringLiteral("c-gros")});
    EXPECT_EQ(vente.totalMineur(), 8000);
    EXPECT_EQ(vente.clientUuid(), QStringLiteral("c-gros"));
    EXPECT_EQ(lignesVendues().at(0).prixUnitaireMineur(), 4000);
}

} // namespace
