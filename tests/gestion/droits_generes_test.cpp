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

TEST(DroitsGeneres, unCatalogueQuiNeDonnePasDeNomsEstRefuse)
{
    struct Cas
    {
        const char *nom;
        const char *catalogue;
        const char *message;
    };
    const Cas cas[] = {
        {"JSON illisible", R"({"A": {"a.b": "B")", "JSON illisible"},
        {"pas un objet", R"(["a.b"])", "le catalogue est un objet de sections"},
        {"section en liste", R"({"A": ["a.b"]})", "la section « A » est un objet"},
        {"code sans point", R"({"A": {"produits": "P"}})", "code de droit invalide « produits »"},
        {"code à tiret", R"({"A": {"a.mot-passe": "P"}})", "code de droit invalide « a.mot-passe »"},
        {"code en majuscules", R"({"A": {"Clients.view": "V"}})", "code de droit invalide"},
        {"partie vide", R"({"A": {"a..b": "V"}})", "code de droit invalide"},
        {"libellé absent", R"({"A": {"a.b": 3}})", "le libellé de « a.b »"},
        {"même nom", R"({"A": {"a_b.c": "X"}, "B": {"a.b_c": "Y"}})", "« a.b_c » et « a_b.c » donnent le même nom a_b_c"},
    };
    QTemporaryDir dossier;
    const QString entete = dossier.filePath(QStringLiteral("sortie/droits.h"));
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const FinGenerateur fin =
            lancerGenerateur(QStringLiteral(GENERATEUR_DROITS), dossier.filePath(QStringLiteral("permissions.json")),
                             c.catalogue, {entete, QStringLiteral("permissions.json")});
        EXPECT_EQ(fin.code, 1);
        EXPECT_THAT(fin.erreurs, testing::HasSubstr(std::string("permissions.json: ") + c.message));
        EXPECT_FALSE(QFile::exists(entete));
    }
}
