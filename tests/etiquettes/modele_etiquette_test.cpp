/*
 * Checks the label model on its own, without a database: validation, sizes worked out from the
 * sheet, the built-in models and the JSON form in both directions. Small builders start from a
 * default model and change what a case is about, so the expectations also pin the defaults.
 * Validation stops at the first broken rule, in the order name, grid, size, information, and
 * several cases break two rules at once to prove it. The JSON tests separate a missing key, which
 * takes its default, from a value of the wrong type, which makes the reading fail.
 */
#include "tests/etiquettes/essai_etiquettes.h"
#include "tests/support/impression.h"

#include <QUuid>

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Optional;

// The mode stays at its default, so the two sizes given here are the label's own and the grid
// fields play no part.
ModeleEtiquette rouleau(double largeur, double hauteur)
{
    ModeleEtiquette modele;
    modele.largeurMm = largeur;
    modele.hauteurMm = hauteur;
    return modele;
}

// Label width and height are not parameters, because on a sheet they follow from the grid, margin
// and gap: width = (210 - 2 x margin - (columns - 1) x gap) / columns, and likewise from 297 for
// the height.
ModeleEtiquette planche(int colonnes, int lignes, double marge, double espace = 2)
{
    ModeleEtiquette modele;
    modele.mode = QStringLiteral("planche");
    modele.colonnes = colonnes;
    modele.lignes = lignes;
    modele.margeMm = marge;
    modele.espaceMm = espace;
    return modele;
}

// Switches off the four flags that are on by default; the others start off, so the free text alone
// decides whether anything is left to print.
ModeleEtiquette sansInformation(const char *texteLibre)
{
    ModeleEtiquette modele;
    modele.afficherNom = modele.afficherPrix = modele.afficherCodeBarres = modele.afficherNumero = false;
    modele.texteLibre = QString::fromUtf8(texteLibre);
    return modele;
}

// Takes the model by value and returns the changed copy, so a table row can adjust a model in one
// expression without touching the caller's.
ModeleEtiquette avec(ModeleEtiquette modele, const std::function<void(ModeleEtiquette &)> &changer)
{
    changer(modele);
    return modele;
}

TEST(ModeleEtiquette, laValidationDonneLePremierMessageQuiEchoue)
{
    const char *nom = "Donnez un nom au modèle.";
    const char *grille = "Grille invalide (1 à 10 colonnes, 1 à 30 lignes).";
    const char *petite = "Étiquette trop petite (minimum 15 x 10 mm).";
    const char *grande = "Étiquette trop grande.";
    const char *rien = "Choisissez au moins une information à afficher.";
    // Sheet rows worked out: 10 columns, margin 6, gap 2 give (210 - 12 - 18) / 10 = 18 mm wide,
    // accepted. 30 rows without gap give (297 - 12) / 30 = 9.5 mm high, too small. One column of
    // 12 rows with margin 80 gives (297 - 160 - 22) / 12, about 9.6 mm, too small too. The grid is
    // checked before the size, which also keeps 0 columns or 0 rows from being divided by.
    const struct
    {
        const char *nom;
        ModeleEtiquette modele;
        const char *message; // nullptr: valid
    } cas[] = {
        {"par defaut", ModeleEtiquette{}, nullptr},
        {"nom de blancs", avec({}, [](auto &m) { m.nom = QStringLiteral(" \t "); }), nom},
        {"nom avant tout", avec(rouleau(1, 1), [](auto &m) { m.nom.clear(); }), nom},
        {"rouleau 15 x 10: the smallest", rouleau(15, 10), nullptr},
        {"rouleau 14.9 x 10", rouleau(14.9, 10), petite},
        {"rouleau 15 x 9.9", rouleau(15, 9.9), petite},
        {"rouleau 210 x 297: the largest", rouleau(210, 297), nullptr},
        {"rouleau 211 x 30", rouleau(211, 30), grande},
        {"rouleau 50 x 297.1", rouleau(50, 297.1), grande},
        {"rouleau: grid, margin and gap unused",
         avec(rouleau(50, 30), [](auto &m) { m.colonnes = 0; m.margeMm = 500; }), nullptr},
        {"rouleau: a width that is no number", rouleau(std::nan(""), 30), petite},
        {"planche 10 columns: 18 mm wide", planche(10, 8, 6), nullptr},
        {"planche 11 columns: grid before size", planche(11, 8, 90), grille},
        {"planche 0 columns", planche(0, 8, 6), grille},
        {"planche 30 rows pass the grid but not the size", planche(3, 30, 6, 0), petite},
        {"planche 31 rows", planche(3, 31, 6), grille},
        {"planche 0 rows", planche(3, 0, 6), grille},
        {"planche: margin leaves under 10 mm of height", planche(1, 12, 80), petite},
        {"planche: label size ignored", avec(planche(3, 8, 6), [](auto &m) { m.largeurMm = 1; m.hauteurMm = 900; }),
         nullptr},
        {"free text of blanks only", sansInformation("   "), rien},
        {"one visible character", sansInformation(" ! "), nullptr},
        {"one flag is enough", avec(sansInformation(""), [](auto &m) { m.afficherDate = true; }), nullptr},
        {"size before information", avec(sansInformation(""), [](auto &m) { m.largeurMm = 10; }), petite},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Optional() does not match an empty optional, so the valid cases need a comparison with
        // nullopt of their own.
        if (c.message)
            EXPECT_THAT(c.modele.erreur(), Optional(QString::fromUtf8(c.message)));
        else
            EXPECT_EQ(c.modele.erreur(), std::nullopt);
    }
}

