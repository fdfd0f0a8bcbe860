/*
 * Generates label PDFs and checks them from the outside: page sizes, extracted text, the dark area
 * of a rendered page and the bar codes decoded from it. Tests start from a predefined model or a
 * bare one, copy it where flags must change, and go through generer(), which fixes the currency
 * and the date. Text is normalised before comparison, and geometry is compared in pixels with a
 * small tolerance.
 */
#include "tests/etiquettes/essai_etiquettes.h"
#include "documents/ecrivain_pdf.h"
#include "tests/support/impression.h"
#include "tests/support/matchers.h"
#include "domain/monnaie.h"
#include "tests/support/outils_pdf.h"

#include <QImage>

#include <cstring>

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::UnorderedElementsAreArray;

// A fixed moment with a one-digit day and month: the date printed on a label is then known,
// 05/03/2026, and shows the leading zeros.
const QDateTime cinqMars(QDate(2026, 3, 5), QTime(9, 30));
// Qt's PDF writer gives page sizes in whole points.
constexpr double arrondiPage = 0.5;

// No decimals, so a minor amount prints as it is: the default price of 3500 reads 3 500 FCFA.
Monnaie fcfa()
{
    return Monnaie(QStringLiteral("FCFA"), 0, QStringLiteral("XOF"));
}

// By default there is neither a company nor a family lookup, so a test that wants those lines has
// to pass them.
QByteArray generer(const ModeleEtiquette &modele, const std::vector<LigneEtiquette> &lignes,
                   const std::optional<IdentiteDoc> &identite = std::nullopt,
                   const EtiquettePdf::Familles &familles = {})
{
    return EtiquettePdf().generer(modele, lignes, fcfa(), identite, familles, cinqMars);
}

// Spaces of every kind made one plain blank, so that texts compare as read.
QString simple(QString texte)
{
    // The text is a copy, so the caller's string is untouched. Afterwards simplified() trims the
    // ends and folds each run of white space, line breaks included, into one blank.
    texte.replace(QChar(0x202F), u' ').replace(QChar(0x00A0), u' ');
    return texte.simplified();
}

QStringList textesParPage(const QByteArray &pdf)
{
    // Pages are split at form feeds before simple() runs, because simplified() would turn those
    // into blanks too. A text ending with a form feed leaves an empty last piece, as "A\fB\f"
    // splits into three; only that one piece is dropped, so a blank page before it still counts.
    QStringList pages = outils_pdf::texte(pdf).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    for (QString &page : pages)
        page = simple(page);
    return pages;
}

// The smallest rectangle holding every dark pixel of a render.
QRect zoneSombre(const QString &png)
{
    // One byte per pixel after the conversion, so a row can be indexed by x. Rows are fetched one
    // at a time because they may be padded in memory.
    const QImage image = QImage(png).convertToFormat(QImage::Format_Grayscale8);
    QRect zone;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *ligne = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            // Levels below 128 count as dark, which leaves out the pale edges of smoothed text.
            // Uniting with the null starting rectangle gives the pixel itself; a page with nothing
            // dark returns an empty rectangle, which callers test for before trusting the bounds.
            if (ligne[x] < 128)
                zone |= QRect(x, y, 1, 1);
        }
    }
    return zone;
}

// Millimetres as pixels of a render at dpi.
int px(double mm, int dpi)
{
    // An inch is 25.4 mm: 6 mm at 100 dpi is 23.6 and rounds to 24 pixels.
    return int(std::lround(mm / 25.4 * dpi));
}

