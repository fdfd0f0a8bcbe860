#pragma once

#include "ui/commun/dialogue_saisie.h"

#include <optional>

class ChampTexte;

// The name of a new family, or the new name of an existing one.
class DialogueFamille : public DialogueSaisie
{
public:
    // nom: the existing family's, none for a new one.
    DialogueFamille(const std::optional<QString> &nom, QWidget *parent);

    QString nom() const;

private:
    ChampTexte *_nom;
};
