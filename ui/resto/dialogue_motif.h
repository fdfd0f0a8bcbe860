#pragma once

#include "ui/commun/dialogue_saisie.h"

#include <optional>

class ChampTexte;
class MotifAnnulationLocal;

// The code and label of a new cancellation reason, or the label of an
// existing one, whose code shows but no longer changes.
class DialogueMotif : public DialogueSaisie
{
public:
    DialogueMotif(const std::optional<MotifAnnulationLocal> &motif, QWidget *parent);

    QString code() const;
    QString libelle() const;

private:
    ChampTexte *_code;
    ChampTexte *_libelle;
};
