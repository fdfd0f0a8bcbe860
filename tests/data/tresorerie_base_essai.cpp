#include "tresorerie_base_essai.h"

#include "tables/biens.h"
#include "tables/biens_interventions.h"
#include "tables/biens_locations.h"
#include "tables/biens_proprietaires.h"
#include "tables/biens_reservations.h"
#include "tables/biens_ventes.h"
#include "tables/compta.h"
#include "tables/depenses.h"
#include "tables/paie.h"
#include "tables/paie_bulletins.h"
#include "tables/projets.h"
#include "tables/projets_taches.h"
#include "tables/rh.h"
#include "tables/rh_conges.h"
#include "tables/tresorerie.h"
#include "tables/tresorerie_creances.h"
#include "tables/tresorerie_mouvements.h"

const std::vector<const DescriptionTable *> &tablesTresorerie()
{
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
    for (const auto *liste : listes)
        index.insert(index.end(), liste->begin(), liste->end());
    return index;
}

TresorerieBaseEssai::TresorerieBaseEssai()
{
    for (const auto *table : tablesTresorerie())
        base().executerSql(table->creationSql());
    for (const auto &index : indexTresorerie())
        base().executerSql(index.creationSql());
}
