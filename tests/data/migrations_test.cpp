/*
 * Checks that a company file of any earlier schema version, once opened, ends with the schema of a
 * new file and keeps its rows. No old files are stored: a new file is filled by remplir, taken
 * apart by ramenerAVersion from the list in apports(), then closed, so that the next opening runs
 * the upgrade steps. The same list tells the tests what to expect, such as how often the pull
 * cursor is reset. Files are looked at through lectureBrute, which runs no step, or through
 * ouvrirAvec, which can trace the steps as they run. Other tests cover rounding, rebuilt products,
 * failed or repeated steps, missing tables and the search index.
 */
#include "tests/support/app_temporaire.h"
#include "data/produits/recherche_produits.h"
#include "data/stocks/chiffres_stock.h"
#include "tests/support/matchers.h"
#include "tests/support/schema_enregistre.h"
#include "tests/data/schema_lu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::IsEmpty;

// What each step brings, as the list of steps states it: the tables it
// creates, the columns it adds to tables already there, whether it resets
// the pull cursor, and the indexes it adds to tables already there. Taken
// away again from a new file, they give a file of the version before.
struct Apport
{
    // The version the step leads to: the entry 25 is what the step from 24 to 25 brings.
    int version;
    std::vector<const char *> tables;
    std::vector<std::pair<const char *, const char *>> colonnes;
    // Counted by remisesDuCurseur, which gives both the number of resets and the cursor value a
    // test expects.
    bool curseur;
    std::vector<const char *> index = {};
    // Named apart from the tables because a trigger goes only with the table it is attached to.
    // Those that sit on produits_locaux outlive the index table they write into, and would then
    // fail at the next write of a product.
    std::vector<const char *> declencheurs = {};
};

// The single description of the steps, used to take files back, to find the tables of the first
// version and to count cursor resets. A new step that adds a table, column, index or trigger needs
// its entry here, or the files taken back would still hold it. Steps 35 and 36 have no entry; the
// index that step 35 drops is made again in ramenerAVersion.
const std::vector<Apport> &apports()
{
    static const std::vector<Apport> liste{
        {2,
         {"sessions_caisse_locales", "panier_lignes_locales", "ventes_locales", "vente_lignes_locales",
          "vente_paiements_locaux", "mouvements_stock_locaux", "outbox_ops"},
         {},
         false},
        {3, {"groupes_locaux", "utilisateurs_locaux"}, {{"outbox_ops", "annulation"}}, true},
        {4,
         {"fournisseurs_locaux", "commandes_locales", "commande_details_locaux", "bons_livraison_locaux", "achats_locaux",
          "inventaires_locaux", "inventaire_details_locaux", "demarques_locales", "mouvements_serveur_locaux"},
         {{"produits_locaux", "prix_achat_ht_mineur"},
          {"produits_locaux", "cmup_dix"},
          {"produits_locaux", "quantite_alerte_milli"},
          {"magasins_locaux", "gestion_stock"}},
         true},
        {5,
         {"parametres_locaux"},
         {{"societes_locales", "adresse"},
          {"societes_locales", "telephone"},
          {"societes_locales", "email"},
          {"societes_locales", "pied_ticket"},
          {"societes_locales", "logo_base64"},
          {"societes_locales", "logo_hash"},
          {"magasins_locaux", "adresse"},
          {"magasins_locaux", "telephone"},
          {"ventes_locales", "vendeur_nom"}},
         true},
        {6, {"types_depense_locaux", "depenses_locales"}, {}, true},
        {7,
         {"creances_clients_locales", "paiements_clients_locaux", "paiements_fournisseurs_locaux"},
         {{"bons_livraison_locaux", "montant_paye_mineur"}, {"bons_livraison_locaux", "statut_paiement"}},
         true},
        {8,
         {"vente_reductions_locales", "promotions_locales", "promotion_produits_locaux", "promotion_conditions_locales"},
         {{"vente_lignes_locales", "offerte"}, {"vente_lignes_locales", "promotion_uuid"}},
         true},
        {9, {"compositions_locales"}, {{"produits_locaux", "type_produit"}, {"produits_locaux", "gestion_stock"}}, true},
        {10, {"tables_resto_locales", "commandes_resto_locales", "commande_resto_lignes_locales"}, {}, true},
        {11,
         {"motifs_annulation_locaux", "avoirs_resto_locaux", "reservations_locales", "reservation_paiements_locaux",
          "preparations_locales", "preparation_details_locaux"},
         {{"produits_locaux", "stock_prepare_milli"}, {"mouvements_stock_locaux", "prepare"}},
         true},
        {12,
         {"parametres_fidelite_locaux", "paliers_fidelite_locaux", "mouvements_points_locaux",
          "client_recompenses_locales"},
         {{"clients_locaux", "code_client"}, {"clients_locaux", "points_fidelite"}},
         true},
        {13, {"paniers_attente_locaux"}, {{"ventes_locales", "remise_mineur"}}, false},
        {14, {"categories_locales"}, {{"produits_locaux", "categorie_uuid"}}, true},
        {15, {}, {{"ventes_locales", "statut"}, {"ventes_locales", "motif_annulation"}}, false},
        {16, {"documents_locaux", "document_lignes_locales", "rappels_clients_locaux"}, {}, true},
        {17, {"biens_locaux", "ventes_biens_locales", "locations_biens_locales", "echeances_loyer_locales"}, {}, true},
        {18, {"projets_locaux", "projet_mouvements_locaux", "taches_locales", "tache_commentaires_locaux"}, {}, true},
        {19, {"employes_locaux", "remunerations_locales", "conges_locaux", "presences_locales"}, {}, true},
        {20,
         {"cotisations_locales", "baremes_its_locaux", "ajustements_paie_locaux", "bulletins_locaux",
          "bulletin_lignes_locales"},
         {{"remunerations_locales", "sursalaire_mineur"}, {"remunerations_locales", "prime_transport_mineur"}},
         true},
        {21, {"compta_configs_locales"}, {}, true},
        {22, {"fne_parametres_locaux", "fne_certifications_locales"}, {{"clients_locaux", "ncc"}}, true},
        {23, {"interventions_biens_locales"}, {}, true},
        {24, {"proprietaires_locaux", "reversements_locaux"}, {{"biens_locaux", "proprietaire_uuid"}}, true},
        {25, {"chauffeurs_locaux", "reservations_biens_locales"}, {{"locations_biens_locales", "chauffeur_uuid"}}, true},
        {26, {}, {{"ventes_locales", "devise_encaissee_code"}, {"ventes_locales", "taux_devise"}}, false},
        {27, {"regularisations_historique_locales"}, {}, false},
        {28,
         {"ventes_societe_locales", "vente_lignes_societe_locales", "vente_paiements_societe_locaux",
          "vente_reductions_societe_locales", "sessions_societe_locales", "coffres_locaux", "guichets_locaux",
          "comptes_tresorerie_locaux", "mouvements_tresorerie_locaux", "versements_locaux",
          "operations_tresorerie_attente_locales", "ecritures_comptables_locales"},
         {},
         false},
        {29, {"mandats_inventaire_locaux"}, {}, false},
        {30, {"commandes_clients_locales"}, {}, false},
        {31, {"stocks_magasins_locaux"}, {}, false},
        {32,
         {"contextes_vente_locaux", "categories_tarifaires_locales", "regles_prix_locales"},
         {{"clients_locaux", "categorie_tarifaire_uuid"}, {"ventes_locales", "contexte_uuid"}},
         false},
        {33, {}, {}, false, {"produits_recherche"}},
        {34,
         {"produits_trigrammes"},
         {},
         false,
         {},
         {"produits_trigrammes_ajout", "produits_trigrammes_modification", "produits_trigrammes_suppression"}},
        {37,
         {"chiffres_stock_locaux"},
         {},
         false,
         {"ventes_jour"},
         {"chiffres_stock_ajout", "chiffres_stock_retrait", "chiffres_stock_modification"}},
        {38,
         {"produits_ordre"},
         {},
         false,
         {},
         {"produits_ordre_ajout", "produits_ordre_modification", "produits_ordre_suppression"}},
        {39,
         {"produits_trigrammes_attente"},
         {},
         false,
         {},
         {"produits_trigrammes_entree", "produits_trigrammes_deplacement", "produits_trigrammes_sortie"}},
        {40, {}, {}, false, {"mvt_attente"}},
        {41, {}, {}, false, {"vers_cree_le", "ota_cree_le"}},
        {42, {"produits_bigrammes"}, {}, false},
        {43, {}, {}, false, {}, {"produits_ordre_espacement"}},
        {44, {"produits_ordre_etalement"}, {}, false},
    };
    return liste;
}

