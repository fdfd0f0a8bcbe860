/*
 * Ties COM's initialisation and release to an object's lifetime.
 */
#include "runner/windows/apartement_com.h"

#include "runner/windows/windows_cible.h"

#include <objbase.h>

ApartementCom::ApartementCom()
    : _initialise(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
{
}

ApartementCom::~ApartementCom()
{
    // Only a successful initialisation is balanced, which includes S_FALSE (already initialised on
    // this thread).
    if (_initialise)
        CoUninitialize();
}
