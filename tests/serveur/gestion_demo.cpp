/*
 * Builds the demo company's back-office rows (purchases, staff, property, a project, expenses,
 * team, dining room and commercial documents) as one JSON array of upserts, and derives payslips
 * from such an array. changements() passes the array through one helper per subject, and the
 * helpers append to it in call order. Rows refer to each other by uuids rebuilt from fixed names,
 * so a name must be spelled the same wherever it is used. References into the catalogue mostly go
 * through a lookup that throws when the row is missing. bulletins() joins the employee and pay
 * rows of an array like the one changements() returns, and works out one payslip with its lines
 * per paid employee.
 */
#include "tests/serveur/gestion_demo.h"

#include "tests/serveur/donnees_demo.h"

#include <QDate>
#include <QString>

#include <algorithm>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gestion_demo {

namespace {

using Json = nlohmann::ordered_json;

using donnees_demo::changement;
using donnees_demo::uuidDe;

// The uuid of the catalogue's row of that table whose `cle` is `valeur`.
std::string trouver(const Json &catalogue, const char *table, const char *cle, const char *valeur)
{
    // The first match wins. The table is tested before the key is read because value() throws when
    // the key exists but does not hold a string, which another table's row might do. Both
    // comparisons are on text, so case and accents count.
    for (const Json &c : catalogue)
        if (c.value("table", "") == table && c.at("data").value(cle, "") == valeur)
            return c.at("uuid").get<std::string>();
    // A missing row stops the build of the data here, so no change goes out with a reference that
    // points to nothing.
    throw std::logic_error(std::string("gestion_demo: no ") + table + " " + valeur);
}

// Adds two suppliers and one purchase order placed with the first. The order's row comes after its
// lines because its totals are summed while the lines are written.
void ajouterAchats(Json &tous, const Json &catalogue)
{
    // Kept in a variable because the order refers to this supplier further down; the second
    // supplier is referred to by nothing here.
    const std::string boissons = uuidDe(QStringLiteral("fournisseur:boissons"));
    tous.push_back(changement("fournisseurs", boissons,
                              {{"nom", "Sodibo Distribution"}, {"code", "F001"}, {"commune", "Treichville"},
                               {"contact", "+225 27 21 00 11 22"}, {"email", "commandes@sodibo.test"}, {"statut", "ac"}}));
    tous.push_back(changement("fournisseurs", uuidDe(QStringLiteral("fournisseur:epicerie")),
                              {{"nom", "Grossiste du Port"}, {"code", "F002"}, {"commune", "Vridi"},
                               {"contact", "+225 07 08 09 10 11"}, {"email", nullptr}, {"statut", "ac"}}));
    const std::string commande = uuidDe(QStringLiteral("commande:0001"));
    struct Ligne
    {
        const char *codebarre;
        int quantite;
        // Unit price with tax included; the amounts before tax are derived from it.
        int prix;
    };
    // Each barcode must exist among the catalogue's products, or the lookup throws. It is also
    // part of the line's uuid, so one product can appear only once in the order.
    const Ligne lignes[] = {{"6191234500016", 48, 300}, {"6191234500047", 72, 300}};
    // Sum of the line amounts with tax: 48 x 300 = 14400, then 72 x 300 = 21600, so 36000 for the
    // order.
    qint64 total = 0;
    for (const Ligne &ligne : lignes) {
        // The quantity is widened first so that the product is computed in 64 bits.
        const qint64 montant = qint64(ligne.quantite) * ligne.prix;
        total += montant;
        // Amounts before tax divide by 1.18 in whole francs, rounded down: 300 gives 254 and 14400
        // gives 12203. The line total is taken from the amount with tax, not from the unit price
        // before tax, as 48 x 254 would give only 12192.
        tous.push_back(changement("commande_details",
                                  uuidDe(QStringLiteral("commande:0001:%1").arg(QLatin1StringView(ligne.codebarre))),
                                  {{"commande_uuid", commande},
                                   {"produit_uuid", trouver(catalogue, "produits", "codebarre", ligne.codebarre)},
                                   {"quantite_commandee", ligne.quantite},
                                   {"pu_achat_ht", ligne.prix * 100 / 118},
                                   {"pu_achat_ttc", ligne.prix},
                                   {"total_ht", montant * 100 / 118},
                                   {"total_ttc", montant}}));
    }
    // The total before tax is derived from the total with tax: 36000 x 100 / 118 = 30508. Here it
    // equals the sum of the lines, 12203 + 18305, but rounding each line down separately could
    // make them differ by a few francs with other prices.
    tous.push_back(changement("commandes", commande,
                              {{"date_commande", "2026-12-21"}, {"fournisseur_uuid", boissons}, {"no_commande", "BC-0001"},
                               {"commentaire", "Livraison avant les fêtes"}, {"statut", "encours"},
                               {"total_ht", total * 100 / 118}, {"total_ttc", total}}));
}

// Adds the employees with their pay, then their leave and today's attendance. Every row finds its
// employee by the uuid rebuilt from the staff number, so no lookup checks it: a number absent from
// the employee list would give a reference to no row.
void ajouterPersonnel(Json &tous)
{
    struct Employe
    {
        // The key of the employee: the uuids of the employee, pay, leave and attendance rows are
        // built from it, and bulletins() puts it in the payslip's name.
        const char *matricule;
        const char *nom;
        const char *prenom;
        const char *fonction;
        const char *departement;
        const char *embauche;
        // Monthly base pay in francs; bulletins() computes contributions and tax on it.
        int salaire;
        // Transport allowance, which bulletins() adds to the net pay without contributions or tax.
        int transport;
    };
    const Employe employes[] = {
        {"EMP001", "Kone", "Awa", "Gérante", "Direction", "2021-02-01", 450000, 30000},
        {"EMP002", "Yao", "Kouassi", "Caissier", "Boutique", "2023-06-15", 120000, 25000},
        {"EMP003", "Bamba", "Fatou", "Magasinière", "Boutique", "2024-09-02", 95000, 25000},
    };
    for (const Employe &e : employes) {
        const std::string uuid = uuidDe(QStringLiteral("employe:%1").arg(QLatin1StringView(e.matricule)));
        tous.push_back(changement("rh_employes", uuid,
                                  {{"nom", e.nom}, {"prenom", e.prenom}, {"matricule", e.matricule},
                                   {"fonction", e.fonction}, {"departement", e.departement},
                                   {"date_embauche", e.embauche}, {"statut", "actif"}}));
        // Pay is a row of its own, joined by employe_uuid. An employee without such a row gets no
        // payslip from bulletins().
        tous.push_back(changement("rh_remunerations", uuidDe(QStringLiteral("remuneration:%1").arg(QLatin1StringView(e.matricule))),
                                  {{"employe_uuid", uuid}, {"salaire_base", e.salaire}, {"sursalaire", 0},
                                   {"prime_transport", e.transport}, {"banque", nullptr}, {"numero_compte", nullptr},
                                   {"mobile_money", "+225 07 00 00 00 00"}}));
    }
    // A leave request waiting for a decision, and one granted.
    struct Conge
    {
        const char *matricule;
        const char *type;
        const char *debut;
        const char *fin;
        // Written by hand, not computed from the dates. It counts weekdays: 4 to 15 January 2027
        // spans 12 calendar days but 10 working ones.
        int jours;
        const char *motif;
        const char *statut;
    };
    const Conge conges[] = {
        {"EMP002", "annuel", "2027-01-04", "2027-01-15", 10, "Congé de fin d'année en famille", "demande"},
        {"EMP003", "maladie", "2026-12-14", "2026-12-16", 3, "Certificat médical remis", "approuve"},
    };
    // The start date is part of the uuid, so one employee can have several leaves, and changing a
    // start date makes a different row.
    for (const Conge &c : conges)
        tous.push_back(changement(
            "rh_conges", uuidDe(QStringLiteral("conge:%1:%2").arg(QLatin1StringView(c.matricule), QLatin1StringView(c.debut))),
            {{"employe_uuid", uuidDe(QStringLiteral("employe:%1").arg(QLatin1StringView(c.matricule)))},
             {"type_conge", c.type}, {"date_debut", c.debut}, {"date_fin", c.fin}, {"nombre_jours", c.jours},
             {"motif", c.motif}, {"statut", c.statut}}));
    // Today's attendance: one on time, one late; the third not marked yet.
    const QString aujourdhui = QDate::currentDate().toString(Qt::ISODate);
    // The date is part of each uuid: a restart on the same day gives the same rows, the next day
    // gives new ones. Only the note may be null, as it is turned into a JSON null below; a null
    // char pointer must not be handed to JSON as a string, so the arrival time has to be set.
    const char *presences[][4] = {{"EMP001", "present", "07:50", nullptr}, {"EMP002", "retard", "08:35", "Embouteillage à Adjamé"}};
    for (const auto &[matricule, statut, arrivee, note] : presences)
        tous.push_back(changement(
            "rh_presences", uuidDe(QStringLiteral("presence:%1:%2").arg(QLatin1StringView(matricule), aujourdhui)),
            {{"employe_uuid", uuidDe(QStringLiteral("employe:%1").arg(QLatin1StringView(matricule)))},
             {"date_presence", aujourdhui.toStdString()}, {"statut", statut}, {"heure_arrivee", arrivee},
             {"note", note ? Json(note) : Json(nullptr)}}));
}

// Adds one owner with four properties, and what happens to them: a lease with its rents, a sale, a
// booking and a repair, plus two drivers. The tenants and buyers are catalogue customers found by
// their code, so the catalogue must hold CL001, CL003 and CL004.
void ajouterBiens(Json &tous, const Json &catalogue)
{
    const std::string proprietaire = uuidDe(QStringLiteral("proprietaire:diallo"));
    tous.push_back(changement("im_proprietaires", proprietaire,
                              {{"nom", "Mamadou Diallo"}, {"telephone", "+225 05 44 33 22 11"}, {"email", nullptr},
                               {"taux_commission", 10}, {"notes", nullptr}}));
    // The lease and the repair both refer to this property, hence the variable.
    const std::string appartement = uuidDe(QStringLiteral("bien:APP-01"));
    tous.push_back(changement("im_biens", appartement,
                              {{"nom", "Appartement Riviera 3"}, {"code", "APP-01"}, {"type_bien", "appartement"},
                               {"adresse", "Riviera 3, rue des Lilas"}, {"ville", "Abidjan"}, {"surface_m2", 85},
                               {"nombre_pieces", 3}, {"loyer_mensuel", 250000}, {"statut", "loue"},
                               {"proprietaire_uuid", proprietaire}}));
    tous.push_back(changement("im_biens", uuidDe(QStringLiteral("bien:MAG-01")),
                              {{"nom", "Local commercial Adjamé"}, {"code", "MAG-01"}, {"type_bien", "boutique"},
                               {"adresse", "Boulevard Nangui Abrogoua"}, {"ville", "Abidjan"}, {"surface_m2", 40},
                               {"loyer_mensuel", 180000}, {"statut", "disponible"}, {"proprietaire_uuid", proprietaire}}));
    // The rent repeats the property's own, and the due day 5 is the day given to each instalment
    // below. Nothing ties these values together in code, so they must be changed together.
    tous.push_back(changement("im_locations", uuidDe(QStringLiteral("location:APP-01")),
                              {{"bien_uuid", appartement},
                               {"client_uuid", trouver(catalogue, "clients", "code_client", "CL003")},
                               {"date_debut", "2026-01-01"}, {"loyer_mensuel", 250000}, {"numero_contrat", "BAIL-0001"},
                               {"date_fin", "2026-12-31"}, {"charges_mensuelles", 15000},
                               {"depot_garantie_montant", 500000}, {"jour_echeance", 5}, {"statut", "en_cours"}}));
    // The lease's first three rents: two paid, the third half paid.
    const qint64 payes[] = {250000, 250000, 125000};
    // Months count from 1 and the amounts from 0, hence mois - 1. An instalment is marked paid
    // only when the amount equals the full 250000; any other amount gives "partiel", as March's
    // 125000 does.
    for (int mois = 1; mois <= 3; ++mois)
        tous.push_back(changement("im_echeances_loyer", uuidDe(QStringLiteral("echeance:BAIL-0001:%1").arg(mois)),
                                  {{"location_uuid", uuidDe(QStringLiteral("location:APP-01"))},
                                   {"numero_echeance", mois},
                                   {"date_echeance", QDate(2026, mois, 5).toString(Qt::ISODate).toStdString()},
                                   {"montant", 250000},
                                   {"montant_paye", payes[mois - 1]},
                                   {"statut", payes[mois - 1] == 250000 ? "paye" : "partiel"}}));
    // A plot under sale, half paid, and a van let by the day, booked.
    const std::string terrain = uuidDe(QStringLiteral("bien:TER-01"));
    tous.push_back(changement("im_biens", terrain,
                              {{"nom", "Terrain de Bingerville"}, {"code", "TER-01"}, {"type_bien", "terrain"},
                               {"adresse", "Route d'Adiopodoumé"}, {"ville", "Bingerville"}, {"surface_m2", 500},
                               {"prix_vente", 12000000}, {"statut", "vendu"}, {"proprietaire_uuid", proprietaire}}));
    // The price repeats that of the property row, and 6000000 paid out of 12000000 leaves the sale
    // open although the property is already marked sold.
    tous.push_back(changement("im_ventes_biens", uuidDe(QStringLiteral("vente-bien:TER-01")),
                              {{"bien_uuid", terrain},
                               {"client_uuid", trouver(catalogue, "clients", "code_client", "CL004")},
                               {"prix_vente", 12000000}, {"date_vente", "2026-11-20"}, {"numero", "VB-0001"},
                               {"montant_paye", 6000000}, {"mode_paiement", "virement"}, {"statut", "en_cours"},
                               {"notes", "Solde à la remise du titre foncier"}}));
    const std::string fourgon = uuidDe(QStringLiteral("bien:VEH-01"));
    tous.push_back(changement("im_biens", fourgon,
                              {{"nom", "Fourgon Toyota Hiace"}, {"code", "VEH-01"}, {"type_bien", "vehicule"},
                               {"ville", "Abidjan"}, {"loyer_mensuel", 45000}, {"statut", "disponible"},
                               {"proprietaire_uuid", proprietaire}}));
    tous.push_back(changement("im_reservations_biens", uuidDe(QStringLiteral("reservation-bien:VEH-01")),
                              {{"bien_uuid", fourgon},
                               {"client_uuid", trouver(catalogue, "clients", "code_client", "CL001")},
                               {"date_debut", "2027-01-08"}, {"date_fin", "2027-01-10"}, {"numero", "RB-0001"},
                               {"acompte", 40000}, {"statut", "en_attente"}, {"notes", "Déménagement à Yamoussoukro"}}));
    const char *chauffeurs[][4] = {{"Seydou Coulibaly", "+225 07 45 67 89 01", "CI-2019-004512", "2029-03-31"},
                                   {"Jean-Marc Aka", "+225 05 66 77 88 99", "CI-2021-011873", "2027-01-31"}};
    // The licence number names the row, so two drivers must not share one, and a corrected number
    // makes a new row.
    for (const auto &[nom, telephone, permis, expire] : chauffeurs)
        tous.push_back(changement("im_chauffeurs", uuidDe(QStringLiteral("chauffeur:%1").arg(QLatin1StringView(permis))),
                                  {{"nom", nom}, {"telephone", telephone}, {"numero_permis", permis},
                                   {"permis_expire_le", expire}, {"actif", true}}));
    tous.push_back(changement("im_interventions", uuidDe(QStringLiteral("intervention:APP-01:plomberie")),
                              {{"bien_uuid", appartement}, {"genre", "maintenance"}, {"titre", "Fuite sous l'évier"},
                               {"date_operation", "2026-12-18"}, {"statut", "en_cours"},
                               {"description", "Joint du siphon à changer"}, {"montant", 35000},
                               {"contact_nom", "Plomberie Koffi"}, {"contact_telephone", "+225 07 12 34 56 78"}}));
}

// Adds one project for customer CL004, with its tasks and its expenses. Tasks and expenses are
// numbered by their place in the lists, so inserting an entry in the middle gives the later ones
// another uuid; new entries belong at the end.
void ajouterProjet(Json &tous, const Json &catalogue)
{
    const std::string projet = uuidDe(QStringLiteral("projet:PRJ-01"));
    tous.push_back(changement("projets", projet,
                              {{"nom", "Ouverture du magasin de Cocody"}, {"code", "PRJ-01"},
                               {"description", "Aménagement, stock de départ et recrutement"},
                               {"client_uuid", trouver(catalogue, "clients", "code_client", "CL004")},
                               {"statut", "en_cours"}, {"date_debut", "2026-11-02"}, {"date_fin_prevue", "2027-02-28"},
                               {"budget_prevu", 4500000}, {"revenu_prevu", 0}}));
    struct Tache
    {
        const char *titre;
        const char *statut;
        const char *priorite;
        const char *echeance;
        // Progress in percent, set by hand to agree with the status: 100 for the finished task, 0
        // for the one not begun.
        int progression;
        // Tells only whether the task has someone in charge: any text gives it to the trial's
        // user, and null leaves it to nobody. The text itself is not read.
        const char *responsable;
    };
    // The trial's user, Awa Kone, holds the tasks under way.
    const std::string awa = donnees_demo::utilisateur().at("uuid").get<std::string>();
    const Tache taches[] = {
        {"Signer le bail du local", "termine", "haute", "2026-11-15", 100, nullptr},
        {"Commander les rayonnages", "en_cours", "normale", "2027-01-10", 40, "awa"},
        {"Recruter deux caissiers", "a_faire", "normale", "2027-02-01", 0, "awa"},
    };
    // Raised before use, so the tasks are named 1, 2 and 3.
    int rang = 0;
    for (const Tache &t : taches)
        tous.push_back(changement("taches", uuidDe(QStringLiteral("tache:PRJ-01:%1").arg(++rang)),
                                  {{"titre", t.titre}, {"projet_uuid", projet}, {"priorite", t.priorite},
                                   {"statut", t.statut}, {"date_echeance", t.echeance}, {"progression", t.progression},
                                   {"responsable_uuid", t.responsable ? Json(awa) : Json(nullptr)}}));
    struct Mouvement
    {
        const char *type;
        const char *libelle;
        int montant;
        const char *jour;
    };
    const Mouvement mouvements[] = {{"depense", "Caution du local", 1200000, "2026-11-15"},
                                    {"depense", "Rayonnages (acompte)", 650000, "2026-12-03"}};
    // Numbering starts again at 1. The names do not clash with the tasks' because their prefix
    // differs.
    rang = 0;
    // The two expenses come to 1200000 + 650000 = 1850000, within the 4500000 planned for the
    // project.
    for (const Mouvement &m : mouvements)
        tous.push_back(changement("projet_mouvements", uuidDe(QStringLiteral("mouvement:PRJ-01:%1").arg(++rang)),
                                  {{"projet_uuid", projet}, {"type", m.type}, {"libelle", m.libelle},
                                   {"montant", m.montant}, {"date_mouvement", m.jour}}));
}

// The team: three rights groups, the administrators' among them, and the
// accounts of the staff, one of them disabled.
void ajouterEquipe(Json &tous)
{
    struct Groupe
    {
        // Names the group's uuid; the accounts below point to their group by this code.
        const char *code;
        const char *nom;
        const char *description;
        bool systeme;
        // Becomes a JSON array of strings in the row, in this order.
        std::vector<const char *> permissions;
    };
    const Groupe groupes[] = {
        {"ADMIN", "Administrateurs", "Tous les droits de la société", true,
         {"societe.edit", "users.view", "users.create", "groups.manage", "reports.view"}},
        {"CAISSE", "Caissiers", "Vente en caisse et clôture", false,
         {"vente.create", "session.open", "ventes.attente", "ventes.reprendre", "clients.view"}},
        {"SALLE", "Serveurs", "Commandes en salle et réservations", false,
         {"resto.vente.view", "resto.vente.create", "tables.view", "resto_reservation.view"}},
        {"STOCK", "Magasiniers", "Réceptions, inventaires et démarques", false,
         {"stocks.view", "livraisons.view", "livraisons.create", "inventaire.view", "demarque.create"}},
    };
    for (const Groupe &g : groupes)
        tous.push_back(changement("groups", uuidDe(QStringLiteral("groupe:%1").arg(QLatin1StringView(g.code))),
                                  {{"name", g.nom}, {"code", g.code}, {"description", g.description},
                                   {"permissions", g.permissions}, {"systeme", g.systeme}}));
    struct Compte
    {
        const char *identifiant;
        const char *nom;
        const char *telephone;
        // Must be one of the codes listed in the groups above. The uuid is built from it without a
        // lookup, so a misspelt code would raise no error and leave the account in a group that
        // does not exist.
        const char *groupe;
        // The one account with "in" is the disabled one; the others carry "ac".
        const char *statut;
    };
    const Compte comptes[] = {
        {"awa.kone", "Awa Kone", "+225 07 00 00 00 00", "ADMIN", "ac"},
        {"kouassi.yao", "Kouassi Yao", "+225 05 11 22 33 44", "CAISSE", "ac"},
        {"fatou.bamba", "Fatou Bamba", "+225 01 23 45 67 89", "STOCK", "ac"},
        {"koffi.nguessan", "Koffi N'Guessan", "+225 07 98 76 54 32", "SALLE", "ac"},
        {"ibrahim.ouattara", "Ibrahim Ouattara", nullptr, "CAISSE", "in"},
    };
    for (const Compte &c : comptes) {
        // The trial's user keeps the uuid of the session's record, so that the account signed in
        // and its row in the team are the same person. The string_view makes the comparison one of
        // text; two char pointers would be compared by address.
        const std::string uuid = c.identifiant == std::string_view("awa.kone")
                                     ? donnees_demo::utilisateur().at("uuid").get<std::string>()
                                     : uuidDe(QStringLiteral("utilisateur:%1").arg(QLatin1StringView(c.identifiant)));
        // The e-mail address is made from the sign-in name. A missing telephone is turned into a
        // JSON null explicitly, because a null char pointer cannot be read as a string.
        tous.push_back(changement("users", uuid,
                                  {{"name", c.nom}, {"username", c.identifiant},
                                   {"email", std::string(c.identifiant) + "@boutique-demo.test"},
                                   {"telephone", c.telephone ? Json(c.telephone) : Json(nullptr)},
                                   {"group_uuid", uuidDe(QStringLiteral("groupe:%1").arg(QLatin1StringView(c.groupe)))},
                                   {"statut", c.statut}}));
    }
}

// Product categories inside the catalogue's families, found by name.
void ajouterCategories(Json &tous, const Json &catalogue)
{
    struct Categorie
    {
        const char *code;
        const char *libelle;
        // Must match the family's name in the catalogue letter for letter, here without accents,
        // or the lookup throws.
        const char *famille;
        const char *description;
    };
    const Categorie categories[] = {
        {"CAT-EAU", "Eaux", "Boissons", "Eaux minérales et de source"},
        {"CAT-SOD", "Sodas et jus", "Boissons", nullptr},
        {"CAT-RIZ", "Riz et céréales", "Epicerie", "Riz, farine et pâtes"},
        {"CAT-CON", "Conserves", "Epicerie", nullptr},
        {"CAT-SOI", "Soins du corps", "Hygiene", "Savons, dentifrices et shampoings"},
        {"CAT-LAI", "Produits laitiers", "Produits frais", nullptr},
    };
    // The code names the row, so a label can be reworded without the category becoming another
    // one.
    for (const Categorie &c : categories)
        tous.push_back(changement("categories", uuidDe(QStringLiteral("categorie:%1").arg(QLatin1StringView(c.code))),
                                  {{"libelle", c.libelle}, {"code", c.code},
                                   {"famille_uuid", trouver(catalogue, "familles", "nom", c.famille)},
                                   {"description", c.description ? Json(c.description) : Json(nullptr)}}));
}

// The dining room's reasons to cancel a line, three bills cashed with their
// lines, and a credit note made on a line of one of them.
void ajouterVentesResto(Json &tous, const Json &catalogue)
{
    const char *motifs[][2] = {{"ERR", "Erreur de saisie"}, {"ATT", "Attente trop longue"},
                               {"RUP", "Plat en rupture"}, {"CLI", "Le client a changé d'avis"}};
    // Display rank of the reasons, from 1 in the order of the list.
    int ordre = 0;
    for (const auto &[code, libelle] : motifs)
        tous.push_back(changement("motifs_annulation", uuidDe(QStringLiteral("motif:%1").arg(QLatin1StringView(code))),
                                  {{"code", code}, {"libelle", libelle}, {"actif", true}, {"ordre", ++ordre}}));
    struct Ligne
    {
        // The dish's label in the catalogue, used both to find the product and to name the line. A
        // dish may therefore appear only once in a bill: a second line of it would get the same
        // uuid.
        const char *plat;
        int quantite;
    };
    struct Note
    {
        const char *numero;
        // The table's number as text. Its uuid is rebuilt from the name without checking that the
        // catalogue has such a table.
        const char *table;
        const char *serveur;
        int couverts;
        std::vector<Ligne> lignes;
    };
    const Note notes[] = {
        {"CR-0001", "1", "Koffi N'Guessan", 2, {{"Poulet braise", 2}, {"Alloco", 2}}},
        {"CR-0002", "3", "Koffi N'Guessan", 5, {{"Attieke poisson", 4}, {"Poulet braise", 1}, {"Alloco", 3}}},
        {"CR-0003", "2", "Kouassi Yao", 3, {{"Attieke poisson", 3}}},
    };
    // The lines of a bill are written before the bill itself, whose total is known only once they
    // are summed.
    for (const Note &note : notes) {
        const std::string commande = uuidDe(QStringLiteral("commande-resto:%1").arg(QLatin1StringView(note.numero)));
        qint64 total = 0;
        for (const Ligne &ligne : note.lignes) {
            const std::string plat = trouver(catalogue, "produits", "libelle", ligne.plat);
            qint64 prix = 0;
            // The price comes from the catalogue, so the bills follow it when it changes. CR-0001,
            // for instance, totals twice the price of "Poulet braise" plus twice that of "Alloco".
            // A dish whose row has no price counts for 0.
            for (const Json &c : catalogue)
                if (c.at("uuid") == plat)
                    prix = c.at("data").value("prixdeventettc", qint64(0));
            total += prix * ligne.quantite;
            tous.push_back(changement("commande_resto_lignes",
                                      uuidDe(QStringLiteral("commande-resto:%1:%2")
                                                 .arg(QLatin1StringView(note.numero), QLatin1StringView(ligne.plat))),
                                      {{"commande_uuid", commande}, {"produit_uuid", plat}, {"quantite", ligne.quantite},
                                       {"prix_unitaire", prix}, {"total", prix * ligne.quantite}, {"envoye", true},
                                       {"servie", true}}));
        }
        tous.push_back(changement("commandes_resto", commande,
                                  {{"numero", note.numero},
                                   {"table_uuid", uuidDe(QStringLiteral("table:%1").arg(QLatin1StringView(note.table)))},
                                   {"type_vente", "sur_place"}, {"couverts", note.couverts},
                                   {"serveur_nom", note.serveur}, {"statut", "payee"}, {"statut_cuisine", "servie"},
                                   {"total", total}}));
    }
    // Tied to the "Alloco" line of CR-0002 by rebuilding the names used above, so renaming that
    // bill, the dish or the "ATT" reason means changing them here too. The amount is fixed and
    // does not follow the catalogue's price.
    tous.push_back(changement("avoirs_resto", uuidDe(QStringLiteral("avoir:CR-0002")),
                              {{"ligne_uuid", uuidDe(QStringLiteral("commande-resto:CR-0002:Alloco"))},
                               {"vente_uuid", uuidDe(QStringLiteral("commande-resto:CR-0002"))},
                               {"montant", 3000}, {"motif_uuid", uuidDe(QStringLiteral("motif:ATT"))},
                               {"detail", "Alloco servi après les plats"}, {"auteur", "Awa Kone"},
                               {"cree_le", "2026-12-27T20:40:00"}}));
}

// Two bookings: yesterday's on the terrace, done, and one in two days
// waiting for a table (a table booked ahead takes no order until then).
void ajouterReservationsEtPreparations(Json &tous, const Json &catalogue)
{
    // Read once and shared by the bookings and the preparations, so that all of them are dated
    // from the same day even around midnight.
    const QDate aujourdhuiDate = QDate::currentDate();
    struct Reservation
    {
        const char *numero;
        // Days from today, negative for the past.
        int jour;
        const char *heure;
        const char *client;
        const char *telephone;
        const char *table;
        int personnes;
        const char *statut;
        // Advance in francs. It fills both the total and the paid amount, so a booking is either
        // "paye" (10000) or, at 0, "non_paye".
        int acompte;
        const char *notes;
    };
    const Reservation reservations[] = {
        {"RES-0001", -1, "12:30", "Mariam Traore", "+225 07 21 43 65 87", "3", 6, "terminee", 10000,
         "Anniversaire, un gâteau apporté par le client"},
        {"RES-0002", 2, "20:00", "Aya Konan", "+225 07 55 66 77 88", nullptr, 4, "en_attente", 0, nullptr},
    };
    // The uuid comes from the booking's number and not from its date: on another day the same two
    // rows come back with new dates.
    for (const Reservation &r : reservations)
        tous.push_back(changement(
            "reservations", uuidDe(QStringLiteral("reservation:%1").arg(QLatin1StringView(r.numero))),
            {{"numero_reservation", r.numero},
             {"date_reservation", aujourdhuiDate.addDays(r.jour).toString(Qt::ISODate).toStdString()},
             {"heure_reservation", r.heure}, {"nom_client", r.client}, {"telephone_client", r.telephone},
             {"table_uuid", r.table ? Json(uuidDe(QStringLiteral("table:%1").arg(QLatin1StringView(r.table)))) : Json(nullptr)},
             {"duree_minutes", 120}, {"nombre_personnes", r.personnes}, {"statut", r.statut},
             {"montant_total", r.acompte}, {"montant_paye", r.acompte},
             {"statut_paiement", r.acompte > 0 ? "paye" : "non_paye"},
             {"notes", r.notes ? Json(r.notes) : Json(nullptr)}}));
    // The kitchen's preparations of the day, one of them closed.
    struct Preparation
    {
        const char *plat;
        int quantite;
        int minutes;
        const char *statut;
        // Portions sold, or -1 while the preparation is not closed.
        int vendues;
    };
    const Preparation preparations[] = {{"Poulet braise", 12, 45, "cloturee", 11},
                                        {"Attieke poisson", 10, 30, "validee", -1},
                                        {"Alloco", 20, 15, "encours", -1}};
    const QString jour = aujourdhuiDate.toString(Qt::ISODate);
    int rang = 0;
    for (const Preparation &p : preparations) {
        // Hours start at 8 and follow the rank, padded to two digits: 08:00, 09:00, 10:00. The
        // rank is raised only when the row is added, so it is still 0 for the first. More than
        // sixteen preparations would run past 23:00.
        Json data = {{"produit_uuid", trouver(catalogue, "produits", "libelle", p.plat)},
                     {"designation", p.plat},
                     {"quantite_a_preparer", p.quantite},
                     {"temps_preparation_minutes", p.minutes},
                     {"statut", p.statut},
                     {"createur_nom", "Awa Kone"},
                     {"cree_le", QStringLiteral("%1T%2:00:00").arg(jour).arg(8 + rang, 2, 10, QLatin1Char('0')).toStdString()}};
        // An open preparation leaves both fields out instead of sending the -1. The closed one
        // gives 12 prepared - 11 sold = 1 unsold.
        if (p.vendues >= 0) {
            data["quantite_vendue"] = p.vendues;
            data["quantite_non_vendue"] = p.quantite - p.vendues;
        }
        // The row is moved into the change, so data must not be read after this. The rank goes up
        // here, which gives names from 1 and the next hour to the next row.
        tous.push_back(changement("preparations", uuidDe(QStringLiteral("preparation:%1").arg(++rang)), std::move(data)));
    }
}

// Two promotions, one standing and one for January, and the quotes and
// invoices of two customers, one invoice paid.
void ajouterVentesCommerciales(Json &tous, const Json &catalogue)
{
    // The standing promotion carries est_permanente and no dates; the January one carries its
    // dates and no such flag.
    tous.push_back(changement("promotions", uuidDe(QStringLiteral("promotion:PRM-0001")),
                              {{"titre", "10 % dès 20 000 FCFA d'achat"}, {"type_promotion", "seuil_montant_reduction"},
                               {"numero", "PRM-0001"}, {"est_permanente", true}, {"type_reduction", "pourcentage"},
                               {"valeur_reduction", 10}, {"seuil_montant", 20000}}));
    tous.push_back(changement("promotions", uuidDe(QStringLiteral("promotion:PRM-0002")),
                              {{"titre", "Soldes de janvier"}, {"type_promotion", "seuil_montant_reduction"},
                               {"numero", "PRM-0002"}, {"date_debut", "2027-01-02"}, {"date_fin", "2027-01-31"},
                               {"type_reduction", "pourcentage"}, {"valeur_reduction", 5}, {"seuil_montant", 50000}}));
    struct Document
    {
        const char *numero;
        const char *type;
        const char *statut;
        const char *date;
        const char *client;
        const char *libelle;
        int quantite;
        // Unit price with the 18 % tax included.
        int prix;
        // Amount already paid, written by hand: it has to equal quantity x price for a document
        // marked "payee", as 20 x 3000 = 60000 does for FAC-0001.
        int paye;
    };
    const Document documents[] = {
        {"DEV-0001", "devis", "valide", "2026-12-15", "CL004", "Fournitures de bureau (lot mensuel)", 3, 45000, 0},
        {"DEV-0002", "devis", "valide", "2026-12-22", "CL002", "Panier garni des fêtes", 10, 15000, 0},
        {"FAC-0001", "facture", "payee", "2026-12-10", "CL004", "Eau minérale 1,5 L (carton de 6)", 20, 3000, 60000},
        {"FAC-0002", "facture", "emise", "2026-12-20", "CL001", "Riz parfumé 5 kg", 4, 4500, 0},
    };
    for (const Document &d : documents) {
        const std::string document = uuidDe(QStringLiteral("document:%1").arg(QLatin1StringView(d.numero)));
        const std::string client = trouver(catalogue, "clients", "code_client", d.client);
        std::string nom;
        // The customer's name is copied from the catalogue into the document, so both show the
        // same one.
        for (const Json &c : catalogue)
            if (c.at("uuid") == client)
                nom = c.at("data").value("nom", "");
        const qint64 ttc = qint64(d.quantite) * d.prix;
        // Each document has a single line, named with the suffix ":1", whose total is therefore
        // the document's own.
        tous.push_back(changement("document_lignes", uuidDe(QStringLiteral("document:%1:1").arg(QLatin1StringView(d.numero))),
                                  {{"document_uuid", document}, {"libelle", d.libelle}, {"quantite", d.quantite},
                                   {"prix_unitaire", d.prix}, {"total_ligne", ttc}, {"tva", 18}}));
        // The tax is what remains after the rounded amount before tax, so the two always add up to
        // the total. For 60000: 60000 x 100 / 118 = 50847, and 60000 - 50847 = 9153 of tax.
        tous.push_back(changement("documents_commerciaux", document,
                                  {{"type", d.type}, {"numero", d.numero}, {"date_document", d.date},
                                   {"statut", d.statut}, {"client_uuid", client}, {"client_nom", nom},
                                   {"montant_ht", ttc * 100 / 118}, {"valeur_tva", ttc - ttc * 100 / 118},
                                   {"montant_ttc", ttc}, {"montant_paye", d.paye}, {"devise_code", "XOF"}}));
    }
}

// The month's expenses, dated from the first of the current month.
void ajouterDepenses(Json &tous)
{
    // Going back by the day of the month less one gives the first: on the 27th, 1 - 27 = -26 days.
    const QDate debut = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    struct Depense
    {
        const char *type;
        // Days after the first of the month, so 0 is the 1st and 9 the 10th.
        int jour;
        int montant;
        const char *mode;
    };
    const Depense depenses[] = {{"Loyer", 0, 150000, "virement"},
                                {"Électricité", 2, 42500, "especes"},
                                {"Transport", 4, 8000, "especes"},
                                {"Transport", 9, 6500, "wave"}};
    int rang = 0;
    // An expense type is sent with each expense that uses it. "Transport" goes out twice with the
    // same uuid and the same content, so the second upsert changes nothing.
    for (const Depense &d : depenses) {
        // The label is decoded as UTF-8 because "Électricité" has accents; the Latin-1 view used
        // for the plain ASCII keys elsewhere would misread them.
        const std::string type = uuidDe(QStringLiteral("type-depense:%1").arg(QString::fromUtf8(d.type)));
        tous.push_back(changement("type_depenses", type, {{"libelle", d.type}}));
        // No expense is dated in the future: on the 4th, the two transport expenses planned for
        // the 5th and the 10th are both dated the 4th.
        const QDate jour = std::min(debut.addDays(d.jour), QDate::currentDate());
        // Named by rank and not by month, so a new month moves the same four rows to new dates.
        // The number is padded to four digits, from DEP-0001.
        tous.push_back(changement("depenses", uuidDe(QStringLiteral("depense:%1").arg(++rang)),
                                  {{"type_depense_uuid", type}, {"montant", d.montant},
                                   {"date_depense", jour.toString(Qt::ISODate).toStdString()},
                                   {"numero", QStringLiteral("DEP-%1").arg(rang, 4, 10, QLatin1Char('0')).toStdString()},
                                   {"mode_paiement", d.mode}}));
    }
}

} // namespace

