#pragma once

// Whether the company uses its price rules, and which of their limits count.
// A limit switched off gives the rules no value to meet, so a rule that sets
// that limit never applies.
struct ReglagesPrix
{
    bool actif = false;
    bool quantite = false;
    bool contexte = false;
    bool categorieClient = false;
    bool magasin = false;

    bool operator==(const ReglagesPrix &) const = default;
};
