/*
 * Edits the component lines of one product in memory and passes them to the dishes service when
 * the user saves. charger() fills the product, its lines and an index of products by uuid, then
 * construireCorps() draws the body from those fields. Adding or removing a line and starting a
 * save change the fields first, then call reconstruire(). Typing a quantity takes a shorter path:
 * _majCout() refreshes the cost label alone. Emptying goes straight to the service after a
 * confirmation, whatever the unsaved lines hold.
 */
#include "ui/plats/composition_page.h"

#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "domain/quantite.h"
#include "resto/cout_composition.h"
#include "resto/plats_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/confirmer_executer.h"
#include "ui/commun/executer.h"
#include "ui/plats/plats_de.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/stocks/formulaire_achat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString menu = QStringLiteral("Menu");

// The text takes the spare width and pushes the value to the right. valeur is named here, so
// callers can create it unnamed, and the row becomes its parent.
QWidget *rangee(const QString &nom, const QString &libelle, QLabel *valeur)
{
    auto *ligne = new QWidget;
    auto *disposition = new QHBoxLayout(ligne);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(texteSimple(QStringLiteral("libelle") + nom, Role::texte, libelle), 1);
    valeur->setObjectName(nom);
    valeur->setWordWrap(false);
    disposition->addWidget(valeur);
    return ligne;
}

} // namespace

CompositionPage::CompositionPage(SessionController &session, QString produitUuid, QWidget *parent)
    : PageChargee(QStringLiteral("Composition"), parent)
    , _session(session)
    , _produitUuid(std::move(produitUuid))
{
    setObjectName(QStringLiteral("composition"));
}

QCoro::Task<> CompositionPage::charger()
{
    AppDatabase &db = *_session.db();
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    // All the selected products are indexed, not just the components, because _ajouter() starts
    // its exclusions from these keys.
    for (ProduitLocal &produit : db.selectionner(db.produitsLocaux()))
        _produits.insert(produit.uuid(), std::move(produit));
    const auto detail = platsDe(_session).detail(_produitUuid);
    // With no detail _produit stays empty, which construireCorps() shows as a missing product; the
    // header buttons below are not created, so _boutonVider stays null.
    if (!detail)
        co_return;
    _produit = detail->produit;
    // Stored quantities are whole thousandths, so 1500 stands for 1.5; lines hold text because the
    // user edits them, and _coutEstime() and _enregistrer() parse it back.
    for (const CompositionLocale &ligne : detail->lignes)
        _lignes.push_back({ligne.enfantUuid(), Quantite::formater(ligne.quantiteMilli())});
    definirTitre(_produit->libelle());

    QToolButton *modifier = PageTitree::boutonIcone(icones::Forme::stylo, QStringLiteral("modifierProduit"),
                                                    QStringLiteral("Modifier le produit (prix de vente...)"));
    connect(modifier, &QToolButton::clicked, this, [this] {
        NavigationGlobale::empiler(pageOuverte(PageOuverte::ficheProduit, _session, _produitUuid));
    });
    page()->ajouterAction(modifier);
    _boutonVider = PageTitree::boutonIcone(icones::Forme::supprimer, QStringLiteral("vider"), QStringLiteral("Vider"));
    connect(_boutonVider, &QToolButton::clicked, this, [this] { lancerAction(this, [this] { return _vider(); }); });
    page()->ajouterAction(_boutonVider);
    co_return;
}

QWidget *CompositionPage::construireCorps()
{
    if (!_produit)
        return ecranVide(QStringLiteral("Produit introuvable."));
    // This must stay below the test on _produit, since the button exists only when a product was
    // found. Each rebuild sets it again, so it disappears with the last line.
    _boutonVider->setVisible(!_lignes.empty());

    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(12);
    // The cost card is built before the lines because it points _cout at the new label, which the
    // quantity fields then update as they change.
    disposition->addWidget(_carteCout());

    const bool estMenu = _produit->typeProduit() == menu;
    disposition->addWidget(formulaire_achat::gras(
        QStringLiteral("titreComposants"),
        estMenu ? QStringLiteral("Plats et articles du menu") : QStringLiteral("Composants (ingrédients)")));
    if (_lignes.empty())
        disposition->addWidget(texteSimple(QStringLiteral("aucunComposant"), Role::secondaire,
                                           QStringLiteral("Aucun composant.")));
    for (std::size_t i = 0; i < _lignes.size(); ++i)
        disposition->addWidget(_carteLigne(i));

    QPushButton *ajouter = formulaire_achat::boutonAjouter();
    connect(ajouter, &QPushButton::clicked, this, &CompositionPage::_ajouter);
    disposition->addWidget(ajouter, 0, Qt::AlignLeft);

    QPushButton *enregistrer = boutonRole(
        QStringLiteral("enregistrer"),
        _enregistrement ? QStringLiteral("Enregistrement...") : QStringLiteral("Enregistrer la composition"),
        Role::primaire);
    enregistrer->setEnabled(!_enregistrement && !_lignes.empty());
    connect(enregistrer, &QPushButton::clicked, this, &CompositionPage::_enregistrer);
    disposition->addWidget(enregistrer);
    disposition->addStretch(1);
    return corps;
}

