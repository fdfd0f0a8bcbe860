/*
 * Builds the ledger of one account over a period: an SQL sum gives the opening balance, a second
 * statement reads the lines in ledger order, and one pass writes the running balances and totals.
 * Lines can also be read by rowid and the balances recomputed from a position, so that a ledger
 * already held can be patched. Such a patch must keep the lines in ledger order, because each
 * balance builds on the one before it.
 */
#include "data/compta/compta_grand_livre.h"

#include "data/base_de_donnees.h"
#include "data/tresorerie/tresorerie_date_texte.h"

#include "domain/calcul_monnaie.h"

#include <QStringList>

#include <functional>
#include <tuple>

namespace {

// Turns an empty result of the checked arithmetic into an exception; the helpers below take the
// account only to name it in that message.
qint64 verifie(const std::optional<qint64> &resultat, const QString &compte)
{
    if (!resultat)
        throw DonneesException::lecture(QStringLiteral("le solde du compte %1 dépasse les limites.").arg(compte));
    return *resultat;
}

qint64 ajouter(qint64 a, qint64 b, const QString &compte)
{
    return verifie(CalculMonnaie::essayerSomme(a, b), compte);
}

qint64 retrancher(qint64 a, qint64 b, const QString &compte)
{
    return verifie(CalculMonnaie::essayerDifference(a, b), compte);
}

// The SQL in soldeAvant splits the sides by the same test. The two must agree, or a line would
// change side when it passes from the period into the opening balance.
bool estDebit(const EcritureComptableLocale &ligne)
{
    return ligne.sens() == QLatin1String("debit");
}

} // namespace

LigneGrandLivre LigneGrandLivre::de(const EcritureComptableLocale &ecriture, qint64 rowid)
{
    const qint64 montant = ecriture.montantMineur();
    // A credit of 500 gives debit 0 and credit 500, so recalculer can apply both amounts without
    // asking for the side.
    return {ecriture, estDebit(ecriture) ? montant : 0, estDebit(ecriture) ? 0 : montant, 0, rowid};
}

bool LigneGrandLivre::avant(const LigneGrandLivre &a, const LigneGrandLivre &b)
{
    const auto cle = [](const LigneGrandLivre &l) {
        // Same fields in the same order as the ORDER BY in lire, so that lines placed with this
        // comparison fit among those read from the database. The references avoid copying the
        // texts at each comparison.
        return std::tuple(std::cref(l.ecriture.dateEcriture()), std::cref(l.ecriture.numeroPiece()), l.rowid);
    };
    return cle(a) < cle(b);
}

namespace {

std::vector<LigneGrandLivre> lireLignes(BaseDeDonnees &base, const EcrituresComptablesLocalesTable &table,
                                        const Condition &condition, const QString &ordre)
{
    // The star does not bring the rowid along, hence the explicit column; its alias is the name by
    // which it is fetched below. The order text is either empty or starts with its own space.
    const auto lignes = base.requeteSql(QStringLiteral("SELECT rowid AS rang_ligne, * FROM %1 WHERE %2%3")
                                            .arg(guillemetsSql(table.nomSql()), condition.sql, ordre),
                                        condition.arguments);
    std::vector<LigneGrandLivre> resultat;
    resultat.reserve(lignes.size());
    for (const LigneResultat &ligne : lignes)
        resultat.push_back(LigneGrandLivre::de(table.map(ligne), std::get<qint64>(*ligne.valeur(QStringLiteral("rang_ligne")))));
    return resultat;
}

} // namespace

