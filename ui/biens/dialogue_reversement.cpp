/*
 * Asks for the amount and the means of a payout, showing the formatted balance in the label while
 * the field starts with a separate text the caller has prepared for editing.
 */
#include "ui/biens/dialogue_reversement.h"

#include "socle/widgets/champ_texte.h"

#include <QLineEdit>

DialogueReversement::DialogueReversement(const QString &soldeFormate, const QString &montant, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueReversement"), QStringLiteral("Reversement"), parent,
                     {QStringLiteral("Valider"), QStringLiteral("valider")})
    , _montant(new ChampTexte(QStringLiteral("Montant (solde ") + soldeFormate + QStringLiteral(")")))
    , _mode(new ChampTexte(QStringLiteral("Mode (espèces, virement, mobile money...)")))
{
    _montant->setObjectName(QStringLiteral("montant"));
    // The hint only steers on-screen keyboards; it does not stop other characters from being
    // typed, so the text still has to be parsed.
    _montant->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _montant->champ()->setText(montant);
    _mode->setObjectName(QStringLiteral("mode"));
    ajouter(_montant);
    ajouter(_mode);
    _montant->champ()->setFocus();
}

// Returns the text as typed, untrimmed and possibly empty.
QString DialogueReversement::mode() const
{
    return _mode->champ()->text();
}
