#include "ui/commun/icones_paiement.h"

#include "socle/widgets/icones.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using icones_paiement::Forme;

TEST(IconesPaiement, ChaqueCodeMontreLeDessinDeSonMoyen)
{
    const QColor couleur(Qt::black);
    const QImage carte = icones_paiement::dessin(Forme::carteBancaire, 24, couleur).toImage();
    const QImage mobile = icones_paiement::dessin(Forme::mobile, 24, couleur).toImage();
    struct Cas
    {
        const char *code;
        QImage attendue;
    };
    const Cas cas[] = {
        {"especes", icones::dessin(icones::Forme::paiements, 24, couleur).toImage()},
        {"credit", icones_paiement::dessin(Forme::portefeuille, 24, couleur).toImage()},
        {"carte", carte},
        {"carte_bancaire", carte},
        // The code a means named "Carte bancaire" is given on this device.
        {"carte-bancaire", carte},
        {"orange-money", mobile},
        // Only the exact card codes: a longer one is another means.
        {"carte-bancaire-tpe", mobile},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(icones_paiement::dessinDuMoyen(QString::fromLatin1(c.code), 24, couleur).toImage(), c.attendue);
    }
}

} // namespace
