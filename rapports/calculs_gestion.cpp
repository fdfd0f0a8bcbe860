/*
 * Computes the supplier purchases, treasury, operating account and expense reports from the
 * workstation's tables. Each sum follows one path: somme_large::colonnes writes the SQL columns
 * under an alias, somme_large::lire reads them back as a Large under that same alias, and
 * somme_large::argent turns the result into the reported amount. Additions and subtractions are
 * done on Large values before that conversion. compteExploitation reads rl_ventes and rl_lignes,
 * so CalculRapport::preparer must have run on the connection first; the other reports read the
 * tables directly.
 */
#include "rapports/calculs_compta.h"

#include "rapports/somme_large.h"

#include <algorithm>

namespace calculs {

namespace {

using somme_large::Large;

// Stored dates of deliveries, payments and expenses count by their day.
const QString entreJours = QStringLiteral("substr(%1, 1, 10) BETWEEN ? AND ?");

// The two texts fill the placeholders of entreJours in order, and BETWEEN includes both. Cutting
// the stored text to ten characters matters for the last day: '2025-03-31 18:20:00' sorts after
// '2025-03-31' and would otherwise be left out.
ArgumentsSql jours(const Bornes &bornes)
{
    return {CalculRapport::jour(bornes.debut), CalculRapport::jour(bornes.fin)};
}

// A grouped row with its total, sorted by the total in 128 bits: SQLite's
// ORDER BY SUM would fail where the sum overflows.
struct Groupe
{
    LigneResultat ligne;
    // Read once from the row, so that sorting does not read the columns again at each comparison.
    Large total;
};

// nom is the alias given to somme_large::colonnes in the query. Rows with equal totals keep the
// order the query gave them, as the sort is stable.
std::vector<Groupe> parTotalDecroissant(std::vector<LigneResultat> lignes, const QString &nom)
{
    std::vector<Groupe> groupes;
    groupes.reserve(lignes.size());
    for (auto &ligne : lignes) {
        // Read before the row is moved into its group, since the moved-from row can no longer be
        // relied on.
        const Large total = somme_large::lire(ligne, nom);
        groupes.push_back({std::move(ligne), total});
    }
    std::stable_sort(groupes.begin(), groupes.end(),
                     [](const Groupe &a, const Groupe &b) { return a.total > b.total; });
    return groupes;
}

// table and filtre become part of the SQL text, so they must be fixed fragments; values go through
// arguments, one for each placeholder in filtre.
Large sommeMontants(CalculRapport &calcul, const QString &table, const QString &filtre, const ArgumentsSql &arguments)
{
    const auto lignes = calcul._lignes(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                           .arg(somme_large::colonnes(QStringLiteral("montant_mineur"),
                                                                      QStringLiteral("montant")),
                                                table, filtre),
                                       arguments);
    // Taking the first row relies on an aggregate without GROUP BY, which gives one row even when
    // the filter matches nothing.
    return somme_large::lire(lignes.front(), QStringLiteral("montant"));
}

// One block of the operating account; without bounds, for all time.
Json blocExploitation(CalculRapport &calcul, const std::optional<Bornes> &bornes)
{
    // Each filter grows together with its arguments: without bounds there is no placeholder and
    // both lists stay empty, and the expenses filter is simply true.
    QString ventes = QStringLiteral("statut = 'valide'");
    ArgumentsSql quand;
    ArgumentsSql depenses;
    QString filtreDepenses = QStringLiteral("1");
    if (bornes) {
        ventes += QStringLiteral(" AND quand BETWEEN ? AND ?");
        // Sales hold their moment as epoch seconds, expenses as a date text, so the same bounds
        // are passed in two forms.
        quand = {CalculRapport::secondes(bornes->debut), CalculRapport::secondes(bornes->fin)};
        filtreDepenses = entreJours.arg(QStringLiteral("date_depense"));
        depenses = jours(*bornes);
    }

    // Lines carry neither date nor status, so they are chosen through their sale, with the same
    // filter and arguments as the totals below.
    const auto lignes = calcul._lignes(
        QStringLiteral("SELECT %1, %2 FROM rl_lignes WHERE vente_uuid IN (SELECT uuid FROM rl_ventes WHERE %3)")
            .arg(somme_large::colonnes(QStringLiteral("qte"), QStringLiteral("qte")),
                 somme_large::colonnes(QStringLiteral("marge"), QStringLiteral("marge")), ventes),
        quand);
    // Revenue is summed over sales in a query of its own. Joined to the lines, a sale of 1000 with
    // three lines would count for 3000.
    const auto totaux = calcul._lignes(QStringLiteral("SELECT %1, COUNT(*) AS nombre FROM rl_ventes WHERE %2")
                                           .arg(somme_large::colonnes(QStringLiteral("total"), QStringLiteral("total")),
                                                ventes),
                                       quand);
    const Large marge = somme_large::lire(lignes.front(), QStringLiteral("marge"));
    // Charges are the recorded expenses alone; purchases from suppliers weigh on the result only
    // through the margin of the lines. With a margin of 50000 and charges of 62000, the result is
    // -12000 minor units.
    const Large charges = sommeMontants(calcul, QStringLiteral("depenses_locales"), filtreDepenses, depenses);

    return Json{
        {"chiffre_affaires", somme_large::argent(calcul, somme_large::lire(totaux.front(), QStringLiteral("total")))},
        {"nombre_ventes", CalculRapport::_int(totaux.front(), QStringLiteral("nombre"))},
        {"quantite_vendue", somme_large::quantite(somme_large::lire(lignes.front(), QStringLiteral("qte")))},
        {"marge", somme_large::argent(calcul, marge)},
        {"charges", somme_large::argent(calcul, charges)},
        {"resultat", somme_large::argent(calcul, marge - charges)},
    };
}

// Going to the first of the next month and back one day gives the right length for any month: from
// February 2024 it passes by 1 March and ends on 29 February at 23:59:59.
Bornes moisEntier(QDate jour)
{
    const QDate premier(jour.year(), jour.month(), 1);
    return {CalculRapport::_debutJour(premier), CalculRapport::_finJour(premier.addMonths(1).addDays(-1))};
}

} // namespace

// Validated notes count on the day of their validation. Grouping by uuid as well as name keeps two
// suppliers with the same name apart.
Json achatsFournisseurs(CalculRapport &calcul, const Bornes &bornes)
{
    // An inner join: a note whose supplier is unknown here is left out.
    const auto groupes = parTotalDecroissant(
        calcul._lignes(QStringLiteral("SELECT f.nom AS nom, COUNT(*) AS nombre, %1, %2 FROM bons_livraison_locaux b "
                                      "JOIN fournisseurs_locaux f ON f.uuid = b.fournisseur_uuid "
                                      "WHERE b.statut = 'valide' AND %3 GROUP BY f.uuid, f.nom")
                           .arg(somme_large::colonnes(QStringLiteral("b.montant_ht_mineur"), QStringLiteral("ht")),
                                somme_large::colonnes(QStringLiteral("b.montant_ttc_mineur"), QStringLiteral("ttc")),
                                entreJours.arg(QStringLiteral("b.date_validation"))),
                       jours(bornes)),
        QStringLiteral("ttc"));

    Large total = 0;
    Json fournisseurs = Json::array();
    for (const auto &groupe : groupes) {
        // The total is built from the listed groups, so it always agrees with them and leaves out
        // the notes the join dropped.
        total += groupe.total;
        fournisseurs.push_back({
            {"nom", CalculRapport::_texte(groupe.ligne, QStringLiteral("nom")).toStdString()},
            {"nombre_bl", CalculRapport::_int(groupe.ligne, QStringLiteral("nombre"))},
            {"montant_ht", somme_large::argent(calcul, somme_large::lire(groupe.ligne, QStringLiteral("ht")))},
            {"montant_ttc", somme_large::argent(calcul, groupe.total)},
        });
    }
    return Json{
        {"du", CalculRapport::jour(bornes.debut).toStdString()},
        {"au", CalculRapport::jour(bornes.fin).toStdString()},
        {"total_ttc", somme_large::argent(calcul, total)},
        {"fournisseurs", std::move(fournisseurs)},
    };
}

// Mixes two time frames: receivables and debts are taken over all dates, while receipts, supplier
// payments and expenses cover the calendar month of genereLe.
Json tresorerie(CalculRapport &calcul)
{
    // Every receivable counts in the total, one paid beyond its amount
    // lowering it; only the open ones are counted.
    const auto creances = calcul._lignes(
        QStringLiteral("SELECT %1, %2, COALESCE(SUM(montant_regle_mineur < montant_mineur), 0) AS ouvertes "
                       "FROM creances_clients_locales")
            .arg(somme_large::colonnes(QStringLiteral("montant_mineur"), QStringLiteral("du")),
                 somme_large::colonnes(QStringLiteral("montant_regle_mineur"), QStringLiteral("regle"))));
    // The comparison is worth 1 for each note not fully paid, so its SUM counts them; COALESCE
    // turns the NULL of an empty table into 0.
    const auto dettes = calcul._lignes(
        QStringLiteral("SELECT %1, %2, COALESCE(SUM(montant_paye_mineur < montant_ttc_mineur), 0) AS ouvertes "
                       "FROM bons_livraison_locaux WHERE statut = 'valide'")
            .arg(somme_large::colonnes(QStringLiteral("montant_ttc_mineur"), QStringLiteral("du")),
                 somme_large::colonnes(QStringLiteral("montant_paye_mineur"), QStringLiteral("regle"))));
    // Serves both rows because both queries use the aliases du and regle. With 10000 due and 12000
    // paid on one receivable, and 5000 due and nothing paid on another, the remainder is 3000
    // while one receivable is open.
    const auto reste = [](const LigneResultat &ligne) {
        return somme_large::lire(ligne, QStringLiteral("du")) - somme_large::lire(ligne, QStringLiteral("regle"));
    };

    // The whole month, up to its last day, so a payment or expense dated later than genereLe but
    // within the month is included.
    const ArgumentsSql mois = jours(moisEntier(calcul.genereLe().date()));
    const QString paiementsDuMois =
        QStringLiteral("statut = 'valide' AND ") + entreJours.arg(QStringLiteral("date_paiement"));
    // Receipts come from paiements_clients_locaux alone; the sale payments of rl_paiements play no
    // part in this report.
    const Large encaissements = sommeMontants(calcul, QStringLiteral("paiements_clients_locaux"), paiementsDuMois, mois);
    const Large decaissements =
        sommeMontants(calcul, QStringLiteral("paiements_fournisseurs_locaux"), paiementsDuMois, mois);
    // Unlike the payments, expenses are filtered by date only, as in the other expense reports,
    // with no test on a status.
    const Large depenses = sommeMontants(calcul, QStringLiteral("depenses_locales"),
                                         entreJours.arg(QStringLiteral("date_depense")), mois);

    return Json{
        {"creances_total", somme_large::argent(calcul, reste(creances.front()))},
        {"creances_nombre", CalculRapport::_int(creances.front(), QStringLiteral("ouvertes"))},
        {"dettes_total", somme_large::argent(calcul, reste(dettes.front()))},
        {"dettes_nombre", CalculRapport::_int(dettes.front(), QStringLiteral("ouvertes"))},
        {"encaissements_mois", somme_large::argent(calcul, encaissements)},
        {"paiements_fournisseurs_mois", somme_large::argent(calcul, decaissements)},
        {"depenses_mois", somme_large::argent(calcul, depenses)},
        {"solde_mois", somme_large::argent(calcul, encaissements - decaissements - depenses)},
    };
}

// Runs the same block over four spans, so their figures can be compared directly. Without a period
// its key is still present, holding null.
Json compteExploitation(CalculRapport &calcul, const std::optional<Bornes> &periode)
{
    const Bornes mois = moisEntier(calcul.genereLe().date());
    // Starts from the first day of the current month, so one month back is always the month
    // before: January 2025 gives December 2024.
    const Bornes precedent = moisEntier(mois.debut.date().addMonths(-1));
    return Json{
        {"global", blocExploitation(calcul, std::nullopt)},
        {"periode", periode ? blocExploitation(calcul, periode) : Json(nullptr)},
        {"mois_actuel", blocExploitation(calcul, mois)},
        {"mois_precedent", blocExploitation(calcul, precedent)},
    };
}

Json depensesCategories(CalculRapport &calcul, const Bornes &bornes)
{
    // An inner join: an expense without a known type is left out.
    const auto groupes = parTotalDecroissant(
        calcul._lignes(QStringLiteral("SELECT t.libelle AS libelle, COUNT(*) AS nombre, %1 FROM depenses_locales d "
                                      "JOIN types_depense_locaux t ON t.uuid = d.type_depense_uuid "
                                      "WHERE %2 GROUP BY t.uuid, t.libelle")
                           .arg(somme_large::colonnes(QStringLiteral("d.montant_mineur"), QStringLiteral("total")),
                                entreJours.arg(QStringLiteral("d.date_depense"))),
                       jours(bornes)),
        QStringLiteral("total"));

    Large total = 0;
    Json categories = Json::array();
    for (const auto &groupe : groupes) {
        // Only expenses with a known type are added, so this total can be lower than that of
        // depensesPeriode over the same bounds.
        total += groupe.total;
        categories.push_back({
            {"libelle", CalculRapport::_texte(groupe.ligne, QStringLiteral("libelle")).toStdString()},
            {"nombre", CalculRapport::_int(groupe.ligne, QStringLiteral("nombre"))},
            {"total", somme_large::argent(calcul, groupe.total)},
        });
    }
    return Json{
        {"du", CalculRapport::jour(bornes.debut).toStdString()},
        {"au", CalculRapport::jour(bornes.fin).toStdString()},
        {"total", somme_large::argent(calcul, total)},
        {"categories", std::move(categories)},
    };
}

// One entry for each day that has expenses, newest first; days without any are absent, and with
// none at all the list is empty. SQL can do this sorting, as it orders by the day's text and not
// by a sum that could overflow.
Json depensesPeriode(CalculRapport &calcul, const Bornes &bornes)
{
    const auto lignes = calcul._lignes(
        QStringLiteral("SELECT substr(date_depense, 1, 10) AS jour, COUNT(*) AS nombre, %1 FROM depenses_locales "
                       "WHERE %2 GROUP BY substr(date_depense, 1, 10) ORDER BY jour DESC")
            .arg(somme_large::colonnes(QStringLiteral("montant_mineur"), QStringLiteral("total")),
                 entreJours.arg(QStringLiteral("date_depense"))),
        jours(bornes));

    Large total = 0;
    Json parJour = Json::array();
    for (const auto &ligne : lignes) {
        const Large duJour = somme_large::lire(ligne, QStringLiteral("total"));
        total += duJour;
        parJour.push_back({
            {"jour", CalculRapport::_texte(ligne, QStringLiteral("jour")).toStdString()},
            {"total", somme_large::argent(calcul, duJour)},
            {"nombre", CalculRapport::_int(ligne, QStringLiteral("nombre"))},
        });
    }
    return Json{
        {"du", CalculRapport::jour(bornes.debut).toStdString()},
        {"au", CalculRapport::jour(bornes.fin).toStdString()},
        {"total", somme_large::argent(calcul, total)},
        {"jours", std::move(parJour)},
    };
}

} // namespace calculs
