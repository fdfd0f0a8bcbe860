/*
 * Applies one page of server changes to the local database, in the order received.
 * appliquerChangements prepares the conversions and the list of waiting rows once, then passes
 * each change to appliquer, which reads its envelope, leaves waiting rows alone, finds the rule by
 * table name and runs that rule's writer or deleter. A writer can still decline by returning
 * false, when the row's natural key is waiting under another uuid. Unreadable data costs only the
 * change that carries it, which is logged and counted; any other failure ends the page and reaches
 * the caller.
 */
#include "sync/appliquer_changements.h"

#include "data/achats/achats_serveur.h"
#include "sync/appliquer_societe.h"
#include "data/biens/biens_serveur.h"
#include "data/caisse/caisse_regularisations.h"
#include "data/cles_naturelles.h"
#include "data/compta/compta_serveur.h"
#include "data/tresorerie/creances_serveur.h"
#include "data/depenses/depenses_serveur.h"
#include "data/documents/documents_serveur.h"
#include "data/donnees_exception.h"
#include "data/fidelite/fidelite_programme.h"
#include "data/fne/fne_certification.h"
#include "data/fournisseurs/fournisseurs_serveur.h"
#include "data/gestion/gestion_serveur.h"
#include "data/inventaires/inventaires_serveur.h"
#include "domain/monnaie_de_base.h"
#include "domain/nombre_decimal.h"
#include "data/projets/projets_serveur.h"
#include "data/promotions/promotions_contenu.h"
#include "data/produits/recherche_produits.h"
#include "data/promotions/promotions_serveur.h"
#include "data/resto/resto_serveur.h"
#include "data/rh/rh_presences.h"
#include "data/rh/rh_serveur.h"
#include "data/stocks/stocks_serveur.h"
#include "data/ventes/ventes_ligne_unique.h"

#include <QHash>

using namespace regles;
using Json = nlohmann::ordered_json;

