/*
 * Builds the form for a reward tier and keeps what the user chose until the caller reads it. The
 * type, value, product and active state live in members: the handlers change the member first, and
 * _redessiner then brings the lists, the visible fields and the switch into line with it. The
 * label and the threshold are read straight from their fields. When the service refuses the entry,
 * refuserSaisie picks the field that carries the message.
 */
#include "ui/fidelite/dialogue_palier.h"

#include "ui/fidelite/affichage_palier.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "fidelite/types_recompense.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QLatin1String typePourcentage("reduction_pourcentage");
constexpr QLatin1String typeFixe("reduction_fixe");
constexpr QLatin1String typeProduit("produit_offert");
// Used only to choose the field that shows a refusal; the form itself lets a longer label through.
constexpr qsizetype libelleMax = 150;

} // namespace

// Members are initialised in the order the class declares them. _valeur has to come before
// _pourcentage and _montant, because _champValeur already copies it into each field it creates. A
// new tier starts as an active percentage with no value.
DialoguePalier::DialoguePalier(const std::optional<PalierFideliteLocal> &palier, const Monnaie &monnaie,
                               std::vector<ProduitLocal> produits, QWidget *parent)
    : DialogueSaisie(QStringLiteral("dialoguePalier"),
                     palier ? QStringLiteral("Modifier le palier") : QStringLiteral("Nouveau palier"), parent)
    , _produits(std::move(produits))
    , _type(palier ? palier->typeRecompense() : QString(typePourcentage))
    , _valeur(palier ? affichage_palier::valeurInitiale(*palier, monnaie) : QString())
    , _produit(palier ? palier->produitOffertUuid() : std::nullopt)
    , _actif(!palier || palier->statut() == texteDe(PalierFideliteLocalStatut::ac))
    , _libelle(new ChampTexte(QStringLiteral("Libellé *")))
    , _seuil(new ChampTexte(QStringLiteral("Seuil de points *")))
    , _types(new QComboBox)
    , _pourcentage(_champValeur(QStringLiteral("pourcentage"), QStringLiteral("Pourcentage")))
    , _montant(
          _champValeur(QStringLiteral("montant"), QStringLiteral("Montant (") + monnaie.symbole() + QLatin1Char(')')))
    , _produitsOfferts(new QComboBox)
{
    _libelle->setObjectName(QStringLiteral("libelle"));
    _libelle->champ()->setText(palier ? palier->libelle() : QString());
    _seuil->setObjectName(QStringLiteral("seuil"));
    _seuil->champ()->setInputMethodHints(Qt::ImhDigitsOnly);
    _seuil->champ()->setText(palier ? QString::number(palier->seuilPoints()) : QString());
    ajouter(_libelle);
    ajouter(_seuil);

    for (const TypeRecompense &type : typesRecompense())
        _types->addItem(type.libelle, type.code);
    // activated fires only when the user picks an entry, not on setCurrentIndex, so _redessiner
    // can set the list without coming back here.
    connect(_types, &QComboBox::activated, this, [this](int index) {
        _type = _types->itemData(index).toString();
        _redessiner();
    });
    ajouter(_liste(QStringLiteral("recompense"), QStringLiteral("Récompense"), _types));
    ajouter(_pourcentage);
    ajouter(_montant);

    _produitsOfferts->addItem(QStringLiteral("Aucun"));
    for (const ProduitLocal &produit : _produits)
        _produitsOfferts->addItem(produit.libelle(), produit.uuid());
    connect(_produitsOfferts, &QComboBox::activated, this, [this](int index) {
        const QVariant uuid = _produitsOfferts->itemData(index);
        // The "Aucun" entry was added without data, so its invalid variant is what means no
        // product.
        _produit = uuid.isValid() ? std::optional(uuid.toString()) : std::nullopt;
        _redessiner();
    });
    _ligneProduit = _liste(QStringLiteral("produitOffert"), QStringLiteral("Produit offert"), _produitsOfferts);
    ajouter(_ligneProduit);

    // A new tier gets no switch: _bascule stays null, which _redessiner tests, and actif() stays
    // true.
    if (palier) {
        auto *ligne = new LigneCompte(QPixmap(), QStringLiteral("Palier actif"));
        ligne->setObjectName(QStringLiteral("ligneActif"));
        ligne->icone()->hide();
        _bascule = new Interrupteur;
        _bascule->setObjectName(QStringLiteral("actif"));
        ligne->ajouterFin(_bascule);
        // Shared by the switch and the row around it, so a click on either flips the state. _actif
        // is the reference and the switch is set from it.
        const auto basculer = [this] {
            _actif = !_actif;
            _redessiner();
        };
        connect(_bascule, &Interrupteur::clicked, this, basculer);
        connect(ligne, &LigneCompte::clicked, this, basculer);
        ajouter(ligne);
    }
    _redessiner();
    _libelle->champ()->setFocus();
}

