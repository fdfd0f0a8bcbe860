/*
 * Asks for a family's name in a single field, empty for a new family and filled in for a renaming;
 * the caller reads nom() and does the saving.
 */
#include "ui/familles/dialogue_famille.h"

#include "socle/widgets/champ_texte.h"

#include <QLineEdit>

DialogueFamille::DialogueFamille(const std::optional<QString> &nom, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueFamille"),
                     nom ? QStringLiteral("Renommer la famille") : QStringLiteral("Nouvelle famille"), parent)
    , _nom(new ChampTexte(QStringLiteral("Nom")))
{
    _nom->setObjectName(QStringLiteral("nom"));
    _nom->champ()->setText(nom.value_or(QString()));
    ajouter(_nom);
    _nom->champ()->setFocus();
}

QString DialogueFamille::nom() const
{
    return _nom->texte();
}
