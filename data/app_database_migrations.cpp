/*
 * Upgrades a database file from an older schema to the current one, one version at a time. _migrer
 * runs while the database opens and gives each step a transaction that also writes the version
 * reached, so a broken upgrade resumes at the first step not committed. _passerEtape picks the
 * step; the steps share helpers, several of which look at the tables, columns and indexes really
 * present before they change anything. Tables are built from today's definitions, not from those
 * of the step's version, so a step may find its work already done. Steps whose additions the
 * server must fill set the pull cursor back to 0.
 */
#include "data/app_database.h"

#include "data/produits/recherche_produits.h"
#include "data/stocks/chiffres_stock.h"
#include "data/sqlite_exception.h"
#include "data/traces_data.h"

#include <QStringList>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace {

using Tables = std::initializer_list<std::reference_wrapper<const Table>>;
using ListeColonnes = std::initializer_list<Colonne>;

qint64 entier(BaseDeDonnees &base, const QString &sql)
{
    return std::get<qint64>(base.requeteSql(sql).at(0).valeurs().at(0));
}

// The name is bound as a plain value, so it is passed bare, without the quotes that guillemetsSql
// adds for statements.
bool aTable(BaseDeDonnees &base, const QString &nom)
{
    return !base.requeteSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"), {nom})
                .empty();
}

