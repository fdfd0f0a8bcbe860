#pragma once

#include "ui/commun/dialogue_saisie.h"

class ChampTexte;

// The amount paid out to an owner, prefilled with the balance, and its means.
class DialogueReversement : public DialogueSaisie
{
public:
    DialogueReversement(const QString &soldeFormate, const QString &montant, QWidget *parent);

    QString mode() const;

private:
    ChampTexte *_montant;
    ChampTexte *_mode;
};
