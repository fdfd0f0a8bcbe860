/*
 * Holds the fixed list of reward kinds, which also decides whether a code is accepted.
 */
#include "fidelite/types_recompense.h"

#include <algorithm>

const std::vector<TypeRecompense> &typesRecompense()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<TypeRecompense> types = {
        {QStringLiteral("reduction_pourcentage"), QStringLiteral("Réduction en pourcentage")},
        {QStringLiteral("reduction_fixe"), QStringLiteral("Réduction d'un montant")},
        {QStringLiteral("tombola"), QStringLiteral("Tombola")},
        {QStringLiteral("produit_offert"), QStringLiteral("Produit offert")},
    };
    return types;
}

bool estTypeRecompense(const QString &code)
{
    const auto &types = typesRecompense();
    // The comparison is exact: "tombola" is a kind, "Tombola" is not.
    return std::any_of(types.begin(), types.end(), [&](const TypeRecompense &type) { return type.code == code; });
}