// The type asked for is a wish that the content can overrule. EAN-13 needs thirteen digits with a
// right check digit: for 600123456789 the digits weighted 1 and 3 in turn add up to 101, so 9 is
// needed to reach 110, and a final 8 falls back to Code 128. Text outside ASCII goes to QR even
// when Code 128 is asked for, and a blank code gives no bars whatever the type.
TEST(EtiquettePdf, choisirCodeSuitLeTypeEtCeQueLeCodePorte)
{
    const struct
    {
        const char *code;
        const char *type;
        TypeCodeBarres attendu;
    } cas[] = {
        {"6001234567899", "auto", TypeCodeBarres::ean13},
        {"6001234567899", "ean13", TypeCodeBarres::ean13},
        {"6001234567899", "code128", TypeCodeBarres::code128}, // code128 never gives EAN-13
        {"6001234567899", "qr", TypeCodeBarres::qr},
        {"  6001234567899 ", "auto", TypeCodeBarres::ean13},  // blanks around do not count
        {"6001234567898", "auto", TypeCodeBarres::code128},   // wrong check digit
        {"6001234567898", "ean13", TypeCodeBarres::code128},
        {"600123456789", "auto", TypeCodeBarres::code128},    // twelve digits
        {"ABC-12345", "ean13", TypeCodeBarres::code128},
        {"ABC-12345", "inconnu", TypeCodeBarres::code128},
        {"Thé-42", "auto", TypeCodeBarres::qr},               // outside ASCII
        {"Thé-42", "code128", TypeCodeBarres::qr},
        {"", "auto", TypeCodeBarres::aucun},
        {" \t", "qr", TypeCodeBarres::aucun},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(std::string(c.code) + " / " + c.type);
        // Decoded from UTF-8 first, so that é arrives as one character outside ASCII and not as
        // two bytes.
        EXPECT_EQ(EtiquettePdf::choisirCode(QString::fromUtf8(c.code), QString::fromUtf8(c.type)), c.attendu);
    }
}

TEST(EtiquettePdf, leJourSEcritSurDeuxChiffres)
{
    EXPECT_EQ(EtiquettePdf::jour(QDate(2026, 3, 5)), QStringLiteral("05/03/2026"));
    EXPECT_EQ(EtiquettePdf::jour(QDate(1999, 12, 31)), QStringLiteral("31/12/1999"));
}

TEST(EtiquettePdf, sansEtiquetteUnePageA4LeDit)
{
    for (const ModeleEtiquette &modele : {predefini("predef-rayon"), predefini("predef-a4")}) {
        SCOPED_TRACE(modele.id.toStdString());
        // A count of zero and a negative one both yield no label. The result is then one A4 page
        // with a message, even for the roll model, whose pages otherwise have the size of a label.
        const QByteArray pdf = generer(modele, {{produit({"Riz"}), 0}, {produit({"Huile"}), -3}});
        const auto pages = outils_pdf::pages(pdf);
        // An assertion that stops the test, since the lines below index the first page.
        ASSERT_EQ(pages.size(), 1U);
        EXPECT_NEAR(pages[0].width(), 595.28, arrondiPage);
        EXPECT_NEAR(pages[0].height(), 841.89, arrondiPage);
        EXPECT_THAT(textesParPage(pdf), ElementsAre("Aucune étiquette"));
    }
}

// A grid of no column would never end its pages.
TEST(EtiquettePdf, unModeleInvalideEstRefuse)
{
    // A copy, as predefini() returns a const reference to the shared model.
    ModeleEtiquette sansColonne = predefini("predef-a4");
    sansColonne.colonnes = 0;
    EXPECT_THAT([&] { generer(sansColonne, {{produit({"Riz"}), 1}}); }, LeveCode("modele_invalide"));
}

TEST(EtiquettePdf, enRouleauUnePageParEtiquetteALaTailleDeLEtiquette)
{
    const QByteArray pdf = generer(predefini("predef-rayon"), {{produit({"Riz parfume"}), 3}, {produit({"Huile"}), 2}});
    const auto pages = outils_pdf::pages(pdf);
    // Three labels of one product and two of the other, a page for each. The sizes below are in
    // points, 72 to the inch: 141.73 is 50 mm and 85.04 is 30 mm.
    ASSERT_EQ(pages.size(), 5U);
    for (const QSizeF &page : pages) {
        EXPECT_NEAR(page.width(), 141.73, arrondiPage);
        EXPECT_NEAR(page.height(), 85.04, arrondiPage);
    }
    const QStringList textes = textesParPage(pdf);
    ASSERT_EQ(textes.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Pages follow the order of the lines: the first three carry the first product, and none
        // shows the other one.
        EXPECT_THAT(textes[i].toStdString(), HasSubstr(i < 3 ? "Riz parfume" : "Huile"));
        EXPECT_THAT(textes[i].toStdString(), Not(HasSubstr(i < 3 ? "Huile" : "Riz")));
    }
}

