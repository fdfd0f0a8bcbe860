/*
 * Reads projects, tasks, the current user and the currency from the local database. Record lookups
 * come in pairs: one gives an empty optional for an unknown uuid, the other builds on it and
 * throws a refusal, so that its callers can go on with a plain value.
 */
#include "projets/lectures_projets.h"

#include "domain/monnaie_de_base.h"
#include "projets/refus_projets.h"

LecturesProjets::LecturesProjets(AppDatabase &db)
    : _db(db)
{
}

std::optional<ProjetLocal> LecturesProjets::projet(const QString &uuid) const
{
    return _db.projetsLocaux().trouver(uuid);
}

ProjetLocal LecturesProjets::projetExistant(const QString &uuid) const
{
    auto lu = projet(uuid);
    if (!lu)
        throw refusProjets(RefusProjets::projetIntrouvable);
    // The optional is a local about to end, so its row is moved out.
    return std::move(*lu);
}

std::optional<TacheLocale> LecturesProjets::tache(const QString &uuid) const
{
    return _db.tachesLocales().trouver(uuid);
}

TacheLocale LecturesProjets::tacheExistante(const QString &uuid) const
{
    auto lue = tache(uuid);
    if (!lue)
        throw refusProjets(RefusProjets::tacheIntrouvable);
    return std::move(*lue);
}

std::optional<QString> LecturesProjets::utilisateurCourant() const
{
    return _db.lireEtat(QStringLiteral("utilisateur_uuid"));
}

Monnaie LecturesProjets::monnaie() const
{
    return monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
}
