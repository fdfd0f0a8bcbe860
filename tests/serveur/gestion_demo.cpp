#include "tests/serveur/gestion_demo.h"

#include "tests/serveur/donnees_demo.h"

#include <QDate>
#include <QString>

#include <algorithm>

#include <stdexcept>
#include <string>

namespace gestion_demo {

namespace {

using Json = nlohmann::ordered_json;

using donnees_demo::changement;
using donnees_demo::uuidDe;

// The uuid of the catalogue's row of that table whose `cle` is `valeur`.
std::string trouver(const Json &catalogue, const char *table, const char *cle, const char *valeur)
{
    for (const Json &c : catalogue)
        if (c.value("table", "") == table && c.at("data").value(cle, "") == valeur)
            return c.at("uuid").get<std::string>();
    throw std::logic_error(std::string("gestion_demo: no ") + table + " " + valeur);
}

void ajouterAchats(Json &tous, const Json &catalogue)
{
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
        int prix;
    };
    const Ligne lignes[] = {{"6191234500016", 48, 300}, {"6191234500047", 72, 300}};
    qint64 total = 0;
    for (const Ligne &ligne : lignes) {
        const qint64 montant = qint64(ligne.quantite) * ligne.prix;
        total += montant;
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
    tous.push_back(changement("commandes", commande,
                              {{"date_commande", "2026-12-21"}, {"fournisseur_uuid", boissons}, {"no_commande", "BC-0001"},
                               {"commentaire", "Livraison avant les fêtes"}, {"statut", "encours"},
                               {"total_ht", total * 100 / 118}, {"total_ttc", total}}));
}

void ajouterPersonnel(Json &tous)
{
    struct Employe
    {
        const char *matricule;
        const char *nom;
        const char *prenom;
        const char *fonction;
        const char *departement;
        const char *embauche;
        int salaire;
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
        tous.push_back(changement("rh_remunerations", uuidDe(QStringLiteral("remuneration:%1").arg(QLatin1StringView(e.matricule))),
                                  {{"employe_uuid", uuid}, {"salaire_base", e.salaire}, {"sursalaire", 0},
                                   {"prime_transport", e.transport}, {"banque", nullptr}, {"numero_compte", nullptr},
                                   {"mobile_money", "+225 07 00 00 00 00"}}));
    }
}

void ajouterBiens(Json &tous, const Json &catalogue)
{
    const std::string proprietaire = uuidDe(QStringLiteral("proprietaire:diallo"));
    tous.push_back(changement("im_proprietaires", proprietaire,
                              {{"nom", "Mamadou Diallo"}, {"telephone", "+225 05 44 33 22 11"}, {"email", nullptr},
                               {"taux_commission", 10}, {"notes", nullptr}}));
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
    tous.push_back(changement("im_locations", uuidDe(QStringLiteral("location:APP-01")),
                              {{"bien_uuid", appartement},
                               {"client_uuid", trouver(catalogue, "clients", "code_client", "CL003")},
                               {"date_debut", "2026-01-01"}, {"loyer_mensuel", 250000}, {"numero_contrat", "BAIL-0001"},
                               {"date_fin", "2026-12-31"}, {"charges_mensuelles", 15000},
                               {"depot_garantie_montant", 500000}, {"jour_echeance", 5}, {"statut", "en_cours"}}));
}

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
        int progression;
    };
    const Tache taches[] = {
        {"Signer le bail du local", "termine", "haute", "2026-11-15", 100},
        {"Commander les rayonnages", "en_cours", "normale", "2027-01-10", 40},
        {"Recruter deux caissiers", "a_faire", "normale", "2027-02-01", 0},
    };
    int rang = 0;
    for (const Tache &t : taches)
        tous.push_back(changement("taches", uuidDe(QStringLiteral("tache:PRJ-01:%1").arg(++rang)),
                                  {{"titre", t.titre}, {"projet_uuid", projet}, {"priorite", t.priorite},
                                   {"statut", t.statut}, {"date_echeance", t.echeance}, {"progression", t.progression}}));
}

// The month's expenses, dated from the first of the current month.
void ajouterDepenses(Json &tous)
{
    const QDate debut = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    struct Depense
    {
        const char *type;
        int jour;
        int montant;
        const char *mode;
    };
    const Depense depenses[] = {{"Loyer", 0, 150000, "virement"},
                                {"Électricité", 2, 42500, "especes"},
                                {"Transport", 4, 8000, "especes"},
                                {"Transport", 9, 6500, "wave"}};
    int rang = 0;
    for (const Depense &d : depenses) {
        const std::string type = uuidDe(QStringLiteral("type-depense:%1").arg(QString::fromUtf8(d.type)));
        tous.push_back(changement("type_depenses", type, {{"libelle", d.type}}));
        const QDate jour = std::min(debut.addDays(d.jour), QDate::currentDate());
        tous.push_back(changement("depenses", uuidDe(QStringLiteral("depense:%1").arg(++rang)),
                                  {{"type_depense_uuid", type}, {"montant", d.montant},
                                   {"date_depense", jour.toString(Qt::ISODate).toStdString()},
                                   {"numero", QStringLiteral("DEP-%1").arg(rang, 4, 10, QLatin1Char('0')).toStdString()},
                                   {"mode_paiement", d.mode}}));
    }
}

} // namespace

Json changements(const Json &catalogue)
{
    Json tous = Json::array();
    ajouterAchats(tous, catalogue);
    ajouterPersonnel(tous);
    ajouterBiens(tous, catalogue);
    ajouterProjet(tous, catalogue);
    ajouterDepenses(tous);
    return tous;
}

} // namespace gestion_demo

namespace gestion_demo {

Json bulletins(const Json &gestion, const QString &periode)
{
    const QDate debut = QDate::fromString(periode + QStringLiteral("-01"), Qt::ISODate);
    if (!debut.isValid())
        return Json::array();
    Json remunerations = Json::object();
    for (const Json &c : gestion)
        if (c.at("table") == "rh_remunerations")
            remunerations[c.at("data").at("employe_uuid").get<std::string>()] = c.at("data");
    Json changements = Json::array();
    for (const Json &employe : gestion) {
        if (employe.at("table") != "rh_employes" || !remunerations.contains(employe.at("uuid").get<std::string>()))
            continue;
        const Json &paie = remunerations.at(employe.at("uuid").get<std::string>());
        const qint64 base = paie.value("salaire_base", qint64(0)) + paie.value("sursalaire", qint64(0));
        const qint64 transport = paie.value("prime_transport", qint64(0));
        // A simple payroll: 6.3 % of pension for the employee, 7.7 % for the
        // employer, and 10 % of tax above 75,000 francs of taxable pay.
        const qint64 cotisations = base * 63 / 1000;
        const qint64 its = std::max<qint64>(0, (base - cotisations - 75000) / 10);
        const qint64 net = base + transport - cotisations - its;
        const QString cle = periode + u':' + QString::fromStdString(employe.at("data").value("matricule", ""));
        const std::string bulletin = uuidDe(QStringLiteral("bulletin:") + cle);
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
            const char *cle;
            const char *type;
            const char *libelle;
            qint64 montant;
            const char *sens;
        };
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
