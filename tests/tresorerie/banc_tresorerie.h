#pragma once

#include "tests/caisse/donnees_brouillard.h"
#include "tests/support/app_temporaire.h"

#include <QDateTime>
#include <QStringList>

#include <optional>

// Writes a company database with its treasury as the pull leaves it: safes,
// counters, accounts, movements, requests, remittances and entry lines, and
// the till's cash taken by session.
class DonneesTresorerie : public DonneesBrouillard
{
public:
    explicit DonneesTresorerie(AppDatabase &base);

    void droits(const QStringList &codes);
    void coffre(const char *uuid, const char *nom, qint64 solde, const char *statut = "actif",
                std::optional<QString> code = std::nullopt, bool validation = false);
    void guichet(const char *uuid, std::optional<QString> coffre, const char *nom, qint64 solde,
                 const char *statut = "actif", std::optional<QString> titulaire = std::nullopt);
    void compte(const char *uuid, const char *type, const char *nom, qint64 solde, const char *statut = "actif",
                std::optional<QString> banque = std::nullopt, std::optional<QString> numero = std::nullopt);
    void mouvement(const QString &uuid, const char *nature, const char *caisse, const char *type, const char *sens,
                   qint64 montant, qint64 soldeApres, const QDateTime &creeLe,
                   std::optional<QString> motif = std::nullopt, std::optional<QString> auteur = std::nullopt);
    void demande(const char *uuid, const char *nature, std::optional<QString> caisse, qint64 montant,
                 const QDateTime &creeLe, const char *statut = "en_attente",
                 std::optional<QString> operation = std::nullopt, std::optional<QString> motif = std::nullopt,
                 std::optional<QString> demandeur = std::nullopt);
    // A remittance the server recorded.
    void versement(const QString &uuid, std::optional<QString> session, const char *type, const char *destination,
                   qint64 montant, const QDateTime &creeLe, std::optional<QString> reference = std::nullopt,
                   std::optional<QString> motif = std::nullopt);
    void ecriture(const QString &uuid, const char *compte, const char *date, const char *piece, const char *sens,
                  qint64 montant, std::optional<QString> libelleCompte = std::nullopt, const char *libelle = "Ligne",
                  const char *journal = "VE");
    // A "versement.creer" of this workstation in that state, as the form queues it.
    void versementEnFile(const char *uuid, const char *session, const char *type, const char *destination,
                         double montant, const char *etat, const QDateTime &creeLe);
    // The state keys of the server tables received with their history.
    void recues(const QStringList &tables);

private:
    AppDatabase &_db;
};

// The same on a fresh company database.
class BancTresorerie : public AppTemporaire, public DonneesTresorerie
{
public:
    BancTresorerie();
};
