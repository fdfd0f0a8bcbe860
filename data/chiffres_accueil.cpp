/*
 * Computes the home screen's figures from the local database: sales of the month, of today and
 * yesterday, a seven-day series, and stock totals. chiffresLocaux fixes the local day once, then
 * lets ajouterVentes and ajouterStock each fill their own fields of one result.
 */
#include "chiffres_accueil.h"

#include "app_database.h"
#include "chiffres_stock.h"

#include <cmath>

qint64 ChiffresAccueil::panierMoyenJour() const
{
    // A day without sales has an average of 0 and avoids the division by zero.
    if (ventesJour == 0)
        return 0;
    // Rounds to the nearest minor unit, halves away from zero: 1001 over 2 sales gives 501.
    return qint64(std::round(double(caJourMineur) / double(ventesJour)));
}

namespace {

QString libelleJour(QDate jour)
{
    // No leading zeros: 3 July gives "3/7".
    return QStringLiteral("%1/%2").arg(jour.day()).arg(jour.month());
}

struct Somme
{
    qint64 nombre = 0;
    qint64 totalMineur = 0;
};

// The valid sales from the local midnight of the first day to that of the
// day after the last, or with no end: a range of the sale-date index.
Somme ventesValides(AppDatabase &db, QDate premier, std::optional<QDate> dernier)
{
    const auto &ventes = db.ventesLocales();
    // SUM over no rows is NULL, which COALESCE turns into 0 so that the qint64 read below holds.
    QString sql = QStringLiteral("SELECT COUNT(*), COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = ? AND %4 >= ?")
                      .arg(ventes.totalMineur().sqlQualifie(), guillemetsSql(ventes.nomSql()),
                           ventes.statut().sqlQualifie(), ventes.venduLe().sqlQualifie());
    ArgumentsSql arguments{QStringLiteral("valide"), premier.startOfDay().toSecsSinceEpoch()};
    if (dernier) {
        sql += QStringLiteral(" AND %1 < ?").arg(ventes.venduLe().sqlQualifie());
        // The end is the next day's midnight, excluded. Asking the calendar for it, not adding
        // 86400 seconds, keeps days of 23 or 25 hours whole when the clocks change.
        arguments.push_back(dernier->addDays(1).startOfDay().toSecsSinceEpoch());
    }
    const auto valeurs = db.requeteSql(sql, arguments).at(0).valeurs();
    return {std::get<qint64>(valeurs.at(0)), std::get<qint64>(valeurs.at(1))};
}

void ajouterVentes(AppDatabase &db, QDate aujourdhui, ChiffresAccueil &chiffres)
{
    // There is no upper bound, so a valid sale dated after today counts in the month.
    const Somme mois = ventesValides(db, QDate(aujourdhui.year(), aujourdhui.month(), 1), std::nullopt);
    chiffres.caMoisMineur = mois.totalMineur;
    chiffres.ventesMois = mois.nombre;
    // Runs from six days ago to today, so the series is oldest first: on 10 March it goes from
    // "4/3" to "10/3". It may reach into the previous month, so it cannot be derived from the
    // month's total.
    for (int n = 6; n >= 0; --n) {
        const QDate jour = aujourdhui.addDays(-n);
        const Somme duJour = ventesValides(db, jour, jour);
        chiffres.serieSeptJours.emplace_back(libelleJour(jour), duJour.totalMineur);
        if (n == 1)
            chiffres.caHierMineur = duJour.totalMineur;
        if (n == 0) {
            chiffres.caJourMineur = duJour.totalMineur;
            chiffres.ventesJour = duJour.nombre;
        }
    }
}

void ajouterStock(AppDatabase &db, ChiffresAccueil &chiffres)
{
    const ChiffresStock stock = lireChiffresStock(db);
    chiffres.nbProduits = stock.nbProduits;
    chiffres.stockValeurMineur = stock.valeurMineur;
    chiffres.nbAlertesStock = stock.nbAlertes;
}

} // namespace

ChiffresAccueil chiffresLocaux(AppDatabase &db, const QDateTime &maintenant)
{
    ChiffresAccueil chiffres;
    // The day is the local one, matching the local midnights of the queries: 23:30 UTC already
    // belongs to the next day at UTC+1.
    ajouterVentes(db, maintenant.toLocalTime().date(), chiffres);
    ajouterStock(db, chiffres);
    return chiffres;
}
