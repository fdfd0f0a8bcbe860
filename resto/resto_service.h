#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"
#include "resto/bon_cuisine.h"
#include "resto/motif_choisi.h"

#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CaisseService;
class RequeteSurveillee;

// The dining room of the signed-in company: its tables, the table and
// take-away orders with their lines. Every operation checks the user's
// rights first, then the records it reads, and writes its local rows, their
// undo snapshot and one outbox operation in one transaction; nothing is kept
// between calls. The till is used only for its stock check.
class RestoService : public ServiceLocal
{
public:
    // caisse: the session's till, built before this service and outliving it.
    RestoService(AppDatabase &db, CaisseService &caisse, Horloge horloge, GenerateurUuid nouvelUuid);

    // Tables. Texts are trimmed; a blank name or zone is kept as none.
    // Gives the new table's uuid. The service flag is sent as asked and
    // stored only while no other table is the service table.
    QString creerTable(const QString &numero, const std::optional<QString> &nom, qint64 capacite,
                       const std::optional<QString> &zone, bool tableService);
    // Any of "numero_table", "nom", "capacite_table", "zone", "ordre" and
    // "est_table_service"; only what changes is sent, nothing when nothing
    // does.
    void modifierTable(const QString &uuid, const Json &champs);
    void supprimerTable(const QString &uuid);
    // One of the states a user sets by hand.
    void changerStatutTable(const QString &uuid, const QString &statut);
    // The secondaries in the order given, repeats and the principal left out;
    // each must be free.
    void fusionner(const QString &principaleUuid, const QStringList &uuids);
    void separer(const QString &principaleUuid);

    // Every table by rank (unranked first), then by number as text; again
    // after every change of the tables.
    std::unique_ptr<RequeteSurveillee> observerTables(std::function<void(const std::vector<TableRestoLocale> &)> ecouteur);
    // "Table 12", or "Table 12 - Terrasse" with its name.
    static QString libelleTable(const TableRestoLocale &table);
    // The table's order "encours" or "attente", or none.
    std::optional<CommandeRestoLocale> commandeActiveDeTable(const QString &tableUuid);
    // Why the table cannot be deleted, or none when it can.
    std::optional<QString> refusSuppression(const TableRestoLocale &table);

    // Orders. Adding opens the order under the uuid given (a new one when
    // none) at its first product; the table counts only then. A product
    // already on an unsent line in progress joins it. Gives the order's uuid.
    QString ajouterProduit(const std::optional<QString> &commandeUuid, const QString &produitUuid,
                           const std::optional<QString> &tableUuid);
    // Whole portions, 1 to 9999, on a line not sent yet; only a rise checks
    // the stock.
    void changerQuantite(const QString &ligneUuid, qint64 quantite);
    // A line not sent goes; a sent one stays cancelled with its reason. The
    // order's only line takes the order with it.
    void supprimerLigne(const QString &ligneUuid, const MotifChoisi &motif = {});
    void marquerLigneServie(const QString &ligneUuid);
    // With no line in progress the order goes, its table freed.
    void mettreEnAttente(const QString &commandeUuid);
    void reprendre(const QString &commandeUuid);
    void transfererServeur(const QString &commandeUuid, const QString &utilisateurUuid);
    // To a free table with no order nor coming reservation; the kitchen's
    // progress goes with the order.
    void changerTable(const QString &commandeUuid, const QString &tableUuid);
    // Lines not sent go, sent ones stay cancelled with the reason (asked only
    // when such lines are in progress); the table is freed, the total 0.
    void annuler(const QString &commandeUuid, const MotifChoisi &motif = {});

    // The order, or none once it is gone; again after every change.
    std::unique_ptr<RequeteSurveillee> observerCommande(const QString &commandeUuid,
                                                        std::function<void(const std::optional<CommandeRestoLocale> &)> ecouteur);
    // Every line of the order, by kitchen batch (unsent first), then uuid.
    std::unique_ptr<RequeteSurveillee> observerLignes(const QString &commandeUuid,
                                                      std::function<void(const std::vector<CommandeRestoLigneLocale> &)> ecouteur);
    // The orders "encours" or "attente", oldest first, then by number.
    std::unique_ptr<RequeteSurveillee> observerCommandesActives(std::function<void(const std::vector<CommandeRestoLocale> &)> ecouteur);
    // Every line of the order, whatever its state, in no particular order.
    std::vector<CommandeRestoLigneLocale> lignes(const QString &commandeUuid);

    // Kitchen. Sends the order's lines in progress that the kitchen has not
    // had yet as its next batch and gives that batch's ticket; none, with
    // nothing written, when nothing was left to send.
    std::optional<BonCuisine> envoyerEnCuisine(const QString &commandeUuid);
    // "pret", "servi" or "a_encaisser" for the whole order, which moves its
    // table along; refused once the order is paid or cancelled.
    void changerStatutCuisine(const QString &commandeUuid, const QString &etape);
    // The ticket of one batch: its lines whatever became of them since.
    BonCuisine bonCuisine(const QString &commandeUuid, qint64 numeroLot);

protected:
    using Instantanes = std::function<std::vector<Json>()>;

    // In one transaction: the snapshot entries, read before anything is
    // written, then the change, then the outbox row. A failure anywhere
    // rolls back all three and reaches the caller unchanged.
    void _operer(const std::function<void()> &changement, const Instantanes &instantanes, const Json &payload,
                 TypeOperation type);
    // The order's undo entry as it stands now; "ligne" null before it exists.
    Json _snapCommande(const QString &commandeUuid);
    // The row as the checks read it.
    Json _snapTable(const TableRestoLocale &table);
    Json _snapLigne(const CommandeRestoLigneLocale &ligne);

    // Trimmed; none for none, empty or blank.
    static std::optional<QString> _nul(const std::optional<QString> &texte);
    std::optional<TableRestoLocale> _table(const QString &uuid);
    // Refuses "introuvable" when no table has the uuid.
    TableRestoLocale _tableExigee(const QString &uuid);
    std::optional<CommandeRestoLocale> _commandeOuNull(const QString &uuid);
    CommandeRestoLocale _commande(const QString &uuid);
    std::optional<CommandeRestoLigneLocale> _ligneOuNull(const QString &uuid);
    CommandeRestoLigneLocale _ligne(const QString &uuid);
    // Nothing for a take-away order's none; a table no row has is no error.
    void _statutTable(const std::optional<QString> &tableUuid, const QString &statut);

    // Only an order "encours" passes.
    static void _exigerCommandeModifiable(const CommandeRestoLocale &commande);
    void _recalculerTotal(const QString &commandeUuid);
    qint64 _prixDeVente(const ProduitLocal &produit);
    // The till's check; its refusal comes back as the restaurant's own, with
    // the same code and message.
    void _verifierStock(const QString &produitUuid, qint64 quantiteMilli);
    // Refuses a table booked from today on.
    void _refuserSiReservee(const QString &tableUuid);
    // The payload's reason keys and the reason's text.
    struct Motif
    {
        Json cles = Json::object();
        QString texte;
    };
    Motif _motif(const MotifChoisi &motif);

private:
    // Refuses a number that another table than sauf already has.
    void _numeroLibre(const QString &numero, const std::optional<QString> &sauf);
    bool _serviceExiste();
    std::optional<ReservationLocale> _reservationAVenir(const QString &tableUuid);

    CaisseService &_caisse;
};
