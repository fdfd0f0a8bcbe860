#pragma once

#include "data/tables/resto_commandes.h"

#include <QLatin1String>

#include <optional>
#include <vector>

// The states of a restaurant order and of its lines, the numbering of its
// kitchen batches, its total, and the partial rows of each change.
class RestoCommandesEtats
{
public:
    RestoCommandesEtats() = delete;

    // Orders; lines use "encours" and "annulee" too.
    static constexpr QLatin1String encours{"encours"};
    static constexpr QLatin1String attente{"attente"};
    static constexpr QLatin1String payee{"payee"};
    static constexpr QLatin1String annulee{"annulee"};

    static constexpr QLatin1String enPreparation{"en_preparation"};
    static constexpr QLatin1String prete{"prete"};
    static constexpr QLatin1String servie{"servie"};

    static constexpr QLatin1String surPlace{"sur_place"};
    static constexpr QLatin1String emporter{"emporter"};

    static constexpr qint64 quantiteMax = 9999;

    // Sends the order's unsent lines "encours" as the next batch, numbered
    // dernier_lot + 1: each line gets the number and envoye, the order the
    // number and "en_preparation" unless it has a kitchen state already.
    // Returns the batch number, or none when there was nothing to send (and
    // nothing was written). Only an order "encours" sends
    // ("donnees_invalides").
    static std::optional<qint64> envoyerEnCuisine(const CommandesRestoLocalesTable &commandes,
                                                  const CommandeRestoLignesLocalesTable &lignes,
                                                  const QString &commandeUuid);

    // The sum of the lines "encours".
    static qint64 total(const std::vector<CommandeRestoLigneLocale> &lignesDeLaCommande);
    // Writes the order's total again, alone, from its stored lines; returns it.
    static qint64 reecrireTotal(const CommandesRestoLocalesTable &commandes, const CommandeRestoLignesLocalesTable &lignes,
                                const QString &commandeUuid);

    // The quantity (1 to 9999) and the total it gives; refused on a line
    // already sent ("donnees_invalides").
    static CommandeRestoLignesLocalesCompanion changementQuantite(const CommandeRestoLigneLocale &ligne, qint64 quantite);
    static CommandeRestoLignesLocalesCompanion service();
    static CommandeRestoLignesLocalesCompanion annulationLigne(const QString &motif);

    static CommandesRestoLocalesCompanion etatCuisine(const QString &statutCuisine);
    static CommandesRestoLocalesCompanion passation(const QString &serveurUuid, const QString &serveurNom);
    static CommandesRestoLocalesCompanion transfert(const QString &tableUuid);
    static CommandesRestoLocalesCompanion miseEnAttente();
    static CommandesRestoLocalesCompanion reprise();
    static CommandesRestoLocalesCompanion annulation();
    static CommandesRestoLocalesCompanion paiement();
};
