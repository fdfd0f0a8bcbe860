/*
 * Checks that undoing an operation from its JSON snapshot puts the tables back as they were. A
 * snapshot entry names a table, a key under "uuid" and, under "ligne", the row before the change,
 * or null when there was none; multi groups several entries. Most tests seed rows, read them,
 * change them, pass the snapshot as text to restaurer, then compare the rows as JSON. restaurer
 * returns the number of entries that failed, and the sync journal holds an error line for each of
 * them. Every test works on the database of its own AppTemporaire.
 */
#include "tests/support/app_temporaire.h"
#include "data/instantane_annulation.h"
#include "data/orvantis_exception.h"
#include "data/paie/paie_bulletin_lignes.h"
#include "data/restauration_annulation.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// The members are public because the lambdas in the case tables reach them through an
// AnnulationEssai reference, which C++ refuses for protected members inside the derived test
// classes. The members at the end depend on their order: the database reference comes from app,
// and the restore works on that reference.
class AnnulationEssai : public testing::Test
{
public:
    // The rows of the table in their stored order, as JSON.
    template<class T>
    Json contenu(const T &table)
    {
        // Starts as an array, so an empty table gives [] and not null, and compares equal to
        // another empty one.
        Json lignes = Json::array();
        for (const auto &ligne : base.selectionner(table, {.ordre = {{QStringLiteral("rowid"), false}}}))
            lignes.push_back(ligne.toJson());
        return lignes;
    }

    // By key: a restored row comes back as a new insertion.
    template<class T>
    Json parCle(const T &table)
    {
        // Sorted on the first column of the primary key, so a comparison sees the values of the
        // rows but not a change in their stored order.
        Json lignes = Json::array();
        for (const auto &ligne : base.selectionner(table, {.ordre = {table.primaryKey().front().croissant()}}))
            lignes.push_back(ligne.toJson());
        return lignes;
    }

    // Gives no row when the key is absent. The result can go straight into a snapshot entry, where
    // no row means that the undo must delete.
    template<class T>
    std::optional<typename T::Ligne> ligne(const T &table, const QString &cle)
    {
        return table.trouver(cle);
    }

    // Keeps only the lines of level "erreur", oldest first, so other journal lines do not disturb
    // the checks.
    QStringList erreursJournal()
    {
        QStringList messages;
        for (const auto &ligne :
             base.selectionner(base.syncJournaux(), {.ordre = {base.syncJournaux().id().croissant()}})) {
            if (ligne.niveau() == QStringLiteral("erreur"))
                messages << ligne.message();
        }
        return messages;
    }

    // Mixes filled columns with a null one, tvaCode, so that a restore has to bring back both
    // kinds. The family "f1" is only named here; the tests that need its row insert it themselves.
    void semerProduit(const QString &uuid, const QString &libelle, qint64 prix)
    {
        base.inserer(base.produitsLocaux(),
                     ProduitsLocauxCompanion::insert(uuid, libelle,
                                                     {.codebarre = QStringLiteral("611"),
                                                      .familleUuid = QStringLiteral("f1"),
                                                      .tvaCode = std::nullopt,
                                                      .prixVenteMineur = prix,
                                                      .quantiteAlerteMilli = 2500,
                                                      .statut = QStringLiteral("ac"),
                                                      .gestionStock = false}));
    }

    AppTemporaire app;
    AppDatabase &base = app.base();
    RestaurationAnnulation restauration{base};
};

