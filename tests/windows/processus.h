#pragma once

#include "runner/windows/windows_cible.h"

#include <string>

// What a finished program left: its exit code and what it wrote.
struct ResultatProcessus
{
    DWORD code = 0;
    std::string sortie;
    std::string erreur;
};

// The probe program built beside the tests, quoted for a command line.
std::wstring sondeEntreGuillemets();

// Runs a command line to its end with its standard output and error read
// through pipes, or left as they are (the test program's console) when
// rediriger is false. Fails the calling test when it cannot start.
ResultatProcessus lancer(std::wstring ligne, DWORD drapeaux = 0, bool rediriger = true);
