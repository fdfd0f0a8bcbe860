#pragma once

#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/en_concurrence.h"
#include "tresorerie/depenses_service.h"
#include "tresorerie/paiements_service.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// A company database in XOF (no decimals) with the payment and expense
// rights granted, the means "especes" and "mobile" active, "cheque"
// inactive and "credit" active; uuids "u-1", "u-2"… in the order asked.
class BancReglements : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    BancReglements();

    void accorder(const QStringList &codes);
    void retirerTousLesDroits();
    void baseEnEuros();
    void sansSociete();
    void mode(const QString &code, bool actif, qint64 ordre);
    // As the pull writes them.
    void creance(const QString &uuid, qint64 montant, qint64 regle = 0, const QString &client = QStringLiteral("cli-1"));
    void bon(const QString &uuid, const QString &statut, qint64 ttc, qint64 paye = 0,
             const QString &fournisseur = QStringLiteral("four-1"));
    QString type(const QString &libelle);

    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    OutboxOp derniere();
    Json dernierPayload();
    Json derniereAnnulation();
    // Every row of the tables these services write and the outbox count.
    std::string contenu();

    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    EnConcurrence<PaiementsService> concurrencePaiements{app};
    PaiementsService paiements{base, [this] { return app.maintenant; }, [this] {
                                   concurrencePaiements.avantUuid();
                                   return QStringLiteral("u-%1").arg(++uuids);
                               }};
    DepensesService depenses{base, [this] { return app.maintenant; },
                             [this] { return QStringLiteral("u-%1").arg(++uuids); }};
};
