#include "runner/windows/ligne_de_commande.h"

#include "runner/utf16_vers_utf8.h"
#include "runner/windows/windows_cible.h"

#include <shellapi.h>

std::vector<std::string> CommandLineArgumentsUtf8()
{
    int nombre = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &nombre);
    if (arguments == nullptr)
        return {};
    std::vector<std::string> resultat = argumentsUtf8(arguments, nombre);
    LocalFree(arguments);
    return resultat;
}
