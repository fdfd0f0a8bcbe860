#pragma once

#include "core/api_v1.h"
#include "data/orvantis_exception.h"
#include "socle/base/garde.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class AppDatabase;

// The parameters of a report, kept sorted by name.
using ParametresRapport = QMap<QString, QString>;

// The figures of one report and where they come from: the server (both flags
// false), this device's computation (both true) or the stored copy
// (horsLigne only). le dates the figures.
struct RapportCharge
{
    Json donnees;
    QDateTime le;
    bool horsLigne = false;
    bool local = false;
};

// A report that cannot be shown; its message is for the user.
class RapportIndisponible : public OrvantisException
{
public:
    explicit RapportIndisponible(QString message);
};

// Loads a report from the server, and when the server cannot be reached or
// is in trouble, from this device's computation, else from the copy of the
// last server answer. A refusal of the server itself is final.
class RapportsService
{
public:
    using FabriqueApi = std::function<QCoro::Task<std::unique_ptr<ApiOrvantis>>()>;
    using Horloge = std::function<QDateTime()>;

    // Owns none of them.
    RapportsService(AppDatabase &db, FabriqueApi api, Horloge horloge);

    QCoro::Task<RapportCharge> charger(QString cle, ParametresRapport params = {});

    // "rapport|<cle>|" then the parameters as name=value joined by "&".
    static QString _cle(const QString &cle, const ParametresRapport &params);

private:
    QCoro::Task<RapportCharge> _horsLigne(QString cle, ParametresRapport params);
    void _garder(const QString &cleCache, const Json &donnees, const QDateTime &le);

    AppDatabase &_db;
    FabriqueApi _api;
    Horloge _horloge;
    Garde::Source _vie;
};
