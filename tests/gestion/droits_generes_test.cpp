/*
 * Checks the generated rights constants against the catalogue, then runs the rights generator on
 * small JSON files and inspects what it leaves behind. The helper struct owns a temporary folder,
 * writes the second file itself, hands the first one to the launcher and returns the exit code
 * with the error text. A good run must give a header and a catalogue ordered by rank. A bad one
 * must exit with 1, name the second file and leave neither output.
 */
#include "tests/support/lancer_generateur.h"
#include "gestion/catalogue_droits.h"
#include "gestion/droits.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

TEST(DroitsGeneres, chaqueConstanteTientLeCodeDuCatalogueTelQueLeServeurLEcrit)
{
    QSet<QString> codes;
    for (const SectionDroits &section : chargerCatalogueDroits(QStringLiteral(CATALOGUE_DROITS))) {
        for (const auto &code : section.codes)
            codes.insert(code.first);
    }
    // Each code is spelled out by hand, so a change in the generated header can't move both sides
    // of the comparison at once. The set built above then tells whether the catalogue still has
    // it.
    const std::pair<QLatin1String, const char *> cas[] = {
        {droits::prodducts_categorie_edit, "prodducts.categorie_edit"},
        {droits::users_reinitiliser_mdp, "users.reinitiliser_mdp"},
        {droits::products_famille_edit, "products.famille_edit"},
        {droits::ventes_moyen_paiement, "ventes.moyen_paiement"},
        {droits::societe_edit, "societe.edit"},
    };
    for (const auto &[constante, code] : cas) {
        SCOPED_TRACE(code);
        EXPECT_EQ(constante, QLatin1String(code));
        EXPECT_TRUE(codes.contains(constante));
    }
}

namespace {

// Two subsystems' rights files in a folder of their own, and where the
// generator is asked to write the header and the catalogue.
struct DossierDroits
{
    // Declared first because the paths below are initialised from it, in declaration order. Its
    // destructor removes the folder and what was written there.
    QTemporaryDir dossier;
    const QString premier = dossier.filePath(QStringLiteral("droits_a.json"));
    const QString second = dossier.filePath(QStringLiteral("droits_b.json"));
    const QString entete = dossier.filePath(QStringLiteral("sortie/droits.h"));
    const QString catalogue = dossier.filePath(QStringLiteral("sortie/permissions.json"));

    FinGenerateur generer(const QByteArray &textePremier, const QByteArray &texteSecond) const
    {
        // Truncation lets one object serve many runs, since a short text fully replaces a longer
        // one. A failed open gives -1, which matches neither the 0 nor the 1 the tests expect.
        QFile fichier(second);
        if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {.code = -1, .erreurs = "second fichier impossible à écrire"};
        fichier.write(texteSecond);
        // Closed before the launch, so that buffered text is on disk when the generator reads it.
        fichier.close();
        return lancerGenerateur(QStringLiteral(GENERATEUR_DROITS), premier, textePremier, {second, entete, catalogue});
    }
};

} // namespace

TEST(DroitsGeneres, lesSectionsDeChaqueSousSystemeSeRangentParLeurRang)
{
    const DossierDroits droits;
    // Ranks 30 and 10 are in the first file and 20 in the second, so simply joining the files
    // would give Z, A, M. The section of rank 20 also writes its members in the other order and
    // has no codes, which is allowed.
    const FinGenerateur fin =
        droits.generer(R"({"Z dernier": {"rang": 30, "droits": {"z.b": "Zb", "z.a": "Za"}},
                           "A premier": {"rang": 10, "droits": {"a.voir": "Voir"}}})",
                       R"({"M entre": {"droits": {}, "rang": 20}})");
    ASSERT_EQ(fin.code, 0) << fin.erreurs;

    const CatalogueDroits lu = chargerCatalogueDroits(droits.catalogue);
    ASSERT_EQ(lu.size(), 3u);
    EXPECT_EQ(lu[0].libelle, QStringLiteral("A premier"));
    EXPECT_EQ(lu[1].libelle, QStringLiteral("M entre"));
    EXPECT_TRUE(lu[1].codes.empty());
    EXPECT_EQ(lu[2].libelle, QStringLiteral("Z dernier"));
    // Codes keep the order of their file, z.b before z.a; the rank sorts sections only.
    const std::vector<std::pair<QString, QString>> codesZ = {{QStringLiteral("z.b"), QStringLiteral("Zb")},
                                                             {QStringLiteral("z.a"), QStringLiteral("Za")}};
    EXPECT_EQ(lu[2].codes, codesZ);

    QFile entete(droits.entete);
    ASSERT_TRUE(entete.open(QIODevice::ReadOnly));
    const std::string texte = entete.readAll().toStdString();
    // The dot becomes an underscore in the C++ name, and 3 is the length of z.b.
    EXPECT_THAT(texte, testing::HasSubstr(R"(inline constexpr QLatin1String z_b("z.b", 3);)"));
    EXPECT_LT(texte.find("// A premier"), texte.find("// M entre"));
    EXPECT_LT(texte.find("// M entre"), texte.find("// Z dernier"));
}

