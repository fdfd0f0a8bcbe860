/*
 * Computes the home page figures from the local database: one pass over the recent valid sales,
 * one over the products. Both passes add to the counters they are given, so they expect a fresh
 * ChiffresAccueil; a second run on the same object would double the sums and lengthen the series.
 */
#include "chiffres_accueil.h"

#include "app_database.h"

#include <QHash>

#include <algorithm>
#include <cmath>

qint64 ChiffresAccueil::panierMoyenJour() const
{
    if (ventesJour == 0)
        return 0;
    // Rounded to the nearest minor unit: 10000 over 3 sales gives 3333. The test above avoids
    // dividing by zero on a day without sales.
    return qint64(std::round(double(caJourMineur) / double(ventesJour)));
}

namespace {

// No zero padding: 5 March gives "5/3".
QString libelleJour(QDate jour)
{
    return QStringLiteral("%1/%2").arg(jour.day()).arg(jour.month());
}

void ajouterVentes(AppDatabase &db, QDate aujourdhui, ChiffresAccueil &chiffres)
{
    const QDate hier = aujourdhui.addDays(-1);
    const QDate debutMois(aujourdhui.year(), aujourdhui.month(), 1);
    const QDate debutGraphique = aujourdhui.addDays(-6);
    const auto &ventes = db.ventesLocales();
    // The query starts at the earlier of the month's first day and six days ago. On 3 March it
    // reads from late February to fill the chart; on 20 March, from the 1st. Yesterday is covered
    // in both cases, even on the first of a month.
    const auto lignes = db.selectionner(
        ventes, {.condition = ventes.statut().egal(QStringLiteral("valide"))
                              && ventes.venduLe().superieurOuEgal(std::min(debutMois, debutGraphique).startOfDay())});

    // Whole calendar days from today, negative before it.
    QHash<qint64, qint64> parJour;
    for (const auto &vente : lignes) {
        // The day is taken in local time, like today's date, so a sale near midnight counts on the
        // day the till saw.
        const QDate jour = vente.venduLe().toLocalTime().date();
        const qint64 total = vente.totalMineur();
        if (jour >= debutMois) {
            chiffres.caMoisMineur += total;
            ++chiffres.ventesMois;
        }
        if (jour == aujourdhui) {
            chiffres.caJourMineur += total;
            ++chiffres.ventesJour;
        }
        if (jour == hier)
            chiffres.caHierMineur += total;
        parJour[aujourdhui.daysTo(jour)] += total;
    }
    // Oldest day first, today last. A day without sales has no entry in the hash and value() gives
    // 0, so the series keeps its seven points.
    for (int n = 6; n >= 0; --n)
        chiffres.serieSeptJours.emplace_back(libelleJour(aujourdhui.addDays(-n)), parJour.value(-n));
}

void ajouterStock(AppDatabase &db, ChiffresAccueil &chiffres)
{
    for (const auto &produit : db.selectionner(db.produitsLocaux())) {
        ++chiffres.nbProduits;
        // Stock is in thousandths: 2500 at a purchase price of 400 is 2.5 units, worth 1000. Each
        // product is rounded before it is added.
        chiffres.stockValeurMineur +=
            qint64(std::round(double(produit.stockMilli()) * double(produit.prixAchatMineur()) / 1000.0));
        const auto alerte = produit.quantiteAlerteMilli();
        // A missing or zero threshold means no alert, even at zero stock. Stock equal to the
        // threshold counts.
        if (alerte && *alerte > 0 && *alerte >= produit.stockMilli())
            ++chiffres.nbAlertesStock;
    }
}

} // namespace

ChiffresAccueil chiffresLocaux(AppDatabase &db, const QDateTime &maintenant)
{
    ChiffresAccueil chiffres;
    ajouterVentes(db, maintenant.toLocalTime().date(), chiffres);
    ajouterStock(db, chiffres);
    return chiffres;
}
