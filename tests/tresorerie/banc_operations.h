#pragma once

#include "data/app_database.h"
#include "gestion/type_operation.h"
#include "tests/support/app_temporaire.h"
#include "tresorerie/coffre_operations.h"
#include "tresorerie/compte_operations.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <optional>

struct Caisse
{
    const char *statut = "actif";
    bool validation = false;
    std::optional<QString> responsable = std::nullopt;
    qint64 solde = 0;
};

// A company in XOF (EUR known too) with its safes, counters and accounts as
// the pull writes them, the signed-in user "moi" without any right, a fixed
// clock and uuids "op-1", "op-2"…
class BancOperations : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    BancOperations();

    void droits(const QStringList &codes);
    void utilisateur(const std::optional<QString> &uuid);
    void systeme(bool membre);
    void baseEn(const char *code);
    void coffre(const char *uuid, const char *nom, Caisse caisse = {});
    void guichet(const char *uuid, std::optional<QString> coffre, const char *nom, const char *statut = "actif",
                 qint64 solde = 0, std::optional<QString> titulaire = std::nullopt);
    void compte(const char *uuid, const char *type, const char *nom, Caisse caisse = {},
                std::optional<QString> banque = std::nullopt);
    void demande(const char *uuid, const char *nature, const char *caisse, qint64 montant,
                 const char *statut = "en_attente", std::optional<QString> operation = std::nullopt,
                 std::optional<QString> motif = std::nullopt, std::optional<QString> demandeur = std::nullopt);
    // A row queued by another build of the program, without its author.
    QString enFile(TypeOperation type, const Json &payload);
    // Moves a queued row to that state, as the push leaves it.
    void marquer(const QString &opUuid, const char *etat, std::optional<QString> message = std::nullopt);
    // The end of a successful synchronisation, at the clock's time.
    void synchroReussie();

    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    int auteursNotes();

    // The refusal's type and message, and not a row more in the outbox nor
    // in the state store.
    template<class Refus>
    void verifierRefus(const std::function<void()> &action, const QString &message)
    {
        const auto avant = operations().size();
        const int auteurs = auteursNotes();
        try {
            action();
            ADD_FAILURE() << "accepté";
        } catch (const Refus &refus) {
            EXPECT_EQ(refus.message(), message);
        }
        EXPECT_EQ(operations().size(), avant);
        EXPECT_EQ(auteursNotes(), auteurs);
    }

    AppTemporaire app;
    AppDatabase &base = app.base();
    int uuids = 0;
    CoffreOperations coffres{base, [this] { return app.maintenant; },
                             [this] { return QStringLiteral("op-%1").arg(++uuids); }};
    CompteOperations comptes{base, [this] { return app.maintenant; },
                             [this] { return QStringLiteral("op-%1").arg(++uuids); }};
};
