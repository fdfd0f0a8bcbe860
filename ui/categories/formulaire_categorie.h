#pragma once

#include "ui/commun/dialogue_saisie.h"
#include "data/tables/produits.h"

#include <optional>
#include <vector>

class ChampTexte;
class Interrupteur;
class QComboBox;

// The label, description, family and, for an existing category, the active
// switch. The family sent is the one chosen; until a choice is made it stays
// the category's own, even a family the list cannot show.
class FormulaireCategorie : public DialogueSaisie
{
public:
    // famillesActives: the families offered, in their order.
    FormulaireCategorie(const std::optional<CategorieLocale> &categorie,
                        const std::vector<FamilleLocale> &famillesActives, QWidget *parent);

    QString libelle() const;
    QString description() const;
    std::optional<QString> famille() const;
    bool actif() const;

private:
    QWidget *_choixFamille(const std::vector<FamilleLocale> &famillesActives);
    QWidget *_activite();

    ChampTexte *_libelle;
    ChampTexte *_description;
    QComboBox *_famille = nullptr;
    Interrupteur *_actif = nullptr;
    std::optional<QString> _familleInitiale;
    bool _familleChoisie = false;
    bool _actifInitial;
};
