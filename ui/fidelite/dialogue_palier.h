#pragma once

#include "domain/monnaie.h"
#include "ui/commun/dialogue_saisie.h"
#include "data/tables/fidelite.h"
#include "data/tables/produits.h"
#include "fidelite/palier_saisie.h"

#include <optional>
#include <vector>

class ChampTexte;
class Interrupteur;
class QComboBox;
class QWidget;

// A reward tier as typed: its label, threshold, reward and, for an existing
// tier, whether it is active. It checks nothing: the service does.
class DialoguePalier : public DialogueSaisie
{
public:
    // palier: the tier to change, none for a new one. produits: the active
    // products an offered product is picked from.
    DialoguePalier(const std::optional<PalierFideliteLocal> &palier, const Monnaie &monnaie,
                   std::vector<ProduitLocal> produits, QWidget *parent);

    QString libelle() const;
    QString seuil() const;
    QString type() const { return _type; }
    // The text of the value field, kept across type changes.
    QString valeur() const { return _valeur; }
    std::optional<QString> produit() const { return _produit; }
    bool actif() const { return _actif; }

    // The service refused saisie as unreadable: message goes under the field
    // holding what it checks first and refused (the label, the threshold,
    // else the value).
    void refuserSaisie(const PalierSaisie &saisie, const QString &message);

private:
    QWidget *_liste(const QString &nom, const QString &libelle, QComboBox *liste);
    ChampTexte *_champValeur(const QString &nom, const QString &libelle);
    // Shows the fields of the chosen type and the chosen product and state.
    void _redessiner();

    std::vector<ProduitLocal> _produits;
    QString _type;
    QString _valeur;
    std::optional<QString> _produit;
    bool _actif;

    ChampTexte *_libelle;
    ChampTexte *_seuil;
    QComboBox *_types;
    ChampTexte *_pourcentage;
    ChampTexte *_montant;
    QWidget *_ligneProduit;
    QComboBox *_produitsOfferts;
    Interrupteur *_bascule = nullptr;
};
