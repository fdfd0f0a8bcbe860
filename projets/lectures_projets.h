#pragma once

#include "data/app_database.h"

#include <optional>

class Monnaie;

// The project records the use cases read, each read anew at every call, and
// the refusal when one that must exist does not.
class LecturesProjets
{
public:
    explicit LecturesProjets(AppDatabase &db);

    std::optional<ProjetLocal> projet(const QString &uuid) const;
    ProjetLocal projetExistant(const QString &uuid) const;
    std::optional<TacheLocale> tache(const QString &uuid) const;
    TacheLocale tacheExistante(const QString &uuid) const;
    // The signed-in user.
    std::optional<QString> utilisateurCourant() const;
    // The base currency, in which every amount is sent.
    Monnaie monnaie() const;

private:
    AppDatabase &_db;
};
