#pragma once

#include "ui/commun/dialogue_saisie.h"

#include "data/tables/parametres.h"

#include <optional>

class ChampTexte;
class Interrupteur;

// The name, address and phone of a new store, or of an existing one with
// whether its stock is managed.
class DialogueMagasin : public DialogueSaisie
{
public:
    // magasin: the store to change, none for a new one.
    DialogueMagasin(const std::optional<MagasinLocal> &magasin, QWidget *parent);

    QString nom() const;
    QString adresse() const;
    QString telephone() const;
    bool gestionStock() const;

private:
    ChampTexte *_nom;
    ChampTexte *_adresse;
    ChampTexte *_telephone;
    Interrupteur *_gestionStock = nullptr;
};
