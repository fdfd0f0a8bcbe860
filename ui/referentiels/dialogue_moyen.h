#pragma once

#include "ui/commun/dialogue_saisie.h"

#include <optional>

class ChampTexte;

// The name of a new payment means, with a few common ones to pick, or the
// new name of an existing one.
class DialogueMoyen : public DialogueSaisie
{
public:
    // nom: the existing means' name, none for a new one.
    DialogueMoyen(const std::optional<QString> &nom, QWidget *parent);

    QString nom() const;

private:
    QWidget *_choixRapide();

    ChampTexte *_nom;
};
