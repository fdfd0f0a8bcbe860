/*
 * Creates a test database that holds the stock and restaurant tables with their indexes. Two
 * parallel lists name the table types: one gives the table declarations, the other gathers their
 * index declarations. The fixture's constructor runs the SQL of the first list, then that of the
 * second, because an index can only be created on a table that exists. It then clears the
 * statement log, so a test starts with the tables in place and a log free of setup statements.
 */
#include "tests/data/stocks_essai.h"

#include "domain/nombre_decimal.h"

// The list is built on the first call and shared by later ones, so callers get a reference to the
// same vector of pointers.
const std::vector<const DescriptionTable *> &tablesStocks()
{
    static const std::vector<const DescriptionTable *> tables{
        &MouvementsStockLocauxTable::declaration(),     &FournisseursLocauxTable::declaration(),
        &CommandesLocalesTable::declaration(),          &CommandeDetailsLocauxTable::declaration(),
        &BonsLivraisonLocauxTable::declaration(),       &AchatsLocauxTable::declaration(),
        &InventairesLocauxTable::declaration(),         &InventaireDetailsLocauxTable::declaration(),
        &DemarquesLocalesTable::declaration(),          &MouvementsServeurLocauxTable::declaration(),
        &CompositionsLocalesTable::declaration(),       &TablesRestoLocalesTable::declaration(),
        &CommandesRestoLocalesTable::declaration(),     &CommandeRestoLignesLocalesTable::declaration(),
        &MotifsAnnulationLocauxTable::declaration(),    &AvoirsRestoLocauxTable::declaration(),
        &ReservationsLocalesTable::declaration(),       &ReservationPaiementsLocauxTable::declaration(),
        &PreparationsLocalesTable::declaration(),       &PreparationDetailsLocauxTable::declaration(),
        &MandatsInventaireLocauxTable::declaration(),   &CommandesClientsLocalesTable::declaration(),
        &StocksMagasinsLocauxTable::declaration(),
    };
    return tables;
}

std::vector<DescriptionIndex> indexStocks()
{
    // Same order as the list in tablesStocks(). A table added there needs its entry here too, or
    // its indexes are missing from the test database.
    const std::vector<DescriptionIndex> *listes[] = {
        &MouvementsStockLocauxTable::indexDeclares(),     &FournisseursLocauxTable::indexDeclares(),
        &CommandesLocalesTable::indexDeclares(),          &CommandeDetailsLocauxTable::indexDeclares(),
        &BonsLivraisonLocauxTable::indexDeclares(),       &AchatsLocauxTable::indexDeclares(),
        &InventairesLocauxTable::indexDeclares(),         &InventaireDetailsLocauxTable::indexDeclares(),
        &DemarquesLocalesTable::indexDeclares(),          &MouvementsServeurLocauxTable::indexDeclares(),
        &CompositionsLocalesTable::indexDeclares(),       &TablesRestoLocalesTable::indexDeclares(),
        &CommandesRestoLocalesTable::indexDeclares(),     &CommandeRestoLignesLocalesTable::indexDeclares(),
        &MotifsAnnulationLocauxTable::indexDeclares(),    &AvoirsRestoLocauxTable::indexDeclares(),
        &ReservationsLocalesTable::indexDeclares(),       &ReservationPaiementsLocauxTable::indexDeclares(),
        &PreparationsLocalesTable::indexDeclares(),       &PreparationDetailsLocauxTable::indexDeclares(),
        &MandatsInventaireLocauxTable::indexDeclares(),   &CommandesClientsLocalesTable::indexDeclares(),
        &StocksMagasinsLocauxTable::indexDeclares(),
    };
    // The descriptions are copied into one flat vector, built anew on each call. A table that
    // declares no index adds nothing.
    std::vector<DescriptionIndex> index;
    for (const auto *liste : listes)
        index.insert(index.end(), liste->begin(), liste->end());
    return index;
}

ConversionsServeur conversionsServeur(const Monnaie &monnaie)
{
    // Only the number of decimals depends on the currency; maintenant is left empty.
    return {.decimal = &NombreDecimal::depuisServeur, .decimalesBase = monnaie.decimales(), .maintenant = {}};
}

BaseStocks::BaseStocks()
{
    for (const auto *table : tablesStocks())
        essai.base().executerSql(table->creationSql());
    for (const auto &index : indexStocks())
        essai.base().executerSql(index.creationSql());
    // Must come last: otherwise instructions() would also report the creation statements run
    // above.
    essai.oublierInstructions();
}
