#include "tests/support/schema_enregistre.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/base_temporaire.h"
#include "tests/support/matchers.h"
#include "data/sqlite_exception.h"
#include "tests/data/ventes_essai.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

class SchemaVentes : public testing::Test
{
protected:
    SchemaVentes() { TablesVentes::creer(essai.base()); }

    BaseTemporaire essai;
    TablesVentes t{essai.base()};
};

// The entities of this group in a new company database, by their position
// in its creation order (1 for the first table).
const EntiteSchema &entite(size_t position)
{
    return AppDatabase::allSchemaEntities().at(position - 1);
}

} // namespace

// Written by hand from the column tables, in the company schema's order.
TEST(SchemaVentesNeuf, chaqueTableDUneBaseNeuveEstCreeeSelonSesColonnesASaPlace)
{
    struct Cas
    {
        size_t position;
        const char *nom;
        const char *colonnes;
    };
    const Cas cas[] = {
        {1, "regularisations_historique_locales",
         R"("uuid" TEXT NOT NULL, "session_uuid" TEXT NOT NULL, "regularisation_uuid" TEXT NOT NULL, )"
         R"("action" TEXT NOT NULL, "montant_avant_mineur" INTEGER NULL, "montant_apres_mineur" INTEGER NULL, )"
         R"("ecart_avant_mineur" INTEGER NULL, "ecart_apres_mineur" INTEGER NULL, "motif" TEXT NULL, )"
         R"("auteur" TEXT NULL, "origine" TEXT NULL, "appareil" TEXT NULL, "cree_le" TEXT NULL)"},
        {13, "sessions_caisse_locales",
         R"("uuid" TEXT NOT NULL, "magasin_code" TEXT NOT NULL, "devise_code" TEXT NOT NULL, )"
         R"("fond_initial_mineur" INTEGER NOT NULL, "statut" TEXT NOT NULL DEFAULT 'ouverte', )"
         R"("ouverte_le" INTEGER NOT NULL, "fermee_le" INTEGER NULL, "declare_mineur" INTEGER NULL, )"
         R"("attendu_mineur" INTEGER NULL, "ecart_mineur" INTEGER NULL)"},
        {14, "panier_lignes_locales",
         R"("uuid" TEXT NOT NULL, "produit_uuid" TEXT NOT NULL, "libelle" TEXT NOT NULL, "codebarre" TEXT NULL, )"
         R"("quantite_milli" INTEGER NOT NULL, "prix_unitaire_mineur" INTEGER NOT NULL, )"
         R"("remise_mineur" INTEGER NOT NULL DEFAULT 0, "tva_bp" INTEGER NOT NULL DEFAULT 0, "ordre" INTEGER NOT NULL)"},
        {15, "ventes_locales",
         R"("uuid" TEXT NOT NULL, "numero" TEXT NOT NULL, "session_uuid" TEXT NOT NULL, "magasin_code" TEXT NOT NULL, )"
         R"("devise_code" TEXT NOT NULL, "devise_encaissee_code" TEXT NULL, "taux_devise" REAL NOT NULL DEFAULT 1.0, )"
         R"("client_uuid" TEXT NULL, "contexte_uuid" TEXT NULL, "vendeur_nom" TEXT NULL, )"
         R"("total_mineur" INTEGER NOT NULL, "montant_ht_mineur" INTEGER NOT NULL, "montant_tva_mineur" INTEGER NOT NULL, )"
         R"("monnaie_rendue_mineur" INTEGER NOT NULL DEFAULT 0, "remise_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("statut" TEXT NOT NULL DEFAULT 'valide', "motif_annulation" TEXT NULL, "vendu_le" INTEGER NOT NULL, )"
         R"("op_uuid" TEXT NOT NULL)"},
        {16, "vente_lignes_locales",
         R"("uuid" TEXT NOT NULL, "vente_uuid" TEXT NOT NULL, "produit_uuid" TEXT NOT NULL, "libelle" TEXT NOT NULL, )"
         R"("quantite_milli" INTEGER NOT NULL, "prix_unitaire_mineur" INTEGER NOT NULL, )"
         R"("remise_mineur" INTEGER NOT NULL DEFAULT 0, "tva_bp" INTEGER NOT NULL DEFAULT 0, )"
         R"("total_mineur" INTEGER NOT NULL, "offerte" INTEGER NOT NULL DEFAULT 0 CHECK ("offerte" IN (0, 1)), )"
         R"("promotion_uuid" TEXT NULL)"},
        {17, "vente_paiements_locaux",
         R"("uuid" TEXT NOT NULL, "vente_uuid" TEXT NOT NULL, "moyen_code" TEXT NOT NULL, )"
         R"("montant_mineur" INTEGER NOT NULL, "reference" TEXT NULL)"},
        {37, "vente_reductions_locales",
         R"("uuid" TEXT NOT NULL, "vente_uuid" TEXT NOT NULL, "promotion_uuid" TEXT NOT NULL, )"
         R"("montant_mineur" INTEGER NOT NULL)"},
        {38, "promotions_locales",
         R"("uuid" TEXT NOT NULL, "numero" TEXT NULL, "titre" TEXT NOT NULL, "type_promotion" TEXT NOT NULL, )"
         R"("description" TEXT NULL, "code_promo" TEXT NULL, "date_debut" TEXT NULL, "date_fin" TEXT NULL, )"
         R"("est_permanente" INTEGER NOT NULL DEFAULT 0 CHECK ("est_permanente" IN (0, 1)), )"
         R"("jour_semaine" TEXT NULL, "mois_annee" TEXT NULL, "heure_debut" TEXT NULL, "heure_fin" TEXT NULL, )"
         R"("type_reduction" TEXT NOT NULL DEFAULT 'pourcentage', "valeur_reduction" INTEGER NOT NULL DEFAULT 0, )"
         R"("valeur_max_mineur" INTEGER NULL, "seuil_montant_mineur" INTEGER NULL, "seuil_quantite" INTEGER NULL, )"
         R"("produit_offert_uuid" TEXT NULL, "quantite_offerte" INTEGER NULL, "quantite_requise" INTEGER NULL, )"
         R"("quantite_cible" INTEGER NULL, "prix_special_cible_mineur" INTEGER NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'actif')"},
        {39, "promotion_produits_locaux",
         R"("uuid" TEXT NOT NULL, "promotion_uuid" TEXT NOT NULL, "produit_uuid" TEXT NOT NULL, )"
         R"("quantite_requise" INTEGER NOT NULL DEFAULT 1, "prix_special_mineur" INTEGER NULL, )"
         R"("type_produit" TEXT NOT NULL DEFAULT 'principal')"},
        {40, "promotion_conditions_locales",
         R"("uuid" TEXT NOT NULL, "promotion_uuid" TEXT NOT NULL, "condition_type" TEXT NOT NULL, )"
         R"("valeur" INTEGER NOT NULL DEFAULT 0, "operation" TEXT NOT NULL DEFAULT '>=', "produit_uuid" TEXT NULL, )"
         R"("quantite" INTEGER NULL)"},
        {51, "parametres_fidelite_locaux",
         R"("uuid" TEXT NOT NULL, "actif" INTEGER NOT NULL DEFAULT 0 CHECK ("actif" IN (0, 1)), )"
         R"("mode_gain" TEXT NOT NULL DEFAULT 'fixe', "points_fixe_par_vente" INTEGER NOT NULL DEFAULT 1, )"
         R"("montant_par_point_mineur" INTEGER NOT NULL DEFAULT 0)"},
        {52, "paliers_fidelite_locaux",
         R"("uuid" TEXT NOT NULL, "libelle" TEXT NOT NULL, "seuil_points" INTEGER NOT NULL, )"
         R"("type_recompense" TEXT NOT NULL, "valeur" INTEGER NULL, "produit_offert_uuid" TEXT NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'ac')"},
        {53, "mouvements_points_locaux",
         R"("uuid" TEXT NOT NULL, "client_uuid" TEXT NOT NULL, "points" INTEGER NOT NULL, )"
         R"("points_avant" INTEGER NOT NULL, "points_apres" INTEGER NOT NULL, "type" TEXT NOT NULL, "cree_le" TEXT NULL)"},
        {54, "client_recompenses_locales",
         R"("uuid" TEXT NOT NULL, "client_uuid" TEXT NOT NULL, "palier_uuid" TEXT NOT NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'disponible', "date_obtention" TEXT NULL, "date_utilisation" TEXT NULL)"},
        {55, "paniers_attente_locaux",
         R"("uuid" TEXT NOT NULL, "libelle" TEXT NOT NULL, "lignes_json" TEXT NOT NULL, )"
         R"("total_mineur" INTEGER NOT NULL DEFAULT 0, "remise_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("cree_le" INTEGER NOT NULL)"},
        {57, "documents_locaux",
         R"("uuid" TEXT NOT NULL, "type" TEXT NOT NULL, "numero" TEXT NULL, "date_document" TEXT NOT NULL, )"
         R"("date_echeance" TEXT NULL, "client_uuid" TEXT NULL, "client_nom" TEXT NULL, "client_telephone" TEXT NULL, )"
         R"("client_email" TEXT NULL, "client_adresse" TEXT NULL, "commentaire" TEXT NULL, )"
         R"("montant_ht_mineur" INTEGER NOT NULL DEFAULT 0, "valeur_tva_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("montant_ttc_mineur" INTEGER NOT NULL DEFAULT 0, "montant_paye_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("devise_code" TEXT NULL, "statut" TEXT NOT NULL, "source_uuid" TEXT NULL)"},
        {58, "document_lignes_locales",
         R"("uuid" TEXT NOT NULL, "document_uuid" TEXT NOT NULL, "produit_uuid" TEXT NULL, "libelle" TEXT NOT NULL, )"
         R"("quantite_milli" INTEGER NOT NULL, "prix_unitaire_mineur" INTEGER NOT NULL, )"
         R"("tva_centiemes" INTEGER NOT NULL DEFAULT 0, "total_ligne_mineur" INTEGER NOT NULL)"},
        {59, "rappels_clients_locaux",
         R"("uuid" TEXT NOT NULL, "client_uuid" TEXT NULL, "document_uuid" TEXT NULL, "canal" TEXT NOT NULL, )"
         R"("message" TEXT NULL, "envoye_le" TEXT NOT NULL)"},
        {83, "fne_parametres_locaux",
         R"("uuid" TEXT NOT NULL, "environnement" TEXT NOT NULL DEFAULT 'test', "url_test" TEXT NULL, )"
         R"("url_production" TEXT NULL, )"
         R"("cle_test_definie" INTEGER NOT NULL DEFAULT 0 CHECK ("cle_test_definie" IN (0, 1)), )"
         R"("cle_production_definie" INTEGER NOT NULL DEFAULT 0 CHECK ("cle_production_definie" IN (0, 1)))"},
        {84, "fne_certifications_locales",
         R"("uuid" TEXT NOT NULL, "vente_uuid" TEXT NOT NULL, "origine_uuid" TEXT NULL, )"
         R"("invoice_type" TEXT NOT NULL DEFAULT 'sale', "environnement" TEXT NULL, "reference" TEXT NULL, )"
         R"("token" TEXT NULL, "warning" INTEGER NOT NULL DEFAULT 0 CHECK ("warning" IN (0, 1)), )"
         R"("balance_sticker" INTEGER NULL, "statut" TEXT NOT NULL DEFAULT 'erreur', "code_erreur" TEXT NULL, )"
         R"("message_erreur" TEXT NULL, "cree_le" TEXT NULL)"},
        {85, "ventes_societe_locales",
         R"("uuid" TEXT NOT NULL, "numero" TEXT NOT NULL, "magasin_code" TEXT NULL, "user_uuid" TEXT NULL, )"
         R"("vendeur_nom" TEXT NULL, "client_uuid" TEXT NULL, "devise_code" TEXT NULL, )"
         R"("taux_devise" REAL NOT NULL DEFAULT 1.0, "montant_ht_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("montant_tva_mineur" INTEGER NOT NULL DEFAULT 0, "remise_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("total_mineur" INTEGER NOT NULL, "monnaie_rendue_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("statut" TEXT NOT NULL DEFAULT 'valide', "type_caisse" TEXT NULL, "type_vente" TEXT NULL, )"
         R"("session_uuid" TEXT NULL, "contexte_uuid" TEXT NULL, "table_uuid" TEXT NULL, "couverts" INTEGER NULL, )"
         R"("vendu_le" INTEGER NOT NULL, "annulee_le" INTEGER NULL, "motif_annulation" TEXT NULL)"},
        {86, "vente_lignes_societe_locales",
         R"("uuid" TEXT NOT NULL, "vente_uuid" TEXT NOT NULL, "produit_uuid" TEXT NULL, "libelle" TEXT NOT NULL, )"
         R"("codebarre" TEXT NULL, "quantite_milli" INTEGER NOT NULL, "prix_unitaire_mineur" INTEGER NOT NULL, )"
         R"("remise_mineur" INTEGER NOT NULL DEFAULT 0, "tva_bp" INTEGER NOT NULL DEFAULT 0, )"
         R"("total_ligne_mineur" INTEGER NOT NULL, "cout_unitaire_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("marge_mineur" INTEGER NOT NULL DEFAULT 0, "type_ligne" TEXT NOT NULL DEFAULT 'normale', )"
         R"("promotion_uuid" TEXT NULL)"},
        {87, "vente_paiements_societe_locaux",
         R"("uuid" TEXT NOT NULL, "vente_uuid" TEXT NOT NULL, "moyen_code" TEXT NOT NULL, )"
         R"("montant_mineur" INTEGER NOT NULL, "reference" TEXT NULL)"},
        {88, "vente_reductions_societe_locales",
         R"("uuid" TEXT NOT NULL, "vente_uuid" TEXT NOT NULL, "promotion_uuid" TEXT NULL, )"
         R"("montant_mineur" INTEGER NOT NULL)"},
        {89, "sessions_societe_locales",
         R"("uuid" TEXT NOT NULL, "magasin_code" TEXT NULL, "user_uuid" TEXT NULL, "caissier_nom" TEXT NULL, )"
         R"("devise_code" TEXT NULL, "fond_initial_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("statut" TEXT NOT NULL DEFAULT 'ouverte', "ouverte_le" INTEGER NOT NULL, "fermee_le" INTEGER NULL, )"
         R"("declare_mineur" INTEGER NULL, "attendu_mineur" INTEGER NULL, "ecart_mineur" INTEGER NULL)"},
        {100, "contextes_vente_locaux",
         R"("uuid" TEXT NOT NULL, "libelle" TEXT NOT NULL, "description" TEXT NULL, )"
         R"("actif" INTEGER NOT NULL DEFAULT 1 CHECK ("actif" IN (0, 1)))"},
        {101, "categories_tarifaires_locales",
         R"("uuid" TEXT NOT NULL, "libelle" TEXT NOT NULL, "ordre" INTEGER NOT NULL DEFAULT 0, )"
         R"("actif" INTEGER NOT NULL DEFAULT 1 CHECK ("actif" IN (0, 1)))"},
        {102, "regles_prix_locales",
         R"("uuid" TEXT NOT NULL, "produit_uuid" TEXT NOT NULL, "contexte_uuid" TEXT NULL, "categorie_uuid" TEXT NULL, )"
         R"("magasin_uuid" TEXT NULL, "quantite_min_milli" INTEGER NULL, "prix_mineur" INTEGER NOT NULL, )"
         R"("priorite" INTEGER NOT NULL DEFAULT 0, "date_debut" TEXT NULL, "date_fin" TEXT NULL, )"
         R"("actif" INTEGER NOT NULL DEFAULT 1 CHECK ("actif" IN (0, 1)), "ordre" INTEGER NOT NULL DEFAULT 0)"},
    };
    const auto &declarations = TablesVentes::declarations();
    ASSERT_EQ(std::size(cas), declarations.size());
    AppTemporaire app;
    for (size_t i = 0; i < std::size(cas); ++i) {
        SCOPED_TRACE(cas[i].nom);
        const QString nom = QString::fromUtf8(cas[i].nom);
        const QString corps = QStringLiteral(R"("%1" (%2, PRIMARY KEY ("uuid")))").arg(nom, QString::fromUtf8(cas[i].colonnes));
        const QString creation = QStringLiteral("CREATE TABLE IF NOT EXISTS ") + corps + QLatin1Char(';');
        EXPECT_EQ(declarations[i]->nomSql, nom);
        EXPECT_EQ(declarations[i]->creationSql(), creation);
        EXPECT_EQ(entite(cas[i].position).nom, nom);
        EXPECT_EQ(entite(cas[i].position).creationSql, creation);
        // SQLite keeps the text without IF NOT EXISTS and the final semicolon.
        EXPECT_EQ(sqlEnregistre(app.base(), "table", nom), QStringLiteral("CREATE TABLE ") + corps);
    }
    // The database's members are these tables.
    EXPECT_EQ(app.base().regularisationsHistoriqueLocales().nomSql(), QStringLiteral("regularisations_historique_locales"));
    EXPECT_EQ(app.base().ventesLocales().nomSql(), QStringLiteral("ventes_locales"));
    EXPECT_EQ(app.base().paniersAttenteLocaux().nomSql(), QStringLiteral("paniers_attente_locaux"));
    EXPECT_EQ(app.base().fneParametresLocaux().nomSql(), QStringLiteral("fne_parametres_locaux"));
    EXPECT_EQ(app.base().sessionsSocieteLocales().nomSql(), QStringLiteral("sessions_societe_locales"));
    EXPECT_EQ(app.base().reglesPrixLocales().nomSql(), QStringLiteral("regles_prix_locales"));
}

TEST(SchemaVentesNeuf, lesSeizeIndexDUneBaseNeuveSontCreesParLeurInstructionExacteASaPlace)
{
    struct Cas
    {
        size_t position;
        const DescriptionIndex &(*getter)();
        const char *nomGetter;
        const char *attendu;
    };
    const Cas cas[] = {
        {104, &AppDatabase::regulHistoSession, "regulHistoSession", "CREATE INDEX regul_histo_session ON regularisations_historique_locales (session_uuid)"},
        {107, &AppDatabase::ventesSession, "ventesSession", "CREATE INDEX ventes_session ON ventes_locales (session_uuid)"},
        {139, &AppDatabase::ventesJour, "ventesJour",
         "CREATE INDEX ventes_jour ON ventes_locales (statut, vendu_le, total_mineur)"},
        {140, &AppDatabase::ventesNumero, "ventesNumero", "CREATE INDEX ventes_numero ON ventes_locales (numero)"},
        {117, &AppDatabase::promoProduitsPromotion, "promoProduitsPromotion", "CREATE INDEX promo_produits_promotion ON promotion_produits_locaux (promotion_uuid)"},
        {118, &AppDatabase::promoConditionsPromotion, "promoConditionsPromotion",
         "CREATE INDEX promo_conditions_promotion ON promotion_conditions_locales (promotion_uuid)"},
        {124, &AppDatabase::pointsClient, "pointsClient", "CREATE INDEX points_client ON mouvements_points_locaux (client_uuid)"},
        {125, &AppDatabase::recompensesClient, "recompensesClient", "CREATE INDEX recompenses_client ON client_recompenses_locales (client_uuid)"},
        {126, &AppDatabase::vsVendueLe, "vsVendueLe", "CREATE INDEX vs_vendue_le ON ventes_societe_locales (vendu_le)"},
        {127, &AppDatabase::vsSession, "vsSession", "CREATE INDEX vs_session ON ventes_societe_locales (session_uuid)"},
        {141, &AppDatabase::vsNumero, "vsNumero", "CREATE INDEX vs_numero ON ventes_societe_locales (numero)"},
        {128, &AppDatabase::vlsVente, "vlsVente", "CREATE INDEX vls_vente ON vente_lignes_societe_locales (vente_uuid)"},
        {129, &AppDatabase::vlsProduit, "vlsProduit", "CREATE INDEX vls_produit ON vente_lignes_societe_locales (produit_uuid)"},
        {130, &AppDatabase::vpsVente, "vpsVente", "CREATE INDEX vps_vente ON vente_paiements_societe_locaux (vente_uuid)"},
        {131, &AppDatabase::vrsVente, "vrsVente", "CREATE INDEX vrs_vente ON vente_reductions_societe_locales (vente_uuid)"},
        {132, &AppDatabase::ssOuverteLe, "ssOuverteLe", "CREATE INDEX ss_ouverte_le ON sessions_societe_locales (ouverte_le)"},
    };
    const auto declares = TablesVentes::index();
    ASSERT_EQ(declares.size(), std::size(cas));
    AppTemporaire app;
    for (size_t i = 0; i < std::size(cas); ++i) {
        SCOPED_TRACE(cas[i].nomGetter);
        const QString attendu = QString::fromUtf8(cas[i].attendu);
        EXPECT_EQ(declares[i].getter(), QString::fromUtf8(cas[i].nomGetter));
        EXPECT_EQ(declares[i].creationSql(), attendu);
        EXPECT_EQ(cas[i].getter().creationSql(), attendu);
        EXPECT_EQ(entite(cas[i].position).nom, declares[i].nom);
        EXPECT_EQ(entite(cas[i].position).creationSql, attendu);
        EXPECT_EQ(sqlEnregistre(app.base(), "index", declares[i].nom), attendu);
    }
}

TEST_F(SchemaVentes, unBooleenHorsDeZeroOuUnEstRefuseParSonCheck)
{
    const char *insertions[] = {
        "INSERT INTO vente_lignes_locales (uuid, vente_uuid, produit_uuid, libelle, quantite_milli, "
        "prix_unitaire_mineur, total_mineur, offerte) VALUES ('l1', 'v1', 'p1', 'Riz', 1000, 500, 500, ?)",
        "INSERT INTO promotions_locales (uuid, titre, type_promotion, est_permanente) "
        "VALUES ('pr1', 'Soldes', 'lot_prix_fixe', ?)",
        "INSERT INTO parametres_fidelite_locaux (uuid, actif) VALUES ('f1', ?)",
        "INSERT INTO fne_parametres_locaux (uuid, cle_test_definie) VALUES ('n1', ?)",
        "INSERT INTO fne_parametres_locaux (uuid, cle_production_definie) VALUES ('n2', ?)",
        "INSERT INTO fne_certifications_locales (uuid, vente_uuid, warning) VALUES ('c1', 'v1', ?)",
        "INSERT INTO regles_prix_locales (uuid, produit_uuid, prix_mineur, actif) VALUES ('r1', 'p1', 100, ?)",
        "INSERT INTO categories_tarifaires_locales (uuid, libelle, actif) VALUES ('k1', 'Grossistes', ?)",
        "INSERT INTO contextes_vente_locaux (uuid, libelle, actif) VALUES ('x1', 'Livraison', ?)",
    };
    for (const char *sql : insertions)
        verifierCheckBooleen(essai.base(), sql, 1);
}

// Each table keeps, in a row inserted with its required values alone, the
// defaults and nulls its Part gives; leaving out one required value is
// refused by name before any SQL runs.
TEST_F(SchemaVentes, lesInsertionsMinimalesStockentLesDefautsEtLesAbsencesSontRefusees)
{
    BaseDeDonnees &base = essai.base();
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1767225600);
    const auto seule = [&](const auto &table, const auto &valeurs, const auto &attendu) {
        verifierSeuleLigne(base, table, valeurs, attendu);
    };
    struct Cas
    {
        const char *nom;
        std::function<void()> verifier;
    };
    const Cas cas[] = {
        {"session de caisse sans statut : « ouverte »",
         [&] {
             SessionsCaisseLocalesCompanion valeurs;
             valeurs.uuid = "s1";
             valeurs.magasinCode = "BQ1";
             valeurs.deviseCode = "XOF";
             valeurs.fondInitialMineur = 5000;
             valeurs.ouverteLe = instant;
             seule(t.sessions, valeurs,
                   SessionCaisseLocale({.uuid = "s1", .magasinCode = "BQ1", .deviseCode = "XOF",
                                        .fondInitialMineur = 5000, .statut = "ouverte", .ouverteLe = instant}));
         }},
        {"ligne de panier par la forme insert : remise et TVA 0",
         [&] {
             seule(t.panier, PanierLignesLocalesCompanion::insert("l1", "p1", "Riz", 1000, 2500, 1),
                   PanierLigneLocale({.uuid = "l1", .produitUuid = "p1", .libelle = "Riz", .quantiteMilli = 1000,
                                      .prixUnitaireMineur = 2500, .remiseMineur = 0, .tvaBp = 0, .ordre = 1}));
         }},
        {"entrée d'historique : neuf colonnes nulles",
         [&] {
             seule(t.regularisations, RegularisationsHistoriqueLocalesCompanion::insert("h1", "s1", "r1", "demande"),
                   RegularisationHistoLocale(
                       {.uuid = "h1", .sessionUuid = "s1", .regularisationUuid = "r1", .action = "demande"}));
         }},
        {"vente société : taux 1.0, montants 0, « valide », treize nulls",
         [&] {
             seule(t.ventesSociete, VentesSocieteLocalesCompanion::insert("v1", "T-1", 1500, instant),
                   VenteSociete({.uuid = "v1", .numero = "T-1", .tauxDevise = 1.0, .montantHtMineur = 0,
                                 .montantTvaMineur = 0, .remiseMineur = 0, .totalMineur = 1500,
                                 .monnaieRendueMineur = 0, .statut = "valide", .venduLe = instant}));
         }},
        {"ligne société : quatre montants 0, « normale », trois nulls",
         [&] {
             seule(t.lignesSociete, VenteLignesSocieteLocalesCompanion::insert("l1", "v1", "Riz", 1500, 1000, 1500),
                   VenteLigneSociete({.uuid = "l1", .venteUuid = "v1", .libelle = "Riz", .quantiteMilli = 1500,
                                      .prixUnitaireMineur = 1000, .remiseMineur = 0, .tvaBp = 0,
                                      .totalLigneMineur = 1500, .coutUnitaireMineur = 0, .margeMineur = 0,
                                      .typeLigne = "normale"}));
         }},
        {"paiement société sans référence",
         [&] {
             seule(t.paiementsSociete, VentePaiementsSocieteLocauxCompanion::insert("p1", "v1", "especes", 1500),
                   VentePaiementSociete({.uuid = "p1", .venteUuid = "v1", .moyenCode = "especes", .montantMineur = 1500}));
         }},
        {"réduction société sans promotion",
         [&] {
             seule(t.reductionsSociete, VenteReductionsSocieteLocalesCompanion::insert("r1", "v1", 200),
                   VenteReductionSociete({.uuid = "r1", .venteUuid = "v1", .montantMineur = 200}));
         }},
        {"session société : fond 0, « ouverte », huit nulls",
         [&] {
             seule(t.sessionsSociete, SessionsSocieteLocalesCompanion::insert("s1", instant),
                   SessionSociete({.uuid = "s1", .fondInitialMineur = 0, .statut = "ouverte", .ouverteLe = instant}));
         }},
        {"paramètres FNE : « test », deux adresses nulles, deux drapeaux faux",
         [&] {
             seule(t.fneParametres, FneParametresLocauxCompanion::insert("n1"),
                   FneParametreLocal({.uuid = "n1", .environnement = "test", .cleTestDefinie = false,
                                      .cleProductionDefinie = false}));
         }},
        {"certification : « sale », « erreur », warning faux, huit nulls",
         [&] {
             seule(t.fneCertifications, FneCertificationsLocalesCompanion::insert("c1", "v1"),
                   FneCertificationLocale({.uuid = "c1", .venteUuid = "v1", .invoiceType = "sale", .warning = false,
                                           .statut = "erreur"}));
         }},
        {"règle de prix : priorité 0, active, ordre 0, six nulls",
         [&] {
             seule(t.regles, ReglesPrixLocalesCompanion::insert("r1", "p1", 900),
                   ReglePrixLocale({.uuid = "r1", .produitUuid = "p1", .prixMineur = 900, .priorite = 0,
                                    .actif = true, .ordre = 0}));
         }},
        {"catégorie tarifaire : ordre 0, active",
         [&] {
             seule(t.categories, CategoriesTarifairesLocalesCompanion::insert("k1", "Grossistes"),
                   CategorieTarifaireLocale({.uuid = "k1", .libelle = "Grossistes", .ordre = 0, .actif = true}));
         }},
        {"contexte de vente : sans description, actif",
         [&] {
             seule(t.contextes, ContextesVenteLocauxCompanion::insert("x1", "Livraison"),
                   ContexteVenteLocal({.uuid = "x1", .libelle = "Livraison", .actif = true}));
         }},
        {"promotion : non permanente, « pourcentage » 0, « actif »",
         [&] {
             seule(t.promotions, PromotionsLocalesCompanion::insert("pr1", "Soldes", "lot_prix_fixe"),
                   PromotionLocale({.uuid = "pr1", .titre = "Soldes", .typePromotion = "lot_prix_fixe",
                                    .estPermanente = false, .typeReduction = "pourcentage", .valeurReduction = 0,
                                    .statut = "actif"}));
         }},
        {"produit de promotion : quantité 1, « principal »",
         [&] {
             seule(t.promotionProduits, PromotionProduitsLocauxCompanion::insert("pp1", "pr1", "p1"),
                   PromotionProduitLocal({.uuid = "pp1", .promotionUuid = "pr1", .produitUuid = "p1",
                                          .quantiteRequise = 1, .typeProduit = "principal"}));
         }},
        {"condition de promotion : valeur 0, « >= »",
         [&] {
             seule(t.promotionConditions, PromotionConditionsLocalesCompanion::insert("pc1", "pr1", "combinaison"),
                   PromotionConditionLocale({.uuid = "pc1", .promotionUuid = "pr1", .conditionType = "combinaison",
                                             .valeur = 0, .operation = ">="}));
         }},
        {"paramètres de fidélité : inactif, « fixe », 1 point, 0",
         [&] {
             seule(t.parametresFidelite, ParametresFideliteLocauxCompanion::insert("f1"),
                   ParametreFideliteLocal({.uuid = "f1", .actif = false, .modeGain = "fixe", .pointsFixeParVente = 1,
                                           .montantParPointMineur = 0}));
         }},
        {"palier : « ac », valeur et produit nuls",
         [&] {
             seule(t.paliers, PaliersFideliteLocauxCompanion::insert("pa1", "Argent", 100, "tombola"),
                   PalierFideliteLocal({.uuid = "pa1", .libelle = "Argent", .seuilPoints = 100,
                                        .typeRecompense = "tombola", .statut = "ac"}));
         }},
        {"récompense : « disponible », deux dates nulles",
         [&] {
             seule(t.recompenses, ClientRecompensesLocalesCompanion::insert("cr1", "k1", "pa1"),
                   ClientRecompenseLocale({.uuid = "cr1", .clientUuid = "k1", .palierUuid = "pa1",
                                           .statut = "disponible"}));
         }},
        {"mouvement de points sans date",
         [&] {
             seule(t.mouvementsPoints, MouvementsPointsLocauxCompanion::insert("m1", "k1", -20, 50, 30, "annulation"),
                   MouvementPointsLocal({.uuid = "m1", .clientUuid = "k1", .points = -20, .pointsAvant = 50,
                                         .pointsApres = 30, .type = "annulation"}));
         }},
        {"document : quatre montants 0, le reste null",
         [&] {
             seule(t.documents, DocumentsLocauxCompanion::insert("d1", "devis", "2026-03-29", "valide"),
                   DocumentLocal({.uuid = "d1", .type = "devis", .dateDocument = "2026-03-29", .montantHtMineur = 0,
                                  .valeurTvaMineur = 0, .montantTtcMineur = 0, .montantPayeMineur = 0,
                                  .statut = "valide"}));
         }},
        {"ligne de document sans TVA : 0",
         [&] {
             seule(t.documentLignes, DocumentLignesLocalesCompanion::insert("dl1", "d1", "Pose", 1000, 15000, 15000),
                   DocumentLigneLocale({.uuid = "dl1", .documentUuid = "d1", .libelle = "Pose", .quantiteMilli = 1000,
                                        .prixUnitaireMineur = 15000, .tvaCentiemes = 0, .totalLigneMineur = 15000}));
         }},
        {"rappel sans client, document ni message",
         [&] {
             seule(t.rappels, RappelsClientsLocauxCompanion::insert("rc1", "appel", "2026-03-29T10:00:00.000Z"),
                   RappelClientLocal({.uuid = "rc1", .canal = "appel", .envoyeLe = "2026-03-29T10:00:00.000Z"}));
         }},
        {"panier en attente sans total ni remise : 0",
         [&] {
             base.executerSql(QStringLiteral("INSERT INTO paniers_attente_locaux (uuid, libelle, lignes_json, cree_le) "
                                             "VALUES ('pa1', 'Client 1', '[]', 1767225600)"));
             EXPECT_EQ(base.selectionner(t.paniersAttente).at(0),
                       PanierAttenteLocal({.uuid = "pa1", .libelle = "Client 1", .lignesJson = "[]", .totalMineur = 0,
                                           .remiseMineur = 0, .creeLe = instant}));
         }},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        c.verifier();
    }

    struct Refus
    {
        const char *nom;
        const char *champs;
        std::function<void()> inserer;
    };
    const Refus refus[] = {
        {"session de caisse sans ses cinq valeurs d'ouverture", "uuid, magasinCode, deviseCode, fondInitialMineur, ouverteLe",
         [&] { base.inserer(t.sessions, SessionsCaisseLocalesCompanion{}); }},
        {"vente locale sans date", "venduLe",
         [&] {
             VentesLocalesCompanion valeurs;
             valeurs.uuid = "v9";
             valeurs.numero = "T-9";
             valeurs.sessionUuid = "direct";
             valeurs.magasinCode = "BQ1";
             valeurs.deviseCode = "XOF";
             valeurs.totalMineur = 100;
             valeurs.montantHtMineur = 85;
             valeurs.montantTvaMineur = 15;
             valeurs.opUuid = "op9";
             base.inserer(t.ventes, valeurs);
         }},
        {"entrée d'historique sans action", "action",
         [&] {
             RegularisationsHistoriqueLocalesCompanion valeurs;
             valeurs.uuid = "h9";
             valeurs.sessionUuid = "s1";
             valeurs.regularisationUuid = "r1";
             base.inserer(t.regularisations, valeurs);
         }},
        {"certification sans vente", "venteUuid",
         [&] {
             FneCertificationsLocalesCompanion valeurs;
             valeurs.uuid = "c9";
             base.inserer(t.fneCertifications, valeurs);
         }},
        {"règle sans produit ni prix", "produitUuid, prixMineur",
         [&] {
             ReglesPrixLocalesCompanion valeurs;
             valeurs.uuid = "r9";
             base.inserer(t.regles, valeurs);
         }},
        {"palier sans seuil", "seuilPoints",
         [&] {
             PaliersFideliteLocauxCompanion valeurs;
             valeurs.uuid = "pa9";
             valeurs.libelle = "Or";
             valeurs.typeRecompense = "tombola";
             base.inserer(t.paliers, valeurs);
         }},
        {"mouvement sans points après", "pointsApres",
         [&] {
             MouvementsPointsLocauxCompanion valeurs;
             valeurs.uuid = "m9";
             valeurs.clientUuid = "k1";
             valeurs.points = 5;
             valeurs.pointsAvant = 0;
             valeurs.type = "gain";
             base.inserer(t.mouvementsPoints, valeurs);
         }},
        {"rappel sans date d'envoi", "envoyeLe",
         [&] {
             RappelsClientsLocauxCompanion valeurs;
             valeurs.uuid = "rc9";
             valeurs.canal = "sms";
             base.inserer(t.rappels, valeurs);
         }},
        {"ligne de document sans total", "totalLigneMineur",
         [&] {
             DocumentLignesLocalesCompanion valeurs;
             valeurs.uuid = "dl9";
             valeurs.documentUuid = "d1";
             valeurs.libelle = "Pose";
             valeurs.quantiteMilli = 1000;
             valeurs.prixUnitaireMineur = 100;
             base.inserer(t.documentLignes, valeurs);
         }},
        {"ligne de vente société sans quantité", "quantiteMilli",
         [&] {
             VenteLignesSocieteLocalesCompanion valeurs;
             valeurs.uuid = "l9";
             valeurs.venteUuid = "v1";
             valeurs.libelle = "Riz";
             valeurs.prixUnitaireMineur = 100;
             valeurs.totalLigneMineur = 100;
             base.inserer(t.lignesSociete, valeurs);
         }},
    };
    for (const auto &r : refus) {
        SCOPED_TRACE(r.nom);
        essai.oublierInstructions();
        try {
            r.inserer();
            ADD_FAILURE() << "insertion acceptée";
        } catch (const DonneesException &erreur) {
            EXPECT_EQ(erreur.code(), QStringLiteral("donnees_invalides"));
            for (const auto &champ : QString::fromUtf8(r.champs).split(QStringLiteral(", ")))
                EXPECT_THAT(erreur.message().toStdString(),
                            testing::HasSubstr((champ + QStringLiteral(" : valeur obligatoire absente")).toStdString()));
        }
        EXPECT_TRUE(essai.instructions().isEmpty());
    }
}