// Counts the resets a file at version depuis still has to go through. From 24 only the entry 25
// resets, which gives 1; from 25 on the result is 0; from 1 it is 21.
qsizetype remisesDuCurseur(int depuis)
{
    return std::count_if(apports().begin(), apports().end(),
                         [&](const Apport &apport) { return apport.version > depuis && apport.curseur; });
}

// The one older form the upgrade reads: the first version's products, with
// decimal prices and stock.
const char *const produitsV1 =
    R"(CREATE TABLE "produits_locaux" ("uuid" TEXT NOT NULL, "codebarre" TEXT NULL, "libelle" TEXT NOT NULL, )"
    R"("famille_uuid" TEXT NULL, "unite" TEXT NULL, "tva_code" TEXT NULL, "prix_achat_ttc" REAL NOT NULL DEFAULT 0, )"
    R"("prix_vente_ttc" REAL NOT NULL DEFAULT 0, "quantite_stock" REAL NOT NULL DEFAULT 0, )"
    R"("statut" TEXT NOT NULL DEFAULT 'ac', "maj_le" TEXT NULL, PRIMARY KEY ("uuid")))";

// Runs the statements in the order given, which matters where one needs the table or column that
// another creates or drops.
void executer(BaseDeDonnees &base, std::initializer_list<const char *> instructions)
{
    for (const char *sql : instructions)
        base.executerSql(QString::fromUtf8(sql));
}

// The search index as the step to 34 made it, filled from the products.
const std::initializer_list<const char *> indexRecherche34 = {
    "DROP TABLE produits_trigrammes",
    "CREATE VIRTUAL TABLE produits_trigrammes USING fts5(libelle, codebarre, tokenize = 'trigram')",
    "CREATE TRIGGER produits_trigrammes_ajout AFTER INSERT ON produits_locaux WHEN new.statut = 'ac' BEGIN "
    "INSERT INTO produits_trigrammes (rowid, libelle, codebarre) VALUES (new.rowid, new.libelle, new.codebarre); END",
    "CREATE TRIGGER produits_trigrammes_modification AFTER UPDATE ON produits_locaux WHEN old.rowid <> new.rowid "
    "OR old.libelle IS NOT new.libelle OR old.codebarre IS NOT new.codebarre OR old.statut IS NOT new.statut BEGIN "
    "DELETE FROM produits_trigrammes WHERE rowid = old.rowid; INSERT INTO produits_trigrammes (rowid, libelle, "
    "codebarre) SELECT new.rowid, new.libelle, new.codebarre WHERE new.statut = 'ac'; END",
    "CREATE TRIGGER produits_trigrammes_suppression AFTER DELETE ON produits_locaux BEGIN "
    "DELETE FROM produits_trigrammes WHERE rowid = old.rowid; END",
    "INSERT INTO produits_trigrammes (rowid, libelle, codebarre) "
    "SELECT rowid, libelle, codebarre FROM produits_locaux WHERE statut = 'ac'",
};

// The index as the step to 38 left it, with its columns' sizes and the
// triggers that wrote each key into it as it was placed.
const std::initializer_list<const char *> indexRecherche38 = {
    "DROP TABLE produits_trigrammes",
    "CREATE VIRTUAL TABLE produits_trigrammes USING fts5(libelle, codebarre, tokenize = 'trigram')",
    "INSERT INTO produits_trigrammes (rowid, libelle, codebarre) SELECT o.cle, p.libelle, p.codebarre "
    "FROM produits_ordre o JOIN produits_locaux p ON p.rowid = o.produit",
    "CREATE TRIGGER produits_trigrammes_entree AFTER INSERT ON produits_ordre BEGIN INSERT INTO produits_trigrammes "
    "(rowid, libelle, codebarre) SELECT new.cle, libelle, codebarre FROM produits_locaux WHERE rowid = new.produit "
    "AND new.cle > 0; END",
    "CREATE TRIGGER produits_trigrammes_deplacement AFTER UPDATE OF cle ON produits_ordre BEGIN DELETE FROM "
    "produits_trigrammes WHERE rowid = old.cle; INSERT INTO produits_trigrammes (rowid, libelle, codebarre) SELECT "
    "new.cle, libelle, codebarre FROM produits_locaux WHERE rowid = new.produit AND new.cle > 0; END",
    "CREATE TRIGGER produits_trigrammes_sortie AFTER DELETE ON produits_ordre BEGIN DELETE FROM produits_trigrammes "
    "WHERE rowid = old.cle; END",
};

