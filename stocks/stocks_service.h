#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"
#include "stocks/saisie_fournisseur.h"
#include "stocks/saisie_livraison.h"

#include <QDateTime>

#include <QSet>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

// The stock of the signed-in company. Every operation that changes data
// checks the user's rights first, then the record, and writes its local rows,
// their undo snapshot and one outbox operation in one transaction. The stock
// figures are read afresh at each call: a product's displayed stock is its
// stored stock less the sales of this workstation the server has not
// answered yet.
class StocksService : public ServiceLocal
{
public:
    // A product at or below its alert quantity, with its displayed stock.
    struct Alerte
    {
        ProduitLocal produit;
        qint64 stockMilli = 0;
    };

    StocksService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    // The first active store's switch, as the table returns them; on when no
    // store is active.
    bool gestionStockActive();

    // In thousandths; 0 for an unknown product, and not bounded below.
    qint64 stockAffiche(const QString &produitUuid);
    // In minor units: every product whatever its status, each one's positive
    // displayed stock at its weighted cost rounded half up before the sum.
    qint64 valeurStock();
    // The active products whose threshold is at least 1 and whose displayed
    // stock does not exceed it, smallest stock first.
    std::vector<Alerte> produitsEnAlerte();

    // Suppliers: the name and the optional texts trimmed, blank ones kept as
    // none. Gives the new supplier's uuid.
    QString creerFournisseur(const SaisieFournisseur &saisie);
    // Any of "nom", "commune", "contact", "email", each a text (the optional
    // ones also null); only the fields that change are sent, and nothing is
    // queued when none does.
    void modifierFournisseur(const QString &uuid, const Json &champs);
    // Queued whatever the stored status.
    void definirStatutFournisseur(const QString &uuid, bool actif);
    // Refused while an order or a delivery note, cancelled or not, names it.
    void supprimerFournisseur(const QString &uuid);

    // Purchase orders, in whole units. A draft is saved as often as needed;
    // its status is read again inside the transaction that writes its lines.
    // Product uuids and quantities in display order.
    using LignesCommande = std::vector<std::pair<QString, qint64>>;
    // A first save, or a later save of the same draft (the stored supplier
    // then stays); a uuid no order has makes a new one. Gives the order's uuid.
    QString enregistrerCommande(const QString &commentaire, const QString &fournisseurUuid,
                                const LignesCommande &lignes, const std::optional<QString> &commandeUuid);
    // The totals summed from the lines the transaction reads, the date made
    // the moment of validation.
    void validerCommande(const QString &uuid);
    // Whatever its status, while no delivery note names it.
    void supprimerCommande(const QString &uuid);

    // Inventories. A family's lines freeze each product's displayed stock and
    // cost when they are made; validating writes the counted quantities into
    // the products' stock. Amounts in minor units, quantities in thousandths.
    struct EcartsLigne
    {
        // The value of the counted quantity, the loss (zero or negative) and
        // the gain (zero or positive).
        qint64 montant = 0;
        qint64 negatif = 0;
        qint64 positif = 0;
    };
    // The gap rounded half away from zero, the counted value half up.
    static EcartsLigne ecartsLigne(qint64 cmupDix, qint64 quantiteComptee, qint64 quantiteStock);
    // date: ISO-8601, stored and sent as given. Gives the inventory's uuid.
    QString creerInventaire(const QString &date, const std::optional<QString> &designation,
                            const std::optional<QString> &familleUuid);
    // A one-line inventory, validated at once. Gives its uuid.
    QString inventorierProduit(const QString &produitUuid, qint64 quantiteMilli);
    // Line uuids and counted quantities, in the order they are sent.
    using Comptage = std::vector<std::pair<QString, qint64>>;
    void compterInventaire(const QString &uuid, const Comptage &quantites);
    void validerInventaire(const QString &uuid);
    void supprimerInventaire(const QString &uuid);

    // Inventory mandates live on the server: the workstation only queues its
    // request, decision or closing, and the new state comes back with the
    // pull.
    struct MandatVue
    {
        QString uuid{};
        // None for a request the server does not know yet.
        std::optional<QString> code{};
        QString dateDebut{};
        QString dateFin{};
        std::optional<QString> motif{};
        QString statut{};
        std::optional<QString> compteurNom{};
        qint64 valeurStockMineur = 0;
        qint64 ecartPositifMineur = 0;
        qint64 ecartNegatifMineur = 0;
        // The last action still waiting for the server: "Demande",
        // "Validation", "Refus" or "Cloture".
        std::optional<QString> enAttente{};
    };
    struct Compteur
    {
        QString nom{};
        QString uuid{};
    };
    bool peutDemanderMandat();
    bool peutValiderMandat();
    // The server lets this user pull the mandates and their history is loaded.
    bool mandatsDisponibles();
    // The requests not on the server yet, newest first, then the rows.
    std::vector<MandatVue> mandats();
    // The active users, by name.
    std::vector<Compteur> compteursMandat();
    QString demanderMandat(const std::optional<QString> &compteurUuid, const QDateTime &debut, const QDateTime &fin,
                           const QString &motif);
    void deciderMandat(const QString &uuid, bool valider);
    void cloturerMandat(const QString &uuid);

