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
