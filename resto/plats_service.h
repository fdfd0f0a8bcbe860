#pragma once

#include "data/app_database.h"
#include "data/resto/resto_compositions_remplacement.h"
#include "gestion/service_local.h"
#include "resto/composition.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RequeteSurveillee;

// The compositions of dishes and menus. Saving replaces a product's whole
// composition and recomputes its purchase prices from its components', in
// one transaction with its undo snapshot and outbox operation; every check
// comes first, from rows read before it. Nothing is kept between calls.
class PlatsService : public ServiceLocal
{
public:
    PlatsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    // "Plat" and "Menu".
    static bool estCompose(const QString &typeProduit);

    // The active products of that type by label, with their row counts;
    // again after every change to the products or the compositions.
    std::unique_ptr<RequeteSurveillee> observer(const QString &typeProduit,
                                                std::function<void(const std::vector<ProduitCompose> &)> ecouteur);
    // What may enter the product's composition, by label: active, not the
    // product itself; ingredients for a dish, anything but a menu for a menu.
    std::vector<ProduitLocal> composantsPossibles(const ProduitLocal &produit);
    std::optional<DetailComposition> detail(const QString &produitUuid);

    // A component already there keeps its row's uuid from one save to the next.
    void enregistrer(const QString &produitUuid, const std::vector<LigneComposition> &lignes);
    // Queues nothing when there is nothing to empty; the prices stay.
    void vider(const QString &produitUuid);

private:
    // The dish or menu, else "introuvable" or "produit_non_compose".
    ProduitLocal _parent(const QString &produitUuid);
    std::vector<CompositionLocale> _lignesDe(const QString &produitUuid);
    // The rows to write and the purchase prices they add up, each line
    // checked in turn.
    struct Enfants
    {
        std::vector<RestoCompositionsRemplacement::Enfant> lignes;
        std::vector<std::pair<qint64, qint64>> achats;
        std::vector<std::pair<qint64, qint64>> achatsHt;
    };
    Enfants _enfants(const ProduitLocal &parent, const std::vector<LigneComposition> &lignes);
};