// Exact, case counting.
bool aColonne(BaseDeDonnees &base, const QString &table, const QString &colonne)
{
    return !base.requeteSql(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name = ?"), {table, colonne})
                .empty();
}

// Looks at the name alone, not at the table or the columns the index covers.
bool aIndex(BaseDeDonnees &base, const QString &nom)
{
    return !base.requeteSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name = ?"), {nom})
                .empty();
}

// In their final form, so that they already hold what later steps add.
void assurerTables(Tables tables)
{
    for (const Table &table : tables)
        table.baseDeDonnees().executerSql(table.descriptionTable().creationSql());
}

// The position of the column in the table's definition, which ajoutColonneSql takes. The column
// must come from this same table.
int indiceColonne(const Table &table, const Colonne &colonne)
{
    for (int i = 0; i < int(table.colonnes().size()); ++i) {
        // Compares the addresses of the descriptions, not the names: a same-named column of
        // another table does not match.
        if (&table.colonne(i).description() == &colonne.description())
            return i;
    }
    // Reached only with a column of another table, which is undefined behaviour rather than an
    // error a caller could catch.
    Q_UNREACHABLE();
}

// The columns the table lacks, each in its final definition.
void ajouterColonnes(const Table &table, ListeColonnes colonnes)
{
    BaseDeDonnees &base = table.baseDeDonnees();
    for (const Colonne &colonne : colonnes) {
        // Each column is checked alone, so a table that already holds some of them gets just the
        // others; SQLite refuses to add a column twice, and that would undo the whole step.
        if (!aColonne(base, table.nomSql(), colonne.nomSql()))
            base.executerSql(table.descriptionTable().ajoutColonneSql(indiceColonne(table, colonne)));
    }
}

// A missing table is created whole, which brings the columns with it.
void assurerColonnes(const Table &table, ListeColonnes colonnes)
{
    if (aTable(table.baseDeDonnees(), table.nomSql()))
        ajouterColonnes(table, colonnes);
    else
        assurerTables({table});
}

// The next pull starts again from the beginning and fills what the step added.
void reinitialiserCurseur(const Table &etats)
{
    BaseDeDonnees &base = etats.baseDeDonnees();
    // An absent cursor row needs no insert, since AppDatabase::curseur reads it as 0. The reset
    // commits with its step: if the step fails, the cursor keeps its value too. Several resets in
    // one upgrade cost no more than one, as no pull runs between the steps.
    if (aTable(base, etats.nomSql()))
        base.executerSql(QStringLiteral("UPDATE %1 SET valeur = ? WHERE cle = ?").arg(guillemetsSql(etats.nomSql())),
                         {QStringLiteral("0"), QStringLiteral("curseur")});
}

// An index that has this name under another definition is left as it is: to change the columns of
// an existing index, a step has to drop it first or use a new name.
void assurerIndex(BaseDeDonnees &base, const QString &nom, const QString &creation)
{
    if (!aIndex(base, nom))
        base.executerSql(creation);
}

// The table an index statement of the schema list names, as
// DescriptionIndex writes it: "CREATE INDEX nom ON table (colonnes)".
QString tableIndexee(const QString &creation)
{
    // Cut at the spaces, "CREATE INDEX i ON t (a, b)" gives CREATE, INDEX, i, ON, t as fields 0 to
    // 4. A word more before the table, as in CREATE UNIQUE INDEX, would shift them, which the
    // caller's test on the beginning of the statement rules out. The name must be written without
    // quotes for aTable to find it.
    return creation.section(QLatin1Char(' '), 4, 4);
}

// An upgraded file gets the indexes a new one has, except on a table the
// steps leave missing.
void assurerTousLesIndex(BaseDeDonnees &base)
{
    // This runs only during an upgrade. An index newly added to the schema list therefore reaches
    // existing files only if schemaVersion is raised with it, since a file already at the current
    // version never comes here.
    for (const auto &entite : AppDatabase::allSchemaEntities()) {
        if (entite.creationSql.startsWith(QStringLiteral("CREATE INDEX ")) && aTable(base, tableIndexee(entite.creationSql)))
            assurerIndex(base, entite.nom, entite.creationSql);
    }
}

// The decimals of the base currency; 0 when the query fails or finds none.
qint64 decimalesDeBase(BaseDeDonnees &base)
{
    // More decimals than a 64-bit factor holds is no currency's.
    constexpr qint64 maximum = 18;
    try {
        // A file without one of the two tables makes this query throw, and a company whose
        // currency is not listed gives no row; both end as 0 decimals, hence a factor of 1.
        const auto lignes = base.requeteSql(QStringLiteral(
            "SELECT d.decimales AS dec FROM societes_locales s JOIN devises_locales d ON d.code_iso = s.devise_base LIMIT 1"));
        if (lignes.empty())
            return 0;
        // get_if gives null for a NULL or text value, where get would throw an exception that the
        // catch below does not take.
        const auto *decimales = std::get_if<qint64>(&lignes.front().valeurs().front());
        // 2 stays 2, while 19 becomes 0 because 10 to the 19th exceeds a signed 64-bit integer. A
        // negative number passes, and puissanceDeDix then turns it into a factor of 1.
        return decimales && *decimales <= maximum ? *decimales : 0;
    } catch (const SqliteException &) {
        return 0;
    }
}

// 0 gives 1 and 2 gives 100. Nothing checks for overflow here: the exponent must not exceed 18,
// the limit decimalesDeBase keeps.
qint64 puissanceDeDix(qint64 exposant)
{
    qint64 facteur = 1;
    for (qint64 i = 0; i < exposant; ++i)
        facteur *= 10;
    return facteur;
}

// Rebuilds the table in its final form through a copy. The expressions give
// the value of the columns that do not take their same-named old column.
void reconstruire(const Table &table, const QHash<QString, QString> &expressions)
{
    // SQLite's ALTER TABLE cannot change a column's type or compute its values, hence the copy:
    // create the new table under a temporary name, fill it, drop the old one, take its name, then
    // put its indexes and triggers back. Foreign keys must be off, as _migrer sees to.
    BaseDeDonnees &base = table.baseDeDonnees();
    const QString nom = guillemetsSql(table.nomSql());
    const QString copie = QStringLiteral("tmp_for_copy_") + table.nomSql();
    const bool renommageAncien = entier(base, QStringLiteral("PRAGMA legacy_alter_table")) != 0;
    base.transaction([&] {
        QStringList recreations;
        // Read before the drop, which removes the table's indexes and triggers along with their
        // statements.
        for (const auto &ligne : base.requeteSql(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ?;"),
                                                 {table.nomSql()})) {
            const QString type = std::get<QString>(*ligne.valeur(QStringLiteral("type")));
            const ValeurSql &sql = *ligne.valeur(QStringLiteral("sql"));
            // The table's own statement is left out because the copy replaces it. A NULL statement
            // belongs to an index SQLite made by itself for a UNIQUE or PRIMARY KEY constraint,
            // and the new table brings its own.
            if (type != QStringLiteral("table") && !estNul(sql))
                recreations << std::get<QString>(sql);
        }
        base.executerSql(table.descriptionTable().creationSql(copie));
        QStringList colonnes;
        QStringList valeurs;
        for (const auto &colonne : table.colonnes()) {
            colonnes << guillemetsSql(colonne.nomSql());
            // A column without an expression selects itself by name, so it must exist in the old
            // table.
            valeurs << expressions.value(colonne.nomSql(), guillemetsSql(colonne.nomSql()));
        }
        base.executerSql(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4;")
                             .arg(guillemetsSql(copie), colonnes.join(QStringLiteral(", ")),
                                  valeurs.join(QStringLiteral(", ")), nom));
        // With foreign keys on, dropping a table first deletes its rows, which could set off the
        // ON DELETE actions of the tables that refer to it.
        base.executerSql(QStringLiteral("DROP TABLE %1;").arg(nom));
        // The old renaming leaves alone the views and triggers that still
        // name the table just dropped; the new one would refuse them.
        if (!renommageAncien)
            base.executerSql(QStringLiteral("pragma legacy_alter_table = 1;"));
        base.executerSql(QStringLiteral("ALTER TABLE %1 RENAME TO %2;").arg(guillemetsSql(copie), nom));
        // The setting belongs to the connection and would outlast this function: it goes back to
        // off only if it was off before.
        if (!renommageAncien)
            base.executerSql(QStringLiteral("pragma legacy_alter_table = 0;"));
        // Only now do the saved statements find a table under the name they carry, and their own
        // names free again.
        for (const auto &sql : recreations)
            base.executerSql(sql);
    });
}

// The first version kept prices and stock as decimal numbers.
void convertirProduits(const ProduitsLocauxTable &produits)
{
    // The factor follows the base currency: with 2 decimals it is 100 and a price of 12.5 becomes
    // 1250; with 0 it is 1 and the same price is rounded to 13.
    const QString facteur = QString::number(puissanceDeDix(decimalesDeBase(produits.baseDeDonnees())));
    const auto arrondi = [](const QString &expression) {
        // The cast alone cuts the fraction off: 0.29 * 100 is 28.999999999999996 in floating
        // point, which would become 28 instead of 29.
        return QStringLiteral("CAST(ROUND(%1) AS INTEGER)").arg(expression);
    };
    // Quantities go to thousandths whatever the currency: 1.5 becomes 1500. The constants fill
    // columns that steps 4, 9, 11 and 14 add to later files; as the table is rebuilt in its final
    // form, those steps find them present. A column added to the products table in future needs an
    // entry here too, or the copy would look for it in the first version's table.
    reconstruire(produits, {
                               {produits.prixAchatMineur().nomSql(), arrondi(QStringLiteral("prix_achat_ttc * ") + facteur)},
                               {produits.prixVenteMineur().nomSql(), arrondi(QStringLiteral("prix_vente_ttc * ") + facteur)},
                               {produits.stockMilli().nomSql(), arrondi(QStringLiteral("quantite_stock * 1000"))},
                               {produits.prixAchatHtMineur().nomSql(), QStringLiteral("0")},
                               {produits.cmupDix().nomSql(), QStringLiteral("0")},
                               {produits.quantiteAlerteMilli().nomSql(), QStringLiteral("NULL")},
                               {produits.typeProduit().nomSql(), QStringLiteral("'Simple'")},
                               {produits.gestionStock().nomSql(), QStringLiteral("1")},
                               {produits.stockPrepareMilli().nomSql(), QStringLiteral("0")},
                               {produits.categorieUuid().nomSql(), QStringLiteral("NULL")},
                           });
}

} // namespace

