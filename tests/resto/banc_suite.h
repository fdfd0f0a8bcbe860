#pragma once

#include "data/app_database.h"
#include "resto/resto_suite_service.h"
#include "tests/support/app_temporaire.h"
#include "tests/support/en_concurrence.h"
#include "tests/support/uuids_prevus.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <optional>
#include <string>

// A company database in XOF on a fixed clock (29 March 2026, 10:00) with the
// bookings and reasons service, uuids "u-1", "u-2"… unless the test queues
// its own; no right is granted. The customer "cli-1", the tables "t-1"
// (capacity 4) and "t-0" (capacity 0), the active means "especes" and the
// inactive "cheque" are there.
class BancSuite : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    BancSuite();

    void accorder(const QStringList &codes);
    // XOF (no decimals) or EUR (2).
    void baseEn(const QString &code);
    void motif(const QString &uuid, const QString &libelle, std::optional<qint64> ordre, bool actif = true);
    // A booking as the pull writes it.
    void reservationPullee(const QString &uuid, const QString &date, const QString &heure, ReservationsLocalesCompanion autres = {});
    // Awa, tomorrow at 19:00 for 90 minutes, 4 people at t-1, 20 000 estimated.
    static ReservationSaisie saisie();

    ReservationLocale lue(const QString &uuid) { return *base.reservationsLocales().trouver(uuid); }
    std::vector<ReservationPaiementLocal> paiements() { return base.selectionner(base.reservationPaiementsLocaux()); }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    Json payload();
    Json annulation();
    // The bookings, their payments and the outbox, as text.
    std::string contenu();
    // The refusal's code and message, with not one row changed.
    std::pair<QString, QString> refusSansEcriture(const std::function<void()> &action);

    // Runs premiere; at its uuid number declencheur, seconde runs on another
    // connection as EnConcurrence does. Gives seconde's refusal code, if any.
    std::optional<QString> enConcurrence(const std::function<void()> &premiere,
                                         std::function<void(RestoSuiteService &)> seconde, int declencheur)
    {
        return _concurrence.lancer(premiere, std::move(seconde), declencheur);
    }

    AppTemporaire app;
    AppDatabase &base = app.base();
    UuidsPrevus uuidsPrevus;
    RestoSuiteService service{base, [this] { return app.maintenant; }, [this] {
                                  _concurrence.avantUuid();
                                  return uuidsPrevus.prochain();
                              }};

private:
    EnConcurrence<RestoSuiteService> _concurrence{app};
};

inline const char *const droitRefuse = "Vous n'avez pas le droit d'effectuer cette action.";
