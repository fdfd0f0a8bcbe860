#pragma once

#include "data/donnees_serveur.h"
#include "data/tables/resto_commandes_clients.h"

#include <QLatin1String>

#include <vector>

class AppDatabase;

// One article of a customer order, as its lines JSON gives it.
struct LigneCommandeClient
{
    QString libelle;
    // Whole units.
    qint64 quantite = 0;
    // Unit price in minor units of the base currency.
    qint64 prix = 0;
    // quantite × prix.
    qint64 montant = 0;

    bool operator==(const LigneCommandeClient &) const = default;
};

// The customer orders with their lines decoded from lignes_json, in the
// order the restaurant lists them.
class RestoCommandesClientsLecture
{
public:
    RestoCommandesClientsLecture() = delete;

    static constexpr QLatin1String nouvelle{"nouvelle"};
    static constexpr QLatin1String acceptee{"acceptee"};
    static constexpr QLatin1String refusee{"refusee"};
    static constexpr QLatin1String vitrine{"vitrine"};

    struct CommandeClientLue
    {
        CommandeClientLocale commande;
        std::vector<LigneCommandeClient> lignes;
        // False when lignes_json did not decode: the order comes without its
        // articles.
        bool lignesLisibles = true;
    };

    // An array of objects: "libelle" as text (a missing one empty, another
    // kind as its JSON text), "quantite" a number cut towards zero (0 when
    // missing), "prix" through the amount converter (0 when missing). Any
    // other shape, a nesting deeper than 32 or an amount beyond the limits is
    // refused ("lignes_illisibles").
    static std::vector<LigneCommandeClient> decoderLignes(const QString &lignesJson,
                                                          const ConversionsServeur &conversions);

    // Every order, "nouvelle" first, then the newest cree_le first (none
    // counts as the epoch). An order whose lines do not decode is listed
    // without them, with a warning line of its own.
    static std::vector<CommandeClientLue> lire(AppDatabase &base, const CommandesClientsLocalesTable &commandes,
                                               const ConversionsServeur &conversions);
};