// Takes the version the file is at. From 39 it runs steps 40 to 44 in five transactions; from 1 it
// starts at 2, the lowest step there is. _apresOuverture sends new files to _creerSchema and
// refuses those of a newer version, so neither comes here.
void AppDatabase::_migrer(qint64 depuis)
{
    // A table rebuilt through a copy wants foreign keys off, and the pragma
    // does nothing inside a transaction: they stay off while the steps run.
    const bool clesEtrangeres = entier(*this, QStringLiteral("PRAGMA foreign_keys")) != 0;
    if (clesEtrangeres)
        executerSql(QStringLiteral("PRAGMA foreign_keys = OFF;"));
    // A step that fails leaves the file at the version before it, whole, and
    // the next opening tries it again.
    for (qint64 cible = std::max<qint64>(depuis + 1, 2); cible <= schemaVersion; ++cible) {
        try {
            transaction([&] {
                _passerEtape(int(cible));
                // Done inside the last step's transaction, once the tables have their final
                // columns: if an index cannot be made, the file stays one version short and the
                // next opening tries again.
                if (cible == schemaVersion)
                    assurerTousLesIndex(*this);
                // user_version is stored in the file's header and rolls back with the transaction,
                // so the number never runs ahead of the tables.
                executerSql(QStringLiteral("PRAGMA user_version = %1;").arg(cible));
            });
        } catch (const std::exception &erreur) {
            qCWarning(tracesData, "Migration vers la version %lld en échec : %s", qlonglong(cible),
                      qUtf8Printable(codeEchec(erreur)));
            // Later steps count on this one, so the loop must not go on; the exception makes the
            // opening fail.
            throw;
        }
    }
    if (clesEtrangeres)
        executerSql(QStringLiteral("PRAGMA foreign_keys = ON;"));
}

