/*
 * Asks for an amount and, when a list of payment means is passed, for one of them. The constructor
 * adds the fields to the base DialogueSaisie, and the accessors read the widgets directly, so they
 * must be called while the dialog still exists.
 */
#include "ui/resto/dialogue_montant.h"

#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/texte_simple.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

DialogueMontant::DialogueMontant(const QString &titre, const Monnaie &monnaie,
                                 const std::optional<std::vector<MoyenPaiementLocal>> &moyens, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueMontant"), titre, parent, {QStringLiteral("Valider"), QStringLiteral("valider")})
    , _montant(new ChampTexte(QStringLiteral("Montant (") + monnaie.symbole() + QStringLiteral(") *")))
{
    _montant->setObjectName(QStringLiteral("montant"));
    _montant->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    ajouter(_montant);
    // An absent list leaves _moyens null, while an empty list still builds the box, with nothing
    // in it. moyen() returns nullopt in both cases.
    if (moyens) {
        auto *bloc = new QWidget;
        auto *disposition = new QVBoxLayout(bloc);
        disposition->setContentsMargins(0, 0, 0, 0);
        QLabel *libelle = texteSimple(QStringLiteral("libelleMoyen"), Role::petit, QStringLiteral("Moyen de paiement"));
        _moyens = new QComboBox;
        _moyens->setObjectName(QStringLiteral("moyen"));
        _moyens->setAccessibleName(libelle->text());
        libelle->setBuddy(_moyens);
        // The name is what shows; the code travels as item data, which moyen() reads back. Qt
        // selects the first item added, so a filled box starts with a choice made.
        for (const MoyenPaiementLocal &moyen : *moyens)
            _moyens->addItem(moyen.nom(), moyen.code());
        disposition->addWidget(libelle);
        disposition->addWidget(_moyens);
        ajouter(bloc);
    }
    _montant->champ()->setFocus();
}

// The text exactly as typed: it is neither parsed nor checked here.
QString DialogueMontant::texte() const
{
    return _montant->champ()->text();
}

std::optional<QString> DialogueMontant::moyen() const
{
    if (!_moyens || _moyens->currentIndex() < 0)
        return std::nullopt;
    return _moyens->currentData().toString();
}