// A few rows of a working till, written while the file is new.
void remplir(BaseDeDonnees &base)
{
    // Uses the column names of the latest schema, so it must run before ramenerAVersion takes
    // tables and columns away. The rows refer to each other: sale v-1 has a line, a stock movement
    // and an operation, all on product p-1 or on the sale. A value in a column the older version
    // lacked is lost when the file is taken back, and is not expected later.
    executer(base, {
        "INSERT INTO sync_etats (cle, valeur) VALUES ('curseur', '41'), ('societe_code', 'SOC-01')",
        "INSERT INTO societes_locales (code, nom, devise_base, adresse) VALUES ('SOC-01', 'Boutique Awa', 'XOF', 'Plateau')",
        "INSERT INTO devises_locales (code_iso, symbole, libelle, decimales) VALUES ('XOF', 'F', 'Franc CFA', 0)",
        "INSERT INTO magasins_locaux (uuid, code, nom) VALUES ('m-1', 'M1', 'Principal')",
        "INSERT INTO clients_locaux (uuid, nom, telephone, points_fidelite) VALUES ('c-1', 'Awa', '0700', 12)",
        "INSERT INTO produits_locaux (uuid, libelle, prix_vente_mineur, stock_milli) VALUES ('p-1', 'Riz', 1500, 2500)",
        "INSERT INTO ventes_locales (uuid, numero, session_uuid, magasin_code, devise_code, vendeur_nom, total_mineur, "
        "montant_ht_mineur, montant_tva_mineur, vendu_le, op_uuid) VALUES ('v-1', 'M1-P1-260101-0001', 's-1', 'M1', "
        "'XOF', 'Ali', 1500, 1500, 0, 1767225600, 'op-1')",
        "INSERT INTO vente_lignes_locales (uuid, vente_uuid, produit_uuid, libelle, quantite_milli, prix_unitaire_mineur, "
        "total_mineur) VALUES ('l-1', 'v-1', 'p-1', 'Riz', 1000, 1500, 1500)",
        "INSERT INTO mouvements_stock_locaux (uuid, produit_uuid, quantite_milli, vente_uuid, op_uuid) "
        "VALUES ('ms-1', 'p-1', -1000, 'v-1', 'op-1')",
        "INSERT INTO outbox_ops (op_uuid, type, payload, cree_le) VALUES ('op-1', 'vente.creer', '{\"uuid\":\"v-1\"}', "
        "1767225600)",
        "INSERT INTO biens_locaux (uuid, nom) VALUES ('b-1', 'Villa Cocody')",
        "INSERT INTO locations_biens_locales (uuid, bien_uuid, client_uuid, date_debut, loyer_mineur) "
        "VALUES ('loc-1', 'b-1', 'c-1', '2026-01-01', 250000)",
    });
}