// The number is the version reached, so 2 runs _migrerV1versV2. Version 36 has no case: its
// transaction changes no table and just writes the number. A new step needs its case here as well
// as a higher schemaVersion; without the case the file would be marked as upgraded and the step
// would never run on it.
void AppDatabase::_passerEtape(int cible)
{
    switch (cible) {
    case 2: _migrerV1versV2(); break;
    case 3: _migrerV2versV3(); break;
    case 4: _migrerV3versV4(); break;
    case 5: _migrerV4versV5(); break;
    case 6: _migrerV5versV6(); break;
    case 7: _migrerV6versV7(); break;
    case 8: _migrerV7versV8(); break;
    case 9: _migrerV8versV9(); break;
    case 10: _migrerV9versV10(); break;
    case 11: _migrerV10versV11(); break;
    case 12: _migrerV11versV12(); break;
    case 13: _migrerV12versV13(); break;
    case 14: _migrerV13versV14(); break;
    case 15: _migrerV14versV15(); break;
    case 16: _migrerV15versV16(); break;
    case 17: _migrerV16versV17(); break;
    case 18: _migrerV17versV18(); break;
    case 19: _migrerV18versV19(); break;
    case 20: _migrerV19versV20(); break;
    case 21: _migrerV20versV21(); break;
    case 22: _migrerV21versV22(); break;
    case 23: _migrerV22versV23(); break;
    case 24: _migrerV23versV24(); break;
    case 25: _migrerV24versV25(); break;
    case 26: _migrerV25versV26(); break;
    case 27: _migrerV26versV27(); break;
    case 28: _migrerV27versV28(); break;
    case 29: _migrerV28versV29(); break;
    case 30: _migrerV29versV30(); break;
    case 31: _migrerV30versV31(); break;
    case 32: _migrerV31versV32(); break;
    case 33: _migrerV32versV33(); break;
    case 34: _migrerV33versV34(); break;
    case 35: _migrerV34versV35(); break;
    case 37: _migrerV36versV37(); break;
    case 38: _migrerV37versV38(); break;
    case 39: _migrerV38versV39(); break;
    case 40: _migrerV39versV40(); break;
    case 41: _migrerV40versV41(); break;
    case 42: _migrerV41versV42(); break;
    case 43: _migrerV42versV43(); break;
    case 44: _migrerV43versV44(); break;
    }
}

