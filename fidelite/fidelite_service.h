#pragma once

#include "data/app_database.h"
#include "fidelite/detail_fidelite_client.h"
#include "fidelite/palier_saisie.h"
#include "fidelite/parametres_fidelite_saisie.h"
#include "gestion/service_local.h"

#include <QSet>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RequeteSurveillee;

// The loyalty programme on the workstation: its settings and reward tiers,
// changed here with one outbox operation each, and the reads the client's
// loyalty block and the payment page need. The server credits the points:
// balances, movements and rewards are only read. A refusal is a
// GestionException thrown before anything is written; every operation reads
// the tables and the rights anew.
class FideliteService : public ServiceLocal
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    FideliteService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
    ~FideliteService();

    // The one settings row, none before the server or this service wrote it.
    std::optional<ParametreFideliteLocal> parametres();
    void definirParametres(const ParametresFideliteSaisie &saisie);

    // Every tier of both statuses, smallest threshold first: at once, then
    // after every change of the table, until the surveillance is dropped.
    Surveillance observerPaliers(std::function<void(const std::vector<PalierFideliteLocal> &)> ecouteur);
    // A new active tier; gives its uuid.
    QString creerPalier(const PalierSaisie &saisie);
    // Sends only the fields that differ from the stored tier; nothing at all
    // when none does.
    void modifierPalier(const QString &uuid, bool actif, const PalierSaisie &saisie);
    // The rewards the tier granted stay.
    void supprimerPalier(const QString &uuid);

    std::optional<DetailFideliteClient> detailClient(const QString &clientUuid);
    // The active tier with the smallest threshold above the balance; a tier
    // whose threshold equals it is reached already.
    std::optional<PalierFideliteLocal> prochainPalier(qint64 solde);
    // The active client whose card bears the code, trimmed and in upper case.
    std::optional<ClientLocal> clientParCode(const QString &code);
    // What a sale of that total would earn; 0 while the programme is off.
    qint64 pointsEstimes(qint64 totalMineur);
    static qint64 calculerPoints(const ParametreFideliteLocal &parametres, qint64 totalMineur);

protected:
    void _validerPalier(const PalierSaisie &saisie);

private:
    std::optional<PalierFideliteLocal> _palier(const QString &uuid);
};
