/*
 * Drives the document service through its state changes (quote to invoice, payment, cancellation)
 * and checks what each leaves in the local database and in the queue of operations. Tests create
 * documents through the service, fire one event, then reread the rows, the operation's payload and
 * its undo data. The path is a quote from "valide" to "facture" or "annule", and an invoice from
 * "emise" to "payee" or "annulee". The last test tries the remaining moves and expects a refusal
 * code for each. Uuids and the clock come from the fixture, which is why exact values can be
 * compared.
 */
#include "gestion/droits.h"
#include "tests/commerciaux/banc_documents.h"
#include "data/ventes/ventes_ordre_insertion.h"

#include <gmock/gmock.h>

namespace {

// Expected whenever the right is missing, even when the document is absent too, so a caller
// without the right can't learn whether a uuid exists.
const char *const droitRefuse = "droit_insuffisant";

// The two helpers give a quote and an invoice with the same single line, so that a difference seen
// in a test comes from the event and not from the content.
class Etats : public BancDocuments
{
protected:
    // The line's two numbers multiply to 2000 after division by 1000 (2000 * 1000 / 1000).
    // Payments of 1500 and 500 therefore settle such an invoice exactly, and the amounts in the
    // tests below depend on that total.
    QString devis() { return creer(QStringLiteral("devis"), {ligne("Riz", 2000, 1000)}); }
    QString facture() { return creer(QStringLiteral("facture"), {ligne("Riz", 2000, 1000)}); }
    // Keeps the order in which the service returns the lines, since the tests compare order as
    // well as content.
    QStringList lignesUuid(const QString &document)
    {
        QStringList uuids;
        for (const DocumentLigneLocale &l : service.lignes(document))
            uuids << l.uuid();
        return uuids;
    }
};

} // namespace

