// A GUI program of the runner's kind that runs one of the runner's Windows
// units for the tests, chosen by its first argument, and answers on its
// standard output and through its exit code.
#include "runner/windows/console.h"
#include "runner/windows/ligne_de_commande.h"
#include "runner/windows/placement_fenetre.h"
#include "runner/windows/windows_cible.h"

#include <shellscalingapi.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr int avecConsole = 10;
constexpr int sansConsole = 20;
constexpr int echec = 30;

// Each argument as the hexadecimal of its UTF-8 bytes, one per line.
int ecrireArguments()
{
    for (const std::string &argument : CommandLineArgumentsUtf8()) {
        for (const char octet : argument)
            std::printf("%02x", static_cast<unsigned char>(octet));
        std::printf("\n");
    }
    return 0;
}

// Whether the process is attached to a console, whose screen it can open;
// Wine gives a console without a window, so GetConsoleWindow cannot tell.
bool aUneConsole()
{
    HANDLE ecran = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (ecran == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(ecran);
    return true;
}

// Each line carries the caller's mark, so that it finds them on a console
// that other programs wrote on too.
int preparerPuisEcrire(const std::wstring &marque)
{
    preparerConsole();
    const std::string suffixe(marque.begin(), marque.end());
    std::printf("sortie%s\n", suffixe.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "erreur%s\n", suffixe.c_str());
    std::cout << "flux" << suffixe << std::endl;
    return aUneConsole() ? avecConsole : sansConsole;
}

// Debugs the started program to its end, as a debugger would, without
// stopping it anywhere.
void deboguerJusquaLaFin()
{
    for (;;) {
        DEBUG_EVENT evenement{};
        if (!WaitForDebugEvent(&evenement, INFINITE))
            return;
        DWORD suite = DBG_CONTINUE;
        if (evenement.dwDebugEventCode == EXCEPTION_DEBUG_EVENT
            && evenement.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
            suite = DBG_EXCEPTION_NOT_HANDLED;
        if (evenement.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT)
            CloseHandle(evenement.u.CreateProcessInfo.hFile);
        if (evenement.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT)
            CloseHandle(evenement.u.LoadDll.hFile);
        ContinueDebugEvent(evenement.dwProcessId, evenement.dwThreadId, suite);
        if (evenement.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT)
            return;
    }
}

// Started without a console, as from the desktop: starts this program again to
// prepare its console, under a debugger or not, and hands on its exit code.
int relayer(bool sousDebogueur)
{
    wchar_t chemin[MAX_PATH];
    if (GetModuleFileNameW(nullptr, chemin, MAX_PATH) == 0)
        return echec;
    std::wstring ligne = L"\"" + std::wstring(chemin) + L"\" console";
    STARTUPINFOW demarrage{};
    demarrage.cb = sizeof(demarrage);
    PROCESS_INFORMATION processus{};
    const DWORD drapeaux = sousDebogueur ? DEBUG_ONLY_THIS_PROCESS : 0;
    if (!CreateProcessW(chemin, ligne.data(), nullptr, nullptr, FALSE, drapeaux, nullptr, nullptr, &demarrage,
                        &processus))
        return echec;
    if (sousDebogueur)
        deboguerJusquaLaFin();
    WaitForSingleObject(processus.hProcess, INFINITE);
    DWORD code = echec;
    GetExitCodeProcess(processus.hProcess, &code);
    CloseHandle(processus.hThread);
    CloseHandle(processus.hProcess);
    return static_cast<int>(code);
}

// The monitor's DPI, then the window's rectangle once placed.
int placer()
{
    WNDCLASSW classe{};
    classe.lpfnWndProc = DefWindowProcW;
    classe.hInstance = GetModuleHandleW(nullptr);
    classe.lpszClassName = L"SONDE_PLACEMENT";
    if (RegisterClassW(&classe) == 0)
        return echec;
    HWND fenetre = CreateWindowExW(0, classe.lpszClassName, L"sonde", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                   nullptr, nullptr, classe.hInstance, nullptr);
    if (fenetre == nullptr)
        return echec;
    UINT dpiX = 0;
    UINT dpiY = 0;
    GetDpiForMonitor(MonitorFromPoint(POINT{10, 10}, MONITOR_DEFAULTTONEAREST), MDT_EFFECTIVE_DPI, &dpiX, &dpiY);
    placerFenetre(fenetre);
    RECT rectangle{};
    GetWindowRect(fenetre, &rectangle);
    std::printf("%u %ld %ld %ld %ld\n", dpiX, rectangle.left, rectangle.top, rectangle.right - rectangle.left,
                rectangle.bottom - rectangle.top);
    DestroyWindow(fenetre);
    return 0;
}

// How the process is aware of the monitors' DPI, which its manifest sets.
int ecrireConscienceDpi()
{
    std::printf("%d\n", static_cast<int>(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext())));
    return 0;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR ligne, int)
{
    const std::wstring_view suite = ligne;
    const std::wstring_view mode = suite.substr(0, suite.find(L' '));
    if (mode == L"arguments")
        return ecrireArguments();
    if (mode == L"console")
        return preparerPuisEcrire(std::wstring(suite.substr(mode.size())));
    if (mode == L"relais")
        return relayer(false);
    if (mode == L"relais-debogueur")
        return relayer(true);
    if (mode == L"placement")
        return placer();
    if (mode == L"conscience-dpi")
        return ecrireConscienceDpi();
    return echec;
}
