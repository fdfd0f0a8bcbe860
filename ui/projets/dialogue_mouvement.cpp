/*
 * Adds a label field and an amount field to the shared input dialog, with the focus on the label.
 */
#include "ui/projets/dialogue_mouvement.h"

#include "socle/widgets/champ_texte.h"

#include <QLineEdit>

DialogueMouvement::DialogueMouvement(const QString &titre, const QString &symbole, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueMouvement"), titre, parent,
                     {QStringLiteral("Ajouter"), QStringLiteral("ajouter")})
    , _libelle(new ChampTexte(QStringLiteral("Libellé")))
    , _montant(new ChampTexte(QStringLiteral("Montant (") + symbole + QStringLiteral(")")))
{
    _libelle->setObjectName(QStringLiteral("libelle"));
    // ProjetDetailPage passes this same name to montantLu to read the amount, so change both
    // together.
    _montant->setObjectName(QStringLiteral("montant"));
    // Only a hint to input methods such as on-screen keyboards; it rejects nothing typed.
    _montant->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    ajouter(_libelle);
    ajouter(_montant);
    _libelle->champ()->setFocus();
}

QString DialogueMouvement::libelle() const
{
    return _libelle->texte();
}