QWidget *CompositionPage::_carteCout()
{
    auto *carte = new QWidget;
    carte->setObjectName(QStringLiteral("carteCout"));
    donnerRole(carte, Role::carte);
    auto *disposition = new QVBoxLayout(carte);
    _cout = formulaire_achat::gras(QString(), QString());
    disposition->addWidget(rangee(QStringLiteral("cout"), QStringLiteral("Coût de revient (achat)"), _cout));
    disposition->addWidget(rangee(QStringLiteral("prixVente"), QStringLiteral("Prix de vente"),
                                  formulaire_achat::gras(QString(), _monnaie.formater(_produit->prixVenteMineur()))));
    _majCout();
    return carte;
}

QWidget *CompositionPage::_carteLigne(std::size_t index)
{
    // A reference, so that the field below is bound to the line's own text. Resizing _lignes can
    // move its elements, hence the reconstruire() after an addition or a removal.
    Ligne &ligne = _lignes[index];
    auto *carte = new QWidget;
    carte->setObjectName(QStringLiteral("ligne"));
    carte->setProperty("uuid", ligne.composantUuid);
    donnerRole(carte, Role::carte);
    auto *disposition = new QHBoxLayout(carte);
    auto *textes = new QVBoxLayout;
    textes->addWidget(texteSimple(QStringLiteral("libelle"), Role::texte, _libelle(ligne.composantUuid)));
    auto *saisie = new QHBoxLayout;
    ChampTexte *quantite = ChampTexte::lie(QStringLiteral("quantite"), QStringLiteral("Quantité"), ligne.quantite);
    quantite->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(quantite->champ(), &QLineEdit::textChanged, this, &CompositionPage::_majCout);
    saisie->addWidget(quantite, 1);
    const auto produit = _produits.constFind(ligne.composantUuid);
    if (produit != _produits.cend() && produit->unite())
        saisie->addWidget(texteSimple(QStringLiteral("unite"), Role::secondaire, *produit->unite()), 0, Qt::AlignBottom);
    textes->addLayout(saisie);
    disposition->addLayout(textes, 1);

    auto *retirer = formulaire_achat::petitBouton(QStringLiteral("retirer"), icones::Forme::supprimer,
                                                  QStringLiteral("Retirer"), QColor(couleurs::rouge));
    // The uuid is copied into the lambda: a reference to the line would not survive the erase_if()
    // that removes it.
    connect(retirer, &QToolButton::clicked, this, [this, uuid = ligne.composantUuid] {
        std::erase_if(_lignes, [&](const Ligne &l) { return l.composantUuid == uuid; });
        reconstruire();
    });
    disposition->addWidget(retirer, 0, Qt::AlignTop);
    return carte;
}

QString CompositionPage::_libelle(const QString &produitUuid) const
{
    const auto produit = _produits.constFind(produitUuid);
    return produit == _produits.cend() ? QStringLiteral("Produit supprimé") : produit->libelle();
}

// Gives coutComposition() one pair per line, quantity then purchase price. A quantity that cannot
// be parsed or a product missing from the index counts as 0, so an unfinished line does not block
// the estimate: 2000 thousandths at price 150 beside an empty field at price 300 gives (2000, 150)
// and (0, 300).
qint64 CompositionPage::_coutEstime() const
{
    std::vector<std::pair<qint64, qint64>> achats;
    for (const Ligne &ligne : _lignes) {
        const auto produit = _produits.constFind(ligne.composantUuid);
        achats.emplace_back(Quantite::analyser(ligne.quantite).value_or(0),
                            produit == _produits.cend() ? 0 : produit->prixAchatMineur());
    }
    return coutComposition(achats);
}

