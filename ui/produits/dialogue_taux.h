#pragma once

#include "ui/commun/dialogue_saisie.h"

#include <QCoro/QCoroTask>

#include <optional>

class ChampTexte;

// Asks for the rate of a new VAT rate, from 0 to 100 percent; a comma reads
// as the decimal point.
class DialogueTaux : public DialogueSaisie
{
public:
    explicit DialogueTaux(QWidget *parent);

    // The rate typed, or none when the dialog is left.
    static QCoro::Task<std::optional<double>> demander(QWidget *page);

private:
    void _valider() override;

    ChampTexte *_taux;
    std::optional<double> _resultat;
};
