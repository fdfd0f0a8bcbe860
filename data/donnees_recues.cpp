/*
 * Answers what has been received by reading the state entries kept in the database: the list of
 * tables, one marker per table and the time of the last success. The caller fetches the set once
 * with tablesRecues and passes it to tableDisponible for each table, which then reads only that
 * table's marker.
 */
#include "data/donnees_recues.h"

#include "data/app_database.h"

#include <nlohmann/json.hpp>

QSet<QString> tablesRecues(AppDatabase &db)
{
    const QString tables = db.lireEtat(QStringLiteral("tables_pull")).value_or(QString());
    if (tables.isEmpty())
        return {};
    // With exceptions turned off, malformed JSON gives a discarded value, which is no array and so
    // ends in the empty set.
    const auto liste = nlohmann::ordered_json::parse(tables.toStdString(), nullptr, false);
    if (!liste.is_array())
        return {};
    QSet<QString> recues;
    // An element that is not a text is kept as its JSON form: 12 becomes "12".
    for (const auto &element : liste)
        recues.insert(QString::fromStdString(element.is_string() ? element.get<std::string>() : element.dump()));
    return recues;
}

bool historiqueCharge(AppDatabase &db, const QString &tableServeur)
{
    return db.lireEtat(QStringLiteral("historique.") + tableServeur) == QStringLiteral("ok");
}

bool tableDisponible(AppDatabase &db, const QSet<QString> &recues, const QString &tableServeur)
{
    return recues.contains(tableServeur) && historiqueCharge(db, tableServeur);
}

std::optional<QDateTime> derniereSynchro(AppDatabase &db)
{
    const auto texte = db.lireEtat(QStringLiteral("dernier_sync_reussi"));
    if (!texte)
        return std::nullopt;
    const QDateTime moment = QDateTime::fromString(*texte, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    return moment;
}