// Each event allowed changes its own documents only, other documents of
// the company standing by.
TEST_F(Etats, chaqueEvenementPermisNeChangeQueSesDocuments)
{
    struct Cas
    {
        const char *nom;
        std::function<void(const QString &devis, const QString &facture)> evenement;
        // One text per document in insertion order: type, status, amount paid, then "du devis"
        // when its source is the quote under test, or "-".
        QStringList attendus;
    };
    // The first two texts are the documents handed to the event, the next two are the bystanders.
    // Invoicing adds a fifth at the end, the only one with a source. Paying 500 of 2000 leaves the
    // invoice "emise"; paying 1500 then 500 brings it to 2000 and "payee".
    const Cas cas[] = {
        {"devis facture",
         [&](const QString &d, const QString &) { service.facturer(d); },
         {"devis facture 0 -", "facture emise 0 -", "devis valide 0 -", "facture emise 0 -",
          "facture emise 0 du devis"}},
        {"devis annule",
         [&](const QString &d, const QString &) { service.annuler(d); },
         {"devis annule 0 -", "facture emise 0 -", "devis valide 0 -", "facture emise 0 -"}},
        {"paiement d'une partie",
         [&](const QString &, const QString &f) { service.payer(f, 500); },
         {"devis valide 0 -", "facture emise 500 -", "devis valide 0 -", "facture emise 0 -"}},
        {"paiement du reste",
         [&](const QString &, const QString &f) {
             service.payer(f, 1500);
             service.payer(f, 500);
         },
         {"devis valide 0 -", "facture payee 2000 -", "devis valide 0 -", "facture emise 0 -"}},
        {"facture annulee",
         [&](const QString &, const QString &f) { service.annuler(f); },
         {"devis valide 0 -", "facture annulee 0 -", "devis valide 0 -", "facture emise 0 -"}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Cases share one database, so documents of the previous case must go before the whole
        // table is compared.
        base.supprimerTout(base.documentsLocaux());
        const QString d = devis();
        const QString f = facture();
        // The second pair has the same types and content as the first. An update that selected by
        // type or status instead of by uuid would change it and show up in the comparison.
        devis();
        facture();
        c.evenement(d, f);
        QStringList lus;
        // Without an explicit order the rows could come back in any sequence and the comparison
        // with the expected list would be unstable.
        for (const DocumentLocal &document :
             base.selectionner(base.documentsLocaux(), {.ordre = {ordreInsertion(base.documentsLocaux())}}))
            lus << QStringLiteral("%1 %2 %3 %4")
                       .arg(document.type(), document.statut(), QString::number(document.montantPayeMineur()),
                            document.sourceUuid() == d ? QStringLiteral("du devis") : QStringLiteral("-"));
        EXPECT_EQ(lus, c.attendus);
    }
}

// Invoicing must create a full copy, mark the quote, and queue a single operation with enough undo
// data to cover every row touched.
TEST_F(Etats, unDevisDevientUneFactureQuiCopieSesLignesDansLeMemeOrdreSousDeNouveauxUuid)
{
    client(QStringLiteral("c-1"), QStringLiteral("Awa Kone"));
    // Client, contact details, terms and a date are filled in so that a field forgotten by the
    // copy shows. The lines differ in the optional values they carry, which checks the copy both
    // with and without them.
    const QString devisUuid = service.creer(QStringLiteral("devis"), QStringLiteral("c-1"), {}, QStringLiteral("0102"),
                                            QStringLiteral("awa@kone.ci"), QStringLiteral("Rue 12"),
                                            QStringLiteral("Sous 30 jours"), app.maintenant.date().addDays(30),
                                            {ligne("Riz", 1500, 333, 1800, QStringLiteral("p-1")),
                                             ligne("Sucre", 1000, 700, 550), ligne("Transport", 1000, 2000)});
    // Taken before invoicing because it serves twice: as the base of the expected invoice and as
    // the quote's row in the undo data.
    const DocumentLocal avant = lire(devisUuid);
    const QStringList lignesDevis = lignesUuid(devisUuid);
    // Moving from 2026-03-29 to 2026-03-31 separates the invoice's date from the quote's, so a
    // copied date would be caught.
    app.maintenant = app.maintenant.addDays(2);

    const QString factureUuid = service.facturer(devisUuid);

    // The invoice draws its uuid before its lines do: it gets number 6, and the lines get 7, 8 and
    // 9.
    EXPECT_EQ(factureUuid, uuidNumero(6));
    EXPECT_EQ(lire(devisUuid).statut(), QStringLiteral("facture"));
    // Starting from the quote's fields means that whatever isn't overridden below must be copied
    // unchanged. A field added to documents later is covered too.
    DocumentLocal::Champs attendue = avant.champs();
    attendue.uuid = factureUuid;
    attendue.type = QStringLiteral("facture");
    // The number is built from the invoice's own uuid: 06c1e2b7 gives its first six digits in
    // capitals, 06C1E2, after the invoice prefix.
    attendue.numero = QStringLiteral("FAC-06C1E2");
    attendue.dateDocument = QStringLiteral("2026-03-31");
    // The quote's date thirty days ahead must not become the invoice's due date.
    attendue.dateEcheance = std::nullopt;
    attendue.statut = QStringLiteral("emise");
    attendue.sourceUuid = devisUuid;
    EXPECT_EQ(lire(factureUuid), DocumentLocal(attendue));

    const QStringList nouvelles = {uuidNumero(7), uuidNumero(8), uuidNumero(9)};
    EXPECT_EQ(lignesUuid(factureUuid), nouvelles);
    const auto copies = service.lignes(factureUuid);
    const auto originales = service.lignes(devisUuid);
    // Stops here on a wrong count, since the loop reads the originals and the expected uuids at
    // the same index.
    ASSERT_EQ(copies.size(), 3u);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(i);
        // As for the document, only the line's uuid and its owner may differ. Comparing index by
        // index also proves that the order is kept.
        DocumentLigneLocale::Champs copie = originales[i].champs();
        copie.uuid = nouvelles[int(i)];
        copie.documentUuid = factureUuid;
        EXPECT_EQ(copies[i], DocumentLigneLocale(copie));
    }
    // The lines are copied, not moved: the quote still owns its own under their old uuids.
    EXPECT_EQ(lignesUuid(devisUuid), lignesDevis);

    const auto ops = operations();
    // One operation for the creation of the quote and one for the invoicing. The new invoice
    // doesn't queue a creation of its own.
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[1].type(), QStringLiteral("devis.facturer"));
    EXPECT_EQ(ops[1].creeLe(), app.maintenant);
    // Compared as text, so the order of the keys is fixed as well. The line uuids travel with the
    // operation in line order, which ties them to the same lines on the receiving side.
    EXPECT_EQ(ops[1].payload().toStdString(),
              R"({"uuid":"01c1e2b7-1111-4222-8333-444455556666","facture_uuid":"06c1e2b7-1111-4222-8333-444455556666",)"
              R"("date_document":"2026-03-31","lignes_uuid":["07c1e2b7-1111-4222-8333-444455556666",)"
              R"("08c1e2b7-1111-4222-8333-444455556666","09c1e2b7-1111-4222-8333-444455556666"]})");
    // The quote's entry carries its row as it was before. The invoice and its three lines didn't
    // exist, so their entries carry no earlier row.
    EXPECT_EQ(ops[1].annulation().value_or(QString()).toStdString(),
              multi({entree("documents_locaux", devisUuid, avant.toJson()), entree("documents_locaux", factureUuid),
                     entree("document_lignes_locales", nouvelles[0]), entree("document_lignes_locales", nouvelles[1]),
                     entree("document_lignes_locales", nouvelles[2])}));

    // The quote's status is now "facture", which bars a second invoice from the same quote.
    verifierRefus([&] { service.facturer(devisUuid); }, "devis_non_facturable");
}

