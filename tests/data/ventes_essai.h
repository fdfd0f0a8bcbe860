#pragma once

#include "data/base_de_donnees.h"
#include "data/tables/caisse.h"
#include "data/tables/caisse_regularisations.h"
#include "data/tables/caisse_societe.h"
#include "data/tables/documents.h"
#include "data/tables/fidelite.h"
#include "data/tables/fne.h"
#include "data/tables/prix.h"
#include "data/tables/promotions.h"
#include "data/tables/ventes.h"
#include "data/tables/ventes_societe.h"
#include "data/donnees_serveur.h"

#include <vector>

// The 28 tables of sales, till, pricing and documents on one database,
// created with their indexes in the company schema's order where absent.
struct TablesVentes
{
    // Tables in schema order, then the indexes in schema order.
    static const std::vector<const DescriptionTable *> &declarations();
    static std::vector<DescriptionIndex> index();
    static void creer(BaseDeDonnees &base);

    explicit TablesVentes(BaseDeDonnees &base);

    RegularisationsHistoriqueLocalesTable regularisations;
    SessionsCaisseLocalesTable sessions;
    PanierLignesLocalesTable panier;
    VentesLocalesTable ventes;
    VenteLignesLocalesTable lignes;
    VentePaiementsLocauxTable paiements;
    VenteReductionsLocalesTable reductions;
    PromotionsLocalesTable promotions;
    PromotionProduitsLocauxTable promotionProduits;
    PromotionConditionsLocalesTable promotionConditions;
    ParametresFideliteLocauxTable parametresFidelite;
    PaliersFideliteLocauxTable paliers;
    MouvementsPointsLocauxTable mouvementsPoints;
    ClientRecompensesLocalesTable recompenses;
    PaniersAttenteLocauxTable paniersAttente;
    DocumentsLocauxTable documents;
    DocumentLignesLocalesTable documentLignes;
    RappelsClientsLocauxTable rappels;
    FneParametresLocauxTable fneParametres;
    FneCertificationsLocalesTable fneCertifications;
    VentesSocieteLocalesTable ventesSociete;
    VenteLignesSocieteLocalesTable lignesSociete;
    VentePaiementsSocieteLocauxTable paiementsSociete;
    VenteReductionsSocieteLocalesTable reductionsSociete;
    SessionsSocieteLocalesTable sessionsSociete;
    ContextesVenteLocauxTable contextes;
    CategoriesTarifairesLocalesTable categories;
    ReglesPrixLocalesTable regles;
};

// A record's data held with its reader, so that data written inline lives
// as long as the call that reads it.
class EnregistrementEssai
{
public:
    EnregistrementEssai(nlohmann::ordered_json donnees, const ConversionsServeur &conversions)
        : _donnees(std::move(donnees))
        , _lu(_donnees, conversions)
    {
    }
    operator const DonneesServeur &() const { return _lu; }

private:
    nlohmann::ordered_json _donnees;
    DonneesServeur _lu;
};

// The domain's conversions, as the synchronisation hands them in.
ConversionsServeur conversionsEssai(int decimalesBase, const QDateTime &maintenant);

// The stored value of one column of the row with that uuid.
ValeurSql valeurStockee(BaseDeDonnees &base, const Table &table, const char *colonne, const QString &uuid);

// The number of columns a companion holds present.
template<class Companion>
size_t presentes(const Companion &valeurs)
{
    return valeurs.toColumns().entrees().size();
}
