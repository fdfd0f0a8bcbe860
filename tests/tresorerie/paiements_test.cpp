/*
 * Exercises the payment service from both sides: money received against customer receivables and
 * money paid against supplier delivery notes. The fixture tests seed rows, record or cancel
 * payments, then read back the local tables, the queued outbox operations and the undo snapshots
 * stored with them. Amounts are integers in minor units until they reach a payload. Where a
 * refusal must write nothing, the test compares the text from contenu() taken before and after.
 * Later steps often reuse uuids and rows made by earlier ones, so the order inside a test matters.
 * The final test calls the two status functions directly and needs no database.
 */
#include "tests/tresorerie/banc_reglements.h"

#include "data/restauration_annulation.h"
#include "gestion/droits.h"
#include "tests/support/matchers.h"

#include <gmock/gmock.h>

namespace {

using Paiements = BancReglements;
using Json = nlohmann::ordered_json;

// Looks the row up again on each call and returns it by value, so a result shows the moment of the
// call; call it again after a write. The uuid must exist, because the result of the lookup is
// dereferenced unchecked.
CreanceClientLocale creanceLue(AppDatabase &base, const char *uuid)
{
    return *base.creancesClientsLocales().trouver(QString::fromUtf8(uuid));
}

// The same reading for a delivery note, with the same precondition on the uuid.
BonLivraisonLocal bonLu(AppDatabase &base, const char *uuid)
{
    return *base.bonsLivraisonLocaux().trouver(QString::fromUtf8(uuid));
}

TEST_F(Paiements, LesModesSontLesActifsSaufLeCreditDansLeurOrdre)
{
    // Vector equality compares positions as well as contents, so a change in the order of the
    // modes fails here just as a missing or extra one does.
    std::vector<QString> codes;
    for (const MoyenPaiementLocal &m : paiements.modes())
        codes.push_back(m.code());
    EXPECT_EQ(codes, (std::vector<QString>{QStringLiteral("especes"), QStringLiteral("mobile")}));
}

// The settled amount and the status move together, payment after payment
// and back on each cancellation, on both sides.
TEST_F(Paiements, LeRegleEtLeStatutSuiventPaiementsEtAnnulations)
{
    creance(QStringLiteral("cr-1"), 10000);
    bon(QStringLiteral("bl-1"), QStringLiteral("valide"), 10000);
    // One step of a sequence, not an independent case: each builds on the rows the previous one
    // left, so steps can't be reordered or removed alone.
    struct Etape
    {
        const char *nom;
        // Payment steps append the new uuids to the two lists; cancellation steps pick them out by
        // index, 0 being the first payment.
        std::function<void(QStringList &crees, QStringList &dettes)> faire;
        // The running total expected after the step, not the amount of the step itself.
        qint64 regle;
        const char *statutCreance;
        const char *statutBon;
    };
    // The totals go 4000, then 4000 + 5999 = 9999, then 10000 with the last unit, 6000 once the
    // first 4000 is cancelled, and 0 after the other two go.
    const Etape etapes[] = {
        {"un premier acompte", [&](QStringList &c, QStringList &d) {
             c << paiements.encaisserCreance(QStringLiteral("cr-1"), QStringLiteral("2024-03-02"), QStringLiteral("especes"), 4000, std::nullopt);
             d << paiements.payerDette(QStringLiteral("bl-1"), QStringLiteral("2024-03-02"), QStringLiteral("especes"), 4000, std::nullopt);
         }, 4000, "partiel", "partiel"},
        {"un de moins que le reste", [&](QStringList &c, QStringList &d) {
             // With 6000 left to settle, 5999 is the largest payment that must still leave the
             // status at "partiel".
             c << paiements.encaisserCreance(QStringLiteral("cr-1"), QStringLiteral("2024-03-03"), QStringLiteral("mobile"), 5999, std::nullopt);
             d << paiements.payerDette(QStringLiteral("bl-1"), QStringLiteral("2024-03-03"), QStringLiteral("mobile"), 5999, std::nullopt);
         }, 9999, "partiel", "partiel"},
        {"le reste exact", [&](QStringList &c, QStringList &d) {
             c << paiements.encaisserCreance(QStringLiteral("cr-1"), QStringLiteral("2024-03-04"), QStringLiteral("especes"), 1, std::nullopt);
             d << paiements.payerDette(QStringLiteral("bl-1"), QStringLiteral("2024-03-04"), QStringLiteral("especes"), 1, std::nullopt);
         }, 10000, "paye", "paye"},
        {"l'acompte annule", [&](QStringList &c, QStringList &d) {
             // The oldest payment is cancelled first, while two later ones stand. The total must
             // drop by that payment's own 4000, which simply returning to the state before the
             // latest payment would not give.
             paiements.annulerPaiementClient(c[0]);
             paiements.annulerPaiementFournisseur(d[0]);
         }, 6000, "partiel", "partiel"},
        {"tout annule", [&](QStringList &c, QStringList &d) {
             paiements.annulerPaiementClient(c[1]);
             paiements.annulerPaiementClient(c[2]);
             paiements.annulerPaiementFournisseur(d[1]);
             paiements.annulerPaiementFournisseur(d[2]);
         }, 0, "credit", "non_paye"},
    };
    QStringList crees;
    QStringList dettes;
    for (const Etape &e : etapes) {
        SCOPED_TRACE(e.nom);
        e.faire(crees, dettes);
        const CreanceClientLocale c = creanceLue(base, "cr-1");
        EXPECT_EQ(c.montantRegleMineur(), e.regle);
        EXPECT_EQ(c.statut(), QString::fromUtf8(e.statutCreance));
        const BonLivraisonLocal b = bonLu(base, "bl-1");
        EXPECT_EQ(b.montantPayeMineur(), e.regle);
        EXPECT_EQ(b.statutPaiement(), QString::fromUtf8(e.statutBon));
        // The note carries two statuses: payments move statutPaiement, while its own statut has to
        // stay "valide" throughout.
        EXPECT_EQ(b.statut(), QStringLiteral("valide"));
    }
    // By now all three customer payments are cancelled. Their rows must still be there, marked
    // "annule", since a cancellation keeps the payment instead of deleting it.
    for (const QString &uuid : crees)
        EXPECT_EQ(base.paiementsClientsLocaux().trouver(uuid)->statut(), QStringLiteral("annule"));
}

TEST_F(Paiements, LesRefusViennentDansLeurOrdreEtNEcriventRien)
{
    // 2000 of 5000 is already settled, on the receivable and on bl-1 alike, so 3000 remains and
    // 3001 is the smallest amount that goes over.
    creance(QStringLiteral("cr-1"), 5000, 2000);
    bon(QStringLiteral("bl-1"), QStringLiteral("valide"), 5000, 2000);
    // This note has its full 5000 outstanding, so the refusal of a payment of 10 can come from its
    // status and not from the amount.
    bon(QStringLiteral("bl-2"), QStringLiteral("encours"), 5000);
    const QString jour = QStringLiteral("2024-03-02");
    const QString especes = QStringLiteral("especes");
    struct Cas
    {
        const char *nom;
        std::function<void()> action;
        const char *code;
    };
    // Cases with several wrong inputs fix the priority of the checks: an amount of 0 wins over a
    // bad date and mode, and a bad date wins over a bad mode. The cases with one wrong input keep
    // the rest valid, for example an amount of 10 against the 3000 left, so that the expected code
    // has a single cause.
    const Cas cas[] = {
        {"creance inconnue", [&] { paiements.encaisserCreance(QStringLiteral("x"), jour, especes, 10, {}); }, "creance_inconnue"},
        // The amount is looked at before the date and the mode.
        {"montant nul, date et mode faux", [&] { paiements.encaisserCreance(QStringLiteral("cr-1"), QStringLiteral("hier"), QStringLiteral("credit"), 0, {}); }, "montant_invalide"},
        {"montant negatif", [&] { paiements.encaisserCreance(QStringLiteral("cr-1"), jour, especes, -5, {}); }, "montant_invalide"},
        {"date vide", [&] { paiements.encaisserCreance(QStringLiteral("cr-1"), QString(), especes, 10, {}); }, "date_invalide"},
        {"date impossible", [&] { paiements.encaisserCreance(QStringLiteral("cr-1"), QStringLiteral("2024-02-30"), especes, 10, {}); }, "date_invalide"},
        {"date puis mode faux", [&] { paiements.encaisserCreance(QStringLiteral("cr-1"), QStringLiteral("02/03/2024"), QStringLiteral("credit"), 10, {}); }, "date_invalide"},
        {"le credit, meme actif", [&] { paiements.encaisserCreance(QStringLiteral("cr-1"), jour, QStringLiteral("credit"), 10, {}); }, "mode_invalide"},
        {"un moyen inactif", [&] { paiements.encaisserCreance(QStringLiteral("cr-1"), jour, QStringLiteral("cheque"), 10, {}); }, "mode_invalide"},
        {"un de plus que le reste", [&] { paiements.encaisserCreance(QStringLiteral("cr-1"), jour, especes, 3001, {}); }, "montant_depasse_reste"},
        {"bon inconnu", [&] { paiements.payerDette(QStringLiteral("x"), jour, especes, 10, {}); }, "bl_inconnu"},
        {"bon en cours avec un reste", [&] { paiements.payerDette(QStringLiteral("bl-2"), jour, especes, 10, {}); }, "bl_non_valide"},
        {"bon : au-dela du reste", [&] { paiements.payerDette(QStringLiteral("bl-1"), jour, especes, 3001, {}); }, "montant_depasse_reste"},
        {"paiement client inconnu", [&] { paiements.annulerPaiementClient(QStringLiteral("x")); }, "introuvable"},
        {"paiement fournisseur inconnu", [&] { paiements.annulerPaiementFournisseur(QStringLiteral("x")); }, "introuvable"},
    };
    // Taken once, before the loop: each case is compared with the same starting content, so a
    // write by one refusal also shows up in the cases after it.
    const std::string avant = contenu();
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_THAT(c.action, LeveCode(c.code));
        EXPECT_EQ(contenu(), avant);
    }
}

