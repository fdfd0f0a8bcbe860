/*
 * Keeps a sorted window over a table: the rows held, their order keys by rowid, and a cursor on
 * the last entry walked. Fetches extend the window from the cursor, filter on the walk's columns,
 * and read whole only the rows that pass. Commits reported by the database go through _changer,
 * which either patches the rows written or reads the window again. All of this rests on _lignes
 * staying sorted by key then rowid, exactly as SQLite sorts, because rows are found again by
 * binary search.
 */
#include "ui/listes/modele_liste_paginee.h"

#include "data/base_de_donnees.h"
#include "socle/theme/orvantis_theme.h"

#include <QPainter>

#include <algorithm>

namespace {

// SQLite's order of values: null, then numbers, then texts byte by byte in
// UTF-8 (the BINARY collation).
int rangType(const ValeurSql &valeur)
{
    if (estNul(valeur))
        return 0;
    return std::holds_alternative<QString>(valeur) ? 2 : 1;
}

// For integers and reals only: std::get throws on another type, so comparerSql deals with nulls
// and texts first.
double nombre(const ValeurSql &valeur)
{
    if (const auto *entier = std::get_if<qint64>(&valeur))
        return double(*entier);
    return std::get<double>(valeur);
}

// Must agree with the ORDER BY of the walk; a locale-aware comparison would make the binary
// searches miss rows.
int comparerSql(const ValeurSql &a, const ValeurSql &b)
{
    const int typeA = rangType(a);
    const int typeB = rangType(b);
    if (typeA != typeB)
        return typeA < typeB ? -1 : 1;
    if (typeA == 0)
        return 0;
    if (typeA == 2) {
        // Comparing the QStrings directly would go by UTF-16 units, which differ beyond the basic
        // plane: U+1F600 starts with D83D, below U+FF5E, but its UTF-8 starts with F0, above EF.
        const QByteArray texteA = std::get<QString>(a).toUtf8();
        const QByteArray texteB = std::get<QString>(b).toUtf8();
        return texteA < texteB ? -1 : (texteB < texteA ? 1 : 0);
    }
    // Kept apart from the reals because a double cannot tell large integers apart:
    // 9007199254740993 would equal 9007199254740992.
    if (std::holds_alternative<qint64>(a) && std::holds_alternative<qint64>(b)) {
        const qint64 entierA = std::get<qint64>(a);
        const qint64 entierB = std::get<qint64>(b);
        return entierA < entierB ? -1 : (entierB < entierA ? 1 : 0);
    }
    const double nombreA = nombre(a);
    const double nombreB = nombre(b);
    return nombreA < nombreB ? -1 : (nombreB < nombreA ? 1 : 0);
}

// A strict order, false for a row against itself: ("Pain", 3) comes before ("Pain", 8), whatever
// their labels' number of repeats.
bool avant(const ValeurSql &cleA, qint64 rowidA, const ValeurSql &cleB, qint64 rowidB)
{
    const int ordre = comparerSql(cleA, cleB);
    return ordre != 0 ? ordre < 0 : rowidA < rowidB;
}

qint64 entier(const ValeurSql &valeur)
{
    const auto *n = std::get_if<qint64>(&valeur);
    return n ? *n : 0;
}

} // namespace

