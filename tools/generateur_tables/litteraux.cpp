/*
 * Builds quoted literals for generated C++ source, with a backslash put before each double quote
 * or backslash.
 */
#include "tools/generateur_tables/litteraux.h"

std::string litteral(const std::string &texte)
{
    std::string resultat = "\"";
    for (const char c : texte) {
        if (c == '"' || c == '\\')
            resultat += '\\';
        resultat += c;
    }
    return resultat + "\"";
}

std::string qs(const std::string &texte)
{
    return "QStringLiteral(" + litteral(texte) + ")";
}