TEST_F(Paiements, SansLeDroitToutEstRefuseAvantDeLireLeRegistre)
{
    creance(QStringLiteral("cr-1"), 5000);
    // Rights are removed after the receivable is seeded, then the viewing right alone is given
    // back: being able to see the treasury must not be enough to record or cancel a payment.
    retirerTousLesDroits();
    accorder({droits::tresorerie_view});
    const std::string avant = contenu();
    // The uuids are unknown on purpose. With the rights in place these calls would end in
    // "creance_inconnue", "bl_inconnu" or "introuvable"; getting "droit_insuffisant" instead shows
    // that the right is checked before any row is looked up.
    const std::function<void()> actions[] = {
        [&] { paiements.encaisserCreance(QStringLiteral("inconnue"), QStringLiteral("2024-03-02"), QStringLiteral("especes"), 10, {}); },
        [&] { paiements.payerDette(QStringLiteral("inconnu"), QStringLiteral("2024-03-02"), QStringLiteral("especes"), 10, {}); },
        [&] { paiements.annulerPaiementClient(QStringLiteral("inconnu")); },
        [&] { paiements.annulerPaiementFournisseur(QStringLiteral("inconnu")); },
    };
    for (const auto &action : actions)
        EXPECT_THAT(action, LeveRefus("droit_insuffisant", "Vous n'avez pas le droit d'effectuer cette action."));
    EXPECT_EQ(contenu(), avant);
}

