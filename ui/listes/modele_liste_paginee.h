#pragma once

#include "data/abonnement.h"
#include "data/ligne_resultat.h"
#include "data/valeur_sql.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class BaseDeDonnees;

// A list over one table in the order of one column, the rowid breaking ties,
// read a page at a time as the view scrolls. The rows are found by walking,
// from where the last page stopped, an index that holds the order column and
// the columns the filter reads; only the rows that pass are read whole. After
// a commit only the rows it wrote are read again, and each moves, appears or
// goes with its own insert, removal or change; a commit whose rows are not
// known reads again as many rows as were shown.
class ModeleListePaginee : public QAbstractListModel
{
public:
    // What the row delegate draws beside the display text (the title), the
    // decoration (a picture before it) and the font (struck out for an
    // inactive record); the key names the record.
    enum Role { sousTitreRole = Qt::UserRole + 1, uuidRole, enAttenteRole };

    struct Description
    {
        QString table;
        // The order column first (it holds no null), then the columns the
        // filter reads: one index should hold them all.
        QStringList colonnesParcours;
        // The columns the rows show.
        QStringList colonnesLigne;
        // The index that holds the walk's columns: named, when the file has
        // it, because SQLite would rather walk a narrower index in the same
        // order and read every table row beside it.
        QString index;
    };

    struct Ligne
    {
        qint64 rowid = 0;
        std::vector<ValeurSql> parcours;
        std::vector<ValeurSql> valeurs;
    };

    // A walk through another index than the table's, for a filter that one
    // serves: its keys are integers above 0, one per row, and stand first in
    // the walk's columns, which come in the same number as the description's.
    struct Parcours
    {
        // Reads (rowid, the walk's columns) of the rows after the last one
        // read (its key ?1, its rowid ?2; 0 and 0 at the start), by key, at
        // most ?3; its own arguments from ?4 on.
        QString suite;
        // Reads (rowid, the walk's columns, the row's columns) of the row of
        // rowid ?1.
        QString ligne;
        ArgumentsSql arguments;
    };

    // Rows added to the list by one fetch.
    static constexpr int taillePage = 100;
    // Index entries one fetch walks at most, so that a filter few rows pass
    // never holds the event loop for long; the walk goes on at the next turn.
    static constexpr int parcoursParLecture = 4000;

    ModeleListePaginee(BaseDeDonnees &base, Description description, QObject *parent = nullptr);
    ~ModeleListePaginee() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // The keys of the records whose change the server has not confirmed yet.
    void definirEnAttente(const QSet<QString> &cles);

protected:
    // Whether the row passes the list's filter, from its walk columns.
    virtual bool _retenue(const std::vector<ValeurSql> &parcours) const = 0;
    // Starts again from the top, for a new filter, through the table's index
    // or the walk given; the first page is read at once.
    void _recommencer(std::optional<Parcours> parcours = std::nullopt);
    const Ligne &_ligne(int rang) const { return _lignes[size_t(rang)]; }
    bool _enAttente(const QString &cle) const { return _clesEnAttente.contains(cle); }
    // Every row held changed in that role.
    void _toutesChangees(int role);
    // A text column's value; null reads as empty.
    static QString _texte(const ValeurSql &valeur);
    // The rows' picture: the icon, in navy, on a pale navy disc.
    static QPixmap _avatarDe(const std::function<QPixmap(int taille, QColor couleur)> &icone);

private:
    struct Curseur
    {
        ValeurSql cle;
        qint64 rowid = 0;
    };

    // Reads from the top until as many rows as that are held, or the end.
    void _repartir(size_t montrees);
    void _ajouter(std::vector<Ligne> nouvelles);
    std::vector<Ligne> _lireSuite();
    // The walk's next entries after the cursor, at most lot.
    std::vector<LigneResultat> _lireEntrees(qint64 lot);
    std::optional<Ligne> _lire(qint64 rowid);
    void _suivre();
    void _changer(const LignesModifiees &lignes);
    void _actualiser(qint64 rowid);
    // Whether a row of that key sits where the walk went already.
    bool _atteinte(const ValeurSql &cle, qint64 rowid) const;
    size_t _place(const ValeurSql &cle, qint64 rowid) const;

    BaseDeDonnees &_base;
    Description _description;
    QString _sqlDebut;
    QString _sqlSuite;
    QString _sqlLigne;
    std::optional<Parcours> _parcours;
    std::vector<Ligne> _lignes;
    // The order key of each row held, to find it again by its rowid.
    QHash<qint64, ValeurSql> _cles;
    std::optional<Curseur> _curseur;
    bool _fini = false;
    QSet<QString> _clesEnAttente;
    // Takes the walk up again when a fetch found nothing within its budget.
    QTimer _reprise;
    Abonnement _abonnement;
};
