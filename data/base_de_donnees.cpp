/*
 * Builds SQL text with positional placeholders from table descriptions, conditions and column
 * values, runs it on one connection opened on first use, and reports what was written to
 * listeners. Writes pass through _marquerEcrites, which notifies at once outside a transaction and
 * otherwise adds to the innermost open level. _ecrituresParNiveau and _lignesParNiveau are
 * parallel stacks with one entry per open transaction or savepoint: _ouvrirNiveau pushes on both,
 * _validerNiveau or _annulerNiveau pops both. A validated savepoint hands its entry to the level
 * below, so listeners hear nothing before the outermost commit.
 */
#include "data/base_de_donnees.h"

#include "data/sqlite_exception.h"
#include "data/traces_data.h"

#include <QStringList>

// Only stores the opener. The registry exists from the start, so listeners can subscribe before
// the connection is opened.
BaseDeDonnees::BaseDeDonnees(Ouvreur ouvreur)
    : _ouvreur(std::move(ouvreur))
    , _ecouteurs(std::make_shared<RegistreEcouteurs>())
{
}

BaseDeDonnees::~BaseDeDonnees() = default;

Connexion &BaseDeDonnees::connexion()
{
    if (_fermee)
        throw OrvantisException(QStringLiteral("base_fermee"), QStringLiteral("La base de données est fermée."));
    // Tested before _connexion, which stays set after a failed _apresOuverture: without this order
    // the next call would hand out a connection whose schema was never finished.
    if (_echecOuverture)
        std::rethrow_exception(_echecOuverture);
    if (!_connexion) {
        // Stored in the member before the hook runs, so that _apresOuverture can itself call
        // connexion() without opening a second one. If the opener throws, nothing is stored and no
        // failure is remembered.
        _connexion = _ouvreur();
        try {
            _apresOuverture();
        } catch (...) {
            _echecOuverture = std::current_exception();
            throw;
        }
    }
    return *_connexion;
}

void BaseDeDonnees::fermer()
{
    // The flag is what makes this final: with the pointer alone reset, the next connexion() would
    // open again.
    _connexion.reset();
    _fermee = true;
}

std::unique_ptr<Connexion> BaseDeDonnees::ouvrirLecture()
{
    if (!_ouvreurLecture)
        throw OrvantisException(QStringLiteral("lecture_indisponible"),
                                QStringLiteral("Cette base ne peut pas être lue à part."));
    // The file must exist, at its current schema, before a reader opens it.
    connexion();
    return _ouvreurLecture();
}

BaseDeDonnees::Ouvreur BaseDeDonnees::ouvreurEntretien()
{
    if (!_ouvreurEntretien)
        throw OrvantisException(QStringLiteral("entretien_indisponible"),
                                QStringLiteral("Cette base ne peut pas être entretenue à part."));
    connexion();
    return _ouvreurEntretien;
}