// A date typed with its time is stored and sent as its day; the reference
// is trimmed, a blank one is null; the amount travels in units.
TEST_F(Paiements, LEncaissementEcritLePaiementLaCreanceEtSonOperation)
{
    // The currency sets the conversion in the payloads: in euros 1250 minor units become 12.5. It
    // has to be in place before the payment is recorded.
    baseEnEuros();
    creance(QStringLiteral("cr-1"), 5000, 1000);
    const QString uuid = paiements.encaisserCreance(QStringLiteral("cr-1"), QStringLiteral("2024-03-05T23:30:00+01:00"),
                                                    QStringLiteral("mobile"), 1250, QStringLiteral("  MM 4411 "));
    // Test uuids are numbered in the order they are drawn: u-1 for the payment, u-2 for its
    // operation. That is why the supplier payment further down is u-3.
    EXPECT_EQ(uuid, QStringLiteral("u-1"));
    const OutboxOp op = derniere();
    EXPECT_EQ(op.type(), QStringLiteral("paiement_client.creer"));
    EXPECT_EQ(op.opUuid(), QStringLiteral("u-2"));
    // The payload is compared as text, so the order of the keys and the way numbers are written
    // count, not just the values.
    EXPECT_EQ(op.payload().toStdString(),
              R"({"uuid":"u-1","creance_uuid":"cr-1","montant":12.5,"mode_paiement":"mobile","date_paiement":"2024-03-05","reference":"MM 4411"})");
    const PaiementClientLocal p = *base.paiementsClientsLocaux().trouver(uuid);
    EXPECT_EQ(p.datePaiement(), QStringLiteral("2024-03-05"));
    EXPECT_EQ(p.reference(), QStringLiteral("MM 4411"));
    // The payment has no code at this point, although its status is already "valide".
    EXPECT_EQ(p.code(), std::nullopt);
    EXPECT_EQ(p.statut(), QStringLiteral("valide"));
    EXPECT_EQ(p.montantMineur(), 1250);
    // The snapshot describes the rows as they were before the operation. A null "ligne" means the
    // payment did not exist, so undoing removes it; the receivable is kept with its earlier
    // settlement of 1000, not the new 2250. Json is the ordered variant, so the key order matters
    // in the comparison.
    const Json annulation = derniereAnnulation();
    // A fatal check, because the lines below index both entries.
    ASSERT_EQ(annulation["multi"].size(), 2u);
    EXPECT_EQ(annulation["multi"][0], (Json{{"table", "paiements_clients_locaux"}, {"uuid", "u-1"}, {"ligne", nullptr}}));
    EXPECT_EQ(annulation["multi"][1]["table"], "creances_clients_locales");
    EXPECT_EQ(annulation["multi"][1]["ligne"]["montantRegleMineur"], 1000);

    bon(QStringLiteral("bl-1"), QStringLiteral("valide"), 90000);
    // Pays the whole note with a reference of three spaces, which must reach both the payload and
    // the row as null instead of an empty text.
    paiements.payerDette(QStringLiteral("bl-1"), QStringLiteral("2024-03-06"), QStringLiteral("especes"), 90000, QStringLiteral("   "));
    EXPECT_EQ(derniere().payload().toStdString(),
              R"({"uuid":"u-3","bonlivraison_uuid":"bl-1","montant":900.0,"mode_paiement":"especes","date_paiement":"2024-03-06","reference":null})");
    // The call to payerDette names no supplier, yet the stored payment must carry one.
    const PaiementFournisseurLocal f = *base.paiementsFournisseursLocaux().trouver(QStringLiteral("u-3"));
    EXPECT_EQ(f.fournisseurUuid(), QStringLiteral("four-1"));
    EXPECT_EQ(f.reference(), std::nullopt);
}

