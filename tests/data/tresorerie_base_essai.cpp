/*
 * Builds the schema the treasury tests work on, from the descriptions that the table classes
 * declare rather than from SQL written here. One function lists the tables, another gathers their
 * indexes, and the constructor runs the creation statements of the first list, then those of the
 * second. Both lists name the same thirty-five classes in the same order and are kept in step by
 * hand, so a new table goes into both, at the same place. The row tests also read the length of
 * the table list, to check that they have one case per table.
 */
#include "tests/data/tresorerie_base_essai.h"

#include "data/tables/biens.h"
#include "data/tables/biens_interventions.h"
#include "data/tables/biens_locations.h"
#include "data/tables/biens_proprietaires.h"
#include "data/tables/biens_reservations.h"
#include "data/tables/biens_ventes.h"
#include "data/tables/compta.h"
#include "data/tables/depenses.h"
#include "data/tables/paie.h"
#include "data/tables/paie_bulletins.h"
#include "data/tables/projets.h"
#include "data/tables/projets_taches.h"
#include "data/tables/rh.h"
#include "data/tables/rh_conges.h"
#include "data/tables/tresorerie.h"
#include "data/tables/tresorerie_creances.h"
#include "data/tables/tresorerie_mouvements.h"

// Callers share one constant list by reference. It holds plain addresses of the descriptions that
// the classes return, and owns none of them.
const std::vector<const DescriptionTable *> &tablesTresorerie()
{
    // Initialised once, at the first call, even when several threads race to it, and alive until
    // the program ends: the returned reference would dangle if this were an ordinary local.
    static const std::vector<const DescriptionTable *> tables{
        &TypesDepenseLocauxTable::declaration(),
        &DepensesLocalesTable::declaration(),
        &CreancesClientsLocalesTable::declaration(),
        &PaiementsClientsLocauxTable::declaration(),
        &PaiementsFournisseursLocauxTable::declaration(),
        &BiensLocauxTable::declaration(),
        &InterventionsBiensLocalesTable::declaration(),
        &ProprietairesLocauxTable::declaration(),
        &ReversementsLocauxTable::declaration(),
        &ChauffeursLocauxTable::declaration(),
        &ReservationsBiensLocalesTable::declaration(),
        &VentesBiensLocalesTable::declaration(),
        &LocationsBiensLocalesTable::declaration(),
        &EcheancesLoyerLocalesTable::declaration(),
        &ProjetsLocauxTable::declaration(),
        &ProjetMouvementsLocauxTable::declaration(),
        &TachesLocalesTable::declaration(),
        &TacheCommentairesLocauxTable::declaration(),
        &EmployesLocauxTable::declaration(),
        &RemunerationsLocalesTable::declaration(),
        &CongesLocauxTable::declaration(),
        &PresencesLocalesTable::declaration(),
        &CotisationsLocalesTable::declaration(),
        &BaremesItsLocauxTable::declaration(),
        &AjustementsPaieLocauxTable::declaration(),
        &BulletinsLocauxTable::declaration(),
        &BulletinLignesLocalesTable::declaration(),
        &ComptaConfigsLocalesTable::declaration(),
        &CoffresLocauxTable::declaration(),
        &GuichetsLocauxTable::declaration(),
        &ComptesTresorerieLocauxTable::declaration(),
        &MouvementsTresorerieLocauxTable::declaration(),
        &VersementsLocauxTable::declaration(),
        &OperationsTresorerieAttenteLocalesTable::declaration(),
        &EcrituresComptablesLocalesTable::declaration(),
    };
    return tables;
}

std::vector<DescriptionIndex> indexTresorerie()
{
    // Addresses of the classes' own lists, so that fixing the order here copies no description. A
    // table left out of this array would still be created, but without its indexes and without an
    // error.
    const std::vector<DescriptionIndex> *listes[] = {
        &TypesDepenseLocauxTable::indexDeclares(),
        &DepensesLocalesTable::indexDeclares(),
        &CreancesClientsLocalesTable::indexDeclares(),
        &PaiementsClientsLocauxTable::indexDeclares(),
        &PaiementsFournisseursLocauxTable::indexDeclares(),
        &BiensLocauxTable::indexDeclares(),
        &InterventionsBiensLocalesTable::indexDeclares(),
        &ProprietairesLocauxTable::indexDeclares(),
        &ReversementsLocauxTable::indexDeclares(),
        &ChauffeursLocauxTable::indexDeclares(),
        &ReservationsBiensLocalesTable::indexDeclares(),
        &VentesBiensLocalesTable::indexDeclares(),
        &LocationsBiensLocalesTable::indexDeclares(),
        &EcheancesLoyerLocalesTable::indexDeclares(),
        &ProjetsLocauxTable::indexDeclares(),
        &ProjetMouvementsLocauxTable::indexDeclares(),
        &TachesLocalesTable::indexDeclares(),
        &TacheCommentairesLocauxTable::indexDeclares(),
        &EmployesLocauxTable::indexDeclares(),
        &RemunerationsLocalesTable::indexDeclares(),
        &CongesLocauxTable::indexDeclares(),
        &PresencesLocalesTable::indexDeclares(),
        &CotisationsLocalesTable::indexDeclares(),
        &BaremesItsLocauxTable::indexDeclares(),
        &AjustementsPaieLocauxTable::indexDeclares(),
        &BulletinsLocauxTable::indexDeclares(),
        &BulletinLignesLocalesTable::indexDeclares(),
        &ComptaConfigsLocalesTable::indexDeclares(),
        &CoffresLocauxTable::indexDeclares(),
        &GuichetsLocauxTable::indexDeclares(),
        &ComptesTresorerieLocauxTable::indexDeclares(),
        &MouvementsTresorerieLocauxTable::indexDeclares(),
        &VersementsLocauxTable::indexDeclares(),
        &OperationsTresorerieAttenteLocalesTable::indexDeclares(),
        &EcrituresComptablesLocalesTable::indexDeclares(),
    };
    std::vector<DescriptionIndex> index;
    // Appends list after list: the indexes of one table stay together, in the order its class
    // declares them, and an empty list adds nothing.
    for (const auto *liste : listes)
        index.insert(index.end(), liste->begin(), liste->end());
    return index;
}

// The BaseTemporaire part is complete before this body runs, which is why base() can already take
// statements.
TresorerieBaseEssai::TresorerieBaseEssai()
{
    for (const auto *table : tablesTresorerie())
        base().executerSql(table->creationSql());
    // SQLite refuses CREATE INDEX on a table that does not exist, so the indexes wait for a second
    // loop, after the last table.
    for (const auto &index : indexTresorerie())
        base().executerSql(index.creationSql());
}