// Each case writes a change the way its service would, with its snapshot;
// undoing the snapshot must give the tables back exactly.
TEST_F(AnnulationEssai, chaqueOperationRevientExactementApresAnnulation)
{
    struct Cas
    {
        const char *nom;
        std::function<void(AppDatabase &)> semer;
        // Makes the change and returns its snapshot.
        std::function<Json(AnnulationEssai &)> changer;
        // Reads the tables the case touches. It is called before the change, after it and after
        // the undo, so it must give rows in an order that a new insertion does not alter.
        std::function<Json(AnnulationEssai &)> lire;
    };
    const auto produits = [](AnnulationEssai &e) { return e.parCle(e.base.produitsLocaux()); };
    const Cas cas[] = {
        {"création d'un produit : la ligne créée disparaît", [this](AppDatabase &) { semerProduit("p1", "Riz", 1500); },
         [](AnnulationEssai &e) {
             e.semerProduit("p2", "Huile", 900);
             // The empty optional says that p2 did not exist before, so undoing the entry deletes
             // it.
             return InstantaneAnnulation::entree(e.base.produitsLocaux(), "p2", std::optional<ProduitLocal>());
         },
         produits},
        {"modification d'un produit : toutes les colonnes reviennent, nulls compris",
         [this](AppDatabase &) { semerProduit("p1", "Riz", 1500); },
         [](AnnulationEssai &e) {
             // Read before the update: the snapshot must hold the old row, which the table no
             // longer has afterwards.
             auto avant = e.ligne(e.base.produitsLocaux(), "p1");
             // Nulls change in both directions: tvaCode goes from null to "A", while the barcode
             // and the alert quantity go from a value to null.
             e.base.mettreAJour(e.base.produitsLocaux(),
                                ProduitsLocauxCompanion{.codebarre = std::nullopt,
                                                        .libelle = QStringLiteral("Riz parfumé"),
                                                        .tvaCode = QStringLiteral("A"),
                                                        .prixVenteMineur = 1750,
                                                        .quantiteAlerteMilli = std::nullopt},
                                e.base.produitsLocaux().uuid().egal("p1"));
             return InstantaneAnnulation::entree(e.base.produitsLocaux(), "p1", avant);
         },
         produits},
        {"suppression d'un produit : la ligne revient",
         [this](AppDatabase &) {
             semerProduit("p1", "Riz", 1500);
             // A second product that the change leaves alone: the undo must leave it alone too.
             semerProduit("p2", "Huile", 900);
         },
         [](AnnulationEssai &e) {
             auto avant = e.ligne(e.base.produitsLocaux(), "p1");
             e.base.supprimer(e.base.produitsLocaux(), e.base.produitsLocaux().uuid().egal("p1"));
             return InstantaneAnnulation::entree(e.base.produitsLocaux(), "p1", avant);
         },
         produits},
        {"taux de TVA modifié : « uuid » porte le code",
         [](AppDatabase &b) {
             b.inserer(b.tvasLocales(), TvasLocalesCompanion::insert("A", 18.0));
             b.inserer(b.tvasLocales(), TvasLocalesCompanion::insert("B", 9.0, {.actif = false}));
         },
         [](AnnulationEssai &e) {
             // The key of this table is its code, so "A" goes under "uuid" in the snapshot. The
             // second rate, B, must come through unchanged.
             auto avant = e.ligne(e.base.tvasLocales(), "A");
             e.base.mettreAJour(e.base.tvasLocales(), TvasLocalesCompanion{.taux = 20.5, .actif = false},
                                e.base.tvasLocales().code().egal("A"));
             return InstantaneAnnulation::entree(e.base.tvasLocales(), "A", avant);
         },
         [](AnnulationEssai &e) { return e.parCle(e.base.tvasLocales()); }},
        {"paramètre créé : « uuid » porte la clé",
         [](AppDatabase &b) { b.inserer(b.parametresLocaux(), ParametresLocauxCompanion::insert("langue", "fr")); },
         [](AnnulationEssai &e) {
             // The row for "langue" was there before and must stay when the created one is
             // removed.
             e.base.inserer(e.base.parametresLocaux(), ParametresLocauxCompanion::insert("ticket.pied", "Merci"));
             return InstantaneAnnulation::entree(e.base.parametresLocaux(), "ticket.pied",
                                                 std::optional<ParametreLocal>());
         },
         [](AnnulationEssai &e) { return e.parCle(e.base.parametresLocaux()); }},
        {"devise modifiée : « uuid » porte le code ISO",
         [](AppDatabase &b) {
             b.inserer(b.devisesLocales(),
                       DevisesLocalesCompanion{.codeIso = QStringLiteral("EUR"),
                                               .symbole = QStringLiteral("€"),
                                               .libelle = QStringLiteral("Euro"),
                                               .decimales = 2,
                                               .tauxConversion = 655.957,
                                               .actif = true});
         },
         [](AnnulationEssai &e) {
             auto avant = e.ligne(e.base.devisesLocales(), "EUR");
             // The rate 655.957 has to pass through the JSON text and come back as the same
             // number, since the rows are compared exactly.
             e.base.mettreAJour(e.base.devisesLocales(), DevisesLocalesCompanion{.tauxConversion = 650.0},
                                e.base.devisesLocales().codeIso().egal("EUR"));
             return InstantaneAnnulation::entree(e.base.devisesLocales(), "EUR", avant);
         },
         [](AnnulationEssai &e) { return e.parCle(e.base.devisesLocales()); }},
        {"plusieurs lignes d'une opération (multi) : toutes reviennent, une table hors restauration passée",
         [this](AppDatabase &b) {
             semerProduit("p1", "Riz", 1500);
             b.inserer(b.famillesLocales(), FamillesLocalesCompanion::insert("f1", "Épicerie"));
         },
         [](AnnulationEssai &e) {
             // Both old rows are read before the first write, because the three writes below touch
             // them in turn.
             auto produit = e.ligne(e.base.produitsLocaux(), "p1");
             auto famille = e.ligne(e.base.famillesLocales(), "f1");
             e.base.inserer(e.base.famillesLocales(), FamillesLocalesCompanion::insert("f2", "Boissons"));
             e.base.mettreAJour(e.base.produitsLocaux(), ProduitsLocauxCompanion{.familleUuid = QStringLiteral("f2")},
                                e.base.produitsLocaux().uuid().egal("p1"));
             e.base.supprimer(e.base.famillesLocales(), e.base.famillesLocales().uuid().egal("f1"));
             // Entries stand in the order of the writes: f2 created, p1 moved to f2, f1 deleted.
             // Undone from the last, f1 comes back first, then p1 points to it again, and f2 goes
             // at the end.
             return InstantaneAnnulation::multi(
                 {InstantaneAnnulation::entree(e.base.famillesLocales(), "f2", std::optional<FamilleLocale>()),
                  InstantaneAnnulation::entree(e.base.produitsLocaux(), "p1", produit),
                  // Outside the restore: passed over without a word.
                  InstantaneAnnulation::entree("sessions_caisse_locales", "s1", nullptr),
                  InstantaneAnnulation::entree(e.base.famillesLocales(), "f1", famille)});
         },
         [](AnnulationEssai &e) {
             return Json{{"produits", e.parCle(e.base.produitsLocaux())},
                         {"familles", e.parCle(e.base.famillesLocales())}};
         }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The cases share one database, so the tables they use are emptied before each seeding.
        // Otherwise a second "p1" would meet the one left by the case before.
        base.supprimerTout(base.produitsLocaux());
        base.supprimerTout(base.famillesLocales());
        base.supprimerTout(base.tvasLocales());
        base.supprimerTout(base.parametresLocaux());
        base.supprimerTout(base.devisesLocales());
        c.semer(base);
        const Json avant = c.lire(*this);
        const Json instantane = c.changer(*this);
        // Proves that the change did something. Without this, a case that changes nothing would
        // pass the comparison after the undo.
        ASSERT_NE(c.lire(*this), avant);

        // The restore runs inside a caller's transaction and from dumped text, so the snapshot's
        // passage through JSON is tested as well. The result 0 means that no entry failed,
        // including the one whose table is passed over.
        EXPECT_EQ(base.transaction([&] { return restauration.restaurer(QString::fromStdString(instantane.dump())); }),
                  0);
        EXPECT_EQ(c.lire(*this), avant);
        // The journal is not emptied between cases, so it must stay without errors from the first
        // case to the last.
        EXPECT_TRUE(erreursJournal().isEmpty());
    }
}

// Every table a snapshot may name but the sales (which only get their state
// back): a row with every column filled goes back whole, and a null "ligne"
// removes it.
TEST_F(AnnulationEssai, chaqueTableDeLaRestaurationEstConnue)
{
    using Declaration = const DescriptionTable &(*)();
    // These are functions, not descriptions: each table's description is fetched in the loop,
    // where its columns drive the test row and the expected values.
    const Declaration declarations[] = {
        &FamillesLocalesTable::declaration,
        &ProduitsLocauxTable::declaration,
        &CategoriesLocalesTable::declaration,
        &ClientsLocauxTable::declaration,
        &GroupesLocauxTable::declaration,
        &UtilisateursLocauxTable::declaration,
        &MagasinsLocauxTable::declaration,
        &ParametresLocauxTable::declaration,
        &SocietesLocalesTable::declaration,
        &TvasLocalesTable::declaration,
        &MoyensPaiementLocauxTable::declaration,
        &DevisesLocalesTable::declaration,
        &DocumentsLocauxTable::declaration,
        &DocumentLignesLocalesTable::declaration,
        &RappelsClientsLocauxTable::declaration,
        &PromotionsLocalesTable::declaration,
        &PromotionProduitsLocauxTable::declaration,
        &PromotionConditionsLocalesTable::declaration,
        &ParametresFideliteLocauxTable::declaration,
        &PaliersFideliteLocauxTable::declaration,
        &FneParametresLocauxTable::declaration,
        &FneCertificationsLocalesTable::declaration,
        &FournisseursLocauxTable::declaration,
        &CommandesLocalesTable::declaration,
        &CommandeDetailsLocauxTable::declaration,
        &BonsLivraisonLocauxTable::declaration,
        &AchatsLocauxTable::declaration,
        &InventairesLocauxTable::declaration,
        &InventaireDetailsLocauxTable::declaration,
        &DemarquesLocalesTable::declaration,
        &MotifsAnnulationLocauxTable::declaration,
        &AvoirsRestoLocauxTable::declaration,
        &ReservationsLocalesTable::declaration,
        &ReservationPaiementsLocauxTable::declaration,
        &PreparationsLocalesTable::declaration,
        &PreparationDetailsLocauxTable::declaration,
        &TablesRestoLocalesTable::declaration,
        &CommandesRestoLocalesTable::declaration,
        &CommandeRestoLignesLocalesTable::declaration,
        &CompositionsLocalesTable::declaration,
        &MouvementsStockLocauxTable::declaration,
        &TypesDepenseLocauxTable::declaration,
        &DepensesLocalesTable::declaration,
        &CreancesClientsLocalesTable::declaration,
        &PaiementsClientsLocauxTable::declaration,
        &PaiementsFournisseursLocauxTable::declaration,
        &ComptaConfigsLocalesTable::declaration,
        &EmployesLocauxTable::declaration,
        &RemunerationsLocalesTable::declaration,
        &CongesLocauxTable::declaration,
        &PresencesLocalesTable::declaration,
        &CotisationsLocalesTable::declaration,
        &BaremesItsLocauxTable::declaration,
        &AjustementsPaieLocauxTable::declaration,
        &BulletinsLocauxTable::declaration,
        &BulletinLignesLocalesTable::declaration,
        &BiensLocauxTable::declaration,
        &ProprietairesLocauxTable::declaration,
        &ReversementsLocauxTable::declaration,
        &LocationsBiensLocalesTable::declaration,
        &EcheancesLoyerLocalesTable::declaration,
        &VentesBiensLocalesTable::declaration,
        &ReservationsBiensLocalesTable::declaration,
        &ChauffeursLocauxTable::declaration,
        &InterventionsBiensLocalesTable::declaration,
        &ProjetsLocauxTable::declaration,
        &ProjetMouvementsLocauxTable::declaration,
        &TachesLocalesTable::declaration,
        &TacheCommentairesLocauxTable::declaration,
    };
    // Ties the list to a fixed number, so that a line lost by accident is noticed. Adding or
    // removing a table here means changing the number too.
    ASSERT_EQ(std::size(declarations), 69u);
    for (const auto declaration : declarations) {
        const DescriptionTable &table = declaration();
        SCOPED_TRACE(table.nomSql.toStdString());
        const QString cle = QStringLiteral("K-") + table.nomSql;
        // The row is built twice side by side: as JSON under the field names, the form a snapshot
        // holds, and as the raw values the database should then return, in column order.
        Json ligne = Json::object();
        ArgumentsSql attendues;
        for (const auto &colonne : table.colonnes) {
            const std::string champ = colonne.champ.toStdString();
            switch (colonne.type) {
            case TypeColonne::texte: {
                // The key column is recognised by its address, which works because the loop takes
                // the columns by reference; with a copy no column would match. The key gets the
                // entry's own key, for example K-produits_locaux, and other texts are made from
                // the field name, with characters outside ASCII.
                const QString texte = &colonne == &table.cle() ? cle : QStringLiteral("« %1 »").arg(colonne.champ);
                ligne[champ] = texte.toStdString();
                attendues.push_back(texte);
                break;
            }
            case TypeColonne::entier:
                // A negative number, so that a lost sign would show.
                ligne[champ] = -42;
                attendues.push_back(qint64(-42));
                break;
            case TypeColonne::booleen:
                ligne[champ] = true;
                // The JSON holds a boolean, but the database returns it as the integer 1.
                attendues.push_back(qint64(1));
                break;
            case TypeColonne::reel:
                ligne[champ] = 2.5;
                attendues.push_back(2.5);
                break;
            case TypeColonne::dateHeure:
                // The JSON counts milliseconds and the database seconds: 1774778400000 becomes
                // 1774778400. The value is a whole number of seconds, so the division loses
                // nothing.
                ligne[champ] = 1774778400000;
                attendues.push_back(qint64(1774778400));
                break;
            }
        }
        // SELECT * returns the columns in the order of the SQL table, so the comparison below also
        // requires the description to list them in that order.
        const QString selection = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                      .arg(guillemetsSql(table.nomSql), guillemetsSql(table.cle().nomSql));

        // Here the row does not exist yet, so the restore has to insert it from the snapshot
        // alone, with no earlier values to fall back on.
        EXPECT_EQ(restauration.restaurer(
                      QString::fromStdString(InstantaneAnnulation::entree(table.nomSql, cle, ligne).dump())),
                  0);
        const auto lues = base.requeteSql(selection, {cle});
        ASSERT_EQ(lues.size(), 1u);
        EXPECT_EQ(lues.front().valeurs(), attendues);

        // Same key with a null row: the entry now says that the row did not exist, so the one just
        // written must go.
        EXPECT_EQ(restauration.restaurer(
                      QString::fromStdString(InstantaneAnnulation::entree(table.nomSql, cle, nullptr).dump())),
                  0);
        EXPECT_TRUE(base.requeteSql(selection, {cle}).empty());
    }
    EXPECT_TRUE(erreursJournal().isEmpty());
}

// Lines of equal rank show in their stored order: a payslip's lines that
// came back in reverse order swapped on screen after an undo.
TEST_F(AnnulationEssai, lesLignesRestaureesGardentLOrdreDeLInstantane)
{
    const auto &bulletins = base.bulletinsLocaux();
    const auto &lignes = base.bulletinLignesLocales();
    base.inserer(bulletins, BulletinsLocauxCompanion::insert("b1", "e1", "2026-03", {.netMineur = 150000}));
    // Inserted as l3, l1, l2, which is neither rising nor falling order, so that a sort on the
    // uuid could not pass for the stored order.
    for (const char *uuid : {"l3", "l1", "l2"})
        base.inserer(lignes,
                     BulletinLignesLocalesCompanion::insert(uuid, "b1", "prime", QStringLiteral("Prime %1").arg(uuid),
                                                            10000, "gain"));
    const auto affichees = PaieBulletinLignes::lire(base, lignes, "b1");
    ASSERT_EQ(affichees.size(), 3u);

    // The payslip comes first, then its lines in the order shown on screen. This is the order the
    // lines must have after the undo, although entries are undone from the last.
    std::vector<Json> entrees{InstantaneAnnulation::entree(bulletins, "b1", ligne(bulletins, "b1"))};
    for (const auto &l : affichees)
        entrees.push_back(InstantaneAnnulation::entree(lignes, l.uuid(), std::optional(l)));
    // Both tables are emptied, so the rows that come back are new insertions and their order
    // depends on the restore alone.
    base.supprimerTout(lignes);
    base.supprimerTout(bulletins);

    EXPECT_EQ(restauration.restaurer(QString::fromStdString(InstantaneAnnulation::multi(entrees).dump())), 0);
    // Compares the rows and their order together, through the same reading that gave the lines
    // before.
    EXPECT_EQ(PaieBulletinLignes::lire(base, lignes, "b1"), affichees);
    ASSERT_TRUE(ligne(bulletins, "b1"));
    EXPECT_EQ(ligne(bulletins, "b1")->netMineur(), 150000);
}

// Entries of one snapshot are undone last first: a row named twice ends as
// its first entry holds it, the state before the whole operation.
TEST_F(AnnulationEssai, uneLigneNommeeDeuxFoisRevientASonPremierEtat)
{
    semerProduit("p1", "Riz", 1500);
    const auto origine = ligne(base.produitsLocaux(), "p1");
    base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.prixVenteMineur = 1600},
                     base.produitsLocaux().uuid().egal("p1"));
    // The price goes 1500, 1600, 1700. This middle state must not be what remains after the undo.
    const auto intermediaire = ligne(base.produitsLocaux(), "p1");
    base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.prixVenteMineur = 1700},
                     base.produitsLocaux().uuid().egal("p1"));
    semerProduit("p2", "Huile", 900);

    // From the last entry back: p2 is written again, p1 goes to 1600, p2 is deleted, then p1 goes
    // to 1500. Undone from the first, the same entries would end with p1 at 1600 and p2 still
    // present.
    const auto instantane = InstantaneAnnulation::multi({
        InstantaneAnnulation::entree(base.produitsLocaux(), "p1", origine),
        InstantaneAnnulation::entree(base.produitsLocaux(), "p2", std::optional<ProduitLocal>()),
        InstantaneAnnulation::entree(base.produitsLocaux(), "p1", intermediaire),
        InstantaneAnnulation::entree(base.produitsLocaux(), "p2", ligne(base.produitsLocaux(), "p2")),
    });
    EXPECT_EQ(restauration.restaurer(QString::fromStdString(instantane.dump())), 0);

    // The whole table is compared, so this shows both that p1 has its first price and that p2 is
    // gone.
    EXPECT_EQ(contenu(base.produitsLocaux()), Json::array({origine->toJson()}));
}

