#pragma once

#include "promotions/moteur_promotions.h"

// One calculation of the engine written as JSON texts, and what it must give.
struct CasMoteur
{
    using Json = MoteurPromotions::Json;

    // A Monday, in the morning.
    static constexpr const char *contexteParDefaut
        = R"({"maintenant": "2025-03-31 10:00:00", "stock": {}, "prix_catalogue": {}})";

    const char *nom = "";
    const char *lignes = "[]";
    const char *promotions = "[]";
    // One map per output line holding only the keys checked; the number of
    // lines is checked too.
    const char *attendu = "[]";
    const char *reductions = "[]";
    const char *applications = "[]";
    const char *contexte = contexteParDefaut;
};

void verifier(const CasMoteur &cas);
