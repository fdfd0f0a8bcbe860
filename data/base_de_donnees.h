#pragma once

#include "data/abonnement.h"
#include "data/colonnes.h"
#include "data/condition.h"
#include "data/connexion.h"
#include "data/donnees_exception.h"
#include "data/ecritures_retenues.h"
#include "data/positions_colonnes.h"
#include "data/requete_surveillee.h"
#include "data/table.h"

#include <QSet>

#include <exception>
#include <utility>

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

// One open database and the typed query layer over it: selects through a
// table's map, checked inserts, insert-or-update, updates and deletes,
// custom SQL, nested transactions, and the notification of committed changes
// that keeps watched queries current.
class BaseDeDonnees
{
public:
    using Ouvreur = std::function<std::unique_ptr<Connexion>()>;

    // Nothing is opened before the first statement; a failure of the opener
    // reaches that statement, and the next one tries again.
    explicit BaseDeDonnees(Ouvreur ouvreur);
    virtual ~BaseDeDonnees();

    BaseDeDonnees(const BaseDeDonnees &) = delete;
    BaseDeDonnees &operator=(const BaseDeDonnees &) = delete;

    // The open connection, opened first when needed.
    Connexion &connexion();
    // Closes the connection for good: every later statement fails.
    void fermer();

    // A second connection to the same file that can only read, for heavy
    // reads on a worker thread; opened by the opener given here, so that the
    // key stays inside it. Refused while the database is closed or has none.
    void permettreLecture(Ouvreur ouvreurLecture) { _ouvreurLecture = std::move(ouvreurLecture); }
    std::unique_ptr<Connexion> ouvrirLecture();

    // The opener of a second connection that writes, for the housekeeping
    // only (purge of old history, return of free pages) on a worker thread:
    // it waits behind the sales through the engine's busy timeout, in short
    // transactions. Given once the file exists at its current schema.
    void permettreEntretien(Ouvreur ouvreurEntretien) { _ouvreurEntretien = std::move(ouvreurEntretien); }
    Ouvreur ouvreurEntretien();

    template<class T>
    std::vector<typename T::Ligne> selectionner(const T &table, const Selection &selection = {})
    {
        ArgumentsSql arguments;
        const QString sql = _sqlSelection(table, selection, arguments);
        return _lire(table, requeteSql(sql, arguments));
    }

    // The first row of the selection, in its order, or none; the engine is
    // asked for that one row only.
    template<class T>
    std::optional<typename T::Ligne> premier(const T &table, Selection selection = {})
    {
        selection.limite = 1;
        auto lignes = selectionner(table, selection);
        if (lignes.empty())
            return std::nullopt;
        return std::move(lignes.front());
    }

    // Inserts a row or a companion (its present values) and returns the rowid.
    template<class T, class Inserable>
    qint64 inserer(const T &table, const Inserable &valeurs)
    {
        return _inserer(table, _verifiees(table, valeurs, true), false);
    }

    // Inserts, or on a conflict on the primary key updates that row with the
    // same values; the columns the values leave out keep what they hold.
    template<class T, class Inserable>
    void insererOuMettreAJour(const T &table, const Inserable &valeurs)
    {
        _inserer(table, _verifiees(table, valeurs, true), true);
    }

    // Writes the present values into the rows the condition selects; runs no
    // statement when no value is present. Returns the number of rows changed.
    template<class T, class Inserable>
    int mettreAJour(const T &table, const Inserable &valeurs, const Condition &condition)
    {
        return _mettreAJour(table, _verifiees(table, valeurs, false), condition);
    }

    int supprimer(const Table &table, const Condition &condition);
    int supprimerTout(const Table &table);

    // Custom SQL with positional arguments; a statement that writes names the
    // tables it writes, so that their watchers hear of it.
    int executerSql(const QString &sql, const ArgumentsSql &arguments = {}, const QSet<QString> &tablesEcrites = {});
    std::vector<LigneResultat> requeteSql(const QString &sql, const ArgumentsSql &arguments = {});

