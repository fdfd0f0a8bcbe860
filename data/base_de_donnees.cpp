#include "base_de_donnees.h"

#include "sqlite_exception.h"

#include <QStringList>

BaseDeDonnees::BaseDeDonnees(std::unique_ptr<Connexion> connexion)
    : _connexion(std::move(connexion))
    , _ecouteurs(std::make_shared<RegistreEcouteurs>())
{
}

BaseDeDonnees::~BaseDeDonnees() = default;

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

// The SQL and arguments of one written value: a placeholder, or the expression.
QString ecrireValeur(const ValeurEcrite &valeur, ArgumentsSql &arguments)
{
    if (const auto *simple = std::get_if<ValeurSql>(&valeur)) {
        arguments.push_back(*simple);
        return QStringLiteral("?");
    }
    const auto &expression = std::get<ExpressionSql>(valeur);
    arguments.insert(arguments.end(), expression.arguments.begin(), expression.arguments.end());
    return QLatin1Char('(') + expression.sql + QLatin1Char(')');
}

} // namespace

qint64 BaseDeDonnees::_inserer(const Table &table, const Colonnes &colonnes, bool miseAJourSurConflit)
{
    QString sql = QStringLiteral("INSERT INTO ") + guillemetsSql(table.nomSql());
    ArgumentsSql arguments;
    if (colonnes.estVide()) {
        // Nothing names the key, so no conflict can arise.
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList noms;
        QStringList valeurs;
        arguments.reserve(colonnes.entrees().size());
        for (const auto &entree : colonnes.entrees()) {
            noms << guillemetsSql(entree.nom);
            valeurs << ecrireValeur(entree.valeur, arguments);
        }
        sql += QStringLiteral(" (") + noms.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
            + valeurs.join(QStringLiteral(", ")) + QLatin1Char(')');
        if (miseAJourSurConflit) {
            const auto propose = Table(*this, table.descriptionTable(), QStringLiteral("excluded"));
            const int cle = table.descriptionTable().indiceCle;
            QStringList affectations;
            for (const auto &entree : colonnes.entrees()) {
                if (entree.indice != cle)
                    affectations << guillemetsSql(entree.nom) + QStringLiteral(" = ")
                            + propose.colonne(entree.indice).sqlQualifie();
            }
            sql += QStringLiteral(" ON CONFLICT (") + guillemetsSql(table.descriptionTable().cle().nomSql)
                + (affectations.isEmpty() ? QStringLiteral(") DO NOTHING")
                                          : QStringLiteral(") DO UPDATE SET ") + affectations.join(QStringLiteral(", ")));
        }
    }
    executerSql(sql, arguments, {table.nomSql()});
    return _connexion->dernierRowid();
}

int BaseDeDonnees::_mettreAJour(const Table &table, const Colonnes &colonnes, const Condition &condition)
{
    if (colonnes.estVide())
        return 0;
    ArgumentsSql arguments;
    QStringList affectations;
    for (const auto &entree : colonnes.entrees())
        affectations << guillemetsSql(entree.nom) + QStringLiteral(" = ") + ecrireValeur(entree.valeur, arguments);
    arguments.insert(arguments.end(), condition.arguments.begin(), condition.arguments.end());
    const QString sql = QStringLiteral("UPDATE ") + guillemetsSql(table.nomSql()) + QStringLiteral(" SET ")
        + affectations.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + condition.sql;
    return executerSql(sql, arguments, {table.nomSql()});
}

int BaseDeDonnees::supprimer(const Table &table, const Condition &condition)
{
    return executerSql(QStringLiteral("DELETE FROM ") + guillemetsSql(table.nomSql()) + QStringLiteral(" WHERE ")
                           + condition.sql,
                       condition.arguments, {table.nomSql()});
}

int BaseDeDonnees::supprimerTout(const Table &table)
{
    return executerSql(QStringLiteral("DELETE FROM ") + guillemetsSql(table.nomSql()), {}, {table.nomSql()});
}

int BaseDeDonnees::executerSql(const QString &sql, const ArgumentsSql &arguments, const QSet<QString> &tablesEcrites)
{
    const int modifiees = _connexion->executer(sql, arguments);
    _marquerEcrites(tablesEcrites);
    return modifiees;
}

std::vector<LigneResultat> BaseDeDonnees::requeteSql(const QString &sql, const ArgumentsSql &arguments)
{
    return _connexion->requete(sql, arguments);
}

void BaseDeDonnees::_marquerEcrites(const QSet<QString> &tables)
{
    if (tables.isEmpty())
        return;
    if (_ecrituresParNiveau.empty())
        _ecouteurs->notifier(tables);
    else
        _ecrituresParNiveau.back().unite(tables);
}

void BaseDeDonnees::_ouvrirNiveau()
{
    // IMMEDIATE takes the write lock at once, so a second connection on the
    // same file waits at BEGIN instead of failing half-way through the body.
    _connexion->executer(_ecrituresParNiveau.empty()
                             ? QStringLiteral("BEGIN IMMEDIATE")
                             : QStringLiteral("SAVEPOINT sp%1").arg(_ecrituresParNiveau.size()));
    _ecrituresParNiveau.emplace_back();
}

void BaseDeDonnees::_validerNiveau()
{
    const size_t niveau = _ecrituresParNiveau.size() - 1;
    if (niveau == 0) {
        _connexion->executer(QStringLiteral("COMMIT"));
        const QSet<QString> ecrites = std::move(_ecrituresParNiveau.back());
        _ecrituresParNiveau.pop_back();
        if (!ecrites.isEmpty())
            _ecouteurs->notifier(ecrites);
        return;
    }
    _connexion->executer(QStringLiteral("RELEASE sp%1").arg(niveau));
    QSet<QString> ecrites = std::move(_ecrituresParNiveau.back());
    _ecrituresParNiveau.pop_back();
    _ecrituresParNiveau.back().unite(ecrites);
}

void BaseDeDonnees::_annulerNiveau()
{
    const size_t niveau = _ecrituresParNiveau.size() - 1;
    _ecrituresParNiveau.pop_back();
    // SQLite may have rolled the whole transaction back by itself (a full
    // disk, an I/O error): then there is nothing left to undo.
    if (!_connexion->enTransaction())
        return;
    // This runs while the body's exception travels on; a failure here would
    // only hide it, and the connection reports its state at the next statement.
    try {
        if (niveau == 0) {
            _connexion->executer(QStringLiteral("ROLLBACK"));
        } else {
            _connexion->executer(QStringLiteral("ROLLBACK TO sp%1").arg(niveau));
            _connexion->executer(QStringLiteral("RELEASE sp%1").arg(niveau));
        }
    } catch (const SqliteException &) {
    }
}

Abonnement BaseDeDonnees::ecouterChangements(EcouteurChangements ecouteur)
{
    return Abonnement(_ecouteurs, _ecouteurs->ajouter(std::move(ecouteur)));
}

std::unique_ptr<RequeteSurveillee> BaseDeDonnees::surveiller(QString sql, ArgumentsSql arguments,
                                                             QSet<QString> tablesLues,
                                                             RequeteSurveillee::Ecouteur ecouteur)
{
    return std::make_unique<RequeteSurveillee>(*this, std::move(sql), std::move(arguments), std::move(tablesLues),
                                               std::move(ecouteur));
}
