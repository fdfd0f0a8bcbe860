/*
 * Feeds a view with the lines of an account's ledger and turns database commits into the narrowest
 * row signals it can. choisir sets the account, period and ledger together under a model reset;
 * from then on the database listener calls _changer, which edits the lines in place when the
 * written rowids are known and otherwise reads all again and hands the result to _appliquer. Both
 * paths then signal the balances that may have moved and call _apres. _compte and _livre are
 * filled or empty together, which is why the update paths dereference _livre without a test.
 */
#include "ui/tresorerie/modele_grand_livre.h"

#include "data/app_database.h"
#include "data/tresorerie/tresorerie_date_texte.h"
#include "socle/widgets/action_page.h"
#include "tresorerie/tresorerie_generale_service.h"

#include <algorithm>

namespace {

// Leaves the running balance out on purpose: a line whose balance alone moved stays in place and
// is covered by the dataChanged range that _appliquer sends.
bool memesLignes(const LigneGrandLivre &a, const LigneGrandLivre &b)
{
    return a.ecriture == b.ecriture && a.debitMineur == b.debitMineur && a.creditMineur == b.creditMineur;
}

} // namespace

ModeleGrandLivre::ModeleGrandLivre(AppDatabase &db, Monnaie monnaie, QObject *parent)
    : QAbstractListModel(parent)
    , _db(db)
    , _monnaie(std::move(monnaie))
{
    _abonnement = _db.ecouterLignesModifiees([this](const QSet<QString> &tables, const LignesModifiees &lignes) {
        if (!_compte || !tables.contains(_db.ecrituresComptablesLocales().nomSql()))
            return;
        // Heard inside the writer's commit: a failure here is the page's, not the writer's.
        if (const std::exception_ptr echec = echecDe([&] { _changer(lignes); }); echec && _echec)
            _echec(echec);
    });
}

ModeleGrandLivre::~ModeleGrandLivre() = default;

void ModeleGrandLivre::choisir(std::optional<QString> compte, QDate du, QDate au)
{
    // Read before the reset: a failed read leaves the list as it was.
    std::optional<ComptaGrandLivre> livre =
        compte ? std::optional(TresorerieGenerale(_db).grandLivre(*compte, du, au)) : std::nullopt;
    // Everything rowCount and data read changes between the two reset calls, and _apres runs only
    // after them, so a callback that queries the model finds the new state.
    beginResetModel();
    _compte = std::move(compte);
    _du = du;
    _au = au;
    _livre = std::move(livre);
    endResetModel();
    if (_apres)
        _apres();
}

int ModeleGrandLivre::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children, as the list is flat.
    return parent.isValid() || !_livre ? 0 : int(_livre->lignes().size());
}

QVariant ModeleGrandLivre::data(const QModelIndex &index, int role) const
{
    if (!_livre || !index.isValid() || size_t(index.row()) >= _livre->lignes().size())
        return {};
    const LigneGrandLivre &ligne = _livre->lignes()[size_t(index.row())];
    const EcritureComptableLocale &e = ligne.ecriture;
    const FormatMontant sansSymbole{.avecSymbole = false};
    switch (role) {
    case Qt::DisplayRole:
        return e.libelle();
    case sousTitreRole: {
        const QDate jour = QDate::fromString(e.dateEcriture().left(10), Qt::ISODate);
        return jour.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" · ") + e.journal() + QStringLiteral(" · ")
               + e.numeroPiece();
    }
    case montantRole:
        // The side is chosen by the debit alone: a debit of 500 gives "D ", while a debit of 0
        // gives "C " and the credit amount.
        return ligne.debitMineur >= 1 ? QStringLiteral("D ") + _monnaie.formater(ligne.debitMineur, sansSymbole)
                                      : QStringLiteral("C ") + _monnaie.formater(ligne.creditMineur, sansSymbole);
    case soldeRole:
        return _monnaie.formater(ligne.soldeMineur, sansSymbole);
    default:
        return {};
    }
}

std::optional<ComptaGrandLivre> ModeleGrandLivre::_lire() const
{
    if (!_compte)
        return std::nullopt;
    return TresorerieGenerale(_db).grandLivre(*_compte, _du, _au);
}

