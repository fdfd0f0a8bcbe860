/*
 * Builds the entry dialog of a treasury operation and hands what was typed to a callback. The
 * constructor adds the target list and the reference field only when asked for; otherwise their
 * pointers stay null, which _valider() tests before reading them. _valider() gathers the fields
 * into a SaisieOperation and closes the dialog only if the callback answers true.
 */
#include "ui/tresorerie/dialogue_operation.h"

#include "socle/widgets/champ_texte.h"
#include "socle/widgets/texte_simple.h"
#include "tresorerie/montant_saisi.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Names both the wrapper and its inner input: "montant" gives "montant" and "montantSaisie". The
// field has no parent until the caller passes it to ajouter().
ChampTexte *champ(const QString &nom, const QString &libelle)
{
    auto *champ = new ChampTexte(libelle);
    champ->setObjectName(nom);
    champ->champ()->setObjectName(nom + QStringLiteral("Saisie"));
    return champ;
}

} // namespace

DialogueOperation::DialogueOperation(QWidget *page, const Monnaie &monnaie, const QString &titre,
                                     std::optional<Cibles> cibles, bool avecReference,
                                     std::function<bool(const SaisieOperation &)> enregistrer)
    : DialogueSaisie(QStringLiteral("dialogueOperation"), titre, page)
    , _monnaie(monnaie)
    , _montant(champ(QStringLiteral("montant"), QStringLiteral("Montant (") + monnaie.symbole() + QLatin1Char(')')))
    , _motif(champ(QStringLiteral("motif"), QStringLiteral("Motif (facultatif)")))
    , _enregistrer(std::move(enregistrer))
{
    _montant->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    ajouter(_montant);
    if (cibles) {
        auto *bloc = new QWidget;
        auto *disposition = new QVBoxLayout(bloc);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->addWidget(texteSimple(QStringLiteral("libelleCible"), Role::secondaire, cibles->libelle));
        _cibles = new QComboBox;
        _cibles->setObjectName(QStringLiteral("cible"));
        // The name is shown and the identifier travels as item data, which _valider() reads back.
        for (const auto &[uuid, nom] : cibles->choix)
            _cibles->addItem(nom, uuid);
        disposition->addWidget(_cibles);
        ajouter(bloc);
    }
    ajouter(_motif);
    if (avecReference) {
        _reference = champ(QStringLiteral("reference"), QStringLiteral("Référence (facultatif)"));
        ajouter(_reference);
    }
    // The amount is what the user came to type.
    _montant->champ()->setFocus();
}

void DialogueOperation::_valider()
{
    const auto montant = montantSaisi(_montant->texte(), _monnaie);
    if (!montant) {
        refuser(_montant, QStringLiteral("Saisissez un montant valide."));
        return;
    }
    // Clears the message that an earlier refused attempt may have left.
    _montant->definirErreur(std::nullopt);
    SaisieOperation saisie{.montant = *montant,
                           .motif = _motif->texte(),
                           .reference = _reference ? _reference->texte() : QString(),
                           .cible = std::nullopt};
    // An empty list has index -1; cible then stays nullopt instead of becoming an empty
    // identifier.
    if (_cibles && _cibles->currentIndex() >= 0)
        saisie.cible = _cibles->currentData().toString();
    if (_enregistrer(saisie))
        accept();
}
