/*
 * Times the same upserts done two ways: through the typed database layer and through hand-written
 * SQLite calls. couche and brut are the two generic bodies; small functions pair them with a table
 * type, a data set and, on the raw side, an SQL text and its binder. Both bodies create the table
 * and indexes from the same declarations, empty the table with the clock paused, then write the
 * whole set in one transaction. The raw binders work by position, so their numbers must follow the
 * column order of the INSERT texts.
 */
#include "bench/connexion_brute.h"
#include "bench/fichier_banc.h"
#include "bench/textes_bruts.h"
#include "bench/ventes_jeu.h"

#include <benchmark/benchmark.h>

namespace {

// Every column present, as the pull writes a server record.
VentesSocieteLocalesCompanion companion(const VenteSociete::Champs &v)
{
    // The first four values are positional arguments and the rest are designated initialisers,
    // which C++ accepts only in the order the members are declared, so a new column has to go in
    // its declared place.
    return VentesSocieteLocalesCompanion::insert(v.uuid, v.numero, v.totalMineur, v.venduLe,
                                                 {.magasinCode = v.magasinCode,
                                                  .userUuid = v.userUuid,
                                                  .vendeurNom = v.vendeurNom,
                                                  .clientUuid = v.clientUuid,
                                                  .deviseCode = v.deviseCode,
                                                  .tauxDevise = v.tauxDevise,
                                                  .montantHtMineur = v.montantHtMineur,
                                                  .montantTvaMineur = v.montantTvaMineur,
                                                  .remiseMineur = v.remiseMineur,
                                                  .monnaieRendueMineur = v.monnaieRendueMineur,
                                                  .statut = v.statut,
                                                  .typeCaisse = v.typeCaisse,
                                                  .typeVente = v.typeVente,
                                                  .sessionUuid = v.sessionUuid,
                                                  .contexteUuid = v.contexteUuid,
                                                  .tableUuid = v.tableUuid,
                                                  .couverts = v.couverts,
                                                  .annuleeLe = v.annuleeLe,
                                                  .motifAnnulation = v.motifAnnulation});
}

// Overload for sale lines: couche calls companion on whatever row type it was given, and overload
// resolution picks the right one.
VenteLignesSocieteLocalesCompanion companion(const VenteLigneSociete::Champs &l)
{
    return VenteLignesSocieteLocalesCompanion::insert(l.uuid, l.venteUuid, l.libelle, l.quantiteMilli,
                                                      l.prixUnitaireMineur, l.totalLigneMineur,
                                                      {.produitUuid = l.produitUuid,
                                                       .codebarre = l.codebarre,
                                                       .remiseMineur = l.remiseMineur,
                                                       .tvaBp = l.tvaBp,
                                                       .coutUnitaireMineur = l.coutUnitaireMineur,
                                                       .margeMineur = l.margeMineur,
                                                       .typeLigne = l.typeLigne,
                                                       .promotionUuid = l.promotionUuid});
}

// What a careful raw caller writes by hand for the same upserts.
constexpr const char *upsertVentes =
    R"(INSERT INTO "ventes_societe_locales" ("uuid", "numero", "magasin_code", "user_uuid", "vendeur_nom",)"
    R"( "client_uuid", "devise_code", "taux_devise", "montant_ht_mineur", "montant_tva_mineur", "remise_mineur",)"
    R"( "total_mineur", "monnaie_rendue_mineur", "statut", "type_caisse", "type_vente", "session_uuid",)"
    R"( "contexte_uuid", "table_uuid", "couverts", "vendu_le", "annulee_le", "motif_annulation"))"
    R"( VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT ("uuid") DO UPDATE SET)"
    R"( "numero" = excluded."numero", "magasin_code" = excluded."magasin_code", "user_uuid" = excluded."user_uuid",)"
    R"( "vendeur_nom" = excluded."vendeur_nom", "client_uuid" = excluded."client_uuid",)"
    R"( "devise_code" = excluded."devise_code", "taux_devise" = excluded."taux_devise",)"
    R"( "montant_ht_mineur" = excluded."montant_ht_mineur", "montant_tva_mineur" = excluded."montant_tva_mineur",)"
    R"( "remise_mineur" = excluded."remise_mineur", "total_mineur" = excluded."total_mineur",)"
    R"( "monnaie_rendue_mineur" = excluded."monnaie_rendue_mineur", "statut" = excluded."statut",)"
    R"( "type_caisse" = excluded."type_caisse", "type_vente" = excluded."type_vente",)"
    R"( "session_uuid" = excluded."session_uuid", "contexte_uuid" = excluded."contexte_uuid",)"
    R"( "table_uuid" = excluded."table_uuid", "couverts" = excluded."couverts", "vendu_le" = excluded."vendu_le",)"
    R"( "annulee_le" = excluded."annulee_le", "motif_annulation" = excluded."motif_annulation")";

// Fourteen columns and fourteen placeholders, bound as 1 to 14 by lierLigne. The uuid is missing
// from the SET list because it is the conflict key and so already equal. Since the table is
// emptied before each pass and every generated row has its own uuid, the benchmark exercises the
// insert branch of the statement.
constexpr const char *upsertLignes =
    R"(INSERT INTO "vente_lignes_societe_locales" ("uuid", "vente_uuid", "produit_uuid", "libelle", "codebarre",)"
    R"( "quantite_milli", "prix_unitaire_mineur", "remise_mineur", "tva_bp", "total_ligne_mineur",)"
    R"( "cout_unitaire_mineur", "marge_mineur", "type_ligne", "promotion_uuid"))"
    R"( VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT ("uuid") DO UPDATE SET)"
    R"( "vente_uuid" = excluded."vente_uuid", "produit_uuid" = excluded."produit_uuid",)"
    R"( "libelle" = excluded."libelle", "codebarre" = excluded."codebarre",)"
    R"( "quantite_milli" = excluded."quantite_milli", "prix_unitaire_mineur" = excluded."prix_unitaire_mineur",)"
    R"( "remise_mineur" = excluded."remise_mineur", "tva_bp" = excluded."tva_bp",)"
    R"( "total_ligne_mineur" = excluded."total_ligne_mineur", "cout_unitaire_mineur" = excluded."cout_unitaire_mineur",)"
    R"( "marge_mineur" = excluded."marge_mineur", "type_ligne" = excluded."type_ligne",)"
    R"( "promotion_uuid" = excluded."promotion_uuid")";

// Null has to be bound explicitly: SQLite keeps earlier bindings across sqlite3_reset, so skipping
// the call would leave the previous row's value in this parameter.
void lier(sqlite3_stmt *instruction, int parametre, const std::optional<qint64> &valeur)
{
    if (valeur)
        sqlite3_bind_int64(instruction, parametre, *valeur);
    else
        sqlite3_bind_null(instruction, parametre);
}

// Turns the date into whole epoch seconds, the form lierVente also uses for venduLe, and leaves
// the null case to the integer overload.
void lier(sqlite3_stmt *instruction, int parametre, const std::optional<QDateTime> &valeur)
{
    lier(instruction, parametre, valeur ? std::optional(valeur->toSecsSinceEpoch()) : std::nullopt);
}

// Binds one sale to the 23 placeholders of upsertVentes. Parameters count from 1 in SQLite, and a
// column added or moved in the SQL shifts every number after it.
void lierVente(sqlite3_stmt *instruction, TextesBruts &textes, const VenteSociete::Champs &v)
{
    textes.lier(instruction, 1, v.uuid);
    textes.lier(instruction, 2, v.numero);
    textes.lier(instruction, 3, v.magasinCode);
    textes.lier(instruction, 4, v.userUuid);
    textes.lier(instruction, 5, v.vendeurNom);
    textes.lier(instruction, 6, v.clientUuid);
    textes.lier(instruction, 7, v.deviseCode);
    sqlite3_bind_double(instruction, 8, v.tauxDevise);
    sqlite3_bind_int64(instruction, 9, v.montantHtMineur);
    sqlite3_bind_int64(instruction, 10, v.montantTvaMineur);
    sqlite3_bind_int64(instruction, 11, v.remiseMineur);
    // The total is the twelfth column in the SQL although companion passes it among the leading
    // arguments; only the INSERT list decides the number here.
    sqlite3_bind_int64(instruction, 12, v.totalMineur);
    sqlite3_bind_int64(instruction, 13, v.monnaieRendueMineur);
    textes.lier(instruction, 14, v.statut);
    textes.lier(instruction, 15, v.typeCaisse);
    textes.lier(instruction, 16, v.typeVente);
    textes.lier(instruction, 17, v.sessionUuid);
    textes.lier(instruction, 18, v.contexteUuid);
    textes.lier(instruction, 19, v.tableUuid);
    // Covers and cancellation date go through the optional overloads above, since either may be
    // null; the plain integer columns are bound directly.
    lier(instruction, 20, v.couverts);
    sqlite3_bind_int64(instruction, 21, v.venduLe.toSecsSinceEpoch());
    lier(instruction, 22, v.annuleeLe);
    textes.lier(instruction, 23, v.motifAnnulation);
}

// Counterpart of lierVente for upsertLignes, with the same signature so that brut can take either
// one as its binder.
void lierLigne(sqlite3_stmt *instruction, TextesBruts &textes, const VenteLigneSociete::Champs &l)
{
    textes.lier(instruction, 1, l.uuid);
    textes.lier(instruction, 2, l.venteUuid);
    textes.lier(instruction, 3, l.produitUuid);
    textes.lier(instruction, 4, l.libelle);
    textes.lier(instruction, 5, l.codebarre);
    sqlite3_bind_int64(instruction, 6, l.quantiteMilli);
    sqlite3_bind_int64(instruction, 7, l.prixUnitaireMineur);
    sqlite3_bind_int64(instruction, 8, l.remiseMineur);
    sqlite3_bind_int64(instruction, 9, l.tvaBp);
    sqlite3_bind_int64(instruction, 10, l.totalLigneMineur);
    sqlite3_bind_int64(instruction, 11, l.coutUnitaireMineur);
    sqlite3_bind_int64(instruction, 12, l.margeMineur);
    textes.lier(instruction, 13, l.typeLigne);
    textes.lier(instruction, 14, l.promotionUuid);
}

// The table with its indexes, so that both sides maintain them.
template<class T, class Executer>
void creer(Executer &&executer)
{
    // The table comes first because SQLite refuses to create an index on a table that does not
    // exist yet. The executer parameter lets each side run the same SQL through its own
    // connection.
    executer(T::declaration().creationSql());
    for (const auto &index : T::indexDeclares())
        executer(index.creationSql());
}

// Counts the rows on the raw connection once the timed loop is over. A count without GROUP BY
// yields exactly one row even for an empty table, so SQLITE_ROW is the expected result. The value
// becomes a double because benchmark counters hold doubles.
template<class T>
double compter(ConnexionBrute &connexion)
{
    auto *compte = connexion.preparer(("SELECT count(*) FROM " + T::declaration().nomSql.toStdString()).c_str());
    connexion.verifier(sqlite3_step(compte), SQLITE_ROW);
    return double(sqlite3_column_int64(compte, 0));
}

// The layer's side. T is named by the caller and Champs is deduced from the data set; the table
// must match the companion overload chosen for that row type.
template<class T, class Champs>
void couche(benchmark::State &state, const std::vector<Champs> &jeu)
{
    FichierBanc fichier;
    const auto base = fichier.ouvrir();
    const T table(*base);
    creer<T>([&](const QString &sql) { base->executerSql(sql); });
    for (auto _ : state) {
        // The delete is kept out of the measured time. Without it, a second iteration would find
        // the same uuids and measure updates in place of inserts.
        state.PauseTiming();
        base->supprimerTout(table);
        state.ResumeTiming();
        // One transaction covers the whole set, as on the raw side; separate commits would swamp
        // the cost being compared. Building each companion happens inside the timed part and so
        // counts towards the layer.
        base->transaction([&] {
            for (const auto &ligne : jeu)
                base->insererOuMettreAJour(table, companion(ligne));
        });
    }
    // Gives the items-per-second rate: one iteration over 100,000 rows counts 100,000 items.
    state.SetItemsProcessed(state.iterations() * qint64(jeu.size()));
    // The same count on both sides shows that they wrote the same rows.
    const auto compte = base->requeteSql(QStringLiteral("SELECT count(*) FROM ") + guillemetsSql(table.nomSql()));
    // The count is the single value of the single row; std::get throws if the layer returned it as
    // anything but a qint64.
    state.counters["lignes"] = double(std::get<qint64>(compte.front().valeurs().front()));
}

// The raw side. The upsert text and the binder must belong together and to table T, as nothing
// here checks that they agree.
template<class T, class Champs, class Lier>
void brut(benchmark::State &state, const std::vector<Champs> &jeu, const char *upsert, Lier lierLigneBrute,
          Encodage encodage)
{
    FichierBanc fichier;
    ConnexionBrute connexion(fichier.chemin(), FichierBanc::cle);
    creer<T>([&](const QString &sql) { connexion.executer(sql.toUtf8().constData()); });
    // Prepared after creer, since SQLite compiles a statement against existing tables, and only
    // once, so that the loop times binding and stepping without compilation.
    auto *instruction = connexion.preparer(upsert);
    const std::string vider = "DELETE FROM " + T::declaration().nomSql.toStdString();
    for (auto _ : state) {
        state.PauseTiming();
        connexion.executer(vider.c_str());
        state.ResumeTiming();
        // Created after the clock restarts and destroyed at the end of the iteration, so the cost
        // of handling the texts counts in the raw time.
        TextesBruts textes(encodage);
        // IMMEDIATE takes the write lock at once, not at the first upsert.
        connexion.executer("BEGIN IMMEDIATE");
        for (const auto &ligne : jeu) {
            lierLigneBrute(instruction, textes, ligne);
            connexion.verifier(sqlite3_step(instruction), SQLITE_DONE);
            // A stepped statement must be reset before it can be bound again; otherwise the next
            // row's bind calls fail with SQLITE_MISUSE.
            sqlite3_reset(instruction);
        }
        connexion.executer("COMMIT");
    }
    state.SetItemsProcessed(state.iterations() * qint64(jeu.size()));
    state.counters["lignes"] = compter<T>(connexion);
}

// The data set is built while evaluating the argument, before couche starts its loop, so
// generating it is not timed.
void ventesCouche(benchmark::State &state)
{
    couche<VentesSocieteLocalesTable>(state, jeuVentes());
}

// The encoding is fixed by the registration below and reaches TextesBruts through brut; SQL and
// binder are the same for both encodings.
void ventesBrut(benchmark::State &state, Encodage encodage)
{
    brut<VentesSocieteLocalesTable>(state, jeuVentes(), upsertVentes, lierVente, encodage);
}

void lignesCouche(benchmark::State &state)
{
    couche<VenteLignesSocieteLocalesTable>(state, jeuLignes());
}

void lignesBrut(benchmark::State &state, Encodage encodage)
{
    brut<VenteLignesSocieteLocalesTable>(state, jeuLignes(), upsertLignes, lierLigne, encodage);
}

} // namespace

// The best of three single runs: on a shared machine the spread between runs
// exceeds the layer's own cost, and the ratio takes each side's best.
BENCHMARK(ventesCouche)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
// The capture name follows the slash, giving ventesBrut/utf16. The ratio calls in main look runs
// up under these names, so a rename has to be made in both places.
BENCHMARK_CAPTURE(ventesBrut, utf16, Encodage::utf16)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ventesBrut, utf8, Encodage::utf8)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
// One iteration writes the set once; each repetition calls the function again, with its own setup.
BENCHMARK(lignesCouche)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lignesBrut, utf16, Encodage::utf16)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lignesBrut, utf8, Encodage::utf8)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
