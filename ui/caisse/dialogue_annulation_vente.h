#pragma once

#include "ui/commun/dialogue_saisie.h"

class ChampTexte;

// Asks before a sale is cancelled, with the reason the cashier may give:
// "Non" or, in red, "Annuler la vente".
class DialogueAnnulationVente : public DialogueSaisie
{
public:
    explicit DialogueAnnulationVente(QWidget *parent);

    // As typed; the till trims it.
    QString motif() const;

private:
    ChampTexte *_motif;
};
