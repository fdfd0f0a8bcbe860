#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>

// How much work the next transaction takes, from how long the last one took:
// the cost of a row varies with the file's size and its disk, and a short
// transaction is what keeps a sale from waiting behind the housekeeping or a
// pull. A short end of the work says little of the next start, unless it was
// slow.
class TailleTransaction
{
public:
    using Duree = std::chrono::microseconds;

    TailleTransaction(std::size_t depart, Duree visee) : _taille(depart), _visee(visee) {}

    std::size_t taille() const { return _taille; }

    void ajuster(std::size_t prises, Duree prise)
    {
        if (prises == 0 || (prises < _taille && prise <= _visee))
            return;
        const double parLigne = std::max(1.0, double(prise.count())) / double(prises);
        _taille = std::clamp(std::size_t(double(_visee.count()) / parLigne), std::size_t(1), 4 * prises);
    }

private:
    std::size_t _taille;
    Duree _visee;
};
