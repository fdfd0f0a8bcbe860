#pragma once

#include "domain/monnaie.h"
#include "ui/commun/dialogue_saisie.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ChampTexte;
class QComboBox;

// What an operation dialog gives once its amount reads.
struct SaisieOperation
{
    qint64 montant = 0;
    QString motif;
    QString reference;
    // The chosen target, when the dialog offers one.
    std::optional<QString> cible;
};

// The dialog of one treasury operation: the amount in the base currency, the
// target when there is a choice, the motive and, on the accounts, the
// reference. An amount that does not read keeps the dialog open with its
// message; so does a refusal, so that nothing typed is lost.
class DialogueOperation : public DialogueSaisie
{
public:
    struct Cibles
    {
        QString libelle;
        // Identifier and name, in the order shown; the first is chosen.
        std::vector<std::pair<QString, QString>> choix;
    };

    // enregistrer runs the operation and answers whether it went through.
    DialogueOperation(QWidget *page, const Monnaie &monnaie, const QString &titre, std::optional<Cibles> cibles,
                      bool avecReference, std::function<bool(const SaisieOperation &)> enregistrer);

private:
    void _valider() override;

    Monnaie _monnaie;
    ChampTexte *_montant;
    QComboBox *_cibles = nullptr;
    ChampTexte *_motif;
    ChampTexte *_reference = nullptr;
    std::function<bool(const SaisieOperation &)> _enregistrer;
};
