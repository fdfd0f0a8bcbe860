#pragma once

#include "data/app_database.h"
#include "tests/support/app_temporaire.h"
#include "gestion/gestion_exception.h"
#include "commerciaux/documents_service.h"
#include "tests/support/impression.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <deque>
#include <functional>

// A company database in the base currency XOF, every right of the documents
// granted, a fixed clock and uuids in the form of version-4 ones: the n-th
// begins with n in two hexadecimal digits, so that its number is known, unless
// the test queues its own.
class BancDocuments : public testing::Test
{
public:
    using Json = nlohmann::ordered_json;

    BancDocuments();

    static QString uuidNumero(int n);
    static LigneSaisie ligne(const char *libelle, qint64 quantiteMilli, qint64 prixMineur, qint64 tvaCentiemes = 0,
                             std::optional<QString> produitUuid = std::nullopt);

    void accorder(const QStringList &codes);
    void retirer(const QString &code);
    void baseEnEuros();
    void client(const QString &uuid, const QString &nom, std::optional<QString> telephone = std::nullopt,
                std::optional<QString> email = std::nullopt, std::optional<QString> adresse = std::nullopt);

    // A quote or an invoice of the lines, without customer.
    QString creer(const QString &type, const std::vector<LigneSaisie> &lignes);
    DocumentLocal lire(const QString &uuid);
    std::vector<DocumentLocal> documents() { return base.selectionner(base.documentsLocaux()); }
    std::vector<DocumentLigneLocale> lignes() { return base.selectionner(base.documentLignesLocales()); }
    std::vector<RappelClientLocal> rappels() { return base.selectionner(base.rappelsClientsLocaux()); }
    std::vector<OutboxOp> operations() { return base.selectionner(base.outboxOps()); }
    static Json payload(const OutboxOp &op) { return Json::parse(op.payload().toStdString()); }
    static Json annulation(const OutboxOp &op)
    {
        return Json::parse(op.annulation().value_or(QString()).toStdString());
    }

    // A snapshot entry and the text of a whole snapshot.
    static Json entree(const char *table, const QString &uuid, Json ligne = nullptr);
    static std::string multi(std::vector<Json> entrees);

    // The refusal's code, and not a row nor an operation more.
    void verifierRefus(const std::function<void()> &action, const char *code);

    AppTemporaire app;
    AppDatabase &base = app.base();
    std::deque<QString> uuidsPrevus;
    int uuids = 0;
    DocumentsService service{base, [this] { return app.maintenant; }, [this] { return _prochainUuid(); }};

private:
    QString _prochainUuid();
};