// Takes a new file back to what the version left: the later tables and
// columns go, and at the first version the products take their old form.
void ramenerAVersion(BaseDeDonnees &base, int version)
{
    // First pass: whole tables, then indexes and triggers on tables that stay. Columns wait for a
    // second pass, after the older forms of the search index and of the products have been put
    // back.
    for (const auto &apport : apports()) {
        // What the target version already had stays: for version 24 the entry 24 is kept and the
        // entry 25 is undone.
        if (apport.version <= version)
            continue;
        for (const char *table : apport.tables)
            base.executerSql(QStringLiteral("DROP TABLE \"%1\"").arg(QString::fromUtf8(table)));
        // An index of a table dropped above went with it.
        for (const char *index : apport.index)
            base.executerSql(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(QString::fromUtf8(index)));
        // IF EXISTS for the same reason as the indexes: SQLite drops a table's triggers along with
        // it.
        for (const char *declencheur : apport.declencheurs)
            base.executerSql(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(QString::fromUtf8(declencheur)));
    }
    // Before the step to 38 the search index was keyed by the products' rowids.
    if (version >= 34 && version < 38)
        executer(base, indexRecherche34);
    // The index at 38 is filled from produits_ordre, which is still there because its entry, 38,
    // has not been undone. The triggers of entry 39 are already gone, so these can take the same
    // names.
    if (version == 38)
        executer(base, indexRecherche38);
    // The renumbering's first form, under its name: the step to 43 drops it,
    // whatever it held.
    if (version >= 38 && version < 43)
        executer(base, {"CREATE TRIGGER produits_ordre_renumerotation AFTER INSERT ON produits_ordre "
                        "WHEN new.cle < -2305843009213693952 BEGIN SELECT 1; END"});
    // The placing of a new key, whose ends moved by a fixed step: the step
    // to 44 writes it again.
    if (version >= 38 && version < 44) {
        // Both triggers place a key, so both hold the step to change. They exist from version 38
        // on, which is why the block starts there.
        for (const char *declencheur : {"produits_ordre_ajout", "produits_ordre_modification"}) {
            const QString nom = QString::fromUtf8(declencheur);
            // The text is taken from the file itself and edited, rather than written out a second
            // time. at(0) throws if the trigger is missing.
            QString sql = std::get<QString>(
                base.requeteSql(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {nom}).at(0).valeurs().at(0));
            // Puts the fixed step back in place of the one that grows with the gap. For a gap of
            // 2^60 the current form gives 2^40, the older one 2^32, that is 4294967296. replace()
            // leaves the text as it is when it finds no match, so these two patterns must follow
            // the trigger's wording to the letter.
            sql.replace(QStringLiteral("max(4294967296, (v.apres - v.avant) >> 20)"), QStringLiteral("4294967296"));
            sql.replace(QStringLiteral("max(4294967296, v.apres >> 20)"), QStringLiteral("4294967296"));
            // The old trigger goes first, because its name is taken until then; its text is
            // already held in sql.
            base.executerSql(QStringLiteral("DROP TRIGGER %1").arg(nom));
            base.executerSql(sql);
        }
    }
    // The step to 35 drops the label index, which had come with the first version.
    if (version < 35)
        executer(base, {"CREATE INDEX produits_libelle ON produits_locaux (libelle)"});
    // Dropping the table also drops its rows, so product p-1 of remplir is absent from a file at
    // version 1. Tests that need products there insert their own, with the old column names.
    if (version == 1) {
        executer(base, {"DROP TABLE produits_locaux", produitsV1,
                        "CREATE INDEX produits_codebarre ON produits_locaux (codebarre)"});
    }
    // Second pass, for columns added to tables that remain. It comes after the first because
    // SQLite refuses to drop a column that an index or a trigger still uses.
    for (const auto &apport : apports()) {
        if (apport.version <= version)
            continue;
        for (const auto &[table, colonne] : apport.colonnes) {
            const QString nom = QString::fromUtf8(table);
            // Both checks are needed. For version 2, bons_livraison_locaux went with the entry 4,
            // yet the entry 7 still lists two of its columns. For version 1, produits_locaux is
            // back in its first form and has no prix_achat_ht_mineur to drop.
            if (aObjet(base, "table", nom) && nomsColonnes(base, nom).contains(QString::fromUtf8(colonne)))
                base.executerSql(QStringLiteral("ALTER TABLE \"%1\" DROP COLUMN \"%2\"").arg(nom, QString::fromUtf8(colonne)));
        }
    }
    base.executerSql(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

// The rows of each table, read through the columns it had when the snapshot was taken.
using Contenu = std::map<QString, QStringList>;
using ColonnesParTable = std::map<QString, QStringList>;

// Records the columns as they stand now, so that contenu can later read an upgraded file through
// the older, shorter list.
ColonnesParTable colonnesParTable(BaseDeDonnees &base)
{
    ColonnesParTable colonnes;
    for (const QString &table : nomsTables(base)) {
        // A virtual table's own tables are read through it.
        if (base.requeteSql(QStringLiteral("SELECT 1 FROM pragma_table_list WHERE name = ? AND type = 'shadow'"), {table})
                .empty())
            colonnes[table] = nomsColonnes(base, table);
    }
    return colonnes;
}

// Gives each row as one text, its values joined by '|', such as "curseur|0". Because only the
// recorded columns are read, columns added by an upgrade do not disturb the comparison, while a
// recorded table or column that has gone makes the query fail.
Contenu contenu(BaseDeDonnees &base, const ColonnesParTable &colonnes)
{
    Contenu resultat;
    for (const auto &[table, noms] : colonnes) {
        QStringList quotees;
        for (const QString &nom : noms)
            quotees << guillemetsSql(nom);
        // Creates the entry even when the table is empty, so that two contents list the same
        // tables and an emptied table compares as an empty list.
        auto &lignes = resultat[table];
        for (const auto &ligne : base.requeteSql(
                 QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(quotees.join(QStringLiteral(", ")), guillemetsSql(table)))) {
            QStringList valeurs;
            for (const auto &valeur : ligne.valeurs())
                valeurs << texteDiagnostic(valeur);
            lignes << valeurs.join(QLatin1Char('|'));
        }
    }
    return resultat;
}

// Builds a whole new database and returns only its shape; the database itself goes away at the end
// of the function.
FormeSchema formeNeuve()
{
    AppTemporaire neuve;
    return formeSchema(neuve.base());
}

// Plain SQL on the base class, so it also works on a file opened by lectureBrute. A missing key
// gives nullopt, which differs from an empty value.
std::optional<QString> valeurEtat(BaseDeDonnees &base, const char *cle)
{
    const auto lignes = base.requeteSql(QStringLiteral("SELECT valeur FROM sync_etats WHERE cle = ?"), {QString::fromUtf8(cle)});
    if (lignes.empty())
        return std::nullopt;
    return texteDiagnostic(lignes[0].valeurs()[0]);
}

// A database object on the file whose connection is set up first (a trace,
// foreign keys on), as the application's opening would not.
std::unique_ptr<AppDatabase> ouvrirAvec(const QString &chemin, std::function<void(Connexion &)> reglage)
{
    // Path and setting are copied into the function, so it may be called after this one has
    // returned. What reglage itself captures by reference must outlive the database.
    return std::make_unique<AppDatabase>([chemin, reglage] {
        auto connexion = Connexion::ouvrir(chemin, AppTemporaire::cle());
        reglage(*connexion);
        return connexion;
    });
}

// The file as it is, read without the company database's opening.
std::unique_ptr<BaseDeDonnees> lectureBrute(const QString &chemin)
{
    // Opens through the base class with the same key, so an older file keeps its version and can
    // be examined before the upgrade or after a failed one.
    return std::make_unique<BaseDeDonnees>([chemin] { return Connexion::ouvrir(chemin, AppTemporaire::cle()); });
}

// A company file at an older version, with the rows of remplir().
class FichierAncien
{
public:
    // The retouches run last, on the older schema: they must use the columns of that version, and
    // can add rows or objects that ramenerAVersion would otherwise have changed.
    explicit FichierAncien(int version, std::initializer_list<const char *> retouches = {})
    {
        // One transaction, so the file is either wholly taken back, version number included, or
        // left as it was.
        essai.base().transaction([&] {
            remplir(essai.base());
            ramenerAVersion(essai.base(), version);
            executer(essai.base(), retouches);
        });
        // Closing matters: the upgrade belongs to the opening, so a test must open the file again
        // to see it run.
        essai.fermer();
    }

    AppTemporaire essai;
};

} // namespace

TEST(Migrations, chaqueVersionAnterieureAtteintLaDerniereAvecLeSchemaDUneBaseNeuveEtSesLignes)
{
    const FormeSchema neuve = formeNeuve();
    // Starts from all the tables of a new file and takes away those of each step. What is left
    // must be the first version's list, so a table added to the schema without an entry in
    // apports() fails here.
    QStringList tablesV1 = nomsTables(AppTemporaire().base());
    // A virtual table's own tables go with it.
    for (const auto &apport : apports()) {
        for (const char *table : apport.tables) {
            const QString nom = QString::fromUtf8(table);
            // A virtual table's own tables carry its name followed by an underscore, as
            // produits_trigrammes_docsize does for produits_trigrammes.
            tablesV1.removeIf([&](const QString &t) { return t == nom || t.startsWith(nom + QStringLiteral("_")); });
        }
    }
    // Every table but the first version's comes from one step.
    EXPECT_EQ(tablesV1, QStringList({"sync_etats", "sync_journaux", "societes_locales", "magasins_locaux",
                                     "devises_locales", "tvas_locales", "moyens_paiement_locaux", "droits_locaux",
                                     "familles_locales", "produits_locaux", "clients_locaux"}));

    // Goes through each number, not just the entries of apports(), so a file at 35 or 36 is tried
    // as well.
    for (int version = 1; version < AppDatabase::schemaVersion; ++version) {
        SCOPED_TRACE(version);
        FichierAncien fichier(version);
        // Every row stays but the stores, which go with the step from 2 to 3;
        // the first products are rebuilt and the cursor is reset, each looked at on its own.
        auto brute = lectureBrute(fichier.essai.chemin());
        // Read before the upgrade, through the raw opening, so that these are the older version's
        // columns.
        ColonnesParTable avant = colonnesParTable(*brute);
        avant.erase(QStringLiteral("sync_etats"));
        if (version == 1)
            avant.erase(QStringLiteral("produits_locaux"));
        // The expected rows come from the file as it was just before the upgrade, not from what
        // remplir wrote, since taking it back has already removed some values.
        Contenu attendu = contenu(*brute, avant);
        if (version < 3)
            attendu[QStringLiteral("magasins_locaux")].clear();
        // Closes the raw connection before the upgrading one opens the same file.
        brute.reset();

        // Declared before base because the trace writes into it by reference: locals are destroyed
        // in reverse order, so the list outlives the connection.
        QStringList instructions;
        auto base = ouvrirAvec(fichier.essai.chemin(), [&](Connexion &c) {
            c.definirTrace([&](const QString &sql) { instructions << sql; });
        });
        EXPECT_EQ(entier(*base, "PRAGMA user_version"), AppDatabase::schemaVersion);
        // Each later step once, in order, and no other.
        QStringList attendues;
        // For a file at 42 the list starts with 43, then 44. Comparing whole lists catches a step
        // that is skipped, run twice or run out of order.
        for (int cible = version + 1; cible <= AppDatabase::schemaVersion; ++cible)
            attendues << QStringLiteral("PRAGMA user_version = %1;").arg(cible);
        // The " = " in the filter keeps the writes of the version and leaves out plain reads such
        // as the query just above.
        EXPECT_EQ(instructions.filter(QStringLiteral("PRAGMA user_version = ")), attendues);
        // Counts the statements, not only their effect: from version 1 there must be 21 resets,
        // one for each later step marked so, though the final value would be the same after one.
        EXPECT_EQ(instructions.filter(QStringLiteral("UPDATE \"sync_etats\" SET valeur")).size(), remisesDuCurseur(version));
        // remplir set the cursor to 41, which must survive when no later step resets it, that is
        // from version 25 on.
        EXPECT_EQ(valeurEtat(*base, "curseur"), remisesDuCurseur(version) > 0 ? "0" : "41");
        // The step from 27 to 28 makes its twelve indexes itself, in this order.
        if (version < 28) {
            // For a file already at 27 the trace holds no write of 27: indexOf gives -1, and
            // adding 1 makes the slice start at the first statement. Otherwise it starts just
            // after that write.
            const qsizetype debut = instructions.indexOf(QStringLiteral("PRAGMA user_version = 27;")) + 1;
            const qsizetype fin = instructions.indexOf(QStringLiteral("PRAGMA user_version = 28;"));
            QStringList index;
            // Only the statements between the two version writes belong to the step. In "CREATE
            // INDEX vs_vendue_le ON ..." section 2 is the third word, the index name.
            for (const QString &sql : instructions.mid(debut, fin - debut).filter(QStringLiteral("CREATE INDEX ")))
                index << sql.section(QLatin1Char(' '), 2, 2);
            EXPECT_EQ(index, QStringList({"vs_vendue_le", "vs_session", "vls_vente", "vls_produit", "vps_vente", "vrs_vente",
                                          "ss_ouverte_le", "mt_caisse", "mt_cree_le", "vers_session", "ec_date", "ec_compte"}));
        }
        EXPECT_EQ(valeurEtat(*base, "societe_code"), "SOC-01");
        EXPECT_THAT(differences(formeSchema(*base), neuve), IsEmpty());
        // Read through the columns recorded before the upgrade, so only values that existed then
        // are compared; the new columns are checked just below.
        EXPECT_EQ(contenu(*base, avant), attendu);

        // A column added to a table that had rows holds its default in them.
        for (const auto &[table, noms] : avant) {
            // dflt_value is the default as SQL text, quotes included, so it can go into the next
            // query as it stands. A column without a default gives NULL.
            for (const auto &ligne : base->requeteSql(
                     QStringLiteral("SELECT name, ifnull(dflt_value, 'NULL') FROM pragma_table_info(?)"), {table})) {
                const QString colonne = texteDiagnostic(ligne.valeurs()[0]);
                // Already in the older file, so its values were compared above and need not equal
                // the default.
                if (noms.contains(colonne))
                    continue;
                SCOPED_TRACE((table + QLatin1Char('.') + colonne).toStdString());
                // Counts the rows that differ from the default and expects none. IS NOT, unlike
                // <>, also gives a usable answer when the value or the default is NULL.
                EXPECT_EQ(entier(*base, QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"%2\" IS NOT %3")
                                                   .arg(table, colonne, texteDiagnostic(ligne.valeurs()[1]))),
                          0);
            }
        }
    }
}