TEST(EtiquettePdf, enPlancheLaDernierePageGardeSaGrilleAvecUneEtiquetteEnHautAGauche)
{
    const ModeleEtiquette &a4 = predefini("predef-a4");
    // Twenty-four labels fill the first sheet exactly, so the twenty-fifth opens a second one.
    const QByteArray pdf = generer(a4, {{produit({"Savon"}), 24}, {produit({"Huile"}), 1}});
    const auto pages = outils_pdf::pages(pdf);
    ASSERT_EQ(pages.size(), 2U);
    for (const QSizeF &page : pages) {
        EXPECT_NEAR(page.width(), 595.28, arrondiPage);
        EXPECT_NEAR(page.height(), 841.89, arrondiPage);
    }
    const QStringList textes = textesParPage(pdf);
    ASSERT_EQ(textes.size(), 2);
    EXPECT_EQ(textes[0].count(QStringLiteral("Savon")), 24);
    EXPECT_THAT(textes[0].toStdString(), Not(HasSubstr("Huile")));
    EXPECT_EQ(textes[1].count(QStringLiteral("Huile")), 1);
    EXPECT_THAT(textes[1].toStdString(), Not(HasSubstr("Savon")));

    // Only the first cell holds a label there: its frame bounds all that is drawn.
    constexpr int dpi = 100;
    const QStringList images = outils_pdf::rendre(pdf, QStringLiteral("etiquettes-a4"), dpi);
    ASSERT_EQ(images.size(), 2);
    // The numbers fit three columns of eight rows with 6 mm margins and 2 mm gaps: (210 - 12 - 4)
    // / 3 is 194 / 3 mm wide, and (297 - 12 - 14) / 8 is 33.875 mm high. At 100 dpi the cell
    // starts at pixel 24 and measures 255 by 133.
    const QRect attendue(px(6, dpi), px(6, dpi), px(194.0 / 3, dpi), px(33.875, dpi));
    const QRect lue = zoneSombre(images[1]);
    EXPECT_NEAR(lue.left(), attendue.left(), 2);
    EXPECT_NEAR(lue.top(), attendue.top(), 2);
    EXPECT_NEAR(lue.right(), attendue.right(), 2);
    EXPECT_NEAR(lue.bottom(), attendue.bottom(), 2);
}

