#pragma once

#include "data/lignes_modifiees.h"

#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>

using EcouteurChangements = std::function<void(const QSet<QString> &tablesModifiees)>;
// Hears the rows written too, for those who update what they show row by row.
using EcouteurLignes = std::function<void(const QSet<QString> &tablesModifiees, const LignesModifiees &lignes)>;

// The listeners of a database's committed changes. Shared with the handles,
// so that a handle may outlive the database.
class RegistreEcouteurs
{
public:
    // avantLesAutres: a cache's, heard before every other listener, so that
    // those that read through the cache read what was just committed.
    quint64 ajouter(EcouteurChangements ecouteur, bool avantLesAutres = false);
    quint64 ajouterAvecLignes(EcouteurLignes ecouteur, bool avantLesAutres = false);
    void retirer(quint64 id)
    {
        _caches.erase(id);
        _ecouteurs.erase(id);
    }
    // Listeners added or removed while it runs are taken into account.
    void notifier(const QSet<QString> &tablesModifiees, const LignesModifiees &lignes = {});
    size_t taille() const { return _caches.size() + _ecouteurs.size(); }

private:
    using Ecouteurs = std::map<quint64, std::shared_ptr<EcouteurLignes>>;

    Ecouteurs _caches;
    Ecouteurs _ecouteurs;
    quint64 _suivant = 1;
};

// Keeps one listener registered for as long as it lives.
class Abonnement
{
public:
    Abonnement() = default;
    Abonnement(std::weak_ptr<RegistreEcouteurs> registre, quint64 id) : _registre(std::move(registre)), _id(id) {}
    Abonnement(Abonnement &&autre) noexcept;
    Abonnement &operator=(Abonnement &&autre) noexcept;
    ~Abonnement() { resilier(); }

    void resilier();

private:
    std::weak_ptr<RegistreEcouteurs> _registre;
    quint64 _id = 0;
};