// Appends arguments in the order their placeholders appear in the text: condition, then limit,
// then offset. The caller must pass the same vector on with the returned SQL.
QString BaseDeDonnees::_sqlSelection(const Table &table, const Selection &selection, ArgumentsSql &arguments)
{
    QString sql = QStringLiteral("SELECT * FROM ") + guillemetsSql(table.nomSql());
    if (table.aliasedName() != table.nomSql())
        sql += QStringLiteral(" AS ") + guillemetsSql(table.aliasedName());
    if (selection.condition) {
        sql += QStringLiteral(" WHERE ") + selection.condition->sql;
        arguments.insert(arguments.end(), selection.condition->arguments.begin(), selection.condition->arguments.end());
    }
    if (!selection.ordre.empty()) {
        QStringList ordres;
        for (const auto &ordre : selection.ordre)
            ordres << ordre.sql + (ordre.decroissant ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        sql += QStringLiteral(" ORDER BY ") + ordres.join(QStringLiteral(", "));
    }
    // SQLite accepts OFFSET only after a LIMIT, and reads a negative limit as no limit. An offset
    // of 20 without a limit thus gives "LIMIT ? OFFSET ?" bound to -1 and 20.
    if (selection.limite || selection.decalage) {
        sql += QStringLiteral(" LIMIT ?");
        arguments.push_back(selection.limite.value_or(-1));
        if (selection.decalage) {
            sql += QStringLiteral(" OFFSET ?");
            arguments.push_back(*selection.decalage);
        }
    }
    return sql;
}

namespace {

// The SQL of one written value: a placeholder, or the expression.
QString texteValeur(const ValeurEcrite &valeur)
{
    if (std::holds_alternative<ValeurSql>(valeur))
        return QStringLiteral("?");
    // The parentheses keep the expression a single operand wherever it is placed in the statement.
    return QLatin1Char('(') + std::get<ExpressionSql>(valeur).sql + QLatin1Char(')');
}

// The bound arguments of the values, in the order of their placeholders.
void ajouterArguments(ValeurEcrite valeur, ArgumentsSql &arguments)
{
    // The value is a parameter by copy, so its contents can be moved out without touching the
    // caller's entry. A plain value adds one argument, an expression as many as it carries,
    // possibly none.
    if (auto *simple = std::get_if<ValeurSql>(&valeur)) {
        arguments.push_back(std::move(*simple));
        return;
    }
    auto &expression = std::get<ExpressionSql>(valeur);
    std::move(expression.arguments.begin(), expression.arguments.end(), std::back_inserter(arguments));
}

// An insert's text depends only on its table, the columns present and the
// conflict clause, unless an expression is among the values.
std::optional<quint64> masqueColonnes(const Colonnes &colonnes)
{
    quint64 masque = 0;
    for (const auto &entree : colonnes.entrees()) {
        // An index of 64 or more has no bit in the mask, and shifting by it would be undefined. An
        // expression puts its own SQL in the text, so the columns alone no longer determine it.
        // Either way the text is not cached.
        if (entree.indice >= 64 || std::holds_alternative<ExpressionSql>(entree.valeur))
            return std::nullopt;
        // One bit per column present: indices 0 and 3 give 1 + 8 = 9. The order of the entries is
        // not recorded, so reusing a text relies on equal sets of columns being listed in the same
        // order.
        masque |= quint64(1) << entree.indice;
    }
    return masque;
}

} // namespace

QString BaseDeDonnees::_texteInsertion(const Table &table, const Colonnes &colonnes, bool miseAJourSurConflit)
{
    const auto &description = table.descriptionTable();
    QString sql = QStringLiteral("INSERT INTO ") + guillemetsSql(description.nomSql);
    // Nothing names the key, so no conflict can arise.
    if (colonnes.estVide())
        return sql + QStringLiteral(" DEFAULT VALUES");
    QStringList noms;
    QStringList valeurs;
    for (const auto &entree : colonnes.entrees()) {
        noms << guillemetsSql(entree.nom);
        valeurs << texteValeur(entree.valeur);
    }
    sql += QStringLiteral(" (") + noms.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
        + valeurs.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!miseAJourSurConflit)
        return sql;
    // In an upsert, SQLite calls the row that could not be inserted "excluded". Viewing the same
    // description under that alias makes sqlQualifie name the proposed values.
    const Table propose(*this, description, QStringLiteral("excluded"));
    QStringList affectations;
    for (const auto &entree : colonnes.entrees()) {
        if (entree.indice != description.indiceCle)
            affectations << guillemetsSql(entree.nom) + QStringLiteral(" = ") + propose.colonne(entree.indice).sqlQualifie();
    }
    // With key id and columns id and nom, nom is set from the proposed row. With id alone nothing
    // is left to assign, and since an empty SET is invalid SQL the conflict does nothing.
    return sql + QStringLiteral(" ON CONFLICT (") + guillemetsSql(description.cle().nomSql)
        + (affectations.isEmpty() ? QStringLiteral(") DO NOTHING")
                                  : QStringLiteral(") DO UPDATE SET ") + affectations.join(QStringLiteral(", ")));
}

qint64 BaseDeDonnees::_inserer(const Table &table, Colonnes colonnes, bool miseAJourSurConflit)
{
    QString texte;
    if (const auto masque = masqueColonnes(colonnes)) {
        // The key holds the address of the description, not its content, so a description must
        // stay in place and unchanged as long as this cache is used.
        const CleInsertion cle{&table.descriptionTable(), *masque, miseAJourSurConflit};
        auto connu = _textesInsertion.constFind(cle);
        if (connu == _textesInsertion.cend())
            connu = _textesInsertion.insert(cle, _texteInsertion(table, colonnes, miseAJourSurConflit));
        texte = *connu;
    } else {
        texte = _texteInsertion(table, colonnes, miseAJourSurConflit);
    }
    ArgumentsSql arguments;
    arguments.reserve(colonnes.entrees().size());
    // Comes after the text is settled, because this empties the values that _texteInsertion reads.
    // The loop follows the order of the entries, as the placeholders do.
    for (auto &entree : std::move(colonnes).prendreEntrees())
        ajouterArguments(std::move(entree.valeur), arguments);
    _ecrire(table.nomSql(), texte, arguments);
    return connexion().dernierRowid();
}

