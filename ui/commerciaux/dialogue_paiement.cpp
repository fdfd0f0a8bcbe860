/*
 * Builds a one-field dialog: the formatted remainder goes in the label, the amount to start from
 * in the field. The object name "montant" is also the name DocumentDetailPage passes to read the
 * amount back, so both must change together.
 */
#include "ui/commerciaux/dialogue_paiement.h"

#include "socle/widgets/champ_texte.h"

#include <QLineEdit>

DialoguePaiement::DialoguePaiement(const QString &resteFormate, const QString &montant, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialoguePaiement"), QStringLiteral("Encaisser un paiement"), parent,
                     {QStringLiteral("Valider"), QStringLiteral("valider")})
    , _montant(new ChampTexte(QStringLiteral("Montant (reste ") + resteFormate + QStringLiteral(")")))
{
    _montant->setObjectName(QStringLiteral("montant"));
    _montant->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _montant->champ()->setText(montant);
    ajouter(_montant);
    _montant->champ()->setFocus();
}
