#include "processus.h"

#include <gtest/gtest.h>

namespace {

// The probe's exit codes: it has a console after preparing it, or none.
constexpr DWORD avecConsole = 10;
constexpr DWORD sansConsole = 20;

std::wstring sonde(const wchar_t *mode) { return sondeEntreGuillemets() + L" " + mode; }

HANDLE ouvrirEcran()
{
    return CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, 0, nullptr);
}

// The test program as a command prompt: a console of its own, whose screen
// shows what the programs it starts write there.
class Invite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreeConsole();
        ASSERT_TRUE(AllocConsole()) << GetLastError();
    }

    void TearDown() override { FreeConsole(); }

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
};

TEST_F(Invite, LeProgrammeEcritDansLaConsoleDeLInvite)
{
    EXPECT_EQ(lancer(sonde(L"console"), 0, false).code, avecConsole);
    const std::wstring texte = ecran();
    for (const wchar_t *ligne : {L"sortie", L"erreur", L"flux"})
        EXPECT_NE(texte.find(ligne), std::wstring::npos) << "missing from the prompt's console";
}

// Text streams, hence the line ends of Windows.
TEST_F(Invite, UnFluxRedirigeGardeSaDestination)
{
    const ResultatProcessus resultat = lancer(sonde(L"console"));
    EXPECT_EQ(resultat.code, avecConsole);
    EXPECT_EQ(resultat.sortie, "sortie\r\nflux\r\n");
    EXPECT_EQ(resultat.erreur, "erreur\r\n");
    EXPECT_EQ(ecran().find(L"sortie"), std::wstring::npos);
}

// The probe's relay starts without a console, as the desktop starts programs.
TEST(Console, DepuisLeBureauSansDebogueurAucuneConsole)
{
    EXPECT_EQ(lancer(sonde(L"relais"), DETACHED_PROCESS, false).code, sansConsole);
}

TEST(Console, SousUnDebogueurUneConsoleEstCreee)
{
    EXPECT_EQ(lancer(sonde(L"relais-debogueur"), DETACHED_PROCESS, false).code, avecConsole);
}

} // namespace