TEST(ModeleEtiquette, lesTaillesDePlancheSuiventLaFeuille)
{
    // 3 x 8 with margin 6 and gap 2: 24 labels, (210 - 12 - 4) / 3 = 194 / 3 mm wide and (297 - 12
    // - 14) / 8 = 33.875 mm high. The 50 x 30 stored in this model is not used.
    const ModeleEtiquette &a4 = predefini("predef-a4");
    EXPECT_TRUE(a4.estPlanche());
    EXPECT_EQ(a4.etiquettesParPage(), 24);
    EXPECT_DOUBLE_EQ(a4.largeurEtiquetteMm(), 194.0 / 3);
    EXPECT_DOUBLE_EQ(a4.hauteurEtiquetteMm(), 33.875);
    EXPECT_DOUBLE_EQ(planche(10, 8, 6).largeurEtiquetteMm(), 18);

    // A mode other than "planche" behaves as a roll: one label per page, at the stored size, with
    // no error for the unknown word.
    const ModeleEtiquette autre = avec(rouleau(58, 40), [](auto &m) { m.mode = QStringLiteral("feuille"); });
    EXPECT_FALSE(autre.estPlanche());
    EXPECT_EQ(autre.etiquettesParPage(), 1);
    EXPECT_DOUBLE_EQ(autre.largeurEtiquetteMm(), 58);
    EXPECT_DOUBLE_EQ(autre.hauteurEtiquetteMm(), 40);
}

TEST(ModeleEtiquette, lesQuatreModelesIntegres)
{
    // Holds the fields that differ between the built-in models, in their expected order. Changing
    // a built-in model means changing its row here.
    const struct
    {
        const char *id;
        const char *nom;
        const char *mode;
        double largeur, hauteur, marge;
        bool societe, numero;
        double tailleNom, taillePrix;
        bool bordure;
    } attendus[] = {
        {"predef-rayon", "Rayon 50 x 30 mm", "rouleau", 50, 30, 8, false, true, 9, 16, false},
        {"predef-petite", "Petite 40 x 25 mm (prix + code)", "rouleau", 40, 25, 8, false, false, 8, 14, false},
        {"predef-rouleau58", "Rouleau 58 x 40 mm", "rouleau", 58, 40, 8, true, true, 10, 20, false},
        {"predef-a4", "Planche A4 3 x 8", "planche", 50, 30, 6, false, true, 9, 16, true},
    };
    const auto &modeles = ModeleEtiquette::predefinis();
    // Has to be ASSERT: the loop indexes attendus by position and would run past its end if a
    // model were added.
    ASSERT_EQ(modeles.size(), std::size(attendus));
    for (size_t i = 0; i < modeles.size(); ++i) {
        const auto &a = attendus[i];
        SCOPED_TRACE(a.id);
        // Starts from a default model, so fields without a column in the table are expected to
        // keep their default. A change of default therefore shows up here as well.
        ModeleEtiquette attendu;
        attendu.id = QString::fromUtf8(a.id);
        attendu.nom = QString::fromUtf8(a.nom);
        attendu.mode = QString::fromUtf8(a.mode);
        attendu.largeurMm = a.largeur;
        attendu.hauteurMm = a.hauteur;
        attendu.margeMm = a.marge;
        attendu.afficherSociete = a.societe;
        attendu.afficherNumero = a.numero;
        attendu.tailleNom = a.tailleNom;
        attendu.taillePrix = a.taillePrix;
        attendu.bordure = a.bordure;
        EXPECT_EQ(modeles[i], attendu);
        EXPECT_TRUE(modeles[i].estPredefini());
        EXPECT_EQ(modeles[i].erreur(), std::nullopt);
    }
}

TEST(ModeleEtiquette, toJsonEcritLes23ClesDansLOrdreAvecLeursTypes)
{
    const Json json = ModeleEtiquette{}.toJson();
    std::vector<std::string> cles;
    for (const auto &[cle, valeur] : json.items())
        cles.push_back(cle);
    // ordered_json keeps insertion order, so this fails when a key is moved, not just when one is
    // renamed or lost.
    EXPECT_THAT(cles, ElementsAre("id", "nom", "mode", "largeur_mm", "hauteur_mm", "colonnes", "lignes", "marge_mm",
                                  "espace_mm", "societe", "nom_produit", "prix", "code_barres", "numero", "famille",
                                  "unite", "date", "texte_libre", "taille_nom", "taille_prix", "alignement", "bordure",
                                  "type_code_barres"));
    // Sizes must be written as reals even when whole (50.0), counts as integers (3) and flags as
    // booleans.
    EXPECT_THAT(json.dump(), HasSubstr(R"("largeur_mm":50.0,"hauteur_mm":30.0,"colonnes":3,"lignes":8,)"
                                       R"("marge_mm":8.0,"espace_mm":2.0,"societe":false,"nom_produit":true,)"));
    EXPECT_THAT(json.dump(), HasSubstr(R"("taille_nom":9.0,"taille_prix":16.0,"alignement":"centre",)"
                                       R"("bordure":false,"type_code_barres":"auto"})"));
}

