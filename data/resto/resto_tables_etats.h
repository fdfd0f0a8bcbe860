#pragma once

#include "data/tables/resto_tables.h"

#include <QLatin1String>

#include <optional>
#include <vector>

// The service states of a dining table: how the order's progress moves
// them, which ones a user sets by hand, and the merging and separating of
// tables.
class RestoTablesEtats
{
public:
    RestoTablesEtats() = delete;

    static constexpr QLatin1String libre{"libre"};
    static constexpr QLatin1String occupee{"occupee"};
    static constexpr QLatin1String enPreparation{"en_preparation"};
    static constexpr QLatin1String prete{"prete"};
    static constexpr QLatin1String partiellementServie{"partiellement_servie"};
    static constexpr QLatin1String servie{"servie"};
    static constexpr QLatin1String aEncaisser{"a_encaisser"};
    static constexpr QLatin1String reservee{"reservee"};
    static constexpr QLatin1String inactive{"inactive"};
    static constexpr QLatin1String fusionnee{"fusionnee"};

    static constexpr QLatin1String standard{"standard"};
    static constexpr QLatin1String service{"service"};

    enum class Evenement {
        // The first item of a new order is added at the table.
        commandeOuverte,
        envoiCuisine,
        // The order's kitchen state becomes ready.
        commandePrete,
        // One sent item is served and others remain to serve.
        articleServi,
        // The last sent item is served, or the whole order is.
        toutServi,
        // The order is paid, cancelled or moved away, loses its last item, or
        // is put on hold without any item "encours".
        commandeLiberee,
    };

    // The state after the event, or none when the event leaves it unchanged.
    static std::optional<QString> etatApres(Evenement evenement, const QString &etat);
    // "a_encaisser" on request, only from "servie" with the kitchen's
    // "servie"; none otherwise.
    static std::optional<QString> demandeEncaissement(const QString &etat, const std::optional<QString> &statutCuisine);
    // The state of the table an order moves to: the one it leaves, except
    // that a free or inactive table, or none, gives "occupee".
    static QString etatDestination(const std::optional<QString> &etatSource);

    static bool reglableALaMain(const QString &etat);
    // The partial row of a state set by hand: the state alone; any state
    // that only the order's progress sets is refused ("donnees_invalides").
    static TablesRestoLocalesCompanion changementManuel(const QString &etat);

    // Merges each secondary table, which must be "libre", into the main one:
    // "fusionnee" and the main table's uuid; the main row is left as it is.
    // Nothing is written when one is refused ("donnees_invalides").
    static void fusionner(const TablesRestoLocalesTable &tables, const QString &principaleUuid,
                          const std::vector<QString> &secondairesUuids);
    // Frees every table merged into the main one: "libre", merge cleared.
    // Returns the tables freed.
    static int separer(const TablesRestoLocalesTable &tables, const QString &principaleUuid);
    static bool estPrincipale(const TablesRestoLocalesTable &tables, const QString &uuid);
};