TEST_F(Paiements, UneAnnulationAuDelaDuRegleOuSansRegistreLocal)
{
    creance(QStringLiteral("cr-1"), 5000);
    bon(QStringLiteral("bl-1"), QStringLiteral("valide"), 5000);
    const QString client = paiements.encaisserCreance(QStringLiteral("cr-1"), QStringLiteral("2024-03-02"), QStringLiteral("especes"), 3000, {});
    const QString fournisseur = paiements.payerDette(QStringLiteral("bl-1"), QStringLiteral("2024-03-02"), QStringLiteral("especes"), 3000, {});
    // The pull lowered the settlement meanwhile.
    base.mettreAJour(base.creancesClientsLocales(), CreancesClientsLocalesCompanion{.montantRegleMineur = 1000},
                     base.creancesClientsLocales().uuid().egal(QStringLiteral("cr-1")));
    // Cancelling 3000 when 1000 is recorded as settled would give -2000; the settlement must stop
    // at 0 and the status return to "credit".
    paiements.annulerPaiementClient(client);
    EXPECT_EQ(creanceLue(base, "cr-1").montantRegleMineur(), 0);
    EXPECT_EQ(creanceLue(base, "cr-1").statut(), QStringLiteral("credit"));
    // A second cancellation is refused, which keeps the same payment from being taken off the
    // settlement twice.
    EXPECT_THAT([&] { paiements.annulerPaiementClient(client); },
                LeveRefus("paiement_deja_annule", "Ce paiement est déjà annulé."));

    // With the note gone from the local tables, the supplier payment must still be cancellable and
    // its operation still queued.
    base.supprimer(base.bonsLivraisonLocaux(), base.bonsLivraisonLocaux().uuid().egal(QStringLiteral("bl-1")));
    paiements.annulerPaiementFournisseur(fournisseur);
    EXPECT_EQ(base.paiementsFournisseursLocaux().trouver(fournisseur)->statut(), QStringLiteral("annule"));
    EXPECT_EQ(derniere().type(), QStringLiteral("paiement_fournisseur.annuler"));
    EXPECT_EQ(dernierPayload(), (Json{{"uuid", fournisseur.toStdString()}}));
    // The payment is the single row to restore here, as there was no note to change. The payment
    // test above gets two entries because both rows exist.
    EXPECT_EQ(derniereAnnulation()["multi"].size(), 1u);
}

