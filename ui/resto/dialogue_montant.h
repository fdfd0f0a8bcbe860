#pragma once

#include "data/tables/referentiels.h"
#include "domain/monnaie.h"
#include "ui/commun/dialogue_saisie.h"

#include <optional>
#include <vector>

class ChampTexte;
class QComboBox;

// An amount in the currency, and with it, when the dialog is given payment
// means (even none), the means it was paid by.
class DialogueMontant : public DialogueSaisie
{
public:
    DialogueMontant(const QString &titre, const Monnaie &monnaie,
                    const std::optional<std::vector<MoyenPaiementLocal>> &moyens, QWidget *parent);

    QString texte() const;
    // The code of the means chosen; none when no means is offered.
    std::optional<QString> moyen() const;

private:
    ChampTexte *_montant;
    QComboBox *_moyens = nullptr;
};