TEST(DroitsGeneres, unFichierDeDroitsMalFormeOuEnDoubleArreteLaConstruction)
{
    const DossierDroits droits;
    // Valid by itself and the same for each case. It holds what the second files collide with:
    // section A, rank 10, code a.b, and a_b.c, whose C++ name a_b_c is also that of a.b_c.
    const QByteArray premier = R"({"A": {"rang": 10, "droits": {"a.b": "B", "a_b.c": "X"}}})";
    const std::string nomPremier = droits.premier.toStdString();
    struct Cas
    {
        const char *nom;
        const char *second;
        // A std::string and not a literal, because some messages contain the path of the first
        // file, known only at run time.
        std::string message;
    };
    const Cas cas[] = {
        {"JSON illisible", R"({"B": {"rang": 20, "droits": {"b.c": "C")", "JSON illisible"},
        {"pas un objet", R"(["b.c"])", "le fichier est un objet de sections"},
        {"section en liste", R"({"B": ["b.c"]})", "la section « B » est un objet de « rang » et « droits »"},
        {"sans rang", R"({"B": {"droits": {}}})", "la section « B » n'a pas de « rang » entier"},
        {"rang en texte", R"({"B": {"rang": "20", "droits": {}}})", "la section « B » n'a pas de « rang » entier"},
        {"codes hors de « droits »", R"({"B": {"rang": 20, "b.c": "C"}})", "la section « B » a un membre inconnu « b.c »"},
        {"droits en liste", R"({"B": {"rang": 20, "droits": ["b.c"]}})", "la section « B » n'a pas d'objet « droits »"},
        {"code sans point", R"({"B": {"rang": 20, "droits": {"produits": "P"}}})", "code de droit invalide « produits »"},
        {"code à tiret", R"({"B": {"rang": 20, "droits": {"b.mot-passe": "P"}}})", "code de droit invalide « b.mot-passe »"},
        {"code en majuscules", R"({"B": {"rang": 20, "droits": {"Clients.view": "V"}}})", "code de droit invalide"},
        {"partie vide", R"({"B": {"rang": 20, "droits": {"b..c": "V"}}})", "code de droit invalide"},
        {"libellé absent", R"({"B": {"rang": 20, "droits": {"b.c": 3}}})", "le libellé de « b.c » est un texte"},
        // The parser would keep one of the two without a word.
        {"code deux fois dans le fichier", R"({"B": {"rang": 20, "droits": {"b.c": "C", "b.c": "C2"}}})",
         "la clé « b.c » est écrite deux fois"},
        {"section deux fois dans le fichier", R"({"B": {"rang": 20, "droits": {}}, "B": {"rang": 30, "droits": {}}})",
         "la clé « B » est écrite deux fois"},
        {"code d'un autre fichier", R"({"B": {"rang": 20, "droits": {"a.b": "Encore B"}}})",
         "« a.b » est déjà dans " + nomPremier},
        {"section d'un autre fichier", R"({"A": {"rang": 20, "droits": {}}})",
         "la section « A » est déjà dans " + nomPremier},
        {"rang d'un autre fichier", R"({"B": {"rang": 10, "droits": {}}})",
         "le rang 10 de « B » est déjà celui de « A » (" + nomPremier + ")"},
        {"même nom C++", R"({"B": {"rang": 20, "droits": {"a.b_c": "Y"}}})",
         "« a.b_c » et « a_b.c » donnent le même nom a_b_c"},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const FinGenerateur fin = droits.generer(premier, c.second);
        EXPECT_EQ(fin.code, 1);
        // The second file's path leads the message even when the clash is with the first file. A
        // substring match lets a case give just the start of a message, such as "code de droit
        // invalide".
        EXPECT_THAT(fin.erreurs, testing::HasSubstr(droits.second.toStdString() + ": " + c.message));
        EXPECT_FALSE(QFile::exists(droits.entete));
        EXPECT_FALSE(QFile::exists(droits.catalogue));
    }
}
