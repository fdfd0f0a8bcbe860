/*
 * Gives the label tests their inputs: products built from a few fields, and predefined models
 * looked up by identifier. It also prints a model as JSON when a comparison fails.
 */
#pragma once

#include "etiquettes/etiquette_pdf.h"
#include "etiquettes/modele_etiquette.h"

#include <ostream>
#include <stdexcept>

// A failing comparison shows the models as they are stored.
inline void PrintTo(const ModeleEtiquette &modele, std::ostream *flux)
{
    *flux << modele.toJson().dump();
}

// Cases fill this by position as well as by name, so the order of the fields matters. The label is
// a bare pointer: its text must live until produit() has copied it.
struct ProduitEssai
{
    const char *libelle;
    std::optional<QString> codebarre = std::nullopt;
    qint64 prixVenteMineur = 3500;
    std::optional<QString> familleUuid = std::nullopt;
    std::optional<QString> unite = std::nullopt;
};

inline ProduitLocal produit(const ProduitEssai &essai)
{
    // The identifier is the label in lower case, so two products with one label share it.
    return ProduitLocal({.uuid = QString::fromUtf8(essai.libelle).toLower(),
                         .codebarre = essai.codebarre,
                         .libelle = QString::fromUtf8(essai.libelle),
                         .familleUuid = essai.familleUuid,
                         .unite = essai.unite,
                         .prixAchatMineur = 0,
                         .prixVenteMineur = essai.prixVenteMineur,
                         .prixAchatHtMineur = 0,
                         .cmupDix = 0,
                         .stockMilli = 0,
                         .statut = QStringLiteral("ac"),
                         .typeProduit = QStringLiteral("Simple"),
                         .stockPrepareMilli = 0,
                         .gestionStock = true});
}

// The reference relies on predefinis() handing out storage that outlives this call; take a copy
// before changing a model. An unknown identifier throws instead of giving a default.
inline const ModeleEtiquette &predefini(const char *id)
{
    for (const ModeleEtiquette &modele : ModeleEtiquette::predefinis()) {
        if (modele.id == QString::fromUtf8(id))
            return modele;
    }
    throw std::invalid_argument(id);
}
