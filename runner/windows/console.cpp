#include "runner/windows/console.h"

#include "runner/windows/windows_cible.h"

#include <cstdio>
#include <io.h>
#include <iostream>

namespace {

// A failed reopen leaves the descriptor a copy of the standard output's. Some
// C runtimes (Wine's) answer 0 and no stream on a failure.
void rouvrirSurConsole(FILE *flux, int descripteur)
{
    FILE *rouvert = nullptr;
    if (freopen_s(&rouvert, "CONOUT$", "w", flux) != 0 || rouvert == nullptr)
        _dup2(_fileno(stdout), descripteur);
}

// A program of the GUI subsystem starts with streams tied to nothing, unless
// they were redirected.
bool sansDestination(FILE *flux)
{
    return _fileno(flux) < 0;
}

void resynchroniserFlux()
{
    std::ios::sync_with_stdio(true);
    std::cout.clear();
    std::cerr.clear();
}

} // namespace

void preparerConsole()
{
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        // The prompt's console only shows what is written once the streams are
        // tied to it; a redirected stream keeps its destination.
        if (sansDestination(stdout))
            rouvrirSurConsole(stdout, 1);
        if (sansDestination(stderr))
            rouvrirSurConsole(stderr, 2);
        resynchroniserFlux();
        return;
    }
    if (IsDebuggerPresent())
        AttachOrCreateConsole();
}

void AttachOrCreateConsole()
{
    if (!AllocConsole())
        return;
    rouvrirSurConsole(stdout, 1);
    rouvrirSurConsole(stderr, 2);
    resynchroniserFlux();
}
