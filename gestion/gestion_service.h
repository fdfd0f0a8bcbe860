#pragma once

#include "app_database.h"
#include "instantane_annulation.h"

#include <QSet>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

// The company's management data, changed on the workstation: every operation
// checks the user's rights first, then the record, then writes the local
// rows, the undo snapshot and one outbox operation in one transaction. A
// refusal is a GestionException thrown before anything is written. Nothing
// is cached: every operation reads the tables anew.
class GestionService
{
public:
    using Json = nlohmann::ordered_json;
    using Horloge = std::function<QDateTime()>;
    using GenerateurUuid = std::function<QString()>;

    // utilisateurUuid: the signed-in user, as the session read it when it
    // built the service.
    GestionService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid,
                   std::optional<QString> utilisateurUuid);

    QSet<QString> mesDroits();
    bool aUnDroit(const QStringList &codes);
    // The uuids named by the operations still waiting for the server; pages
    // mark those rows as waiting.
    QSet<QString> enAttente();

    // Changes the company's identity: any of "nom", "adresse", "telephone",
    // "email", "pied_ticket", "logo_base64" (each text or null).
    void modifierSociete(const Json &champs);

    // Families and categories.

    // Stores.

    // Products.
    struct ProduitSaisie;
    // Returns the new product's uuid.
    QString creerProduit(const ProduitSaisie &saisie);
    // changements: any of "libelle", "codebarre", "famille_uuid", "unite",
    // "tva_code", "prix_achat_mineur", "prix_achat_ht_mineur",
    // "prix_vente_mineur", "quantite_alerte_milli", "statut", "type_produit",
    // "gestion_stock", "categorie_uuid"; prices in minor units, the threshold
    // in thousandths.
    void modifierProduit(const QString &uuid, const Json &changements);
    // Also takes the product out of the till's current basket.
    void supprimerProduit(const QString &uuid);
    // The checks a creation and a modification share; sauf: the product
    // being changed, whose own barcode does not count.
    void _validerProduit(const std::optional<QString> &codebarre, const std::optional<QString> &familleUuid,
                         const QString &libelle, qint64 prixAchatMineur, qint64 prixVenteMineur,
                         const std::optional<QString> &tvaCode, const std::optional<QString> &sauf = std::nullopt);

    // Customers.

    // Groups of rights and users.

    // The text without its surrounding blanks; none for none, empty or blank.
    static std::optional<QString> _vide(const std::optional<QString> &texte);
    static Json _snap(const QString &table, const QString &cle, Json ligne);
    template<class T>
    static Json _snap(const T &table, const QString &cle, const std::optional<typename T::Ligne> &ligne)
    {
        return InstantaneAnnulation::entree(table, cle, ligne);
    }

protected:
    void _exiger(const QStringList &codes);
    // The local change, its snapshot (taken first, inside the transaction)
    // and the outbox row, all or nothing; errors reach the caller unchanged.
    void _operer(const std::function<void()> &changement, const std::function<std::optional<Json>()> &instantane,
                 const Json &payload, const QString &type);
    // Whether the user belongs to the system group, read at each call so that
    // a refreshed group applies at once.
    bool _groupeSysteme();
    const std::optional<QString> &_utilisateurUuid() const { return _utilisateur; }
    QString _nouvelUuid() const { return _uuid(); }
    QDateTime _maintenant() const { return _horloge(); }
    AppDatabase &_base() const { return _db; }

private:
    AppDatabase &_db;
    Horloge _horloge;
    GenerateurUuid _uuid;
    std::optional<QString> _utilisateur;
};