// Each bar code drawn on a label reads back with zbar from a 300 dpi render.
TEST(EtiquettePdf, lesCodesBarresDesEtiquettesSeRelisent)
{
    // The expected texts carry the symbology in front of the content, so a code drawn in the wrong
    // type fails even if its content reads back. The same thirteen digits appear as EAN-13 under
    // auto and as Code 128 when that is asked for.
    const struct
    {
        const char *nom;
        const char *type;
        std::vector<const char *> codes;
        std::vector<const char *> lus;
    } cas[] = {
        {"auto", "auto", {"6001234567899", "ABC-12345", "Thé vert n°7"},
         {"EAN-13:6001234567899", "CODE-128:ABC-12345", "QR-Code:Thé vert n°7"}},
        {"qr", "qr", {"https://exemple.ci/p/42"}, {"QR-Code:https://exemple.ci/p/42"}},
        {"code128", "code128", {"6001234567899"}, {"CODE-128:6001234567899"}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ModeleEtiquette modele = predefini("predef-a4");
        modele.typeCodeBarres = QString::fromUtf8(c.type);
        std::vector<LigneEtiquette> lignes;
        for (const char *code : c.codes)
            lignes.push_back({produit({.libelle = "Produit", .codebarre = QString::fromUtf8(code)}), 1});
        const QStringList images =
            outils_pdf::rendre(generer(modele, lignes), QStringLiteral("etiquettes-codes-%1").arg(c.nom), 300);
        // The codes of a case share one sheet, so a single image holds them all.
        ASSERT_EQ(images.size(), 1);
        QStringList attendus;
        for (const char *lu : c.lus)
            attendus << QString::fromUtf8(lu);
        // Compared without order, as the position of a code on the sheet is not what is tested
        // here.
        EXPECT_THAT(outils_pdf::decoder(images.front()), UnorderedElementsAreArray(attendus));
    }
}

TEST(EtiquettePdf, lesLignesDuModeleApparaissentSousLeursConditions)
{
    ModeleEtiquette modele = predefini("predef-rouleau58");
    modele.afficherFamille = true;
    modele.afficherUnite = true;
    modele.afficherDate = true;
    // Blanks around this text, and around the bar code below, check that both still read back as
    // expected.
    modele.texteLibre = QStringLiteral("  PROMO  ");
    const ProduitLocal riz = produit({.libelle = "Riz parfume 5 kg",
                                      .codebarre = QStringLiteral(" 6001234567899 "),
                                      .prixVenteMineur = 1234500,
                                      .familleUuid = QStringLiteral("fam-1"),
                                      .unite = QStringLiteral("sac")});
    // Knows a single family: the name can reach the label only if the product's own family
    // identifier is passed to the lookup.
    const auto cereales = [](const QString &uuid) -> std::optional<FamilleLocale> {
        if (uuid != QStringLiteral("fam-1"))
            return std::nullopt;
        return FamilleLocale({.uuid = uuid, .nom = QStringLiteral("Cereales"), .statut = QStringLiteral("ac")});
    };
    const std::string texte =
        textesParPage(generer(modele, {{riz, 1}}, IdentiteDoc{.nom = QStringLiteral("Boutique Awa")}, cereales))
            .join(u'\n')
            .toStdString();
    // Top to bottom, as the text reads line after line.
    size_t depuis = 0;
    for (const char *ligne : {"Boutique Awa", "Riz parfume 5 kg", "Cereales - sac", "1 234 500 FCFA", "6001234567899",
                              "PROMO", "05/03/2026"}) {
        // The search starts after the previous match, so a line found out of order counts as
        // missing. When one is missing the position stays put, and the following lines are still
        // checked from there.
        const size_t trouve = texte.find(ligne, depuis);
        EXPECT_NE(trouve, std::string::npos) << ligne << " after position " << depuis << " in: " << texte;
        if (trouve != std::string::npos)
            depuis = trouve + std::strlen(ligne);
    }
}

TEST(EtiquettePdf, lesLignesFacultativesManquentQuandRienNeLesRemplit)
{
    const auto sansNom = [](const QString &uuid) -> std::optional<FamilleLocale> {
        return FamilleLocale({.uuid = uuid, .nom = QString(), .statut = QStringLiteral("ac")});
    };
    const auto epicerie = [](const QString &uuid) -> std::optional<FamilleLocale> {
        return FamilleLocale({.uuid = uuid, .nom = QStringLiteral("Epicerie"), .statut = QStringLiteral("ac")});
    };
    // The other two models are copied from this one and differ by their flags alone, so a missing
    // line can be put down to its flag.
    ModeleEtiquette tout = predefini("predef-rouleau58");
    tout.afficherFamille = true;
    tout.afficherUnite = true;
    ModeleEtiquette sansFamilleNiUnite = tout;
    sansFamilleNiUnite.afficherFamille = false;
    sansFamilleNiUnite.afficherUnite = false;
    ModeleEtiquette sansSociete = tout;
    sansSociete.afficherSociete = false;
    const IdentiteDoc awa{.nom = QStringLiteral("Boutique Awa")};
    // Each optional line is taken away for one reason at a time: its flag, an empty name, no
    // lookup, an empty unit or no company. Where family and unit share a line, "- kg" and
    // "Epicerie -" must not appear, so the dash needs both sides present.
    const struct
    {
        const char *nom;
        ModeleEtiquette modele;
        ProduitEssai produit;
        std::optional<IdentiteDoc> identite;
        EtiquettePdf::Familles familles;
        std::vector<const char *> presents;
        std::vector<const char *> absents;
    } cas[] = {
        {"flags off", sansFamilleNiUnite, {"Sucre", std::nullopt, 500, QStringLiteral("f"), QStringLiteral("kg")}, awa,
         epicerie, {"Sucre", "500 FCFA", "Boutique Awa"}, {"Epicerie", "kg"}},
        {"family without name", tout, {"Sucre", std::nullopt, 500, QStringLiteral("f"), QStringLiteral("kg")}, awa,
         sansNom, {"kg"}, {"- kg"}},
        {"no lookup", tout, {"Sucre", std::nullopt, 500, QStringLiteral("f"), QStringLiteral("kg")}, awa, {}, {"kg"},
         {"Epicerie"}},
        {"no unit", tout, {"Sucre", std::nullopt, 500, QStringLiteral("f"), QString()}, awa, epicerie, {"Epicerie"},
         {"Epicerie -"}},
        {"no identity", tout, {"Sucre"}, std::nullopt, {}, {"Sucre"}, {"Boutique"}},
        {"company not shown", sansSociete, {"Sucre"}, awa, {}, {"Sucre"}, {"Boutique"}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const QByteArray pdf = generer(c.modele, {{produit(c.produit), 1}}, c.identite, c.familles);
        const std::string texte = textesParPage(pdf).join(u'\n').toStdString();
        for (const char *present : c.presents)
            EXPECT_THAT(texte, HasSubstr(present));
        for (const char *absent : c.absents)
            EXPECT_THAT(texte, Not(HasSubstr(absent)));
    }
}

// The number does not depend on the bars: a model may show either alone.
TEST(EtiquettePdf, leNumeroEtLesBarresSeMontrentChacunSousSaCondition)
{
    // Number without bars; the predefined small model used below is the opposite case, bars
    // without number. A code made only of blanks counts as no code, just like a null one.
    ModeleEtiquette numeroSeul = predefini("predef-rayon");
    numeroSeul.afficherCodeBarres = false;
    const struct
    {
        const char *nom;
        ModeleEtiquette modele;
        std::optional<QString> codebarre;
        bool numeroLu;
        std::vector<const char *> decodes;
    } cas[] = {
        {"numero-seul", numeroSeul, QStringLiteral("ABC-12345"), true, {}},
        {"barres-seules", predefini("predef-petite"), QStringLiteral("ABC-12345"), false, {"CODE-128:ABC-12345"}},
        {"les-deux", predefini("predef-rayon"), QStringLiteral("ABC-12345"), true, {"CODE-128:ABC-12345"}},
        {"sans-code", predefini("predef-rayon"), QStringLiteral("  "), false, {}},
        {"code-nul", predefini("predef-rayon"), std::nullopt, false, {}},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const QByteArray pdf = generer(c.modele, {{produit({.libelle = "Sel", .codebarre = c.codebarre}), 1}});
        const std::string texte = textesParPage(pdf).join(u'\n').toStdString();
        EXPECT_THAT(texte, HasSubstr("Sel"));
        EXPECT_THAT(texte, HasSubstr("3 500 FCFA"));
        // Compared as two booleans, so a number that should be absent fails as well as one that
        // should be there.
        EXPECT_EQ(texte.find("ABC-12345") != std::string::npos, c.numeroLu) << texte;
        const QStringList images = outils_pdf::rendre(pdf, QStringLiteral("etiquette-%1").arg(c.nom), 300);
        ASSERT_EQ(images.size(), 1);
        QStringList decodes;
        for (const char *lu : c.decodes)
            decodes << QString::fromUtf8(lu);
        // An empty expected list is checked too: nothing may decode when the bars are hidden or
        // the code is blank.
        EXPECT_EQ(outils_pdf::decoder(images.front()), decodes);
    }
}

TEST(EtiquettePdf, unNomTropLongEstCoupeApresDeuxLignes)
{
    const char *mots[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India",
                          "Juliett", "Kilo", "Lima", "Mike", "November", "Oscar", "Papa"};
    QStringList nom;
    for (const char *mot : mots)
        nom << QString::fromUtf8(mot);
    const std::string libelle = nom.join(u' ').toStdString();
    ModeleEtiquette modele = predefini("predef-rayon");
    // With price, bars and number off, and no company passed, the name is the only text left to
    // count lines in.
    modele.afficherPrix = modele.afficherCodeBarres = modele.afficherNumero = false;
    const QByteArray pdf = generer(modele, {{produit({libelle.c_str()}), 1}});
    outils_pdf::rendre(pdf, QStringLiteral("etiquette-nom-long"), 300);

    QStringList lignes;
    // The raw text is split here because textesParPage() folds line breaks into blanks and would
    // hide where the name wraps. Blank pieces, such as one holding only the closing form feed, are
    // skipped.
    for (const QString &ligne : outils_pdf::texte(pdf).split(u'\n')) {
        if (!ligne.trimmed().isEmpty())
            lignes << simple(ligne);
    }
    ASSERT_EQ(lignes.size(), 2) << lignes.join(u'|').toStdString();
    EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("Alpha Bravo"))) << lignes[0].toStdString();
    // The two lines joined must be a prefix of the full name: no word is lost or repeated at the
    // wrap, and nothing is added where the text is cut. The check on the last word then proves
    // that a cut took place.
    EXPECT_TRUE(nom.join(u' ').startsWith(lignes.join(u' '))) << lignes.join(u'|').toStdString();
    EXPECT_THAT(lignes.join(u' ').toStdString(), Not(HasSubstr("Papa")));
}

