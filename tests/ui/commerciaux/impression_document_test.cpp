/*
 * Checks how a stored quote or invoice turns into a printable document: its title, customer
 * details, line cells and totals, then the PDF itself. The tests store a document with the
 * EcranDocuments fixture and have imprimer build a DocumentSimple, whose fields they compare with
 * the expected texts. The last test follows the whole path, from quote to invoice to payment to
 * PDF, and reads the text back out of the PDF.
 */
#include "tests/ui/commerciaux/ecran_documents.h"

#include "data/app_database.h"
#include "ui/commerciaux/affichage_document.h"
#include "ui/commerciaux/construire_document.h"
#include "tests/support/outils_pdf.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The narrow no-break space that separates thousands in printed amounts.
const QString espace = QString(QChar(0x202F));

// Lets the tests write amounts with ordinary spaces: "2 500" becomes 2500 with a narrow space
// after the 2, followed by another one and "F CFA".
QString fcfa(const char *chiffres)
{
    return QString::fromUtf8(chiffres).replace(QLatin1Char(' '), espace) + QStringLiteral("\u202FF CFA");
}

struct Impression : EcranDocuments
{
    // The row is read again at each call, so a payment or any other change made just before is
    // part of what gets printed.
    DocumentSimple imprimer(const QString &uuid) { return construireDocument(banc.controleur(), lire(uuid)); }
};

