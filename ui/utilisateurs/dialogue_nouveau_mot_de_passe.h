#pragma once

#include "ui/commun/dialogue_saisie.h"

class OrvantisPasswordField;

// The new password of another user's account, typed once.
class DialogueNouveauMotDePasse : public DialogueSaisie
{
public:
    explicit DialogueNouveauMotDePasse(QWidget *parent);

    QString motDePasse() const;

private:
    OrvantisPasswordField *_champ;
};
