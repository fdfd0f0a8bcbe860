#pragma once

#include "tests/support/app_temporaire.h"
#include "data/donnees_exception.h"
#include "data/donnees_serveur.h"
#include "tests/support/impression.h"
#include "domain/nombre_decimal.h"
#include "tests/data/ventes_essai.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using Json = nlohmann::ordered_json;

// One write of a server record: the row it leaves under its uuid, or none
// when the record is refused.
template<class Ligne>
struct CasServeur
{
    const char *nom;
    Json donnees;
    std::optional<typename Ligne::Champs> attendu;
    int decimalesBase = 0;
    const char *uuid = "u-1";
};

// The mappings' golden check on a company database: the cases write in
// turn, mostly to one uuid, so that each one also shows what a record
// without some key leaves of the row before it.
class MappageServeurEssai : public testing::Test
{
protected:
    static inline const QDateTime maintenant = QDateTime(QDate(2026, 3, 29), QTime(10, 0, 0), QTimeZone::utc());

    // The mapping's partial row, every column of the table given, upserted on the uuid.
    template<class Table, class Mappage>
    void verifier(const Table &table, Mappage mappage, const std::vector<CasServeur<typename Table::Ligne>> &cas)
    {
        verifierEcriture(
            table,
            [&](const QString &uuid, const DonneesServeur &lu) {
                const auto valeurs = mappage(uuid, lu);
                EXPECT_EQ(presentes(valeurs), Table::declaration().colonnes.size());
                app.base().insererOuMettreAJour(table, valeurs);
            },
            cas);
    }

    // The same check for a record written by a table rule of its own.
    template<class Table, class Ecriture>
    void verifierEcriture(const Table &table, Ecriture ecrire, const std::vector<CasServeur<typename Table::Ligne>> &cas)
    {
        BaseDeDonnees &base = app.base();
        for (const auto &c : cas) {
            SCOPED_TRACE(c.nom);
            const QString uuid = QString::fromUtf8(c.uuid);
            const auto stockees = [&] { return base.selectionner(table, {.condition = table.uuid().egal(uuid)}); };
            // Data that is not a map is refused by the reader itself.
            const auto ecrireCas = [&] {
                const EnregistrementEssai lu(c.donnees, conversionsEssai(c.decimalesBase, maintenant));
                ecrire(uuid, lu);
            };
            if (!c.attendu) {
                const auto avant = stockees();
                try {
                    ecrireCas();
                    ADD_FAILURE() << "enregistrement accepté";
                } catch (const DonneesException &refus) {
                    EXPECT_EQ(refus.code(), DonneesServeur::codeRefus);
                }
                EXPECT_EQ(stockees(), avant);
                continue;
            }
            ecrireCas();
            const auto lignes = stockees();
            ASSERT_EQ(lignes.size(), 1u);
            EXPECT_EQ(lignes[0], typename Table::Ligne(*c.attendu));
        }
    }

    AppTemporaire app;
};