qint64 ComptaGrandLivre::soldeAvant(BaseDeDonnees &base, const EcrituresComptablesLocalesTable &table,
                                    const QString &compte, const QDate &jour)
{
    // SQLite's SUM fails on an overflow rather than wrapping.
    const auto avant = base.requeteSql(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN sens = 'debit' THEN montant_mineur END), 0), "
                       "COALESCE(SUM(CASE WHEN sens = 'debit' THEN NULL ELSE montant_mineur END), 0) "
                       "FROM %1 WHERE compte = ? AND date_ecriture < ?")
            .arg(guillemetsSql(table.nomSql())),
        {compte, texteJour(jour)});
    // Without earlier lines SUM gives null, which std::get<qint64> would refuse; COALESCE makes it
    // 0. Debits of 1200 and credits of 500 leave 700.
    return retrancher(std::get<qint64>(avant.at(0).valeurs().at(0)), std::get<qint64>(avant.at(0).valeurs().at(1)),
                      compte);
}

std::vector<LigneGrandLivre> ComptaGrandLivre::lignesDe(BaseDeDonnees &base, const EcrituresComptablesLocalesTable &table,
                                                        const std::vector<qint64> &rowids)
{
    if (rowids.empty())
        return {};
    const Condition dans{
        QStringLiteral("rowid IN (%1)").arg(QStringList(qsizetype(rowids.size()), QStringLiteral("?")).join(QLatin1Char(','))),
        ArgumentsSql(rowids.begin(), rowids.end())};
    // No order is asked for, so the lines need not follow that of the rowids; sort them with avant
    // before placing them in a ledger.
    return lireLignes(base, table, dans, {});
}

ComptaGrandLivre ComptaGrandLivre::lire(BaseDeDonnees &base, const EcrituresComptablesLocalesTable &table,
                                        const QString &compte, const QDate &premierJour, const QDate &dernierJour)
{
    // Bounds as texts: a line of the last day is before the next day's text,
    // also when the server's date carries more than the day; the last day of
    // the year 9999 has no next day to write.
    const QString debut = texteJour(premierJour);
    Condition periode{QStringLiteral("compte = ? AND date_ecriture >= ?"), {compte, debut}};
    if (dernierJour != QDate(9999, 12, 31)) {
        periode.sql += QStringLiteral(" AND date_ecriture < ?");
        // Comes after the account and the first day, as its placeholder does in the text.
        periode.arguments.push_back(texteJour(dernierJour.addDays(1)));
    }
    // The opening sum stops strictly before the first day and the lines start on it, so none is
    // counted twice or lost between the two.
    return depuis(soldeAvant(base, table, compte, premierJour),
                  lireLignes(base, table, periode, QStringLiteral(" ORDER BY date_ecriture, numero_piece, rowid")),
                  compte);
}

ComptaGrandLivre ComptaGrandLivre::depuis(qint64 soldeOuverture, std::vector<LigneGrandLivre> lignes,
                                          const QString &compte)
{
    ComptaGrandLivre livre;
    livre._soldeOuverture = soldeOuverture;
    livre._lignes = std::move(lignes);
    livre.recalculer(0, compte);
    return livre;
}

void ComptaGrandLivre::recalculer(size_t depuis, const QString &compte)
{
    // The balance of the line before the start is taken as right, so start at the first line that
    // changed, or at 0 after a new opening balance. The start may equal the number of lines, which
    // redoes only the totals, but not exceed it.
    qint64 solde = depuis == 0 ? _soldeOuverture : _lignes[depuis - 1].soldeMineur;
    for (size_t i = depuis; i < _lignes.size(); ++i) {
        LigneGrandLivre &ligne = _lignes[i];
        // From an opening balance of 1000, a debit of 300 gives 1300, then a credit of 500 gives
        // 800.
        solde = retrancher(ajouter(solde, ligne.debitMineur, compte), ligne.creditMineur, compte);
        ligne.soldeMineur = solde;
    }
    // The totals are summed again over the whole list, since a line taken out leaves no amount
    // here to subtract.
    _totalDebit = 0;
    _totalCredit = 0;
    for (const LigneGrandLivre &ligne : _lignes) {
        _totalDebit = ajouter(_totalDebit, ligne.debitMineur, compte);
        _totalCredit = ajouter(_totalCredit, ligne.creditMineur, compte);
    }
}
