/*
 * Works out the price of one basket line from its raw fields, and prints those fields on one line.
 */
#include "caisse/ligne_panier.h"

#include "domain/calcul_monnaie.h"

#include <algorithm>

qint64 LignePanier::totalMineur() const
{
    const QString quoi = QStringLiteral("le total de la ligne");
    const qint64 brut = CalculMonnaie::montantLigne(quantiteMilli(), prixMineur(), quoi);
    // For 1500 thousandths at 333, the 499.5 becomes 500; a discount of 600 would leave -100,
    // which is brought back to 0.
    return std::max<qint64>(CalculMonnaie::difference(brut, remiseMineur(), quoi), 0);
}

void PrintTo(const LignePanier &ligne, std::ostream *flux)
{
    *flux << "LignePanier(" << ligne.uuid().toStdString() << ", " << ligne.produitUuid().toStdString() << ", "
          << ligne.libelle().toStdString() << ", q=" << ligne.quantiteMilli() << ", prix=" << ligne.prixMineur()
          << ", remise=" << ligne.remiseMineur() << ", tva=" << ligne.tvaBp() << ", offerte=" << ligne.offerte()
          << ", promotion=" << ligne.promotionUuid().value_or(QStringLiteral("-")).toStdString() << ')';
}
