/*
 * Derives a day's figures from its sessions at each call, with nothing cached: one shared fold
 * adds up whatever a small lambda picks from a session. A day without sessions therefore gives 0
 * for the sums and is not in progress.
 */
#include "caisse/journee_caisse.h"

#include <algorithm>
#include <numeric>

namespace {

template<class Valeur>
qint64 somme(const std::vector<SessionBrouillard> &sessions, Valeur valeur)
{
    // The qint64(0) seed fixes the type of the running total; a plain 0 would make it an int.
    return std::accumulate(sessions.begin(), sessions.end(), qint64(0),
                           [&](qint64 total, const SessionBrouillard &session) { return total + valeur(session); });
}

} // namespace

bool JourneeCaisse::enCours() const
{
    return std::any_of(sessions.begin(), sessions.end(), [](const SessionBrouillard &s) { return s.ouverte; });
}

qint64 JourneeCaisse::ventes() const
{
    return somme(sessions, [](const SessionBrouillard &s) { return s.nbVentes; });
}

qint64 JourneeCaisse::caMineur() const
{
    return somme(sessions, [](const SessionBrouillard &s) { return s.caMineur; });
}

qint64 JourneeCaisse::ecartMineur() const
{
    return somme(sessions, [](const SessionBrouillard &s) { return s.ecartMineur.value_or(0); });
}