TEST(ConstruireDocument, LesTotauxDisentCeQuiEstPayeEtCeQuiResteSurUneFactureSeulement)
{
    struct Cas
    {
        const char *nom;
        const char *type;
        qint64 paye;
        PairesTexte suite;
    };
    // With 2500 paid out of 10000, 7500 remains. With nothing paid, the "Déjà payé" line is left
    // out but the remainder is still printed. A quote gets neither.
    const Cas cas[] = {
        {"facture en partie payee", "facture", 2500,
         {{QStringLiteral("Déjà payé"), fcfa("2 500")}, {QStringLiteral("Reste à payer"), fcfa("7 500")}}},
        {"facture sans paiement", "facture", 0, {{QStringLiteral("Reste à payer"), fcfa("10 000")}}},
        {"devis", "devis", 0, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        Impression ecran;
        // The document has no lines, so the printed totals can come only from these stored
        // amounts, which agree with each other: 8475 + 1525 = 10000.
        ecran.document("d1", c.type, "emise",
                       {.montantHtMineur = 8475, .valeurTvaMineur = 1525, .montantTtcMineur = 10000,
                        .montantPayeMineur = c.paye});
        PairesTexte attendus = {{QStringLiteral("Total HT"), fcfa("8 475")},
                                {QStringLiteral("TVA"), fcfa("1 525")},
                                {QStringLiteral("Total TTC"), fcfa("10 000")}};
        // The three common totals come first and the payment lines after them; the comparison
        // covers the order as well.
        attendus.insert(attendus.end(), c.suite.begin(), c.suite.end());
        EXPECT_EQ(ecran.imprimer(QStringLiteral("d1")).totaux, attendus);
    }
}

// A detail that is not stored gives no line at all, rather than a caption with nothing beside it.
TEST(ConstruireDocument, LesInformationsNeDonnentQueCeQuiEstConnu)
{
    Impression ecran;
    ecran.document("vide", "facture", "emise");
    ecran.document("plein", "facture", "emise",
                   {.numero = QStringLiteral("FAC-1"), .dateEcheance = QStringLiteral("2025-04-01"),
                    .clientNom = QStringLiteral("Awa Kone"), .clientTelephone = QStringLiteral("0708"),
                    .clientEmail = QStringLiteral("awa@k.ci"), .clientAdresse = QStringLiteral("Cocody"),
                    .commentaire = QStringLiteral("Merci")});
    const DocumentSimple vide = ecran.imprimer(QStringLiteral("vide"));
    EXPECT_TRUE(vide.infos.empty());
    EXPECT_EQ(vide.titre, QStringLiteral("Facture"));
    // No number is not an empty number: the optional itself must be without a value.
    EXPECT_EQ(vide.numero, std::nullopt);
    // The test gives no date, so this is the default of document(), 2025-03-04, in its readable
    // form.
    EXPECT_EQ(vide.sousTitre, QStringLiteral("04/03/2025"));
    // The order of the pairs counts. The due date is turned round too, from 2025-04-01 to
    // 01/04/2025.
    EXPECT_EQ(ecran.imprimer(QStringLiteral("plein")).infos,
              PairesTexte({{QStringLiteral("Client"), QStringLiteral("Awa Kone")},
                           {QStringLiteral("Téléphone"), QStringLiteral("0708")},
                           {QStringLiteral("E-mail"), QStringLiteral("awa@k.ci")},
                           {QStringLiteral("Adresse"), QStringLiteral("Cocody")},
                           {QStringLiteral("Échéance"), QStringLiteral("01/04/2025")},
                           {QStringLiteral("Note"), QStringLiteral("Merci")}}));
}

TEST(ConstruireDocument, UnDevisCreeImprimeSonNumeroSaDateEtUneRangeeParLigne)
{
    Impression ecran;
    // The author's name is taken from the saved session state, so it has to be there before the
    // document is built.
    ecran.db().ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Koffi"));
    // Quantities are in thousandths and rates in hundredths of a percent: 2000 is 2 units, 1500 is
    // 1.5 and 550 is 5.50 %.
    const QString devis = ecran.creer(
        QStringLiteral("devis"),
        {{.libelle = QStringLiteral("Riz"), .quantiteMilli = 2000, .prixUnitaireMineur = 1500},
         {.libelle = QStringLiteral("Huile"), .quantiteMilli = 1500, .prixUnitaireMineur = 2000, .tvaCentiemes = 550},
         {.libelle = QStringLiteral("Sucre"), .quantiteMilli = 1000, .prixUnitaireMineur = 1000, .tvaCentiemes = 1800}});
    const DocumentLocal ligne = ecran.lire(devis);
    const DocumentSimple imprime = ecran.imprimer(devis);

    EXPECT_EQ(imprime.titre, QStringLiteral("Devis"));
    ASSERT_TRUE(imprime.numero.has_value());
    EXPECT_TRUE(imprime.numero->startsWith(QStringLiteral("DEV-")));
    // The "DEV-" prefix and six more characters. The rest of the number is not known in advance,
    // so only its length is checked.
    EXPECT_EQ(imprime.numero->size(), 10);
    // The service sets the date, so the expected text is built from the stored row. The next check
    // is needed because two empty texts would also be equal.
    EXPECT_EQ(imprime.sousTitre, affichage_document::date(ligne.dateDocument()));
    EXPECT_FALSE(imprime.sousTitre->isEmpty());
    EXPECT_EQ(imprime.identite.auteur, QStringLiteral("Koffi"));
    EXPECT_EQ(imprime.entetes, QStringList({QStringLiteral("Désignation"), QStringLiteral("Qte"),
                                            QStringLiteral("Prix TTC"), QStringLiteral("TVA"),
                                            QStringLiteral("Total TTC")}));
    // Only column 0, the designation, is missing from the set; the four columns of figures are in
    // it.
    EXPECT_EQ(imprime.colonnesDroite, std::set<int>({1, 2, 3, 4}));
    // Prices include VAT, so the rate does not change a line's total: 2 x 1500 and 1.5 x 2000 both
    // give 3000. A rate of zero prints as a dash. The quantity is written with a comma, "1,5", but
    // the rate with a point, "5.50 %".
    EXPECT_EQ(imprime.lignes,
              std::vector<QStringList>({{QStringLiteral("Riz"), QStringLiteral("2"),
                                         QStringLiteral("1") + espace + QStringLiteral("500"), QStringLiteral("-"),
                                         QStringLiteral("3") + espace + QStringLiteral("000")},
                                        {QStringLiteral("Huile"), QStringLiteral("1,5"),
                                         QStringLiteral("2") + espace + QStringLiteral("000"),
                                         QStringLiteral("5.50 %"),
                                         QStringLiteral("3") + espace + QStringLiteral("000")},
                                        {QStringLiteral("Sucre"), QStringLiteral("1"),
                                         QStringLiteral("1") + espace + QStringLiteral("000"),
                                         QStringLiteral("18 %"),
                                         QStringLiteral("1") + espace + QStringLiteral("000")}}));
}

TEST(ConstruireDocument, LeTauxSEcritEnPourcentEntierOuADeuxDecimales)
{
    struct Cas
    {
        const char *nom;
        qint64 centiemes;
        const char *attendu;
    };
    // The rate comes in hundredths of a percent. 1800 divides evenly and prints as 18, while 550
    // leaves 50 and prints two decimals; 5 needs a zero in front to read 0.05. For -50, the
    // integer division by 100 gives 0, which has no sign, so the minus has to be carried over
    // separately.
    const Cas cas[] = {
        {"nul", 0, "-"},
        {"entier", 1800, "18 %"},
        {"cent pour cent", 10000, "100 %"},
        {"demi-pour-cent", 550, "5.50 %"},
        {"deux decimales", 1875, "18.75 %"},
        {"moins d'un pour cent", 5, "0.05 %"},
        {"negatif entier", -1800, "-18 %"},
        {"negatif a decimales", -550, "-5.50 %"},
        {"negatif sous un pour cent", -50, "-0.50 %"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(tauxImprime(c.centiemes), QString::fromUtf8(c.attendu));
    }
}

TEST(ConstruireDocument, LeTitreSuitLeTypeEtLeSousTitreEstLaDateLisible)
{
    struct Cas
    {
        const char *nom;
        const char *type;
        const char *date;
        const char *titre;
        const char *sousTitre;
    };
    // "devis" is the one type here titled as a quote; the unknown type "avoir" falls back to
    // "Facture". An empty or unreadable date still gives a document, with an empty subtitle.
    const Cas cas[] = {
        {"devis", "devis", "2025-03-04", "Devis", "04/03/2025"},
        {"facture", "facture", "2025-12-31", "Facture", "31/12/2025"},
        {"type inconnu du serveur", "avoir", "2025-03-04", "Facture", "04/03/2025"},
        {"date vide du serveur", "devis", "", "Devis", ""},
        {"date illisible", "facture", "demain", "Facture", ""},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // A new session for each case, since they all write their row under the same uuid.
        Impression ecran;
        ecran.document("d1", c.type, "valide", {}, c.date);
        const DocumentSimple imprime = ecran.imprimer(QStringLiteral("d1"));
        EXPECT_EQ(imprime.titre, QString::fromUtf8(c.titre));
        // The subtitle is optional, and an optional without a value never equals a string. A bad
        // date must therefore give a subtitle that is present but empty.
        EXPECT_EQ(imprime.sousTitre, QString::fromUtf8(c.sousTitre));
    }
}

// The quote goes through the service at each step, so this test also covers what facturer and
// payer leave in the invoice.
TEST(ConstruireDocument, UnDevisTransformeEnFactureDonneUnPdfLisible)
{
    Impression ecran;
    const QString devis = ecran.creer(
        QStringLiteral("devis"),
        {{.libelle = QStringLiteral("Ciment 50 kg"), .quantiteMilli = 10000, .prixUnitaireMineur = 5500,
          .tvaCentiemes = 1800},
         {.libelle = QStringLiteral("Transport"), .quantiteMilli = 1000, .prixUnitaireMineur = 10000}});
    const QString facture = ecran.service().facturer(devis);
    ecran.service().payer(facture, 15000);
    // Read for the invoice's number, which the service chose and which must appear in the PDF's
    // text.
    const DocumentLocal ligne = ecran.lire(facture);
    const DocumentSimple imprime = ecran.imprimer(facture);
    EXPECT_EQ(QFileInfo(imprime.nomFichier()).suffix(), QStringLiteral("pdf"));

    const QByteArray pdf = imprime.enPdf();
    EXPECT_EQ(outils_pdf::pages(pdf).size(), 1u);
    const QString texte = outils_pdf::texte(pdf);
    for (const QString &attendu :
         {QStringLiteral("Facture"), *ligne.numero(), QStringLiteral("Awa Kone"), QStringLiteral("Ciment 50 kg"),
          QStringLiteral("18 %"), QStringLiteral("Transport"), QStringLiteral("Total TTC"), QStringLiteral("Déjà payé"),
          QStringLiteral("Reste à payer")}) {
        EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString() << "\n" << texte.toStdString();
    }
    // 10 x 5500 at 18 % and 10000 without VAT, 15000 paid: the quote's
    // totals reach the invoice's page.
    const QString lu = texte.simplified().replace(espace, QStringLiteral(" "));
    // The prices include VAT: 55 000 holds 55 000 x 18 / 118 = 8 390 once rounded. That leaves 65
    // 000 - 8 390 = 56 610 before tax, and 65 000 - 15 000 = 50 000 to pay.
    for (const char *total : {"Total HT : 56 610 F CFA", "TVA : 8 390 F CFA", "Total TTC : 65 000 F CFA",
                              "Déjà payé : 15 000 F CFA", "Reste à payer : 50 000 F CFA"}) {
        EXPECT_TRUE(lu.contains(QString::fromUtf8(total))) << total << "\n" << lu.toStdString();
    }
    // Text that can be extracted does not prove that the page can be drawn, so the PDF is rendered
    // as well.
    EXPECT_FALSE(outils_pdf::rendre(pdf, QStringLiteral("facture-depuis-devis")).isEmpty());
}

} // namespace
