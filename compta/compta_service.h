#pragma once

#include "compta/ligne_ecriture.h"
#include "compta/role_compte.h"
#include "gestion/service_local.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class RequeteSurveillee;

// The workstation's side of the accounting: the server keeps the books; the
// workstation sets the account of each role, asks for a period's entries and
// sends manual balanced entries, each queued as one outbox operation. A
// refusal is a GestionException with its own code, thrown before anything is
// written.
class ComptaService : public ServiceLocal
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    ComptaService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
    ~ComptaService();

    // The fourteen roles in their fixed order: at once, then after every
    // change of the companies' own numbers, until the surveillance is dropped.
    Surveillance observerRoles(std::function<void(const std::vector<RoleCompte> &)> ecouteur);
    std::vector<RoleCompte> roles();

    // The number is trimmed; the role keeps the uuid of its row.
    void configurerCompte(const QString &cle, const QString &texte);
    // A posting request still unsent, whatever its period.
    bool comptabilisationEnAttente();
    // Both days included, at most 400 days apart; each call queues one more
    // request.
    void demanderComptabilisation(const QDate &du, const QDate &au);
    void ecritureManuelle(const QDate &date, const QString &libelle, const std::vector<LigneEcriture> &lignes);

    // 3 to 12 ASCII digits, tested on the trimmed text.
    static bool compteValide(const QString &texte);
};
