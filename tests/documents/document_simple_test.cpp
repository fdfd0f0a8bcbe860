/*
 * Checks a simple business document in its three outputs: file name, plain text and PDF. Most
 * tests start from the same sample invoice and change the one part they are about. The PDF is not
 * compared byte by byte: its words are extracted with their frames, then searched as text for
 * content and order, or measured in points for alignment and page breaks. Documents that cannot be
 * laid out must raise a PdfException with an exact code and message.
 */
#include "documents/document_simple.h"
#include "documents/fichier_prive.h"
#include "tests/support/image_essai.h"
#include "tests/support/impression.h"
#include "tests/support/outils_pdf.h"
#include "documents/pdf_exception.h"

#include <QFileInfo>

#include <gmock/gmock.h>

using outils_pdf::MotPdf;
using testing::HasSubstr;
using testing::Not;

namespace {

using Page = std::vector<MotPdf>;

// Leaves afficherVendeur at its default, under which the author is printed; tests that hide the
// author set it to false themselves.
IdentiteDoc identiteAwa()
{
    return {.nom = "Boutique Awa",
            .magasin = "Plateau",
            .adresse = "Rue 12, Abidjan",
            .telephone = "0102030405",
            .email = "contact@awa.ci",
            .piedTicket = "Merci de votre confiance",
            .auteur = "Awa Kone"};
}

// Column numbers in colonnesDroite start at 0: the designation stays on the left and the four
// others align right. Many tests count occurrences of words such as "000" or "TTC", so changing a
// value here can shift the word they measure.
DocumentSimple facture()
{
    return {.identite = identiteAwa(),
            .titre = "Facture",
            .numero = "FAC-2025-001",
            .sousTitre = "Payée",
            .infos = {{"Client", "Kouassi Jean"}, {"Date", "05/03/2025"}},
            .entetes = {"Désignation", "Qte", "Prix TTC", "TVA", "Total TTC"},
            .lignes = {{"Riz 25 kg", "2", "18 000", "18 %", "36 000"}, {"Huile 5 L", "1", "9 500", "18 %", "9 500"}},
            .totaux = {{"Total HT", "38 559"}, {"Total TTC", "45 500"}},
            .colonnesDroite = {1, 2, 3, 4}};
}

// A page's words joined by single spaces, as a person reads them (the font's
// ligatures undone).
QString lire(const Page &page)
{
    QStringList textes;
    for (const MotPdf &mot : page)
        textes << mot.texte;
    return textes.join(QLatin1Char(' ')).normalized(QString::NormalizationForm_KC);
}

// The occurrence-th word that reads texte on the page.
QRectF cadreDe(const Page &page, const QString &texte, int occurrence = 0)
{
    // The counter goes down only on a word that matches, because && stops before it otherwise.
    // With occurrence 1, the first match is skipped and the second is returned.
    for (const MotPdf &mot : page) {
        if (mot.texte == texte && occurrence-- == 0)
            return mot.cadre;
    }
    // Records the failure and carries on with an empty frame, since a fatal assertion cannot be
    // used in a function that returns a value.
    ADD_FAILURE() << "no word " << texte.toStdString();
    return {};
}

// A fatal assertion here leaves only this helper, not the calling test, so callers that index
// pages check the count themselves.
void attendreA4(const QByteArray &pdf, size_t pages)
{
    const auto tailles = outils_pdf::pages(pdf);
    ASSERT_EQ(tailles.size(), pages);
    for (const QSizeF &taille : tailles) {
        // Qt writes the page box in whole points.
        EXPECT_NEAR(taille.width(), 595.28, 0.5);
        EXPECT_NEAR(taille.height(), 841.89, 0.5);
    }
}

// Returns the error so that code and message can be compared together. If the PDF is built after
// all, the failure is recorded and the empty exception matches no expected code.
PdfException erreurDe(const DocumentSimple &document)
{
    try {
        document.enPdf();
    } catch (const PdfException &erreur) {
        return erreur;
    }
    ADD_FAILURE() << "the PDF was built";
    return PdfException(QString(), QString());
}

// The title is put in lower case and each run of other characters becomes one dash, even at the
// end: "Inventaire !" gives "inventaire-". The number keeps its case and underscores, but dots,
// slashes and colons become dashes too. The dash that joins the two parts is added on top, so
// "/etc/passwd" gives "facture--etc-passwd".
TEST(DocumentSimpleNomFichier, titreNettoyeEtNumeroSansChemin)
{
    struct Cas
    {
        const char *nom;
        QString titre;
        std::optional<QString> numero;
        QString attendu;
    };
    const Cas cas[] = {
        {"titre et numero", "Bon de commande", "BC-12", "bon-de-commande-BC-12.pdf"},
        {"sans numero, pas de tiret final", "Bulletin de paie", std::nullopt, "bulletin-de-paie.pdf"},
        {"accents et ponctuation en un seul tiret", "Réception / retour", std::nullopt, "r-ception-retour.pdf"},
        {"un titre qui finit par une ponctuation", "Inventaire !", std::nullopt, "inventaire-.pdf"},
        {"le numero garde sa casse et ses soulignes", "Devis", "Dv_2025_A", "devis-Dv_2025_A.pdf"},
        {"les barres du numero", "Facture", "FAC/2025/001", "facture-FAC-2025-001.pdf"},
        {"un numero qui remonte d'un dossier", "Facture", "..\\x", "facture--x.pdf"},
        {"un numero absolu", "Facture", "/etc/passwd", "facture--etc-passwd.pdf"},
        {"un chemin Windows", "Facture", "C:\\Windows\\win.ini", "facture-C-Windows-win-ini.pdf"},
        {"un numero accentue ou sur deux lignes", "Facture", "N°12\nbis", "facture-N-12-bis.pdf"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const DocumentSimple document{.identite = identiteAwa(), .titre = c.titre, .numero = c.numero};
        EXPECT_EQ(document.nomFichier(), c.attendu);
        // Whatever the number, the file lands in the private folder itself.
        EXPECT_EQ(QFileInfo(ecrireFichierPrive(document.nomFichier(), "%PDF")).absolutePath(),
                  QFileInfo(dossierPrive()).absoluteFilePath());
    }
}

TEST(DocumentSimpleTexte, factureComplete)
{
    // The text version prints neither the table headings nor the closing message of the identity.
    // Cells are separated by two spaces, and the text ends with a line break.
    EXPECT_EQ(facture().enTexte(), QStringLiteral(R"(Boutique Awa
Plateau
Rue 12, Abidjan
Tél : 0102030405
contact@awa.ci

Facture FAC-2025-001 - Payée
Client : Kouassi Jean
Date : 05/03/2025
--------------------------
Riz 25 kg  2  18 000  18 %  36 000
Huile 5 L  1  9 500  18 %  9 500
--------------------------
Total HT : 38 559
Total TTC : 45 500
Édité par : Awa Kone
)"));
}

// Both separators are written even with no rows between them. An empty cell keeps its place:
// "Ventes" and "12 000" are four spaces apart, two on each side of the missing text.
TEST(DocumentSimpleTexte, casLimites)
{
    struct Cas
    {
        const char *nom;
        DocumentSimple document;
        QString attendu;
    };
    const IdentiteDoc nomSeul{.nom = "Boutique Awa"};
    const Cas cas[] = {
        {"sans numero: pas de blanc final sur la ligne du titre",
         {.identite = nomSeul, .titre = "Bulletin de paie", .sousTitre = "Mars 2025"},
         "Boutique Awa\n\nBulletin de paie - Mars 2025\n--------------------------\n--------------------------\n"},
        {"tout vide: deux separateurs qui se suivent",
         {.identite = nomSeul, .titre = "Rapport"},
         "Boutique Awa\n\nRapport\n--------------------------\n--------------------------\n"},
        {"sans en-tetes, les lignes restent entre les separateurs",
         {.identite = nomSeul,
          .titre = "Rapport",
          .lignes = {{"Ventes", "", "12 000"}, {"Achats", "Fournisseurs", "4 000"}}},
         "Boutique Awa\n\nRapport\n--------------------------\nVentes    12 000\nAchats  Fournisseurs  4 000\n"
         "--------------------------\n"},
        {"l'auteur cache par le reglage",
         {.identite = {.nom = "Boutique Awa", .auteur = "Awa Kone", .afficherVendeur = false},
          .titre = "Devis",
          .numero = "D-4",
          .totaux = {{"Total", "1 000"}}},
         "Boutique Awa\n\nDevis D-4\n--------------------------\n--------------------------\nTotal : 1 000\n"},
        {"un auteur vide", {.identite = {.nom = "Boutique Awa", .auteur = ""}, .titre = "Devis"},
         "Boutique Awa\n\nDevis\n--------------------------\n--------------------------\n"},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(c.document.enTexte(), c.attendu);
    }
}

// Each expected text must appear as one unbroken run of words, so the order of the blocks is
// checked along with their content.
TEST(DocumentSimplePdf, contenuSelonLeDocument)
{
    struct Cas
    {
        const char *nom;
        DocumentSimple document;
        QStringList presents;
        QStringList absents;
    };
    // The rows are still there, yet without headings the PDF draws no table at all. The text
    // version differs: it keeps such rows between its separators.
    DocumentSimple sansTableau = facture();
    sansTableau.entetes.clear();
    DocumentSimple vide{.identite = identiteAwa(), .titre = "Rapport"};
    vide.identite.afficherVendeur = false;
    // One heading for rows of five cells, while colonnesDroite still names columns 1 to 4, beyond
    // the headings.
    DocumentSimple debordant = facture();
    debordant.entetes = {"Désignation"};
    const Cas cas[] = {
        {"la facture complete",
         facture(),
         {"Boutique Awa Plateau Rue 12, Abidjan Tél : 0102030405 contact@awa.ci Facture FAC-2025-001 Payée",
          "Client : Kouassi Jean Date : 05/03/2025", "Désignation Qte Prix TTC TVA Total TTC",
          "Riz 25 kg 2 18 000 18 % 36 000", "Huile 5 L 1 9 500 18 % 9 500",
          "Total HT : 38 559 Total TTC : 45 500", "Merci de votre confiance Édité par : Awa Kone Page 1/1"},
         {}},
        {"sans en-tetes, pas de tableau", sansTableau, {"Payée Client", "05/03/2025 Total HT : 38 559"},
         {"Riz", "Désignation"}},
        {"tout vide, auteur cache",
         vide,
         {"Boutique Awa", "contact@awa.ci Rapport Merci de votre confiance Page 1/1"},
         {"Edite", "Page 1/2"}},
        // A row longer than the headings loses none of its cells.
        {"plus de cellules que d'en-tetes", debordant, {"Désignation", "Riz 25 kg 2 18 000 18 % 36 000"}, {}},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const QByteArray pdf = c.document.enPdf();
        attendreA4(pdf, 1);
        const auto pages = outils_pdf::mots(pdf);
        ASSERT_EQ(pages.size(), 1u);
        const std::string texte = lire(pages.front()).toStdString();
        for (const QString &present : c.presents)
            EXPECT_THAT(texte, HasSubstr(present.toStdString()));
        for (const QString &absent : c.absents)
            EXPECT_THAT(texte, Not(HasSubstr(absent.toStdString())));
    }
    outils_pdf::rendre(facture().enPdf(), QStringLiteral("document-facture"));
}

TEST(DocumentSimplePdf, miseEnPageAlignements)
{
    DocumentSimple document = facture();
    // A designation over several lines: the amounts sit in the middle of the row.
    document.lignes.push_back({"Lot de trois articles : " + QStringLiteral("savon de menage ").repeated(20), "3",
                               "1 000", "18 %", "3 000"});
    const auto pages = outils_pdf::mots(document.enPdf());
    ASSERT_EQ(pages.size(), 1u);
    const Page &page = pages.front();
    // Page margins of 28 points on an A4 width of 595.28, so content runs from 28 to 567.28.
    constexpr qreal gauche = 28;
    constexpr qreal droite = 595.28 - 28;
    constexpr qreal ecart = 0.6;

    EXPECT_NEAR(cadreDe(page, "Facture").left(), gauche, ecart);
    EXPECT_NEAR(cadreDe(page, "Client").left(), gauche, ecart);
    // Centred text leaves the same space on both sides, so its left and right edges add up to the
    // page width. The tolerance doubles because two edges are measured.
    EXPECT_NEAR(cadreDe(page, "Boutique").left() + cadreDe(page, "Awa").right(), 595.28, 2 * ecart);
    EXPECT_NEAR(cadreDe(page, "Page").left() + cadreDe(page, "1/1").right(), 595.28, 2 * ecart);
    // The inner margin of 5 points on the left, and right of the last column.
    EXPECT_NEAR(cadreDe(page, "Riz").left(), gauche + 5, ecart);
    // Amounts are split into words at their space. The first "000" belongs to "18 000" and the
    // second to "36 000", in the last column of the first row.
    EXPECT_NEAR(cadreDe(page, "000", 1).right(), droite - 5, ecart);
    // A right column aligns its heading with its cells.
    EXPECT_NEAR(cadreDe(page, "Qte").right(), cadreDe(page, "2").right(), ecart);
    // The first "TTC" is in "Prix TTC"; the second belongs to "Total TTC", the heading of the last
    // column.
    EXPECT_NEAR(cadreDe(page, "TTC", 1).right(), cadreDe(page, "000", 1).right(), ecart);
    // The two "9 500" of the oil row come first, so the third "500" is that of the "45 500" total.
    // It reaches the page margin itself, without the inner margin of the table.
    EXPECT_NEAR(cadreDe(page, "500", 2).right(), droite, ecart);

    const QRectF premiere = cadreDe(page, "Lot");
    // The phrase is repeated 20 times, so index 19 is the last "menage", on the last line of the
    // cell.
    const QRectF derniere = cadreDe(page, "menage", 19);
    // Makes sure that the designation really wrapped; on a single line, the centring checked next
    // would prove nothing.
    ASSERT_GT(derniere.top(), premiere.bottom() + 10);
    // The first "3" is the quantity of the added row and the second begins "3 000". Both must sit
    // halfway between the top of the first text line and the bottom of the last.
    EXPECT_NEAR(cadreDe(page, "3").center().y(), (premiere.top() + derniere.bottom()) / 2, 1);
    EXPECT_NEAR(cadreDe(page, "3", 1).center().y(), cadreDe(page, "3").center().y(), ecart);
}

TEST(DocumentSimplePdf, uneLongueDesignationNEcrasePasLesMontants)
{
    DocumentSimple document = facture();
    document.lignes = {{QStringLiteral("Designation tres longue ").repeated(25), "2", "18 000", "18 %", "36 000"}};
    const auto pages = outils_pdf::mots(document.enPdf());
    ASSERT_EQ(pages.size(), 1u);
    // The two halves of an amount must share a line. Equal tops for "36" and its "000" show that
    // the long text did not squeeze the column until the amount wrapped.
    EXPECT_DOUBLE_EQ(cadreDe(pages.front(), "36").top(), cadreDe(pages.front(), "000", 1).top());
    EXPECT_DOUBLE_EQ(cadreDe(pages.front(), "18").top(), cadreDe(pages.front(), "000").top());
}

TEST(DocumentSimplePdf, tableauSurPlusieursPages)
{
    DocumentSimple document = facture();
    document.identite.logo = imagePng(120, 40);
    document.lignes.clear();
    // Numbers are padded to three digits, as in "Article-007", and contain no space, so each row
    // can be recognised by a single word.
    for (int i = 1; i <= 120; ++i)
        document.lignes.push_back({QStringLiteral("Article-%1").arg(i, 3, 10, QLatin1Char('0')), QString::number(i),
                                   "1 500", "18 %", QStringLiteral("%1 500").arg(i)});
    const QByteArray pdf = document.enPdf();

    const auto pages = outils_pdf::mots(pdf);
    // Three pages at least, so that there is a middle page with neither the identity block nor the
    // totals.
    ASSERT_GE(pages.size(), 3u);
    attendreA4(pdf, pages.size());
    // Runs on across pages and is never reset. It reaches 121 only if the 120 rows are all found
    // once and in order, which a count per page would not show.
    int suivant = 1;
    for (size_t numero = 0; numero < pages.size(); ++numero) {
        SCOPED_TRACE("page " + std::to_string(numero + 1));
        const Page &page = pages[numero];
        const QString texte = lire(page);
        EXPECT_THAT(texte.toStdString(),
                    HasSubstr(QStringLiteral("Page %1/%2").arg(numero + 1).arg(pages.size()).toStdString()));
        // The identity block belongs to the first page only and the totals to the last only, while
        // the page number is on each of them.
        EXPECT_EQ(texte.contains(QStringLiteral("Boutique Awa")), numero == 0);
        EXPECT_EQ(texte.contains(QStringLiteral("Total TTC : 45 500")), numero + 1 == pages.size());
        // A page may hold no row, for example when only the totals are left; it then has no table
        // heading to check.
        if (!texte.contains(QStringLiteral("Article-")))
            continue;

        // Rows come whole and in order under the repeated heading, clear of the footer.
        EXPECT_EQ(texte.count(QStringLiteral("Désignation")), 1);
        const qreal entete = cadreDe(page, "Désignation").bottom();
        const qreal pied = cadreDe(page, "Merci").top();
        for (const MotPdf &mot : page) {
            if (!mot.texte.startsWith(QStringLiteral("Article-")))
                continue;
            EXPECT_EQ(mot.texte, QStringLiteral("Article-%1").arg(suivant++, 3, 10, QLatin1Char('0')));
            EXPECT_GT(mot.cadre.top(), entete);
            EXPECT_LT(mot.cadre.bottom(), pied);
        }
    }
    EXPECT_EQ(suivant, 121);

    const std::string polices = outils_pdf::polices(pdf).join(QLatin1Char(' ')).toStdString();
    EXPECT_THAT(polices, HasSubstr("Roboto-Regular"));
    EXPECT_THAT(polices, HasSubstr("Roboto-Bold"));
    EXPECT_EQ(outils_pdf::rendre(pdf, QStringLiteral("document-long")).size(), pages.size());
}

// Tries nine lengths of information block, one line apart, so that the table start moves step by
// step past the foot of page one. The heading and the first row must be on that page together or
// both be absent from it.
TEST(DocumentSimplePdf, lEnteteDuTableauNeResteJamaisSeulEnBasDePage)
{
    // The information lines push the table down through the foot of the first page.
    bool repousse = false;
    for (int informations = 40; informations <= 48; ++informations) {
        SCOPED_TRACE("informations: " + std::to_string(informations));
        DocumentSimple document = facture();
        // The invoice already has two information lines, so this fills up to the wanted total
        // instead of adding that many.
        while (document.infos.size() < size_t(informations))
            document.infos.push_back({"Note", QString::number(document.infos.size())});
        const auto pages = outils_pdf::mots(document.enPdf());
        ASSERT_EQ(pages.size(), 2u);
        const QString premiere = lire(pages.front());
        EXPECT_EQ(premiere.contains(QStringLiteral("Désignation")), premiere.contains(QStringLiteral("Riz 25 kg")));
        // Remembers whether at least one length pushed the heading to page two while page one
        // still held information lines. Without the final check, a change of layout could make the
        // loop pass without ever meeting that case.
        repousse = repousse || (premiere.contains(QStringLiteral("Note : ")) &&
                                !premiere.contains(QStringLiteral("Désignation")));
    }
    EXPECT_TRUE(repousse);
}

TEST(DocumentSimplePdf, ceQuiNePeutEtreMisEnPageEstUneErreur)
{
    struct Cas
    {
        const char *nom;
        DocumentSimple document;
        QString code;
        QString message;
    };
    DocumentSimple logoFaux = facture();
    logoFaux.identite.logo = QByteArray("pas une image");
    DocumentSimple ligneGeante = facture();
    // Inserted at index 1, and the expected message says "ligne 2": rows are counted from 1 for
    // the reader.
    ligneGeante.lignes.insert(ligneGeante.lignes.begin() + 1,
                              {QStringLiteral("mot ").repeated(6000), "1", "1 000", "18 %", "1 000"});
    DocumentSimple infoGeante = facture();
    // Too tall as well, but outside the table, so it gets the general message, which names no row.
    infoGeante.infos.push_back({"Note", QStringLiteral("mot ").repeated(6000)});
    const Cas cas[] = {
        {"un logo qui n'est pas une image", logoFaux, "logo_illisible", "Le logo n'est pas une image lisible."},
        {"une ligne plus haute qu'une page", ligneGeante, "ligne_trop_haute",
         "La ligne 2 du tableau est trop haute pour tenir sur une page."},
        {"une information plus haute qu'une page", infoGeante, "contenu_trop_haut",
         "Un élément du document est trop haut pour tenir sur une page."},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        const PdfException erreur = erreurDe(c.document);
        EXPECT_EQ(erreur.code(), c.code);
        EXPECT_EQ(erreur.message(), c.message);
    }
}

} // namespace
