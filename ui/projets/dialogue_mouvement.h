#pragma once

#include "ui/commun/dialogue_saisie.h"

class ChampTexte;

// A project's expense or income: its label and its amount, new fields at each
// opening.
class DialogueMouvement : public DialogueSaisie
{
public:
    DialogueMouvement(const QString &titre, const QString &symbole, QWidget *parent);

    QString libelle() const;

private:
    ChampTexte *_libelle;
    ChampTexte *_montant;
};