namespace {

using B = AppDatabaseGeneree;

// The uuid test in appliquer cannot see a presence entered here for the same employee and day
// under another uuid, so the natural key is tested too. If the server sends uuid B while uuid A
// waits for that employee and day, B is skipped.
bool ecrirePresence(AppDatabase &base, const LignesEnAttente &enAttente, const QString &uuid, const DonneesServeur &lu)
{
    const PresenceLocale ligne = presenceDepuisServeur(uuid, lu);
    if (enAttente.cleNaturelleEnAttente(base.presencesLocales().nomSql(),
                                        ClesNaturelles::presence(ligne.employeUuid(), ligne.datePresence())))
        return false;
    RhPresences(base, base.presencesLocales()).appliquerServeur(ligne);
    return true;
}

bool ecrireComptaConfiguration(AppDatabase &base, const LignesEnAttente &enAttente, const QString &uuid,
                               const DonneesServeur &lu)
{
    const auto &table = base.comptaConfigsLocales();
    const QString cle = cleComptaConfigurationServeur(lu);
    // The key alone is read first, so a configuration that is waiting is skipped before the rest
    // of its data is converted.
    if (enAttente.cleNaturelleEnAttente(table.nomSql(), ClesNaturelles::comptaConfig(cle)))
        return false;
    const auto valeurs = comptaConfigurationDepuisServeur(uuid, lu);
    // Clears a row holding the same key under another uuid, so the key ends with the server's uuid
    // alone. With A stored under key K and B received for K, A goes and B is written; if A itself
    // is received, the uuid condition spares it for the upsert. These are two statements, so the
    // rule must not be marked uneInstruction.
    base.supprimer(table, table.cle().egal(cle) && table.uuid().different(uuid));
    base.insererOuMettreAJour(table, valeurs);
    return true;
}

// For tables meant to hold one row: the natural key is the same whatever the uuid, so one waiting
// change to the table holds back any server row. The accessor and the converter are template
// arguments, which leaves a plain function that fits the rule's pointer.
template<auto table, auto mappage>
bool ecrireLigneUnique(AppDatabase &base, const LignesEnAttente &enAttente, const QString &uuid,
                       const DonneesServeur &lu)
{
    const auto &t = tableDe<table>(base);
    if (enAttente.cleNaturelleEnAttente(t.nomSql(), ClesNaturelles::ligneUnique()))
        return false;
    // The mapping runs before the replacement starts, so data it refuses leaves the stored row in
    // place.
    remplacerLigneUnique(base, t, mappage(uuid, lu));
    return true;
}

// Has a deleter of its own because a promotion has two child tables, products and conditions,
// while supprimerAvecEnfants is used below with one.
void supprimerPromotion(AppDatabase &base, const QString &uuid)
{
    PromotionsContenu::supprimer(base, base.promotionsLocales(), base.promotionProduitsLocaux(),
                                 base.promotionConditionsLocales(), uuid);
}

// Binds each table name, as the server spells it, to a writer and a deleter; parUuid builds the
// plain pair, and entries are spelled out where either side differs. A parent deleted with
// supprimerAvecEnfants names its child table and the column that points back to it. The order here
// does not set the order of application, which is the page's. A delete for
// regularisations_historique goes to neRienSupprimer and still counts as applied.
const RegleTable reglesChangements[] = {
    {"regularisations_historique",
     &ecrireParUuid<&B::regularisationsHistoriqueLocales, &RegularisationsHistorique::depuisServeur>,
     &neRienSupprimer},
    parUuid<&B::famillesLocales, &familleDepuisServeur>("familles"),
    parUuid<&B::produitsLocaux, &produitDepuisServeur>("produits"),
    parUuid<&B::motifsAnnulationLocaux, &motifAnnulationDepuisServeur>("motifs_annulation"),
    parUuid<&B::avoirsRestoLocaux, &avoirRestoDepuisServeur>("avoirs_resto"),
    {"reservations", &ecrireParUuid<&B::reservationsLocales, &reservationDepuisServeur>,
     &supprimerAvecEnfants<&B::reservationsLocales, &B::reservationPaiementsLocaux,
                           &ReservationPaiementsLocauxTable::reservationUuid>},
    parUuid<&B::reservationPaiementsLocaux, &reservationPaiementDepuisServeur>("reservation_paiements"),
    {"preparations", &ecrireParUuid<&B::preparationsLocales, &preparationDepuisServeur>,
     &supprimerAvecEnfants<&B::preparationsLocales, &B::preparationDetailsLocaux,
                           &PreparationDetailsLocauxTable::preparationUuid>},
    parUuid<&B::preparationDetailsLocaux, &preparationDetailDepuisServeur>("preparation_details"),
    parUuid<&B::tablesRestoLocales, &tableRestoDepuisServeur>("table_restaurants"),
    {"commandes_resto", &ecrireParUuid<&B::commandesRestoLocales, &commandeRestoDepuisServeur>,
     &supprimerAvecEnfants<&B::commandesRestoLocales, &B::commandeRestoLignesLocales,
                           &CommandeRestoLignesLocalesTable::commandeUuid>},
    parUuid<&B::commandeRestoLignesLocales, &commandeRestoLigneDepuisServeur>("commande_resto_lignes"),
    parUuid<&B::compositionsLocales, &compositionDepuisServeur>("compositions"),
    parUuid<&B::clientsLocaux, &clientDepuisServeur>("clients"),
    parUuid<&B::documentsLocaux, &documentDepuisServeur>("documents_commerciaux"),
    parUuid<&B::documentLignesLocales, &documentLigneDepuisServeur>("document_lignes"),
    parUuid<&B::rappelsClientsLocaux, &rappelClientDepuisServeur>("rappels_clients"),
    parUuid<&B::biensLocaux, &bienDepuisServeur>("im_biens"),
    parUuid<&B::proprietairesLocaux, &proprietaireDepuisServeur>("im_proprietaires"),
    parUuid<&B::reversementsLocaux, &reversementDepuisServeur>("im_reversements"),
    parUuid<&B::interventionsBiensLocales, &interventionDepuisServeur>("im_interventions"),
    parUuid<&B::ventesBiensLocales, &venteBienDepuisServeur>("im_ventes_biens"),
    parUuid<&B::locationsBiensLocales, &locationDepuisServeur>("im_locations"),
    parUuid<&B::chauffeursLocaux, &chauffeurDepuisServeur>("im_chauffeurs"),
    parUuid<&B::reservationsBiensLocales, &reservationBienDepuisServeur>("im_reservations_biens"),
    parUuid<&B::echeancesLoyerLocales, &echeanceLoyerDepuisServeur>("im_echeances_loyer"),
    parUuid<&B::projetsLocaux, &projetDepuisServeur>("projets"),
    parUuid<&B::projetMouvementsLocaux, &projetMouvementDepuisServeur>("projet_mouvements"),
    parUuid<&B::tachesLocales, &tacheDepuisServeur>("taches"),
    parUuid<&B::tacheCommentairesLocaux, &tacheCommentaireDepuisServeur>("tache_commentaires"),
    parUuid<&B::employesLocaux, &employeDepuisServeur>("rh_employes"),
    parUuid<&B::remunerationsLocales, &remunerationDepuisServeur>("rh_remunerations"),
    parUuid<&B::congesLocaux, &congeDepuisServeur>("rh_conges"),
    {"rh_presences", &ecrirePresence, &supprimerParUuid<&B::presencesLocales>},
    parUuid<&B::cotisationsLocales, &cotisationDepuisServeur>("rh_cotisations"),
    parUuid<&B::baremesItsLocaux, &baremeItsDepuisServeur>("rh_baremes_its"),
    parUuid<&B::ajustementsPaieLocaux, &ajustementDepuisServeur>("rh_ajustements"),
    parUuid<&B::bulletinsLocaux, &bulletinDepuisServeur>("rh_bulletins"),
    parUuid<&B::bulletinLignesLocales, &bulletinLigneDepuisServeur>("rh_bulletin_lignes"),
    {"compta_configurations", &ecrireComptaConfiguration, &supprimerParUuid<&B::comptaConfigsLocales>},
    {"fne_parametres", &ecrireLigneUnique<&B::fneParametresLocaux, &FneCertification::parametreDepuisServeur>,
     &supprimerParUuid<&B::fneParametresLocaux>},
    parUuid<&B::fneCertificationsLocales, &FneCertification::certificationDepuisServeur>("fne_certifications"),
    parUuid<&B::categoriesLocales, &categorieDepuisServeur>("categories"),
    {"parametres_fidelite",
     &ecrireLigneUnique<&B::parametresFideliteLocaux, &ProgrammeFidelite::parametresDepuisServeur>,
     &supprimerParUuid<&B::parametresFideliteLocaux>},
    parUuid<&B::paliersFideliteLocaux, &ProgrammeFidelite::palierDepuisServeur>("paliers_fidelite"),
    parUuid<&B::mouvementsPointsLocaux, &ProgrammeFidelite::mouvementDepuisServeur>("mouvements_points_fidelite"),
    parUuid<&B::clientRecompensesLocales, &ProgrammeFidelite::recompenseDepuisServeur>("client_recompenses"),
    parUuid<&B::magasinsLocaux, &magasinDepuisServeur>("magasins"),
    parUuid<&B::groupesLocaux, &groupeDepuisServeur>("groups"),
    parUuid<&B::utilisateursLocaux, &utilisateurDepuisServeur>("users"),
    parUuid<&B::fournisseursLocaux, &fournisseurDepuisServeur>("fournisseurs"),
    parUuid<&B::commandesLocales, &commandeDepuisServeur>("commandes"),
    parUuid<&B::commandeDetailsLocaux, &commandeDetailDepuisServeur>("commande_details"),
    parUuid<&B::bonsLivraisonLocaux, &bonLivraisonDepuisServeur>("bons_livraison"),
    parUuid<&B::achatsLocaux, &achatDepuisServeur>("achats"),
    parUuid<&B::inventairesLocaux, &inventaireDepuisServeur>("inventaires"),
    parUuid<&B::inventaireDetailsLocaux, &inventaireDetailDepuisServeur>("inventaire_details"),
    parUuid<&B::demarquesLocales, &demarqueDepuisServeur>("demarques"),
    parUuid<&B::mouvementsServeurLocaux, &mouvementServeurDepuisServeur>("mouvements_stock"),
    parUuid<&B::typesDepenseLocaux, &typeDepenseDepuisServeur>("type_depenses"),
    parUuid<&B::depensesLocales, &depenseDepuisServeur>("depenses"),
    parUuid<&B::creancesClientsLocales, &creanceClientDepuisServeur>("creances_clients"),
    parUuid<&B::paiementsClientsLocaux, &paiementClientDepuisServeur>("paiements_clients"),
    parUuid<&B::paiementsFournisseursLocaux, &paiementFournisseurDepuisServeur>("paiements_fournisseurs"),
    {"promotions", &ecrireParUuid<&B::promotionsLocales, &promotionDepuisServeur>, &supprimerPromotion},
    parUuid<&B::promotionProduitsLocaux, &promotionProduitDepuisServeur>("promotion_produits"),
    parUuid<&B::promotionConditionsLocales, &promotionConditionDepuisServeur>("promotion_conditions"),
};

// The index is built at the first call and kept; its pointers stay valid because reglesChangements
// lives as long as the program.
const RegleTable *regleChangement(const QString &table)
{
    static const QHash<QString, const RegleTable *> parNom = [] {
        QHash<QString, const RegleTable *> index;
        // The loop must bind by reference: the address of a copy would dangle once the loop moves
        // on.
        for (const auto &regle : reglesChangements)
            index.insert(QString::fromUtf8(regle.nom), &regle);
        return index;
    }();
    if (const RegleTable *regle = parNom.value(table, nullptr))
        return regle;
    // Reached only for names not in the index, so a rule above wins over one of the same name
    // there.
    return regleSociete(table);
}

// A required text of the envelope, refused as unreadable data otherwise.
QString texteEnveloppe(const Json &changement, const char *cle)
{
    const auto membre = changement.find(cle);
    if (membre == changement.end() || !membre->is_string())
        throw DonneesException(
            DonneesServeur::codeRefus,
            QStringLiteral("Changement du serveur illisible : « %1 » manque ou n'est pas un texte.")
                .arg(QString::fromUtf8(cle)));
    return QString::fromStdString(membre->get<std::string>());
}

// What became of one change: applied, left aside because a local change is waiting, or for a table
// without a rule.
enum class Issue { appliquee, sautee, inconnue };

// table and uuid are filled as soon as each is read, so the caller can name the change in its log
// even when this throws later.
Issue appliquer(AppDatabase &base, const ConversionsServeur &conversions, const LignesEnAttente &enAttente,
                const Json &changement, QString &table, QString &uuid)
{
    if (!changement.is_object())
        throw DonneesException(DonneesServeur::codeRefus,
                               QStringLiteral("Changement du serveur illisible : ce n'est pas un objet."));
    table = texteEnveloppe(changement, "table");
    uuid = texteEnveloppe(changement, "uuid");
    // Comes before the rule lookup and covers deletes as well as writes; the natural key test
    // inside the writers covers writes only.
    if (enAttente.contient(uuid))
        return Issue::sautee;
    const RegleTable *regle = regleChangement(table);
    if (!regle)
        return Issue::inconnue;
    // Stands in for a missing "data", as a delete may have none. Being static and const like
    // *donnees, it lets the conditional pick a reference without copying the data.
    static const Json absente;
    const auto donnees = changement.find("data");
    const DonneesServeur lu(donnees == changement.end() ? absente : *donnees, conversions);
    const auto operation = changement.find("operation");
    // Only the exact text "delete" deletes; a missing operation or any other value is a write.
    const bool suppression = operation != changement.end() && *operation == "delete";
    const auto ecrire = [&] {
        if (suppression) {
            regle->supprimer(base, uuid);
            return Issue::appliquee;
        }
        return regle->ecrire(base, enAttente, uuid, lu) ? Issue::appliquee : Issue::sautee;
    };
    // A change refused halfway leaves nothing of itself: a rule of one
    // statement by the statement's own atomicity, any other by a savepoint.
    return regle->uneInstruction ? ecrire() : base.transaction(ecrire);
}

} // namespace