ModeleListePaginee::ModeleListePaginee(BaseDeDonnees &base, Description description, QObject *parent)
    : QAbstractListModel(parent)
    , _base(base)
    , _description(std::move(description))
{
    Q_ASSERT_X(!_description.colonnesParcours.isEmpty(), "ModeleListePaginee", "une colonne d'ordre est requise");
    QStringList parcours;
    for (const QString &colonne : std::as_const(_description.colonnesParcours))
        parcours << guillemetsSql(colonne);
    QStringList toutes = parcours;
    for (const QString &colonne : std::as_const(_description.colonnesLigne))
        toutes << guillemetsSql(colonne);
    const QString table = guillemetsSql(_description.table);
    QString parcourue = table;
    // The index is looked up first because SQLite refuses a statement whose INDEXED BY names an
    // index that does not exist.
    if (!_description.index.isEmpty()
        && !_base
                .requeteSql(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?1"),
                            {_description.index})
                .empty())
        parcourue += QStringLiteral(" INDEXED BY ") + guillemetsSql(_description.index);
    const QString cle = parcours.front();
    const QString ordre = QStringLiteral(" ORDER BY %1, rowid LIMIT ").arg(cle);
    // In _sqlSuite, the next statement, the plain >= bound gives SQLite a range to seek in the
    // index, and the bracket drops what was already read. After ("Pain", 8), the rows ("Pain", 12)
    // and ("Riz", 2) pass, ("Pain", 3) does not.
    _sqlDebut = QStringLiteral("SELECT rowid, %1 FROM %2").arg(parcours.join(QStringLiteral(", ")), parcourue) + ordre
        + QStringLiteral("?1");
    // Keyset paging: the walk starts right after the last entry seen, so that
    // a page far down costs what the first one does.
    _sqlSuite = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 >= ?1 AND (%3 > ?1 OR rowid > ?2)")
                    .arg(parcours.join(QStringLiteral(", ")), parcourue, cle)
        + ordre + QStringLiteral("?3");
    // Reads the bare table, without INDEXED BY, so that SQLite can go straight to the rowid.
    _sqlLigne = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid = ?1").arg(toutes.join(QStringLiteral(", ")), table);

    // A zero delay fires once control is back in the event loop, so input and painting get their
    // turn between two stretches of a long walk.
    _reprise.setSingleShot(true);
    _reprise.setInterval(0);
    connect(&_reprise, &QTimer::timeout, this, [this] { _suivre(); });
    _abonnement = _base.ecouterLignesModifiees([this](const QSet<QString> &tables, const LignesModifiees &lignes) {
        if (tables.contains(_description.table))
            _changer(lignes);
    });
}

ModeleListePaginee::~ModeleListePaginee() = default;

int ModeleListePaginee::rowCount(const QModelIndex &parent) const
{
    // A flat list: a row has no children, so a valid parent counts 0.
    return parent.isValid() ? 0 : int(_lignes.size());
}

bool ModeleListePaginee::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !_fini;
}

void ModeleListePaginee::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid())
        _suivre();
}

void ModeleListePaginee::definirEnAttente(const QSet<QString> &cles)
{
    if (cles == _clesEnAttente)
        return;
    _clesEnAttente = cles;
    _toutesChangees(enAttenteRole);
}

void ModeleListePaginee::_toutesChangees(int role)
{
    // With no row held, rowCount() - 1 would be -1 and the range invalid.
    if (!_lignes.empty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {role});
}

void ModeleListePaginee::_recommencer(std::optional<Parcours> parcours)
{
    // Set before the reading starts, since _lireEntrees and _lire choose their SQL from it;
    // nullopt goes back to the table's index.
    _parcours = std::move(parcours);
    _repartir(0);
}

void ModeleListePaginee::_repartir(size_t montrees)
{
    // A resumption left over from the former walk would otherwise add a fetch to the new one.
    _reprise.stop();
    beginResetModel();
    _lignes.clear();
    _cles.clear();
    _curseur.reset();
    _fini = false;
    // Reads at least once, even for 0 rows. With 250 rows shown and enough that pass, three pages
    // are read and 300 rows held, so the view finds its rows again after the reset.
    do
        _ajouter(_lireSuite());
    while (!_fini && _lignes.size() < montrees);
    endResetModel();
    // An empty list gives the view nothing to scroll, so the search for a first row goes on by the
    // timer.
    if (_lignes.empty() && !_fini)
        _reprise.start();
}

// The caller must have opened the insertion or the reset. Appending keeps the order, as the walk
// gives rows that follow those held.
void ModeleListePaginee::_ajouter(std::vector<Ligne> nouvelles)
{
    for (Ligne &ligne : nouvelles) {
        // The key is copied before the row is moved away on the next line.
        _cles.insert(ligne.rowid, ligne.parcours.front());
        _lignes.push_back(std::move(ligne));
    }
}

