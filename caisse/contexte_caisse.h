#pragma once

#include "data/app_database.h"
#include "gestion/type_operation.h"

#include <QDateTime>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Monnaie;
class PromotionsService;
class ReglesPrix;
struct StocksLus;

// What every use case of the till shares, made once by the service and
// handed to each by reference: the database, the clock, the uuid generator,
// the device code, the frame each selling operation checks first (rights,
// open session, store), the outbox, and the price and promotion services
// with their caches. The open session is read anew at each call.
class ContexteCaisse
{
public:
    using Json = nlohmann::ordered_json;
    using Horloge = std::function<QDateTime()>;
    using GenerateurUuid = std::function<QString()>;

    ContexteCaisse(AppDatabase &db, QString codeAppareil, Horloge horloge, GenerateurUuid nouvelUuid);
    ~ContexteCaisse();
    ContexteCaisse(const ContexteCaisse &) = delete;
    ContexteCaisse &operator=(const ContexteCaisse &) = delete;

    AppDatabase &db() { return _db; }
    const QString &codeAppareil() const { return _codeAppareil; }
    QDateTime maintenant() const { return _horloge(); }
    QString nouvelUuid() const { return _uuid(); }

    bool aUnDroit(const QStringList &codes);
    std::optional<SessionCaisseLocale> sessionOuverte();
    // The active stores with a code, in the order they were stored.
    std::vector<MagasinLocal> magasinsUtilisables();
    // The store the till sells for: the open session's, or without a session
    // the first active store with a code; none when that store is not active
    // any more.
    std::optional<QString> magasinUuidCaisse();
    // Refuses "session_absente" without an open session, then
    // "droit_insuffisant" without a selling right or one of autresDroits.
    void exigerSessionEtDroit(const QStringList &autresDroits = {});
    // One outbox row, in the caller's transaction when there is one; a fresh
    // operation uuid unless one is given.
    void enfiler(TypeOperation type, const Json &payload, const std::optional<Json> &annulation = std::nullopt,
                 const std::optional<QString> &opUuid = std::nullopt);
    Monnaie monnaie();

    // From what a computation read beforehand while it runs, else from the
    // database.
    std::optional<ProduitLocal> produit(const QString &uuid);
    // The product's VAT rate in hundredths of a percent; 0 without one.
    qint64 tvaBp(const ProduitLocal &produit);

    // Both built on first use, on the till's clock, and kept with their
    // caches (the promotion catalogue) for every use case.
    PromotionsService &promotions();
    ReglesPrix &reglesPrix();

    // While a computation that writes nothing runs: what it read beforehand
    // in a few set queries, in place of a query per product. None otherwise.
    const StocksLus *stocksLus() const { return _stocksLus; }
    void lireDepuis(const StocksLus *lus) { _stocksLus = lus; }

private:
    AppDatabase &_db;
    QString _codeAppareil;
    Horloge _horloge;
    GenerateurUuid _uuid;
    std::unique_ptr<PromotionsService> _promotions;
    std::unique_ptr<ReglesPrix> _regles;
    const StocksLus *_stocksLus = nullptr;
};
