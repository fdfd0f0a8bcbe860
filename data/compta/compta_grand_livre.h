#pragma once

#include "data/tables/compta.h"

#include <QDate>

#include <vector>

// One entry line of the ledger with its side and the balance after it.
struct LigneGrandLivre
{
    EcritureComptableLocale ecriture;
    qint64 debitMineur;
    qint64 creditMineur;
    qint64 soldeMineur;
    // Breaks the ties of date and voucher, and finds the line again after a
    // commit that names its row.
    qint64 rowid = 0;

    // Its debit or its credit, by its side; the balance left at 0.
    static LigneGrandLivre de(const EcritureComptableLocale &ecriture, qint64 rowid);
    // Ledger order: date, voucher number, then row.
    static bool avant(const LigneGrandLivre &a, const LigneGrandLivre &b);
};

// The general ledger of one account over a period, both days included: the
// balance of its lines dated before the period, then each line of the period
// by date and voucher number, adding its debit and subtracting its credit. A
// line whose side is not "debit" is a credit.
class ComptaGrandLivre
{
public:
    // Throws "lecture_invalide" when a balance goes beyond int64.
    static ComptaGrandLivre lire(BaseDeDonnees &base, const EcrituresComptablesLocalesTable &table,
                                 const QString &compte, const QDate &premierJour, const QDate &dernierJour);
    // The balance of the account's lines dated before the day.
    static qint64 soldeAvant(BaseDeDonnees &base, const EcrituresComptablesLocalesTable &table, const QString &compte,
                             const QDate &jour);
    // The lines of these rows that still exist, with their rowid.
    static std::vector<LigneGrandLivre> lignesDe(BaseDeDonnees &base, const EcrituresComptablesLocalesTable &table,
                                                 const std::vector<qint64> &rowids);

    // From the lines in ledger order and the opening balance: each running
    // balance and the totals. Throws "lecture_invalide" beyond int64.
    static ComptaGrandLivre depuis(qint64 soldeOuverture, std::vector<LigneGrandLivre> lignes, const QString &compte);
    // The running balances again from that line on, and the totals.
    void recalculer(size_t depuis, const QString &compte);
    std::vector<LigneGrandLivre> &lignesModifiables() { return _lignes; }
    void definirSoldeOuverture(qint64 solde) { _soldeOuverture = solde; }

    qint64 soldeOuvertureMineur() const { return _soldeOuverture; }
    const std::vector<LigneGrandLivre> &lignes() const { return _lignes; }
    qint64 totalDebitMineur() const { return _totalDebit; }
    qint64 totalCreditMineur() const { return _totalCredit; }
    qint64 soldeFinalMineur() const { return _lignes.empty() ? _soldeOuverture : _lignes.back().soldeMineur; }

private:
    ComptaGrandLivre() = default;

    qint64 _soldeOuverture = 0;
    std::vector<LigneGrandLivre> _lignes;
    qint64 _totalDebit = 0;
    qint64 _totalCredit = 0;
};
