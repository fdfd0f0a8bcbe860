#pragma once

#include "ui/referentiels/dialogue_saisie.h"

class ChampTexte;

// The amount of a payment on an invoice, prefilled with what remains.
class DialoguePaiement : public DialogueSaisie
{
public:
    DialoguePaiement(const QString &resteFormate, const QString &montant, QWidget *parent);

    QString montant() const;
    // An unreadable amount: the field is marked and takes the cursor.
    void refuserMontant();

private:
    ChampTexte *_montant;
};
