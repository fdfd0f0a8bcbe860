/*
 * Checks that the permission codes carried by the side menu entries, the management tiles and the
 * home quick actions are all present in the rights catalogue. The catalogue is flattened into one
 * set and the three lists into pairs of label and codes, and the codes are then looked up one by
 * one.
 */
#include "gestion/catalogue_droits.h"
#include "ui/accueil/actions_rapides.h"
#include "ui/gestion/tuiles_gestion.h"
#include "ui/navigation/rubriques_menu.h"

#include <QSet>

#include <gtest/gtest.h>

// A code that opens an entry but that no group can be given keeps the entry
// out of reach for every group made on the workstation.
TEST(DroitsAccordables, chaqueCodeDuMenuDesTuilesEtDesActionsSeTrouveDansLeCatalogue)
{
    QSet<QString> catalogue;
    for (const SectionDroits &section : chargerCatalogueDroits(QStringLiteral(CATALOGUE_DROITS))) {
        for (const auto &code : section.codes)
            catalogue.insert(code.first);
    }
    // Stops here when nothing was loaded: otherwise the lookups below would fail one after another
    // and hide that cause.
    ASSERT_FALSE(catalogue.isEmpty());

    std::vector<std::pair<QString, QStringList>> entrees;
    for (const GroupeMenu &groupe : groupesMenu()) {
        for (const RubriqueMenu &rubrique : groupe.rubriques)
            entrees.emplace_back(QStringLiteral("menu ") + groupe.titre + QStringLiteral(" / ") + rubrique.titre,
                                 rubrique.permissions);
    }
    for (const TuileGestion &tuile : tuilesGestion())
        entrees.emplace_back(QStringLiteral("tuile ") + tuile.titre, tuile.permissions);
    for (const ActionRapide &action : actionsRapides())
        entrees.emplace_back(QStringLiteral("action ") + action.libelle, action.codes);

    // An entry without codes has nothing to look up and passes.
    for (const auto &[entree, codes] : entrees) {
        for (const QString &code : codes)
            EXPECT_TRUE(catalogue.contains(code)) << entree.toStdString() << " : " << code.toStdString();
    }
}
