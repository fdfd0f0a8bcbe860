#include "tests/windows/processus.h"

#include <gtest/gtest.h>

namespace {

// The probe's exit codes: it has a console after preparing it, or none.
constexpr DWORD avecConsole = 10;
constexpr DWORD sansConsole = 20;

std::wstring sonde(const wchar_t *mode) { return sondeEntreGuillemets() + L" " + mode; }

// A GUI program starts without a console, whoever starts it; Wine would hand
// it the console of the program that starts it unless told not to.
constexpr DWORD commeUnProgrammeGraphique = DETACHED_PROCESS;

HANDLE ouvrirEcran()
{
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

// The test program as a command prompt: its console, or a new one when its
// screen cannot be read (under Wine, started from Linux, the console is the
// terminal's), whose screen shows what the programs it starts write there.
class Invite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HANDLE ecran = ouvrirEcran();
        if (ecran != INVALID_HANDLE_VALUE) {
            CloseHandle(ecran);
            return;
        }
        FreeConsole();
        ASSERT_TRUE(AllocConsole()) << GetLastError();
        _allouee = true;
    }

    void TearDown() override
    {
        if (_allouee)
            FreeConsole();
    }

    static std::wstring ecran()
    {
        HANDLE ecran = ouvrirEcran();
        CONSOLE_SCREEN_BUFFER_INFO info{};
        GetConsoleScreenBufferInfo(ecran, &info);
        std::wstring texte(static_cast<std::size_t>(info.dwSize.X) * info.dwSize.Y, L' ');
        DWORD lus = 0;
        ReadConsoleOutputCharacterW(ecran, texte.data(), static_cast<DWORD>(texte.size()), COORD{0, 0}, &lus);
        CloseHandle(ecran);
        texte.resize(lus);
        return texte;
    }

private:
    bool _allouee = false;
};

bool sousWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

TEST_F(Invite, LeProgrammeRejointLaConsoleDeLInvite)
{
    EXPECT_EQ(lancer(sonde(L"console -rejointe"), commeUnProgrammeGraphique, false).code, avecConsole);
}

TEST_F(Invite, CeQuIlEcritParaitDansLaConsoleDeLInvite)
{
    if (sousWine())
        GTEST_SKIP() << "Wine's C runtime cannot reopen the standard streams of a GUI program on the console "
                        "(freopen of \"CONOUT$\" gives no stream): what the program writes there is lost";
    EXPECT_EQ(lancer(sonde(L"console -invite"), commeUnProgrammeGraphique, false).code, avecConsole);
    const std::wstring texte = ecran();
    for (const wchar_t *ligne : {L"sortie -invite", L"erreur -invite", L"flux -invite"})
        EXPECT_NE(texte.find(ligne), std::wstring::npos) << "missing from the prompt's console";
}

// Text streams, hence the line ends of Windows.
TEST_F(Invite, UnFluxRedirigeGardeSaDestination)
{
    const ResultatProcessus resultat = lancer(sonde(L"console -redirige"), commeUnProgrammeGraphique);
    EXPECT_EQ(resultat.code, avecConsole);
    EXPECT_EQ(resultat.sortie, "sortie -redirige\r\nflux -redirige\r\n");
    EXPECT_EQ(resultat.erreur, "erreur -redirige\r\n");
    EXPECT_EQ(ecran().find(L"-redirige"), std::wstring::npos);
}

// The probe's relay has no console, as the desktop has none, and starts the
// probe again.
TEST(Console, DepuisLeBureauSansDebogueurAucuneConsole)
{
    EXPECT_EQ(lancer(sonde(L"relais"), commeUnProgrammeGraphique, false).code, sansConsole);
}

TEST(Console, SousUnDebogueurUneConsoleEstCreee)
{
    EXPECT_EQ(lancer(sonde(L"relais-debogueur"), commeUnProgrammeGraphique, false).code, avecConsole);
}

} // namespace
