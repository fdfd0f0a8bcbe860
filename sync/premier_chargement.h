#pragma once

#include "core/api_v1.h"
#include "socle/base/garde.h"
#include "core/progression.h"
#include "sync/ecriture_pages.h"

#include <functional>

class AppDatabase;

// Fills a new workstation from the server: the reference lists, then every
// change page after page, written off the event loop as the pull writes
// them. A page's last transaction writes its cursor, so a broken load
// resumes where it stopped.
class PremierChargement
{
public:
    PremierChargement(ApiOrvantis &api, AppDatabase &base, int taillePage, Garde garde);

    QCoro::Task<> executer(std::function<void(const Progression &)> progression);

private:
    ApiOrvantis &_api;
    AppDatabase &_base;
    int _taillePage;
    Garde _garde;
    EcriturePages _pages;
};