TEST(Migrations, lesPrixEtLeStockDeLaPremiereVersionDeviennentDesEntiersSelonLaDeviseDeBase)
{
    struct Cas
    {
        const char *nom;
        const char *retouche;
        bool centimes;
    };
    // Only a base currency that can be read and has two decimals gives the factor 100; the other
    // cases fall back to whole units rather than fail. With 19 decimals the factor would be 10^19,
    // past the largest signed 64-bit integer, about 9.22 * 10^18.
    const Cas cas[] = {
        {"devise de base à deux décimales", "UPDATE devises_locales SET decimales = 2", true},
        {"devise de base sans décimale", "UPDATE devises_locales SET decimales = 0", false},
        {"sans société", "DELETE FROM societes_locales", false},
        {"devise de la société absente des devises", "UPDATE societes_locales SET devise_base = 'EUR'", false},
        {"décimales illisibles", "ALTER TABLE devises_locales DROP COLUMN decimales", false},
        {"plus de décimales qu'un facteur entier n'en tient", "UPDATE devises_locales SET decimales = 19", false},
    };
    struct Attendu
    {
        const char *uuid;
        qint64 achat;
        qint64 vente;
        qint64 achatCentimes;
        qint64 venteCentimes;
        // A single value for both currencies: stock is always multiplied by 1000, so 2.5 becomes
        // 2500 whatever the decimals.
        qint64 stockMilli;
    };
    // Halves go away from zero; 0.125 * 100 is exactly 12.5, 1999.99 is not
    // exact in binary but far from a half.
    const Attendu attendus[] = {
        {"p-a", 3, 0, 250, 13, 2500},
        {"p-b", -3, 2000, -250, 199999, -500},
        {"p-c", 0, 7, 0, 700, 1250},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The products are inserted in the first version's columns, with decimal values. The
        // retouche follows, so the currency is already changed or missing when the upgrade reads
        // it.
        FichierAncien fichier(1, {
            "INSERT INTO produits_locaux (uuid, codebarre, libelle, famille_uuid, unite, tva_code, prix_achat_ttc, "
            "prix_vente_ttc, quantite_stock, statut, maj_le) VALUES "
            "('p-a', '6001', 'Riz 5 kg', 'f-1', 'sac', 'TVA18', 2.5, 0.125, 2.5, 'ac', '2026-01-02'), "
            "('p-b', NULL, 'Huile', NULL, NULL, NULL, -2.5, 1999.99, -0.5, 'in', NULL), "
            "('p-c', NULL, 'Sel', NULL, NULL, NULL, 0, 7, 1.25, 'ac', NULL)",
            c.retouche,
        });
        fichier.essai.rouvrir();
        AppDatabase &base = fichier.essai.base();
        // Sorted by uuid so that row i matches attendus[i].
        const auto produits = base.selectionner(base.produitsLocaux(), {.ordre = {base.produitsLocaux().uuid().croissant()}});
        // Just the three inserted here: p-1 went when the table took its first form.
        ASSERT_EQ(produits.size(), std::size(attendus));
        for (size_t i = 0; i < produits.size(); ++i) {
            SCOPED_TRACE(attendus[i].uuid);
            EXPECT_EQ(produits[i].uuid(), attendus[i].uuid);
            EXPECT_EQ(produits[i].prixAchatMineur(), c.centimes ? attendus[i].achatCentimes : attendus[i].achat);
            EXPECT_EQ(produits[i].prixVenteMineur(), c.centimes ? attendus[i].venteCentimes : attendus[i].vente);
            EXPECT_EQ(produits[i].stockMilli(), attendus[i].stockMilli);
        }
        // Every field of one product: the texts carried over, the prices and stock converted, and
        // the later columns at their defaults. A field lost or swapped in the copy shows here.
        const ProduitLocal::Champs premier{.uuid = "p-a", .codebarre = "6001", .libelle = "Riz 5 kg",
                                           .familleUuid = "f-1", .unite = "sac", .tvaCode = "TVA18",
                                           .prixAchatMineur = c.centimes ? 250 : 3, .prixVenteMineur = c.centimes ? 13 : 0,
                                           .prixAchatHtMineur = 0, .cmupDix = 0, .quantiteAlerteMilli = std::nullopt,
                                           .stockMilli = 2500, .statut = "ac", .majLe = "2026-01-02",
                                           .categorieUuid = std::nullopt, .typeProduit = "Simple",
                                           .stockPrepareMilli = 0, .gestionStock = true};
        EXPECT_EQ(produits[0].champs(), premier);
        // Compares the names as lists, so the rebuilt table must also have its columns in the same
        // order as a new one.
        EXPECT_EQ(nomsColonnes(base, QStringLiteral("produits_locaux")),
                  nomsColonnes(AppTemporaire().base(), QStringLiteral("produits_locaux")));
    }
}

