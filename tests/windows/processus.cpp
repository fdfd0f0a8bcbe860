/*
 * Starts a program for the tests, waits for its end and returns its exit code with what it wrote.
 * When redirected, its standard output and error each go to a pipe of their own, and both pipes
 * are drained before the wait, since a program blocked on a full pipe would never end.
 */
#include "tests/windows/processus.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

struct Tube
{
    HANDLE lecture = nullptr;
    HANDLE ecriture = nullptr;
};

Tube ouvrirTube()
{
    SECURITY_ATTRIBUTES heritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    Tube tube;
    if (!CreatePipe(&tube.lecture, &tube.ecriture, &heritable, 0))
        ADD_FAILURE() << "CreatePipe: " << GetLastError();
    // Both ends are created inheritable; this takes the reading end back, so that only the writing
    // end passes to the started program.
    SetHandleInformation(tube.lecture, HANDLE_FLAG_INHERIT, 0);
    return tube;
}

std::string lireJusquALaFin(HANDLE lecture)
{
    std::string texte;
    char bloc[4096];
    DWORD lus = 0;
    // ReadFile fails once the last writing handle is closed, which is the normal end here.
    while (ReadFile(lecture, bloc, sizeof(bloc), &lus, nullptr) && lus > 0)
        texte.append(bloc, lus);
    CloseHandle(lecture);
    return texte;
}

} // namespace

std::wstring sondeEntreGuillemets()
{
    wchar_t chemin[MAX_PATH];
    const DWORD longueur = GetModuleFileNameW(nullptr, chemin, MAX_PATH);
    std::wstring dossier(chemin, longueur);
    // Keeps the last backslash, so the probe's name can follow directly.
    dossier.erase(dossier.find_last_of(L'\\') + 1);
    return L"\"" + dossier + L"sonde_runner.exe\"";
}

ResultatProcessus lancer(std::wstring ligne, DWORD drapeaux, bool rediriger)
{
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof(demarrage);
    Tube sortie;
    Tube erreur;
    if (rediriger) {
        sortie = ouvrirTube();
        erreur = ouvrirTube();
        demarrage.dwFlags = STARTF_USESTDHANDLES;
        demarrage.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        demarrage.hStdOutput = sortie.ecriture;
        demarrage.hStdError = erreur.ecriture;
    }
    PROCESS_INFORMATION processus{};
    ResultatProcessus resultat;
    // CreateProcessW may modify the command line it is given, hence the writable copy taken by
    // value.
    if (!CreateProcessW(nullptr, ligne.data(), nullptr, nullptr, rediriger, drapeaux, nullptr, nullptr, &demarrage,
                        &processus)) {
        ADD_FAILURE() << "CreateProcessW: " << GetLastError();
        return resultat;
    }
    if (rediriger) {
        // While this process holds a writing end, the pipe never reports its end and the reads
        // below would wait forever.
        CloseHandle(sortie.ecriture);
        CloseHandle(erreur.ecriture);
        // Both at once, so that a full pipe on one side cannot block the other.
        std::thread lecteur([&] { resultat.erreur = lireJusquALaFin(erreur.lecture); });
        resultat.sortie = lireJusquALaFin(sortie.lecture);
        // The thread writes into resultat, so it must finish before resultat is returned.
        lecteur.join();
    }
    WaitForSingleObject(processus.hProcess, INFINITE);
    GetExitCodeProcess(processus.hProcess, &resultat.code);
    CloseHandle(processus.hThread);
    CloseHandle(processus.hProcess);
    return resultat;
}