// Two payments of the whole remainder at once, the second on another
// connection while the first is inside its write: one passes.
TEST_F(Paiements, DeuxPaiementsDuResteEnMemeTempsNEnPassentQuUn)
{
    // 5000 less the 1000 settled leaves 4000, which both payments ask for. Each is valid alone;
    // together they would bring the settlement to 9000.
    creance(QStringLiteral("cr-1"), 5000, 1000);
    bon(QStringLiteral("bl-1"), QStringLiteral("valide"), 7000);
    const QString jour = QStringLiteral("2024-03-02");
    const QString especes = QStringLiteral("especes");
    // lancer runs the first action on the bench's own service and the second on the service it
    // hands over. The returned code must be that of a payment exceeding the remainder, which
    // requires the loser to see the amount left by the winner.
    EXPECT_EQ(concurrencePaiements.lancer(
                  [&] { paiements.encaisserCreance(QStringLiteral("cr-1"), jour, especes, 4000, {}); },
                  [&](PaiementsService &autre) { autre.encaisserCreance(QStringLiteral("cr-1"), jour, especes, 4000, {}); },
                  2),
              QStringLiteral("montant_depasse_reste"));
    EXPECT_EQ(base.selectionner(base.paiementsClientsLocaux()).size(), 1u);
    EXPECT_EQ(creanceLue(base, "cr-1").montantRegleMineur(), 5000);

    // Here the second payment asks for just 1. Judged on the 7000 due beforehand it would pass;
    // judged after the first payment, nothing remains and even 1 is too much.
    EXPECT_EQ(concurrencePaiements.lancer(
                  [&] { paiements.payerDette(QStringLiteral("bl-1"), jour, especes, 7000, {}); },
                  [&](PaiementsService &autre) { autre.payerDette(QStringLiteral("bl-1"), jour, especes, 1, {}); }, 2),
              QStringLiteral("montant_depasse_reste"));
    EXPECT_EQ(base.selectionner(base.paiementsFournisseursLocaux()).size(), 1u);
    EXPECT_EQ(bonLu(base, "bl-1").montantPayeMineur(), 7000);
    // One operation for each of the two payments that went through; the refused ones must leave
    // nothing queued for the server.
    EXPECT_EQ(operations().size(), 2u);
}

// What the synchronisation does when the server refuses: the snapshot
// puts the receivable back and takes the payment away, and the same for a
// refused cancellation.
TEST_F(Paiements, LInstantaneRemetLesLignesDAvant)
{
    creance(QStringLiteral("cr-1"), 5000, 1000);
    const std::string avant = contenu();
    const QString uuid = paiements.encaisserCreance(QStringLiteral("cr-1"), QStringLiteral("2024-03-02"), QStringLiteral("especes"), 4000, {});
    const std::string apresPaiement = contenu();
    paiements.annulerPaiementClient(uuid);
    RestaurationAnnulation restauration(base);
    // In queue order: index 0 is the payment, index 1 its cancellation.
    const std::vector<OutboxOp> ops = operations();
    // The newest operation is undone first, because each snapshot holds the rows as they stood
    // just before its own operation. In the other order, the cancellation's snapshot would come
    // last and bring the payment back.
    base.transaction([&] { EXPECT_EQ(restauration.restaurer(*ops[1].annulation()), 0); });
    // Restoring puts the business rows back; the queued operation is deleted separately so that
    // the content can match the moment before it was queued.
    base.supprimer(base.outboxOps(), base.outboxOps().opUuid().egal(ops[1].opUuid()));
    EXPECT_EQ(contenu(), apresPaiement);
    base.transaction([&] { EXPECT_EQ(restauration.restaurer(*ops[0].annulation()), 0); });
    base.supprimer(base.outboxOps(), base.outboxOps().opUuid().egal(ops[0].opUuid()));
    EXPECT_EQ(contenu(), avant);
}

// Static functions of two numbers, so no fixture is needed.
TEST(StatutsDeReglement, SuiventLeRegleFaceAuDu)
{
    struct Cas
    {
        qint64 regle;
        qint64 du;
        const char *creance;
        const char *bon;
    };
    // The edges are 0 and the amount due: 0 or less is unpaid, 1 to 99 of 100 is partial, 100 or
    // more is paid. The receivable and the note differ in the name of the unpaid status alone.
    const Cas cas[] = {
        {-5, 100, "credit", "non_paye"}, // a settlement that went below 0
        {0, 100, "credit", "non_paye"},
        {1, 100, "partiel", "partiel"},
        {99, 100, "partiel", "partiel"},
        {100, 100, "paye", "paye"},
        {150, 100, "paye", "paye"}, // the server may report more
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.regle);
        EXPECT_EQ(PaiementsService::statutCreance(c.regle, c.du), QString::fromUtf8(c.creance));
        EXPECT_EQ(PaiementsService::statutBon(c.regle, c.du), QString::fromUtf8(c.bon));
    }
}

} // namespace
