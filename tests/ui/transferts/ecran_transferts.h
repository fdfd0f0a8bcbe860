#pragma once

#include "tests/ui/referentiels/ecran_referentiels.h"

#include "tests/serveur/transferts_essai.h"

#include <QHash>

#include <optional>
#include <vector>

class LigneCompte;
class QComboBox;

// The transfer screens in a signed-in session: the server's transfers on
// the local test server, which also applies the transfers pushed to it, the
// products, stores and stock per store of the workstation, and the ways a
// test reads the rows and fills the form.
class EcranTransferts : public EcranReferentiels
{
public:
    EcranTransferts();

    void produit(const char *uuid, const char *libelle, qint64 stockMilli, const char *codebarre = nullptr);
    void magasin(const char *uuid, const char *nom);
    void enMagasin(const char *produitUuid, const char *magasinUuid, qint64 quantiteMilli);
    // The synchronisation delivers the stock per store and loaded all of it.
    void stockParMagasinCharge();

    // Nothing answers any more, the push included; then everything again.
    void couperReseau();
    void retablirReseau();
    // One synchronisation run once the retries the cut put off are due.
    void synchroniserPlusTard();

    void ouvrirListe();
    void ouvrirDetail(const char *uuid);
    void ouvrirNouveau();
    // Until the new transfer's form lists the catalogue (it reads after its first frame).
    void attendreFormulaire() const;

    // The rows of the list once count of them are shown.
    std::vector<LigneCompte *> attendreTransferts(size_t nombre) const;
    // The text of the label of that name on the top page once it shows; empty without it.
    QString attendreTexte(const char *nom) const;
    QString texte(const char *nom) const;
    QStringList textes(const char *nom) const;
    QWidget *bouton(const char *nom) const;
    QComboBox *liste(const char *nom) const;
    std::vector<LigneCompte *> rangees(const char *nom) const;
    // The bar's text once one shows.
    QString attendreSnack();

    // The quantity dialog answered with that text, or left with "Annuler".
    void quantite(const std::optional<QString> &texte);
    // The error the open quantity dialog shows; empty when none.
    QString erreurQuantite() const;
    void motifAnnulation(const std::optional<QString> &motif);

    // How many times a push that reached the server carried that operation.
    int envois(const QString &opUuid) const;

    TransfertsEssai serveur;

private:
    bool _coupe = false;
    int _stocks = 0;
    QHash<QString, int> _envois;
};
