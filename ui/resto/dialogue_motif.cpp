/*
 * Edits a cancellation reason, either new or existing, in two text fields filled from the optional
 * motif. Its presence decides the title, whether the code can be typed and which field takes the
 * focus, and the accessors give back the current texts.
 */
#include "ui/resto/dialogue_motif.h"

#include "data/tables/resto_avoirs.h"
#include "socle/widgets/champ_texte.h"

#include <QLineEdit>

DialogueMotif::DialogueMotif(const std::optional<MotifAnnulationLocal> &motif, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueMotif"),
                     motif ? QStringLiteral("Modifier le motif") : QStringLiteral("Nouveau motif"), parent)
    , _code(new ChampTexte(QStringLiteral("Code *")))
    , _libelle(new ChampTexte(QStringLiteral("Libellé *")))
{
    _code->setObjectName(QStringLiteral("code"));
    _code->champ()->setText(motif ? motif->code() : QString());
    // The disabled field keeps its text, so code() still returns the existing code.
    _code->setEnabled(!motif);
    _libelle->setObjectName(QStringLiteral("libelle"));
    _libelle->champ()->setText(motif ? motif->libelle() : QString());
    ajouter(_code);
    ajouter(_libelle);
    (motif ? _libelle : _code)->champ()->setFocus();
}

QString DialogueMotif::code() const
{
    return _code->texte();
}

QString DialogueMotif::libelle() const
{
    return _libelle->texte();
}
