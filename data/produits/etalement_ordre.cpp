#include "data/produits/etalement_ordre.h"

#include "data/produits/recherche_produits.h"

namespace {

constexpr qint64 fin = RechercheProduits::finOrdre;

qint64 entier(const LigneResultat &ligne, int colonne)
{
    const ValeurSql &valeur = ligne.valeurs().at(size_t(colonne));
    return std::holds_alternative<qint64>(valeur) ? std::get<qint64>(valeur) : -1;
}

// The next keys beyond depuis on its side of the middle key (above it going
// up, below it going down), each moved to depuis plus or minus its rank
// times ecart while that takes it towards the end it goes to: the first key
// that would move back stops the side. Through negative keys, as a
// renumbering, so that none meets a key not yet moved; the batch queues each
// for the indexes.
qint64 deplacer(BaseDeDonnees &base, bool montant, qint64 depuis, qint64 ecart, qint64 milieu, qint64 nombre)
{
    const QString sens = montant ? QString() : QStringLiteral(" DESC");
    const QString sql =
        QStringLiteral("WITH t AS (SELECT cle, row_number() OVER (ORDER BY cle%1) AS j FROM (SELECT cle FROM "
                       "produits_ordre WHERE cle %2 ?1 AND cle %4 ?4 ORDER BY cle%1 LIMIT ?3)), "
                       "s AS (SELECT cle, j FROM t WHERE j < coalesce((SELECT min(j) FROM t WHERE j > (abs(cle - ?1) - 1) "
                       "/ ?2), ?3 + 1)) "
                       "UPDATE produits_ordre SET cle = -(?1 %3 s.j * ?2) FROM s WHERE produits_ordre.cle = s.cle")
            .arg(sens, montant ? QStringLiteral(">") : QStringLiteral("<"),
                 montant ? QStringLiteral("+") : QStringLiteral("-"), montant ? QStringLiteral("<") : QStringLiteral(">"));
    qint64 deplaces = 0;
    RechercheProduits::parLot(
        base,
        [&] {
            const QSet<QString> ecrite{RechercheProduits::ordre()};
            deplaces = base.executerSql(sql, {depuis, ecart, nombre, milieu}, ecrite);
            base.executerSql(QStringLiteral("UPDATE produits_ordre SET cle = -cle WHERE cle < 0"), {}, ecrite);
        },
        RechercheProduits::FinLot::enFile);
    return deplaces;
}

// A spreading starts when the keys may stand closer on average than the
// step by which the order's ends move: the span of a random order grows
// only when a key falls past an end. The largest product rowid bounds their
// number from above at the cost of a seek, where counting them read the
// whole order every day. Only a start counts them, and finds the middle
// key, below which the keys go down and above which they go up.
bool commencer(BaseDeDonnees &base)
{
    const auto bornes =
        base.requeteSql(QStringLiteral("SELECT min(cle), max(cle), max(produit) FROM produits_ordre")).at(0);
    const qint64 etendue = entier(bornes, 1) - entier(bornes, 0);
    if (etendue <= 0 || etendue / entier(bornes, 2) >= RechercheProduits::pasOrdre)
        return false;
    const qint64 nombre = entier(base.requeteSql(QStringLiteral("SELECT count(*) FROM produits_ordre")).at(0), 0);
    const qint64 milieu = entier(
        base.requeteSql(QStringLiteral("SELECT cle FROM produits_ordre ORDER BY cle LIMIT 1 OFFSET ?"), {nombre / 2}).at(0),
        0);
    const qint64 ecart = fin / 2 / (nombre + 1);
    base.executerSql(
        QStringLiteral("INSERT INTO %1 (ecart, milieu, bas, haut) VALUES (?, ?, ?, ?)").arg(EtalementOrdre::table()),
        {ecart, milieu, fin / 4 - ecart, fin - fin / 4 + ecart});
    return true;
}

} // namespace

QString EtalementOrdre::table()
{
    return QStringLiteral("produits_ordre_etalement");
}

EtalementOrdre::Etape EtalementOrdre::etape(BaseDeDonnees &base, qint64 nombre)
{
    const RechercheProduits::EnFile enFile = RechercheProduits::indexerEnFile(base, nombre);
    if (enFile.indexees > 0)
        return {enFile.indexees, false};
    const auto etat = base.requeteSql(QStringLiteral("SELECT ecart, milieu, bas, haut FROM %1").arg(table()));
    if (etat.empty())
        return {0, !commencer(base)};
    const qint64 ecart = entier(etat.front(), 0);
    const qint64 milieu = entier(etat.front(), 1);
    const qint64 bas = entier(etat.front(), 2);
    const qint64 haut = entier(etat.front(), 3);
    // Up from the lower end first, then down from the upper one.
    const bool montant = bas >= 0;
    if (!montant && haut < 0) {
        base.executerSql(QStringLiteral("DELETE FROM %1").arg(table()));
        return {0, true};
    }
    const qint64 depuis = montant ? bas : haut;
    const qint64 deplaces = deplacer(base, montant, depuis, ecart, milieu, nombre);
    const qint64 suivant = deplaces < nombre ? -1 : (montant ? depuis + deplaces * ecart : depuis - deplaces * ecart);
    const QString cote = montant ? QStringLiteral("bas") : QStringLiteral("haut");
    base.executerSql(QStringLiteral("UPDATE %1 SET %2 = ?").arg(table(), cote), {suivant});
    return {deplaces, false};
}
