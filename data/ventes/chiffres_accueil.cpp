#include "data/ventes/chiffres_accueil.h"

#include "data/app_database.h"
#include "data/stocks/chiffres_stock.h"
#include "domain/calcul_monnaie.h"

#include <limits>

qint64 ChiffresAccueil::panierMoyenJour() const
{
    if (ventesJour == 0)
        return 0;
    return CalculMonnaie::proportion(caJourMineur, 1, ventesJour, QStringLiteral("le panier moyen"));
}

namespace {

QString libelleJour(QDate jour)
{
    return QStringLiteral("%1/%2").arg(jour.day()).arg(jour.month());
}

struct Somme
{
    qint64 nombre = 0;
    qint64 totalMineur = 0;
};

// The valid sales from the local midnight of the first day to that of the
// day after the last, or with no end: a range of the sale-date index. The
// end is always bound, so that the values are made at their final size
// (GCC 12's sanitised build takes a growing vector of them for uninitialised
// reads).
Somme ventesValides(AppDatabase &db, QDate premier, std::optional<QDate> dernier)
{
    const auto &ventes = db.ventesLocales();
    const QString sql = QStringLiteral("SELECT COUNT(*), COALESCE(SUM(%1), 0) FROM %2 WHERE %3 = ? AND %4 >= ? AND %4 < ?")
                            .arg(ventes.totalMineur().sqlQualifie(), guillemetsSql(ventes.nomSql()),
                                 ventes.statut().sqlQualifie(), ventes.venduLe().sqlQualifie());
    const qint64 fin = dernier ? dernier->addDays(1).startOfDay().toSecsSinceEpoch()
                               : std::numeric_limits<qint64>::max();
    const ArgumentsSql arguments{QStringLiteral("valide"), premier.startOfDay().toSecsSinceEpoch(), fin};
    const auto valeurs = db.requeteSql(sql, arguments).at(0).valeurs();
    return {std::get<qint64>(valeurs.at(0)), std::get<qint64>(valeurs.at(1))};
}

// A third of the month's range: a busy month holds many sales.
void ajouterMois(AppDatabase &db, QDate premier, std::optional<QDate> dernier, ChiffresAccueil &chiffres)
{
    const Somme mois = ventesValides(db, premier, dernier);
    const QString quoi = QStringLiteral("le chiffre du mois");
    chiffres.caMoisMineur = CalculMonnaie::somme(chiffres.caMoisMineur, mois.totalMineur, quoi);
    chiffres.ventesMois += mois.nombre;
}

void ajouterSeptJours(AppDatabase &db, QDate aujourdhui, ChiffresAccueil &chiffres)
{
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

std::vector<PartieChiffres> partiesChiffresLocaux(const QDateTime &maintenant)
{
    const QDate aujourdhui = maintenant.toLocalTime().date();
    const auto mois = [&](int premier, std::optional<int> dernier) -> PartieChiffres {
        const QDate debut(aujourdhui.year(), aujourdhui.month(), premier);
        std::optional<QDate> fin;
        if (dernier)
            fin = QDate(aujourdhui.year(), aujourdhui.month(), *dernier);
        return [debut, fin](AppDatabase &db, ChiffresAccueil &c) { ajouterMois(db, debut, fin, c); };
    };
    // The month's last third has no end: a sale dated later in it counts too.
    return {
        mois(1, 10),
        mois(11, 20),
        mois(21, std::nullopt),
        [aujourdhui](AppDatabase &db, ChiffresAccueil &c) { ajouterSeptJours(db, aujourdhui, c); },
        [](AppDatabase &db, ChiffresAccueil &c) { ajouterStock(db, c); },
    };
}

ChiffresAccueil chiffresLocaux(AppDatabase &db, const QDateTime &maintenant)
{
    ChiffresAccueil chiffres;
    for (const PartieChiffres &partie : partiesChiffresLocaux(maintenant))
        partie(db, chiffres);
    return chiffres;
}
