/*
 * Keeps listeners in two maps that share one id counter, and calls the caches' map before the
 * other. A listener that takes only the table names is wrapped into one that also takes the rows,
 * so a single type is stored. The handle pairs a weak pointer to the registry with an id, and
 * removes that listener when destroyed or assigned over.
 */
#include "data/abonnement.h"

#include "data/traces_data.h"

#include <QtGlobal>

#include <exception>
#include <vector>

quint64 RegistreEcouteurs::ajouter(EcouteurChangements ecouteur, bool avantLesAutres)
{
    return ajouterAvecLignes(
        [ecouteur = std::move(ecouteur)](const QSet<QString> &tables, const LignesModifiees &) { ecouteur(tables); },
        avantLesAutres);
}

quint64 RegistreEcouteurs::ajouterAvecLignes(EcouteurLignes ecouteur, bool avantLesAutres)
{
    // Ids start at 1, which leaves 0 to mean a handle without a listener, and they are unique
    // across both maps, so retirer can erase from both blindly.
    const quint64 id = _suivant++;
    (avantLesAutres ? _caches : _ecouteurs).emplace(id, std::make_shared<EcouteurLignes>(std::move(ecouteur)));
    return id;
}

void RegistreEcouteurs::notifier(const QSet<QString> &tablesModifiees, const LignesModifiees &lignes)
{
    std::vector<std::pair<Ecouteurs *, quint64>> ids;
    // The ids are copied first because a listener may erase entries while this runs and break an
    // iteration over the maps. One removed before its turn is then not found below and is skipped.
    ids.reserve(taille());
    for (Ecouteurs *ecouteurs : {&_caches, &_ecouteurs}) {
        for (const auto &[id, ecouteur] : *ecouteurs)
            ids.emplace_back(ecouteurs, id);
    }
    for (const auto &[ecouteurs, id] : ids) {
        const auto trouve = ecouteurs->find(id);
        if (trouve == ecouteurs->end())
            continue;
        // A listener may drop itself while it runs: keep it alive until it returns.
        const auto ecouteur = trouve->second;
        // The changes are committed already: a listener that fails cannot
        // undo them, nor keep the others from hearing of them.
        try {
            (*ecouteur)(tablesModifiees, lignes);
        } catch (const std::exception &erreur) {
            qCWarning(tracesData, "Ecouteur de changements en echec : %s", erreur.what());
        } catch (...) {
            qCWarning(tracesData, "Ecouteur de changements en echec");
        }
    }
}

Abonnement::Abonnement(Abonnement &&autre) noexcept
    : _registre(std::move(autre._registre))
    , _id(std::exchange(autre._id, 0))
{
}

Abonnement &Abonnement::operator=(Abonnement &&autre) noexcept
{
    if (this != &autre) {
        // The listener held so far goes first: once the id is overwritten nothing could remove it.
        resilier();
        _registre = std::move(autre._registre);
        _id = std::exchange(autre._id, 0);
    }
    return *this;
}

void Abonnement::resilier()
{
    if (_id == 0)
        return;
    // When the registry is gone its listeners went with it, and only the id is left to clear.
    if (auto registre = _registre.lock())
        registre->retirer(_id);
    _id = 0;
}
