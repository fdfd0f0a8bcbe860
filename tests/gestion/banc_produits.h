#pragma once

#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "gestion/contexte_local.h"
#include "tests/support/devises_essai.h"
#include "gestion/gestion_exception.h"
#include "gestion/gestion_produits.h"
#include "tests/support/impression.h"
#include "gestion/produit_saisie.h"

#include <gtest/gtest.h>

#include <functional>

// A company counting in euros (two decimals) with a family, a category, two
// VAT rates (one inactive), one stored product and every product right.
class BancProduits
{
public:
    using Json = nlohmann::ordered_json;

    BancProduits();

    // Back to the company as every test starts from it, the outbox empty.
    void remettre();

    void accorder(const QStringList &codes);
    void retirerDroits();
    // The base currency becomes this one.
    void compterEn(const DeviseLocale &devise);
    void ajouterProduit(const QString &uuid, const QString &libelle, ProduitsLocauxCompanion autres = {});

    std::optional<ProduitLocal> produit(const QString &uuid);
    std::vector<ProduitLocal> produits();
    std::vector<OutboxOp> operations();
    static Json payload(const OutboxOp &operation);

    // The refusal's code and message, or "accepte".
    static std::pair<QString, QString> refus(const std::function<void()> &operation);

    // The stored product every test may change.
    static inline const QString riz = QStringLiteral("11111111-1111-4111-8111-111111111111");
    static inline const QString famille = QStringLiteral("22222222-2222-4222-8222-222222222222");
    static inline const QString categorie = QStringLiteral("33333333-3333-4333-8333-333333333333");
    static inline const QString categorieInactive = QStringLiteral("44444444-4444-4444-8444-444444444444");

    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    ContexteLocal contexte{base, [this] { return app.maintenant; }, [this] {
        return QStringLiteral("00000000-0000-4000-8000-%1").arg(++uuids, 12, 10, QLatin1Char('0'));
    }};
    GestionProduits gestionProduits{contexte};

private:
    void _semer();
};

class ProduitsEssai : public testing::Test, public BancProduits
{
};
