#pragma once

#include "data/app_database.h"
#include "gestion/contexte_local.h"
#include "gestion/gestion_categories.h"
#include "gestion/gestion_clients.h"
#include "gestion/gestion_familles.h"
#include "gestion/gestion_groupes.h"
#include "gestion/gestion_magasins.h"
#include "gestion/gestion_produits.h"
#include "gestion/gestion_societe.h"
#include "gestion/gestion_utilisateurs.h"

#include <QSet>
#include <QStringList>

#include <optional>

// The company's management data, changed on the workstation, as the pages
// and the other services reach it: each group of operations is its own use
// case over one shared context. Every operation checks the user's rights
// first, then the record, then writes the local rows, the undo snapshot and
// one outbox operation in one transaction. A refusal is a GestionException
// thrown before anything is written. Nothing is cached: every operation
// reads the tables anew.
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
    QString creerGroupe(const QString &nom, const std::optional<QString> &description, const QSet<QString> &codes);
    void modifierGroupe(const QString &uuid, const Json &champs);
    void supprimerGroupe(const QString &uuid);
    std::optional<GroupeLocal> _groupe(const QString &uuid);
    QString creerUtilisateur(const QString &email, const std::optional<QString> &groupeUuid,
                             const QString &identifiant, const QString &motDePasse, const QString &nom,
                             const QString &telephone);
    void modifierUtilisateur(const QString &uuid, const Json &champs);
    void reinitialiserMotDePasse(const QString &uuid, const QString &motDePasse);
    // Whether the signed-in user may grant any code, read at each call.
    bool groupeSysteme() { return _contexte.groupeSysteme(); }

    // The text without its surrounding blanks; none for none, empty or blank.
    static std::optional<QString> _vide(const std::optional<QString> &texte);

private:
    ContexteLocal _contexte;
    GestionSociete _societe{_contexte};
    GestionMagasins _magasins{_contexte};
    GestionFamilles _familles{_contexte};
    GestionCategories _categories{_contexte, _familles};
    GestionProduits _produits{_contexte};
    GestionClients _clients{_contexte};
    GestionGroupes _groupes{_contexte};
    GestionUtilisateurs _utilisateurs{_contexte, _groupes};
};
