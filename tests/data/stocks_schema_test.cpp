#include "tests/support/schema_enregistre.h"
#include "tests/support/matchers.h"
#include "tests/data/stocks_essai.h"

#include <gtest/gtest.h>

// Expected texts written by hand from the tables' column lists, in the
// company schema's order.
TEST(StocksSchema, chaqueTableEtChaqueIndexRelusDUneBaseNeuveSuiventLeursColonnes)
{
    struct Cas
    {
        const char *nom;
        const char *attendu;
    };
    const Cas tables[] = {
        {"mouvements_stock_locaux",
         R"(CREATE TABLE IF NOT EXISTS "mouvements_stock_locaux" ("uuid" TEXT NOT NULL, "produit_uuid" TEXT NOT NULL, )"
         R"("quantite_milli" INTEGER NOT NULL, "vente_uuid" TEXT NOT NULL, "op_uuid" TEXT NOT NULL, )"
         R"("confirme" INTEGER NOT NULL DEFAULT 0 CHECK ("confirme" IN (0, 1)), )"
         R"("prepare" INTEGER NOT NULL DEFAULT 0 CHECK ("prepare" IN (0, 1)), PRIMARY KEY ("uuid"));)"},
        {"fournisseurs_locaux",
         R"(CREATE TABLE IF NOT EXISTS "fournisseurs_locaux" ("uuid" TEXT NOT NULL, "code" TEXT NULL, "nom" TEXT NOT NULL, )"
         R"("commune" TEXT NULL, "contact" TEXT NULL, "email" TEXT NULL, "statut" TEXT NOT NULL DEFAULT 'ac', )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"commandes_locales",
         R"(CREATE TABLE IF NOT EXISTS "commandes_locales" ("uuid" TEXT NOT NULL, "no_commande" TEXT NULL, )"
         R"("date_commande" TEXT NOT NULL, "fournisseur_uuid" TEXT NOT NULL, "commentaire" TEXT NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'encours', "total_ht_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("total_ttc_mineur" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("uuid"));)"},
        {"commande_details_locaux",
         R"(CREATE TABLE IF NOT EXISTS "commande_details_locaux" ("uuid" TEXT NOT NULL, "commande_uuid" TEXT NOT NULL, )"
         R"("produit_uuid" TEXT NOT NULL, "quantite_milli" INTEGER NOT NULL, )"
         R"("pu_achat_ht_mineur" INTEGER NOT NULL DEFAULT 0, "pu_achat_ttc_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("total_ht_mineur" INTEGER NOT NULL DEFAULT 0, "total_ttc_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"bons_livraison_locaux",
         R"(CREATE TABLE IF NOT EXISTS "bons_livraison_locaux" ("uuid" TEXT NOT NULL, "code_bl" TEXT NULL, )"
         R"("numbl" TEXT NOT NULL, "fournisseur_uuid" TEXT NOT NULL, "commande_uuid" TEXT NULL, "date_bl" TEXT NOT NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'encours', "montant_ht_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("montant_ttc_mineur" INTEGER NOT NULL DEFAULT 0, "date_validation" TEXT NULL, "commentaire" TEXT NULL, )"
         R"("montant_paye_mineur" INTEGER NOT NULL DEFAULT 0, "statut_paiement" TEXT NOT NULL DEFAULT 'non_paye', )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"achats_locaux",
         R"(CREATE TABLE IF NOT EXISTS "achats_locaux" ("uuid" TEXT NOT NULL, "bonlivraison_uuid" TEXT NOT NULL, )"
         R"("produit_uuid" TEXT NOT NULL, "quantite_commandee_milli" INTEGER NOT NULL DEFAULT 0, )"
         R"("quantite_livree_milli" INTEGER NOT NULL DEFAULT 0, "quantite_reste_milli" INTEGER NULL, )"
         R"("pu_achat_ht_mineur" INTEGER NOT NULL DEFAULT 0, "pu_achat_ttc_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("total_ht_mineur" INTEGER NOT NULL DEFAULT 0, "total_ttc_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("date_peremption" TEXT NULL, "statut" TEXT NOT NULL DEFAULT 'encours', PRIMARY KEY ("uuid"));)"},
        {"inventaires_locaux",
         R"(CREATE TABLE IF NOT EXISTS "inventaires_locaux" ("uuid" TEXT NOT NULL, "numero" TEXT NULL, )"
         R"("date_inventaire" TEXT NOT NULL, "designation" TEXT NULL, "famille_uuid" TEXT NULL, "produit_uuid" TEXT NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'encours', "valeur_stock_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("valeur_ecart_positif_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("valeur_ecart_negatif_mineur" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("uuid"));)"},
        {"inventaire_details_locaux",
         R"(CREATE TABLE IF NOT EXISTS "inventaire_details_locaux" ("uuid" TEXT NOT NULL, "inventaire_uuid" TEXT NOT NULL, )"
         R"("produit_uuid" TEXT NOT NULL, "quantite_stock_milli" INTEGER NOT NULL DEFAULT 0, )"
         R"("quantite_inventaire_milli" INTEGER NULL, "cmup_dix" INTEGER NOT NULL DEFAULT 0, )"
         R"("ecart_positif_mineur" INTEGER NOT NULL DEFAULT 0, "ecart_negatif_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("montant_mineur" INTEGER NOT NULL DEFAULT 0, "commentaire" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"demarques_locales",
         R"(CREATE TABLE IF NOT EXISTS "demarques_locales" ("uuid" TEXT NOT NULL, "numero" TEXT NULL, )"
         R"("produit_uuid" TEXT NOT NULL, "quantite_milli" INTEGER NOT NULL, "motif" TEXT NULL, "cree_le" TEXT NULL, )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"mouvements_serveur_locaux",
         R"(CREATE TABLE IF NOT EXISTS "mouvements_serveur_locaux" ("uuid" TEXT NOT NULL, "produit_uuid" TEXT NOT NULL, )"
         R"("type" TEXT NOT NULL, "quantite_milli" INTEGER NOT NULL, "quantite_avant_milli" INTEGER NOT NULL DEFAULT 0, )"
         R"("quantite_apres_milli" INTEGER NOT NULL DEFAULT 0, "identifiant_objet" TEXT NULL, "effectue_le" TEXT NULL, )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"compositions_locales",
         R"(CREATE TABLE IF NOT EXISTS "compositions_locales" ("uuid" TEXT NOT NULL, "parent_uuid" TEXT NOT NULL, )"
         R"("enfant_uuid" TEXT NOT NULL, "quantite_milli" INTEGER NOT NULL, "unite_mesure" TEXT NULL, )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"tables_resto_locales",
         R"(CREATE TABLE IF NOT EXISTS "tables_resto_locales" ("uuid" TEXT NOT NULL, "numero_table" TEXT NOT NULL, )"
         R"("nom" TEXT NULL, "capacite" INTEGER NOT NULL DEFAULT 1, "statut" TEXT NOT NULL DEFAULT 'libre', )"
         R"("zone" TEXT NULL, "ordre" INTEGER NULL, "type" TEXT NOT NULL DEFAULT 'standard', )"
         R"("est_protegee" INTEGER NOT NULL DEFAULT 0 CHECK ("est_protegee" IN (0, 1)), "fusionnee_avec_uuid" TEXT NULL, )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"commandes_resto_locales",
         R"(CREATE TABLE IF NOT EXISTS "commandes_resto_locales" ("uuid" TEXT NOT NULL, "numero" TEXT NULL, )"
         R"("table_uuid" TEXT NULL, "type_vente" TEXT NOT NULL DEFAULT 'sur_place', "couverts" INTEGER NOT NULL DEFAULT 2, )"
         R"("serveur_uuid" TEXT NULL, "serveur_nom" TEXT NULL, "statut" TEXT NOT NULL DEFAULT 'encours', )"
         R"("statut_cuisine" TEXT NULL, "dernier_lot" INTEGER NOT NULL DEFAULT 0, "total_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("cree_le" INTEGER NULL, PRIMARY KEY ("uuid"));)"},
        {"commande_resto_lignes_locales",
         R"(CREATE TABLE IF NOT EXISTS "commande_resto_lignes_locales" ("uuid" TEXT NOT NULL, )"
         R"("commande_uuid" TEXT NOT NULL, "produit_uuid" TEXT NOT NULL, "quantite" INTEGER NOT NULL, )"
         R"("prix_unitaire_mineur" INTEGER NOT NULL, "total_mineur" INTEGER NOT NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'encours', "lot_cuisine" INTEGER NULL, )"
         R"("envoye" INTEGER NOT NULL DEFAULT 0 CHECK ("envoye" IN (0, 1)), )"
         R"("servie" INTEGER NOT NULL DEFAULT 0 CHECK ("servie" IN (0, 1)), "motif_annulation" TEXT NULL, )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"motifs_annulation_locaux",
         R"(CREATE TABLE IF NOT EXISTS "motifs_annulation_locaux" ("uuid" TEXT NOT NULL, "code" TEXT NOT NULL, )"
         R"("libelle" TEXT NOT NULL, "actif" INTEGER NOT NULL DEFAULT 1 CHECK ("actif" IN (0, 1)), "ordre" INTEGER NULL, )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"avoirs_resto_locaux",
         R"(CREATE TABLE IF NOT EXISTS "avoirs_resto_locaux" ("uuid" TEXT NOT NULL, "vente_uuid" TEXT NULL, )"
         R"("ligne_uuid" TEXT NOT NULL, "montant_mineur" INTEGER NOT NULL, "motif_uuid" TEXT NOT NULL, "detail" TEXT NULL, )"
         R"("auteur" TEXT NULL, "cree_le" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"reservations_locales",
         R"(CREATE TABLE IF NOT EXISTS "reservations_locales" ("uuid" TEXT NOT NULL, "numero" TEXT NULL, )"
         R"("client_uuid" TEXT NULL, "nom_client" TEXT NULL, "telephone_client" TEXT NULL, "email_client" TEXT NULL, )"
         R"("table_uuid" TEXT NULL, "date_reservation" TEXT NOT NULL, "heure_reservation" TEXT NOT NULL, )"
         R"("duree_minutes" INTEGER NOT NULL DEFAULT 90, "nombre_personnes" INTEGER NOT NULL DEFAULT 1, )"
         R"("statut" TEXT NOT NULL DEFAULT 'en_attente', "montant_total_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("montant_paye_mineur" INTEGER NOT NULL DEFAULT 0, "statut_paiement" TEXT NOT NULL DEFAULT 'non_paye', )"
         R"("notes" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"reservation_paiements_locaux",
         R"(CREATE TABLE IF NOT EXISTS "reservation_paiements_locaux" ("uuid" TEXT NOT NULL, )"
         R"("reservation_uuid" TEXT NOT NULL, "montant_mineur" INTEGER NOT NULL, "mode_paiement" TEXT NOT NULL, )"
         R"("reference" TEXT NULL, "date_paiement" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"preparations_locales",
         R"(CREATE TABLE IF NOT EXISTS "preparations_locales" ("uuid" TEXT NOT NULL, "produit_uuid" TEXT NOT NULL, )"
         R"("designation" TEXT NOT NULL, "quantite_a_preparer" INTEGER NOT NULL, "temps_minutes" INTEGER NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'encours', "quantite_vendue" INTEGER NULL, "quantite_non_vendue" INTEGER NULL, )"
         R"("cout_total_mineur" INTEGER NULL, "commentaire" TEXT NULL, "createur_nom" TEXT NULL, "cree_le" TEXT NULL, )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"preparation_details_locaux",
         R"(CREATE TABLE IF NOT EXISTS "preparation_details_locaux" ("uuid" TEXT NOT NULL, )"
         R"("preparation_uuid" TEXT NOT NULL, "produit_uuid" TEXT NOT NULL, "quantite_unitaire_milli" INTEGER NOT NULL, )"
         R"("quantite_totale_milli" INTEGER NULL, PRIMARY KEY ("uuid"));)"},
        {"mandats_inventaire_locaux",
         R"(CREATE TABLE IF NOT EXISTS "mandats_inventaire_locaux" ("uuid" TEXT NOT NULL, "code" TEXT NULL, )"
         R"("date_debut" TEXT NOT NULL, "date_fin" TEXT NOT NULL, "motif" TEXT NULL, "statut" TEXT NOT NULL DEFAULT 'demande', )"
         R"("demandeur_nom" TEXT NULL, "compteur_uuid" TEXT NULL, "compteur_nom" TEXT NULL, "valideur_nom" TEXT NULL, )"
         R"("date_validation" INTEGER NULL, "valeur_stock_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("ecart_positif_mineur" INTEGER NOT NULL DEFAULT 0, "ecart_negatif_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("cree_le" INTEGER NULL, PRIMARY KEY ("uuid"));)"},
        {"commandes_clients_locales",
         R"(CREATE TABLE IF NOT EXISTS "commandes_clients_locales" ("uuid" TEXT NOT NULL, )"
         R"("numero" TEXT NOT NULL DEFAULT '', "canal" TEXT NOT NULL DEFAULT 'vitrine', "table_uuid" TEXT NULL, )"
         R"("table_numero" TEXT NULL, "nom_client" TEXT NOT NULL DEFAULT '', "telephone" TEXT NULL, "note" TEXT NULL, )"
         R"("lignes_json" TEXT NOT NULL DEFAULT '[]', "total_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("statut" TEXT NOT NULL DEFAULT 'nouvelle', "commande_resto_uuid" TEXT NULL, "traite_le" INTEGER NULL, )"
         R"("cree_le" INTEGER NULL, PRIMARY KEY ("uuid"));)"},
        {"stocks_magasins_locaux",
         R"(CREATE TABLE IF NOT EXISTS "stocks_magasins_locaux" ("uuid" TEXT NOT NULL, "produit_uuid" TEXT NOT NULL, )"
         R"("magasin_uuid" TEXT NOT NULL, "quantite_milli" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("uuid"));)"},
    };
    const Cas index[] = {
        {"mvt_produit", "CREATE INDEX mvt_produit ON mouvements_stock_locaux (produit_uuid)"},
        {"mvt_operation", "CREATE INDEX mvt_operation ON mouvements_stock_locaux (op_uuid)"},
        {"cmd_details_commande", "CREATE INDEX cmd_details_commande ON commande_details_locaux (commande_uuid)"},
        {"achats_bl", "CREATE INDEX achats_bl ON achats_locaux (bonlivraison_uuid)"},
        {"achats_produit", "CREATE INDEX achats_produit ON achats_locaux (produit_uuid)"},
        {"inv_details_inventaire", "CREATE INDEX inv_details_inventaire ON inventaire_details_locaux (inventaire_uuid)"},
        {"mvt_serveur_produit", "CREATE INDEX mvt_serveur_produit ON mouvements_serveur_locaux (produit_uuid)"},
        {"compositions_parent", "CREATE INDEX compositions_parent ON compositions_locales (parent_uuid)"},
        {"commandes_resto_statut", "CREATE INDEX commandes_resto_statut ON commandes_resto_locales (statut)"},
        {"commande_lignes_commande", "CREATE INDEX commande_lignes_commande ON commande_resto_lignes_locales (commande_uuid)"},
        {"reservations_date", "CREATE INDEX reservations_date ON reservations_locales (date_reservation)"},
        {"prep_details_prep", "CREATE INDEX prep_details_prep ON preparation_details_locaux (preparation_uuid)"},
    };

    BaseStocks stocks;
    ASSERT_EQ(std::size(tables), tablesStocks().size());
    for (size_t i = 0; i < std::size(tables); ++i) {
        SCOPED_TRACE(tables[i].nom);
        const QString nom = QString::fromUtf8(tables[i].nom);
        const QString attendu = QString::fromUtf8(tables[i].attendu);
        EXPECT_EQ(tablesStocks()[i]->nomSql, nom);
        EXPECT_EQ(tablesStocks()[i]->creationSql(), attendu);
        EXPECT_EQ(sqlEnregistre(stocks.base(), "table", nom), texteConserve(attendu));
    }

    const auto declares = indexStocks();
    ASSERT_EQ(declares.size(), std::size(index));
    for (size_t i = 0; i < std::size(index); ++i) {
        SCOPED_TRACE(index[i].nom);
        const QString nom = QString::fromUtf8(index[i].nom);
        EXPECT_EQ(declares[i].nom, nom);
        EXPECT_EQ(declares[i].creationSql(), QString::fromUtf8(index[i].attendu));
        EXPECT_EQ(sqlEnregistre(stocks.base(), "index", nom), QString::fromUtf8(index[i].attendu));
    }
    const auto integrite = stocks.base().requeteSql(QStringLiteral("PRAGMA integrity_check"));
    EXPECT_EQ(integrite.at(0).valeurs().at(0), ValeurSql(QStringLiteral("ok")));
}

// What an insert that gives only the required values stores, table by table.
TEST(StocksSchema, uneInsertionMinimaleStockeLesDefautsDesParties)
{
    BaseStocks s;
    const auto seule = [&](const auto &table, const auto &valeurs, const auto &attendu) {
        verifierSeuleLigne(s.base(), table, valeurs, attendu);
    };
    struct Cas
    {
        const char *nom;
        std::function<void()> verifier;
    };
    const Cas cas[] = {
        {"stock par magasin : quantité 0",
         [&] {
             seule(s.stocksMagasins, StocksMagasinsLocauxCompanion::insert("sm1", "p1", "m1"),
                   StockMagasinLocal({.uuid = "sm1", .produitUuid = "p1", .magasinUuid = "m1", .quantiteMilli = 0}));
         }},
        {"sortie de vente : ni confirmée ni préparée",
         [&] {
             seule(s.mouvementsStock, MouvementsStockLocauxCompanion::insert("ms1", "p1", 2500, "v1", "op1"),
                   MouvementStockLocal({.uuid = "ms1", .produitUuid = "p1", .quantiteMilli = 2500, .venteUuid = "v1",
                                        .opUuid = "op1", .confirme = false, .prepare = false}));
         }},
        {"mouvement du serveur : avant et après à 0, objet et date nuls",
         [&] {
             seule(s.mouvementsServeur, MouvementsServeurLocauxCompanion::insert("mv1", "p1", "vente", -1000),
                   MouvementServeurLocal({.uuid = "mv1", .produitUuid = "p1", .type = "vente", .quantiteMilli = -1000,
                                          .quantiteAvantMilli = 0, .quantiteApresMilli = 0}));
         }},
        {"démarque sans numéro, motif ni date",
         [&] {
             seule(s.demarques, DemarquesLocalesCompanion::insert("d1", "p1", 1000),
                   DemarqueLocale({.uuid = "d1", .produitUuid = "p1", .quantiteMilli = 1000}));
         }},
        {"fournisseur « ac »",
         [&] {
             seule(s.fournisseurs, FournisseursLocauxCompanion::insert("f1", "Sodeci"),
                   FournisseurLocal({.uuid = "f1", .nom = "Sodeci", .statut = "ac"}));
         }},
        {"inventaire « encours », totaux à 0",
         [&] {
             seule(s.inventaires, InventairesLocauxCompanion::insert("i1", "2026-03-29"),
                   InventaireLocal({.uuid = "i1", .dateInventaire = "2026-03-29", .statut = "encours",
                                    .valeurStockMineur = 0, .valeurEcartPositifMineur = 0, .valeurEcartNegatifMineur = 0}));
         }},
        {"ligne d'inventaire non comptée",
         [&] {
             seule(s.inventaireDetails, InventaireDetailsLocauxCompanion::insert("il1", "i1", "p1"),
                   InventaireDetailLocal({.uuid = "il1", .inventaireUuid = "i1", .produitUuid = "p1",
                                          .quantiteStockMilli = 0, .cmupDix = 0, .ecartPositifMineur = 0,
                                          .ecartNegatifMineur = 0, .montantMineur = 0}));
         }},
        {"mandat « demande », montants à 0, le reste nul",
         [&] {
             seule(s.mandats, MandatsInventaireLocauxCompanion::insert("mi1", "2026-03-01", "2026-03-31"),
                   MandatInventaireLocal({.uuid = "mi1", .dateDebut = "2026-03-01", .dateFin = "2026-03-31",
                                          .statut = "demande", .valeurStockMineur = 0, .ecartPositifMineur = 0,
                                          .ecartNegatifMineur = 0}));
         }},
        {"commande fournisseur « encours », totaux à 0",
         [&] {
             seule(s.commandes, CommandesLocalesCompanion::insert("c1", "2026-03-29T10:00:00.000", "f1"),
                   CommandeLocale({.uuid = "c1", .dateCommande = "2026-03-29T10:00:00.000", .fournisseurUuid = "f1",
                                   .statut = "encours", .totalHtMineur = 0, .totalTtcMineur = 0}));
         }},
        {"ligne de commande : prix et totaux à 0",
         [&] {
             seule(s.commandeDetails, CommandeDetailsLocauxCompanion::insert("cd1", "c1", "p1", 2000),
                   CommandeDetailLocal({.uuid = "cd1", .commandeUuid = "c1", .produitUuid = "p1", .quantiteMilli = 2000,
                                        .puAchatHtMineur = 0, .puAchatTtcMineur = 0, .totalHtMineur = 0,
                                        .totalTtcMineur = 0}));
         }},
        {"bon de livraison « encours », « non_paye »",
         [&] {
             seule(s.bons, BonsLivraisonLocauxCompanion::insert("b1", "FAC-12", "f1", "2026-03-29"),
                   BonLivraisonLocal({.uuid = "b1", .numbl = "FAC-12", .fournisseurUuid = "f1", .dateBl = "2026-03-29",
                                      .statut = "encours", .montantHtMineur = 0, .montantTtcMineur = 0,
                                      .montantPayeMineur = 0, .statutPaiement = "non_paye"}));
         }},
        {"achat : quantités et prix à 0, reste et péremption nuls",
         [&] {
             seule(s.achats, AchatsLocauxCompanion::insert("a1", "b1", "p1"),
                   AchatLocal({.uuid = "a1", .bonlivraisonUuid = "b1", .produitUuid = "p1", .quantiteCommandeeMilli = 0,
                               .quantiteLivreeMilli = 0, .puAchatHtMineur = 0, .puAchatTtcMineur = 0,
                               .totalHtMineur = 0, .totalTtcMineur = 0, .statut = "encours"}));
         }},
        {"table de restaurant libre, une place, standard",
         [&] {
             seule(s.tablesResto, TablesRestoLocalesCompanion::insert("t1", "12"),
                   TableRestoLocale({.uuid = "t1", .numeroTable = "12", .capacite = 1, .statut = "libre",
                                     .type = "standard", .estProtegee = false}));
         }},
        {"commande de restaurant sur place, deux couverts, « encours »",
         [&] {
             seule(s.commandesResto, CommandesRestoLocalesCompanion::insert("cr1"),
                   CommandeRestoLocale({.uuid = "cr1", .typeVente = "sur_place", .couverts = 2, .statut = "encours",
                                        .dernierLot = 0, .totalMineur = 0}));
         }},
        {"ligne de restaurant « encours », ni envoyée ni servie",
         [&] {
             seule(s.lignesResto, CommandeRestoLignesLocalesCompanion::insert("l1", "cr1", "p1", 3, 1500, 4500),
                   CommandeRestoLigneLocale({.uuid = "l1", .commandeUuid = "cr1", .produitUuid = "p1", .quantite = 3,
                                             .prixUnitaireMineur = 1500, .totalMineur = 4500, .statut = "encours",
                                             .envoye = false, .servie = false}));
         }},
        {"préparation « encours »",
         [&] {
             seule(s.preparations, PreparationsLocalesCompanion::insert("pr1", "p1", "Garba - 29/03/2026 10:00", 20),
                   PreparationLocale({.uuid = "pr1", .produitUuid = "p1", .designation = "Garba - 29/03/2026 10:00",
                                      .quantiteAPreparer = 20, .statut = "encours"}));
         }},
        {"ligne de préparation sans quantité totale",
         [&] {
             seule(s.preparationDetails, PreparationDetailsLocauxCompanion::insert("pd1", "pr1", "p2", 250),
                   PreparationDetailLocal({.uuid = "pd1", .preparationUuid = "pr1", .produitUuid = "p2",
                                           .quantiteUnitaireMilli = 250}));
         }},
        {"composition sans unité",
         [&] {
             seule(s.compositions, CompositionsLocalesCompanion::insert("co1", "p1", "p2", 250),
                   CompositionLocale({.uuid = "co1", .parentUuid = "p1", .enfantUuid = "p2", .quantiteMilli = 250}));
         }},
        {"avoir sans vente, détail, auteur ni date",
         [&] {
             seule(s.avoirs, AvoirsRestoLocauxCompanion::insert("av1", "l1", 4500, "mo1"),
                   AvoirRestoLocal({.uuid = "av1", .ligneUuid = "l1", .montantMineur = 4500, .motifUuid = "mo1"}));
         }},
        {"motif actif, sans ordre",
         [&] {
             seule(s.motifs, MotifsAnnulationLocauxCompanion::insert("mo1", "casse", "Plat renversé"),
                   MotifAnnulationLocal({.uuid = "mo1", .code = "casse", .libelle = "Plat renversé", .actif = true}));
         }},
        {"réservation de 90 minutes pour une personne, « en_attente », « non_paye »",
         [&] {
             seule(s.reservations, ReservationsLocalesCompanion::insert("r1", "2026-03-29", "20:30"),
                   ReservationLocale({.uuid = "r1", .dateReservation = "2026-03-29", .heureReservation = "20:30",
                                      .dureeMinutes = 90, .nombrePersonnes = 1, .statut = "en_attente",
                                      .montantTotalMineur = 0, .montantPayeMineur = 0, .statutPaiement = "non_paye"}));
         }},
        {"paiement de réservation sans référence ni date",
         [&] {
             seule(s.reservationPaiements, ReservationPaiementsLocauxCompanion::insert("rp1", "r1", -2000, "remboursement"),
                   ReservationPaiementLocal({.uuid = "rp1", .reservationUuid = "r1", .montantMineur = -2000,
                                             .modePaiement = "remboursement"}));
         }},
        {"commande client : textes vides, vitrine, « [] », « nouvelle »",
         [&] {
             seule(s.commandesClients, CommandesClientsLocalesCompanion::insert("cc1"),
                   CommandeClientLocale({.uuid = "cc1", .numero = "", .canal = "vitrine", .nomClient = "",
                                         .lignesJson = "[]", .totalMineur = 0, .statut = "nouvelle"}));
         }},
    };
    EXPECT_EQ(std::size(cas), tablesStocks().size());
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        c.verifier();
    }
}

// The field reported is the camelCase one, and nothing reaches the database.
TEST(StocksSchema, uneInsertionSansValeurObligatoireEstRefuseeSousLeNomDuChamp)
{
    BaseStocks s;
    struct Cas
    {
        const char *nom;
        const char *champ;
        std::function<void()> inserer;
    };
    const Cas cas[] = {
        {"sortie de vente sans produit", "produitUuid",
         [&] {
             s.base().inserer(s.mouvementsStock, MouvementsStockLocauxCompanion{.uuid = "ms1", .quantiteMilli = 1000,
                                                                               .venteUuid = "v1", .opUuid = "op1"});
         }},
        {"démarque sans produit", "produitUuid",
         [&] { s.base().inserer(s.demarques, DemarquesLocalesCompanion{.uuid = "d1", .quantiteMilli = 1000}); }},
        {"fournisseur sans nom", "nom", [&] { s.base().inserer(s.fournisseurs, FournisseursLocauxCompanion{.uuid = "f1"}); }},
        {"inventaire sans date", "dateInventaire",
         [&] { s.base().inserer(s.inventaires, InventairesLocauxCompanion{.uuid = "i1", .designation = "Boissons"}); }},
        {"ligne d'inventaire sans inventaire", "inventaireUuid",
         [&] { s.base().inserer(s.inventaireDetails, InventaireDetailsLocauxCompanion{.uuid = "il1", .produitUuid = "p1"}); }},
        {"mandat sans fin", "dateFin",
         [&] { s.base().inserer(s.mandats, MandatsInventaireLocauxCompanion{.uuid = "mi1", .dateDebut = "2026-03-01"}); }},
        {"commande sans fournisseur", "fournisseurUuid",
         [&] { s.base().inserer(s.commandes, CommandesLocalesCompanion{.uuid = "c1", .dateCommande = "2026-03-29"}); }},
        {"ligne de commande sans quantité", "quantiteMilli",
         [&] {
             s.base().inserer(s.commandeDetails,
                              CommandeDetailsLocauxCompanion{.uuid = "cd1", .commandeUuid = "c1", .produitUuid = "p1"});
         }},
        {"bon sans date", "dateBl",
         [&] {
             s.base().inserer(s.bons, BonsLivraisonLocauxCompanion{.uuid = "b1", .numbl = "F1", .fournisseurUuid = "f1"});
         }},
        {"table sans numéro", "numeroTable", [&] { s.base().inserer(s.tablesResto, TablesRestoLocalesCompanion{.uuid = "t1"}); }},
        {"ligne de restaurant sans prix", "prixUnitaireMineur",
         [&] {
             s.base().inserer(s.lignesResto, CommandeRestoLignesLocalesCompanion{.uuid = "l1", .commandeUuid = "cr1",
                                                                                 .produitUuid = "p1", .quantite = 1,
                                                                                 .totalMineur = 1500});
         }},
        {"préparation sans désignation", "designation",
         [&] {
             s.base().inserer(s.preparations,
                              PreparationsLocalesCompanion{.uuid = "pr1", .produitUuid = "p1", .quantiteAPreparer = 4});
         }},
        {"composition sans quantité", "quantiteMilli",
         [&] {
             s.base().inserer(s.compositions,
                              CompositionsLocalesCompanion{.uuid = "co1", .parentUuid = "p1", .enfantUuid = "p2"});
         }},
        {"avoir sans montant", "montantMineur",
         [&] {
             s.base().inserer(s.avoirs, AvoirsRestoLocauxCompanion{.uuid = "av1", .ligneUuid = "l1", .motifUuid = "mo1"});
         }},
        {"réservation sans heure", "heureReservation",
         [&] {
             s.base().inserer(s.reservations, ReservationsLocalesCompanion{.uuid = "r1", .dateReservation = "2026-03-29"});
         }},
        {"paiement sans mode", "modePaiement",
         [&] {
             s.base().inserer(s.reservationPaiements,
                              ReservationPaiementsLocauxCompanion{.uuid = "rp1", .reservationUuid = "r1", .montantMineur = 500});
         }},
        {"commande client sans uuid", "uuid", [&] { s.base().inserer(s.commandesClients, CommandesClientsLocalesCompanion{}); }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        s.oublier();
        try {
            c.inserer();
            ADD_FAILURE() << "insertion acceptée";
        } catch (const DonneesException &erreur) {
            EXPECT_EQ(erreur.code(), QStringLiteral("donnees_invalides"));
            EXPECT_THAT(erreur.message().toStdString(),
                        testing::HasSubstr(std::string(c.champ) + " : valeur obligatoire absente"));
        }
        EXPECT_TRUE(s.instructions().isEmpty());
    }
}