void ModeleListePaginee::_suivre()
{
    if (_fini)
        return;
    // Read before the insertion is announced, because beginInsertRows needs the exact number of
    // rows.
    std::vector<Ligne> nouvelles = _lireSuite();
    if (!nouvelles.empty()) {
        const int premier = int(_lignes.size());
        beginInsertRows({}, premier, premier + int(nouvelles.size()) - 1);
        _ajouter(std::move(nouvelles));
        endInsertRows();
    } else if (!_fini) {
        // Nothing passed within the budget: no insert will make the view ask
        // again, so the walk goes on by itself.
        _reprise.start();
    }
}

std::vector<ModeleListePaginee::Ligne> ModeleListePaginee::_lireSuite()
{
    std::vector<Ligne> nouvelles;
    int parcourues = 0;
    while (!_fini && int(nouvelles.size()) < taillePage && parcourues < parcoursParLecture) {
        // With a filter nothing passes, 40 batches of 100 use up the budget of 4000 entries and
        // the fetch returns empty without being finished.
        const qint64 lot = std::min(taillePage, parcoursParLecture - parcourues);
        const auto entrees = _lireEntrees(lot);
        // A batch shorter than asked means the walk has met its end, unless the page fills up
        // before the batch is used.
        if (qint64(entrees.size()) < lot)
            _fini = true;
        for (const LigneResultat &entree : entrees) {
            const auto &valeurs = entree.valeurs();
            ++parcourues;
            // Moved for rejected entries too, or the next fetch would walk them again.
            _curseur = Curseur{valeurs[1], entier(valeurs[0])};
            if (!_retenue({valeurs.begin() + 1, valeurs.end()}))
                continue;
            // An entry whose row can no longer be read is skipped, the cursor being already past
            // it.
            if (auto ligne = _lire(_curseur->rowid))
                nouvelles.push_back(std::move(*ligne));
            // Say the last batch has 60 entries and the page fills at the 10th: 50 are still to
            // come. If it fills at the very last one, the next fetch reads an empty batch and ends
            // the walk.
            if (int(nouvelles.size()) == taillePage) {
                // The entries after this one are walked by the next fetch.
                _fini = false;
                break;
            }
        }
    }
    return nouvelles;
}

std::vector<LigneResultat> ModeleListePaginee::_lireEntrees(qint64 lot)
{
    if (_parcours) {
        // The order is fixed by Parcours: key, rowid and limit as ?1 to ?3, then the walk's own
        // arguments. Keys being above 0, starting from 0 skips nothing.
        ArgumentsSql arguments{_curseur ? _curseur->cle : ValeurSql(qint64(0)), _curseur ? _curseur->rowid : 0, lot};
        arguments.insert(arguments.end(), _parcours->arguments.begin(), _parcours->arguments.end());
        return _base.requeteSql(_parcours->suite, arguments);
    }
    return _curseur ? _base.requeteSql(_sqlSuite, {_curseur->cle, _curseur->rowid, lot})
                    : _base.requeteSql(_sqlDebut, {lot});
}

std::optional<ModeleListePaginee::Ligne> ModeleListePaginee::_lire(qint64 rowid)
{
    const auto lignes = _base.requeteSql(_parcours ? _parcours->ligne : _sqlLigne, {rowid});
    if (lignes.empty())
        return std::nullopt;
    const auto &valeurs = lignes.front().valeurs();
    // Value 0 is the rowid. With 4 walk columns and 3 row columns, values 1 to 4 go to parcours
    // and 5 to 7 to valeurs.
    const auto finParcours = valeurs.begin() + 1 + _description.colonnesParcours.size();
    return Ligne{.rowid = rowid, .parcours = {valeurs.begin() + 1, finParcours}, .valeurs = {finParcours, valeurs.end()}};
}

void ModeleListePaginee::_changer(const LignesModifiees &lignes)
{
    const QSet<qint64> *rowids = lignes.de(_description.table);
    // No rowids means the commit touched the table without saying where: the window is read again
    // from the top, as a reset.
    if (!rowids) {
        _repartir(_lignes.size());
        return;
    }
    for (const qint64 rowid : *rowids)
        _actualiser(rowid);
}

