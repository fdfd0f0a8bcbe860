/*
 * Both coroutines finish with false without awaiting anything or touching hardware.
 */
#include "core/biometrie_absente.h"

QCoro::Task<bool> BiometrieAbsente::disponible()
{
    co_return false;
}

QCoro::Task<bool> BiometrieAbsente::authentifier()
{
    co_return false;
}
