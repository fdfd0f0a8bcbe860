#pragma once

#include "tests/ui/resto/ecran_reservations.h"

#include "data/tables/produits.h"
#include "data/tables/resto_preparations.h"

#include <QStringList>

class QComboBox;

// The preparation pages in a signed-in session counting in XOF, holding
// only the rights given: the dish "Tiep" composed of rice (kg, 250 a
// portion) and fish (200), the menu "Menu midi" composed of rice (500), and
// the batches a test writes as the pull would.
class EcranPreparations : public EcranReservations
{
public:
    static const QStringList tousLesDroits;

    explicit EcranPreparations(const QStringList &droits = tousLesDroits);

    void produit(const char *uuid, const char *libelle, ProduitsLocauxCompanion autres = {});
    void preparation(const char *uuid, const char *creeLe, PreparationsLocalesCompanion autres = {});
    void ligne(const char *uuid, const char *preparationUuid, const char *produitUuid, qint64 unitaire,
               std::optional<qint64> totale = std::nullopt);
    std::optional<PreparationLocale> stockee(const char *uuid);
    qint64 stock(const char *produitUuid);

    QComboBox *choixPlat() const;
    // The buttons of the detail's action row, in order.
    QStringList actions() const;
};
