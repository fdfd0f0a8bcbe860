#pragma once

#include "app_temporaire.h"
#include "donnees_exception.h"
#include "donnees_serveur.h"
#include "nombre_decimal.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// One write of a server record to the same uuid: the row it leaves, or none
// when the record is refused.
template<class Ligne>
struct CasEcritureServeur
{
    const char *nom;
    nlohmann::ordered_json donnees;
    std::optional<typename Ligne::Champs> attendu;
    int decimalesBase = 0;
};

// Upserts each case's mapped record on the same uuid in turn, so that each
// case also shows what a record without some key leaves of the row before
// it; a refused record must leave the row as it was.
template<class Table, class Mappage>
void verifierEcrituresServeur(BaseDeDonnees &base, const Table &table, Mappage mappage,
                              const std::vector<CasEcritureServeur<typename Table::Ligne>> &cas)
{
    const QString uuid = QStringLiteral("u-1");
    const auto stockees = [&] { return base.selectionner(table, {.condition = table.uuid().egal(uuid)}); };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        const ConversionsServeur conversions{
            .decimal = &NombreDecimal::depuisServeur, .decimalesBase = c.decimalesBase, .maintenant = {}};
        // Data that is not a map is refused by the reader itself.
        const auto ecrire = [&] {
            base.insererOuMettreAJour(table, mappage(uuid, DonneesServeur(c.donnees, conversions)));
        };
        if (!c.attendu) {
            const auto avant = stockees();
            try {
                ecrire();
                ADD_FAILURE() << "enregistrement accepté";
            } catch (const DonneesException &refus) {
                EXPECT_EQ(refus.code(), DonneesServeur::codeRefus);
            }
            EXPECT_EQ(stockees(), avant);
            continue;
        }
        ecrire();
        const auto lignes = stockees();
        ASSERT_EQ(lignes.size(), 1u);
        EXPECT_EQ(lignes[0], typename Table::Ligne(*c.attendu));
    }
}
