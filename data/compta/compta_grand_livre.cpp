#include "data/compta/compta_grand_livre.h"

#include "data/base_de_donnees.h"
#include "data/tresorerie/tresorerie_date_texte.h"

#include "domain/calcul_monnaie.h"

namespace {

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

bool estDebit(const EcritureComptableLocale &ligne)
{
    return ligne.sens() == QLatin1String("debit");
}

} // namespace

ComptaGrandLivre ComptaGrandLivre::lire(BaseDeDonnees &base, const EcrituresComptablesLocalesTable &table,
                                        const QString &compte, const QDate &premierJour, const QDate &dernierJour)
{
    // Bounds as texts: a line of the last day is before the next day's text,
    // also when the server's date carries more than the day; the last day of
    // the year 9999 has no next day to write.
    const QString debut = texteJour(premierJour);
    Condition periode = table.compte().egal(compte) && table.dateEcriture().superieurOuEgal(debut);
    if (dernierJour != QDate(9999, 12, 31))
        periode = periode && table.dateEcriture().inferieur(texteJour(dernierJour.addDays(1)));

    ComptaGrandLivre livre;
    // SQLite's SUM fails on an overflow rather than wrapping.
    const auto avant = base.requeteSql(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN sens = 'debit' THEN montant_mineur END), 0), "
                       "COALESCE(SUM(CASE WHEN sens = 'debit' THEN NULL ELSE montant_mineur END), 0) "
                       "FROM %1 WHERE compte = ? AND date_ecriture < ?")
            .arg(guillemetsSql(table.nomSql())),
        {compte, debut});
    livre._soldeOuverture = retrancher(std::get<qint64>(avant.at(0).valeurs().at(0)),
                                       std::get<qint64>(avant.at(0).valeurs().at(1)), compte);

    const auto lignes = base.selectionner(
        table, {.condition = periode,
                .ordre = {table.dateEcriture().croissant(), table.numeroPiece().croissant(),
                          {QStringLiteral("rowid"), false}}});
    qint64 solde = livre._soldeOuverture;
    for (const auto &ecriture : lignes) {
        const qint64 montant = ecriture.montantMineur();
        if (estDebit(ecriture)) {
            solde = ajouter(solde, montant, compte);
            livre._totalDebit = ajouter(livre._totalDebit, montant, compte);
        } else {
            solde = retrancher(solde, montant, compte);
            livre._totalCredit = ajouter(livre._totalCredit, montant, compte);
        }
        livre._lignes.push_back({ecriture, estDebit(ecriture) ? montant : 0, estDebit(ecriture) ? 0 : montant, solde});
    }
    return livre;
}
