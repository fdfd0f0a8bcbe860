#pragma once

#include "tests/caisse/banc_caisse.h"
#include "caisse/historique_cloture.h"

#include <ostream>
#include <string>

// The till of BancCaisse with what the closing history reads: closed
// sessions, the server's steps as the pull stores them and correction
// operations waiting in the outbox.
class BancCloture : public BancCaisse
{
public:
    BancCloture();

    // The company's base currency becomes the euro (2 decimals); XOF (0) before.
    void enEuros();
    void sessionFermee(const QString &uuid, std::optional<qint64> declareMineur, std::optional<qint64> ecartMineur,
                       const QDateTime &fermeeLe);
    void etape(const QString &uuid, const QString &sessionUuid, const QString &regularisationUuid,
               const QString &action, RegularisationsHistoriqueLocalesCompanion autres = {});
    // Queued at the clock's time, with a fresh operation uuid.
    void operation(const QString &type, const QString &payload, const QString &etat = QStringLiteral("en_attente"));

    std::vector<LigneHistoriqueCloture> historique(const QString &sessionUuid = QStringLiteral("s-1"))
    {
        return historiqueCloture(base, sessionUuid);
    }

private:
    int _operations = 0;
};

// Each line as "action:request", "*" after a waiting one: the order of a
// history at a glance.
std::vector<std::string> resume(const std::vector<LigneHistoriqueCloture> &lignes);

void PrintTo(const LigneHistoriqueCloture &ligne, std::ostream *flux);
void PrintTo(const CorrectionEnCours &correction, std::ostream *flux);
void PrintTo(const EffectifCloture &effectif, std::ostream *flux);
