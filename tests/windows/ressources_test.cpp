/*
 * Checks what the built probe program carries: its icon group, its version block and the DPI
 * awareness its manifest gives it. Icons and version are read from the file without running it,
 * the first through a module loaded as data, the second through the version functions. The
 * awareness is read from a running process, so the probe is started in a mode that prints it.
 */
#include "tests/windows/processus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::wstring cheminSonde()
{
    std::wstring chemin = sondeEntreGuillemets();
    // The loader and the version functions take a bare path, so the quotes meant for a command
    // line are removed.
    return chemin.substr(1, chemin.size() - 2);
}

// The built program opened for its resources only.
class RessourcesDuProgramme : public ::testing::Test
{
protected:
    void SetUp() override
    {
        _module = LoadLibraryExW(cheminSonde().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(_module, nullptr) << GetLastError();
    }

    void TearDown() override { FreeLibrary(_module); }

    // The bytes belong to the loaded module: they need no freeing and stay valid until TearDown
    // releases it. A resource that is not found gives a null pointer and a size of 0.
    std::pair<const BYTE *, DWORD> ressource(WORD identifiant, LPCWSTR type) const
    {
        HRSRC trouvee = FindResourceW(_module, MAKEINTRESOURCEW(identifiant), type);
        if (trouvee == nullptr)
            return {nullptr, 0};
        return {static_cast<const BYTE *>(LockResource(LoadResource(_module, trouvee))),
                SizeofResource(_module, trouvee)};
    }

private:
    HMODULE _module = nullptr;
};

#pragma pack(push, 2)
// Follows the stored layout, where entries are 14 bytes apart: four single bytes, two WORDs, a
// DWORD and a WORD. Without the packing to 2 the compiler would pad the struct to 16 bytes, and
// every entry after the first would be read from the wrong place.
struct EntreeGroupeIcones
{
    BYTE largeur;
    BYTE hauteur;
    BYTE couleurs;
    BYTE reserve;
    WORD plans;
    WORD bitsParPixel;
    DWORD taille;
    WORD identifiant;
};
#pragma pack(pop)

TEST_F(RessourcesDuProgramme, LIconeCentUnPorteSesDixImages)
{
    const auto [groupe, tailleGroupe] = ressource(101, RT_GROUP_ICON);
    ASSERT_NE(groupe, nullptr) << "no icon group 101";
    // The group starts with a header of three WORDs, the third being the number of images; the
    // entries follow at byte 6. Ten images therefore make 6 + 10 * 14 = 146 bytes.
    const WORD nombre = reinterpret_cast<const WORD *>(groupe)[2];
    ASSERT_EQ(tailleGroupe, 6 + nombre * sizeof(EntreeGroupeIcones));
    const auto *entrees = reinterpret_cast<const EntreeGroupeIcones *>(groupe + 6);

    std::set<std::pair<int, int>> images;
    for (WORD i = 0; i < nombre; ++i) {
        // The width is a single byte, which cannot hold 256, so that size is stored as 0. Only the
        // width is read, and it serves as the height too when the icon is made.
        const int cote = entrees[i].largeur == 0 ? 256 : entrees[i].largeur;
        images.emplace(cote, entrees[i].bitsParPixel);
        // Each image is one the system can make an icon of, at its size.
        const auto [donnees, taille] = ressource(entrees[i].identifiant, RT_ICON);
        ASSERT_NE(donnees, nullptr) << "image " << entrees[i].identifiant;
        HICON icone = CreateIconFromResourceEx(const_cast<BYTE *>(donnees), taille, TRUE, 0x00030000, cote, cote,
                                               LR_DEFAULTCOLOR);
        EXPECT_NE(icone, nullptr) << cote << " px at " << entrees[i].bitsParPixel << " bits";
        if (icone != nullptr)
            DestroyIcon(icone);
    }
    // Three sizes at 4, 8 and 32 bits make nine images, and 256 pixels at 32 bits is the tenth.
    const std::set<std::pair<int, int>> attendues{{256, 32}, {48, 4},  {48, 8},  {48, 32}, {32, 4},
                                                  {32, 8},   {32, 32}, {16, 4},  {16, 8},  {16, 32}};
    EXPECT_EQ(images, attendues);
}

TEST(VersionDuProgramme, LesNumerosEtLesNomsSontCeuxDuProgramme)
{
    const std::wstring chemin = cheminSonde();
    DWORD poignee = 0;
    const DWORD taille = GetFileVersionInfoSizeW(chemin.c_str(), &poignee);
    ASSERT_GT(taille, 0u) << "no version resource";
    std::vector<BYTE> bloc(taille);
    ASSERT_TRUE(GetFileVersionInfoW(chemin.c_str(), 0, taille, bloc.data()));

    VS_FIXEDFILEINFO *fixe = nullptr;
    UINT longueur = 0;
    // VerQueryValueW hands back pointers into bloc, here and for the texts below, so bloc must
    // outlive their use.
    ASSERT_TRUE(VerQueryValueW(bloc.data(), L"\\", reinterpret_cast<void **>(&fixe), &longueur));
    EXPECT_EQ(fixe->dwFileVersionMS, (1u << 16) | 39u);
    EXPECT_EQ(fixe->dwFileVersionLS, 47u);
    EXPECT_EQ(fixe->dwProductVersionMS, (1u << 16) | 39u);
    EXPECT_EQ(fixe->dwProductVersionLS, 47u);
    EXPECT_EQ(fixe->dwFileType, static_cast<DWORD>(VFT_APP));

    const std::pair<const wchar_t *, const wchar_t *> textes[] = {
        {L"FileVersion", L"1.39.0+47"},
        {L"ProductVersion", L"1.39.0+47"},
        {L"ProductName", L"orvantis_desktop_cloud"},
        {L"FileDescription", L"orvantis_desktop_cloud"},
        {L"InternalName", L"orvantis_desktop_cloud"},
        {L"OriginalFilename", L"orvantis_desktop_cloud.exe"},
    };
    for (const auto &[nom, attendu] : textes) {
        // The texts are looked up under one fixed language and code page; a block stored under
        // another would not be found.
        const std::wstring cle = std::wstring(L"\\StringFileInfo\\040904b0\\") + nom;
        wchar_t *valeur = nullptr;
        ASSERT_TRUE(VerQueryValueW(bloc.data(), cle.c_str(), reinterpret_cast<void **>(&valeur), &longueur)) << nom;
        EXPECT_EQ(std::wstring(valeur), attendu) << nom;
    }
}

// The manifest makes the program aware of each monitor's DPI, which the
// placement in physical pixels relies on.
TEST(ManifesteDuProgramme, LeProgrammeSuitLeDpiDeChaqueEcran)
{
    const ResultatProcessus resultat = lancer(sondeEntreGuillemets() + L" conscience-dpi");
    ASSERT_EQ(resultat.code, 0u);
    // The probe prints the awareness as a number, and its text stream turns the newline into \r\n.
    EXPECT_EQ(resultat.sortie, std::to_string(DPI_AWARENESS_PER_MONITOR_AWARE) + "\r\n");
}

} // namespace
