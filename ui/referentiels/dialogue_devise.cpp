/*
 * Fills two text fields from a currency and hands their content back as text. The rate is not
 * parsed here, so a caller has to convert taux() itself, as DevisesPage does with tauxOuAvertir.
 */
#include "ui/referentiels/dialogue_devise.h"

#include "socle/widgets/champ_texte.h"
#include "ui/referentiels/formats_referentiels.h"
#include "data/tables/referentiels.h"

#include <QLineEdit>

DialogueDevise::DialogueDevise(const DeviseLocale &devise, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueDevise"),
                     devise.libelle() + QStringLiteral(" (") + devise.codeIso() + QLatin1Char(')'), parent)
    , _symbole(new ChampTexte(QStringLiteral("Symbole")))
    , _taux(new ChampTexte(QStringLiteral("Taux de conversion")))
{
    _symbole->setObjectName(QStringLiteral("symbole"));
    _symbole->champ()->setMaxLength(10);
    _symbole->champ()->setText(devise.symbole());
    _taux->setObjectName(QStringLiteral("taux"));
    // The hint only guides on-screen keyboards; letters can still be typed or pasted, so taux()
    // may return something that is not a number.
    _taux->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _taux->champ()->setText(tauxConversionAffiche(devise.tauxConversion()));
    ajouter(_symbole);
    ajouter(_taux);
    _taux->champ()->setFocus();
}

QString DialogueDevise::symbole() const
{
    return _symbole->texte();
}

QString DialogueDevise::taux() const
{
    return _taux->texte();
}
