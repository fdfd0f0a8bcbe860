/*
 * Times a sale of 20 products as the till validates it, then the writing of the same rows through
 * SQLite's own C calls, for comparison on one file. One shared Caisse holds the file, the database
 * and the service. validerVente refills the basket off the clock and times the service alone.
 * insertionsBrutes has the till make one sale, reads its rows back into a VenteEcrite, then
 * inserts those values over and over on a second connection. Both keep adding rows to the file as
 * they run.
 */
#include "bench/caisse_prete.h"
#include "caisse/caisse_service.h"
#include "bench/connexion_brute.h"
#include "bench/fichier_banc.h"
#include "bench/textes_bruts.h"
#include "domain/moyens_paiement.h"

#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

constexpr int lignesPanier = 20;
// A fixed clock, given to both the database and the service, so that the till's day changes
// neither during a run nor with the machine's date.
const QDateTime moment(QDate(2026, 3, 29), QTime(10, 30), Qt::UTC);

QString nouvelUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// What a sale writes, read back from one the till made: the raw side inserts
// these values again under fresh uuids.
struct VenteEcrite
{
    VenteLocale vente;
    std::vector<VenteLigneLocale> lignes;
    std::vector<VentePaiementLocal> paiements;
    std::vector<MouvementStockLocal> sorties;
    OutboxOp operation;
};

// A company ready to sell on one file: a store with an open till session, the
// selling right, cash and card, and 20 products. Their stock is not followed,
// so that filling the basket stays as cheap as the outflows pile up; the sale
// writes them all the same.
struct Caisse
{
    Caisse()
        : base(fichier.ouvrirSociete([] { return moment; }))
        , service(*base, CaisseService::codeAppareil(QStringLiteral("banc")), [] { return moment; }, &nouvelUuid)
    {
        preparerCaisse(*base, moment);
        // preparerCaisse registers cash alone; paiements() also pays by card, so that method has
        // to exist before the first sale.
        base->inserer(base->moyensPaiementLocaux(),
                      MoyensPaiementLocauxCompanion::insert(QStringLiteral("carte"), QStringLiteral("Carte")));
        base->ecrireEtat(QStringLiteral("utilisateur_nom"), QStringLiteral("Aïcha Koné"));
        for (int i = 0; i < lignesPanier; ++i) {
            produits.push_back(nouvelUuid());
            // Prices rise by 250 from 1000 to 5750, so one of each comes to 20 x 1000 + 250 x 190
            // = 67500, the total paiements() is set against: other prices or another lignesPanier
            // call for other amounts there. The barcode is 61 and the index padded to 11 digits: i
            // = 3 gives 6100000000003.
            base->inserer(base->produitsLocaux(),
                          ProduitsLocauxCompanion::insert(produits.back(), QStringLiteral("Article n° %1").arg(i + 1),
                                                          {.codebarre = QStringLiteral("61%1").arg(i, 11, 10, QLatin1Char('0')),
                                                           .prixVenteMineur = 1000 + 250 * i,
                                                           .gestionStock = false}));
        }
    }

    void remplirPanier()
    {
        for (const QString &produit : produits)
            service.ajouterAuPanier(produit);
    }

    // A card part and the rest in cash, with change: 67,500 to pay. Each card
    // payment has its own reference, as the till requires.
    static std::vector<PaiementSaisi> paiements()
    {
        // 20000 by card leaves 47500, which the 50000 in cash covers with 2500 to give back.
        return {{QStringLiteral("carte"), 20000, nouvelUuid()}, {QString(moyens_paiement::especes), 50000}};
    }

    VenteEcrite venteEcrite()
    {
        // A real sale through the service, so it stays in the file. Its rows are then read back by
        // its own uuid, which keeps out those of earlier sales.
        remplirPanier();
        VenteLocale vente = service.validerVente(paiements());
        const auto &lignes = base->venteLignesLocales();
        const auto &paiements = base->ventePaiementsLocaux();
        const auto &sorties = base->mouvementsStockLocaux();
        const auto &operations = base->outboxOps();
        // at(0) throws if no operation carries the sale's opUuid, so a sale that queued nothing
        // stops the benchmark here.
        return {.vente = vente,
                .lignes = base->selectionner(lignes, {.condition = lignes.venteUuid().egal(vente.uuid())}),
                .paiements = base->selectionner(paiements, {.condition = paiements.venteUuid().egal(vente.uuid())}),
                .sorties = base->selectionner(sorties, {.condition = sorties.venteUuid().egal(vente.uuid())}),
                .operation = base->selectionner(operations, {.condition = operations.opUuid().egal(vente.opUuid())})
                                 .at(0)};
    }

