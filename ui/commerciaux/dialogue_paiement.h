#pragma once

#include "ui/commun/dialogue_saisie.h"

class ChampTexte;

// The amount of a payment on an invoice, prefilled with what remains.
class DialoguePaiement : public DialogueSaisie
{
public:
    DialoguePaiement(const QString &resteFormate, const QString &montant, QWidget *parent);

private:
    ChampTexte *_montant;
};
