/*
 * Reads products, suppliers, orders, delivery notes and their lines from the local database for
 * the stock operations. The plain lookups give an empty optional for an unknown uuid;
 * fournisseurExistant, commandeExistante and blExistant build on them and throw the matching
 * refusal instead, so their callers get a row without testing. Nothing is kept between calls.
 */
#include "stocks/lectures_stock.h"

#include "data/instantane_annulation.h"
#include "stocks/refus_stock.h"

LecturesStock::LecturesStock(AppDatabase &db)
    : _db(db)
{
}

std::optional<ProduitLocal> LecturesStock::produit(const QString &uuid) const
{
    return _db.produitsLocaux().trouver(uuid);
}

LecturesStock::Json LecturesStock::snapProduit(const QString &uuid) const
{
    // An unknown product still gives an entry, built from an empty optional.
    return InstantaneAnnulation::entree(_db.produitsLocaux(), uuid, produit(uuid));
}

std::optional<FournisseurLocal> LecturesStock::fournisseur(const QString &uuid) const
{
    return _db.fournisseursLocaux().trouver(uuid);
}

FournisseurLocal LecturesStock::fournisseurExistant(const QString &uuid) const
{
    auto trouve = fournisseur(uuid);
    if (!trouve)
        throw refusStock(RefusStock::fournisseurIntrouvable);
    // The optional is local and ends here, so its row is moved out and not copied.
    return std::move(*trouve);
}

std::optional<CommandeLocale> LecturesStock::commande(const QString &uuid) const
{
    return _db.commandesLocales().trouver(uuid);
}

CommandeLocale LecturesStock::commandeExistante(const QString &uuid) const
{
    auto trouvee = commande(uuid);
    if (!trouvee)
        throw refusStock(RefusStock::commandeIntrouvable);
    return std::move(*trouvee);
}

std::vector<CommandeDetailLocal> LecturesStock::detailsCommande(const QString &commandeUuid) const
{
    const auto &details = _db.commandeDetailsLocaux();
    // No order is requested, so callers must not rely on one.
    return _db.selectionner(details, {.condition = details.commandeUuid().egal(commandeUuid)});
}

std::optional<BonLivraisonLocal> LecturesStock::bl(const QString &uuid) const
{
    return _db.bonsLivraisonLocaux().trouver(uuid);
}

BonLivraisonLocal LecturesStock::blExistant(const QString &uuid) const
{
    auto bon = bl(uuid);
    if (!bon)
        throw refusStock(RefusStock::blIntrouvable);
    return std::move(*bon);
}

std::vector<AchatLocal> LecturesStock::achats(const QString &blUuid) const
{
    const auto &lignes = _db.achatsLocaux();
    // Sorting by SQLite's rowid gives a stable order from one read to the next; SQL promises none
    // otherwise.
    return _db.selectionner(lignes,
                            {.condition = lignes.bonlivraisonUuid().egal(blUuid), .ordre = {{QStringLiteral("rowid")}}});
}
