#pragma once

#include "domain/monnaie.h"
#include "ui/commun/dialogue_saisie.h"

#include <functional>
#include <optional>
#include <vector>

class ChampTexte;
class MoyenPaiementLocal;
class QVBoxLayout;
class SessionController;

// The sheet in which a payment is entered: what remains due, the amount
// (the remainder at first), the payment means as chips (the first chosen),
// the day (today at first) and a reference.
class FeuillePaiement : public DialogueSaisie
{
public:
    FeuillePaiement(const QString &titre, const QString &sousTitre, const Monnaie &monnaie, qint64 reste,
                    const std::vector<MoyenPaiementLocal> &modes, const QString &aujourdhui, QWidget *parent);

    const std::optional<QString> &mode() const { return _mode; }
    const QString &jour() const { return _jour; }
    QString reference() const;

private:
    void _placerDate();

    ChampTexte *_montant;
    ChampTexte *_reference;
    QVBoxLayout *_date;
    std::optional<QString> _mode;
    QString _jour;
};

// The action a sheet runs: amount in minor units, means, day, reference.
using ActionPaiement =
    std::function<void(qint64 montant, const QString &mode, const QString &jour, const QString &reference)>;

// Opens the sheet over page; once "Enregistrer le paiement" is pressed, and
// only if page is still shown, runs action through executer ("Paiement
// enregistré."); "Montant ou mode de paiement invalide." shows under an
// unreadable amount, or on the red bar when there is no means. Any other way
// of closing does nothing.
void saisirPaiement(QWidget *page, SessionController &session, ActionPaiement action, const Monnaie &monnaie,
                    qint64 reste, const QString &sousTitre, const QString &titre);
