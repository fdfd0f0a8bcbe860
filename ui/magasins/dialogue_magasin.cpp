/*
 * Builds the entry form for a store and gives back what was typed through plain getters; nothing
 * is saved here. The presence of a store decides the title, the starting texts and whether the
 * stock switch exists. The caller reads the getters while the dialog still lives, since the
 * widgets are the only place the values are kept.
 */
#include "ui/magasins/dialogue_magasin.h"

#include "socle/widgets/champ_texte.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// The object name goes on the whole field, while the text goes to the line edit inside it.
ChampTexte *champ(const QString &nom, const QString &label, const QString &texte)
{
    auto *champ = new ChampTexte(label);
    champ->setObjectName(nom);
    champ->champ()->setText(texte);
    return champ;
}

} // namespace

DialogueMagasin::DialogueMagasin(const std::optional<MagasinLocal> &magasin, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialogueMagasin"),
                     magasin ? QStringLiteral("Modifier le magasin") : QStringLiteral("Nouveau magasin"), parent)
    , _nom(champ(QStringLiteral("nom"), QStringLiteral("Nom"), magasin ? magasin->nom() : QString()))
    , _adresse(champ(QStringLiteral("adresse"), QStringLiteral("Adresse (imprimée sur les tickets)"),
                     magasin ? magasin->adresse().value_or(QString()) : QString()))
    , _telephone(champ(QStringLiteral("telephone"), QStringLiteral("Téléphone"),
                       magasin ? magasin->telephone().value_or(QString()) : QString()))
{
    // Guides the input method, such as an on-screen keyboard; it does not validate the text.
    _telephone->champ()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    ajouter(_nom);
    ajouter(_adresse);
    ajouter(_telephone);
    if (magasin) {
        auto *ligne = new LigneCompte(QPixmap(), QStringLiteral("Gestion de stock"),
                                      QStringLiteral("Désactivée : le stock n'est plus vérifié ni bloquant pour ce magasin."));
        ligne->setObjectName(QStringLiteral("ligneGestionStock"));
        ligne->icone()->hide();
        ligne->sousTitre()->setWordWrap(true);
        _gestionStock = new Interrupteur;
        _gestionStock->setObjectName(QStringLiteral("gestionStock"));
        _gestionStock->setChecked(magasin->gestionStock());
        // The line and the switch share this flip, so a click on either changes the same checked
        // state, which gestionStock() reads later.
        const auto basculer = [bascule = _gestionStock] { bascule->setChecked(!bascule->isChecked()); };
        connect(_gestionStock, &Interrupteur::clicked, this, basculer);
        connect(ligne, &LigneCompte::clicked, this, basculer);
        ligne->ajouterFin(_gestionStock);
        ajouter(ligne);
    }
    _nom->champ()->setFocus();
}

QString DialogueMagasin::nom() const
{
    return _nom->texte();
}

QString DialogueMagasin::adresse() const
{
    return _adresse->texte();
}

QString DialogueMagasin::telephone() const
{
    return _telephone->texte();
}

bool DialogueMagasin::gestionStock() const
{
    // A new store has no switch and answers true; the pointer test must come first.
    return !_gestionStock || _gestionStock->isChecked();
}
