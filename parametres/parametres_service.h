#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class AppDatabase;

// The company settings that the server's catalogue defines: listed with
// their values for the settings page, and changed one at a time, each change
// queued for the server.
class ParametresService
{
public:
    using Horloge = std::function<QDateTime()>;
    using GenerateurUuid = std::function<QString()>;

    ParametresService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

private:
    AppDatabase &_db;
    Horloge _horloge;
    GenerateurUuid _uuid;
};