// A snapshot row of a table unique on another key replaces the row that
// holds that key now, whatever its uuid: the table never ends with two.
TEST_F(AnnulationEssai, laRestaurationRemplaceLaLigneQuiTientLaCleNaturelle)
{
    // The table and key are plain texts here because the snapshot entry is built from a JSON row
    // instead of a typed one.
    struct Cas
    {
        const char *nom;
        // The row the snapshot holds, then a row another writer put in since.
        std::function<void(AppDatabase &)> ecrire;
        const char *table;
        const char *cle;
        std::function<Json(AnnulationEssai &)> lire;
    };
    // The first two tables also hold a row "x" under another natural key, which must survive the
    // replacement. The last two hold a single row, "a", and must still hold just one at the end.
    const Cas cas[] = {
        {"présence d'un employé et d'un jour",
         [](AppDatabase &b) {
             b.inserer(
                 b.presencesLocales(),
                 PresencesLocalesCompanion::insert("a", "e1", "2026-03-02", {.statut = QStringLiteral("present")}));
             b.inserer(b.presencesLocales(), PresencesLocalesCompanion::insert("x", "e2", "2026-03-02"));
         },
         "presences_locales", "a", [](AnnulationEssai &e) { return e.parCle(e.base.presencesLocales()); }},
        {"configuration comptable d'une clé",
         [](AppDatabase &b) {
             b.inserer(b.comptaConfigsLocales(), ComptaConfigsLocalesCompanion::insert("a", "compte_caisse", "571000"));
             b.inserer(b.comptaConfigsLocales(), ComptaConfigsLocalesCompanion::insert("x", "compte_banque", "512000"));
         },
         "compta_configs_locales", "a", [](AnnulationEssai &e) { return e.parCle(e.base.comptaConfigsLocales()); }},
        {"paramètres de facture électronique, une ligne",
         [](AppDatabase &b) {
             b.inserer(b.fneParametresLocaux(),
                       FneParametresLocauxCompanion::insert("a", {.environnement = QStringLiteral("production")}));
         },
         "fne_parametres_locaux", "a", [](AnnulationEssai &e) { return e.parCle(e.base.fneParametresLocaux()); }},
        {"paramètres de fidélité, une ligne",
         [](AppDatabase &b) {
             b.inserer(b.parametresFideliteLocaux(), ParametresFideliteLocauxCompanion::insert("a", {.actif = true}));
         },
         "parametres_fidelite_locaux", "a",
         [](AnnulationEssai &e) { return e.parCle(e.base.parametresFideliteLocaux()); }},
    };
    // No cleaning is needed between these cases, as each one works on a table of its own.
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        c.ecrire(base);
        const Json avant = c.lire(*this);
        // Rows are sorted by key, so "a" comes before "x" and the first one is the row to restore.
        const Json instantane = avant.front();
        // Since the change: the row went and another took its natural key.
        base.executerSql(QStringLiteral("UPDATE \"%1\" SET uuid = 'b'").arg(c.table)
                             + QStringLiteral(" WHERE uuid = 'a'"),
                         {}, {c.table});

        const Json entree = InstantaneAnnulation::entree(c.table, c.cle, instantane);
        // No row "a" exists any more, but row "b" holds its natural key. Deleting by uuid alone
        // would not be enough: "b" has to go before "a" can come back.
        EXPECT_EQ(restauration.restaurer(QString::fromStdString(entree.dump())), 0);

        // Equality with the rows from before covers the replaced row, the neighbour "x" and the
        // absence of "b".
        EXPECT_EQ(c.lire(*this), avant);
    }
}