// Amounts are stored in minor units but leave in the payload as decimals of the currency: 1234
// becomes 12.34.
TEST_F(Etats, lesPaiementsLaissentLaFactureEmiseJusquAuResteExactQuiLaSolde)
{
    baseEnEuros();
    const QString uuid = creer(QStringLiteral("facture"), {ligne("Conseil", 1000, 2000)});
    const DocumentLocal avant = lire(uuid);

    service.payer(uuid, 1234);
    EXPECT_EQ(lire(uuid).montantPayeMineur(), 1234);
    EXPECT_EQ(lire(uuid).statut(), QStringLiteral("emise"));
    // After 1234 of 2000, 766 remains, so 767 is one unit too many. The refusal must leave the
    // amount paid alone, or the exact payment that follows would fail.
    verifierRefus([&] { service.payer(uuid, 767); }, "montant_depasse_reste");
    service.payer(uuid, 766);
    EXPECT_EQ(lire(uuid).montantPayeMineur(), 2000);
    EXPECT_EQ(lire(uuid).statut(), QStringLiteral("payee"));
    // Once nothing remains the status answers first, so the code is not the one for an excessive
    // amount.
    verifierRefus([&] { service.payer(uuid, 1); }, "facture_soldee");

    const auto ops = operations();
    // The creation and the two accepted payments; the two refusals queued nothing.
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[1].type(), QStringLiteral("facture.payer"));
    EXPECT_EQ(ops[1].payload().toStdString(), R"({"uuid":"01c1e2b7-1111-4222-8333-444455556666","montant":12.34})");
    EXPECT_EQ(ops[1].annulation().value_or(QString()).toStdString(),
              multi({entree("documents_locaux", uuid, avant.toJson())}));
    EXPECT_EQ(payload(ops[2])["montant"], 7.66);
    // Undoing the second payment goes back to 1234, the state just before it, and not to the
    // unpaid invoice.
    EXPECT_EQ(annulation(ops[2])["multi"][0]["ligne"]["montantPayeMineur"], 1234);
}

// The status is a stored word that agrees with the document's type: "annule" for a quote,
// "annulee" for an invoice. Code that compares statuses has to know both.
TEST_F(Etats, lAnnulationEcritLeMotDeChaqueTypeEtLaisseLesLignes)
{
    const QString d = devis();
    const QString f = facture();
    const auto lignesAvant = lignes();
    const DocumentLocal factureAvant = lire(f);

    service.annuler(d);
    service.annuler(f);

    EXPECT_EQ(lire(d).statut(), QStringLiteral("annule"));
    EXPECT_EQ(lire(f).statut(), QStringLiteral("annulee"));
    EXPECT_EQ(lignes(), lignesAvant);
    const auto ops = operations();
    // Two creations then two cancellations, so index 3 is the invoice's cancellation.
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[3].type(), QStringLiteral("document.annuler"));
    EXPECT_EQ(ops[3].payload().toStdString(), Json({{"uuid", f.toStdString()}}).dump());
    EXPECT_EQ(ops[3].annulation().value_or(QString()).toStdString(),
              multi({entree("documents_locaux", f, factureAvant.toJson())}));
}