QString DialoguePalier::libelle() const
{
    return _libelle->texte();
}

QString DialoguePalier::seuil() const
{
    return _seuil->texte();
}

void DialoguePalier::refuserSaisie(const PalierSaisie &saisie, const QString &message)
{
    // The first test that fails takes the message, so the order matters: with a good label, a
    // threshold of 0 and an unreadable percentage, only the threshold is marked. The label is
    // trimmed before it is measured; 150 characters pass and 151 do not.
    const QString libelle = saisie.libelle.trimmed();
    if (libelle.isEmpty() || libelle.size() > libelleMax)
        refuser(_libelle, message);
    else if (saisie.seuilPoints < 1)
        refuser(_seuil, message);
    else if (_type == typePourcentage)
        refuser(_pourcentage, message);
    else if (_type == typeFixe)
        refuser(_montant, message);
}

QWidget *DialoguePalier::_liste(const QString &nom, const QString &libelle, QComboBox *liste)
{
    auto *bloc = new QWidget;
    bloc->setObjectName(nom);
    auto *etiquette = new QLabel(libelle);
    etiquette->setObjectName(QStringLiteral("etiquetteChamp"));
    etiquette->setTextFormat(Qt::PlainText);
    // The buddy link lets a shortcut in the label move the focus to the list, and the accessible
    // name gives screen readers the same words.
    etiquette->setBuddy(liste);
    liste->setAccessibleName(libelle);
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(6);
    disposition->addWidget(etiquette);
    disposition->addWidget(liste);
    return bloc;
}

// Both value fields are made here and share _valeur, which is why a number typed as a percentage
// is still there after a change to a fixed amount. The handler uses both field pointers, which is
// possible because it runs only on typing, once the constructor has set them.
ChampTexte *DialoguePalier::_champValeur(const QString &nom, const QString &libelle)
{
    auto *champ = new ChampTexte(libelle);
    champ->setObjectName(nom);
    champ->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    champ->champ()->setText(_valeur);
    connect(champ->champ(), &QLineEdit::textEdited, this, [this](const QString &texte) {
        _valeur = texte;
        for (ChampTexte *autre : {_pourcentage, _montant}) {
            const QSignalBlocker silence(autre->champ());
            autre->champ()->setText(texte);
        }
    });
    return champ;
}

// Goes one way, from the members to the widgets. The percentage, the amount and the product row
// each belong to one type, so at most one of them shows; any other type hides all three.
void DialoguePalier::_redessiner()
{
    // A type unknown here shows none, as it is what would be sent.
    _types->setCurrentIndex(_types->findData(_type));
    _pourcentage->setVisible(_type == typePourcentage);
    _montant->setVisible(_type == typeFixe);
    _ligneProduit->setVisible(_type == typeProduit);
    _produitsOfferts->setCurrentIndex(_produit ? std::max(0, _produitsOfferts->findData(*_produit)) : 0);
    if (_bascule)
        _bascule->setChecked(_actif);
}
