/*
 * Asks for a code and a rate, both returned as text. Whether a code is given decides the title,
 * whether the code can be edited and which field takes the focus.
 */
#include "ui/referentiels/dialogue_tva.h"

#include "socle/widgets/champ_texte.h"

#include <QLineEdit>

DialogueTva::DialogueTva(const std::optional<QString> &code, const QString &taux, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueTva"),
                     code ? QStringLiteral("Modifier le taux") : QStringLiteral("Nouveau taux de TVA"), parent)
    , _code(new ChampTexte(QStringLiteral("Code (ex. TVA18)")))
    , _taux(new ChampTexte(QStringLiteral("Taux (%)")))
{
    _code->setObjectName(QStringLiteral("code"));
    _code->champ()->setMaxLength(20);
    _code->champ()->setText(code.value_or(QString()));
    // A read-only field still gives its text, so code() returns the existing code when only the
    // rate can change.
    _code->champ()->setReadOnly(code.has_value());
    _taux->setObjectName(QStringLiteral("taux"));
    _taux->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _taux->champ()->setText(taux);
    ajouter(_code);
    ajouter(_taux);
    (code ? _taux : _code)->champ()->setFocus();
}

QString DialogueTva::code() const
{
    return _code->texte();
}

QString DialogueTva::taux() const
{
    return _taux->texte();
}
