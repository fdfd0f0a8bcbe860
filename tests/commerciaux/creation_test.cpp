/*
 * Checks the creation of quotes and invoices from refusal to stored result. The first test breaks
 * one or several rules at a time to fix the order of the checks; the next two compare the stored
 * document, its lines, the operation's payload and its undo snapshot with exact values; the last
 * makes the database fail midway and expects nothing to remain. The exact values rest on the
 * fixture's fixed clock and numbered uuids, so drawing one more uuid during a creation would
 * change them.
 */
#include "tests/commerciaux/banc_documents.h"

#include "gestion/droits.h"

#include <gmock/gmock.h>

namespace {

class Creation : public BancDocuments
{
};

const char *const droitRefuse = "droit_insuffisant";

} // namespace

TEST_F(Creation, chaqueControleRefuseDansSonOrdreSansRienEcrire)
{
    client(QStringLiteral("c-1"), QStringLiteral("Awa Kone"));
    // The fixed clock stands at 2026-03-29, so this is 2026-03-28, the latest date that must be
    // refused; the invoice test below accepts the day itself.
    const QDate hier = app.maintenant.date().addDays(-1);
    struct Cas
    {
        const char *nom;
        QString type;
        std::optional<QString> client;
        std::optional<QDate> echeance;
        std::vector<LigneSaisie> lignes;
        const char *code;
        // Last and with a default, so that only the cases run without the right need to name it.
        bool sansDroit = false;
    };
    // Valid lines let a case get past the line checks and reach the due date and the customer.
    const std::vector<LigneSaisie> bonnes = {ligne("Riz", 1000, 500)};
    // Together the cases fix this order: type, right, presence of lines, then label, quantity and
    // price line by line, then due date, then customer. A case that breaks two rules shows which
    // is checked first. The first one, for instance, has an unknown type, no right and no lines,
    // and must still give type_invalide.
    const Cas cas[] = {
        {"type inconnu, avant le droit", QStringLiteral("avoir"), {}, {}, {}, "type_invalide", true},
        {"sans le droit, avant les lignes", QStringLiteral("devis"), {}, {}, {}, droitRefuse, true},
        {"aucune ligne", QStringLiteral("facture"), {}, {}, {}, "lignes_requises"},
        {"libelle de blancs seuls",
         QStringLiteral("devis"),
         {},
         {},
         {ligne("Riz", 1000, 500), ligne(" \t ", 1000, 500)},
         "libelle_requis"},
        {"quantite nulle", QStringLiteral("devis"), {}, {}, {ligne("Riz", 0, 500)}, "quantite_invalide"},
        // On one line the label comes first, then the quantity, then the price.
        {"libelle vide, quantite nulle et prix negatif",
         QStringLiteral("devis"),
         {},
         {},
         {ligne("", 0, -1)},
         "libelle_requis"},
        {"quantite nulle et prix negatif",
         QStringLiteral("devis"),
         {},
         {},
         {ligne("Riz", 0, -1)},
         "quantite_invalide"},
        // The first failing line gives its refusal, whatever the later ones.
        {"prix negatif avant un libelle vide plus loin",
         QStringLiteral("devis"),
         {},
         {},
         {ligne("Riz", 1000, -1), ligne("", 0, 500)},
         "prix_negatif"},
        {"echeance hier",
         QStringLiteral("facture"),
         {},
         hier,
         bonnes,
         "echeance_invalide"},
        {"client inconnu", QStringLiteral("devis"), QStringLiteral("c-absent"), {}, bonnes, "client_inconnu"},
        // The lines come before the due date, the due date before the customer.
        {"ligne invalide et echeance hier",
         QStringLiteral("facture"),
         {},
         hier,
         {ligne("Riz", 0, 500)},
         "quantite_invalide"},
        {"echeance hier et client inconnu",
         QStringLiteral("facture"),
         QStringLiteral("c-absent"),
         hier,
         bonnes,
         "echeance_invalide"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // The right is taken away for this case only and granted again below; otherwise every
        // later case would stop at droit_insuffisant.
        if (c.sansDroit)
            retirer(droits::devis_create);
        verifierRefus([&] { service.creer(c.type, c.client, {}, {}, {}, {}, {}, c.echeance, c.lignes); }, c.code);
        if (c.sansDroit)
            accorder({droits::devis_create});
    }
}

TEST_F(Creation, unDevisPrendLesCoordonneesDuClientQueLeFormulaireLaisseVidesEtSesTotauxParLigne)
{
    client(QStringLiteral("c-1"), QStringLiteral("Awa Kone"), QStringLiteral("0102"), QStringLiteral("awa@kone.ci"));
    // The customer's record counts whatever its status.
    base.mettreAJour(base.clientsLocaux(), ClientsLocauxCompanion{.statut = QStringLiteral("inactif")},
                     base.clientsLocaux().uuid().egal(QStringLiteral("c-1")));

    // The form and the record overlap on purpose. The blank name counts as empty and gives way to
    // Awa Kone, the typed telephone is trimmed and wins over 0102, the email comes from the
    // record, and the address, missing on both sides, stays null.
    const QString uuid
        = service.creer(QStringLiteral("devis"), QStringLiteral("c-1"), QStringLiteral("   "), QStringLiteral(" 0707 "),
                        {}, {}, QStringLiteral("  Livraison sous 48 h  "), std::nullopt,
                        {ligne(" Riz ", 1500, 333, 1800, QStringLiteral("p-1")), ligne("Transport", 2000, 1000)});

    // Uuids are drawn in a fixed order: the document, its lines as entered, then the operation,
    // which gets number 4 here.
    const QString d = uuidNumero(1), l1 = uuidNumero(2), l2 = uuidNumero(3);
    EXPECT_EQ(uuid, d);
    // The price includes VAT. Riz: 1.5 x 333 = 499.5, rounded to 500; at 18 %, 500 / 1.18 = 423.7,
    // so 424 before VAT and 76 of VAT. Transport: 2 x 1000 = 2000 without VAT. The sums are 424 +
    // 2000 = 2424, 76, and 2500 in all. The number is DEV- and the first six characters of the
    // uuid in capitals.
    EXPECT_EQ(lire(uuid), DocumentLocal({.uuid = d,
                                         .type = QStringLiteral("devis"),
                                         .numero = QStringLiteral("DEV-01C1E2"),
                                         .dateDocument = QStringLiteral("2026-03-29"),
                                         .dateEcheance = std::nullopt,
                                         .clientUuid = QStringLiteral("c-1"),
                                         .clientNom = QStringLiteral("Awa Kone"),
                                         .clientTelephone = QStringLiteral("0707"),
                                         .clientEmail = QStringLiteral("awa@kone.ci"),
                                         .clientAdresse = std::nullopt,
                                         .commentaire = QStringLiteral("Livraison sous 48 h"),
                                         .montantHtMineur = 2424,
                                         .valeurTvaMineur = 76,
                                         .montantTtcMineur = 2500,
                                         .montantPayeMineur = 0,
                                         .deviseCode = QStringLiteral("XOF"),
                                         .statut = QStringLiteral("valide")}));
    // Labels are stored trimmed, and each line keeps its own rounded total, 500 and 2000, which
    // add up to the document's 2500.
    EXPECT_EQ(service.lignes(uuid),
              (std::vector<DocumentLigneLocale>{DocumentLigneLocale({.uuid = l1,
                                                                     .documentUuid = d,
                                                                     .produitUuid = QStringLiteral("p-1"),
                                                                     .libelle = QStringLiteral("Riz"),
                                                                     .quantiteMilli = 1500,
                                                                     .prixUnitaireMineur = 333,
                                                                     .tvaCentiemes = 1800,
                                                                     .totalLigneMineur = 500}),
                                                DocumentLigneLocale({.uuid = l2,
                                                                     .documentUuid = d,
                                                                     .libelle = QStringLiteral("Transport"),
                                                                     .quantiteMilli = 2000,
                                                                     .prixUnitaireMineur = 1000,
                                                                     .tvaCentiemes = 0,
                                                                     .totalLigneMineur = 2000})}));

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("devis.creer"));
    EXPECT_EQ(ops[0].opUuid(), uuidNumero(4));
    EXPECT_EQ(ops[0].creeLe(), app.maintenant);
    EXPECT_EQ(ops[0].etat(), QStringLiteral("en_attente"));
    // The text is compared whole, so key order and number format count. Thousandths and hundredths
    // become decimals here: 1500 is sent as 1.5 and 1800 as 18.0. Neither the document number nor
    // the totals are sent, and a quote has no date_echeance key.
    EXPECT_EQ(ops[0].payload().toStdString(),
              R"({"uuid":"01c1e2b7-1111-4222-8333-444455556666","date_document":"2026-03-29","client_uuid":"c-1",)"
              R"("client_nom":"Awa Kone","client_telephone":"0707","client_email":"awa@kone.ci","client_adresse":null,)"
              R"("commentaire":"Livraison sous 48 h","devise_code":"XOF","lignes":[)"
              R"({"uuid":"02c1e2b7-1111-4222-8333-444455556666","produit_uuid":"p-1","libelle":"Riz","quantite":1.5,)"
              R"("prix_unitaire":333.0,"tva":18.0},)"
              R"({"uuid":"03c1e2b7-1111-4222-8333-444455556666","produit_uuid":null,"libelle":"Transport",)"
              R"("quantite":2.0,"prix_unitaire":1000.0,"tva":0.0}]})");
    // None of the three rows existed before, so each entry has a null ligne: the document first,
    // then the lines in entry order.
    EXPECT_EQ(ops[0].annulation().value_or(QString()).toStdString(),
              R"({"multi":[{"table":"documents_locaux","uuid":"01c1e2b7-1111-4222-8333-444455556666","ligne":null},)"
              R"({"table":"document_lignes_locales","uuid":"02c1e2b7-1111-4222-8333-444455556666","ligne":null},)"
              R"({"table":"document_lignes_locales","uuid":"03c1e2b7-1111-4222-8333-444455556666","ligne":null}]})");
}