    // Delivery notes. A draft holds one line per product; its validation
    // enters the delivered lines into stock at their weighted cost and makes
    // each a batch; its cancellation takes them out again unless a product
    // was sold since. A new note from a validated order keeps the order's
    // lines it was not given, with nothing delivered. Gives the note's uuid.
    QString enregistrerBl(const std::optional<QString> &uuid, const QString &fournisseurUuid,
                          const std::optional<QString> &commandeUuid, const QString &numbl, const QString &dateBl,
                          const std::optional<QString> &commentaire, const std::vector<LigneBlSaisie> &lignes);
    void validerBl(const QString &uuid);
    void annulerBl(const QString &uuid);
    // A draft or a cancelled note, with its lines.
    void supprimerBl(const QString &uuid);
    // The validated orders, newest first.
    std::vector<CommandeLocale> commandesLivrables();

    // Markdowns: the stock falls at once, never below 0, and each product is
    // read again inside the transaction that lowers it.
    // quantiteMilli above 0; a reason of 100 characters at most, as typed.
    QString creerDemarque(const QString &produitUuid, qint64 quantiteMilli, const QString &motif);
    // The validated batches still holding goods that have an expiry date,
    // the first to expire first.
    std::vector<EntreePeremption> lotsAPeremption();
    // Each batch still holding goods is marked down by what it holds, at most
    // its product's stock as read before; gives how many were.
    int demarquerPerimes(const std::vector<QString> &achatUuids);

protected:
    using Instantanes = std::function<std::vector<Json>()>;

    // Refuses with "droit_insuffisant" unless the user holds one of the codes.
    void _exiger(const QStringList &codes);

    // In one transaction: the snapshot entries, read before anything is
    // written, then the change, then the outbox row. A failure anywhere
    // rolls back all three and reaches the caller.
    void _operer(const std::function<void()> &changement, const Instantanes &instantanes, Json payload,
                 TypeOperation type);

    // The undo entry of the product's row as it stands; "ligne" null for an
    // unknown product.
    Json _snapProduit(const QString &uuid);
    std::optional<ProduitLocal> _produit(const QString &uuid);
    std::optional<FournisseurLocal> _fournisseur(const QString &uuid);
    // The name (1 to 100 characters once trimmed), the contact (30 at most)
    // and the e-mail when not blank, in that order.
    static void _validerFournisseur(const QString &nom, const std::optional<QString> &contact,
                                    const std::optional<QString> &email);
    std::optional<CommandeLocale> _commande(const QString &uuid);
    // In no particular order.
    std::vector<CommandeDetailLocal> _detailsCommande(const QString &commandeUuid);

    std::optional<InventaireLocal> _inventaire(const QString &uuid);
    // In no particular order.
    std::vector<InventaireDetailLocal> _detailsInventaire(const QString &inventaireUuid);
    // The family's products in the table's order, each with its displayed stock.
    std::vector<Alerte> _stocksFamille(const QString &familleUuid);
    // The user's group is the system group.
    bool _systeme();
    // The local calendar day as YYYY-MM-DD.
    static QString _jour(const QDateTime &moment);

    std::optional<BonLivraisonLocal> _bl(const QString &uuid);
    // Every line of the note, all statuses, in the order written.
    std::vector<AchatLocal> _achats(const QString &blUuid);
    // The product's VAT rate in basis points; 0 without one.
    qint64 _tvaBp(const ProduitLocal &produit);
    // The line row of an entered line: the previous line's uuid, ordered and
    // remaining quantities when there is one, its prices and totals.
    AchatLocal _construireAchat(const QString &blUuid, const ProduitLocal &produit, const LigneBlSaisie &saisie,
                                const std::optional<AchatLocal> &precedente, const std::optional<QString> &proposee);

private:
    FournisseurLocal _fournisseurExistant(const QString &uuid);
    CommandeLocale _commandeExistante(const QString &uuid);
    BonLivraisonLocal _blExistant(const QString &uuid);
    // The labels of the note's products sold since its validation.
    QStringList _vendusDepuis(const std::vector<AchatLocal> &lignes, const std::optional<QDateTime> &validation);
    // The undo entries of a change of the note: the note, those of its lines,
    // the products of the lines whose stock moves, then its order.
    std::vector<Json> _snapsBl(const QString &uuid, const std::vector<AchatLocal> &lignes,
                               const std::optional<CommandeLocale> &commande,
                               const std::function<bool(const AchatLocal &)> &stockBouge);
};
