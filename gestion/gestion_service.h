#pragma once

#include "app_database.h"
#include "contexte_local.h"
#include "gestion_categories.h"
#include "gestion_clients.h"
#include "gestion_familles.h"
#include "gestion_magasins.h"
#include "gestion_produits.h"
#include "gestion_societe.h"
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
    using Json = ContexteLocal::Json;
    using Horloge = ContexteLocal::Horloge;
    using GenerateurUuid = ContexteLocal::GenerateurUuid;

    // utilisateurUuid: the signed-in user, as the session read it when it
    // built the service.
    GestionService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid,
                   std::optional<QString> utilisateurUuid);

    QSet<QString> mesDroits();
    bool aUnDroit(const QStringList &codes);
    // The uuids named by the operations still waiting for the server; pages
    // mark those rows as waiting.
    QSet<QString> enAttente();

    // The company and its stores.
    void modifierSociete(const Json &champs);
    QString creerMagasin(const QString &nom, const QString &adresse, const QString &telephone);
    void modifierMagasin(const QString &uuid, const Json &champs);

    // Families and categories.
    QString creerFamille(const QString &nom);
    void renommerFamille(const QString &uuid, const QString &nom);
    void supprimerFamille(const QString &uuid);
    QString creerCategorie(const QString &description, const std::optional<QString> &familleUuid,
                           const QString &libelle);
    void modifierCategorie(const QString &uuid, bool actif, const QString &description,
                           const std::optional<QString> &familleUuid, const QString &libelle);
    void supprimerCategorie(const QString &uuid);

    // Products.
    using ProduitSaisie = ::ProduitSaisie;
    QString creerProduit(const ProduitSaisie &saisie);
    void modifierProduit(const QString &uuid, const Json &changements);
    void supprimerProduit(const QString &uuid);

    // Customers.
    using SaisieClient = ::SaisieClient;
    QString creerClient(const SaisieClient &client);
    void modifierClient(const QString &uuid, const Json &champs);
    void supprimerClient(const QString &uuid);

    // Groups of rights and users.
    // A group with its name, description and right codes; the codes must all
    // be delegable. Returns the new group's uuid.
    QString creerGroupe(const QString &nom, const std::optional<QString> &description, const QSet<QString> &codes);
    // Any of "name", "description", "permissions" (a list of codes).
    void modifierGroupe(const QString &uuid, const Json &champs);
    void supprimerGroupe(const QString &uuid);
    // An account in a group whose codes are all delegable; the password
    // travels only in the outbox payload. Returns the new account's uuid.
    QString creerUtilisateur(const QString &email, const std::optional<QString> &groupeUuid,
                             const QString &identifiant, const QString &motDePasse, const QString &nom,
                             const QString &telephone);
    // Any of "name", "email", "telephone", "group_uuid", "statut".
    void modifierUtilisateur(const QString &uuid, const Json &champs);
    void reinitialiserMotDePasse(const QString &uuid, const QString &motDePasse);
    std::optional<GroupeLocal> _groupe(const QString &uuid);
    // Whether the signed-in user may grant any code, read at each call.
    bool groupeSysteme() { return _contexte.groupeSysteme(); }

protected:
    // Refuses codes the user does not hold, unless he is in the system group.
    void _exigerDelegable(const QStringList &codes);
    void _validerNomGroupe(const QString &nom, const std::optional<QString> &sauf = std::nullopt);
    // Another user's account may be changed only by someone who could grant
    // every right of its group, and a system group's only from within one.
    void _exigerAutoriteSur(const UtilisateurLocal &cible);
    // An account may be put only in a group whose rights are all delegable;
    // a system group's standing is delegable only from within one.
    void _exigerGroupeAttribuable(const GroupeLocal &groupe);

public:

    // The text without its surrounding blanks; none for none, empty or blank.
    static std::optional<QString> _vide(const std::optional<QString> &texte);
    template<class T>
    static Json _snap(const T &table, const QString &cle, const std::optional<typename T::Ligne> &ligne)
    {
        return InstantaneAnnulation::entree(table, cle, ligne);
    }

protected:
    void _exiger(const QStringList &codes) { _contexte.exiger(codes); }
    void _operer(const std::function<void()> &changement, const std::function<std::optional<Json>()> &instantane,
                 const Json &payload, const QString &type)
    {
        _contexte.operer(type, payload, instantane(), changement);
    }
    bool _groupeSysteme() { return _contexte.groupeSysteme(); }
    const std::optional<QString> &_utilisateurUuid() const { return _contexte.utilisateurUuid(); }
    QString _nouvelUuid() const { return _contexte.nouvelUuid(); }
    AppDatabase &_base() const { return _contexte.base(); }

private:
    ContexteLocal _contexte;
    GestionFamilles _familles{_contexte};
    GestionCategories _categories{_contexte, _familles};
    GestionClients _clients{_contexte};
    GestionMagasins _magasins{_contexte};
    GestionProduits _produits{_contexte};
    GestionSociete _societe{_contexte};
};