TEST_F(Creation, uneFactureSansClientEmiseAvecSonEcheanceDuJourEtSesMontantsDansLaDeviseDeBase)
{
    // The base currency must change before the creation, because the document and its payload take
    // their currency code from the company.
    baseEnEuros();
    // The values sit on the limits: a due date equal to the current day and a price of zero are
    // both accepted, since only an earlier date and a negative price are refused. The comment
    // holds a single blank and must be stored as null.
    const QString uuid
        = service.creer(QStringLiteral("facture"), std::nullopt, {}, {}, {}, {}, QStringLiteral(" "),
                        app.maintenant.date(), {ligne("Conseil", 500, 1250, 2000), ligne("Offert", 1000, 0)});

    const DocumentLocal facture = lire(uuid);
    // An invoice differs from a quote in its prefix, FAC- instead of DEV-, and in its first
    // status, emise instead of valide.
    EXPECT_EQ(facture.numero(), QStringLiteral("FAC-01C1E2"));
    EXPECT_EQ(facture.statut(), QStringLiteral("emise"));
    EXPECT_EQ(facture.dateEcheance(), QStringLiteral("2026-03-29"));
    EXPECT_EQ(facture.deviseCode(), QStringLiteral("EUR"));
    EXPECT_EQ(facture.sourceUuid(), std::nullopt);
    // Without a customer, the contact fields must be null rather than empty texts; the payload
    // below sends them as null too.
    for (const auto &texte : {facture.clientUuid(), facture.clientNom(), facture.clientTelephone(),
                              facture.clientEmail(), facture.clientAdresse(), facture.commentaire()})
        EXPECT_EQ(texte, std::nullopt);
    // 0.5 x 12.50 = 6.25 at 20 %: 5.21 before VAT.
    EXPECT_EQ(facture.montantTtcMineur(), 625);
    // 625 / 1.2 = 520.8 rounds to 521, which leaves 104 of VAT, so the two parts add up to 625
    // again. The free line adds nothing.
    EXPECT_EQ(facture.valeurTvaMineur(), 104);
    EXPECT_EQ(facture.montantHtMineur(), 521);

    const auto ops = operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].type(), QStringLiteral("facture.creer"));
    // Unlike a quote, an invoice sends date_echeance, right after the document's date. Prices
    // leave in whole units of the currency: 1250 cents become 12.5, while 333 in XOF, which has no
    // cents, stayed 333.0.
    EXPECT_EQ(ops[0].payload().toStdString(),
              R"({"uuid":"01c1e2b7-1111-4222-8333-444455556666","date_document":"2026-03-29",)"
              R"("date_echeance":"2026-03-29","client_uuid":null,"client_nom":null,"client_telephone":null,)"
              R"("client_email":null,"client_adresse":null,"commentaire":null,"devise_code":"EUR","lignes":[)"
              R"({"uuid":"02c1e2b7-1111-4222-8333-444455556666","produit_uuid":null,"libelle":"Conseil",)"
              R"("quantite":0.5,"prix_unitaire":12.5,"tva":20.0},)"
              R"({"uuid":"03c1e2b7-1111-4222-8333-444455556666","produit_uuid":null,"libelle":"Offert",)"
              R"("quantite":1.0,"prix_unitaire":0.0,"tva":0.0}]})");
}

