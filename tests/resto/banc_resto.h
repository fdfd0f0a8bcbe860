#pragma once

#include "caisse/caisse_service.h"
#include "data/app_database.h"
#include "resto/resto_service.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/uuids_prevus.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>

// A company database on a fixed clock with its till and its dining room,
// uuids "u-1", "u-2"… unless the test queues its own; no right is granted.
class BancResto : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    void accorder(const QStringList &codes);
    void table(const QString &uuid, const QString &numero, const QString &statut = QStringLiteral("libre"),
               TablesRestoLocalesCompanion autres = {});
    void reservation(const QString &tableUuid, const QString &date, const QString &statut,
                     const std::optional<QString> &nomClient = std::nullopt, const QString &heure = QStringLiteral("20:30"));
    void commande(const QString &uuid, const std::optional<QString> &tableUuid, const QString &statut = QStringLiteral("encours"),
                  CommandesRestoLocalesCompanion autres = {});
    // One line of quantite portions at prix each, its total made of them.
    void ligne(const QString &uuid, const QString &commandeUuid, const QString &produitUuid, qint64 quantite = 1,
               qint64 prix = 1000, CommandeRestoLignesLocalesCompanion autres = {});
    // 100 units in stock unless autres says otherwise.
    void produit(const QString &uuid, qint64 prixMineur, const QString &type = QStringLiteral("Simple"),
                 ProduitsLocauxCompanion autres = {});
    std::optional<TableRestoLocale> tableLue(const QString &uuid) { return base.tablesRestoLocales().trouver(uuid); }
    std::vector<TableRestoLocale> tables() { return base.selectionner(base.tablesRestoLocales()); }
    std::optional<CommandeRestoLocale> commandeLue(const QString &uuid) { return base.commandesRestoLocales().trouver(uuid); }
    std::optional<CommandeRestoLigneLocale> ligneLue(const QString &uuid) { return base.commandeRestoLignesLocales().trouver(uuid); }
    std::vector<CommandeRestoLocale> commandes() { return base.selectionner(base.commandesRestoLocales()); }
    std::vector<CommandeRestoLigneLocale> lignes() { return base.selectionner(base.commandeRestoLignesLocales()); }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    // The last operation's payload and undo snapshot as JSON text.
    std::string payload();
    std::string annulation();

    AppTemporaire app;
    AppDatabase &base = app.base();
    UuidsPrevus uuidsPrevus;
    CaisseService caisse{base, QStringLiteral("7F3A"), [this] { return app.maintenant; },
                         [this] { return uuidsPrevus.prochain(); }};
    RestoService service{base, caisse, [this] { return app.maintenant; }, [this] { return uuidsPrevus.prochain(); }};
};

inline const char *const droitRefuse = "Vous n'avez pas le droit d'effectuer cette action.";