// setText() runs after the whole total is computed, so a calculation that throws leaves the
// previous amount on the label.
void CompositionPage::_majCout()
{
    // A quantity too large to count is still being typed: the figure waits.
    reussir(this, [this] { _cout->setText(_monnaie.formater(_coutEstime())); });
}

// The picker takes the products to leave out, so the set is built backwards: all indexed products,
// minus those the service allows, plus those already used. With A, B, C and D indexed, B and C
// allowed and C already used, the exclusions are A, C and D, which leaves B.
void CompositionPage::_ajouter()
{
    QSet<QString> exclus(_produits.keyBegin(), _produits.keyEnd());
    for (const ProduitLocal &possible : platsDe(_session).composantsPossibles(*_produit))
        exclus.remove(possible.uuid());
    for (const Ligne &ligne : _lignes)
        exclus.insert(ligne.composantUuid);
    const QString titre =
        _produit->typeProduit() == menu ? QStringLiteral("Ajouter un article") : QStringLiteral("Ajouter un composant");
    auto *choix = new ChoisirProduitPage(_session, titre, exclus);
    connect(choix, &ChoisirProduitPage::produitChoisi, this, [this](const QString &uuid) {
        if (!estAffichee(QPointer<QWidget>(this)))
            return;
        // exclus was fixed when the picker opened, so a repeated choice is caught here. Removal
        // and the marking of a refused quantity both go by uuid and would hit every line sharing
        // it.
        if (std::any_of(_lignes.begin(), _lignes.end(), [&](const Ligne &l) { return l.composantUuid == uuid; }))
            return;
        // A product added to the tables since charger() is not in the index; without this its card
        // would read "Produit supprimé" and its price would count as 0.
        if (!_produits.contains(uuid))
            if (auto produit = _session.db()->produitsLocaux().trouver(uuid))
                _produits.insert(uuid, std::move(*produit));
        _lignes.push_back({uuid, QStringLiteral("1")});
        reconstruire();
    });
    NavigationGlobale::empiler(choix);
}

// Checks the lines in order and stops at the first bad quantity, so nothing is sent unless the
// whole list is valid. Text that the estimate counts as 0 is refused here, as are zero and
// negative amounts.
void CompositionPage::_enregistrer()
{
    // Clears the mark of an earlier refusal.
    premierRefus(this, {});
    std::vector<LigneComposition> lignes;
    for (const Ligne &ligne : _lignes) {
        const auto quantite = Quantite::analyser(ligne.quantite);
        if (!quantite || *quantite <= 0) {
            const auto produit = _produits.constFind(ligne.composantUuid);
            const QString message = QStringLiteral("Quantité invalide pour %1.")
                                        .arg(produit == _produits.cend() ? QStringLiteral("un composant")
                                                                         : produit->libelle());
            for (QWidget *carte : findChildren<QWidget *>(QStringLiteral("ligne"))) {
                // The property set by _carteLigne() ties the card to its line, so the message
                // lands on the field at fault.
                if (carte->property("uuid") == ligne.composantUuid)
                    carte->findChild<ChampTexte *>(QStringLiteral("quantite"))->refuser(message);
            }
            return;
        }
        lignes.push_back({ligne.composantUuid, *quantite});
    }
    // Set before the rebuild, because construireCorps() reads it to disable the button and change
    // its text.
    _enregistrement = true;
    reconstruire();
    const bool fait = executer(this, _session, [&] { platsDe(_session).enregistrer(_produitUuid, lignes); },
                               QStringLiteral("Composition enregistrée (coût de revient recalculé)."));
    // Cleared before the failure branch rebuilds the page, otherwise the save button would stay
    // disabled; the typed lines are still in _lignes for another try.
    _enregistrement = false;
    if (fait)
        fermerPage(this);
    else
        reconstruire();
}

QCoro::Task<> CompositionPage::_vider()
{
    // The page may be destroyed while the confirmation waits; the QPointer then turns null, and
    // the test after the wait keeps fermerPage() from using it.
    const QPointer<QWidget> moi(this);
    const bool fait = co_await confirmerPuisExecuter(
        this, _session, QStringLiteral("Vider la composition ?"), QStringLiteral("Tous les composants seront retirés."),
        [this] { platsDe(_session).vider(_produitUuid); }, QStringLiteral("Composition vidée."),
        QStringLiteral("Vider"));
    if (fait && estAffichee(moi))
        fermerPage(this);
}