    // Runs the body in a transaction, or in a savepoint when one is open
    // already. An exception rolls back what the body wrote and goes on.
    template<class Corps>
    std::invoke_result_t<Corps &> transaction(Corps &&corps)
    {
        _ouvrirNiveau();
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Corps &>>) {
                corps();
                _validerNiveau();
            } else {
                auto resultat = corps();
                _validerNiveau();
                return resultat;
            }
        } catch (...) {
            _annulerNiveau();
            throw;
        }
    }
    bool enTransaction() const { return !_ecrituresParNiveau.empty(); }

    // A transaction whose listeners hear nothing at its commit: the tables and
    // rows it wrote join retenues, for signalerEcritures to tell once later. A run of
    // many transactions then costs its listeners one re-read, not one each.
    template<class Corps>
    std::invoke_result_t<Corps &> transactionRetenue(EcrituresRetenues &retenues, Corps &&corps)
    {
        EcrituresRetenues *precedentes = std::exchange(_retenues, enTransaction() ? _retenues : &retenues);
        struct Retablir
        {
            BaseDeDonnees &base;
            EcrituresRetenues *precedentes;
            ~Retablir() { base._retenues = precedentes; }
        } retablir{*this, precedentes};
        return transaction(std::forward<Corps>(corps));
    }
    // Tells the listeners what was held back, as a commit would.
    void signalerEcritures(const EcrituresRetenues &ecritures);

    // After each committed outermost transaction, or single statement outside
    // one, the listener hears the set of tables written, once.
    Abonnement ecouterChangements(EcouteurChangements ecouteur);
    // The same for a cache of table contents: heard before the others.
    Abonnement ecouterChangementsPourCache(EcouteurChangements ecouteur);
    // The same, with the rowids each commit wrote.
    Abonnement ecouterLignesModifiees(EcouteurLignes ecouteur);
    // The same for a cache kept row by row: heard before the others.
    Abonnement ecouterLignesModifieesPourCache(EcouteurLignes ecouteur);

    std::unique_ptr<RequeteSurveillee> surveiller(QString sql, ArgumentsSql arguments, QSet<QString> tablesLues,
                                                  RequeteSurveillee::Ecouteur ecouteur);

    template<class T>
    std::unique_ptr<RequeteSurveillee> surveiller(const T &table, const Selection &selection,
                                                  std::function<void(const std::vector<typename T::Ligne> &)> ecouteur)
    {
        ArgumentsSql arguments;
        QString sql = _sqlSelection(table, selection, arguments);
        return surveiller(std::move(sql), std::move(arguments), {table.nomSql()},
                          [this, table, ecouteur = std::move(ecouteur)](const std::vector<LigneResultat> &lignes) {
                              ecouteur(_lire(table, lignes));
                          });
    }

protected:
    // Runs once, right after the connection opened: the schema's creation or
    // upgrade. Its failure stays: every later statement fails with it.
    virtual void _apresOuverture() {}

private:
    template<class T, class Inserable>
    static Colonnes _verifiees(const T &table, const Inserable &valeurs, bool isInserting)
    {
        Colonnes colonnes = valeurs.toColumns();
        const auto verification = verifierIntegrite(table.descriptionTable(), colonnes, isInserting);
        if (!verification.estValide())
            throw DonneesException::ecritureRefusee(valeurs.toString() + QLatin1Char('\n') + verification.texte());
        return colonnes;
    }

    template<class T>
    static std::vector<typename T::Ligne> _lire(const T &table, const std::vector<LigneResultat> &lignes)
    {
        std::vector<typename T::Ligne> resultat;
        resultat.reserve(lignes.size());
        std::optional<PositionsColonnes> positions;
        const LigneResultat::Etiquettes *lues = nullptr;
        for (const auto &ligne : lignes) {
            if (&ligne.etiquettes() != lues) {
                lues = &ligne.etiquettes();
                positions.emplace(table.descriptionTable(), *lues, std::nullopt);
            }
            resultat.push_back(table.map(ligne, *positions));
        }
        return resultat;
    }

    struct CleInsertion
    {
        const DescriptionTable *table;
        quint64 colonnes;
        bool miseAJourSurConflit;

        bool operator==(const CleInsertion &) const = default;
        friend size_t qHash(const CleInsertion &cle, size_t graine = 0)
        {
            return qHashMulti(graine, cle.table, cle.colonnes, cle.miseAJourSurConflit);
        }
    };

    static QString _sqlSelection(const Table &table, const Selection &selection, ArgumentsSql &arguments);
    QString _texteInsertion(const Table &table, const Colonnes &colonnes, bool miseAJourSurConflit);
    qint64 _inserer(const Table &table, Colonnes colonnes, bool miseAJourSurConflit);
    int _mettreAJour(const Table &table, const Colonnes &colonnes, const Condition &condition);
    // Runs a statement of the layer's own that writes one table.
    int _ecrire(const QString &table, const QString &sql, const ArgumentsSql &arguments);
    // Records what the statement just run wrote: the tables it names, the
    // rows the engine reported.
    void _marquerEcrites(const QSet<QString> &tables);
    void _ouvrirNiveau();
    void _validerNiveau();
    void _annulerNiveau();

    Ouvreur _ouvreur;
    Ouvreur _ouvreurLecture;
    Ouvreur _ouvreurEntretien;
    std::unique_ptr<Connexion> _connexion;
    std::exception_ptr _echecOuverture;
    bool _fermee = false;
    std::shared_ptr<RegistreEcouteurs> _ecouteurs;
    // Tables written at each open level: the transaction, then its savepoints.
    std::vector<QSet<QString>> _ecrituresParNiveau;
    // The rows written at each level, beside the tables.
    std::vector<LignesModifiees> _lignesParNiveau;
    // Where the outermost commit puts what it wrote instead of telling it.
    EcrituresRetenues *_retenues = nullptr;
    QHash<CleInsertion, QString> _textesInsertion;
};