int BaseDeDonnees::_mettreAJour(const Table &table, const Colonnes &colonnes, const Condition &condition)
{
    // An UPDATE with an empty SET list would not parse.
    if (colonnes.estVide())
        return 0;
    ArgumentsSql arguments;
    QStringList affectations;
    for (const auto &entree : colonnes.entrees()) {
        affectations << guillemetsSql(entree.nom) + QStringLiteral(" = ") + texteValeur(entree.valeur);
        ajouterArguments(entree.valeur, arguments);
    }
    // The condition's arguments go last because WHERE follows SET in the text.
    arguments.insert(arguments.end(), condition.arguments.begin(), condition.arguments.end());
    return _ecrire(table.nomSql(),
                   QStringLiteral("UPDATE ") + guillemetsSql(table.nomSql()) + QStringLiteral(" SET ")
                       + affectations.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + condition.sql,
                   arguments);
}

int BaseDeDonnees::supprimer(const Table &table, const Condition &condition)
{
    return _ecrire(table.nomSql(),
                   QStringLiteral("DELETE FROM ") + guillemetsSql(table.nomSql()) + QStringLiteral(" WHERE ") + condition.sql,
                   condition.arguments);
}

int BaseDeDonnees::supprimerTout(const Table &table)
{
    return _ecrire(table.nomSql(), QStringLiteral("DELETE FROM ") + guillemetsSql(table.nomSql()), {});
}

int BaseDeDonnees::_ecrire(const QString &table, const QString &sql, const ArgumentsSql &arguments)
{
    // If the statement throws, nothing is marked as written.
    const int modifiees = connexion().executer(sql, arguments);
    _marquerEcrites({table});
    return modifiees;
}

// The SQL is not parsed for table names: with an empty tablesEcrites, a write outside a
// transaction notifies nobody.
int BaseDeDonnees::executerSql(const QString &sql, const ArgumentsSql &arguments, const QSet<QString> &tablesEcrites)
{
    const int modifiees = connexion().executer(sql, arguments);
    _marquerEcrites(tablesEcrites);
    return modifiees;
}

std::vector<LigneResultat> BaseDeDonnees::requeteSql(const QString &sql, const ArgumentsSql &arguments)
{
    return connexion().requete(sql, arguments);
}

void BaseDeDonnees::_marquerEcrites(const QSet<QString> &tables)
{
    // Takes the rows the connection gathered, with a flag telling whether the list is complete. If
    // it is not, each named table is marked as having unknown rows, so that listeners don't rely
    // on a partial list.
    auto [lignes, completes] = connexion().prendreLignes();
    if (!completes) {
        for (const QString &table : tables)
            lignes.marquerInconnues(table);
    }
    if (!_ecrituresParNiveau.empty()) {
        _ecrituresParNiveau.back().unite(tables);
        _lignesParNiveau.back().unir(lignes);
        return;
    }
    if (!tables.isEmpty())
        _ecouteurs->notifier(tables, lignes);
}

void BaseDeDonnees::_ouvrirNiveau()
{
    // IMMEDIATE takes the write lock at once, so a second connection on the
    // same file waits at BEGIN instead of failing half-way through the body.
    if (_ecrituresParNiveau.empty())
        connexion().commencerEcriture();
    else
        connexion().executer(QStringLiteral("SAVEPOINT sp%1").arg(_ecrituresParNiveau.size()));
    // Pushed only once BEGIN or SAVEPOINT has succeeded, so a failed opening leaves the stacks
    // matching the engine. The savepoint opened at size 1 is sp1, and its entry then sits at index
    // 1.
    _ecrituresParNiveau.emplace_back();
    _lignesParNiveau.emplace_back();
}

