#pragma once

#include <QtGlobal>

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <random>
#include <string>

// The seed of a test whose moments or values are drawn at random. Every
// failure inside its scope names it with the way to replay it, and the
// variable's value replaces it: ORVANTIS_GRAINE=<graine> ctest -R <test>.
// Without the variable, the test's own default, or a new seed each run.
class GraineEssai
{
public:
    static constexpr const char *variable = "ORVANTIS_GRAINE";

    explicit GraineEssai(std::optional<unsigned> parDefaut = std::nullopt)
        : _valeur(lire(parDefaut)), _trace(__FILE__, __LINE__, message())
    {
        std::cout << message() << std::endl;
    }

    unsigned valeur() const { return _valeur; }

    std::string message() const
    {
        return "graine " + std::to_string(_valeur) + " (rejouer avec " + variable + "=" + std::to_string(_valeur) + ")";
    }

private:
    static unsigned lire(std::optional<unsigned> parDefaut)
    {
        bool lue = false;
        const unsigned donnee = qEnvironmentVariable(variable).toUInt(&lue);
        if (lue)
            return donnee;
        return parDefaut ? *parDefaut : std::random_device{}();
    }

    unsigned _valeur;
    testing::ScopedTrace _trace;
};
