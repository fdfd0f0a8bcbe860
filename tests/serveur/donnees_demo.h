#pragma once

#include <nlohmann/json.hpp>

#include <QString>

#include <string>

// The demo company as its server hands it out: a shop of one store selling
// in francs CFA (no decimals).
namespace donnees_demo {

inline constexpr const char *codeSociete = "DEMO";
inline constexpr const char *nomSociete = "Boutique Demo";
// The trial's sign-in, fixed in the build (ORVANTIS_ESSAI_IDENTIFIANT and
// ORVANTIS_ESSAI_MOT_DE_PASSE): the server prints it, a trial build's sign-in
// page shows it.
inline constexpr const char *identifiant = ORVANTIS_ESSAI_IDENTIFIANT;
inline constexpr const char *motDePasse = ORVANTIS_ESSAI_MOT_DE_PASSE;
// A history table the demo serves (the rest of "tables_pull" is pulled).
inline constexpr const char *tableStocks = "stock_magasins";
// The treasury's history tables: a safe that wants approval and the bank
// account, nothing moved yet.
inline constexpr const char *tablesTresorerie[] = {
    "coffres_forts",         "guichets",          "comptes_tresorerie",           "versements",
    "mouvements_coffre",     "mouvements_guichet", "mouvements_compte",           "operations_coffre_en_attente",
    "operations_compte_en_attente"};

// The history tables of the sales and till sessions (historique_demo).
inline constexpr const char *tablesVentes[] = {"sessions_caisse", "ventes", "vente_lignes", "vente_paiements",
                                               "vente_reductions"};
// History tables the company has nothing in yet: received, and empty.
inline constexpr const char *tablesSansLignes[] = {"compta_ecritures", "mandats_inventaire", "contextes_vente",
                                                   "categories_tarifaires_client", "regles_prix"};

// The customer orders' history table: two new orders waiting for a
// decision, one from the storefront and one for a table.
inline constexpr const char *tableCommandesClients = "commandes_clients";

// The same uuid for the same name at every start of the server, so that a
// workstation that loaded the demo once finds its rows again.
std::string uuidDe(const QString &nom);
// One upsert of the pull's change log.
nlohmann::ordered_json changement(const char *table, std::string uuid, nlohmann::ordered_json data);

// The user's record in a session reply.
nlohmann::ordered_json utilisateur();
// The reference lists of "/sync/referentiels".
nlohmann::ordered_json referentiels();
// The catalogue in log order for "/sync/pull": the store, the families, the
// products, the customers, then the dining room's tables and dishes.
nlohmann::ordered_json changements();
// The stock of each product in the store, rows {uuid, data} of tableStocks.
nlohmann::ordered_json stocks();
// The rows {uuid, data} of one of tablesTresorerie.
nlohmann::ordered_json tresorerie(const char *table);
// The closing corrections another till of the company asked for, waiting
// for a decision.
nlohmann::ordered_json regularisations();
// The rows {uuid, data} of tableCommandesClients.
nlohmann::ordered_json commandesClients();

// The reply of "/gestion/audit": the company's requests of a morning, some
// refused, one without its route's label and one without status.
nlohmann::ordered_json journalAudit();
// The stock transfers of the company, newest first, each with its lines:
// one prepared for the store, one already received there.
nlohmann::ordered_json transferts();
// The user's notifications, two of them unread.
nlohmann::ordered_json notifications();
// The lines of the product reserve in the safe.
nlohmann::ordered_json reserve();
// The reserve's authorisations, each with "mienne" when it is the user's.
nlohmann::ordered_json autorisations();
// The budgets of that year, each as its page reads it ("budget", "analyse",
// "lignes"): one to decide on, one granted, one over its grant.
nlohmann::ordered_json budgets(int annee);
// The projects as the decision screen lists them.
nlohmann::ordered_json projets();
// The results of a period, in total, by department and by person.
nlohmann::ordered_json rendement();

} // namespace donnees_demo
