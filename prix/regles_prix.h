#pragma once

#include "prix/ligne_prix.h"
#include "prix/options_resolution.h"
#include "prix/reglages_prix.h"
#include "prix/regle_moteur.h"
#include "prix/resultat_prix.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class AppDatabase;

// The company's price rules for the till: its settings, the active rules of
// a basket's products read in one query, and the price each line gets. The
// rules come from the server only; nothing here writes. Nothing is kept
// between calls.
class ReglesPrix
{
public:
    using Horloge = std::function<QDateTime()>;

    explicit ReglesPrix(AppDatabase &db, Horloge horloge = &QDateTime::currentDateTime);

    // All off, and no limit read, unless the rules are switched on.
    ReglagesPrix lireReglages();
    // The active rules of each product that has some, in the order read.
    QHash<QString, std::vector<RegleMoteur>> reglesDe(std::span<const QString> produitUuids);
    // None without a client, for a client not found and for one without a
    // price category.
    std::optional<QString> categorieDuClient(const std::optional<QString> &clientUuid);
    // One price per line, in the lines' order; none where no rule applies,
    // and for every line while the rules are off.
    std::vector<std::optional<ResultatPrix>> resoudre(const std::vector<LignePrix> &lignes,
                                                      const std::optional<QString> &magasinUuid,
                                                      const OptionsResolution &options = {});

private:
    QString _aujourdhui() const;

    AppDatabase &_db;
    Horloge _horloge;
};
