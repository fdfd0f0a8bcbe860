/*
 * Checks credit notes, which are made for one line of a paid restaurant order with a reason for
 * it. The tests follow the service from its checks (right, payment, line, earlier note, reason) to
 * the note stored, the operation queued and the snapshot that undoes it. Refusals go through a
 * helper that compares four tables before and after, so a refused call is also shown to write
 * nothing. The last tests cover two workstations acting at once and the two observed lists, paid
 * orders and credit notes.
 */
#include "tests/resto/banc_suite.h"

#include "data/requete_surveillee.h"
#include "data/restauration_annulation.h"
#include "gestion/droits.h"
#include "tests/support/contenu_tables.h"
#include "tests/support/matchers.h"

#include <map>

namespace {

// A paid order "c-paye" with its line "l-1" (3 portions, 4 500 stored) and
// a line cancelled before payment "l-annulee"; the reasons "m-froid",
// "autre" and the switched-off "m-vieux".
class Avoirs : public BancSuite
{
protected:
    Avoirs()
    {
        // The only right granted, which lets a later test take it away and put another in its
        // place.
        accorder({droits::resto_ventes_generer_avoir});
        // This name is what the credit note records as its author.
        base.ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Awa"));
        commande(QStringLiteral("c-paye"), QStringLiteral("payee"));
        // Three portions at the helper's price of 1000 would make 3000. The stored total of 4500
        // differs on purpose, to show which of the two is credited.
        ligne(QStringLiteral("l-1"), QStringLiteral("c-paye"), 3, 4500);
        ligne(QStringLiteral("l-annulee"), QStringLiteral("c-paye"), 1, 800, QStringLiteral("annulee"));
        base.inserer(base.motifsAnnulationLocaux(),
                     MotifsAnnulationLocauxCompanion::insert(QStringLiteral("m-froid"), QStringLiteral("froid"),
                                                             QStringLiteral("Plat froid")));
        // The code "autre", given here apart from the uuid "m-autre", marks the reason that
        // demands a text.
        base.inserer(base.motifsAnnulationLocaux(),
                     MotifsAnnulationLocauxCompanion::insert(QStringLiteral("m-autre"), QStringLiteral("autre"),
                                                             QStringLiteral("Autre")));
        motif(QStringLiteral("m-vieux"), QStringLiteral("Ancien"), std::nullopt, false);
    }

