/*
 * Holds the fixed list of intervention kinds with their statuses, and finds a kind by its exact
 * name.
 */
#include "biens/statuts_intervention.h"

#include <algorithm>

const std::vector<GenreIntervention> &statutsIntervention()
{
    // Built once and kept until the program ends, so pointers into it stay valid. An expense has
    // one status and no closed one.
    static const std::vector<GenreIntervention> genres{
        {QStringLiteral("maintenance"),
         {QStringLiteral("ouverte"), QStringLiteral("en_cours"), QStringLiteral("terminee"), QStringLiteral("annulee")},
         {QStringLiteral("terminee"), QStringLiteral("annulee")}},
        {QStringLiteral("visite"),
         {QStringLiteral("planifiee"), QStringLiteral("effectuee"), QStringLiteral("annulee")},
         {QStringLiteral("effectuee"), QStringLiteral("annulee")}},
        {QStringLiteral("depense"), {QStringLiteral("enregistree")}, {}},
    };
    return genres;
}

const GenreIntervention *genreIntervention(const QString &genre)
{
    const auto &genres = statutsIntervention();
    const auto trouve =
        std::find_if(genres.begin(), genres.end(), [&](const GenreIntervention &g) { return g.genre == genre; });
    // Callers must test for null before reading the statuses.
    return trouve == genres.end() ? nullptr : &*trouve;
}