void BaseDeDonnees::_validerNiveau()
{
    const size_t niveau = _ecrituresParNiveau.size() - 1;
    if (niveau == 0) {
        // Runs while the level is still on the stacks: if COMMIT throws, transaction() calls
        // _annulerNiveau, which needs that entry to roll back.
        connexion().executer(QStringLiteral("COMMIT"));
        const QSet<QString> ecrites = std::move(_ecrituresParNiveau.back());
        const LignesModifiees lignes = std::move(_lignesParNiveau.back());
        _ecrituresParNiveau.pop_back();
        _lignesParNiveau.pop_back();
        if (_retenues) {
            _retenues->tables.unite(ecrites);
            _retenues->lignes.unir(lignes);
        } else if (!ecrites.isEmpty()) {
            _ecouteurs->notifier(ecrites, lignes);
        }
        return;
    }
    // The savepoint's writes now belong to the enclosing level and can still be undone with it, so
    // its tables and rows are merged there instead of being announced.
    connexion().executer(QStringLiteral("RELEASE sp%1").arg(niveau));
    QSet<QString> ecrites = std::move(_ecrituresParNiveau.back());
    LignesModifiees lignes = std::move(_lignesParNiveau.back());
    _ecrituresParNiveau.pop_back();
    _lignesParNiveau.pop_back();
    _ecrituresParNiveau.back().unite(ecrites);
    _lignesParNiveau.back().unir(lignes);
}

// Must be called from a catch block, as transaction() does: it rethrows the current exception to
// examine it. The level's records are dropped without merging, so listeners never hear of writes
// that were undone.
void BaseDeDonnees::_annulerNiveau()
{
    const size_t niveau = _ecrituresParNiveau.size() - 1;
    _ecrituresParNiveau.pop_back();
    _lignesParNiveau.pop_back();
    // What the failed statement wrote is undone with the rest.
    if (_connexion)
        _connexion->prendreLignes();
    // A refusal of the body is the caller's to report; the database's own
    // failure is logged here, where it is still known as one.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const SqliteException &erreur) {
        qCWarning(tracesData, "Transaction annulée : erreur SQLite %d", erreur.codeSqlite());
    } catch (...) {
    }
    // SQLite may have rolled the whole transaction back by itself (a full
    // disk, an I/O error): then there is nothing left to undo.
    if (!connexion().enTransaction())
        return;
    // This runs while the body's exception travels on; a failure here would
    // only hide it, and the connection reports its state at the next statement.
    try {
        if (niveau == 0) {
            connexion().executer(QStringLiteral("ROLLBACK"));
        } else {
            connexion().executer(QStringLiteral("ROLLBACK TO sp%1").arg(niveau));
            // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE removes it, so
            // the engine's nesting matches the stacks again.
            connexion().executer(QStringLiteral("RELEASE sp%1").arg(niveau));
        }
    } catch (const SqliteException &) {
    }
}

void BaseDeDonnees::signalerEcritures(const EcrituresRetenues &ecritures)
{
    if (ecritures.tables.isEmpty())
        return;
    // Inside an open level the held writes join it: they are told with its commit, or dropped if
    // it rolls back.
    if (!_ecrituresParNiveau.empty()) {
        _ecrituresParNiveau.back().unite(ecritures.tables);
        _lignesParNiveau.back().unir(ecritures.lignes);
        return;
    }
    _ecouteurs->notifier(ecritures.tables, ecritures.lignes);
}

Abonnement BaseDeDonnees::ecouterChangements(EcouteurChangements ecouteur)
{
    return Abonnement(_ecouteurs, _ecouteurs->ajouter(std::move(ecouteur)));
}

Abonnement BaseDeDonnees::ecouterChangementsPourCache(EcouteurChangements ecouteur)
{
    // The second argument is the only difference from ecouterChangements: it puts the listener
    // among those served first.
    return Abonnement(_ecouteurs, _ecouteurs->ajouter(std::move(ecouteur), true));
}

Abonnement BaseDeDonnees::ecouterLignesModifiees(EcouteurLignes ecouteur)
{
    return Abonnement(_ecouteurs, _ecouteurs->ajouterAvecLignes(std::move(ecouteur)));
}

Abonnement BaseDeDonnees::ecouterLignesModifieesPourCache(EcouteurLignes ecouteur)
{
    return Abonnement(_ecouteurs, _ecouteurs->ajouterAvecLignes(std::move(ecouteur), true));
}

// The caller names the tables read, since they are not derived from the SQL, and owns the returned
// watcher.
std::unique_ptr<RequeteSurveillee> BaseDeDonnees::surveiller(QString sql, ArgumentsSql arguments,
                                                             QSet<QString> tablesLues,
                                                             RequeteSurveillee::Ecouteur ecouteur)
{
    return std::make_unique<RequeteSurveillee>(*this, std::move(sql), std::move(arguments), std::move(tablesLues),
                                               std::move(ecouteur));
}
