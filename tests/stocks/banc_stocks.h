#pragma once

#include "data/app_database.h"
#include "gestion/contexte_local.h"
#include "stocks/lectures_stock.h"
#include "stocks/stocks_service.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/uuids_prevus.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <optional>

// A company database on a fixed clock, with uuids "u-1", "u-2"… unless the
// test queues its own; no right is granted.
class BancStocks : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    void accorder(const QStringList &codes);
    void produit(const QString &uuid, qint64 stockMilli, qint64 cmupDix = 0,
                 std::optional<qint64> alerteMilli = std::nullopt, const QString &statut = QStringLiteral("ac"));
    // An outflow of a sale made here, as the till writes it.
    void sortie(const QString &produitUuid, qint64 quantiteMilli, bool confirme = false);
    void magasin(const QString &uuid, const QString &statut, bool gestionStock);

    std::vector<ProduitLocal> produits() { return base.selectionner(base.produitsLocaux()); }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }

    AppTemporaire app;
    AppDatabase &base = app.base();
    UuidsPrevus uuidsPrevus;
    StocksService service{base, [this] { return app.maintenant; }, [this] { return uuidsPrevus.prochain(); }};
    // The frame the stock's use cases share, on the same clock and uuids.
    ContexteLocal contexte{base, [this] { return app.maintenant; }, [this] { return uuidsPrevus.prochain(); }};
    LecturesStock lectures{base};
};

// The call is refused with that code. The message is compared only when
// given: where it carries the operation's own values (names, counts); the
// fixed texts are checked once, in the refusals' table.
void refusAttendu(const std::function<void()> &appel, const char *code, const QString &message = {});

inline const char *const droitRefuse = "Vous n'avez pas le droit d'effectuer cette action.";
