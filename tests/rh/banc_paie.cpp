/*
 * Gives payroll tests a ready database and the means to fill and check it. Payroll rights are
 * added to those of the HR bench, payslips and their lines go straight into the tables without
 * passing through the service, and the outbox is read back. A refusal is checked by comparing the
 * tables before and after the action.
 */
#include "tests/rh/banc_paie.h"

#include "gestion/droits.h"
#include "tests/support/matchers.h"

BancPaie::BancPaie()
{
    accorder({droits::rh_paie_valider, droits::rh_paie_parametrage, droits::rh_paie_supprimer});
}

void BancPaie::bulletin(const QString &uuid, const QString &statut, BulletinsLocauxCompanion autres)
{
    // Overwrites a status set in autres. The employee e-1 and the month 2025-03 are fixed, so a
    // test about another period has to insert its own row.
    autres.statut = statut;
    base.inserer(base.bulletinsLocaux(),
                 BulletinsLocauxCompanion::insert(uuid, QStringLiteral("e-1"), QStringLiteral("2025-03"), std::move(autres)));
}

void BancPaie::ligne(const QString &uuid, const QString &bulletin, const QString &type, const QString &libelle,
                     qint64 montant, const QString &sens)
{
    base.inserer(base.bulletinLignesLocales(),
                 BulletinLignesLocalesCompanion::insert(uuid, bulletin, type, libelle, montant, sens));
}

std::string BancPaie::dernierPayload()
{
    const auto ops = operations();
    if (ops.empty())
        throw std::runtime_error("aucune operation en file");
    return ops.back().payload().toStdString();
}

void BancPaie::verifierRienEcrit(const std::function<void()> &action, const char *code)
{
    // Copied before the matcher runs the action. Tables are compared row by row, the outbox by its
    // size alone.
    const auto ajustements = base.selectionner(base.ajustementsPaieLocaux());
    const auto bulletins = base.selectionner(base.bulletinsLocaux());
    const auto lignes = base.selectionner(base.bulletinLignesLocales());
    const auto bareme = base.selectionner(base.baremesItsLocaux());
    const auto cotisations = base.selectionner(base.cotisationsLocales());
    const auto operationsAvant = operations().size();
    EXPECT_THAT(action, LeveCode(code));
    EXPECT_EQ(base.selectionner(base.ajustementsPaieLocaux()), ajustements);
    EXPECT_EQ(base.selectionner(base.bulletinsLocaux()), bulletins);
    EXPECT_EQ(base.selectionner(base.bulletinLignesLocales()), lignes);
    EXPECT_EQ(base.selectionner(base.baremesItsLocaux()), bareme);
    EXPECT_EQ(base.selectionner(base.cotisationsLocales()), cotisations);
    EXPECT_EQ(operations().size(), operationsAvant);
}
