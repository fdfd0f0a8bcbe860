/*
 * Builds the dialog that creates or edits one product category and lets its caller read back what
 * was entered. The constructor fills the fields from the category, if there is one, and the
 * getters read the widgets when called. Family and active state also keep their starting value,
 * which is the answer while no family has been picked or when the form has no switch.
 */
#include "ui/categories/formulaire_categorie.h"

#include "socle/widgets/champ_texte.h"
#include "ui/commun/interrupteur.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/texte_simple.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Without a categorie the texts start empty, no family is set and the active state is true. With
// one, active means its status is exactly ac.
FormulaireCategorie::FormulaireCategorie(const std::optional<CategorieLocale> &categorie,
                                         const std::vector<FamilleLocale> &famillesActives, QWidget *parent)
    : DialogueSaisie(QStringLiteral("formulaireCategorie"),
                     categorie ? QStringLiteral("Modifier la catégorie") : QStringLiteral("Nouvelle catégorie"), parent)
    , _libelle(new ChampTexte(QStringLiteral("Libellé *")))
    , _description(new ChampTexte(QStringLiteral("Description")))
    , _familleInitiale(categorie ? categorie->familleUuid() : std::nullopt)
    , _actifInitial(!categorie || categorie->statut() == texteDe(CategorieLocaleStatut::ac))
{
    _libelle->setObjectName(QStringLiteral("libelle"));
    _libelle->champ()->setText(categorie ? categorie->libelle() : QString());
    _description->setObjectName(QStringLiteral("description"));
    _description->champ()->setText(categorie ? categorie->description().value_or(QString()) : QString());
    ajouter(_libelle);
    ajouter(_description);
    ajouter(_choixFamille(famillesActives));
    if (categorie)
        ajouter(_activite());
    _libelle->champ()->setFocus();
}

QWidget *FormulaireCategorie::_choixFamille(const std::vector<FamilleLocale> &famillesActives)
{
    _famille = new QComboBox;
    _famille->setObjectName(QStringLiteral("famille"));
    _famille->addItem(QStringLiteral("Aucune famille"));
    for (const FamilleLocale &famille : famillesActives)
        _famille->addItem(famille.nom(), famille.uuid());
    const int courante = _familleInitiale ? _famille->findData(*_familleInitiale) : -1;
    // findData gives -1 when the category's family is not in famillesActives; max turns that into
    // 0, so the list shows "Aucune famille" while famille() still returns the original uuid.
    _famille->setCurrentIndex(std::max(courante, 0));
    // activated fires on a user's pick, not on the setCurrentIndex above. Picking the entry
    // already shown counts too, which lets a user clear a family the list does not offer.
    connect(_famille, &QComboBox::activated, this, [this] { _familleChoisie = true; });

    auto *bloc = new QWidget;
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(6);
    QLabel *etiquette = texteSimple(QStringLiteral("etiquetteChamp"), Role::texte, QStringLiteral("Famille"));
    etiquette->setBuddy(_famille);
    disposition->addWidget(etiquette);
    disposition->addWidget(_famille);
    return bloc;
}

QWidget *FormulaireCategorie::_activite()
{
    _actif = new Interrupteur;
    _actif->setObjectName(QStringLiteral("actif"));
    _actif->setChecked(_actifInitial);
    connect(_actif, &Interrupteur::clicked, this, [this] { _actif->setChecked(!_actif->isChecked()); });

    auto *rangee = new QWidget;
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(texteSimple(QStringLiteral("etiquetteActif"), Role::texte, QStringLiteral("Catégorie active")),
                           1);
    disposition->addWidget(_actif);
    return rangee;
}

QString FormulaireCategorie::libelle() const
{
    return _libelle->texte();
}

QString FormulaireCategorie::description() const
{
    return _description->texte();
}

std::optional<QString> FormulaireCategorie::famille() const
{
    if (!_familleChoisie)
        return _familleInitiale;
    const QVariant choisie = _famille->currentData();
    // "Aucune famille" was added without data, so its currentData is invalid and becomes nullopt.
    return choisie.isValid() ? std::optional(choisie.toString()) : std::nullopt;
}

bool FormulaireCategorie::actif() const
{
    // _actif stays null for a new category, which gets no switch; the result is then true.
    return _actif ? _actif->isChecked() : _actifInitial;
}