// The catalogue must already hold the products, dishes, families and customers the helpers look
// up, otherwise std::logic_error comes out of here. No helper reads what another has added, so the
// order of the calls only sets the order of the rows.
Json changements(const Json &catalogue)
{
    Json tous = Json::array();
    ajouterAchats(tous, catalogue);
    ajouterPersonnel(tous);
    ajouterBiens(tous, catalogue);
    ajouterProjet(tous, catalogue);
    ajouterDepenses(tous);
    ajouterEquipe(tous);
    ajouterCategories(tous, catalogue);
    ajouterVentesResto(tous, catalogue);
    ajouterReservationsEtPreparations(tous, catalogue);
    ajouterVentesCommerciales(tous, catalogue);
    return tous;
}

} // namespace gestion_demo

namespace gestion_demo {

// Works out the payslips of one month, given as "2026-12", from change rows such as those of
// changements(). Each paid employee gives one payslip followed by its four lines. The same month
// and staff give the same uuids, so asking again updates the rows and does not double them.
Json bulletins(const Json &gestion, const QString &periode)
{
    // Adding the first day turns the period into a full date, which also checks it: "2026-13" is
    // no valid month and gives an empty array.
    const QDate debut = QDate::fromString(periode + QStringLiteral("-01"), Qt::ISODate);
    if (!debut.isValid())
        return Json::array();
    // Pay rows indexed by employee before any payslip is made, since an employee's pay comes after
    // the employee in the rows. If an employee had several, the last would count.
    Json remunerations = Json::object();
    for (const Json &c : gestion)
        if (c.at("table") == "rh_remunerations")
            remunerations[c.at("data").at("employe_uuid").get<std::string>()] = c.at("data");
    Json changements = Json::array();
    for (const Json &employe : gestion) {
        // Rows of other tables are passed over, and so is an employee without pay.
        if (employe.at("table") != "rh_employes" || !remunerations.contains(employe.at("uuid").get<std::string>()))
            continue;
        const Json &paie = remunerations.at(employe.at("uuid").get<std::string>());
        // Contributions and tax are worked out on this sum; the transport allowance stays outside
        // it.
        const qint64 base = paie.value("salaire_base", qint64(0)) + paie.value("sursalaire", qint64(0));
        const qint64 transport = paie.value("prime_transport", qint64(0));
        // A simple payroll: 6.3 % of pension for the employee, 7.7 % for the
        // employer, and 10 % of tax above 75,000 francs of taxable pay.
        const qint64 cotisations = base * 63 / 1000;
        // The tax applies only to the part above the threshold: (450000 - 28350 - 75000) / 10 =
        // 34665. A low pay would give a negative figure, which the maximum brings back to 0.
        const qint64 its = std::max<qint64>(0, (base - cotisations - 75000) / 10);
        // For the same employee with 30000 of transport: 450000 + 30000 - 28350 - 34665 = 416985.
        // The employer's contribution is not taken from it.
        const qint64 net = base + transport - cotisations - its;
        // Month and staff number, as in "2026-12:EMP001". The payslip and its lines are named from
        // it, so each employee has one payslip a month.
        const QString cle = periode + u':' + QString::fromStdString(employe.at("data").value("matricule", ""));
        const std::string bulletin = uuidDe(QStringLiteral("bulletin:") + cle);
        // The last day is found by going a month ahead and a day back, which suits months of any
        // length: 2027-02-01 gives 2027-02-28. The gross pay excludes transport, which is shown
        // apart as total_primes.
        changements.push_back(changement(
            "rh_bulletins", bulletin,
            {{"employe_uuid", employe.at("uuid")},
             {"periode", periode.toStdString()},
             {"date_debut", debut.toString(Qt::ISODate).toStdString()},
             {"date_fin", debut.addMonths(1).addDays(-1).toString(Qt::ISODate).toStdString()},
             {"salaire_brut", base},
             {"total_primes", transport},
             {"total_avantages", 0},
             {"base_imposable", base - cotisations},
             {"montant_its", its},
             {"cotisations_employe", cotisations},
             {"cotisations_employeur", base * 77 / 1000},
             {"total_autres_retenues", 0},
             {"net_a_payer", net},
             {"statut", "brouillon"},
             {"date_paiement", nullptr}}));
        struct Ligne
        {
            // Ends the line's uuid, so it must differ from one line of the payslip to the next.
            const char *cle;
            const char *type;
            const char *libelle;
            qint64 montant;
            // Tells whether the amount adds to the pay or comes off it; the amounts themselves are
            // not negative.
            const char *sens;
        };
        // The gains less the deductions give the net pay above, so a new element of pay has to be
        // added both here and in that sum. A tax of 0 still gets its line.
        const Ligne lignes[] = {{"salaire", "salaire", "Salaire de base", base, "gain"},
                                {"transport", "prime", "Prime de transport", transport, "gain"},
                                {"cnps", "cotisation", "CNPS retraite", cotisations, "retenue"},
                                {"its", "impot", "ITS", its, "retenue"}};
        for (const Ligne &ligne : lignes)
            changements.push_back(changement("rh_bulletin_lignes",
                                             uuidDe(QStringLiteral("bulletin:%1:%2").arg(cle, QLatin1StringView(ligne.cle))),
                                             {{"bulletin_uuid", bulletin},
                                              {"type", ligne.type},
                                              {"libelle", ligne.libelle},
                                              {"montant", ligne.montant},
                                              {"sens", ligne.sens}}));
    }
    return changements;
}

} // namespace gestion_demo
