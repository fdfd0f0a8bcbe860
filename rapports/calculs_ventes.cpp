/*
 * Runs SQL on the workstation's local tables and shapes the rows into the JSON maps of the
 * reports. Sales queries keep only sales whose statut is 'valide', and days and months are cut in
 * local time. Amounts are read as integers in minor units and quantities in thousandths; they turn
 * into decimals when the map is filled, through calcul.f or the helpers at the top. SQL
 * placeholders are positional, so each argument list must follow the order of the question marks
 * in its text. The dashboard is built from the single reports, while decisionnel runs its own
 * queries over twelve months.
 */
#include "rapports/calculs_ventes.h"

#include "domain/nombre_decimal.h"

#include <algorithm>
#include <array>

namespace calculs {
namespace {

using C = CalculRapport;

// Valid sales of the period, on the view aliased v.
const QString ventesValidesDuPeriode = QStringLiteral("v.statut = 'valide' AND v.quand BETWEEN ? AND ?");

// Fills the two placeholders of ventesValidesDuPeriode, start first. BETWEEN includes both ends,
// so a sale made exactly at fin still counts. Any other placeholder of the same query has to be
// added before or after this pair, according to its place in the text.
ArgumentsSql periode(const Bornes &bornes)
{
    return {C::secondes(bornes.debut), C::secondes(bornes.fin)};
}

// Quantities are stored in thousandths, so 1500 gives 1.5.
double quantite(qint64 milli)
{
    return double(milli) / 1000.0;
}

// The total must not be zero: callers test it first and put 0.0 in the report instead of calling.
// For example 30 out of 120 gives 25.
double pourcentage(double part, double total)
{
    return C::_r2(part * 100.0 / total);
}

// Only the date of moment counts, its time is dropped: any moment of 17 March leads to the start
// of 1 March.
QDateTime debutMois(const QDateTime &moment)
{
    return C::_debutJour(QDate(moment.date().year(), moment.date().month(), 1));
}


// Stock values in ten-thousandths of a minor unit times thousandths: a large
// stock at a large cost leaves 64 bits behind, so they are multiplied and
// summed in 128.
using Valeur128 = __int128;

// The product carries a factor of 10^3 from the quantity and 10^4 from the cost, hence the
// division by 10^7, which leaves minor units; the second division gives major units. For example
// 2500 thousandths at 1500000 ten-thousandths make 3750000000, so 375 minor units, or 3.75 with
// two decimals.
double valeurMajeure(Valeur128 produit, int decimales)
{
    return double(static_cast<long double>(produit) / static_cast<long double>(NombreDecimal::puissanceDeDix(7))
                  / static_cast<long double>(NombreDecimal::puissanceDeDix(decimales)));
}

// Shared by the valued stock list and the dashboard's stock total, so that both cover the same
// products.
const QString produitsActifs = QStringLiteral("statut = 'ac'");
// A product is in alert from the moment its stock equals its threshold, not only below it. A
// missing or zero threshold means no alert, even when the stock is zero or negative. The list and
// the dashboard's counter both use this condition, so their numbers agree.
const QString produitsEnAlerte =
    QStringLiteral("statut = 'ac' AND quantite_alerte_milli IS NOT NULL AND quantite_alerte_milli > 0 "
                   "AND stock_milli <= quantite_alerte_milli");

// The value stays in the raw unit of the product, thousandths times ten-thousandths of a minor
// unit; valeurMajeure must be applied before it is shown.
struct TotauxStock
{
    Valeur128 valeur = 0;
    qint64 nombre = 0;
};

// Gives the dashboard the total and the count without building the product list that stockActuel
// returns.
TotauxStock totauxStock(C &calcul)
{
    TotauxStock totaux;
    for (const auto &ligne : calcul._lignes(
             QStringLiteral("SELECT stock_milli, cmup_dix FROM produits_locaux WHERE %1").arg(produitsActifs))) {
        // The first operand is widened before the multiplication. Casting the finished product
        // instead would come too late, since it would already have overflowed 64 bits.
        totaux.valeur += Valeur128(C::_int(ligne, QStringLiteral("stock_milli"))) * C::_int(ligne, QStringLiteral("cmup_dix"));
        ++totaux.nombre;
    }
    return totaux;
}

// Keeps three figures of a ventesPeriode map and drops its dates, its VAT and its series.
Json resumeVentes(const Json &ventes)
{
    return {{"chiffre_affaires", ventes["chiffre_affaires"]},
            {"nombre_ventes", ventes["nombre_ventes"]},
            {"panier_moyen", ventes["panier_moyen"]}};
}

// Indexed from zero, so month 3 is at index 2. The names are written without accents and go as
// they are into the report.
const std::array<const char *, 12> nomsMois = {"Janvier", "Fevrier", "Mars",      "Avril",   "Mai",      "Juin",
                                               "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Decembre"};

// The result must be the same text as the '%Y-%m' of the SQL queries, such as 2024-03, because
// decisionnel matches the two as strings.
QString cleMois(QDate date)
{
    return C::jour(date).left(7);
}

} // namespace

// Two queries share one condition: the first gives the totals of the whole period, the second the
// same sales split by day or month. The value "mois" of groupe gives months, any other text gives
// days.
Json ventesPeriode(CalculRapport &calcul, const Bornes &bornes, const QString &groupe)
{
    // An aggregate without GROUP BY returns one row even when no sale matches, which is why at(0)
    // can be read below. COALESCE turns the NULL that SUM gives in that case into 0.
    const auto totaux = calcul._lignes(
        QStringLiteral("SELECT COALESCE(SUM(v.total), 0) AS ca, COUNT(*) AS nb, COALESCE(SUM(v.tva), 0) AS tva "
                       "FROM rl_ventes v WHERE %1")
            .arg(ventesValidesDuPeriode),
        periode(bornes));
    const qint64 ca = C::_int(totaux.at(0), QStringLiteral("ca"));
    const qint64 nombre = C::_int(totaux.at(0), QStringLiteral("nb"));

    // The date format goes first because its placeholder stands in the SELECT, ahead of the two
    // bounds in the WHERE.
    ArgumentsSql arguments{groupe == QStringLiteral("mois") ? QStringLiteral("%Y-%m") : QStringLiteral("%Y-%m-%d")};
    for (const ValeurSql &borne : periode(bornes))
        arguments.push_back(borne);
    // A day or month without a sale gives no row and so no entry: the series can have gaps.
    // Sorting the text is also sorting by time, since the year comes first.
    Json serie = Json::array();
    for (const auto &ligne : calcul._lignes(
             QStringLiteral("SELECT strftime(?, v.quand, 'unixepoch', 'localtime') AS periode, SUM(v.total) AS ca, "
                            "COUNT(*) AS nb FROM rl_ventes v WHERE %1 GROUP BY periode ORDER BY periode")
                 .arg(ventesValidesDuPeriode),
             arguments))
        serie.push_back({{"periode", C::_texte(ligne, QStringLiteral("periode")).toStdString()},
                         {"ca", calcul.f(C::_int(ligne, QStringLiteral("ca")))},
                         {"nombre_ventes", C::_int(ligne, QStringLiteral("nb"))}});

    // The mean is divided as a double and then handed to fReel, so the fraction of a minor unit is
    // not lost to integer division: 1000 over 3 sales is 333.33 and not 333. A period without
    // sales gives 0.
    return {{"du", C::jour(bornes.debut).toStdString()},
            {"au", C::jour(bornes.fin).toStdString()},
            {"chiffre_affaires", calcul.f(ca)},
            {"nombre_ventes", nombre},
            {"tva", calcul.f(C::_int(totaux.at(0), QStringLiteral("tva")))},
            {"panier_moyen", nombre == 0 ? 0.0 : calcul.fReel(double(ca) / double(nombre))},
            {"serie", serie}};
}

// Ranks by revenue, not by quantity. Rows are grouped by product and label together, so a product
// sold under two labels appears twice.
Json topProduits(CalculRapport &calcul, const Bornes &bornes, qint64 n)
{
    ArgumentsSql arguments = periode(bornes);
    // The lower limit matters as much as the cap: SQLite reads a negative LIMIT as no limit, while
    // 0 gives an empty list. It is pushed last because LIMIT ends the query.
    arguments.push_back(std::clamp<qint64>(n, 0, 100));
    Json produits = Json::array();
    // DISTINCT counts a sale once even if the same product stands on several of its lines.
    for (const auto &ligne : calcul._lignes(
             QStringLiteral("SELECT l.libelle AS libelle, SUM(l.qte) AS qte, SUM(l.total) AS ca, "
                            "COUNT(DISTINCT l.vente_uuid) AS nb FROM rl_lignes l JOIN rl_ventes v ON v.uuid = l.vente_uuid "
                            "WHERE %1 GROUP BY l.produit_uuid, l.libelle ORDER BY ca DESC LIMIT ?")
                 .arg(ventesValidesDuPeriode),
             arguments))
        produits.push_back({{"libelle", C::_texte(ligne, QStringLiteral("libelle")).toStdString()},
                            {"quantite", quantite(C::_int(ligne, QStringLiteral("qte")))},
                            {"ca", calcul.f(C::_int(ligne, QStringLiteral("ca")))},
                            {"nombre_ventes", C::_int(ligne, QStringLiteral("nb"))}});
    return produits;
}

// Wraps the ranking of topProduits with the dates of the period; the dashboard calls topProduits
// directly, since it needs only the list.
Json topVentes(CalculRapport &calcul, const Bornes &bornes, qint64 n)
{
    return {{"produits", topProduits(calcul, bornes, n)},
            {"du", C::jour(bornes.debut).toStdString()},
            {"au", C::jour(bornes.fin).toStdString()}};
}

// Revenue and margin come from the sale lines, not from the sale totals that ventesPeriode adds
// up. Products are sorted by margin amount, not by rate.
Json marges(CalculRapport &calcul, const Bornes &bornes)
{
    qint64 ventes = 0;
    qint64 marge = 0;
    Json produits = Json::array();
    for (const auto &ligne : calcul._lignes(
             QStringLiteral("SELECT l.libelle AS libelle, SUM(l.qte) AS qte, SUM(l.total) AS ca, SUM(l.marge) AS marge "
                            "FROM rl_lignes l JOIN rl_ventes v ON v.uuid = l.vente_uuid "
                            "WHERE %1 GROUP BY l.produit_uuid, l.libelle ORDER BY marge DESC LIMIT 100")
                 .arg(ventesValidesDuPeriode),
             periode(bornes))) {
        const qint64 ca = C::_int(ligne, QStringLiteral("ca"));
        const qint64 m = C::_int(ligne, QStringLiteral("marge"));
        ventes += ca;
        marge += m;
        // A revenue below 1 gives a rate of 0, which avoids a division by zero and a misleading
        // sign on a negative revenue. With a revenue of 8000 and a margin of 2000 the rate is 25.
        produits.push_back({{"libelle", C::_texte(ligne, QStringLiteral("libelle")).toStdString()},
                            {"quantite", quantite(C::_int(ligne, QStringLiteral("qte")))},
                            {"ca", calcul.f(ca)},
                            {"marge", calcul.f(m)},
                            {"taux_marge", ca < 1 ? 0.0 : pourcentage(double(m), double(ca))}});
    }
    return {{"du", C::jour(bornes.debut).toStdString()},
            {"au", C::jour(bornes.fin).toStdString()},
            {"chiffre_affaires", calcul.f(ventes)},
            {"marge", calcul.f(marge)},
            {"taux_marge", ventes < 1 ? 0.0 : pourcentage(double(marge), double(ventes))},
            {"produits", produits}};
}

// Reads one row per month that had sales, places it in a table of twelve, then walks the table so
// that the report has twelve months in order, whatever the query returned.
Json benefices(CalculRapport &calcul, int annee)
{
    const Bornes annuelles{C::_debutJour(QDate(annee, 1, 1)), C::_finJour(QDate(annee, 12, 31))};
    // The braces set each pair to zero, which is what a month without sales shows. In the query
    // below, arg replaces only %1 and leaves the '%m' of strftime alone.
    std::array<std::pair<qint64, qint64>, 12> parMois{};
    for (const auto &ligne : calcul._lignes(
             QStringLiteral("SELECT CAST(strftime('%m', v.quand, 'unixepoch', 'localtime') AS INTEGER) AS mois, "
                            "SUM(l.total) AS ca, SUM(l.marge) AS marge FROM rl_lignes l "
                            "JOIN rl_ventes v ON v.uuid = l.vente_uuid WHERE %1 GROUP BY mois")
                 .arg(ventesValidesDuPeriode),
             periode(annuelles))) {
        const qint64 mois = C::_int(ligne, QStringLiteral("mois"));
        // Protects the index: month 1 goes to slot 0 and month 12 to slot 11, and any other value
        // is skipped.
        if (mois >= 1 && mois <= 12)
            parMois[size_t(mois - 1)] = {C::_int(ligne, QStringLiteral("ca")), C::_int(ligne, QStringLiteral("marge"))};
    }

    Json mois = Json::array();
    // The yearly totals add the converted monthly amounts, so they are doubles; _r2 is applied at
    // the end because such sums pick up small binary errors.
    double caTotal = 0;
    double margeTotale = 0;
    Json meilleur = {{"nom", "-"}, {"marge", 0.0}};
    double meilleureMarge = 0;
    for (size_t i = 0; i < parMois.size(); ++i) {
        const double s = calcul.f(parMois[i].first);
        const double m = calcul.f(parMois[i].second);
        caTotal += s;
        margeTotale += m;
        mois.push_back({{"mois", int(i + 1)}, {"nom", nomsMois[i]}, {"ca", s}, {"marge", m},
                        {"taux", s > 0 ? pourcentage(m, s) : 0.0}});
        // Starting from 0 with a strict comparison, a month at a loss is not chosen and the
        // earlier of two equal months wins. If no month has a positive margin, the name stays "-"
        // with a margin of 0.
        if (m > meilleureMarge) {
            meilleureMarge = m;
            meilleur = {{"nom", nomsMois[i]}, {"marge", m}};
        }
    }
    return {{"annee", annee},
            {"mois", mois},
            {"ca_total", C::_r2(caTotal)},
            {"marge_totale", C::_r2(margeTotale)},
            {"taux_global", caTotal > 0 ? pourcentage(margeTotale, caTotal) : 0.0},
            {"meilleur_mois", meilleur}};
}

// Payments are joined to their sale, so the period is that of the sale, and a payment of a sale
// that is not valid is left out. The count is of payments: a sale paid by cash and card counts
// once under each.
Json paiements(CalculRapport &calcul, const Bornes &bornes)
{
    // The rows are kept because they are read twice: the total has to be known before the first
    // share can be worked out.
    const auto lignes = calcul._lignes(
        QStringLiteral("SELECT p.moyen AS moyen, SUM(p.montant) AS montant, COUNT(*) AS nb FROM rl_paiements p "
                       "JOIN rl_ventes v ON v.uuid = p.vente_uuid WHERE %1 GROUP BY p.moyen ORDER BY montant DESC")
            .arg(ventesValidesDuPeriode),
        periode(bornes));
    qint64 total = 0;
    for (const auto &ligne : lignes)
        total += C::_int(ligne, QStringLiteral("montant"));
    Json moyens = Json::array();
    for (const auto &ligne : lignes) {
        const qint64 montant = C::_int(ligne, QStringLiteral("montant"));
        // With 7500 out of a total of 10000 the share is 75; a total below 1 gives 0 for each
        // share.
        moyens.push_back({{"moyen", C::_texte(ligne, QStringLiteral("moyen")).toStdString()},
                          {"montant", calcul.f(montant)},
                          {"nombre", C::_int(ligne, QStringLiteral("nb"))},
                          {"part", total < 1 ? 0.0 : pourcentage(double(montant), double(total))}});
    }
    return {{"du", C::jour(bornes.debut).toStdString()},
            {"au", C::jour(bornes.fin).toStdString()},
            {"total", calcul.f(total)},
            {"moyens", moyens}};
}

// Sales with no seller recorded are left out, so the sum over the sellers can be lower than the
// revenue ventesPeriode gives for the same dates.
Json vendeurs(CalculRapport &calcul, const Bornes &bornes)
{
    Json liste = Json::array();
    for (const auto &ligne : calcul._lignes(
             QStringLiteral("SELECT v.vendeur AS nom, COUNT(*) AS nb, SUM(v.total) AS ca FROM rl_ventes v "
                            "WHERE %1 AND v.vendeur IS NOT NULL GROUP BY v.vendeur ORDER BY ca DESC")
                 .arg(ventesValidesDuPeriode),
             periode(bornes))) {
        const qint64 nombre = C::_int(ligne, QStringLiteral("nb"));
        const qint64 ca = C::_int(ligne, QStringLiteral("ca"));
        liste.push_back({{"nom", C::_texte(ligne, QStringLiteral("nom")).toStdString()},
                         {"nombre_ventes", nombre},
                         {"ca", calcul.f(ca)},
                         {"panier_moyen", nombre < 1 ? 0.0 : calcul.fReel(double(ca) / double(nombre))}});
    }
    return {{"du", C::jour(bornes.debut).toStdString()},
            {"au", C::jour(bornes.fin).toStdString()},
            {"vendeurs", liste}};
}

// Values each active product at stock times cmup_dix and adds up the raw products, in 128 bits
// like totauxStock.
Json stockActuel(CalculRapport &calcul)
{
    Valeur128 total = 0;
    Json produits = Json::array();
    for (const auto &ligne : calcul._lignes(
             QStringLiteral("SELECT libelle, stock_milli, cmup_dix, prix_vente_mineur FROM produits_locaux "
                            "WHERE %1 ORDER BY libelle")
                 .arg(produitsActifs))) {
        const qint64 stock = C::_int(ligne, QStringLiteral("stock_milli"));
        const qint64 cmup = C::_int(ligne, QStringLiteral("cmup_dix"));
        // One widened operand is enough for the whole multiplication to be done in 128 bits.
        const Valeur128 valeur = Valeur128(stock) * cmup;
        total += valeur;
        // Unlike the other prices, this cost has four more digits than the minor unit, so it is
        // divided by 10^4 first. With two decimals, 1234567 is 123.4567 minor units, or 1.234567,
        // which the text conversion below rounds to 1.2346.
        const double cmupMajeur = double(cmup) / 1e4 / double(NombreDecimal::puissanceDeDix(calcul.decimales()));
        produits.push_back({{"libelle", C::_texte(ligne, QStringLiteral("libelle")).toStdString()},
                            {"stock", quantite(stock)},
                            {"cmup", QString::number(cmupMajeur, 'f', 4).toDouble()},
                            {"valeur", C::_r2(valeurMajeure(valeur, calcul.decimales()))},
                            {"prix_vente", calcul.f(C::_int(ligne, QStringLiteral("prix_vente_mineur")))}});
    }
    // The total is rounded once, from the exact sum, so it may differ by a few cents from the sum
    // of the rounded values in the rows.
    return {{"valeur_stock", C::_r2(valeurMajeure(total, calcul.decimales()))},
            {"nombre_produits", qint64(produits.size())},
            {"produits", produits}};
}

// Lowest quantity first, whatever the distance to each product's own threshold.
Json stockAlerte(CalculRapport &calcul)
{
    Json produits = Json::array();
    for (const auto &ligne : calcul._lignes(
             QStringLiteral("SELECT libelle, stock_milli, quantite_alerte_milli FROM produits_locaux WHERE %1 "
                            "ORDER BY stock_milli")
                 .arg(produitsEnAlerte)))
        produits.push_back({{"libelle", C::_texte(ligne, QStringLiteral("libelle")).toStdString()},
                            {"stock", quantite(C::_int(ligne, QStringLiteral("stock_milli")))},
                            {"seuil", quantite(C::_int(ligne, QStringLiteral("quantite_alerte_milli")))}});
    return {{"produits", produits}};
}

// Today's summary is present in each result; the other keys are added only when their block is
// named in blocs, so a reader must expect them to be absent. Dates derive from genereLe, which
// keeps the blocks on the same day even around midnight.
Json tableauDeBord(CalculRapport &calcul, const QStringList &blocs)
{
    const QDate aujourdhui = calcul.genereLe().date();
    const QDateTime finJour = C::_finJour(aujourdhui);
    Json carte = {{"genere_le", calcul.genereLe().toString(Qt::ISODateWithMs).toStdString()},
                  {"jour", resumeVentes(ventesPeriode(calcul, {C::_debutJour(aujourdhui), finJour},
                                                      QStringLiteral("jour")))}};
    // From the first of the month to the end of today: on 17 March it covers 1 to 17 March.
    const Bornes mois{debutMois(calcul.genereLe()), finJour};
    if (blocs.contains(QStringLiteral("evolution"))) {
        // Seven calendar days, so that a change of clock time keeps them whole.
        carte["sept_jours"] =
            ventesPeriode(calcul, {C::_debutJour(aujourdhui.addDays(-6)), finJour}, QStringLiteral("jour"))["serie"];
        // The grouping has no effect here, because resumeVentes drops the series.
        carte["mois"] = resumeVentes(ventesPeriode(calcul, mois, QStringLiteral("jour")));
    }
    if (blocs.contains(QStringLiteral("top")))
        carte["top_produits"] = topProduits(calcul, mois, 5);
    if (blocs.contains(QStringLiteral("stock"))) {
        const TotauxStock stock = totauxStock(calcul);
        carte["stock"] = {{"valeur", C::_r2(valeurMajeure(stock.valeur, calcul.decimales()))},
                          {"produits_actifs", stock.nombre}};
    }
    if (blocs.contains(QStringLiteral("alertes")))
        carte["stock_alerte"] = C::_int(
            calcul._lignes(QStringLiteral("SELECT COUNT(*) AS nb FROM produits_locaux WHERE %1").arg(produitsEnAlerte))
                .at(0),
            QStringLiteral("nb"));
    return carte;
}

// Compares the current month with the eleven before it. Three queries fill one table per figure,
// keyed by month, and the list of keys then sets the order and fills the gaps. The rankings and
// the sales count start at the current month only.
Json decisionnel(CalculRapport &calcul, const QSet<QString> &tablesRecues)
{
    const QDateTime debutCourant = debutMois(calcul.genereLe());
    // Going back eleven months and keeping the current one makes twelve: from March 2024 the first
    // is April 2023. The keys run from the oldest, at index 0, to the current month, at index 11.
    const QDateTime premier = C::_debutJour(debutCourant.date().addMonths(-11));
    QStringList cles;
    for (int i = 0; i < 12; ++i)
        cles << cleMois(premier.date().addMonths(i));
    QHash<QString, qint64> ventes, marges, depenses;

    // Each query gives at most one row per month, so the sum is assigned rather than added. The
    // queries have only a lower bound; the test on cles drops months outside the window, such as
    // one dated in the future.
    const auto cumuler = [&](QHash<QString, qint64> &cible, const QString &sql, const ArgumentsSql &arguments) {
        for (const auto &ligne : calcul._lignes(sql, arguments)) {
            const QString cle = C::_texte(ligne, QStringLiteral("mois"));
            if (cles.contains(cle))
                cible[cle] = C::_int(ligne, QStringLiteral("somme"));
        }
    };
    const ArgumentsSql depuisPremier{C::secondes(premier)};
    cumuler(ventes,
            QStringLiteral("SELECT strftime('%Y-%m', quand, 'unixepoch', 'localtime') AS mois, SUM(total) AS somme "
                           "FROM rl_ventes WHERE statut = 'valide' AND quand >= ? GROUP BY mois"),
            depuisPremier);
    cumuler(marges,
            QStringLiteral("SELECT strftime('%Y-%m', v.quand, 'unixepoch', 'localtime') AS mois, SUM(l.marge) AS somme "
                           "FROM rl_lignes l JOIN rl_ventes v ON v.uuid = l.vente_uuid "
                           "WHERE v.statut = 'valide' AND v.quand >= ? GROUP BY mois"),
            depuisPremier);
    // Expense dates are text, not seconds, so the bound is passed as a day and compared as text,
    // which works because the year comes first. Cutting to ten characters ignores whatever follows
    // the day.
    cumuler(depenses,
            QStringLiteral("SELECT substr(date_depense, 1, 7) AS mois, SUM(montant_mineur) AS somme "
                           "FROM depenses_locales WHERE substr(date_depense, 1, 10) >= ? GROUP BY mois"),
            {C::jour(premier)});

    const ArgumentsSql depuisCourant{C::secondes(debutCourant)};
    const qint64 nombre = C::_int(
        calcul._lignes(QStringLiteral("SELECT COUNT(*) AS nb FROM rl_ventes WHERE statut = 'valide' AND quand >= ?"),
                       depuisCourant)
            .at(0),
        QStringLiteral("nb"));

    // Grouped by label alone, unlike topProduits: two products with the same label are added
    // together.
    Json produits = Json::array();
    for (const auto &ligne : calcul._lignes(
             QStringLiteral("SELECT l.libelle AS libelle, SUM(l.qte) AS qte, SUM(l.total) AS ca FROM rl_lignes l "
                            "JOIN rl_ventes v ON v.uuid = l.vente_uuid WHERE v.statut = 'valide' AND v.quand >= ? "
                            "GROUP BY l.libelle ORDER BY ca DESC LIMIT 5"),
             depuisCourant))
        produits.push_back({{"libelle", C::_texte(ligne, QStringLiteral("libelle")).toStdString()},
                            {"quantite", quantite(C::_int(ligne, QStringLiteral("qte")))},
                            {"ca", calcul.f(C::_int(ligne, QStringLiteral("ca")))}});

    Json clients = Json::array();
    // The LEFT JOIN keeps a buyer who has no row in clients_locaux; the name is then NULL and a
    // dash is shown in its place. MAX reduces the names of a group to one.
    for (const auto &ligne : calcul._lignes(
             QStringLiteral("SELECT MAX(c.nom) AS nom, SUM(v.total) AS ca, COUNT(*) AS nb FROM rl_ventes v "
                            "LEFT JOIN clients_locaux c ON c.uuid = v.client WHERE v.statut = 'valide' AND v.quand >= ? "
                            "AND v.client IS NOT NULL AND v.client <> '' GROUP BY v.client ORDER BY ca DESC LIMIT 5"),
             depuisCourant)) {
        const ValeurSql *nom = ligne.valeur(QStringLiteral("nom"));
        clients.push_back({{"nom", nom && !estNul(*nom) ? C::_texte(ligne, QStringLiteral("nom")).toStdString()
                                                        : std::string("—")},
                           {"ca", calcul.f(C::_int(ligne, QStringLiteral("ca")))},
                           {"nombre_ventes", C::_int(ligne, QStringLiteral("nb"))}});
    }

    // Gives null, not 0, when the device does not receive the table, so that an unknown balance is
    // not shown as an empty one. A table that is received but has no matching row gives 0 through
    // COALESCE.
    const auto sommeSi = [&](const QString &tableServeur, const QString &sql) -> Json {
        if (!tablesRecues.contains(tableServeur))
            return nullptr;
        return calcul.f(C::_int(calcul._lignes(sql).at(0), QStringLiteral("somme")));
    };

    Json mois = Json::array();
    // value returns 0 for a month missing from a table, so each of the twelve months has its three
    // figures.
    for (const QString &cle : cles)
        mois.push_back({{"mois", cle.toStdString()},
                        {"ca", calcul.f(ventes.value(cle))},
                        {"marge", calcul.f(marges.value(cle))},
                        {"depenses", calcul.f(depenses.value(cle))}});
    // Index 10 is the month before the current one, as the list holds twelve keys.
    const qint64 courant = ventes.value(cles.last());
    const qint64 precedent = ventes.value(cles.at(10));
    // Growth is null when the previous month is zero or negative, since no percentage makes sense
    // then. From 80000 to 100000 it is 25.0, rounded to one decimal through text. For the
    // receivables, the condition leaves out overpaid rows, which would otherwise lower the sum.
    return {
        {"mois", mois},
        {"courant", {{"ca", mois.back()["ca"]}, {"marge", mois.back()["marge"]}, {"depenses", mois.back()["depenses"]}}},
        {"croissance", precedent <= 0 ? Json()
                                      : Json(QString::number(double(courant - precedent) * 100.0 / double(precedent),
                                                             'f', 1)
                                                 .toDouble())},
        {"ventes_mois", nombre},
        {"panier_moyen", nombre < 1 ? 0.0 : calcul.fReel(double(courant) / double(nombre))},
        {"top_produits", produits},
        {"top_clients", clients},
        {"coffres", sommeSi(QStringLiteral("coffres_forts"),
                            QStringLiteral("SELECT COALESCE(SUM(solde_mineur), 0) AS somme FROM coffres_locaux "
                                           "WHERE statut = 'actif'"))},
        {"comptes", sommeSi(QStringLiteral("comptes_tresorerie"),
                            QStringLiteral("SELECT COALESCE(SUM(solde_mineur), 0) AS somme FROM comptes_tresorerie_locaux "
                                           "WHERE statut = 'actif'"))},
        {"creances", sommeSi(QStringLiteral("creances_clients"),
                             QStringLiteral("SELECT COALESCE(SUM(montant_mineur - montant_regle_mineur), 0) AS somme "
                                            "FROM creances_clients_locales WHERE montant_regle_mineur < montant_mineur"))},
    };
}

} // namespace calculs
