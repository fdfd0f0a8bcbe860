#pragma once

#include <functional>
#include <vector>

// What an observer of rows is given by a list built from the rows it holds:
// the rows kept in cible, then the list built again by actualiser.
template<class L>
std::function<void(const std::vector<L> &)> rangeesTenues(std::vector<L> &cible, std::function<void()> actualiser)
{
    return [&cible, actualiser = std::move(actualiser)](const std::vector<L> &rangees) {
        cible = rangees;
        actualiser();
    };
}
