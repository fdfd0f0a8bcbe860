/*
 * Gives the sales tests a ready set of tables on one database, along with a few reading helpers.
 * The lists of tables and indexes feed creer, which runs their SQL, while the constructor binds
 * one typed object per table to the same database. The remaining functions supply server
 * conversions with a chosen precision and time, and read a single stored value without going
 * through a typed record.
 */
#include "tests/data/ventes_essai.h"

#include "domain/nombre_decimal.h"

const std::vector<const DescriptionTable *> &TablesVentes::declarations()
{
    // Built once, on the first call, and shared afterwards. A table added here also needs a member
    // in the struct and, if it declares indexes, an entry in index().
    static const std::vector<const DescriptionTable *> tables{
        &RegularisationsHistoriqueLocalesTable::declaration(),
        &SessionsCaisseLocalesTable::declaration(),
        &PanierLignesLocalesTable::declaration(),
        &VentesLocalesTable::declaration(),
        &VenteLignesLocalesTable::declaration(),
        &VentePaiementsLocauxTable::declaration(),
        &VenteReductionsLocalesTable::declaration(),
        &PromotionsLocalesTable::declaration(),
        &PromotionProduitsLocauxTable::declaration(),
        &PromotionConditionsLocalesTable::declaration(),
        &ParametresFideliteLocauxTable::declaration(),
        &PaliersFideliteLocauxTable::declaration(),
        &MouvementsPointsLocauxTable::declaration(),
        &ClientRecompensesLocalesTable::declaration(),
        &PaniersAttenteLocauxTable::declaration(),
        &DocumentsLocauxTable::declaration(),
        &DocumentLignesLocalesTable::declaration(),
        &RappelsClientsLocauxTable::declaration(),
        &FneParametresLocauxTable::declaration(),
        &FneCertificationsLocalesTable::declaration(),
        &VentesSocieteLocalesTable::declaration(),
        &VenteLignesSocieteLocalesTable::declaration(),
        &VentePaiementsSocieteLocauxTable::declaration(),
        &VenteReductionsSocieteLocalesTable::declaration(),
        &SessionsSocieteLocalesTable::declaration(),
        &ContextesVenteLocauxTable::declaration(),
        &CategoriesTarifairesLocalesTable::declaration(),
        &ReglesPrixLocalesTable::declaration(),
    };
    return tables;
}

std::vector<DescriptionIndex> TablesVentes::index()
{
    // Each table's indexes, in the order their entities follow the tables.
    const std::vector<DescriptionIndex> *listes[] = {
        &RegularisationsHistoriqueLocalesTable::indexDeclares(),
        &VentesLocalesTable::indexDeclares(),
        &PromotionProduitsLocauxTable::indexDeclares(),
        &PromotionConditionsLocalesTable::indexDeclares(),
        &MouvementsPointsLocauxTable::indexDeclares(),
        &ClientRecompensesLocalesTable::indexDeclares(),
        &VentesSocieteLocalesTable::indexDeclares(),
        &VenteLignesSocieteLocalesTable::indexDeclares(),
        &VentePaiementsSocieteLocauxTable::indexDeclares(),
        &VenteReductionsSocieteLocalesTable::indexDeclares(),
        &SessionsSocieteLocalesTable::indexDeclares(),
    };
    // Flattens the lists into one, keeping their order and the order inside each list.
    std::vector<DescriptionIndex> index;
    for (const auto *liste : listes)
        index.insert(index.end(), liste->begin(), liste->end());
    return index;
}

void TablesVentes::creer(BaseDeDonnees &base)
{
    // Tables come first, because SQLite refuses an index on a table that does not exist yet.
    for (const auto *table : declarations())
        base.executerSql(table->creationSql());
    // A company database may have made them already.
    for (const auto &index : index()) {
        // Index names are unique within a SQLite database, so finding the name is enough to skip a
        // creation that would otherwise fail.
        if (base.requeteSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {index.nom})
                .empty())
            base.executerSql(index.creationSql());
    }
}

// Does not create the tables, which is the work of creer. The objects may be built before it runs,
// as the sales test fixture does.
TablesVentes::TablesVentes(BaseDeDonnees &base)
    : regularisations(base)
    , sessions(base)
    , panier(base)
    , ventes(base)
    , lignes(base)
    , paiements(base)
    , reductions(base)
    , promotions(base)
    , promotionProduits(base)
    , promotionConditions(base)
    , parametresFidelite(base)
    , paliers(base)
    , mouvementsPoints(base)
    , recompenses(base)
    , paniersAttente(base)
    , documents(base)
    , documentLignes(base)
    , rappels(base)
    , fneParametres(base)
    , fneCertifications(base)
    , ventesSociete(base)
    , lignesSociete(base)
    , paiementsSociete(base)
    , reductionsSociete(base)
    , sessionsSociete(base)
    , contextes(base)
    , categories(base)
    , regles(base)
{
}

ConversionsServeur conversionsEssai(int decimalesBase, const QDateTime &maintenant)
{
    // The time is passed in, not read from the clock, so that converted values can be predicted.
    return {.decimal = &NombreDecimal::depuisServeur, .decimalesBase = decimalesBase, .maintenant = maintenant};
}

// Shows what the database really holds, such as NULL or the integer behind a boolean. The table
// needs a uuid column, and the row must exist.
ValeurSql valeurStockee(BaseDeDonnees &base, const Table &table, const char *colonne, const QString &uuid)
{
    // Names cannot be bound as SQL parameters, so they are quoted into the text, while the uuid is
    // bound.
    const auto lignes = base.requeteSql(QStringLiteral("SELECT %1 FROM %2 WHERE uuid = ?")
                                            .arg(guillemetsSql(QString::fromUtf8(colonne)), guillemetsSql(table.nomSql())),
                                        {uuid});
    return lignes.at(0).valeurs().at(0);
}
