#pragma once

#include "fne/etat_fne_vente.h"
#include "gestion/service_local.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class RequeteSurveillee;

// The sales' e-invoice certification as the workstation asks for it: the
// server certifies; the workstation queues the requests and the settings of
// the server's access, and reads the results the pull brings. The API keys
// travel only in the settings operation's payload, never in a table. A
// refusal is a GestionException with its own code, thrown before anything is
// written.
class FneService : public ServiceLocal
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    FneService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
    ~FneService();

    std::optional<FneParametreLocal> parametres();
    // The chosen environment has its address and the server holds its key.
    bool estConfigure();
    EtatFneVente etatVente(const QString &venteUuid);
    // The sale's state at once, then after every change of the results or of
    // the outbox, until the surveillance is dropped.
    Surveillance observerVente(const QString &venteUuid, std::function<void(const EtatFneVente &)> ecouteur);

    // A valid sale, neither certified nor with a request pending.
    void certifierVente(const QString &venteUuid);
    // A certified sale without a credit note nor a request pending.
    void genererAvoir(const QString &venteUuid);
    // Texts are trimmed; a blank address or key keeps what the settings hold.
    // An address must be https with a host, in either environment.
    void configurer(const QString &environnement, const QString &urlTest, const QString &urlProduction,
                    const QString &cleTest, const QString &cleProduction);
};
