#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class AppDatabase;

// The company's reference lists changed on the workstation: VAT rates,
// payment means and currencies, each change checked, then written with its
// outbox operation and undo snapshot in one transaction.
class ReferentielsService
{
public:
    using Horloge = std::function<QDateTime()>;
    using GenerateurUuid = std::function<QString()>;

    ReferentielsService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

private:
    AppDatabase &_db;
    Horloge _horloge;
    GenerateurUuid _uuid;
};