void AppDatabase::_migrerV1versV2()
{
    // Only a first-version table has the decimal columns; a later attempt
    // after a failed upgrade finds them gone and must not fail on them.
    if (aColonne(*this, produitsLocaux().nomSql(), QStringLiteral("prix_achat_ttc")))
        convertirProduits(produitsLocaux());
    // Being in their final form, these tables already hold the columns that steps 3, 5, 8, 11, 13,
    // 15, 26 and 32 add, and those steps then skip them.
    assurerTables({sessionsCaisseLocales(), panierLignesLocales(), ventesLocales(), venteLignesLocales(),
                   ventePaiementsLocaux(), mouvementsStockLocaux(), outboxOps()});
}

void AppDatabase::_migrerV2versV3()
{
    // The stores come back whole from the pull the reset below asks for.
    executerSql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(guillemetsSql(magasinsLocaux().nomSql())));
    assurerTables({magasinsLocaux(), groupesLocaux(), utilisateursLocaux()});
    // No test for the table: the step before created it.
    ajouterColonnes(outboxOps(), {outboxOps().annulation()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV3versV4()
{
    const auto &produits = produitsLocaux();
    // The products table is taken for granted here. Were it missing, aColonne would answer false
    // and the ALTER would fail, undoing the step.
    ajouterColonnes(produits, {produits.prixAchatHtMineur(), produits.cmupDix(), produits.quantiteAlerteMilli()});
    ajouterColonnes(magasinsLocaux(), {magasinsLocaux().gestionStock()});
    assurerTables({fournisseursLocaux(), commandesLocales(), commandeDetailsLocaux(), bonsLivraisonLocaux(),
                   achatsLocaux(), inventairesLocaux(), inventaireDetailsLocaux(), demarquesLocales(),
                   mouvementsServeurLocaux()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV4versV5()
{
    const auto &societes = societesLocales();
    assurerColonnes(societes, {societes.adresse(), societes.telephone(), societes.email(), societes.piedTicket(),
                               societes.logoBase64(), societes.logoHash()});
    assurerColonnes(magasinsLocaux(), {magasinsLocaux().adresse(), magasinsLocaux().telephone()});
    // In a file coming from version 1, step 2 made the sales table with this column in it, and
    // nothing is added; a file that was already at version 4 gets the column here.
    assurerColonnes(ventesLocales(), {ventesLocales().vendeurNom()});
    assurerTables({parametresLocaux()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV5versV6()
{
    assurerTables({typesDepenseLocaux(), depensesLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV6versV7()
{
    const auto &bons = bonsLivraisonLocaux();
    assurerColonnes(bons, {bons.montantPayeMineur(), bons.statutPaiement()});
    assurerTables({creancesClientsLocales(), paiementsClientsLocaux(), paiementsFournisseursLocaux()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV7versV8()
{
    const auto &lignes = venteLignesLocales();
    assurerColonnes(lignes, {lignes.offerte(), lignes.promotionUuid()});
    assurerTables({venteReductionsLocales(), promotionsLocales(), promotionProduitsLocaux(),
                   promotionConditionsLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV8versV9()
{
    assurerColonnes(produitsLocaux(), {produitsLocaux().typeProduit(), produitsLocaux().gestionStock()});
    assurerTables({compositionsLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV9versV10()
{
    assurerTables({tablesRestoLocales(), commandesRestoLocales(), commandeRestoLignesLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV10versV11()
{
    assurerColonnes(produitsLocaux(), {produitsLocaux().stockPrepareMilli()});
    assurerColonnes(mouvementsStockLocaux(), {mouvementsStockLocaux().prepare()});
    assurerTables({motifsAnnulationLocaux(), avoirsRestoLocaux(), reservationsLocales(), reservationPaiementsLocaux(),
                   preparationsLocales(), preparationDetailsLocaux()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV11versV12()
{
    // No earlier step creates the customers table. Where it is missing it is made whole here, with
    // the columns that steps 22 and 32 look for.
    assurerColonnes(clientsLocaux(), {clientsLocaux().codeClient(), clientsLocaux().pointsFidelite()});
    assurerTables({parametresFideliteLocaux(), paliersFideliteLocaux(), mouvementsPointsLocaux(),
                   clientRecompensesLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV12versV13()
{
    // The cursor stays where it is, as in the step to version 15: both change what the till keeps
    // without asking the server for earlier rows again.
    assurerColonnes(ventesLocales(), {ventesLocales().remiseMineur()});
    assurerTables({paniersAttenteLocaux()});
}

void AppDatabase::_migrerV13versV14()
{
    assurerColonnes(produitsLocaux(), {produitsLocaux().categorieUuid()});
    assurerTables({categoriesLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV14versV15()
{
    assurerColonnes(ventesLocales(), {ventesLocales().statut(), ventesLocales().motifAnnulation()});
}

void AppDatabase::_migrerV15versV16()
{
    assurerTables({documentsLocaux(), documentLignesLocales(), rappelsClientsLocaux()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV16versV17()
{
    assurerTables({biensLocaux(), ventesBiensLocales(), locationsBiensLocales(), echeancesLoyerLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV17versV18()
{
    assurerTables({projetsLocaux(), projetMouvementsLocaux(), tachesLocales(), tacheCommentairesLocaux()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV18versV19()
{
    assurerTables({employesLocaux(), remunerationsLocales(), congesLocaux(), presencesLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV19versV20()
{
    const auto &remunerations = remunerationsLocales();
    // A file below version 19 got this table whole in the step before; only one that stopped at 19
    // can lack the two columns.
    assurerColonnes(remunerations, {remunerations.sursalaireMineur(), remunerations.primeTransportMineur()});
    assurerTables({cotisationsLocales(), baremesItsLocaux(), ajustementsPaieLocaux(), bulletinsLocaux(),
                   bulletinLignesLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV20versV21()
{
    assurerTables({comptaConfigsLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV21versV22()
{
    assurerColonnes(clientsLocaux(), {clientsLocaux().ncc()});
    assurerTables({fneParametresLocaux(), fneCertificationsLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV22versV23()
{
    assurerTables({interventionsBiensLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV23versV24()
{
    assurerColonnes(biensLocaux(), {biensLocaux().proprietaireUuid()});
    assurerTables({proprietairesLocaux(), reversementsLocaux()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV24versV25()
{
    assurerColonnes(locationsBiensLocales(), {locationsBiensLocales().chauffeurUuid()});
    assurerTables({chauffeursLocaux(), reservationsBiensLocales()});
    reinitialiserCurseur(syncEtats());
}

void AppDatabase::_migrerV25versV26()
{
    // Unlike assurerColonnes, this leaves a missing table missing, and assurerTousLesIndex then
    // passes over its indexes. From this step on none resets the cursor: the next pull goes on
    // from where it stood.
    if (aTable(*this, ventesLocales().nomSql()))
        ajouterColonnes(ventesLocales(), {ventesLocales().deviseEncaisseeCode(), ventesLocales().tauxDevise()});
}

void AppDatabase::_migrerV26versV27()
{
    assurerTables({regularisationsHistoriqueLocales()});
}

void AppDatabase::_migrerV27versV28()
{
    assurerTables({ventesSocieteLocales(), venteLignesSocieteLocales(), ventePaiementsSocieteLocaux(),
                   venteReductionsSocieteLocales(), sessionsSocieteLocales(), coffresLocaux(), guichetsLocaux(),
                   comptesTresorerieLocaux(), mouvementsTresorerieLocaux(), versementsLocaux(),
                   operationsTresorerieAttenteLocales(), ecrituresComptablesLocales()});
    // The indexes come after their tables, without which CREATE INDEX would fail. The list holds
    // addresses, so the schema's own descriptions are used and not copied.
    for (const DescriptionIndex *index : {&vsVendueLe(), &vsSession(), &vlsVente(), &vlsProduit(), &vpsVente(),
                                          &vrsVente(), &ssOuverteLe(), &mtCaisse(), &mtCreeLe(), &versSession(),
                                          &ecDate(), &ecCompte()})
        assurerIndex(*this, index->nom, index->creationSql());
}

void AppDatabase::_migrerV28versV29()
{
    assurerTables({mandatsInventaireLocaux()});
}

void AppDatabase::_migrerV29versV30()
{
    assurerTables({commandesClientsLocales()});
}

void AppDatabase::_migrerV30versV31()
{
    assurerTables({stocksMagasinsLocaux()});
}

void AppDatabase::_migrerV31versV32()
{
    assurerTables({contextesVenteLocaux(), categoriesTarifairesLocales(), reglesPrixLocales()});
    if (aTable(*this, clientsLocaux().nomSql()))
        ajouterColonnes(clientsLocaux(), {clientsLocaux().categorieTarifaireUuid()});
    if (aTable(*this, ventesLocales().nomSql()))
        ajouterColonnes(ventesLocales(), {ventesLocales().contexteUuid()});
}

void AppDatabase::_migrerV32versV33()
{
    // An index on a missing table would fail and keep the file from ever passing this version,
    // hence the test, repeated in the later steps that touch products.
    if (aTable(*this, produitsLocaux().nomSql()))
        assurerIndex(*this, produitsRecherche().nom, produitsRecherche().creationSql());
}

void AppDatabase::_migrerV33versV34()
{
    // The same call as _creerSchema makes for a new file. Steps 38, 39, 42, 43 and 44 make it
    // again, so a file coming from version 33 goes through it six times: it has to accept a search
    // index that is already up to date.
    if (aTable(*this, produitsLocaux().nomSql()))
        RechercheProduits::assurer(*this);
}

void AppDatabase::_migrerV34versV35()
{
    // A prefix of produits_recherche: every insert paid for a fourth B-tree
    // that no plan needs.
    executerSql(QStringLiteral("DROP INDEX IF EXISTS produits_libelle"));
}

void AppDatabase::_migrerV36versV37()
{
    // The table comes before the tracking, in the order _creerSchema follows too.
    assurerTables({chiffresStockLocaux()});
    if (aTable(*this, produitsLocaux().nomSql()))
        installerSuiviStock(*this);
}

void AppDatabase::_migrerV37versV38()
{
    // The index keyed by the products' rowids gives way to one keyed in label
    // order.
    if (aTable(*this, produitsLocaux().nomSql()))
        RechercheProduits::assurer(*this);
}

void AppDatabase::_migrerV38versV39()
{
    // The keys a pull places wait in a queue and reach the trigram index a
    // page at a time.
    if (aTable(*this, produitsLocaux().nomSql()))
        RechercheProduits::assurer(*this);
}

void AppDatabase::_migrerV39versV40()
{
    if (aTable(*this, mouvementsStockLocaux().nomSql()))
        assurerIndex(*this, mvtAttente().nom, mvtAttente().creationSql());
}

void AppDatabase::_migrerV40versV41()
{
    // The purge reaches the old deposits and decided requests through their date.
    if (aTable(*this, versementsLocaux().nomSql()))
        assurerIndex(*this, versCreeLe().nom, versCreeLe().creationSql());
    // Each table has its own test, so that the absence of one does not cost the other its index.
    if (aTable(*this, operationsTresorerieAttenteLocales().nomSql()))
        assurerIndex(*this, otaCreeLe().nom, otaCreeLe().creationSql());
}

void AppDatabase::_migrerV41versV42()
{
    // One- and two-letter searches get an index of their own.
    if (aTable(*this, produitsLocaux().nomSql()))
        RechercheProduits::assurer(*this);
}

void AppDatabase::_migrerV42versV43()
{
    // The renumbering of the search order no longer reads the whole order.
    if (aTable(*this, produitsLocaux().nomSql()))
        RechercheProduits::assurer(*this);
}

void AppDatabase::_migrerV43versV44()
{
    // The search order's spreading keeps where it stands in a table of its
    // own, and the order's ends move by a share of the room left.
    if (aTable(*this, produitsLocaux().nomSql()))
        RechercheProduits::assurer(*this);
}
