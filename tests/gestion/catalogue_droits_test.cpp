/*
 * Checks the loader of the rights catalogue on two sources: the file named by the CATALOGUE_DROITS
 * macro, then small JSON texts written to a temporary folder. The first test wants each code once
 * and the listed codes present. The second fixes the order of sections and codes, and tells two
 * refusals apart: an unreadable text and an absent file.
 */
#include "gestion/catalogue_droits.h"
#include "gestion/gestion_exception.h"
#include "tests/support/impression.h"
#include "tests/support/matchers.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

TEST(CatalogueDroits, lInstalleListeLesCodesControlesAvecLeurOrthographe)
{
    const CatalogueDroits catalogue = chargerCatalogueDroits(QStringLiteral(CATALOGUE_DROITS));
    ASSERT_FALSE(catalogue.empty());
    QSet<QString> codes;
    for (const SectionDroits &section : catalogue) {
        EXPECT_FALSE(section.libelle.isEmpty());
        for (const auto &[code, libelle] : section.codes) {
            // The set spans the whole catalogue, so a code repeated in another section fails too.
            EXPECT_FALSE(codes.contains(code)) << code.toStdString();
            EXPECT_FALSE(libelle.isEmpty()) << code.toStdString();
            codes.insert(code);
        }
    }
    // Matched letter for letter: respelling "users.reinitiliser_mdp" or "prodducts.categorie_edit"
    // in the catalogue fails here.
    for (const char *code : {"clients.create", "clients.edit", "clients.delete", "groups.create", "groups.edit",
                             "groups.delete", "groups.manage", "users.create", "users.edit", "users.assign_group",
                             "users.edit_pass", "users.reinitiliser_mdp", "prodducts.categorie_edit"}) {
        EXPECT_TRUE(codes.contains(QString::fromUtf8(code))) << code;
    }
}

TEST(CatalogueDroits, gardeLOrdreDuFichierEtRefuseCeQuiNeSeLitPas)
{
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("permissions.json"));
    const auto ecrire = [&](const QByteArray &texte) {
        // The file closes when the lambda returns, which flushes the text before the loader opens
        // the same path.
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fichier.write(texte);
    };

    // Neither level is in alphabetical order, so a loader that sorts its keys would return "A"
    // first and fail; "A" also shows that an empty section is kept.
    ecrire(R"({"Z": {"z.b": "B", "z.a": "A"}, "A": {}})");
    const CatalogueDroits lu = chargerCatalogueDroits(chemin);
    ASSERT_EQ(lu.size(), 2u);
    EXPECT_EQ(lu[0].libelle, QStringLiteral("Z"));
    ASSERT_EQ(lu[0].codes.size(), 2u);
    EXPECT_EQ(lu[0].codes[0], std::pair(QStringLiteral("z.b"), QStringLiteral("B")));
    EXPECT_EQ(lu[0].codes[1], std::pair(QStringLiteral("z.a"), QStringLiteral("A")));
    EXPECT_TRUE(lu[1].codes.empty());

    const struct
    {
        const char *nom;
        QByteArray texte;
    } illisibles[] = {
        {"pas du JSON", "{pas du json"},
        {"un tableau", R"(["a"])"},
        {"une section qui n'est pas un objet", R"({"A": ["a.b"]})"},
        {"un libelle qui n'est pas un texte", R"({"A": {"a.b": 1}})"},
    };
    for (const auto &cas : illisibles) {
        SCOPED_TRACE(cas.nom);
        ecrire(cas.texte);
        EXPECT_THAT([&] { chargerCatalogueDroits(chemin); }, LeveCode("catalogue_illisible"));
    }
    try {
        chargerCatalogueDroits(dossier.filePath(QStringLiteral("absent.json")));
        ADD_FAILURE() << "lu";
    } catch (const GestionException &refus) {
        EXPECT_EQ(refus.code(), QStringLiteral("catalogue_introuvable"));
        EXPECT_EQ(refus.message(),
                  QStringLiteral("Le catalogue des droits est introuvable : ") + dossier.filePath("absent.json"));
    }
}
