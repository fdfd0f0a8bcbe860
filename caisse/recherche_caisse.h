#pragma once

#include "data/app_database.h"
#include "caisse/reduction_vente.h"
#include "caisse/ticket_vente.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RequeteSurveillee;

// What the till looks up and reads only: the products to sell, by words or
// by barcode, the sales made with their receipts and reductions, and the
// sale contexts to choose from.
class RechercheCaisse
{
public:
    explicit RechercheCaisse(AppDatabase &db);

    // Active products whose label or barcode holds each word of the text (the
    // runs between white space), in any order, by label; a "%" or "_" typed
    // is a wildcard, and only ASCII letters match in either case. Every active
    // product for a blank text.
    std::vector<ProduitLocal> rechercher(const QString &texte, int limite = 50);
    // The active product carrying exactly that barcode, spaces around it
    // aside; of two, the first stored.
    std::optional<ProduitLocal> parCodeBarres(const QString &code);
    // Refuses "vente_inconnue" when no sale has this uuid.
    TicketVente ticket(const QString &venteUuid);
    // The promotions' reductions of the sale, then its global discount.
    std::vector<ReductionVente> reductionsDeVente(const QString &venteUuid);
    // The 60 latest sales of the workstation, newest first, live.
    std::unique_ptr<RequeteSurveillee>
    observerDernieresVentes(std::function<void(const std::vector<VenteLocale> &)> ecouteur);
    // By label.
    std::vector<ContexteVenteLocal> contextesActifs();

private:
    AppDatabase &_db;
};
