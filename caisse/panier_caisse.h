#pragma once

#include "data/app_database.h"
#include "caisse/ligne_panier.h"

#include <optional>
#include <vector>

class ContexteCaisse;
class StockCaisse;

// The current basket, kept in the database so that it survives a restart
// and every screen reads it again: its lines as stored, at their catalogue
// prices, with the global discount, the context and the client chosen.
class PanierCaisse
{
public:
    PanierCaisse(ContexteCaisse &contexte, StockCaisse &stock);

    // One unit more of an active product: its line's quantity grows, or a
    // new line goes to the end of the basket with the product's label,
    // barcode, catalogue price and VAT rate of now.
    void ajouter(const QString &produitUuid);
    // Below 1 the line goes. Only a rise checks the stock.
    void changerQuantite(const QString &ligneUuid, qint64 quantiteMilli);
    // Neither of these two needs the session nor a right.
    void retirerLigne(const QString &ligneUuid);
    // Every line, the global discount back to 0, no context, no client.
    void vider();
    // None for no choice.
    std::optional<QString> contexte();
    std::optional<QString> client();
    void definirContexte(const std::optional<QString> &uuid);
    void definirClient(const std::optional<QString> &uuid);
    // No context, no client.
    void reinitialiserChoix();

    // The global discount as stored; 0 when absent or not a number.
    qint64 remiseGlobale();
    void ecrireRemiseGlobale(qint64 remiseMineur);

    // The stored lines in basket order, at their catalogue prices.
    std::vector<LignePanier> lignesStockees();

private:
    std::optional<PanierLigneLocale> _ligneDuProduit(const QString &produitUuid);

    ContexteCaisse &_contexte;
    AppDatabase &_db;
    StockCaisse &_stock;
};
