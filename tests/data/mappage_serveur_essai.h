#pragma once

#include "app_temporaire.h"
#include "donnees_exception.h"
#include "donnees_serveur.h"
#include "impression.h"
#include "nombre_decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using Json = nlohmann::ordered_json;

// One write of a server record to the same uuid: the row it leaves, or none
// when the record is refused.
template<class Ligne>
struct CasServeur
{
    const char *nom;
    Json donnees;
    std::optional<typename Ligne::Champs> attendu;
    int decimalesBase = 0;
};

// Golden rows of the server's mappings on a real company database. Every
// case writes the same uuid in turn, so that each one also shows what a
// record without some key leaves of the row before it.
class MappageServeurEssai : public testing::Test
{
protected:
    static inline const QString uuid = QStringLiteral("u-1");

    // The mapping's partial row upserted on the uuid.
    template<class Table, class Mappage>
    void verifier(const Table &table, Mappage mappage, const std::vector<CasServeur<typename Table::Ligne>> &cas)
    {
        verifierEcriture(
            table, [&](const DonneesServeur &lu) { app.base().insererOuMettreAJour(table, mappage(uuid, lu)); }, cas);
    }

    template<class Table, class Ecriture>
    void verifierEcriture(const Table &table, Ecriture ecrire, const std::vector<CasServeur<typename Table::Ligne>> &cas)
    {
        const auto stockees = [&] { return app.base().selectionner(table, {.condition = table.uuid().egal(uuid)}); };
        for (const auto &c : cas) {
            SCOPED_TRACE(c.nom);
            const ConversionsServeur conversions{
                .decimal = &NombreDecimal::depuisServeur, .decimalesBase = c.decimalesBase, .maintenant = {}};
            const DonneesServeur lu(c.donnees, conversions);
            if (!c.attendu) {
                const auto avant = stockees();
                try {
                    ecrire(lu);
                    ADD_FAILURE() << "enregistrement accepté";
                } catch (const DonneesException &refus) {
                    EXPECT_EQ(refus.code(), DonneesServeur::codeRefus);
                }
                EXPECT_EQ(stockees(), avant);
                continue;
            }
            ecrire(lu);
            const auto lignes = stockees();
            ASSERT_EQ(lignes.size(), 1u);
            EXPECT_EQ(lignes[0], typename Table::Ligne(*c.attendu));
        }
    }

    AppTemporaire app;
};