    // The minutes push the creation time past the fixture's clock, which gives the list test a
    // known order from oldest to newest.
    void commande(const QString &uuid, const QString &statut, int minutes = 0)
    {
        base.inserer(base.commandesRestoLocales(),
                     CommandesRestoLocalesCompanion::insert(uuid, {.numero = uuid.toUpper(), .statut = statut,
                                                                   .totalMineur = 4500,
                                                                   .creeLe = app.maintenant.addSecs(60 * minutes)}));
    }
    // The unit price is fixed at 1000 and the total is given apart, so the two need not agree. Nor
    // must the order exist: one case below relies on a line whose order is missing.
    void ligne(const QString &uuid, const QString &commandeUuid, qint64 quantite, qint64 total,
               const QString &statut = QStringLiteral("encours"))
    {
        base.inserer(base.commandeRestoLignesLocales(),
                     CommandeRestoLignesLocalesCompanion::insert(uuid, commandeUuid, QStringLiteral("p-1"), quantite,
                                                                 1000, total, {.statut = statut}));
    }
    std::vector<AvoirRestoLocal> avoirs() { return base.selectionner(base.avoirsRestoLocaux()); }
    // The content of the tables a credit note could touch, outbox included, as one text to compare
    // before and after.
    std::string tout()
    {
        return contenuTables(base, base.avoirsRestoLocaux(), base.commandesRestoLocales(),
                             base.commandeRestoLignesLocales(), base.outboxOps());
    }
    // Returns the refusal's code and message, after checking that the action changed nothing. That
    // check does not stop the test, so the caller still compares the refusal itself.
    std::pair<QString, QString> refusSansRienEcrire(const std::function<void()> &action)
    {
        const std::string avant = tout();
        auto refus = refusDe(action);
        EXPECT_EQ(tout(), avant);
        return refus;
    }
};

// One message for an order still open, on hold, cancelled or missing, and for a line that does not
// exist.
const char *const nonFacturee = "Un avoir ne se génère que sur une vente déjà facturée.";

// Only what the till cashed can be credited.
TEST_F(Avoirs, seulUnArticleDUneCommandeEncaisseeSeCredite)
{
    struct Cas
    {
        const char *nom;
        // The order's status, none when the line names no order.
        std::optional<QString> statut;
        // True when the credit note must go through; otherwise the refusal is the same in each
        // case.
        bool credite;
    };
    const std::vector<Cas> cas = {
        {"payée", QStringLiteral("payee"), true},
        {"encore ouverte", QStringLiteral("encours"), false},
        {"en attente", QStringLiteral("attente"), false},
        {"annulée", QStringLiteral("annulee"), false},
        {"commande disparue", std::nullopt, false},
    };
    int n = 0;
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The number is raised here and reused on the next line, so the order and its line share
        // it. The "l-c" prefix keeps these lines apart from the fixture's own "l-1".
        const QString commandeUuid = QStringLiteral("c-%1").arg(++n);
        const QString ligneUuid = QStringLiteral("l-c%1").arg(n);
        // Without a status no order is inserted, and the line is left pointing at nothing.
        if (c.statut)
            commande(commandeUuid, *c.statut);
        ligne(ligneUuid, commandeUuid, 1, 1000);
        if (c.credite) {
            EXPECT_NO_THROW(service.genererAvoir(QString(), ligneUuid, QStringLiteral("m-froid")));
            continue;
        }
        EXPECT_EQ(refusSansRienEcrire([&] { service.genererAvoir(QString(), ligneUuid, QStringLiteral("m-froid")); }),
                  std::pair(QStringLiteral("vente_non_facturee"), QString::fromUtf8(nonFacturee)));
    }
    // An unknown line gets the refusal of an unpaid sale, not one that says the line was not
    // found.
    EXPECT_EQ(refusSansRienEcrire([&] { service.genererAvoir(QString(), QStringLiteral("l-absente"), QStringLiteral("m-froid")); }),
              std::pair(QStringLiteral("vente_non_facturee"), QString::fromUtf8(nonFacturee)));
}

TEST_F(Avoirs, lAvoirPrendLeTotalStockeDeLaLigneEtSonAuteurSansToucherALaCommande)
{
    // Taken before the call and compared after it: a credit note must leave the order and its
    // lines as they were.
    const std::string commandeEtLignes = contenuTables(base, base.commandesRestoLocales(), base.commandeRestoLignesLocales());
    // The text is passed with a reason other than "autre", so it is dropped: the stored note has a
    // null detail and the payload has none.
    EXPECT_EQ(service.genererAvoir(QStringLiteral("Trop salé"), QStringLiteral("l-1"), QStringLiteral("m-froid")),
              QStringLiteral("u-1"));

    const auto faits = avoirs();
    ASSERT_EQ(faits.size(), 1u);
    // The total stored, whatever the quantity times the price gives.
    EXPECT_EQ(faits[0].toJson().dump(), R"({"uuid":"u-1","venteUuid":null,"ligneUuid":"l-1","montantMineur":4500,)"
                                        R"("motifUuid":"m-froid","detail":null,"auteur":"Awa",)"
                                        R"("creeLe":"2026-03-29T10:00:00.000"})");
    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("resto.avoir.creer"));
    // Neither the amount nor the author is sent, only the line and the reason.
    EXPECT_EQ(payload().dump(), R"({"uuid":"u-1","ligne_uuid":"l-1","motif_uuid":"m-froid"})");
    // The note did not exist before, so the snapshot holds a null row and applying it removes the
    // note.
    EXPECT_EQ(annulation().dump(), R"({"multi":[{"table":"avoirs_resto_locaux","uuid":"u-1","ligne":null}]})");
    EXPECT_EQ(contenuTables(base, base.commandesRestoLocales(), base.commandeRestoLignesLocales()), commandeEtLignes);

    // Refused by the server: the line can be credited again.
    EXPECT_EQ(base.transaction([&] { return RestaurationAnnulation(base).restaurer(*ops[0].annulation()); }), 0);
    EXPECT_TRUE(avoirs().empty());
    // With the note gone, the line no longer counts as credited, and a new note is accepted.
    EXPECT_NO_THROW(service.genererAvoir(QString(), QStringLiteral("l-1"), QStringLiteral("m-froid")));
}

