#pragma once

#include "data/app_database.h"
#include "resto/motif_choisi.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CaisseService;
class ContexteLocal;
class LecturesResto;
class RequeteSurveillee;

// The lines of an order: a product added, its portions changed, a line
// removed or cancelled, a dish served. The till is used only for its stock
// check.
class LignesResto
{
public:
    LignesResto(const ContexteLocal &contexte, const LecturesResto &lectures, CaisseService &caisse);

    // Opens the order under the uuid given (a new one when none) at its first
    // product; a product already on an unsent line in progress joins it.
    // Gives the order's uuid.
    QString ajouterProduit(const std::optional<QString> &commandeUuid, const QString &produitUuid,
                           const std::optional<QString> &tableUuid);
    // Whole portions, 1 to 9999, on a line not sent yet; only a rise checks
    // the stock.
    void changerQuantite(const QString &ligneUuid, qint64 quantite);
    // A line not sent goes; a sent one stays cancelled with its reason. The
    // order's only line takes the order with it.
    void supprimer(const QString &ligneUuid, const MotifChoisi &motif);
    void marquerServie(const QString &ligneUuid);

    // By kitchen batch (unsent first), then uuid.
    std::unique_ptr<RequeteSurveillee> observer(const QString &commandeUuid,
                                                std::function<void(const std::vector<CommandeRestoLigneLocale> &)> ecouteur);

private:
    // The order's unsent line in progress of the product, and the portions
    // of the product its lines in progress hold with the one to add.
    struct Jointure
    {
        std::optional<CommandeRestoLigneLocale> ligne;
        qint64 portions = 1;
    };
    Jointure _jointure(const QString &commandeUuid, const QString &produitUuid) const;
    void _ajouterUnePortion(const QString &commandeUuid, const CommandeRestoLigneLocale &ligne);
    // The table a new order opens on, once it may.
    TableRestoLocale _tableAOuvrir(const QString &tableUuid) const;
    // The new line, and the order with it when it is the first.
    void _ouvrirLigne(const QString &commandeUuid, const QString &produitUuid, qint64 prix, bool nouvelle,
                      const std::optional<TableRestoLocale> &table);
    qint64 _prixDeVente(const ProduitLocal &produit) const;
    // The till's check; its refusal comes back as the restaurant's own, with
    // the same code and message.
    void _verifierStock(const QString &produitUuid, qint64 quantiteMilli) const;

    const ContexteLocal &_contexte;
    const LecturesResto &_lectures;
    CaisseService &_caisse;
    AppDatabase &_db;
};
