#pragma once

#include "data/abonnement.h"
#include "caisse/panier_calcule.h"

#include <functional>
#include <memory>

class BaseDeDonnees;

// The till basket computed at once, then again after every committed change
// of one of the tables it is made of, until it is dropped. One computation at
// a time: a change committed while one runs (by its listener, say) is
// computed after it, so the listener always ends on the latest state.
class ObservationPanier
{
public:
    using Calcul = std::function<PanierCalcule()>;
    using Ecouteur = std::function<void(const PanierCalcule &)>;

    ObservationPanier(BaseDeDonnees &base, QSet<QString> tablesLues, Calcul calcul, Ecouteur ecouteur);
    ~ObservationPanier();

    ObservationPanier(const ObservationPanier &) = delete;
    ObservationPanier &operator=(const ObservationPanier &) = delete;

private:
    void _executer();

    QSet<QString> _tablesLues;
    Calcul _calcul;
    Ecouteur _ecouteur;
    bool _enCours = false;
    bool _aRefaire = false;
    // Lets a listener drop the observation from inside its call.
    std::shared_ptr<bool> _vivante = std::make_shared<bool>(true);
    Abonnement _abonnement;
};
