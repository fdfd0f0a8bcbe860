#pragma once

#include "ui/commun/dialogue_saisie.h"

#include <optional>

class ChampTexte;

// The code and rate of a new VAT rate, or the new rate of an existing one
// (its code shown, not editable).
class DialogueTva : public DialogueSaisie
{
public:
    // code and taux: the existing rate's, none for a new one.
    DialogueTva(const std::optional<QString> &code, const QString &taux, QWidget *parent);

    QString code() const;
    QString taux() const;

private:
    ChampTexte *_code;
    ChampTexte *_taux;
};