TEST(ModeleEtiquette, fromJsonRelitToJsonEtDonneLesDefautsDesClesAbsentes)
{
    // Each field is given a value other than its default; otherwise a field forgotten by toJson or
    // fromJson would come back as its default and go unnoticed. A new field should be added here
    // for the same reason.
    ModeleEtiquette change;
    change.id = QStringLiteral("perso-1");
    change.nom = QStringLiteral("Épicerie « fine »");
    change.mode = QStringLiteral("planche");
    change.largeurMm = 61.5;
    change.hauteurMm = 33.25;
    change.colonnes = 4;
    change.lignes = 11;
    change.margeMm = 7.5;
    change.espaceMm = 1.5;
    change.afficherSociete = true;
    change.afficherNom = false;
    change.afficherPrix = false;
    change.afficherCodeBarres = false;
    change.afficherNumero = false;
    change.afficherFamille = true;
    change.afficherUnite = true;
    change.afficherDate = true;
    change.texteLibre = QStringLiteral("PROMO");
    change.tailleNom = 12.5;
    change.taillePrix = 30;
    change.alignement = QStringLiteral("droite");
    change.bordure = true;
    change.typeCodeBarres = QStringLiteral("qr");
    EXPECT_EQ(ModeleEtiquette::fromJson(change.toJson()), change);

    const ModeleEtiquette vide1 = ModeleEtiquette::fromJson(Json::object());
    const ModeleEtiquette vide2 = ModeleEtiquette::fromJson(Json::object());
    // Without an id in the JSON, fromJson draws a random UUID, so reading the same object twice
    // gives two different models.
    EXPECT_EQ(QUuid::fromString(vide1.id).version(), QUuid::Random) << vide1.id.toStdString();
    EXPECT_NE(vide1.id, vide2.id);
    ModeleEtiquette defauts;
    // The generated id cannot be predicted, so it is copied over; the comparison then covers the
    // remaining fields.
    defauts.id = vide1.id;
    EXPECT_EQ(vide1, defauts);
    EXPECT_EQ(defauts.nom, QStringLiteral("Modèle"));
}

TEST(ModeleEtiquette, lesNombresSeLisentEntiersOuReels)
{
    // Whole numbers are accepted for reals (60) and reals for counts, where the fraction is cut
    // off, not rounded: 2.9 columns become 2.
    const ModeleEtiquette modele = ModeleEtiquette::fromJson(
        Json{{"largeur_mm", 60}, {"hauteur_mm", 25.5}, {"colonnes", 2.9}, {"lignes", 7.0}, {"taille_prix", 18}});
    EXPECT_DOUBLE_EQ(modele.largeurMm, 60);
    EXPECT_DOUBLE_EQ(modele.hauteurMm, 25.5);
    EXPECT_EQ(modele.colonnes, 2);
    EXPECT_EQ(modele.lignes, 7);
    EXPECT_DOUBLE_EQ(modele.taillePrix, 18);
    // A count beyond int is kept at its limit, which the validation refuses.
    EXPECT_EQ(ModeleEtiquette::fromJson(Json{{"colonnes", 1e300}}).colonnes, std::numeric_limits<int>::max());
}

TEST(ModeleEtiquette, uneValeurDuMauvaisTypeFaitEchouerLaLecture)
{
    // Nothing is converted between types: "50" is not read as a number, 1 is not true, and null
    // does not count as a missing key. Falling back to defaults here would hide damaged entries,
    // which the service has to count as unreadable and keep.
    const struct
    {
        const char *nom;
        Json objet;
    } cas[] = {
        {"text for a real", Json{{"largeur_mm", "50"}}},
        {"text for a count", Json{{"colonnes", "3"}}},
        {"boolean for a real", Json{{"taille_nom", true}}},
        {"number for a flag", Json{{"societe", 1}}},
        {"text for a flag", Json{{"prix", "true"}}},
        {"number for a text", Json{{"nom", 5}}},
        {"null for a flag", Json{{"bordure", nullptr}}},
        {"array for a text", Json{{"texte_libre", Json::array()}}},
        {"no object at all", Json::array({1, 2})},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // The base class of the library's errors is expected, so the exact kind may differ from
        // case to case.
        EXPECT_THROW(ModeleEtiquette::fromJson(c.objet), Json::exception);
    }
}

} // namespace
