#pragma once

#include "data/tables/achats_commandes.h"
#include "data/tables/achats_livraisons.h"

#include <QLatin1String>

#include <vector>

// A purchase order's status words, its totals from its lines, and the
// recomputation of its status from the delivery notes that refer to it.
class AchatsCommandes
{
public:
    AchatsCommandes() = delete;

    static constexpr QLatin1String encours{"encours"};
    static constexpr QLatin1String valide{"valide"};
    static constexpr QLatin1String encoursbl{"encoursbl"};
    static constexpr QLatin1String livree{"livree"};

    // The partial row that rewrites the two totals from the lines, alone.
    static CommandesLocalesCompanion totaux(const std::vector<CommandeDetailLocal> &lignes);
    // The partial row of a validation: "valide", the moment's text and the
    // two totals. An order without lines is refused ("donnees_invalides").
    static CommandesLocalesCompanion validation(const QString &dateCommande, const std::vector<CommandeDetailLocal> &lignes);

    // Among the notes not "annuler": none gives "valide", any "valide" one
    // "livree", otherwise "encoursbl".
    static QString statutRecalcule(const std::vector<BonLivraisonLocal> &bonsDeLaCommande);
    // Reads the order's notes and writes the recomputed status alone, after
    // a linked note was cancelled or deleted. Returns the status written.
    static QString recalculerStatut(const CommandesLocalesTable &commandes, const BonsLivraisonLocauxTable &bons,
                                    const QString &commandeUuid);
};