TEST_F(Creation, unEchecDansLaTransactionNeLaisseNiDocumentNiLigneNiOperation)
{
    struct Cas
    {
        const char *nom;
        const char *declencheur;
    };
    // The first trigger lets one line in and stops the second, so the failure comes when part of
    // the creation is already written. The other lets both lines through and stops the operation.
    const Cas cas[] = {
        {"la deuxieme ligne ne s'ecrit pas",
         "CREATE TRIGGER refus BEFORE INSERT ON document_lignes_locales WHEN (SELECT COUNT(*) FROM "
         "document_lignes_locales) >= 1 BEGIN SELECT RAISE(ABORT, 'refus'); END"},
        {"l'operation ne s'ecrit pas",
         "CREATE TRIGGER refus BEFORE INSERT ON outbox_ops BEGIN SELECT RAISE(ABORT, 'refus'); END"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // RAISE(ABORT) undoes only the statement that failed and leaves an open transaction open.
        // The rows written before it disappear only if the whole transaction is rolled back.
        base.executerSql(QString::fromUtf8(c.declencheur));
        EXPECT_ANY_THROW(creer(QStringLiteral("devis"), {ligne("Riz", 1000, 500), ligne("Sucre", 1000, 700)}));
        // The cases share one database, so empty tables are also what the next case needs to start
        // from.
        EXPECT_TRUE(documents().empty());
        EXPECT_TRUE(lignes().empty());
        EXPECT_TRUE(operations().empty());
        // A transaction still open after the exception would take in the writes that follow, so it
        // must have been closed as well.
        EXPECT_FALSE(base.enTransaction());
        // Both cases name their trigger refus; unless it is dropped, the second CREATE TRIGGER
        // would fail.
        base.executerSql(QStringLiteral("DROP TRIGGER refus"));
    }
}
