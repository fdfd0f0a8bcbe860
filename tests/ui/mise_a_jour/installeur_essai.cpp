/*
 * Plays a scripted installation as an async generator and counts whether each run finished or was
 * dropped by its listener.
 */
#include "tests/ui/mise_a_jour/installeur_essai.h"

#include <QScopeGuard>

QCoro::AsyncGenerator<ProgressionMiseAJour> InstalleurEssai::installer(InfoVersion info)
{
    demandes.push_back(info);
    const std::vector<ProgressionMiseAJour> script = evenements;
    const std::optional<size_t> retenue = retenirAvant;
    // Also runs when the suspended frame is destroyed, which is how a dropped run gets counted.
    auto abandon = qScopeGuard([this] { ++abandonnees; });
    for (size_t i = 0; i < script.size(); ++i) {
        if (retenue == i) {
            Attente attente{*this};
            co_await attente;
        }
        ProgressionMiseAJour evenement = script[i];
        co_yield evenement;
    }
    abandon.dismiss();
    ++finies;
}

void InstalleurEssai::relacher()
{
    if (const auto suite = std::exchange(_enAttente, std::nullopt))
        suite->resume();
}
