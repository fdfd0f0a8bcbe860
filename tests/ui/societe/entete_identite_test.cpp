/*
 * Checks the header widget that shows a company's identity: an optional logo, the name, then one
 * line per contact detail. Tests build an EnteteIdentite from an IdentiteDoc, look up its labels
 * by object name, and compare text, order, font and colour. The shared identite has no logo; tests
 * that need one copy it first and set the logo on the copy. The last test calls definir on a live
 * widget to prove that old lines do not linger.
 */
#include "ui/commun/entete_identite.h"
#include "tests/support/image_essai.h"
#include "tests/support/impression.h"

#include <QLabel>

#include <gmock/gmock.h>

namespace {

// Polishes the label before handing it over: these widgets are not shown, and Qt applies style
// sheet fonts and colours at polish time, so sizes read earlier could be the defaults.
QLabel *nom(const EnteteIdentite &entete)
{
    auto *label = entete.findChild<QLabel *>(QStringLiteral("nomIdentite"));
    label->ensurePolished();
    return label;
}

QStringList coordonnees(const EnteteIdentite &entete)
{
    QStringList textes;
    for (QLabel *ligne : entete.findChildren<QLabel *>(QStringLiteral("coordonnee")))
        textes.append(ligne->text());
    return textes;
}

// piedTicket and auteur are filled on purpose: the first test expects four grey lines, and neither
// value is among them.
const IdentiteDoc identite{.nom = "Boutique Awa",
                           .magasin = "Plateau",
                           .adresse = "Rue 12",
                           .telephone = "0102",
                           .email = "contact@awa.ci",
                           .piedTicket = "Merci",
                           .auteur = "Awa"};

} // namespace

TEST(EnteteIdentite, sansLogoLeNomEnGrandPuisLesCoordonneesEnGris)
{
    EnteteIdentite entete(identite);

    EXPECT_EQ(entete.findChild<QLabel *>(QStringLiteral("logo")), nullptr);
    QLabel *titre = nom(entete);
    EXPECT_EQ(titre->text(), QStringLiteral("Boutique Awa"));
    EXPECT_EQ(titre->textFormat(), Qt::PlainText);
    EXPECT_EQ(titre->alignment(), Qt::AlignCenter);
    EXPECT_EQ(titre->font().pixelSize(), 20);
    EXPECT_EQ(titre->font().weight(), QFont::Bold);
    EXPECT_EQ(titre->palette().color(QPalette::WindowText), QColor(0xFF1E3C72));
    EXPECT_EQ(coordonnees(entete), QStringList({"Plateau", "Rue 12", "Tél : 0102", "contact@awa.ci"}));
    for (QLabel *ligne : entete.findChildren<QLabel *>(QStringLiteral("coordonnee"))) {
        ligne->ensurePolished();
        EXPECT_EQ(ligne->font().pixelSize(), 12);
        EXPECT_EQ(ligne->palette().color(QPalette::WindowText), QColor(0xFF6C757D));
        EXPECT_EQ(ligne->alignment(), Qt::AlignCenter);
    }
}

TEST(EnteteIdentite, leLogoHautDe56PixelsEtLeNomPlusPetit)
{
    // A copy, because identite is const and shared by the tests.
    IdentiteDoc avecLogo = identite;
    avecLogo.logo = imagePng(200, 100);
    EnteteIdentite entete(avecLogo);

    auto *logo = entete.findChild<QLabel *>(QStringLiteral("logo"));
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->pixmap().height(), 56);
    // The ratio is kept: 200 x 100 brought to a height of 56 gives 56 * 200 / 100 = 112.
    EXPECT_EQ(logo->pixmap().width(), 112);
    EXPECT_EQ(nom(entete)->font().pixelSize(), 15);
}

TEST(EnteteIdentite, unLogoIndecodableNeMontreRien)
{
    IdentiteDoc avecLogo = identite;
    // Starts like a PNG but holds no image, so decoding has to fail; the header then falls back to
    // name and details without an empty logo label.
    avecLogo.logo = QByteArray("\x89PNG\r\n\x1a\nrien d'autre");
    EnteteIdentite entete(avecLogo);

    EXPECT_EQ(entete.findChild<QLabel *>(QStringLiteral("logo")), nullptr);
    EXPECT_EQ(nom(entete)->text(), QStringLiteral("Boutique Awa"));
    EXPECT_EQ(coordonnees(entete).size(), 4);
}

TEST(EnteteIdentite, uneAutreIdentiteRemplaceToutesLesLignes)
{
    IdentiteDoc avecLogo = identite;
    avecLogo.logo = imagePng(10, 10);
    EnteteIdentite entete(avecLogo);

    // The fields left out and the empty telephone must produce no line, so one contact line
    // remains of the former four, and the name returns to its size without a logo, 20 pixels.
    entete.definir({.nom = "Awa Market", .telephone = "", .email = "vente@awa.ci"});

    EXPECT_EQ(entete.findChild<QLabel *>(QStringLiteral("logo")), nullptr);
    EXPECT_EQ(entete.findChildren<QLabel *>(QStringLiteral("nomIdentite")).size(), 1);
    EXPECT_EQ(nom(entete)->text(), QStringLiteral("Awa Market"));
    EXPECT_EQ(nom(entete)->font().pixelSize(), 20);
    EXPECT_EQ(coordonnees(entete), QStringList({"vente@awa.ci"}));
}
