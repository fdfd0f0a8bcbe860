#include "caisse/ligne_panier.h"

#include <algorithm>

qint64 LignePanier::totalMineur() const
{
    const qint64 brut = (quantiteMilli() * prixMineur() + 500) / 1000;
    return std::max<qint64>(brut - remiseMineur(), 0);
}

void PrintTo(const LignePanier &ligne, std::ostream *flux)
{
    *flux << "LignePanier(" << ligne.uuid().toStdString() << ", " << ligne.produitUuid().toStdString() << ", "
          << ligne.libelle().toStdString() << ", q=" << ligne.quantiteMilli() << ", prix=" << ligne.prixMineur()
          << ", remise=" << ligne.remiseMineur() << ", tva=" << ligne.tvaBp() << ", offerte=" << ligne.offerte()
          << ", promotion=" << ligne.promotionUuid().value_or(QStringLiteral("-")).toStdString() << ')';
}