// Builds one document in each state that matters, then runs forbidden actions on them. The
// documents are shared by the cases, which works only as long as a refused action changes nothing.
TEST_F(Etats, toutAutreChangementDEtatEstRefuseSansRienEcrire)
{
    const QString valide = devis();
    const QString transforme = devis();
    service.facturer(transforme);
    const QString devisAnnule = devis();
    service.annuler(devisAnnule);
    const QString emise = facture();
    const QString entamee = facture();
    service.payer(entamee, 500);
    const QString payee = facture();
    service.payer(payee, 2000);
    const QString factureAnnulee = facture();
    service.annuler(factureAnnulee);
    // As the server may send it: cancelled after a payment.
    const QString annuleeEntamee = QStringLiteral("annulee-entamee");
    // Inserted directly because the service refuses to cancel an invoice that has a payment, so
    // this state can't be reached through it.
    base.inserer(base.documentsLocaux(),
                 DocumentsLocauxCompanion::insert(annuleeEntamee, QStringLiteral("facture"),
                                                  QStringLiteral("2026-03-01"), QStringLiteral("annulee"),
                                                  {.montantTtcMineur = 2000, .montantPayeMineur = 500}));

    struct Cas
    {
        const char *nom;
        std::function<void()> action;
        const char *code;
        // Left null when the case needs no right withdrawn; the loop tests for null, not for
        // emptiness.
        QLatin1String sansDroit = {};
    };
    // The uuid is captured by value because the returned action runs later, when the reference
    // parameter may point to a temporary that is gone.
    const auto facturer = [&](const QString &u) { return [&, u] { service.facturer(u); }; };
    const auto payer = [&](const QString &u, qint64 m) { return [&, u, m] { service.payer(u, m); }; };
    const auto annuler = [&](const QString &u) { return [&, u] { service.annuler(u); }; };
    // The codes pin the order of the checks. For a payment: the right, then an existing invoice,
    // then its status, then a positive amount, then the remainder. A document of the wrong type
    // counts as not found, so paying zero on a quote gives "introuvable" and not
    // "montant_invalide". On the invoice with 500 paid, 1500 remains and 1501 is refused.
    const Cas cas[] = {
        {"facturer sans son droit", facturer(valide), droitRefuse, droits::devis_create},
        {"facturer sans son droit un absent", facturer(QStringLiteral("absent")), droitRefuse, droits::devis_create},
        {"facturer un absent", facturer(QStringLiteral("absent")), "introuvable"},
        {"facturer une facture", facturer(emise), "introuvable"},
        {"facturer un devis deja facture", facturer(transforme),
         "devis_non_facturable"},
        {"facturer un devis annule", facturer(devisAnnule), "devis_non_facturable"},
        {"payer sans son droit", payer(emise, 100), droitRefuse, droits::devis_edit},
        {"payer sans son droit un absent", payer(QStringLiteral("absent"), 100), droitRefuse, droits::devis_edit},
        {"payer un absent", payer(QStringLiteral("absent"), 100), "introuvable"},
        {"payer zero sur un devis", payer(valide, 0), "introuvable"},
        {"payer un devis", payer(valide, 100), "introuvable"},
        {"payer une facture payee", payer(payee, 1), "facture_soldee"},
        {"payer une facture annulee", payer(factureAnnulee, 1), "facture_soldee"},
        // The status comes before the amount.
        {"payer zero sur une facture payee", payer(payee, 0), "facture_soldee"},
        {"payer zero", payer(emise, 0), "montant_invalide"},
        {"payer un montant negatif", payer(emise, -5), "montant_invalide"},
        {"payer une unite de plus que le reste", payer(entamee, 1501), "montant_depasse_reste"},
        // The right comes before the document's existence.
        {"annuler sans son droit un absent", annuler(QStringLiteral("absent")), droitRefuse, droits::devis_delete},
        {"annuler un absent", annuler(QStringLiteral("absent")), "introuvable"},
        {"annuler un devis annule", annuler(devisAnnule), "deja_annule"},
        {"annuler une facture annulee", annuler(factureAnnulee), "deja_annule"},
        {"annuler une facture annulee apres un paiement", annuler(annuleeEntamee), "deja_annule"},
        {"annuler un devis facture", annuler(transforme), "devis_deja_facture"},
        {"annuler une facture entamee", annuler(entamee),
         "facture_entamee"},
        {"annuler une facture payee", annuler(payee),
         "facture_entamee"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The right is withdrawn for this case only and given back after it; otherwise later cases
        // would fail on the right before reaching their own check.
        if (!c.sansDroit.isNull())
            retirer(c.sansDroit);
        verifierRefus(c.action, c.code);
        if (!c.sansDroit.isNull())
            accorder({c.sansDroit});
    }
}