// Too much to show on a small label: the column is shrunk inside the margins,
// not spilled over the neighbouring cells or cut at the page's edge.
TEST(EtiquettePdf, desLignesTropHautesSontReduitesDansLEtiquette)
{
    // A 20 by 12 mm label with very large type and every extra line on, far more than its height
    // can hold.
    ModeleEtiquette petite;
    petite.largeurMm = 20;
    petite.hauteurMm = 12;
    petite.afficherFamille = petite.afficherUnite = petite.afficherDate = true;
    petite.texteLibre = QStringLiteral("PROMO");
    petite.tailleNom = 20;
    petite.taillePrix = 40;
    // The same content on a sheet: cell sizes now come from the grid, so the expected box asks the
    // model for them.
    ModeleEtiquette grille = petite;
    grille.mode = QStringLiteral("planche");
    grille.colonnes = 10;
    grille.lignes = 20;
    grille.margeMm = 6;
    const ProduitLocal riz = produit({.libelle = "Riz parfume du delta",
                                      .codebarre = QStringLiteral("6001234567899"),
                                      .prixVenteMineur = 12500,
                                      .unite = QStringLiteral("sac")});
    constexpr int dpi = 200;
    const struct
    {
        const char *nom;
        ModeleEtiquette modele;
        // For the roll, 20 by 12 mm less 2 mm on each side leaves 16 by 8. On the sheet the 6 mm
        // page margin comes first, so the box starts at 8 mm.
        QRect interieur; // the box less its 2 mm margins
    } cas[] = {
        {"rouleau", petite, QRect(px(2, dpi), px(2, dpi), px(16, dpi), px(8, dpi))},
        {"planche", grille,
         QRect(px(6 + 2, dpi), px(6 + 2, dpi), px(grille.largeurEtiquetteMm() - 4, dpi),
               px(grille.hauteurEtiquetteMm() - 4, dpi))},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Checked first, because an invalid model would make the generation throw and hide what is
        // tested here.
        ASSERT_EQ(c.modele.erreur(), std::nullopt);
        const QByteArray pdf = generer(c.modele, {{riz, 1}});
        const std::string texte = textesParPage(pdf).join(u'\n').toStdString();
        // Price and date must still be in the text: the column has to shrink without dropping
        // these lines.
        EXPECT_THAT(texte, HasSubstr("12 500 FCFA"));
        EXPECT_THAT(texte, HasSubstr("05/03/2026"));
        const QStringList images = outils_pdf::rendre(pdf, QStringLiteral("etiquette-reduite-%1").arg(c.nom), dpi);
        ASSERT_EQ(images.size(), 1);
        const QRect lue = zoneSombre(images.front());
        ASSERT_FALSE(lue.isEmpty());
        // One pixel of slack on each side allows for rounding in px() and in the render.
        EXPECT_TRUE(c.interieur.adjusted(-1, -1, 1, 1).contains(lue)) << "drawn at " << lue.x() << ',' << lue.y()
                                                                       << ' ' << lue.width() << 'x' << lue.height();
        // Shrunk to the height it has, not further.
        EXPECT_GT(lue.height(), c.interieur.height() * 3 / 4) << lue.height();
    }
}