TEST_F(Avoirs, leMotifDoitEtreActifEtAutreDemandeUnePrecisionSeuleGardee)
{
    struct Cas
    {
        const char *nom;
        const char *motif;
        QString texte;
        // The refusal, empty when made.
        const char *code;
        // The detail stored and sent, when made.
        std::optional<QString> detail;
    };
    // The text is trimmed before it is judged, line break included, so blanks alone are refused
    // like a missing text. It is required for "autre" only, and kept for "autre" only. An inactive
    // reason and an unknown one are refused alike.
    const std::vector<Cas> cas = {
        {"autre précisé", "m-autre", QStringLiteral("  Trop salé \n"), "", QStringLiteral("Trop salé")},
        {"autre sans texte", "m-autre", QString(), "precision_requise", std::nullopt},
        {"autre en blancs", "m-autre", QStringLiteral("   "), "precision_requise", std::nullopt},
        // Typed beside another reason: dropped.
        {"un autre motif avec un texte", "m-froid", QStringLiteral("Trop salé"), "", std::nullopt},
        {"motif désactivé", "m-vieux", QString(), "motif_inconnu", std::nullopt},
        {"motif inconnu", "m-absent", QString(), "motif_inconnu", std::nullopt},
    };
    // Keyed by std::string so that the lookup compares the text of the code; const char pointers
    // as keys would be compared by address.
    const std::map<std::string, QString> messages = {
        {"precision_requise", QStringLiteral("Précisez le motif (« Autre »).")},
        {"motif_inconnu", QStringLiteral("Motif d'annulation inconnu ou inactif.")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A line can be credited only once, so without this the second accepted case would be
        // refused as already credited. The outbox is emptied with it, so that the payload read
        // below is this case's own.
        base.supprimerTout(base.avoirsRestoLocaux());
        base.supprimerTout(base.outboxOps());
        const QString motifUuid = QString::fromLatin1(c.motif);
        if (*c.code) {
            EXPECT_EQ(refusSansRienEcrire([&] { service.genererAvoir(c.texte, QStringLiteral("l-1"), motifUuid); }),
                      std::pair(QString::fromLatin1(c.code), messages.at(c.code)));
            continue;
        }
        service.genererAvoir(c.texte, QStringLiteral("l-1"), motifUuid);
        ASSERT_EQ(avoirs().size(), 1u);
        EXPECT_EQ(avoirs()[0].detail(), c.detail);
        // Without a detail the key is left out of the payload altogether, whereas the local row
        // shows it as null.
        EXPECT_EQ(payload().contains("detail"), c.detail.has_value());
        if (c.detail) {
            EXPECT_EQ(payload()["detail"], c.detail->toStdString());
        }
    }
}

TEST_F(Avoirs, uneLigneAnnuleeOuDejaCrediteeEstRefuseeEtLeDroitPasseAvantTout)
{
    // The order is paid, so it is the line's own status that causes this refusal.
    EXPECT_EQ(refusSansRienEcrire([&] { service.genererAvoir(QString(), QStringLiteral("l-annulee"), QStringLiteral("m-froid")); }),
              std::pair(QStringLiteral("ligne_annulee"), QStringLiteral("Cet article était déjà annulé.")));
    // This first note succeeds and sets up the next refusal, where the reason "m-vieux" is
    // inactive as well.
    service.genererAvoir(QString(), QStringLiteral("l-1"), QStringLiteral("m-froid"));
    // Already credited comes before the reason's own checks.
    EXPECT_EQ(refusSansRienEcrire([&] { service.genererAvoir(QString(), QStringLiteral("l-1"), QStringLiteral("m-vieux")); }),
              std::pair(QStringLiteral("avoir_deja_genere"), QStringLiteral("Un avoir a déjà été généré pour cet article.")));

    // The user keeps a right, but not the one needed. The line and the reason are unknown too, so
    // the answer shows that the right is checked before anything is looked up.
    base.supprimerTout(base.droitsLocaux());
    accorder({droits::resto_motifs_annulation_manage});
    EXPECT_EQ(refusSansRienEcrire([&] { service.genererAvoir(QString(), QStringLiteral("l-absente"), QStringLiteral("m-absent")); }),
              std::pair(QStringLiteral("droit_insuffisant"), QString::fromUtf8(droitRefuse)));
}

// Two workstations crediting the same line at once: one credit note only.
TEST_F(Avoirs, uneLigneNEstJamaisCrediteeDeuxFois)
{
    // The same call is made through two services on the same line, the second one standing for the
    // other workstation.
    const auto refus = enConcurrence(
        [&] { service.genererAvoir(QString(), QStringLiteral("l-1"), QStringLiteral("m-froid")); },
        [](RestoSuiteService &autre) { autre.genererAvoir(QString(), QStringLiteral("l-1"), QStringLiteral("m-froid")); }, 1);
    // The loser gets the ordinary refusal for a line already credited, not a database error.
    EXPECT_EQ(refus, QStringLiteral("avoir_deja_genere"));
    ASSERT_EQ(avoirs().size(), 1u);
    EXPECT_EQ(avoirs()[0].uuid(), QStringLiteral("u-1"));
    // One operation as well as one note: the refused attempt must not reach the outbox either.
    EXPECT_EQ(operations().size(), 1u);
}

TEST_F(Avoirs, lesListesVontDuPlusRecentAuPlusAncienEtLesCommandesPayeesS_ArretentA60)
{
    // After "c-paye", made at the clock's minute.
    for (int i = 1; i <= 61; ++i)
        commande(QStringLiteral("p-%1").arg(i), QStringLiteral("payee"), i);
    // These two are more recent than the paid orders, so they would head the list if it did not
    // filter on status.
    commande(QStringLiteral("ouverte"), QStringLiteral("encours"), 100);
    commande(QStringLiteral("annulee"), QStringLiteral("annulee"), 101);
    std::vector<CommandeRestoLocale> payees;
    // The callback has run by the time the call returns, since the list is read right after it.
    const auto suiviCommandes = service.observerCommandesPayees([&](const auto &lues) { payees = lues; });
    // There are 62 paid orders, "c-paye" and "p-1" to "p-61". The newest 60 run from "p-61" down
    // to "p-2", so "p-1" and "c-paye" fall off the end.
    ASSERT_EQ(payees.size(), 60u);
    EXPECT_EQ(payees.front().uuid(), QStringLiteral("p-61"));
    EXPECT_EQ(payees.back().uuid(), QStringLiteral("p-2"));

    std::vector<AvoirRestoLocal> faits;
    // Observed before any note exists: the two notes read below can only come from the callback
    // running again after the writes.
    const auto suiviAvoirs = service.observerAvoirs([&](const auto &lus) { faits = lus; });
    ligne(QStringLiteral("l-2"), QStringLiteral("c-paye"), 1, 700);
    service.genererAvoir(QString(), QStringLiteral("l-1"), QStringLiteral("m-froid"));
    // Moves the clock on so that the two notes have different creation times; with equal ones, the
    // most recent could not be told.
    app.maintenant = app.maintenant.addSecs(1);
    service.genererAvoir(QString(), QStringLiteral("l-2"), QStringLiteral("m-froid"));
    ASSERT_EQ(faits.size(), 2u);
    EXPECT_EQ(faits[0].ligneUuid(), QStringLiteral("l-2"));
    EXPECT_EQ(faits[1].ligneUuid(), QStringLiteral("l-1"));
}

} // namespace
