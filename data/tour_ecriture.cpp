/*
 * Polls the waiting counter every millisecond or so until it reaches zero or the deadline passes.
 */
#include "data/tour_ecriture.h"

#include <thread>

void TourEcriture::laisserPasser() const
{
    const auto fin = std::chrono::steady_clock::now() + attenteMaximale;
    while (_attentes.load() > 0 && std::chrono::steady_clock::now() < fin)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
