#pragma once

#include "data/abonnement.h"
#include "data/compta/compta_grand_livre.h"
#include "domain/monnaie.h"

#include <QAbstractListModel>
#include <QDate>
#include <QObject>

#include <exception>
#include <functional>
#include <optional>

class AppDatabase;

// The general ledger of one account over a period as a list, kept current
// without a reset: after a commit only the rows it wrote are read, each
// leaves or joins the list at its place, and the view hears of those lines
// and of the balances after them.
class ModeleGrandLivre : public QAbstractListModel
{
public:
    enum Role { sousTitreRole = Qt::UserRole + 1, montantRole, soldeRole };

    ModeleGrandLivre(AppDatabase &db, Monnaie monnaie, QObject *parent = nullptr);
    ~ModeleGrandLivre() override;

    // None: no account chosen, no line.
    void choisir(std::optional<QString> compte, QDate du, QDate au);
    const std::optional<ComptaGrandLivre> &livre() const { return _livre; }
    // Called after each change of the ledger, first reading included.
    void definirApresChangement(std::function<void()> apres) { _apres = std::move(apres); }
    // Told of a failed reading after a commit; the lines shown stay.
    void definirEchec(std::function<void(std::exception_ptr)> echec) { _echec = std::move(echec); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::optional<ComptaGrandLivre> _lire() const;
    // The rows the commit wrote leave or join the list at their place; a
    // commit whose rows are not known reads the ledger again.
    void _changer(const LignesModifiees &lignes);
    void _appliquer(ComptaGrandLivre livre);

    AppDatabase &_db;
    Monnaie _monnaie;
    std::optional<QString> _compte;
    QDate _du;
    QDate _au;
    std::optional<ComptaGrandLivre> _livre;
    std::function<void()> _apres;
    std::function<void(std::exception_ptr)> _echec;
    Abonnement _abonnement;
};
