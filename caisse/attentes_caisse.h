#pragma once

#include "data/app_database.h"

#include <functional>
#include <memory>
#include <vector>

class CalculPanier;
class ContexteCaisse;
class PanierCaisse;
class RequeteSurveillee;

// Parked baskets: the workstation's own, never sent to the server.
class AttentesCaisse
{
public:
    AttentesCaisse(ContexteCaisse &contexte, PanierCaisse &panier, CalculPanier &calcul);

    // Empties the basket and its global discount, keeps its client and
    // context; an empty or blank label becomes "Client " and the rank.
    void mettreEnAttente(const QString &libelle);
    // Only into an empty basket. A lines document that does not read
    // restores nothing and keeps the parked basket.
    void reprendre(const QString &uuid);
    // Needs no right nor session; 0 when nothing had that uuid.
    int supprimer(const QString &uuid);
    // Oldest first, at once and after every change.
    std::unique_ptr<RequeteSurveillee> observer(std::function<void(const std::vector<PanierAttenteLocal> &)> ecouteur);

private:
    ContexteCaisse &_contexte;
    AppDatabase &_db;
    PanierCaisse &_panier;
    CalculPanier &_calcul;
};
