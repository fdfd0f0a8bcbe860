#pragma once

#include "tresorerie/versements_a_faire.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

class AppDatabase;

// Cash remittances of till sessions to a safe or an account, as requests to
// the server: "versement.creer" is queued with no local row and no undo
// snapshot; the remittance comes back by the pull. Built on the open
// database whenever a page needs it; holds nothing else.
class VersementSaisie
{
public:
    using Horloge = std::function<QDateTime()>;
    using GenerateurUuid = std::function<QString()>;

    // Only the most recently opened sessions are offered.
    static constexpr int sessionsExaminees = 60;

    VersementSaisie(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    // Whether the user may remit: one of the treasury's managing codes or the
    // remittance code, or the system group; read at each call.
    bool peutVerser();

    // The recent sessions with cash left, most recently opened first. A
    // remittance counts as remitted once its row is back, as waiting while
    // its operation is unsent or confirmed without its row yet.
    std::vector<SessionAVerser> sessions();
    // Active safes by name, then active accounts by name.
    std::vector<DestinationVersement> destinations();
    // Most recently queued first.
    std::vector<VersementEnAttente> enAttente();

    // Queues the remittance and returns its uuid. Texts are trimmed; an empty
    // one is left out of the payload. Refusals (VersementInvalide), in this
    // order: "droit_insuffisant", "montant_invalide" below 1, "rien_a_verser"
    // when the session has no cash left, "montant_trop_eleve" above what is
    // left. The checks and the queuing are one transaction.
    QString verser(const DestinationVersement &destination, qint64 montant, const QString &motif,
                   const QString &reference, const QString &sessionUuid);

private:
    AppDatabase &_db;
    Horloge _horloge;
    GenerateurUuid _uuid;
};