    // The order matters: base is opened from fichier and service works on base, so they are built
    // in this order and destroyed in reverse.
    FichierBanc fichier;
    std::unique_ptr<AppDatabase> base;
    CaisseService service;
    std::vector<QString> produits;
};

Caisse &caisse()
{
    // Built at the first call and kept to the end of the program: the benchmarks, and the repeated
    // calls the library makes to settle an iteration count, share one growing file.
    static Caisse c;
    return c;
}

// The till's validation of its basket: the basket computed, the payments
// split, and the sale with its lines, payments, stock outflows, receipt
// counter and outbox operation written in one transaction.
void validerVente(benchmark::State &state)
{
    Caisse &c = caisse();
    for (auto _ : state) {
        state.PauseTiming();
        c.remplirPanier();
        const auto paiements = Caisse::paiements();
        state.ResumeTiming();
        benchmark::DoNotOptimize(c.service.validerVente(paiements));
    }
    state.counters["lignes"] = lignesPanier;
}
// The report in the main program finds this benchmark by its name, as it does
// insertionsBrutes/utf16 and insertionsBrutes/utf8; a renaming has to be made there too.
BENCHMARK(validerVente)->Unit(benchmark::kMicrosecond);

// The column order sets the bind positions used below, from 1 for uuid to 19 for op_uuid; a column
// added in the middle shifts every bind after it.
constexpr const char *insertVente =
    R"(INSERT INTO "ventes_locales" ("uuid", "numero", "session_uuid", "magasin_code", "devise_code",)"
    R"( "devise_encaissee_code", "taux_devise", "client_uuid", "contexte_uuid", "vendeur_nom", "total_mineur",)"
    R"( "montant_ht_mineur", "montant_tva_mineur", "monnaie_rendue_mineur", "remise_mineur", "statut",)"
    R"( "motif_annulation", "vendu_le", "op_uuid") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
constexpr const char *insertLigne =
    R"(INSERT INTO "vente_lignes_locales" ("uuid", "vente_uuid", "produit_uuid", "libelle", "quantite_milli",)"
    R"( "prix_unitaire_mineur", "remise_mineur", "tva_bp", "total_mineur", "offerte", "promotion_uuid"))"
    R"( VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))";
constexpr const char *insertPaiement =
    R"(INSERT INTO "vente_paiements_locaux" ("uuid", "vente_uuid", "moyen_code", "montant_mineur", "reference"))"
    R"( VALUES (?, ?, ?, ?, ?))";
// confirme is a literal 0, so prepare, the seventh column, is bind position 6.
constexpr const char *insertSortie =
    R"(INSERT INTO "mouvements_stock_locaux" ("uuid", "produit_uuid", "quantite_milli", "vente_uuid", "op_uuid",)"
    R"( "confirme", "prepare") VALUES (?, ?, ?, ?, ?, 0, ?))";
// The first sale inserts the key and later ones replace its value, so the table keeps a single row
// for it.
constexpr const char *upsertCompteur =
    R"(INSERT INTO "sync_etats" ("cle", "valeur") VALUES (?, ?))"
    R"( ON CONFLICT ("cle") DO UPDATE SET "valeur" = excluded."valeur")";
constexpr const char *insertOperation =
    R"(INSERT INTO "outbox_ops" ("op_uuid", "type", "payload", "cree_le") VALUES (?, ?, ?, ?))";

