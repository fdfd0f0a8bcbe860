#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"
#include "resto/bon_cuisine.h"
#include "resto/commandes_resto.h"
#include "resto/cuisine_resto.h"
#include "resto/lectures_resto.h"
#include "resto/lignes_resto.h"
#include "resto/motif_choisi.h"
#include "resto/tables_resto.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CaisseService;
class RequeteSurveillee;

// The dining room of the signed-in company, as the pages reach it: one entry
// over the use cases that share the management context (tables, orders,
// their lines, the kitchen). Every operation checks the user's rights first,
// then the records it reads, and writes its local rows, their undo snapshot
// and one outbox operation in one transaction; a refusal is a
// GestionException with its own code, thrown before anything is written.
class RestoService : public ServiceLocal
{
public:
    // caisse: the session's till, built before this service and outliving it.
    RestoService(AppDatabase &db, CaisseService &caisse, Horloge horloge, GenerateurUuid nouvelUuid);

    // Tables. Texts are trimmed; a blank name or zone is kept as none.
    // Gives the new table's uuid. The service flag is sent as asked and
    // stored only while no other table is the service table.
    QString creerTable(const QString &numero, const std::optional<QString> &nom, qint64 capacite,
                       const std::optional<QString> &zone, bool tableService)
    {
        return _tables.creer(numero, nom, capacite, zone, tableService);
    }
    // Any of "numero_table", "nom", "capacite_table", "zone", "ordre" and
    // "est_table_service"; only what changes is sent, nothing when nothing
    // does.
    void modifierTable(const QString &uuid, const Json &champs) { _tables.modifier(uuid, champs); }
    void supprimerTable(const QString &uuid) { _tables.supprimer(uuid); }
    // One of the states a user sets by hand.
    void changerStatutTable(const QString &uuid, const QString &statut) { _tables.changerStatut(uuid, statut); }
    // The secondaries in the order given, repeats and the principal left out;
    // each must be free.
    void fusionner(const QString &principaleUuid, const QStringList &uuids) { _tables.fusionner(principaleUuid, uuids); }
    void separer(const QString &principaleUuid) { _tables.separer(principaleUuid); }

    // Every table by rank (unranked first), then by number as text; again
    // after every change of the tables.
    std::unique_ptr<RequeteSurveillee> observerTables(std::function<void(const std::vector<TableRestoLocale> &)> ecouteur)
    {
        return _tables.observer(std::move(ecouteur));
    }
    // "Table 12", or "Table 12 - Terrasse" with its name.
    static QString libelleTable(const TableRestoLocale &table) { return TablesResto::libelle(table); }
    // The table's order "encours" or "attente", or none.
    std::optional<CommandeRestoLocale> commandeActiveDeTable(const QString &tableUuid)
    {
        return _lectures.commandeActiveDeTable(tableUuid);
    }
    // Why the table cannot be deleted, or none when it can.
    std::optional<QString> refusSuppression(const TableRestoLocale &table) { return _tables.refusSuppression(table); }

    // Orders. Adding opens the order under the uuid given (a new one when
    // none) at its first product; the table counts only then. A product
    // already on an unsent line in progress joins it. Gives the order's uuid.
    QString ajouterProduit(const std::optional<QString> &commandeUuid, const QString &produitUuid,
                           const std::optional<QString> &tableUuid)
    {
        return _lignes.ajouterProduit(commandeUuid, produitUuid, tableUuid);
    }
    // Whole portions, 1 to 9999, on a line not sent yet; only a rise checks
    // the stock.
    void changerQuantite(const QString &ligneUuid, qint64 quantite) { _lignes.changerQuantite(ligneUuid, quantite); }
    // A line not sent goes; a sent one stays cancelled with its reason. The
    // order's only line takes the order with it.
    void supprimerLigne(const QString &ligneUuid, const MotifChoisi &motif = {}) { _lignes.supprimer(ligneUuid, motif); }
    void marquerLigneServie(const QString &ligneUuid) { _lignes.marquerServie(ligneUuid); }
    // With no line in progress the order goes, its table freed.
    void mettreEnAttente(const QString &commandeUuid) { _commandes.mettreEnAttente(commandeUuid); }
    void reprendre(const QString &commandeUuid) { _commandes.reprendre(commandeUuid); }
    void transfererServeur(const QString &commandeUuid, const QString &utilisateurUuid)
    {
        _commandes.transfererServeur(commandeUuid, utilisateurUuid);
    }
    // To a free table with no order nor coming reservation; the kitchen's
    // progress goes with the order.
    void changerTable(const QString &commandeUuid, const QString &tableUuid)
    {
        _commandes.changerTable(commandeUuid, tableUuid);
    }
    // Lines not sent go, sent ones stay cancelled with the reason (asked only
    // when such lines are in progress); the table is freed, the total 0.
    void annuler(const QString &commandeUuid, const MotifChoisi &motif = {}) { _commandes.annuler(commandeUuid, motif); }

    // The order, or none once it is gone; again after every change.
    std::unique_ptr<RequeteSurveillee> observerCommande(const QString &commandeUuid,
                                                        std::function<void(const std::optional<CommandeRestoLocale> &)> ecouteur)
    {
        return _commandes.observer(commandeUuid, std::move(ecouteur));
    }
    // Every line of the order, by kitchen batch (unsent first), then uuid.
    std::unique_ptr<RequeteSurveillee> observerLignes(const QString &commandeUuid,
                                                      std::function<void(const std::vector<CommandeRestoLigneLocale> &)> ecouteur)
    {
        return _lignes.observer(commandeUuid, std::move(ecouteur));
    }
    // The orders "encours" or "attente", oldest first, then by number.
    std::unique_ptr<RequeteSurveillee>
    observerCommandesActives(std::function<void(const std::vector<CommandeRestoLocale> &)> ecouteur)
    {
        return _commandes.observerActives(std::move(ecouteur));
    }
    // Every line of the order, whatever its state, in no particular order.
    std::vector<CommandeRestoLigneLocale> lignes(const QString &commandeUuid) { return _lectures.lignes(commandeUuid); }

    // Kitchen. Sends the order's lines in progress that the kitchen has not
    // had yet as its next batch and gives that batch's ticket; none, with
    // nothing written, when nothing was left to send.
    std::optional<BonCuisine> envoyerEnCuisine(const QString &commandeUuid) { return _cuisine.envoyer(commandeUuid); }
    // "pret", "servi" or "a_encaisser" for the whole order, which moves its
    // table along; refused once the order is paid or cancelled.
    void changerStatutCuisine(const QString &commandeUuid, const QString &etape)
    {
        _cuisine.changerStatut(commandeUuid, etape);
    }
    // The ticket of one batch: its lines whatever became of them since.
    BonCuisine bonCuisine(const QString &commandeUuid, qint64 numeroLot) { return _cuisine.bon(commandeUuid, numeroLot); }

private:
    LecturesResto _lectures;
    TablesResto _tables;
    CommandesResto _commandes;
    LignesResto _lignes;
    CuisineResto _cuisine;
};
