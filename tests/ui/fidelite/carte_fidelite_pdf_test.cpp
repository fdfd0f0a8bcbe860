/*
 * Builds a loyalty card as a PDF from rows of the local database, then reads the bytes back to
 * check page size, words and their positions, fonts, images and the content of the QR code. The
 * company and client must be written before carte() is called, as it loads them at that moment.
 * Positions are in points measured from the top left, and verifierPlacement applies the same
 * limits to the short and the crowded cards.
 */
#include "tests/ui/fidelite/ecran_fidelite.h"

#include "data/app_database.h"
#include "documents/fichier_prive.h"
#include "ui/fidelite/carte_fidelite_pdf.h"
#include "tests/support/image_essai.h"
#include "tests/support/outils_pdf.h"

#include <gtest/gtest.h>

namespace {

// A point is 1/72 inch and an inch 25.4 mm, so a millimetre is about 2.83 points.
constexpr qreal pointsParMm = 72 / 25.4;
// The frame's inside: the 4 mm margin, then the 1-point border.
constexpr qreal bord = 4 * pointsParMm + 1;

struct EcranCarte : EcranFidelite
{
    // Changes only the fields given: tests that set an address and no name still find "Boutique
    // Awa" on the card.
    void societe(SocietesLocalesCompanion valeurs)
    {
        db().mettreAJour(db().societesLocales(), valeurs, Condition{QStringLiteral("1"), {}});
    }
    ClientLocal lireClient(const char *uuid)
    {
        // value() throws when the client was not written first, which fails the test at the
        // lookup.
        return db().clientsLocaux().trouver(QString::fromUtf8(uuid)).value();
    }
    QByteArray carte(const char *uuid) { return CarteFidelitePdf(lireClient(uuid)).enPdf(db()); }
};

// The words read on the card's one page.
std::vector<outils_pdf::MotPdf> motsDe(const QByteArray &pdf)
{
    // Any other number of pages gives no words at all, so a card that spills over fails the checks
    // on its text.
    const auto pages = outils_pdf::mots(pdf);
    return pages.size() == 1 ? pages.front() : std::vector<outils_pdf::MotPdf>();
}

// Order and repeats are kept, so a test can compare the whole card word for word.
QStringList textes(const std::vector<outils_pdf::MotPdf> &mots)
{
    QStringList resultat;
    for (const auto &mot : mots)
        resultat.append(mot.texte);
    return resultat;
}

// Every word inside the frame and left of the QR code.
void verifierPlacement(const QByteArray &pdf)
{
    const std::vector<QSizeF> pages = outils_pdf::pages(pdf);
    // A fatal assertion only leaves this function, and needs it to return void; the calling test
    // carries on.
    ASSERT_EQ(pages.size(), 1u);
    const QSizeF page = pages.front();
    // Counted back from the right edge: about 243 points, less the frame of about 12.3, then 12
    // and 80, which leaves the words roughly the first 138.
    const qreal gaucheQr = page.width() - bord - 12 - 80;
    for (const auto &mot : motsDe(pdf)) {
        SCOPED_TRACE(mot.texte.toStdString());
        EXPECT_GE(mot.cadre.left(), bord);
        EXPECT_GE(mot.cadre.top(), bord);
        EXPECT_LE(mot.cadre.bottom(), page.height() - bord);
        EXPECT_LE(mot.cadre.right(), gaucheQr);
    }
}

// The QR code read back; the card left for a person to look at.
QStringList decoder(const QByteArray &pdf, const QString &nom)
{
    // Only the decoded text is checked; the rendering takes the name given, so each caller passes
    // a different one.
    outils_pdf::rendre(pdf, nom);
    return outils_pdf::decoderPdf(pdf);
}

TEST(CarteFidelitePdf, UnePageALaTailleDUneCarteBancaire)
{
    EcranCarte ecran;
    ecran.client("c-1", "Awa Kone", QStringLiteral("AB12"));
    const std::vector<QSizeF> pages = outils_pdf::pages(ecran.carte("c-1"));
    ASSERT_EQ(pages.size(), 1u);
    // Qt's PDF writer gives whole points.
    EXPECT_NEAR(pages[0].width(), 85.6 * pointsParMm, 1);
    // 54 mm is about 153.07 points, so a whole number of points falls within the tolerance of 1.
    EXPECT_NEAR(pages[0].height(), 54 * pointsParMm, 1);

    // The layout itself is not rounded to points, so it is held to a hundredth of a millimetre.
    const QPageLayout &format = CarteFidelitePdf::_formatCarte();
    EXPECT_NEAR(format.fullRect(QPageLayout::Millimeter).width(), 85.6, 0.01);
    EXPECT_NEAR(format.fullRect(QPageLayout::Millimeter).height(), 54, 0.01);
    EXPECT_EQ(format.margins(QPageLayout::Millimeter), QMarginsF(4, 4, 4, 4));
}

TEST(CarteFidelitePdf, LaSocieteLeClientEtLeQrDuCode)
{
    EcranCarte ecran;
    ecran.societe({.adresse = QStringLiteral("Cocody Riviera"), .telephone = QStringLiteral("0102030405"),
                   .email = QStringLiteral("awa@boutique.ci")});
    ecran.client("c-1", "Awa Kone", QStringLiteral("AB12"));
    const QByteArray pdf = ecran.carte("c-1");

    const QString texte = outils_pdf::texte(pdf);
    for (const char *attendu : {"Boutique Awa", "Cocody Riviera", "Tél : 0102030405", "awa@boutique.ci",
                                "CARTE DE FIDÉLITÉ", "Awa Kone", "AB12"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
    const QStringList polices = outils_pdf::polices(pdf);
    // Exactly one font of each weight: the card uses both bold and regular, and neither falls back
    // to another family.
    EXPECT_TRUE(polices.filter(QStringLiteral("Roboto-Bold")).size() == 1) << polices.join(u',').toStdString();
    EXPECT_TRUE(polices.filter(QStringLiteral("Roboto-Regular")).size() == 1) << polices.join(u',').toStdString();

    // Name, then code, at the bottom of the column; the company at its top.
    const auto mots = motsDe(pdf);
    // Gives the first match, or an empty rectangle at zero for a missing word. Such a rectangle
    // could pass a comparison below, so the presence of the texts is checked beforehand.
    const auto position = [&](const QString &texte) {
        for (const auto &mot : mots) {
            if (mot.texte == texte)
                return mot.cadre;
        }
        return QRectF();
    };
    EXPECT_LT(position(QStringLiteral("Boutique")).bottom(), position(QStringLiteral("CARTE")).top());
    // "Kone" stands for the client because "Awa" is also in the company's name and would be found
    // there first. Each bottom lies above the next top, so the lines do not overlap either.
    EXPECT_LT(position(QStringLiteral("CARTE")).bottom(), position(QStringLiteral("Kone")).top());
    EXPECT_LT(position(QStringLiteral("Kone")).bottom(), position(QStringLiteral("AB12")).top());
    verifierPlacement(pdf);
    EXPECT_EQ(decoder(pdf, QStringLiteral("carte-fidelite")), QStringList(QStringLiteral("QR-Code:AB12")));
}

// The QR code falls back to the client's identifier so the card can still be scanned.
TEST(CarteFidelitePdf, SansCodeLeQrPorteLUuidEtLaLigneDuCodeResteVide)
{
    EcranCarte ecran;
    ecran.client("3f0c9a1e-7b2d-4c55-9e1a-2b8f6d4c0a17", "Yao Bamba", std::nullopt);
    const QByteArray pdf = ecran.carte("3f0c9a1e-7b2d-4c55-9e1a-2b8f6d4c0a17");
    // The full list is compared, which shows that the identifier is not printed in place of the
    // missing code.
    EXPECT_EQ(textes(motsDe(pdf)), QStringList({QStringLiteral("Boutique"), QStringLiteral("Awa"),
                                                QStringLiteral("CARTE"), QStringLiteral("DE"),
                                                QStringLiteral("FIDÉLITÉ"), QStringLiteral("Yao"),
                                                QStringLiteral("Bamba")}));
    verifierPlacement(pdf);
    EXPECT_EQ(decoder(pdf, QStringLiteral("carte-fidelite-sans-code")),
              QStringList(QStringLiteral("QR-Code:3f0c9a1e-7b2d-4c55-9e1a-2b8f6d4c0a17")));
}

// The client's name and code come before the header: the longer the name, the less of the header
// remains. On one line the logo still fits; on two it is left out.
TEST(CarteFidelitePdf, UnEnTeteTropHautLaisseLaPlaceAuClient)
{
    struct Cas
    {
        const char *nom;
        const char *client;
        // The logo still fits above the client's lines.
        bool logo;
    };
    const Cas cas[] = {
        {"nom court", "Awa Kone", true},
        {"nom sur deux lignes", "Awa Kone Epouse Traore de la Riviera Palmeraie", false},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCarte ecran;
        ecran.societe({.adresse = QStringLiteral("Lot 42, rue des Jardins, Cocody Riviera Palmeraie, Abidjan"),
                       .telephone = QStringLiteral("+225 01 02 03 04 05"),
                       .email = QStringLiteral("contact@boutique-awa.ci"),
                       .logoBase64 = QString::fromLatin1(imagePng(60, 60).toBase64())});
        ecran.client("c-1", c.client, QStringLiteral("AB12"));
        const QByteArray pdf = ecran.carte("c-1");
        const QStringList lus = textes(motsDe(pdf));
        for (const char *attendu : {"CARTE", "Awa", "Kone", "AB12"})
            EXPECT_TRUE(lus.contains(QString::fromUtf8(attendu))) << attendu << "\n" << lus.join(u' ').toStdString();
        // What does not fit goes; the company's name is still there.
        EXPECT_EQ(outils_pdf::resolutionsImages(pdf).size(), c.logo ? 1u : 0u);
        EXPECT_TRUE(lus.contains(QStringLiteral("Boutique"))) << lus.join(u' ').toStdString();
        // "Cocody" is looked for because it occurs only in the address; "Riviera" and "Palmeraie"
        // are also in the long client name. The address is dropped in both cases.
        EXPECT_FALSE(lus.contains(QStringLiteral("Cocody"))) << lus.join(u' ').toStdString();
        verifierPlacement(pdf);
        // The subtraction gives the index of the case, 0 or 1, so the two renderings have
        // different names.
        EXPECT_EQ(decoder(pdf, QStringLiteral("carte-fidelite-chargee-") + QString::number(&c - cas)),
                  QStringList(QStringLiteral("QR-Code:AB12")));
    }
}

// Each run of other characters becomes a single dash: the six of "../../" give one, hence
// "carte--etc.pdf". Accented letters are replaced too, while the underscore stays. The task name
// keeps the code as written.
TEST(CarteFidelitePdf, LeNomDuFichierNeGardeQueLettresChiffresTiretsEtSoulignes)
{
    struct Cas
    {
        const char *nom;
        QString code;
        QString fichier;
        QString tache;
    };
    const Cas cas[] = {
        {"code simple", QStringLiteral("AB12"), QStringLiteral("carte-AB12.pdf"), QStringLiteral("Carte AB12")},
        {"barre et espace", QStringLiteral("AB/12 x"), QStringLiteral("carte-AB-12-x.pdf"),
         QStringLiteral("Carte AB/12 x")},
        {"remontee de dossier", QStringLiteral("../../etc"), QStringLiteral("carte--etc.pdf"),
         QStringLiteral("Carte ../../etc")},
        {"accents", QStringLiteral("CLÉ_9"), QStringLiteral("carte-CL-_9.pdf"), QStringLiteral("Carte CLÉ_9")},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        EcranCarte ecran;
        ecran.client("c-1", "Awa Kone", c.code);
        const CarteFidelitePdf carte(ecran.lireClient("c-1"));
        EXPECT_EQ(carte.nomFichier(), c.fichier);
        EXPECT_EQ(carte.nomTache(), c.tache);
        // The check throws on a name it refuses, so this ties the cleaned name to the rule applied
        // to files.
        EXPECT_NO_THROW(verifierNomFichier(carte.nomFichier()));
    }
}

} // namespace