bool ModeleListePaginee::_atteinte(const ValeurSql &cle, qint64 rowid) const
{
    // Once the walk is finished, every place counts as reached, even past the cursor, since no
    // later fetch would bring the row. Before that, the cursor's own entry counts as reached.
    return _fini || (_curseur && !avant(_curseur->cle, _curseur->rowid, cle, rowid));
}

size_t ModeleListePaginee::_place(const ValeurSql &cle, qint64 rowid) const
{
    // Gives the slot of a row already held, or the one where it would be inserted. The 0 is a
    // filler that lower_bound requires and the comparison ignores.
    const auto place = std::lower_bound(_lignes.begin(), _lignes.end(), 0, [&](const Ligne &ligne, int) {
        return avant(ligne.parcours.front(), ligne.rowid, cle, rowid);
    });
    return size_t(place - _lignes.begin());
}

void ModeleListePaginee::_actualiser(qint64 rowid)
{
    // Empty when the row was deleted; below, it is also emptied when the row is filtered out or
    // not yet reached, so that one removal path serves all three.
    std::optional<Ligne> lue = _lire(rowid);
    // A row the walk has not reached yet comes with its page.
    if (lue && (!_retenue(lue->parcours) || !_atteinte(lue->parcours.front(), rowid)))
        lue.reset();
    std::optional<size_t> ancienne;
    // Searched by the key held, not the new one: a row renamed from "Pain" to "Riz" still sits at
    // "Pain".
    if (const auto cle = _cles.constFind(rowid); cle != _cles.cend())
        ancienne = _place(*cle, rowid);

    if (ancienne && lue) {
        const size_t rang = *ancienne;
        // The row can stay where it is if its new key still falls strictly between its neighbours;
        // it is then announced as a change, not as a removal and an insertion.
        const bool avantPrecedente = rang > 0
            && !avant(_lignes[rang - 1].parcours.front(), _lignes[rang - 1].rowid, lue->parcours.front(), rowid);
        const bool apresSuivante = rang + 1 < _lignes.size()
            && !avant(lue->parcours.front(), rowid, _lignes[rang + 1].parcours.front(), _lignes[rang + 1].rowid);
        if (!avantPrecedente && !apresSuivante) {
            _cles.insert(rowid, lue->parcours.front());
            _lignes[rang] = std::move(*lue);
            Q_EMIT dataChanged(index(int(rang)), index(int(rang)));
            return;
        }
    }
    if (ancienne) {
        beginRemoveRows({}, int(*ancienne), int(*ancienne));
        _lignes.erase(_lignes.begin() + qsizetype(*ancienne));
        _cles.remove(rowid);
        endRemoveRows();
    }
    if (lue) {
        // Computed after the removal, so the rank does not count the old slot: in A B C D E, B
        // renamed F goes to rank 4, behind the four rows left.
        const size_t rang = _place(lue->parcours.front(), rowid);
        beginInsertRows({}, int(rang), int(rang));
        _cles.insert(rowid, lue->parcours.front());
        _lignes.insert(_lignes.begin() + qsizetype(rang), std::move(*lue));
        endInsertRows();
    }
}

QString ModeleListePaginee::_texte(const ValeurSql &valeur)
{
    // A value that is not a text, a number included, also reads as empty.
    const auto *t = std::get_if<QString>(&valeur);
    return t ? *t : QString();
}

QPixmap ModeleListePaginee::_avatarDe(const std::function<QPixmap(int taille, QColor couleur)> &icone)
{
    constexpr int diametre = 40;
    constexpr int taille = 24;
    QPixmap pixmap(diametre, diametre);
    // A new QPixmap has undefined content; without this the corners around the disc could show
    // noise.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(couleurs::voile::ligneAppuyee));
    p.drawEllipse(pixmap.rect());
    // Centres the icon: (40 - 24) / 2 leaves 8 pixels on each side.
    const int marge = (diametre - taille) / 2;
    p.drawPixmap(marge, marge, icone(taille, QColor(couleurs::marine)));
    return pixmap;
}