TEST(Migrations, laReconstructionDesProduitsGardeLeursIndexDeclencheursVuesEtReferences)
{
    // Gives the products everything that hangs on a table by name: a trigger, a view, and a row in
    // another table that refers to p-a. A rebuild that copies the table and swaps names must keep
    // all three working.
    FichierAncien fichier(1, {
        "INSERT INTO produits_locaux (uuid, libelle, prix_vente_ttc) VALUES ('p-a', 'Riz', 1500)",
        "CREATE TRIGGER produits_modifies AFTER UPDATE OF libelle ON produits_locaux "
        "BEGIN UPDATE produits_locaux SET maj_le = 'modifie' WHERE uuid = new.uuid; END",
        "CREATE VIEW produits_actifs AS SELECT uuid, libelle FROM produits_locaux WHERE statut = 'ac'",
        "CREATE TABLE etiquettes_essai (uuid TEXT PRIMARY KEY, produit_uuid TEXT REFERENCES produits_locaux (uuid))",
        "INSERT INTO etiquettes_essai VALUES ('e-1', 'p-a')",
    });
    // Foreign keys on from the start: dropping the old table would then
    // delete the referenced product and fail.
    auto base = ouvrirAvec(fichier.essai.chemin(), [](Connexion &c) { c.executer(QStringLiteral("PRAGMA foreign_keys = ON")); });

    EXPECT_EQ(entier(*base, "PRAGMA user_version"), AppDatabase::schemaVersion);
    // The stored text must be the same to the letter, so the index is attached to the final table
    // and not to a working copy.
    EXPECT_EQ(sqlEnregistre(*base, "index", QStringLiteral("produits_codebarre")),
              QStringLiteral("CREATE INDEX produits_codebarre ON produits_locaux (codebarre)"));
    EXPECT_EQ(entier(*base, "SELECT count(*) FROM produits_actifs"), 1);
    // Fires the trigger for real: maj_le can become 'modifie' only if the trigger came through the
    // rebuild and still points at produits_locaux.
    base->executerSql(QStringLiteral("UPDATE produits_locaux SET libelle = 'Riz parfumé' WHERE uuid = 'p-a'"));
    EXPECT_EQ(base->selectionner(base->produitsLocaux()).at(0).majLe(), QStringLiteral("modifie"));
    EXPECT_EQ(entier(*base, "SELECT count(*) FROM etiquettes_essai WHERE produit_uuid = 'p-a'"), 1);
    EXPECT_TRUE(base->requeteSql(QStringLiteral("PRAGMA foreign_key_check")).empty());
    // Both settings belong to the connection, not to the file. Foreign keys were on before the
    // upgrade and must still be on after it, with the older renaming behaviour off.
    EXPECT_EQ(entier(*base, "PRAGMA foreign_keys"), 1);
    EXPECT_EQ(entier(*base, "PRAGMA legacy_alter_table"), 0);
    EXPECT_FALSE(aObjet(*base, "table", QStringLiteral("tmp_for_copy_produits_locaux")));
}

TEST(Migrations, lesChiffresDuStockPartentDesProduitsDejaLaPuisSuiventLeursChangements)
{
    // With remplir's product, stock 2.5 and no purchase price.
    FichierAncien fichier(36, {"INSERT INTO produits_locaux (uuid, libelle, prix_achat_mineur, stock_milli, "
                               "quantite_alerte_milli) VALUES ('p-2', 'Huile', 700, 1500, 2000), ('p-3', 'Sel', 3, -500, NULL)"});
    fichier.essai.rouvrir();
    AppDatabase &base = fichier.essai.base();
    // The expected value shows that each product is rounded by itself. p-2 gives 700 * 1.5 = 1050,
    // p-3 gives 3 * -0.5 = -1.5, taken as -2, and p-1 gives 0, so 1048; rounding the sum 1048.5
    // away from zero would give 1049. The one alert is p-2, with 1500 in stock for a threshold of
    // 2000.
    const auto verifier = [&](qint64 produits, qint64 valeur, qint64 alertes) {
        const ChiffresStock lus = lireChiffresStock(base);
        EXPECT_EQ(lus.nbProduits, produits);
        EXPECT_EQ(lus.valeurMineur, valeur);
        EXPECT_EQ(lus.nbAlertes, alertes);
    };
    // -1.5 rounds away from zero to -2.
    verifier(3, 1050 - 2, 1);
    // From here the figures must follow plain writes. p-2 now gives 700 * 2.5 = 1750, and 2500 is
    // above its threshold, so the alert goes.
    base.executerSql(QStringLiteral("UPDATE produits_locaux SET stock_milli = 2500 WHERE uuid = 'p-2'"));
    verifier(3, 1750 - 2, 0);
    // Removing p-3 must take back its rounded -2, which brings the value to exactly 1750.
    base.executerSql(QStringLiteral("DELETE FROM produits_locaux WHERE uuid = 'p-3'"));
    verifier(2, 1750, 0);
}

TEST(Migrations, uneVenteDeLaVersion24SeRelitAvecLesColonnesAjouteesEtLaCleCurseurAbsenteNEstPasCreee)
{
    // The step to 25 resets the cursor, so a file at 24 meets one reset. With the key removed
    // beforehand, that reset must update nothing rather than insert a row.
    FichierAncien fichier(24, {"DELETE FROM sync_etats WHERE cle = 'curseur'"});
    fichier.essai.rouvrir();
    AppDatabase &base = fichier.essai.base();
    EXPECT_EQ(base.lireEtat(QStringLiteral("curseur")), std::nullopt);
    const auto ventes = base.selectionner(base.ventesLocales());
    ASSERT_EQ(ventes.size(), 1u);
    EXPECT_EQ(ventes[0].numero(), QStringLiteral("M1-P1-260101-0001"));
    EXPECT_EQ(ventes[0].vendeurNom(), QStringLiteral("Ali"));
    EXPECT_EQ(ventes[0].venduLe(), QDateTime::fromSecsSinceEpoch(1767225600));
    // The sale was written before these columns existed: the rate reads as its default 1.0, and
    // the two codes below, which have none, read as null.
    EXPECT_EQ(ventes[0].tauxDevise(), 1.0);
    EXPECT_EQ(ventes[0].deviseEncaisseeCode(), std::nullopt);
    EXPECT_EQ(ventes[0].contexteUuid(), std::nullopt);
}

