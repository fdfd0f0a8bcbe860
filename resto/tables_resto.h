#pragma once

#include "data/app_database.h"

#include <nlohmann/json.hpp>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContexteLocal;
enum class RefusResto;
class LecturesResto;
class RequeteSurveillee;

// The dining room's tables: creating, changing and deleting them, the states
// set by hand, merging and splitting.
class TablesResto
{
public:
    using Json = nlohmann::ordered_json;

    TablesResto(const ContexteLocal &contexte, const LecturesResto &lectures);

    // Texts trimmed, a blank name or zone kept as none; the service flag is
    // sent as asked and stored only while no other table is the service one.
    QString creer(const QString &numero, const std::optional<QString> &nom, qint64 capacite,
                  const std::optional<QString> &zone, bool tableService);
    // Only what changes is sent, nothing when nothing does.
    void modifier(const QString &uuid, const Json &champs);
    void supprimer(const QString &uuid);
    void changerStatut(const QString &uuid, const QString &statut);
    void fusionner(const QString &principaleUuid, const QStringList &uuids);
    void separer(const QString &principaleUuid);

    std::unique_ptr<RequeteSurveillee> observer(std::function<void(const std::vector<TableRestoLocale> &)> ecouteur);
    static QString libelle(const TableRestoLocale &table);
    std::optional<QString> refusSuppression(const TableRestoLocale &table) const;

private:
    // The table's fields once the change applies, each checked.
    struct Champs
    {
        QString numero;
        std::optional<QString> nom;
        qint64 capacite = 0;
        std::optional<QString> zone;
        std::optional<qint64> ordre;
        bool service = false;
    };
    Champs _champsApres(const TableRestoLocale &table, const Json &champs) const;
    // What differs from the stored row, as sent.
    static Json _modifies(const TableRestoLocale &table, const Champs &apres);
    // Refuses a number that another table than sauf already has.
    void _numeroLibre(const QString &numero, const std::optional<QString> &sauf) const;
    bool _serviceExiste() const;
    // Why the table cannot be deleted, or none when it can.
    std::optional<RefusResto> _raisonSuppression(const TableRestoLocale &table) const;

    const ContexteLocal &_contexte;
    const LecturesResto &_lectures;
    AppDatabase &_db;
};
