#pragma once

#include "data/app_database.h"
#include "commerciaux/impaye.h"
#include "commerciaux/ligne_saisie.h"
#include "gestion/service_local.h"

#include <QDate>
#include <QSet>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Monnaie;
class RequeteSurveillee;

// The company's quotes ("devis") and invoices ("facture") kept on the
// workstation, and the reminders of what customers still owe. Every change
// checks the user's rights first, then the document, then writes its rows and
// one outbox operation carrying the payload and the undo snapshot in one
// transaction. A refusal is a GestionException with its own code, thrown
// before anything is written. Nothing is kept between calls: every operation
// reads anew.
class DocumentsService : public ServiceLocal
{
public:
    using Surveillance = std::unique_ptr<RequeteSurveillee>;

    DocumentsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);
    ~DocumentsService();

    std::optional<DocumentLocal> document(const QString &uuid);
    // In the order of entry.
    std::vector<DocumentLigneLocale> lignes(const QString &documentUuid);
    // Each listener hears the rows at once, then after every change of the
    // table, until the surveillance is dropped.
    Surveillance observerUn(const QString &uuid, std::function<void(const std::optional<DocumentLocal> &)> ecouteur);
    // The documents of the type, newest date first, then by uuid descending.
    Surveillance observer(const QString &type, std::function<void(const std::vector<DocumentLocal> &)> ecouteur);

    // A quote or an invoice with its lines; blank customer texts are taken
    // from the customer's record when one is given. Gives its uuid.
    QString creer(const QString &type, const std::optional<QString> &clientUuid, const QString &clientNom,
                  const QString &clientTelephone, const QString &clientEmail, const QString &clientAdresse,
                  const QString &commentaire, const std::optional<QDate> &echeance,
                  const std::vector<LigneSaisie> &lignes);
    // A new invoice copied from a valid quote, which becomes "facture". Gives
    // the invoice's uuid.
    QString facturer(const QString &devisUuid);
    // montantMineur: what is paid now, at most the rest to pay.
    void payer(const QString &factureUuid, qint64 montantMineur);
    void annuler(const QString &documentUuid);

    // Every unpaid item of the company, the latest first.
    std::vector<Impaye> impayes();
    // The reminder proposed for an item.
    static QString texteRappel(const Impaye &item, const Monnaie &monnaie, const QString &entreprise);
    // canal: "whatsapp", "sms", "email", "appel" or "autre". Gives the
    // reminder's uuid.
    QString enregistrerRappel(const QString &canal, const std::optional<QString> &clientUuid,
                              const std::optional<QString> &documentUuid, const QString &message);
    // Newest first; only the document's when one is given.
    Surveillance observerRappels(std::function<void(const std::vector<RappelClientLocal> &)> ecouteur,
                                 const std::optional<QString> &documentUuid = std::nullopt);

private:
    QDate _aujourdhui() const;
    // One new uuid per row, in row order.
    std::vector<QString> _nouveauxUuid(std::size_t nombre);
};
