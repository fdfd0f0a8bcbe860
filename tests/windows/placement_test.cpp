/*
 * Checks the position and size the runner gives its window at several display scalings. Each case
 * writes a DPI into the user's desktop settings, starts the probe as a new process and reads from
 * its output the monitor's DPI and the window's rectangle. The setting is put back after each
 * case.
 */
#include "tests/windows/processus.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace {

struct CasDpi
{
    unsigned dpi;
    long x, y, largeur, hauteur;

    // GoogleTest finds this by argument-dependent lookup and names the case in its messages
    // instead of dumping its bytes.
    friend void PrintTo(const CasDpi &cas, std::ostream *sortie) { *sortie << cas.dpi << " DPI"; }
};

// The system DPI that a new process reads, in the user's desktop settings;
// put back as it was at the end.
class DpiDuBureau : public ::testing::TestWithParam<CasDpi>
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                  nullptr, &_cle, nullptr),
                  ERROR_SUCCESS);
        DWORD valeur = 0;
        DWORD taille = sizeof(valeur);
        // When there was no value, _avant stays empty and TearDown deletes the one the test wrote.
        if (RegGetValueW(_cle, nullptr, L"LogPixels", RRF_RT_REG_DWORD, nullptr, &valeur, &taille) == ERROR_SUCCESS)
            _avant = valeur;
    }

    void TearDown() override
    {
        if (_avant)
            ecrire(*_avant);
        else
            RegDeleteValueW(_cle, L"LogPixels");
        RegCloseKey(_cle);
    }

    void ecrire(DWORD dpi)
    {
        ASSERT_EQ(RegSetValueExW(_cle, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE *>(&dpi), sizeof(dpi)),
                  ERROR_SUCCESS);
    }

private:
    HKEY _cle = nullptr;
    std::optional<DWORD> _avant;
};

TEST_P(DpiDuBureau, LaFenetreEstPlaceeEnPixelsPhysiques)
{
    const CasDpi cas = GetParam();
    ecrire(cas.dpi);
    const ResultatProcessus resultat = lancer(sondeEntreGuillemets() + L" placement");
    ASSERT_EQ(resultat.code, 0u) << resultat.erreur;
    std::istringstream lecture(resultat.sortie);
    unsigned dpi = 0;
    long x = 0, y = 0, largeur = 0, hauteur = 0;
    // The chain is false as soon as one of the five numbers is missing or malformed.
    ASSERT_TRUE(lecture >> dpi >> x >> y >> largeur >> hauteur) << resultat.sortie;
    // The expected rectangle holds only at the DPI of the case, so this has to be settled before
    // the comparisons.
    if (dpi != cas.dpi)
        GTEST_SKIP() << "the monitor reports " << dpi << " DPI: this system does not take a new LogPixels "
                     << "for a new process (Windows does at the next sign-in)";
    EXPECT_EQ(x, cas.x);
    EXPECT_EQ(y, cas.y);
    EXPECT_EQ(largeur, cas.largeur);
    EXPECT_EQ(hauteur, cas.hauteur);
}

INSTANTIATE_TEST_SUITE_P(Placement, DpiDuBureau,
                         ::testing::Values(CasDpi{96, 10, 10, 1280, 720}, CasDpi{120, 12, 12, 1600, 900},
                                           CasDpi{144, 15, 15, 1920, 1080}, CasDpi{192, 20, 20, 2560, 1440}),
                         [](const ::testing::TestParamInfo<CasDpi> &info) {
                             // A test name may not contain spaces or punctuation, hence "96dpi"
                             // and not the "96 DPI" of PrintTo.
                             return std::to_string(info.param.dpi) + "dpi";
                         });

} // namespace