TEST(EtiquettePdf, lAlignementPlaceLesLignes)
{
    enum class Cote { gauche, centre, droite };
    constexpr int dpi = 150;
    const struct
    {
        const char *nom;
        const char *alignement;
        Cote cote;
    } cas[] = {
        {"gauche", "gauche", Cote::gauche},
        {"droite", "droite", Cote::droite},
        {"centre", "centre", Cote::centre},
        {"autre", "Gauche", Cote::centre}, // any other value centres
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        ModeleEtiquette modele = predefini("predef-rayon");
        // Leaves the name alone on the label, so the dark zone is the word itself and its place
        // shows the alignment.
        modele.afficherPrix = modele.afficherCodeBarres = modele.afficherNumero = false;
        modele.alignement = QString::fromUtf8(c.alignement);
        const QStringList images = outils_pdf::rendre(generer(modele, {{produit({"Sel"}), 1}}),
                                                      QStringLiteral("etiquette-%1").arg(c.nom), dpi);
        ASSERT_EQ(images.size(), 1);
        const QRect lue = zoneSombre(images.front());
        ASSERT_FALSE(lue.isEmpty());
        // The label is 50 mm wide with 2 mm margins: the word starts at 2 mm, ends at 48 mm or is
        // centred on 25 mm, which at 150 dpi means pixels 12, 283 and 148. Three pixels, about
        // half a millimetre, cover the blank that glyphs keep at their sides.
        switch (c.cote) {
        case Cote::gauche:
            EXPECT_NEAR(lue.left(), px(2, dpi), 3);
            break;
        case Cote::droite:
            EXPECT_NEAR(lue.right(), px(48, dpi), 3);
            break;
        case Cote::centre:
            EXPECT_NEAR(lue.center().x(), px(25, dpi), 3);
            break;
        }
    }
}

} // namespace