// A snapshot row of attendance replaces neither another employee's day nor
// the same employee's other days.
TEST_F(AnnulationEssai, laRestaurationDUnePresenceNeToucheQueSonJour)
{
    const auto &presences = base.presencesLocales();
    // The three rows are chosen to overlap by half: "b" shares the employee of "a" and "c" shares
    // its day. A replacement that looked at only one part of the natural key would remove one of
    // them.
    base.inserer(presences,
                 PresencesLocalesCompanion::insert("a", "e1", "2026-03-02", {.statut = QStringLiteral("absent")}));
    base.inserer(presences, PresencesLocalesCompanion::insert("b", "e1", "2026-03-03"));
    base.inserer(presences, PresencesLocalesCompanion::insert("c", "e2", "2026-03-02"));
    const Json avant = parCle(presences);
    const auto a = ligne(presences, "a");
    // Only the status of "a" changes, so the other two rows must come out of the undo as they went
    // in.
    base.mettreAJour(presences, PresencesLocalesCompanion{.statut = QStringLiteral("present")},
                     presences.uuid().egal("a"));

    EXPECT_EQ(restauration.restaurer(QString::fromStdString(InstantaneAnnulation::entree(presences, "a", a).dump())),
              0);

    EXPECT_EQ(parCle(presences), avant);
}

