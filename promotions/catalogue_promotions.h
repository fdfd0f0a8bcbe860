#pragma once

#include "data/abonnement.h"
#include "data/app_database.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class LignesModifiees;

// The active promotions in the engine's form, kept between calls as the
// commits leave them: read whole once, then, after a commit that wrote the
// promotion tables, only the promotions whose rows it wrote (the rows they
// hold now and the rows they held), so that a basket priced right after a
// change reads one promotion, not the catalogue. A commit whose rows are not
// known has it read whole again.
class CataloguePromotions
{
public:
    using Json = nlohmann::ordered_json;

    explicit CataloguePromotions(AppDatabase &db);

    // As committed; not to be called inside a transaction, whose changes the
    // catalogue hears only once committed.
    std::shared_ptr<const Json> courant();

    // The whole catalogue read now, kept nowhere: by number, then title,
    // compared as texts.
    static Json lire(AppDatabase &db);

private:
    // The engine's order: not numbered first, then number and title as the
    // database compares texts (their UTF-8 bytes), then the order written.
    struct Cle
    {
        std::optional<QByteArray> numero;
        QByteArray titre;
        qint64 rowid;

        bool operator<(const Cle &autre) const;
    };

    void _noter(const QSet<QString> &tables, const LignesModifiees &lignes);
    void _toutLire();
    QSet<QString> _promotionsEcrites();
    void _relire(const QString &uuid);
    // Notes the table's rows that belong to the promotion now (colonne holds
    // their owner) and gives the last one's rowid: for the promotions' own
    // table, its row.
    qint64 _noterProprietaires(const QString &table, const QString &colonne, const QString &uuid);
    static Cle _cle(const PromotionLocale &promotion, qint64 rowid);

    AppDatabase &_db;
    const QString _tablePromotions;
    const QString _tableProduits;
    const QString _tableConditions;
    Abonnement _changements;
    // The last catalogue given, and whose each of its maps is, in its order.
    std::shared_ptr<Json> _catalogue;
    std::vector<QString> _ordre;
    bool _aRelire = true;
    // The rows written since the catalogue was built, table by table.
    QHash<QString, QSet<qint64>> _ecrites;
    // Whose every row of the three tables is, table by table: rowid to promotion uuid.
    QHash<QString, QHash<qint64, QString>> _proprietaires;
    // The active promotions' places in the engine's order, and the maps of
    // those read since the last catalogue was given.
    std::map<QString, Cle> _actives;
    std::map<QString, Json> _relues;
};
