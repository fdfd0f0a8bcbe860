#include "tests/support/schema_enregistre.h"
#include "tests/support/matchers.h"
#include "data/sqlite_exception.h"
#include "tests/data/tresorerie_base_essai.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

qint64 compter(BaseDeDonnees &base, const char *type)
{
    const auto lignes = base.requeteSql(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = ?"),
                                        {QString::fromUtf8(type)});
    return std::get<qint64>(lignes.at(0).valeurs().at(0));
}

} // namespace

// Every table with its columns in declaration order, tables in creation order.
TEST(TresorerieSchema, chaqueTableEstCreeeSelonSaListeDeColonnes)
{
    struct Cas
    {
        const char *nom;
        const char *attendu;
    };
    const Cas cas[] = {
        {"types_depense_locaux",
         R"(CREATE TABLE IF NOT EXISTS "types_depense_locaux" ("uuid" TEXT NOT NULL, "libelle" TEXT NOT NULL, )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"depenses_locales",
         R"(CREATE TABLE IF NOT EXISTS "depenses_locales" ("uuid" TEXT NOT NULL, "numero" TEXT NULL, )"
         R"("type_depense_uuid" TEXT NOT NULL, "montant_mineur" INTEGER NOT NULL, "mode_paiement" TEXT NULL, )"
         R"("date_depense" TEXT NOT NULL, PRIMARY KEY ("uuid"));)"},
        {"creances_clients_locales",
         R"(CREATE TABLE IF NOT EXISTS "creances_clients_locales" ("uuid" TEXT NOT NULL, "client_uuid" TEXT NOT NULL, )"
         R"("numero_vente" TEXT NOT NULL, "date_vente" TEXT NOT NULL, "montant_mineur" INTEGER NOT NULL, )"
         R"("montant_regle_mineur" INTEGER NOT NULL DEFAULT 0, "statut" TEXT NOT NULL DEFAULT 'credit', )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"paiements_clients_locaux",
         R"(CREATE TABLE IF NOT EXISTS "paiements_clients_locaux" ("uuid" TEXT NOT NULL, "code" TEXT NULL, )"
         R"("creance_uuid" TEXT NOT NULL, "mode_paiement" TEXT NOT NULL, "reference" TEXT NULL, )"
         R"("montant_mineur" INTEGER NOT NULL, "date_paiement" TEXT NOT NULL, "statut" TEXT NOT NULL DEFAULT 'valide', )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"paiements_fournisseurs_locaux",
         R"(CREATE TABLE IF NOT EXISTS "paiements_fournisseurs_locaux" ("uuid" TEXT NOT NULL, "code" TEXT NULL, )"
         R"("fournisseur_uuid" TEXT NOT NULL, "bonlivraison_uuid" TEXT NOT NULL, "mode_paiement" TEXT NOT NULL, )"
         R"("reference" TEXT NULL, "montant_mineur" INTEGER NOT NULL, "date_paiement" TEXT NOT NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'valide', PRIMARY KEY ("uuid"));)"},
        {"biens_locaux",
         R"(CREATE TABLE IF NOT EXISTS "biens_locaux" ("uuid" TEXT NOT NULL, "code" TEXT NULL, "nom" TEXT NOT NULL, )"
         R"("type_bien" TEXT NOT NULL DEFAULT 'autre', "adresse" TEXT NULL, "ville" TEXT NULL, )"
         R"("surface_centiemes" INTEGER NULL, "nombre_pieces" INTEGER NULL, "description" TEXT NULL, )"
         R"("prix_vente_mineur" INTEGER NULL, "loyer_mensuel_mineur" INTEGER NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'disponible', "proprietaire_uuid" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"interventions_biens_locales",
         R"(CREATE TABLE IF NOT EXISTS "interventions_biens_locales" ("uuid" TEXT NOT NULL, "bien_uuid" TEXT NOT NULL, )"
         R"("genre" TEXT NOT NULL, "titre" TEXT NOT NULL, "description" TEXT NULL, )"
         R"("montant_mineur" INTEGER NOT NULL DEFAULT 0, "date_operation" TEXT NOT NULL, "statut" TEXT NOT NULL, )"
         R"("contact_nom" TEXT NULL, "contact_telephone" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"proprietaires_locaux",
         R"(CREATE TABLE IF NOT EXISTS "proprietaires_locaux" ("uuid" TEXT NOT NULL, "nom" TEXT NOT NULL, )"
         R"("telephone" TEXT NULL, "email" TEXT NULL, "taux_commission_centiemes" INTEGER NOT NULL DEFAULT 0, )"
         R"("notes" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"reversements_locaux",
         R"(CREATE TABLE IF NOT EXISTS "reversements_locaux" ("uuid" TEXT NOT NULL, "proprietaire_uuid" TEXT NOT NULL, )"
         R"("montant_mineur" INTEGER NOT NULL, "date_reversement" TEXT NOT NULL, "mode_paiement" TEXT NULL, )"
         R"("notes" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"chauffeurs_locaux",
         R"(CREATE TABLE IF NOT EXISTS "chauffeurs_locaux" ("uuid" TEXT NOT NULL, "nom" TEXT NOT NULL, )"
         R"("telephone" TEXT NULL, "numero_permis" TEXT NULL, "permis_expire_le" TEXT NULL, )"
         R"("actif" INTEGER NOT NULL DEFAULT 1 CHECK ("actif" IN (0, 1)), PRIMARY KEY ("uuid"));)"},
        {"reservations_biens_locales",
         R"(CREATE TABLE IF NOT EXISTS "reservations_biens_locales" ("uuid" TEXT NOT NULL, "numero" TEXT NULL, )"
         R"("bien_uuid" TEXT NOT NULL, "client_uuid" TEXT NOT NULL, "date_debut" TEXT NOT NULL, )"
         R"("date_fin" TEXT NOT NULL, "acompte_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("statut" TEXT NOT NULL DEFAULT 'en_attente', "notes" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"ventes_biens_locales",
         R"(CREATE TABLE IF NOT EXISTS "ventes_biens_locales" ("uuid" TEXT NOT NULL, "numero" TEXT NULL, )"
         R"("bien_uuid" TEXT NOT NULL, "client_uuid" TEXT NOT NULL, "prix_vente_mineur" INTEGER NOT NULL, )"
         R"("montant_paye_mineur" INTEGER NOT NULL DEFAULT 0, "date_vente" TEXT NOT NULL, "mode_paiement" TEXT NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'en_cours', "notes" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"locations_biens_locales",
         R"(CREATE TABLE IF NOT EXISTS "locations_biens_locales" ("uuid" TEXT NOT NULL, "numero_contrat" TEXT NULL, )"
         R"("bien_uuid" TEXT NOT NULL, "client_uuid" TEXT NOT NULL, "date_debut" TEXT NOT NULL, "date_fin" TEXT NULL, )"
         R"("loyer_mineur" INTEGER NOT NULL, "charges_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("depot_mineur" INTEGER NOT NULL DEFAULT 0, "jour_echeance" INTEGER NOT NULL DEFAULT 5, )"
         R"("chauffeur_uuid" TEXT NULL, "statut" TEXT NOT NULL DEFAULT 'en_cours', "date_resiliation" TEXT NULL, )"
         R"("motif_resiliation" TEXT NULL, "notes" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"echeances_loyer_locales",
         R"(CREATE TABLE IF NOT EXISTS "echeances_loyer_locales" ("uuid" TEXT NOT NULL, "location_uuid" TEXT NOT NULL, )"
         R"("numero_echeance" INTEGER NOT NULL, "date_echeance" TEXT NOT NULL, "montant_mineur" INTEGER NOT NULL, )"
         R"("montant_paye_mineur" INTEGER NOT NULL DEFAULT 0, "statut" TEXT NOT NULL DEFAULT 'a_payer', )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"projets_locaux",
         R"(CREATE TABLE IF NOT EXISTS "projets_locaux" ("uuid" TEXT NOT NULL, "code" TEXT NULL, "nom" TEXT NOT NULL, )"
         R"("description" TEXT NULL, "client_uuid" TEXT NULL, "responsable_uuid" TEXT NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'planifie', "date_debut" TEXT NULL, "date_fin_prevue" TEXT NULL, )"
         R"("date_fin_reelle" TEXT NULL, "budget_prevu_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("revenu_prevu_mineur" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("uuid"));)"},
        {"projet_mouvements_locaux",
         R"(CREATE TABLE IF NOT EXISTS "projet_mouvements_locaux" ("uuid" TEXT NOT NULL, "projet_uuid" TEXT NOT NULL, )"
         R"("type" TEXT NOT NULL, "libelle" TEXT NOT NULL, "montant_mineur" INTEGER NOT NULL, )"
         R"("date_mouvement" TEXT NOT NULL, PRIMARY KEY ("uuid"));)"},
        {"taches_locales",
         R"(CREATE TABLE IF NOT EXISTS "taches_locales" ("uuid" TEXT NOT NULL, "projet_uuid" TEXT NULL, )"
         R"("titre" TEXT NOT NULL, "description" TEXT NULL, "responsable_uuid" TEXT NULL, )"
         R"("priorite" TEXT NOT NULL DEFAULT 'normale', "statut" TEXT NOT NULL DEFAULT 'a_faire', )"
         R"("date_debut" TEXT NULL, "date_echeance" TEXT NULL, "progression" INTEGER NOT NULL DEFAULT 0, )"
         R"("duree_estimee_centiemes" INTEGER NULL, PRIMARY KEY ("uuid"));)"},
        {"tache_commentaires_locaux",
         R"(CREATE TABLE IF NOT EXISTS "tache_commentaires_locaux" ("uuid" TEXT NOT NULL, "tache_uuid" TEXT NOT NULL, )"
         R"("auteur_nom" TEXT NULL, "texte" TEXT NOT NULL, "cree_le" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"employes_locaux",
         R"(CREATE TABLE IF NOT EXISTS "employes_locaux" ("uuid" TEXT NOT NULL, "matricule" TEXT NULL, )"
         R"("nom" TEXT NOT NULL, "prenom" TEXT NULL, "sexe" TEXT NULL, "date_naissance" TEXT NULL, )"
         R"("telephone" TEXT NULL, "email" TEXT NULL, "adresse" TEXT NULL, "fonction" TEXT NULL, )"
         R"("departement" TEXT NULL, "date_embauche" TEXT NULL, "date_depart" TEXT NULL, )"
         R"("statut" TEXT NOT NULL DEFAULT 'actif', PRIMARY KEY ("uuid"));)"},
        {"remunerations_locales",
         R"(CREATE TABLE IF NOT EXISTS "remunerations_locales" ("uuid" TEXT NOT NULL, "employe_uuid" TEXT NOT NULL, )"
         R"("salaire_base_mineur" INTEGER NOT NULL DEFAULT 0, "sursalaire_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("prime_transport_mineur" INTEGER NOT NULL DEFAULT 0, "banque" TEXT NULL, "numero_compte" TEXT NULL, )"
         R"("mobile_money" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"conges_locaux",
         R"(CREATE TABLE IF NOT EXISTS "conges_locaux" ("uuid" TEXT NOT NULL, "employe_uuid" TEXT NOT NULL, )"
         R"("type_conge" TEXT NOT NULL DEFAULT 'annuel', "date_debut" TEXT NOT NULL, "date_fin" TEXT NOT NULL, )"
         R"("nombre_jours" INTEGER NOT NULL DEFAULT 0, "motif" TEXT NULL, "statut" TEXT NOT NULL DEFAULT 'demande', )"
         R"("decide_par" TEXT NULL, "commentaire_decision" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"presences_locales",
         R"(CREATE TABLE IF NOT EXISTS "presences_locales" ("uuid" TEXT NOT NULL, "employe_uuid" TEXT NOT NULL, )"
         R"("date_presence" TEXT NOT NULL, "statut" TEXT NOT NULL DEFAULT 'present', "heure_arrivee" TEXT NULL, )"
         R"("heure_depart" TEXT NULL, "note" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"cotisations_locales",
         R"(CREATE TABLE IF NOT EXISTS "cotisations_locales" ("uuid" TEXT NOT NULL, "code" TEXT NOT NULL, )"
         R"("libelle" TEXT NOT NULL, "taux_employeur_milli" INTEGER NULL, "taux_employe_milli" INTEGER NULL, )"
         R"("plafond_mineur" INTEGER NULL, "abattement_milli" INTEGER NOT NULL DEFAULT 100000, )"
         R"("base_retenue" TEXT NOT NULL DEFAULT 'imposable', "fixe_employeur_mineur" INTEGER NULL, )"
         R"("fixe_employe_mineur" INTEGER NULL, "actif" INTEGER NOT NULL DEFAULT 1 CHECK ("actif" IN (0, 1)), )"
         R"("ordre" INTEGER NOT NULL DEFAULT 0, PRIMARY KEY ("uuid"));)"},
        {"baremes_its_locaux",
         R"(CREATE TABLE IF NOT EXISTS "baremes_its_locaux" ("uuid" TEXT NOT NULL, "libelle" TEXT NULL, )"
         R"("tranche_min_mineur" INTEGER NOT NULL, "tranche_max_mineur" INTEGER NULL, "taux_milli" INTEGER NOT NULL, )"
         R"("part_deductible_mineur" INTEGER NOT NULL DEFAULT 0, "ordre" INTEGER NOT NULL DEFAULT 0, )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"ajustements_paie_locaux",
         R"(CREATE TABLE IF NOT EXISTS "ajustements_paie_locaux" ("uuid" TEXT NOT NULL, "employe_uuid" TEXT NOT NULL, )"
         R"("periode" TEXT NOT NULL, "type" TEXT NOT NULL, "libelle" TEXT NOT NULL, "montant_mineur" INTEGER NOT NULL, )"
         R"("imposable" INTEGER NOT NULL DEFAULT 1 CHECK ("imposable" IN (0, 1)), )"
         R"("recurrent" INTEGER NOT NULL DEFAULT 0 CHECK ("recurrent" IN (0, 1)), PRIMARY KEY ("uuid"));)"},
        {"bulletins_locaux",
         R"(CREATE TABLE IF NOT EXISTS "bulletins_locaux" ("uuid" TEXT NOT NULL, "employe_uuid" TEXT NOT NULL, )"
         R"("periode" TEXT NOT NULL, "date_debut" TEXT NULL, "date_fin" TEXT NULL, )"
         R"("brut_mineur" INTEGER NOT NULL DEFAULT 0, "total_primes_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("total_avantages_mineur" INTEGER NOT NULL DEFAULT 0, "base_imposable_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("its_mineur" INTEGER NOT NULL DEFAULT 0, "cotisations_employe_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("cotisations_employeur_mineur" INTEGER NOT NULL DEFAULT 0, "autres_retenues_mineur" INTEGER NOT NULL DEFAULT 0, )"
         R"("net_mineur" INTEGER NOT NULL DEFAULT 0, "statut" TEXT NOT NULL DEFAULT 'brouillon', )"
         R"("date_paiement" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"bulletin_lignes_locales",
         R"(CREATE TABLE IF NOT EXISTS "bulletin_lignes_locales" ("uuid" TEXT NOT NULL, "bulletin_uuid" TEXT NOT NULL, )"
         R"("type" TEXT NOT NULL, "libelle" TEXT NOT NULL, "montant_mineur" INTEGER NOT NULL, "sens" TEXT NOT NULL, )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"compta_configs_locales",
         R"(CREATE TABLE IF NOT EXISTS "compta_configs_locales" ("uuid" TEXT NOT NULL, "cle" TEXT NOT NULL, )"
         R"("valeur" TEXT NOT NULL, PRIMARY KEY ("uuid"));)"},
        {"coffres_locaux",
         R"(CREATE TABLE IF NOT EXISTS "coffres_locaux" ("uuid" TEXT NOT NULL, "code" TEXT NULL, "nom" TEXT NOT NULL, )"
         R"("magasin_code" TEXT NULL, "solde_mineur" INTEGER NOT NULL DEFAULT 0, "statut" TEXT NOT NULL DEFAULT 'actif', )"
         R"("validation_requise" INTEGER NOT NULL DEFAULT 0 CHECK ("validation_requise" IN (0, 1)), )"
         R"("responsable_uuid" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"guichets_locaux",
         R"(CREATE TABLE IF NOT EXISTS "guichets_locaux" ("uuid" TEXT NOT NULL, "coffre_uuid" TEXT NULL, )"
         R"("nom" TEXT NOT NULL, "user_uuid" TEXT NULL, "titulaire_nom" TEXT NULL, )"
         R"("solde_mineur" INTEGER NOT NULL DEFAULT 0, "statut" TEXT NOT NULL DEFAULT 'actif', PRIMARY KEY ("uuid"));)"},
        {"comptes_tresorerie_locaux",
         R"(CREATE TABLE IF NOT EXISTS "comptes_tresorerie_locaux" ("uuid" TEXT NOT NULL, "type" TEXT NOT NULL, )"
         R"("nom" TEXT NOT NULL, "banque" TEXT NULL, "numero_compte" TEXT NULL, )"
         R"("solde_mineur" INTEGER NOT NULL DEFAULT 0, "statut" TEXT NOT NULL DEFAULT 'actif', )"
         R"("validation_requise" INTEGER NOT NULL DEFAULT 0 CHECK ("validation_requise" IN (0, 1)), )"
         R"("responsable_uuid" TEXT NULL, PRIMARY KEY ("uuid"));)"},
        {"mouvements_tresorerie_locaux",
         R"(CREATE TABLE IF NOT EXISTS "mouvements_tresorerie_locaux" ("uuid" TEXT NOT NULL, "nature" TEXT NOT NULL, )"
         R"("caisse_uuid" TEXT NULL, "caisse_liee_uuid" TEXT NULL, "type" TEXT NOT NULL, "sens" TEXT NOT NULL, )"
         R"("montant_mineur" INTEGER NOT NULL, "solde_apres_mineur" INTEGER NOT NULL DEFAULT 0, "motif" TEXT NULL, )"
         R"("reference" TEXT NULL, "auteur_nom" TEXT NULL, "cree_le" INTEGER NOT NULL, PRIMARY KEY ("uuid"));)"},
        {"versements_locaux",
         R"(CREATE TABLE IF NOT EXISTS "versements_locaux" ("uuid" TEXT NOT NULL, "session_uuid" TEXT NULL, )"
         R"("destination_type" TEXT NOT NULL, "destination_uuid" TEXT NULL, "montant_mineur" INTEGER NOT NULL, )"
         R"("reference" TEXT NULL, "motif" TEXT NULL, "auteur_nom" TEXT NULL, "cree_le" INTEGER NOT NULL, )"
         R"(PRIMARY KEY ("uuid"));)"},
        {"operations_tresorerie_attente_locales",
         R"(CREATE TABLE IF NOT EXISTS "operations_tresorerie_attente_locales" ("uuid" TEXT NOT NULL, )"
         R"("nature" TEXT NOT NULL, "caisse_uuid" TEXT NULL, "operation" TEXT NULL, "montant_mineur" INTEGER NOT NULL, )"
         R"("motif" TEXT NULL, "statut" TEXT NOT NULL DEFAULT 'en_attente', "demandeur_nom" TEXT NULL, )"
         R"("decideur_nom" TEXT NULL, "decide_le" INTEGER NULL, "cree_le" INTEGER NOT NULL, PRIMARY KEY ("uuid"));)"},
        {"ecritures_comptables_locales",
         R"(CREATE TABLE IF NOT EXISTS "ecritures_comptables_locales" ("uuid" TEXT NOT NULL, "journal" TEXT NOT NULL, )"
         R"("numero_piece" TEXT NOT NULL, "date_ecriture" TEXT NOT NULL, "libelle" TEXT NOT NULL, )"
         R"("compte" TEXT NOT NULL, "compte_libelle" TEXT NULL, "sens" TEXT NOT NULL, "montant_mineur" INTEGER NOT NULL, )"
         R"("reference_type" TEXT NULL, "reference_uuid" TEXT NULL, )"
         R"("manuelle" INTEGER NOT NULL DEFAULT 0 CHECK ("manuelle" IN (0, 1)), "auteur_nom" TEXT NULL, )"
         R"(PRIMARY KEY ("uuid"));)"},
    };
    TresorerieBaseEssai essai;
    ASSERT_EQ(std::size(cas), tablesTresorerie().size());
    for (size_t i = 0; i < std::size(cas); ++i) {
        const QString nom = QString::fromUtf8(cas[i].nom);
        const QString attendu = QString::fromUtf8(cas[i].attendu);
        SCOPED_TRACE(cas[i].nom);
        EXPECT_EQ(tablesTresorerie()[i]->nomSql, nom);
        EXPECT_EQ(tablesTresorerie()[i]->creationSql(), attendu);
        EXPECT_EQ(sqlEnregistre(essai.base(), "table", nom), texteConserve(attendu));
    }
    EXPECT_EQ(compter(essai.base(), "table"), qint64(std::size(cas)));
}

TEST(TresorerieSchema, lesSeptIndexSontCreesParLeurInstructionExacte)
{
    struct Cas
    {
        const char *nom;
        const char *getter;
        const char *attendu;
    };
    const Cas cas[] = {
        {"depenses_date", "depensesDate", "CREATE INDEX depenses_date ON depenses_locales (date_depense)"},
        {"creances_client", "creancesClient", "CREATE INDEX creances_client ON creances_clients_locales (client_uuid)"},
        {"mt_caisse", "mtCaisse", "CREATE INDEX mt_caisse ON mouvements_tresorerie_locaux (nature, caisse_uuid)"},
        {"mt_cree_le", "mtCreeLe", "CREATE INDEX mt_cree_le ON mouvements_tresorerie_locaux (cree_le)"},
        {"vers_session", "versSession", "CREATE INDEX vers_session ON versements_locaux (session_uuid)"},
        {"ec_date", "ecDate", "CREATE INDEX ec_date ON ecritures_comptables_locales (date_ecriture)"},
        {"ec_compte", "ecCompte", "CREATE INDEX ec_compte ON ecritures_comptables_locales (compte)"},
    };
    TresorerieBaseEssai essai;
    const auto declares = indexTresorerie();
    ASSERT_EQ(declares.size(), std::size(cas));
    for (size_t i = 0; i < std::size(cas); ++i) {
        SCOPED_TRACE(cas[i].nom);
        const QString nom = QString::fromUtf8(cas[i].nom);
        const QString attendu = QString::fromUtf8(cas[i].attendu);
        EXPECT_EQ(declares[i].nom, nom);
        EXPECT_EQ(declares[i].getter(), QString::fromUtf8(cas[i].getter));
        EXPECT_EQ(declares[i].creationSql(), attendu);
        EXPECT_EQ(sqlEnregistre(essai.base(), "index", nom), attendu);
    }
    // Besides them, only the automatic indexes of the text primary keys.
    EXPECT_EQ(compter(essai.base(), "index"), qint64(std::size(cas) + tablesTresorerie().size()));
}

TEST(TresorerieSchema, unBooleenHorsDeZeroOuUnEstRefuseParSonCheck)
{
    const char *insertions[] = {
        "INSERT INTO coffres_locaux (uuid, nom, validation_requise) VALUES ('c1', 'Coffre', ?)",
        "INSERT INTO comptes_tresorerie_locaux (uuid, type, nom, validation_requise) VALUES ('k1', 'banque', 'SGBCI', ?)",
        "INSERT INTO ecritures_comptables_locales (uuid, journal, numero_piece, date_ecriture, libelle, compte, sens, "
        "montant_mineur, manuelle) VALUES ('e1', 'OD', 'P1', '2025-03-01', 'Ouverture', '512000', 'debit', 100, ?)",
        "INSERT INTO cotisations_locales (uuid, code, libelle, actif) VALUES ('t1', 'CNPS_RET', 'Retraite', ?)",
        "INSERT INTO ajustements_paie_locaux (uuid, employe_uuid, periode, type, libelle, montant_mineur, imposable) "
        "VALUES ('a1', 'e1', '2025-03', 'prime', 'Prime', 100, ?)",
        "INSERT INTO ajustements_paie_locaux (uuid, employe_uuid, periode, type, libelle, montant_mineur, recurrent) "
        "VALUES ('a2', 'e1', '2025-03', 'prime', 'Prime', 100, ?)",
        "INSERT INTO chauffeurs_locaux (uuid, nom, actif) VALUES ('d1', 'Koffi', ?)",
    };
    TresorerieBaseEssai essai;
    for (const char *sql : insertions)
        verifierCheckBooleen(essai.base(), sql, 0);
}
