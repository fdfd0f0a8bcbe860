#pragma once

#include <QCoro/QCoroTask>

#include <QStringList>

#include <optional>
#include <vector>

class SessionController;

// A family of the catalogue the server offers every company.
struct FamilleCommune
{
    qint64 id;
    QString nom;
    QStringList categories;
};

// What an import created, and what the company had already.
struct BilanImportCommun
{
    qint64 familles = 0;
    qint64 categories = 0;
    qint64 ignorees = 0;
};

// The families and categories the server offers every company, imported by
// the server itself. A call needs only the controller, so the object may go
// before its calls end; every failure is the server client's ApiException.
class CatalogueCommunEnLigne
{
public:
    explicit CatalogueCommunEnLigne(SessionController &session);

    // In the server's order; a family without a number, which could be
    // neither told apart nor asked for, is left out.
    QCoro::Task<std::vector<FamilleCommune>> familles();
    // The chosen families by number, or all of them. Then a synchronisation
    // brings down what the server created; when that run fails, the
    // scheduler brings it later, and the import still stands.
    QCoro::Task<BilanImportCommun> importer(std::optional<std::vector<qint64>> ids);

private:
    SessionController &_session;
};
