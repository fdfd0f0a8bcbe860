#pragma once

#include "ui/commun/dialogue_saisie.h"

class ChampTexte;
class DeviseLocale;

// The symbol and conversion rate of one currency; its label and decimals
// are the server's.
class DialogueDevise : public DialogueSaisie
{
public:
    DialogueDevise(const DeviseLocale &devise, QWidget *parent);

    QString symbole() const;
    QString taux() const;

private:
    ChampTexte *_symbole;
    ChampTexte *_taux;
};
