/*
 * Splits the process's wide command line by the system's own rules, then converts each argument to
 * UTF-8.
 */
#include "runner/windows/ligne_de_commande.h"

#include "runner/utf16_vers_utf8.h"
#include "runner/windows/windows_cible.h"

#include <shellapi.h>

std::vector<std::string> argumentsDeLaLigne(const wchar_t *ligne)
{
    int nombre = 0;
    LPWSTR *arguments = CommandLineToArgvW(ligne, &nombre);
    if (arguments == nullptr)
        return {};
    std::vector<std::string> resultat = argumentsUtf8(arguments, nombre);
    // The list and its texts are one block, freed in one call once the copies are made.
    LocalFree(arguments);
    return resultat;
}

std::vector<std::string> CommandLineArgumentsUtf8()
{
    return argumentsDeLaLigne(GetCommandLineW());
}
