/*
 * Pins down the small display helpers of the online screens: the colour given to a status, the
 * passing message and the chip. Colours are compared as exact values, and looks are read back from
 * the style sheet text. The message needs a visible window and a wait, while the other helpers are
 * checked directly on what they return or build.
 */
#include "ui/commun/fonctions_en_ligne.h"

#include "tests/support/attendre_que.h"

#include <QLabel>

#include <gtest/gtest.h>

TEST(FonctionsEnLigne, chaqueStatutASaCouleur)
{
    struct Cas
    {
        // Alpha comes first, so the leading FF means fully opaque; rgba() returns the same layout.
        QRgb couleur;
        std::vector<const char *> statuts;
    };
    const Cas cas[] = {
        {0xFF12A150, {"accepte", "valide", "recu", "active", "rentable"}},
        {0xFFDC3545, {"refuse", "annule", "epuisee", "deficitaire", "depasse"}},
        {0xFFE08A00, {"soumis", "en_etude", "a_modifier", "envoye", "a_surveiller", "risque_perte", "alerte"}},
        // Exact words only: a near miss or another case is grey.
        {0xFF6C757D, {"brouillon", "en_attente_envoi", "", "Valide", "refusee", " recu"}},
    };
    for (const Cas &c : cas)
        for (const char *statut : c.statuts) {
            SCOPED_TRACE(statut);
            EXPECT_EQ(couleurStatut(QString::fromLatin1(statut)).rgba(), c.couleur);
        }
}

TEST(FonctionsEnLigne, unMessageEnLigneEstRougeSeulementPourUneErreur)
{
    QWidget fenetre;
    fenetre.resize(800, 600);
    fenetre.show();
    // Both messages go to the same window, so the first may still be there when the second is
    // looked for. The role property tells them apart, since their text is the same.
    for (const bool erreur : {false, true}) {
        SCOPED_TRACE(erreur);
        infoEnLigne(&fenetre, QStringLiteral("Transfert envoyé."), erreur);
        const QLabel *snack = nullptr;
        ASSERT_TRUE(attendreQue(
            [&] {
                for (const QLabel *label : fenetre.findChildren<QLabel *>(QStringLiteral("snack")))
                    if (label->isVisible() && label->property("role").toString() == (erreur ? "erreur" : "texte"))
                        snack = label;
                return snack != nullptr;
            },
            "le message"));
        EXPECT_EQ(snack->text(), QStringLiteral("Transfert envoyé."));
    }
}

TEST(FonctionsEnLigne, laPastilleEnLigneTeinteSonFondASaCouleur)
{
    const Pastille pastille(QStringLiteral("Reçu"), couleurStatut(QStringLiteral("recu")), allureEnLigne);
    EXPECT_EQ(pastille.text(), QStringLiteral("Reçu"));
    const QString style = pastille.styleSheet();
    EXPECT_TRUE(style.contains(QStringLiteral("color: #12a150"))) << style.toStdString();
    // The chip's own colour, #12a150, written in decimal (0x12 = 18, 0xa1 = 161, 0x50 = 80) and
    // made mostly transparent for the background.
    EXPECT_TRUE(style.contains(QStringLiteral("rgba(18, 161, 80, 0.14)"))) << style.toStdString();
    EXPECT_TRUE(style.contains(QStringLiteral("border-radius: 12px"))) << style.toStdString();
    EXPECT_TRUE(style.contains(QStringLiteral("font-weight: 700"))) << style.toStdString();

    // The documents' chips keep their own look.
    const QString document = Pastille(QStringLiteral("payee")).styleSheet();
    EXPECT_TRUE(document.contains(QStringLiteral(", 0.13)"))) << document.toStdString();
    EXPECT_TRUE(document.contains(QStringLiteral("border-radius: 10px"))) << document.toStdString();
}
