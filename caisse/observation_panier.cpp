/*
 * Runs a computation and hands its result to a listener, first from the constructor, then on each
 * notice that touches a watched table. Two flags turn a notice arriving mid-run into one more turn
 * of the loop.
 */
#include "caisse/observation_panier.h"

#include "data/base_de_donnees.h"

ObservationPanier::ObservationPanier(BaseDeDonnees &base, QSet<QString> tablesLues, Calcul calcul, Ecouteur ecouteur)
    : _tablesLues(std::move(tablesLues))
    , _calcul(std::move(calcul))
    , _ecouteur(std::move(ecouteur))
{
    // Subscribed before the first run, so that a change committed during that run is noted.
    _abonnement = base.ecouterChangements([this](const QSet<QString> &tablesModifiees) {
        if (_tablesLues.intersects(tablesModifiees))
            _executer();
    });
    _executer();
}

ObservationPanier::~ObservationPanier()
{
    *_vivante = false;
}

void ObservationPanier::_executer()
{
    if (_enCours) {
        _aRefaire = true;
        return;
    }
    // This copy keeps the boolean readable after the listener has destroyed the object and its
    // members.
    const std::shared_ptr<bool> vivante = _vivante;
    // A failed computation must not leave the observation deaf.
    struct Fin
    {
        ObservationPanier &observation;
        const std::shared_ptr<bool> &vivante;
        ~Fin()
        {
            if (*vivante)
                observation._enCours = false;
        }
    } fin{*this, vivante};
    _enCours = true;
    do {
        // Cleared before computing, so several changes during one turn cost a single further turn.
        _aRefaire = false;
        const PanierCalcule panier = _calcul();
        _ecouteur(panier);
        if (!*vivante)
            return;
    } while (_aRefaire);
}
