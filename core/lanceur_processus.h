#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>

// Starts a program and hands back how it ended; the platform's own
// implementation is QProcess, tests put a fake in its place.
struct DemandeProcessus { QString programme; QStringList arguments; QMap<QString, QString> environnement; std::chrono::milliseconds delaiMax{15000}; };
struct IssueProcessus { bool demarre = false; bool delaiDepasse = false; int codeSortie = -1; QByteArray sortie; QByteArray erreurs; };
class LanceurProcessus { public: virtual ~LanceurProcessus() = default; virtual QCoro::Task<IssueProcessus> lancer(DemandeProcessus demande) = 0; };
class LanceurQProcess : public LanceurProcessus { public: QCoro::Task<IssueProcessus> lancer(DemandeProcessus demande) override; };
