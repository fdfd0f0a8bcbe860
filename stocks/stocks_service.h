#pragma once

#include "data/app_database.h"
#include "gestion/service_local.h"
#include "stocks/chiffres_stock.h"
#include "stocks/commandes_achat.h"
#include "stocks/demarques_stock.h"
#include "stocks/fournisseurs_stock.h"
#include "stocks/inventaires_stock.h"
#include "stocks/lectures_stock.h"
#include "stocks/livraisons_stock.h"
#include "stocks/mandats_inventaire.h"
#include "stocks/saisie_fournisseur.h"
#include "stocks/saisie_livraison.h"

#include <QDateTime>

#include <optional>
#include <vector>

// The stock of the signed-in company, as the pages and the session reach it:
// one entry over the use cases that share the management context (suppliers,
// orders, delivery notes, inventories, mandates, markdowns, the figures).
// Every operation that changes data checks the user's rights first, then the
// record, and writes its local rows, their undo snapshot and one outbox
// operation in one transaction; a refusal is a GestionException with its own
// code, thrown before anything is written.
class StocksService : public ServiceLocal
{
public:
    using Alerte = ChiffresStock::Alerte;
    using LignesCommande = CommandesAchat::Lignes;
    using EcartsLigne = InventairesStock::EcartsLigne;
    using Comptage = InventairesStock::Comptage;
    using MandatVue = MandatsInventaire::Vue;
    using Compteur = MandatsInventaire::Compteur;

    StocksService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid);

    bool gestionStockActive() { return _chiffres.gestionStockActive(); }
    qint64 stockAffiche(const QString &produitUuid) { return _chiffres.stockAffiche(produitUuid); }
    qint64 valeurStock() { return _chiffres.valeurStock(); }
    std::vector<Alerte> produitsEnAlerte() { return _chiffres.produitsEnAlerte(); }

    QString creerFournisseur(const SaisieFournisseur &saisie) { return _fournisseurs.creer(saisie); }
    void modifierFournisseur(const QString &uuid, const Json &champs) { _fournisseurs.modifier(uuid, champs); }
    void definirStatutFournisseur(const QString &uuid, bool actif) { _fournisseurs.definirStatut(uuid, actif); }
    void supprimerFournisseur(const QString &uuid) { _fournisseurs.supprimer(uuid); }

    QString enregistrerCommande(const QString &commentaire, const QString &fournisseurUuid,
                                const LignesCommande &lignes, const std::optional<QString> &commandeUuid)
    {
        return _commandes.enregistrer(commentaire, fournisseurUuid, lignes, commandeUuid);
    }
    void validerCommande(const QString &uuid) { _commandes.valider(uuid); }
    void supprimerCommande(const QString &uuid) { _commandes.supprimer(uuid); }
    std::vector<CommandeLocale> commandesLivrables() { return _commandes.livrables(); }

    static EcartsLigne ecartsLigne(qint64 cmupDix, qint64 quantiteComptee, qint64 quantiteStock)
    {
        return InventairesStock::ecartsLigne(cmupDix, quantiteComptee, quantiteStock);
    }
    QString creerInventaire(const QString &date, const std::optional<QString> &designation,
                            const std::optional<QString> &familleUuid)
    {
        return _inventaires.creer(date, designation, familleUuid);
    }
    QString inventorierProduit(const QString &produitUuid, qint64 quantiteMilli)
    {
        return _inventaires.inventorierProduit(produitUuid, quantiteMilli);
    }
    void compterInventaire(const QString &uuid, const Comptage &quantites) { _inventaires.compter(uuid, quantites); }
    void validerInventaire(const QString &uuid) { _inventaires.valider(uuid); }
    void supprimerInventaire(const QString &uuid) { _inventaires.supprimer(uuid); }

    bool peutDemanderMandat() { return _mandats.peutDemander(); }
    bool peutValiderMandat() { return _mandats.peutValider(); }
    bool mandatsDisponibles() { return _mandats.disponibles(); }
    std::vector<MandatVue> mandats() { return _mandats.mandats(); }
    std::vector<Compteur> compteursMandat() { return _mandats.compteurs(); }
    QString demanderMandat(const std::optional<QString> &compteurUuid, const QDateTime &debut, const QDateTime &fin,
                           const QString &motif)
    {
        return _mandats.demander(compteurUuid, debut, fin, motif);
    }
    void deciderMandat(const QString &uuid, bool valider) { _mandats.decider(uuid, valider); }
    void cloturerMandat(const QString &uuid) { _mandats.cloturer(uuid); }

    QString enregistrerBl(const std::optional<QString> &uuid, const QString &fournisseurUuid,
                          const std::optional<QString> &commandeUuid, const QString &numbl, const QString &dateBl,
                          const std::optional<QString> &commentaire, const std::vector<LigneBlSaisie> &lignes);
    void validerBl(const QString &uuid) { _livraisons.valider(uuid); }
    void annulerBl(const QString &uuid) { _livraisons.annuler(uuid); }
    void supprimerBl(const QString &uuid) { _livraisons.supprimer(uuid); }

    QString creerDemarque(const QString &produitUuid, qint64 quantiteMilli, const QString &motif)
    {
        return _demarques.creer(produitUuid, quantiteMilli, motif);
    }
    std::vector<EntreePeremption> lotsAPeremption() { return _demarques.lotsAPeremption(); }
    int demarquerPerimes(const std::vector<QString> &achatUuids) { return _demarques.demarquerPerimes(achatUuids); }

private:
    LecturesStock _lectures;
    ChiffresStock _chiffres;
    FournisseursStock _fournisseurs;
    CommandesAchat _commandes;
    LivraisonsStock _livraisons;
    InventairesStock _inventaires;
    MandatsInventaire _mandats;
    DemarquesStock _demarques;
};