void ModeleGrandLivre::_changer(const LignesModifiees &lignes)
{
    const auto &table = _db.ecrituresComptablesLocales();
    const QSet<qint64> *rowids = lignes.de(table.nomSql());
    // No set at all means the commit could not say which rows it wrote, unlike an empty set, which
    // means there is nothing to do.
    if (!rowids) {
        if (std::optional<ComptaGrandLivre> livre = _lire())
            _appliquer(std::move(*livre));
        return;
    }
    if (rowids->isEmpty())
        return;
    const std::vector<LigneGrandLivre> lues =
        ComptaGrandLivre::lignesDe(_db, table, std::vector<qint64>(rowids->cbegin(), rowids->cend()));
    // A rowid written but missing from this set no longer has a row in the table.
    QSet<qint64> trouvees;
    for (const LigneGrandLivre &ligne : lues)
        trouvees.insert(ligne.rowid);

    auto &affichees = _livre->lignesModifiables();
    // Lowest index touched so far; the starting value, one past the last line, stands for none.
    size_t premier = affichees.size();
    bool ouverture = false;
    // The rows written leave their place first; those still in the period come back at theirs.
    QSet<qint64> retirees;
    // Walks backwards so that an erase does not shift the indexes still to visit. Each erase sits
    // between its own begin and end calls because the rows removed need not be adjacent.
    for (size_t i = affichees.size(); i-- > 0;) {
        if (!rowids->contains(affichees[i].rowid))
            continue;
        retirees.insert(affichees[i].rowid);
        beginRemoveRows({}, int(i), int(i));
        affichees.erase(affichees.begin() + qsizetype(i));
        endRemoveRows();
        premier = std::min(premier, i);
    }
    // A row gone that was not shown may have been one before the period.
    for (qint64 rowid : *rowids)
        if (!trouvees.contains(rowid) && !retirees.contains(rowid))
            ouverture = true;
    const QString debut = texteJour(_du);
    // The upper bound is exclusive and one day late, so that an entry whose date text carries a
    // time on the last day stays in the period.
    const QString lendemain = texteJour(_au.addDays(1));
    for (const LigneGrandLivre &ligne : lues) {
        if (ligne.ecriture.compte() != *_compte)
            continue;
        const QString &date = ligne.ecriture.dateEcriture();
        if (date < debut) {
            ouverture = true;
            continue;
        }
        if (date >= lendemain)
            continue;
        // Needs the lines sorted by avant, and keeps them so by inserting at the place found. The
        // search runs anew for each row, as earlier insertions have shifted the places.
        const auto place = std::lower_bound(affichees.begin(), affichees.end(), ligne, &LigneGrandLivre::avant);
        const size_t rang = size_t(place - affichees.begin());
        beginInsertRows({}, int(rang), int(rang));
        affichees.insert(place, ligne);
        endInsertRows();
        premier = std::min(premier, rang);
    }
    if (ouverture) {
        // An entry before the period has no line of its own and acts only through the opening
        // balance; when that moves, every line's balance follows, hence premier at 0.
        const qint64 solde = ComptaGrandLivre::soldeAvant(_db, table, *_compte, _du);
        if (solde != _livre->soldeOuvertureMineur()) {
            _livre->definirSoldeOuverture(solde);
            premier = 0;
        }
    }
    // Removing the last of ten lines leaves premier at 9 and nine lines: nothing remains to
    // repaint, but retirees is not empty, so the totals are still redone and _apres is called.
    if (premier >= affichees.size() && !ouverture && retirees.isEmpty())
        return;
    _livre->recalculer(std::min(premier, affichees.size()), *_compte);
    if (premier < affichees.size())
        Q_EMIT dataChanged(index(int(premier)), index(int(affichees.size()) - 1));
    if (_apres)
        _apres();
}

// Compares the two readings from both ends. With five lines before and six after, the new one at
// index 2, debut is 2, finAvant 2 and finApres 3: communes is 0 and only row 2 is inserted.
void ModeleGrandLivre::_appliquer(ComptaGrandLivre livre)
{
    const auto &avant = _livre->lignes();
    const auto &apres = livre.lignes();
    // The lines kept at both ends stay in the view; only the middle moves.
    size_t debut = 0;
    while (debut < avant.size() && debut < apres.size() && memesLignes(avant[debut], apres[debut]))
        ++debut;
    size_t finAvant = avant.size();
    size_t finApres = apres.size();
    // Stopping at debut keeps a line from being counted in both the common head and the common
    // tail when neighbours are equal.
    while (finAvant > debut && finApres > debut && memesLignes(avant[finAvant - 1], apres[finApres - 1])) {
        --finAvant;
        --finApres;
    }
    // A new opening balance shifts every balance, even on lines that are otherwise the same.
    const size_t premierSolde = livre.soldeOuvertureMineur() == _livre->soldeOuvertureMineur() ? debut : 0;
    const size_t communes = std::min(finAvant, finApres) - debut;
    // The first communes lines of the middle are treated as changed in place, and only the surplus
    // is removed or inserted. The ledger is replaced between the begin and end calls so that
    // rowCount changes exactly when the view is told; avant and apres must not be used after that
    // move.
    if (finAvant > debut + communes) {
        beginRemoveRows({}, int(debut + communes), int(finAvant - 1));
        _livre = std::move(livre);
        endRemoveRows();
    } else if (finApres > debut + communes) {
        beginInsertRows({}, int(debut + communes), int(finApres - 1));
        _livre = std::move(livre);
        endInsertRows();
    } else {
        _livre = std::move(livre);
    }
    // The lines changed in place, and every balance after the first change.
    const size_t total = _livre->lignes().size();
    if (premierSolde < total)
        Q_EMIT dataChanged(index(int(premierSolde)), index(int(total) - 1));
    if (_apres)
        _apres();
}
