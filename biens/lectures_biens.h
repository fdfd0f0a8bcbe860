#pragma once

#include "data/app_database.h"

#include <optional>

class Monnaie;

// The property records the use cases read, each read anew at every call, and
// the refusal when one that must exist does not.
class LecturesBiens
{
public:
    explicit LecturesBiens(AppDatabase &db);

    std::optional<BienLocal> bien(const QString &uuid) const;
    BienLocal bienExistant(const QString &uuid) const;
    ProprietaireLocal proprietaireExistant(const QString &uuid) const;
    // Refused with "client_requis" unless the customer is known here.
    void exigerClient(const QString &clientUuid) const;
    // The base currency, in which every amount is sent.
    Monnaie monnaie() const;

private:
    AppDatabase &_db;
};
