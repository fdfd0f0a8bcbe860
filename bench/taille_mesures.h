#pragma once

#include <map>
#include <string>

// Figures a benchmark measures itself, beyond its time per iteration, for
// the table printed at the end: seconds, or megabytes where the name says so.
inline std::map<std::string, double> &figuresMesurees()
{
    static std::map<std::string, double> figures;
    return figures;
}
