#pragma once

#include "data/app_database.h"
#include "resto/plats_service.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/uuids_prevus.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <utility>

// A company database with the compositions service, uuids "u-1", "u-2"…, no
// right granted, and a small catalogue (purchase price incl. / excl. VAT):
// the dish "plat" (sale 3 000) and the menus "menu", "menu-2"; the
// ingredients "riz" (1 000 / 900, kg), "huile" (333 / 300, L), "sel"
// (500 / 499) and "poivre" (499 / 400), all active; the inactive ingredient
// "vieux"; the simple product "coca" (400).
class BancPlats : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    BancPlats();

    void accorder(const QStringList &codes);
    void produit(const QString &uuid, const QString &libelle, const QString &type, ProduitsLocauxCompanion autres = {});
    // A stored row of the composition, as the pull leaves it.
    void ligne(const QString &uuid, const QString &parent, const QString &enfant, qint64 quantiteMilli);

    ProduitLocal lu(const QString &uuid) { return *base.produitsLocaux().trouver(uuid); }
    // The parent's rows in stored order: (uuid, component, quantity).
    std::vector<std::tuple<QString, QString, qint64>> lignes(const QString &parent);
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    Json payload();
    Json annulation();
    // The products, compositions and outbox, as text.
    std::string contenu();

    AppTemporaire app;
    AppDatabase &base = app.base();
    UuidsPrevus uuidsPrevus;
    PlatsService service{base, [this] { return app.maintenant; }, [this] { return uuidsPrevus.prochain(); }};
};