ResultatChangements appliquerChangements(AppDatabase &base, const Json &changements, RechercheProduits::FinLot fin)
{
    // Computed once, so the whole page is read with the same moment and the same number of
    // decimals, even if one of its changes touches the company or its currencies.
    const ConversionsServeur conversions{
        .decimal = &NombreDecimal::depuisServeur,
        .decimalesBase = monnaieDeBase(base, base.societesLocales(), base.devisesLocales()).decimales(),
        .maintenant = QDateTime::currentDateTimeUtc()};
    const LignesEnAttente enAttente = LignesEnAttente::lire(base);
    ResultatChangements resultat;
    // Thrown outside the loop's try, so a page that is not a list reaches the caller with nothing
    // applied.
    if (!changements.is_array())
        throw DonneesException(DonneesServeur::codeRefus,
                               QStringLiteral("Page du serveur illisible : ce n'est pas une liste de changements."));
    // The page's products reach the search index in one batch.
    RechercheProduits::parLot(base, [&] {
        for (const Json &changement : changements) {
            // Declared outside the try so the catch can read them, and anew for each change so the
            // log never shows the previous one's values.
            QString table;
            QString uuid;
            try {
                const Issue issue = appliquer(base, conversions, enAttente, changement, table, uuid);
                switch (issue) {
                case Issue::appliquee:
                    ++resultat.appliques;
                    break;
                case Issue::sautee:
                    ++resultat.sautees;
                    break;
                // Not counted, so the totals can fall short of the page: of 5 changes with 2
                // applied, 1 waiting, 1 unreadable and 1 of an unknown table, they add up to 4.
                case Issue::inconnue:
                    break;
                }
            } catch (const DonneesException &refus) {
                // Only the refusal of unreadable data is absorbed; another code is rethrown and
                // the changes after it are not tried.
                if (refus.code() != DonneesServeur::codeRefus)
                    throw;
                // The change's own transaction has already unwound here, so this entry is not
                // rolled back with it.
                base.journaliser(QStringLiteral("Changement ignoré (table « %1 », uuid « %2 ») : %3")
                                     .arg(table, uuid, refus.message()),
                                 QStringLiteral("erreur"));
                ++resultat.illisibles;
            }
        }
    }, fin);
    return resultat;
}
