/*
 * Gives the pages and other services one entry point to the management operations, and hands each
 * call to the use case that owns it. The methods here add no checks of their own: rights,
 * validation and writing happen further down, and a GestionException passes through uncaught. The
 * use cases are built over the same _contexte, so they share one database, clock, uuid generator
 * and user. A new rule therefore belongs in the use case, not here.
 */
#include "gestion/gestion_service.h"

#include "data/lignes_en_attente.h"
#include "gestion/texte_nettoye.h"

// Only _contexte is initialised here; the use cases take it from their initialisers in the class.
// Members are built in declaration order, so _contexte must stay declared before them, _familles
// before _categories and _groupes before _utilisateurs. The user is set once: the service has no
// method to change it.
GestionService::GestionService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid,
                               std::optional<QString> utilisateurUuid)
    : _contexte(db, std::move(horloge), std::move(nouvelUuid), std::move(utilisateurUuid))
{
}

QSet<QString> GestionService::mesDroits()
{
    return _contexte.mesDroits();
}

bool GestionService::aUnDroit(const QStringList &codes)
{
    return _contexte.aUnDroit(codes);
}

// Worked out from the database at each call, so a page has to ask again after an operation to see
// its new waiting rows.
QSet<QString> GestionService::enAttente()
{
    return uuidsEnAttente(_contexte.base());
}

// Uses the same cleaning as product barcodes, so " abc " gives "abc" and "   " gives none in both
// places.
std::optional<QString> GestionService::_vide(const std::optional<QString> &texte)
{
    return texteNettoye(texte);
}

QString GestionService::creerFamille(const QString &nom)
{
    return _familles.creerFamille(nom);
}

void GestionService::renommerFamille(const QString &uuid, const QString &nom)
{
    _familles.renommerFamille(uuid, nom);
}

void GestionService::supprimerFamille(const QString &uuid)
{
    _familles.supprimerFamille(uuid);
}

QString GestionService::creerCategorie(const QString &description, const std::optional<QString> &familleUuid,
                                       const QString &libelle)
{
    return _categories.creerCategorie(description, familleUuid, libelle);
}

void GestionService::modifierCategorie(const QString &uuid, bool actif, const QString &description,
                                       const std::optional<QString> &familleUuid, const QString &libelle)
{
    _categories.modifierCategorie(uuid, actif, description, familleUuid, libelle);
}

void GestionService::supprimerCategorie(const QString &uuid)
{
    _categories.supprimerCategorie(uuid);
}

QString GestionService::creerClient(const SaisieClient &client)
{
    return _clients.creerClient(client);
}

void GestionService::modifierClient(const QString &uuid, const Json &champs)
{
    _clients.modifierClient(uuid, champs);
}

void GestionService::supprimerClient(const QString &uuid)
{
    _clients.supprimerClient(uuid);
}

void GestionService::modifierSociete(const Json &champs)
{
    _societe.modifierSociete(champs);
}

QString GestionService::creerMagasin(const QString &nom, const QString &adresse, const QString &telephone)
{
    return _magasins.creerMagasin(nom, adresse, telephone);
}

void GestionService::modifierMagasin(const QString &uuid, const Json &champs)
{
    _magasins.modifierMagasin(uuid, champs);
}

QString GestionService::creerProduit(const ProduitSaisie &saisie)
{
    return _produits.creerProduit(saisie);
}

// The keys of changements are the local names, such as prix_vente_mineur; the product use case
// translates them for the server.
void GestionService::modifierProduit(const QString &uuid, const Json &changements)
{
    _produits.modifierProduit(uuid, changements);
}

void GestionService::supprimerProduit(const QString &uuid)
{
    _produits.supprimerProduit(uuid);
}

QString GestionService::creerGroupe(const QString &nom, const std::optional<QString> &description,
                                    const QSet<QString> &codes)
{
    return _groupes.creerGroupe(nom, description, codes);
}

void GestionService::modifierGroupe(const QString &uuid, const Json &champs)
{
    _groupes.modifierGroupe(uuid, champs);
}

void GestionService::supprimerGroupe(const QString &uuid)
{
    _groupes.supprimerGroupe(uuid);
}

// Reads through the same _groupes object that _utilisateurs was built with.
std::optional<GroupeLocal> GestionService::_groupe(const QString &uuid)
{
    return _groupes.groupe(uuid);
}

QString GestionService::creerUtilisateur(const QString &email, const std::optional<QString> &groupeUuid,
                                         const QString &identifiant, const QString &motDePasse, const QString &nom,
                                         const QString &telephone)
{
    return _utilisateurs.creerUtilisateur(email, groupeUuid, identifiant, motDePasse, nom, telephone);
}

void GestionService::modifierUtilisateur(const QString &uuid, const Json &champs)
{
    _utilisateurs.modifierUtilisateur(uuid, champs);
}

void GestionService::reinitialiserMotDePasse(const QString &uuid, const QString &motDePasse)
{
    _utilisateurs.reinitialiserMotDePasse(uuid, motDePasse);
}