// The same rows by hand, on a raw connection to the same file: the values of
// a sale the till made, under fresh uuids, a receipt number of the next
// count and a counter of their own, so that the till's numbering is left alone.
void insertionsBrutes(benchmark::State &state, Encodage encodage)
{
    Caisse &c = caisse();
    // Made before the second connection opens and outside the timed loop; from here on the till is
    // idle and its rows are only read.
    const VenteEcrite e = c.venteEcrite();
    const VenteLocale &v = e.vente;
    ConnexionBrute connexion(c.fichier.chemin(), FichierBanc::cle);
    auto *vente = connexion.preparer(insertVente);
    auto *ligne = connexion.preparer(insertLigne);
    auto *paiement = connexion.preparer(insertPaiement);
    auto *sortie = connexion.preparer(insertSortie);
    auto *compteur = connexion.preparer(upsertCompteur);
    auto *operation = connexion.preparer(insertOperation);
    // An insert that has run gives SQLITE_DONE; any other code throws. The reset is needed before
    // the next binds, which SQLite refuses on a statement stepped but not reset. It keeps the old
    // bindings, so each use binds every position again.
    const auto executer = [&](sqlite3_stmt *instruction) {
        connexion.verifier(sqlite3_step(instruction), SQLITE_DONE);
        sqlite3_reset(instruction);
    };
    // Drops the last four characters, where the count stands. The loop pads its own count back to
    // four digits: 7 gives 0007, while 12345 stays whole, as rightJustified does not cut.
    const QString prefixeNumero = v.numero().chopped(4);
    const QString cleCompteur = QStringLiteral("seq_ticket_brut");
    qint64 compte = 0;
    // UTF-16 binds point at the texts' own buffers: every text bound is a
    // named value that outlives its statement's step.
    for (auto _ : state) {
        TextesBruts textes(encodage);
        const QString venteUuid = nouvelUuid();
        const QString opUuid = nouvelUuid();
        const QString compteTexte = QString::number(++compte);
        const QString numero = prefixeNumero + compteTexte.rightJustified(4, QLatin1Char('0'));
        // Takes the write lock at once rather than at the first insert, and makes all the rows one
        // commit. With 20 lines, 2 payments and 20 outflows that is 45 rows, counting the sale,
        // the counter and the operation.
        connexion.executer("BEGIN IMMEDIATE");

        textes.lier(vente, 1, venteUuid);
        textes.lier(vente, 2, numero);
        textes.lier(vente, 3, v.sessionUuid());
        textes.lier(vente, 4, v.magasinCode());
        textes.lier(vente, 5, v.deviseCode());
        textes.lier(vente, 6, v.deviseEncaisseeCode());
        sqlite3_bind_double(vente, 7, v.tauxDevise());
        textes.lier(vente, 8, v.clientUuid());
        textes.lier(vente, 9, v.contexteUuid());
        textes.lier(vente, 10, v.vendeurNom());
        sqlite3_bind_int64(vente, 11, v.totalMineur());
        sqlite3_bind_int64(vente, 12, v.montantHtMineur());
        sqlite3_bind_int64(vente, 13, v.montantTvaMineur());
        sqlite3_bind_int64(vente, 14, v.monnaieRendueMineur());
        sqlite3_bind_int64(vente, 15, v.remiseMineur());
        textes.lier(vente, 16, v.statut());
        textes.lier(vente, 17, v.motifAnnulation());
        sqlite3_bind_int64(vente, 18, v.venduLe().toSecsSinceEpoch());
        textes.lier(vente, 19, opUuid);
        executer(vente);

        for (const VenteLigneLocale &l : e.lignes) {
            const QString uuid = nouvelUuid();
            textes.lier(ligne, 1, uuid);
            textes.lier(ligne, 2, venteUuid);
            textes.lier(ligne, 3, l.produitUuid());
            textes.lier(ligne, 4, l.libelle());
            sqlite3_bind_int64(ligne, 5, l.quantiteMilli());
            sqlite3_bind_int64(ligne, 6, l.prixUnitaireMineur());
            sqlite3_bind_int64(ligne, 7, l.remiseMineur());
            sqlite3_bind_int64(ligne, 8, l.tvaBp());
            sqlite3_bind_int64(ligne, 9, l.totalMineur());
            sqlite3_bind_int(ligne, 10, l.offerte());
            textes.lier(ligne, 11, l.promotionUuid());
            executer(ligne);
        }
        for (const VentePaiementLocal &p : e.paiements) {
            const QString uuid = nouvelUuid();
            textes.lier(paiement, 1, uuid);
            textes.lier(paiement, 2, venteUuid);
            textes.lier(paiement, 3, p.moyenCode());
            sqlite3_bind_int64(paiement, 4, p.montantMineur());
            textes.lier(paiement, 5, p.reference());
            executer(paiement);
        }
        for (const MouvementStockLocal &s : e.sorties) {
            const QString uuid = nouvelUuid();
            textes.lier(sortie, 1, uuid);
            textes.lier(sortie, 2, s.produitUuid());
            sqlite3_bind_int64(sortie, 3, s.quantiteMilli());
            textes.lier(sortie, 4, venteUuid);
            textes.lier(sortie, 5, opUuid);
            sqlite3_bind_int(sortie, 6, s.prepare());
            executer(sortie);
        }
        textes.lier(compteur, 1, cleCompteur);
        textes.lier(compteur, 2, compteTexte);
        executer(compteur);
        textes.lier(operation, 1, opUuid);
        textes.lier(operation, 2, e.operation.type());
        textes.lier(operation, 3, e.operation.payload());
        sqlite3_bind_int64(operation, 4, e.operation.creeLe().toSecsSinceEpoch());
        executer(operation);

        connexion.executer("COMMIT");
    }
    state.counters["lignes"] = double(e.lignes.size());
    state.counters["paiements"] = double(e.paiements.size());
    state.counters["sorties"] = double(e.sorties.size());
}
BENCHMARK_CAPTURE(insertionsBrutes, utf16, Encodage::utf16)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(insertionsBrutes, utf8, Encodage::utf8)->Unit(benchmark::kMicrosecond);

} // namespace