TEST(Migrations, uneColonneBooleenneAjouteeGardeSonCheck)
{
    struct Cas
    {
        const char *nom;
        int version;
        const char *insertion;
    };
    // Each version is the one just before its column arrives, with steps 4, 8 and 11. The column
    // is thus added to a table already there, not created with it. The random uuid lets a
    // statement run again without a duplicate key, so a refusal comes from the value bound to the
    // ?.
    const Cas cas[] = {
        {"magasin à la version 3", 3, "INSERT INTO magasins_locaux (uuid, nom, gestion_stock) VALUES (hex(randomblob(8)), 'M', ?)"},
        {"ligne de vente à la version 7", 7,
         "INSERT INTO vente_lignes_locales (uuid, vente_uuid, produit_uuid, libelle, quantite_milli, prix_unitaire_mineur, "
         "total_mineur, offerte) VALUES (hex(randomblob(8)), 'v', 'p', 'x', 1, 1, 1, ?)"},
        {"mouvement de stock à la version 10", 10,
         "INSERT INTO mouvements_stock_locaux (uuid, produit_uuid, quantite_milli, vente_uuid, op_uuid, prepare) "
         "VALUES (hex(randomblob(8)), 'p', 1, 'v', 'o', ?)"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        FichierAncien fichier(c.version);
        fichier.essai.rouvrir();
        verifierCheckBooleen(fichier.essai.base(), c.insertion, 1);
    }
}

TEST(Migrations, uneEtapeEnEchecLaisseLaBaseASaVersionPrecedenteEtLOuvertureSuivanteReprend)
{
    // A view holds the name of a table the step from 27 to 28 creates: the
    // table is taken as there, and its index cannot be made on a view.
    FichierAncien fichier(24, {"CREATE VIEW ecritures_comptables_locales AS SELECT 1 AS date_ecriture, 2 AS compte"});
    AppTemporaire &essai = fichier.essai;
    essai.rouvrir();
    // The second attempt shows that a failed opening is not taken for a finished one: the same
    // error comes back while the view is there.
    for (int tentative = 0; tentative < 2; ++tentative) {
        SCOPED_TRACE(tentative);
        EXPECT_THAT([&] { essai.base().lireEtat(QStringLiteral("curseur")); }, LeveCode("sqlite"));
    }
    essai.fermer();

    {
        auto brute = lectureBrute(essai.chemin());
        // The steps to 25, 26 and 27 each held on their own, so the version stays at the last one
        // that succeeded.
        EXPECT_EQ(entier(*brute, "PRAGMA user_version"), 27);
        EXPECT_EQ(brute->requeteSql(QStringLiteral("PRAGMA integrity_check")).at(0).valeurs().at(0),
                  ValeurSql(QStringLiteral("ok")));
        // The steps up to 27 stay, with the cursor reset of the first; nothing of the failed one does.
        EXPECT_TRUE(aObjet(*brute, "table", QStringLiteral("chauffeurs_locaux")));
        EXPECT_TRUE(aObjet(*brute, "table", QStringLiteral("regularisations_historique_locales")));
        EXPECT_FALSE(aObjet(*brute, "table", QStringLiteral("ventes_societe_locales")));
        EXPECT_FALSE(aObjet(*brute, "index", QStringLiteral("vs_vendue_le")));
        // The reset of the step to 25 was kept along with that step, so the 41 of remplir is gone.
        EXPECT_EQ(valeurEtat(*brute, "curseur"), "0");
        // Takes away the cause of the failure. The raw connection closes at the end of this block,
        // before the application opens the file again.
        brute->executerSql(QStringLiteral("DROP VIEW ecritures_comptables_locales"));
    }

    essai.rouvrir();
    // The upgrade goes on from 27 to the end, and nothing the failed attempts did gets in its way.
    EXPECT_EQ(entier(essai.base(), "PRAGMA user_version"), AppDatabase::schemaVersion);
    EXPECT_THAT(differences(formeSchema(essai.base()), formeNeuve()), IsEmpty());
}

TEST(Migrations, rejouerLesEtapesSurUneBaseAJourNeVideQueLesMagasinsEtNeRemetQueLeCurseur)
{
    AppTemporaire essai;
    remplir(essai.base());
    const FormeSchema forme = formeSchema(essai.base());
    const ColonnesParTable colonnes = colonnesParTable(essai.base());
    Contenu attendu = contenu(essai.base(), colonnes);
    // Only the number goes back, while tables, columns, indexes and triggers are all in place.
    // Every step must therefore accept finding its work already done.
    essai.base().executerSql(QStringLiteral("PRAGMA user_version = 1"));
    essai.fermer();

    essai.rouvrir();
    EXPECT_EQ(entier(essai.base(), "PRAGMA user_version"), AppDatabase::schemaVersion);
    EXPECT_THAT(differences(formeSchema(essai.base()), forme), IsEmpty());
    // The step from 2 to 3 drops the stores each time it runs, and resets the cursor.
    attendu[QStringLiteral("magasins_locaux")].clear();
    attendu[QStringLiteral("sync_etats")] = QStringList({"curseur|0", "societe_code|SOC-01"});
    // Includes the products: a stock of 2500 thousandths must not be multiplied by 1000 again when
    // the first step meets a table already in integers.
    EXPECT_EQ(contenu(essai.base(), colonnes), attendu);
}

TEST(Migrations, lesVentesEtLesClientsAbsentsLeRestentSansLeursIndex)
{
    // Later steps add columns to both tables and an index to the sales. They must pass over a
    // missing table, neither failing nor creating it.
    FichierAncien fichier(24, {"DROP TABLE ventes_locales", "DROP TABLE clients_locaux"});
    fichier.essai.rouvrir();
    AppDatabase &base = fichier.essai.base();
    EXPECT_EQ(entier(base, "PRAGMA user_version"), AppDatabase::schemaVersion);

    // Starts from the shape of a new file and removes the two tables with their indexes, so
    // everything else must still be complete.
    FormeSchema attendue = formeNeuve();
    for (const char *absent : {"table ventes_locales", "table clients_locaux", "index ventes_session", "index ventes_jour",
                               "index ventes_numero", "index clients_nom"})
        attendue.erase(absent);
    EXPECT_THAT(differences(formeSchema(base), attendue), IsEmpty());
}

// A file without the index (33), and one with the index keyed by the
// products' rowids (37): both end with an index whose matches come in label
// order, and which follows the writes after the upgrade.
TEST(Migrations, unFichierA33Ou37RecoitLIndexDeRechercheDeSesProduitsActifsEnOrdreDeLibelleQuiSuitEnsuiteLesEcritures)
{
    for (const int version : {33, 37}) {
        SCOPED_TRACE(version);
        // Five products with p-1, of which p-3 alone is not active. At 37 these inserts also pass
        // through the older triggers, so the index already holds rows keyed by rowid that the
        // upgrade has to replace.
        FichierAncien fichier(version, {
            "INSERT INTO produits_locaux (uuid, codebarre, libelle, statut) VALUES ('p-2', '6130044', 'Riz parfumé', "
            "'ac'), ('p-3', NULL, 'Huile', 'de'), ('p-4', NULL, 'Sucre', 'ac'), ('p-6', NULL, 'Riz ancien', 'ac')",
        });
        {
            auto brute = lectureBrute(fichier.essai.chemin());
            EXPECT_EQ(aObjet(*brute, "table", QStringLiteral("produits_trigrammes")), version == 37);
            EXPECT_FALSE(aObjet(*brute, "table", QStringLiteral("produits_ordre")));
        }
        fichier.essai.rouvrir();
        AppDatabase &base = fichier.essai.base();
        EXPECT_EQ(entier(base, "PRAGMA user_version"), AppDatabase::schemaVersion);
        // Goes from the index to the product through produits_ordre, whose cle is the index rowid.
        // Sorting by that rowid gives label order without reading a label, which is the property
        // under test.
        const auto indexe = [&](const char *requete) {
            QStringList uuids;
            for (const auto &ligne : base.requeteSql(
                     QStringLiteral("SELECT p.uuid FROM produits_trigrammes t JOIN produits_ordre o ON o.cle = t.rowid "
                                    "JOIN produits_locaux p ON p.rowid = o.produit WHERE produits_trigrammes MATCH ? "
                                    "ORDER BY t.rowid"),
                     {QString::fromUtf8(requete)}))
                uuids << texteDiagnostic(ligne.valeurs()[0]);
            return uuids;
        };
        EXPECT_EQ(entier(base, "SELECT count(*) FROM produits_trigrammes"), 4);
        // Capitals find "Riz" because the trigram tokenizer ignores case by default. The order is
        // Riz, Riz ancien, Riz parfumé, not the order of insertion.
        EXPECT_EQ(indexe("\"RIZ\""), QStringList({"p-1", "p-6", "p-2"}));
        // Two phrases side by side must both match, so only "Riz parfumé" remains.
        EXPECT_EQ(indexe("\"parf\" \"riz\""), QStringList({"p-2"}));
        // The end of the barcode 6130044: the trigram index finds a text anywhere inside a value,
        // not just at its start.
        EXPECT_EQ(indexe("\"30044\""), QStringList({"p-2"}));
        EXPECT_EQ(indexe("\"huile\""), QStringList());

        // A product that becomes active must enter the index, though neither its label nor its
        // barcode changes.
        base.executerSql(QStringLiteral("UPDATE produits_locaux SET statut = 'ac' WHERE uuid = 'p-3'"));
        base.executerSql(QStringLiteral("INSERT INTO produits_locaux (uuid, libelle) VALUES ('p-5', 'Riz brisé')"));
        EXPECT_EQ(indexe("\"huile\""), QStringList({"p-3"}));
        // "Riz brisé" falls between "Riz ancien" and "Riz parfumé", so the new product must
        // receive a key between two existing ones.
        EXPECT_EQ(indexe("\"riz\""), QStringList({"p-1", "p-6", "p-5", "p-2"}));
    }
}

// A file at 38 gets its index again, without the columns' sizes; after the
// upgrade a batch's products reach it together at the batch's end, and a
// write alone at once.
TEST(Migrations, unFichierA38RefaitSonIndexQueSesLotsAtteignentEnSemble)
{
    // The inserts run with the triggers of version 38 in place, which write each product into the
    // older index at once.
    FichierAncien fichier(38, {
        "INSERT INTO produits_locaux (uuid, codebarre, libelle, statut) VALUES ('p-2', '6130044', 'Riz parfumé', "
        "'ac'), ('p-4', NULL, 'Sucre', 'ac')",
    });
    {
        auto brute = lectureBrute(fichier.essai.chemin());
        EXPECT_FALSE(aObjet(*brute, "table", QStringLiteral("produits_trigrammes_attente")));
        // FTS5 keeps column sizes in a _docsize table, so its presence marks the older form and
        // its absence after the upgrade marks the new one.
        EXPECT_TRUE(aObjet(*brute, "table", QStringLiteral("produits_trigrammes_docsize")));
    }
    fichier.essai.rouvrir();
    AppDatabase &base = fichier.essai.base();
    EXPECT_EQ(entier(base, "PRAGMA user_version"), AppDatabase::schemaVersion);
    const auto indexe = [&] {
        QStringList uuids;
        for (const auto &ligne : base.requeteSql(
                 QStringLiteral("SELECT p.uuid FROM produits_trigrammes t JOIN produits_ordre o ON o.cle = t.rowid "
                                "JOIN produits_locaux p ON p.rowid = o.produit WHERE produits_trigrammes MATCH 'riz' "
                                "ORDER BY t.rowid")))
            uuids << texteDiagnostic(ligne.valeurs()[0]);
        return uuids;
    };
    // Taken after the upgrade and before the batch, as the base for what a search must still
    // return during it.
    const QStringList avant = indexe();
    EXPECT_THAT(avant, testing::Contains(QStringLiteral("p-2")));
    EXPECT_FALSE(aObjet(base, "table", QStringLiteral("produits_trigrammes_docsize")));

    // Covers both kinds of write in one batch: an insert, and a new label for a product already
    // indexed.
    RechercheProduits::parLot(base, [&] {
        base.executerSql(QStringLiteral("INSERT INTO produits_locaux (uuid, libelle) VALUES ('p-5', 'Riz brisé')"));
        base.executerSql(QStringLiteral("UPDATE produits_locaux SET libelle = 'Riz basmati' WHERE uuid = 'p-2'"));
        // Until then the renamed product has left the index and the new one waits.
        QStringList pendant = avant;
        // p-2 must be missing rather than still found under its old label, and p-5 is not expected
        // yet.
        pendant.removeAll(QStringLiteral("p-2"));
        EXPECT_EQ(indexe(), pendant);
    });
    // The expected list comes from the products themselves with LIKE, so it does not depend on the
    // index. Its sort order is the one the keys must follow: Riz, Riz basmati, Riz brisé.
    QStringList attendus;
    for (const auto &ligne : base.requeteSql(QStringLiteral("SELECT uuid FROM produits_locaux WHERE statut = 'ac' AND "
                                                            "libelle LIKE '%riz%' ORDER BY libelle, codebarre, rowid")))
        attendus << texteDiagnostic(ligne.valeurs()[0]);
    // Makes sure both products written in the batch are really in the expected list, so that the
    // comparison below tests them.
    EXPECT_THAT(attendus, testing::IsSupersetOf({QStringLiteral("p-2"), QStringLiteral("p-5")}));
    EXPECT_EQ(indexe(), attendus);
    // The end of the batch must also empty the waiting list, or the same products would be left to
    // index again.
    EXPECT_EQ(entier(base, "SELECT count(*) FROM produits_trigrammes_attente"), 0);

    // Outside any batch: the new label no longer contains "riz", and the very next search must
    // leave p-5 out.
    base.executerSql(QStringLiteral("UPDATE produits_locaux SET libelle = 'Sucre roux' WHERE uuid = 'p-5'"));
    attendus.removeOne(QStringLiteral("p-5"));
    EXPECT_EQ(indexe(), attendus);
}