TEST_F(AnnulationEssai, uneVenteNeRetrouveQueSonEtat)
{
    const auto &ventes = base.ventesLocales();
    // The sale starts cancelled, with a reason, so that the first case has both a state and a
    // reason to take back.
    base.inserer(ventes,
                 VentesLocalesCompanion{.uuid = QStringLiteral("v1"),
                                        .numero = QStringLiteral("T-1"),
                                        .sessionUuid = QStringLiteral("s1"),
                                        .magasinCode = QStringLiteral("M1"),
                                        .deviseCode = QStringLiteral("XOF"),
                                        .totalMineur = 5000,
                                        .montantHtMineur = 5000,
                                        .montantTvaMineur = 0,
                                        .statut = QStringLiteral("annulee"),
                                        .motifAnnulation = QStringLiteral("erreur de caisse"),
                                        .venduLe = app.maintenant,
                                        .opUuid = QStringLiteral("o1")});
    struct Cas
    {
        const char *nom;
        Json ligne;
        QString statut;
        std::optional<QString> motif;
    };
    // The cases run on the same sale, and their order matters: the first makes it valid, the
    // second cancels it with the reason "doublon", and the third expects to find what the second
    // left.
    const Cas cas[] = {
        {"statut null : la vente redevient valide, sans motif", {{"statut", nullptr}}, "valide", std::nullopt},
        {"statut et motif donnés", {{"statut", "annulee"}, {"motifAnnulation", "doublon"}}, "annulee", "doublon"},
        {"ligne absente : rien ne change", nullptr, "annulee", "doublon"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const QString instantane
            = QString::fromStdString(InstantaneAnnulation::entree("ventes_locales", "v1", c.ligne).dump());
        EXPECT_EQ(restauration.restaurer(instantane), 0);
        const auto vente = base.selectionner(ventes);
        // In the third case the row is null. For other tables that means a deletion, but a sale
        // stays: an undo never removes it here.
        ASSERT_EQ(vente.size(), 1u);
        EXPECT_EQ(vente.front().statut(), c.statut);
        EXPECT_EQ(vente.front().motifAnnulation(), c.motif);
        // The snapshot rows hold only the state and the reason, and the amount must not suffer
        // from the members they leave out.
        EXPECT_EQ(vente.front().totalMineur(), 5000);
    }
}

// Bad snapshots change nothing: a text that cannot be taken apart fails
// whole; a bad entry fails alone, with one journal line; a table outside
// the restore is passed over without a word.
TEST_F(AnnulationEssai, unInstantaneIllisibleNeChangeRien)
{
    semerProduit("p1", "Riz", 1500);
    // The row as it must remain through the whole test. The three variants below start from it and
    // have one fault each: a missing label, a price given as text, and a key other than the
    // entry's.
    const Json riz = ligne(base.produitsLocaux(), "p1")->toJson();
    Json sansLibelle = riz;
    sansLibelle.erase("libelle");
    Json prixTexte = riz;
    prixTexte["prixVenteMineur"] = "1500";
    Json autreCle = riz;
    autreCle["uuid"] = "p9";
    struct Cas
    {
        const char *nom;
        std::string texte;
        // True when the whole text is refused with an exception. False when restaurer returns
        // normally, with the failed entry counted or the table passed over.
        bool leve;
        // The journal line's beginning, when an entry fails.
        const char *journal;
    };
    // Builds the entry by hand, so that a member can be left out or given the wrong type.
    const auto entree = [](Json table, Json uuid, Json ligne) {
        Json e = Json::object();
        // A discarded value stands for a member that is not there at all. A null could not do so,
        // since it would be written into the entry as null.
        if (!table.is_discarded())
            e["table"] = std::move(table);
        if (!uuid.is_discarded())
            e["uuid"] = std::move(uuid);
        e["ligne"] = std::move(ligne);
        return e.dump();
    };
    const Json absent(Json::value_t::discarded);
    // The journal text repeats the table as the entry gives it: 7 for a number, null when it is
    // missing. An object under "multi" is not taken as a list; the text is then read as a single
    // entry without a table. Names carrying SQL match no known table, so they are passed over like
    // any unknown name and delete nothing.
    const Cas cas[] = {
        {"pas du JSON", "{\"table\": ", true, nullptr},
        {"un tableau au sommet", "[{\"table\": \"produits_locaux\", \"uuid\": \"p1\"}]", true, nullptr},
        {"une liste multi qui tient un nombre", "{\"multi\": [{\"table\": \"produits_locaux\", \"uuid\": \"p1\"}, 3]}",
         true, nullptr},
        {"sans uuid", entree("produits_locaux", absent, nullptr), false,
         "Instantané d'annulation illisible (produits_locaux) : "},
        {"uuid qui n'est pas un texte", entree("produits_locaux", 12, nullptr), false,
         "Instantané d'annulation illisible (produits_locaux) : "},
        {"sans table", entree(absent, "p1", nullptr), false, "Instantané d'annulation illisible (null) : "},
        {"table qui n'est pas un texte", entree(7, "p1", nullptr), false, "Instantané d'annulation illisible (7) : "},
        {"ligne qui est un texte", entree("produits_locaux", "p1", "riz"), false,
         "Instantané d'annulation illisible (produits_locaux) : "},
        {"ligne sans membre requis", entree("produits_locaux", "p1", sansLibelle), false,
         "Instantané d'annulation illisible (produits_locaux) : "},
        {"ligne au membre de mauvais type", entree("produits_locaux", "p1", prixTexte), false,
         "Instantané d'annulation illisible (produits_locaux) : "},
        {"ligne sous une autre clé", entree("produits_locaux", "p1", autreCle), false,
         "Instantané d'annulation illisible (produits_locaux) : "},
        {"multi qui n'est pas une liste", "{\"multi\": {\"table\": \"produits_locaux\"}}", false,
         "Instantané d'annulation illisible (null) : "},
        {"table hors de la restauration", entree("sessions_caisse_locales", "p1", nullptr), false, nullptr},
        {"table inconnue", entree("produits", "p1", nullptr), false, nullptr},
        {"nom de table porteur de SQL", entree("produits_locaux\"; DROP TABLE produits_locaux; --", "p1", nullptr),
         false, nullptr},
        {"nom de table suivi d'une condition", entree("produits_locaux WHERE 1=1 OR uuid", "p1", nullptr), false,
         nullptr},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The journal is emptied for each case so that its lines can be counted. The product is
        // not written again, since no case may change it.
        base.supprimerTout(base.syncJournaux());
        const QString texte = QString::fromStdString(c.texte);
        if (c.leve) {
            try {
                restauration.restaurer(texte);
                // ADD_FAILURE marks the test as failed but lets the remaining cases run, which
                // FAIL would not.
                ADD_FAILURE() << "l'instantané devait être refusé";
            } catch (const OrvantisException &e) {
                EXPECT_EQ(e.code(), QStringLiteral("instantane_invalide"));
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Instantané d'annulation invalide : ")));
            }
        } else {
            // A bad entry counts as one failure; a table outside the restore counts as none.
            EXPECT_EQ(restauration.restaurer(texte), c.journal ? 1 : 0);
        }
        // Compares the full table, because several of these entries have a null row and would
        // delete p1 if they were accepted.
        EXPECT_EQ(contenu(base.produitsLocaux()), Json::array({riz}));
        const QStringList erreurs = erreursJournal();
        if (c.journal) {
            // Stops here when the number is wrong, as front() on an empty list is not allowed.
            ASSERT_EQ(erreurs.size(), 1);
            EXPECT_TRUE(erreurs.front().startsWith(QString::fromUtf8(c.journal))) << erreurs.front().toStdString();
        } else {
            EXPECT_TRUE(erreurs.isEmpty());
        }
    }
}

TEST_F(AnnulationEssai, uneEntreeSeuleEchoueAvecUneErreurFrancaise)
{
    semerProduit("p1", "Riz", 1500);
    // The row has its key but nothing else, so reading it fails on the first required member that
    // is missing.
    const Json entree = {{"table", "produits_locaux"}, {"uuid", "p1"}, {"ligne", {{"uuid", "p1"}}}};
    try {
        // Called directly, an entry reports its failure as an exception. restaurer, in contrast,
        // counts the failure and writes it to the journal.
        restauration.restaurerEntree(entree);
        FAIL() << "l'entrée devait échouer";
    } catch (const OrvantisException &e) {
        EXPECT_EQ(e.code(), QStringLiteral("json_invalide"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("libelle"))) << e.message().toStdString();
    }
    // The product is still there: a row that cannot be read must not cost the one in the table.
    EXPECT_TRUE(ligne(base.produitsLocaux(), "p1"));
}

// The database refuses the write back of the middle entry, after its row
// was deleted: that entry is undone whole, the two others are restored.
TEST_F(AnnulationEssai, uneEntreeQuiEchoueEnCoursDeRouteNAnnuleQuElleMeme)
{
    semerProduit("p1", "Riz", 1500);
    semerProduit("p2", "Huile", 900);
    semerProduit("p3", "Sucre", 700);
    const auto p1 = ligne(base.produitsLocaux(), "p1");
    auto p2 = ligne(base.produitsLocaux(), "p2")->toJson();
    // The changed label is what the trigger below looks for, so only this entry is refused by the
    // database; as JSON it is complete and readable.
    p2["libelle"] = "refus";
    const auto p3 = ligne(base.produitsLocaux(), "p3");
    // The price 1 marks the three rows as changed. After the undo it shows which ones were
    // restored and which one kept its present state.
    base.mettreAJour(base.produitsLocaux(), ProduitsLocauxCompanion{.prixVenteMineur = 1},
                     base.produitsLocaux().uuid().dans({"p1", "p2", "p3"}));
    const Json p2Maintenant = ligne(base.produitsLocaux(), "p2")->toJson();
    // Created after the seeding, and limited to insertions with this label, so the other rows go
    // through. ABORT cancels the failing statement but leaves the transaction open, which lets the
    // remaining entries be restored in it.
    base.executerSql(QStringLiteral("CREATE TRIGGER refus BEFORE INSERT ON produits_locaux WHEN NEW.libelle = 'refus' "
                                    "BEGIN SELECT RAISE(ABORT, 'insertion refusee'); END"));

    const auto instantane = InstantaneAnnulation::multi({
        InstantaneAnnulation::entree(base.produitsLocaux(), "p1", p1),
        InstantaneAnnulation::entree("produits_locaux", "p2", p2),
        InstantaneAnnulation::entree(base.produitsLocaux(), "p3", p3),
    });
    // The outer transaction still commits: the refused entry is reported by the returned number
    // and not by an exception, which would undo p1 and p3 as well.
    const int echecs
        = base.transaction([&] { return restauration.restaurer(QString::fromStdString(instantane.dump())); });

    EXPECT_EQ(echecs, 1);
    // Rows are read in stored order. p2 kept its place, as its deletion was undone, while p1 and
    // p3 were deleted and inserted again, so they follow it in the order of the snapshot.
    EXPECT_EQ(contenu(base.produitsLocaux()), Json::array({p2Maintenant, p1->toJson(), p3->toJson()}));
    const QStringList erreurs = erreursJournal();
    // The error line must outlive the undoing of the entry it reports, so it is still in the
    // journal after the transaction.
    ASSERT_EQ(erreurs.size(), 1);
    EXPECT_TRUE(erreurs.front().startsWith(QStringLiteral("Instantané d'annulation illisible (produits_locaux) : ")));
}

} // namespace
