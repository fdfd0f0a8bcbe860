#pragma once

#include "data/tables/outbox.h"
#include "domain/monnaie.h"
#include "gestion/service_local.h"

#include <QSet>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

// One unsent operation as the operation pages list it.
struct OperationEnAttenteEnvoi
{
    QString libelle;
    // Minor units of the base currency; 0 for a decision.
    qint64 montant = 0;
    // The last error of a failed send.
    std::optional<QString> erreur;

    bool operator==(const OperationEnAttenteEnvoi &) const = default;
};

// What the safe side and the account side share: the rights, the decisions
// on the requests of their nature, and the one write of an operation. Each
// operation is one outbox row and nothing else; the server applies it, or
// keeps it as a request, and the pull brings the balances back.
class OperationsTresorerie : public ServiceLocal
{
public:
    bool peutOperer();
    bool peutValider();

    // Validates or refuses a waiting request of this side's nature.
    void decider(const QString &demandeUuid, bool valider);
    // The requests with a decision the local tables do not show yet: one
    // request takes at most one such decision.
    QSet<QString> decisionsEnAttente();

protected:
    struct Cote
    {
        // Of the requests this side decides.
        QString nature;
        TypeOperation typeDecision;
        // The refusal of a right, and the side's own refusal type.
        QString messageDroit;
        std::exception_ptr (*refus)(const QString &message);
    };

    OperationsTresorerie(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid, Cote cote);

    // The box exists here and names the signed-in user as responsible.
    virtual bool _estResponsable(const QString &caisseUuid) = 0;

    // The signed-in user is the one named.
    bool _estUtilisateur(const std::optional<QString> &utilisateurUuid);
    [[noreturn]] void _refuser(const QString &message) const;
    // The rights, then the amount: the two checks every operation starts with.
    void _exigerDroitEtMontant(qint64 montant);
    // The checks and the queue in one transaction, with who queued it; the
    // step throws its refusal or gives the payload.
    void _enregistrer(TypeOperation type, const std::function<Json()> &verifierEtConstruire);
    // The unsent operations of those types and the side's decisions, newest
    // first; libelle names an operation from its type and payload.
    std::vector<OperationEnAttenteEnvoi>
    _enAttenteEnvoi(std::vector<QString> types, const std::function<QString(const QString &, const Json &)> &libelle);
    Monnaie _monnaie();

    // Trimmed, and left out when nothing remains.
    static void ajouterTexte(Json &payload, const char *cle, const std::optional<QString> &texte);

private:
    Cote _cote;
};
