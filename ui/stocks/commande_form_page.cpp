/*
 * Edits one purchase order in memory and hands it to the stock service to be saved, validated or
 * deleted. charger reads the order, its lines and their products into the fields, and
 * construireCorps then builds the widgets from those fields, so it needs charger to have run. A
 * change to the lines updates _lignes and calls reconstruire, which keeps cards, total and buttons
 * in step with the data. The order's status decides what is offered: editing for a draft, a
 * delivery note for a validated order.
 */
#include "ui/stocks/commande_form_page.h"

#include "data/achats/achats_commandes.h"
#include "data/app_database.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_de_base.h"
#include "domain/quantite.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "stocks/stocks_service.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/menu_document.h"
#include "ui/stocks/bl_form_page.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/stocks/formulaire_achat.h"
#include "ui/commun/icones_achats.h"
#include "ui/commun/executer.h"
#include "ui/commun/supprimer_confirme.h"
#include "ui/commun/pastille_statut.h"
#include "ui/stocks/stocks_de.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using formulaire_achat::gras;
using formulaire_achat::petitBouton;

CommandeFormPage::CommandeFormPage(SessionController &session, std::optional<QString> uuid, QWidget *parent)
    : PageChargee(QStringLiteral("Commande"), parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("commandeForm"));
}

CommandeFormPage::~CommandeFormPage() = default;

QCoro::Task<> CommandeFormPage::charger()
{
    AppDatabase &db = *_session.db();
    const auto &fournisseurs = db.fournisseursLocaux();
    _fournisseurs = db.selectionner(fournisseurs, {.ordre = {fournisseurs.nom().croissant()}});
    if (_uuid) {
        _commande = db.commandesLocales().trouver(*_uuid);
        if (_commande) {
            const auto &details = db.commandeDetailsLocaux();
            for (const CommandeDetailLocal &ligne :
                 db.selectionner(details, {.condition = details.commandeUuid().egal(*_uuid)})) {
                // Stored lines are kept by product beside _lignes, and edits leave them alone: a
                // product removed and then added again gets its stored price back.
                _lignesStockees.insert(ligne.produitUuid(), ligne);
                // Stored quantities are in thousandths and the form counts whole units: 3000
                // becomes 3.
                _lignes.emplace_back(ligne.produitUuid(), ligne.quantiteMilli() / 1000);
            }
        }
    }
    // Only the products the order names: a catalogue may hold many thousands.
    for (const auto &[produit, quantite] : _lignes) {
        // A product that is no longer found is left out of _produits; its line stays, and _carte
        // shows it as deleted.
        if (auto trouve = db.produitsLocaux().trouver(produit))
            _produits.insert(produit, std::move(*trouve));
    }
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    if (_commande) {
        _fournisseurChoisi = _commande->fournisseurUuid();
        _texteCommentaire = _commande->commentaire().value_or(QString());
    }
    // An unknown uuid ends here, without title or actions, and construireCorps shows the message
    // instead of the form.
    if (_uuid && !_commande)
        co_return;
    // An order that has no number yet carries the same title as a new one.
    definirTitre(_commande && _commande->noCommande() ? *_commande->noCommande() : QStringLiteral("Nouvelle commande"));
    if (_commande) {
        // The menu receives a function, not a finished document, so what it builds reflects the
        // fields at the moment of the call.
        auto *menu = new MenuDocument([this] { return document(); });
        menu->setObjectName(QStringLiteral("document"));
        page()->ajouterAction(menu);
        QToolButton *suppression = formulaire_achat::boutonSupprimer();
        connect(suppression, &QToolButton::clicked, this,
                [this] { lancerAction(this, [this] { return _supprimer(); }); });
        page()->ajouterAction(suppression);
    }
    co_return;
}

// A new order has no _commande and counts as editable. When this returns false, _commande is
// therefore set, which _totalAffiche and construireCorps rely on to read it without a check.
bool CommandeFormPage::_modifiable() const
{
    return !_commande || _commande->statut() == AchatsCommandes::encours;
}

qint64 CommandeFormPage::_puTtc(const QString &produitUuid) const
{
    // The stored price comes first, so a later price change on the product does not alter what an
    // already saved line shows.
    if (const auto stockee = _lignesStockees.find(produitUuid); stockee != _lignesStockees.end())
        return stockee->puAchatTtcMineur();
    if (const auto produit = _produits.find(produitUuid); produit != _produits.end())
        return produit->prixAchatMineur();
    // Neither a stored line nor a known product: the line counts for nothing in the total.
    return 0;
}

qint64 CommandeFormPage::_totalAffiche() const
{
    // Past the draft stage the total saved with the order is shown as it is, not worked out again
    // from the lines.
    if (!_modifiable())
        return _commande->totalTtcMineur();
    const QString quoi = QStringLiteral("le total de la commande");
    qint64 total = 0;
    // Quantities here are whole units, prices are in minor units: 2 at 1500 and 3 at 400 take the
    // total from 0 to 3000, then 4200.
    for (const auto &[produit, quantite] : _lignes)
        total = CalculMonnaie::somme(total, CalculMonnaie::produit(_puTtc(produit), quantite, quoi), quoi);
    return total;
}

QWidget *CommandeFormPage::construireCorps()
{
    // This test must stay ahead of the rest: with no order loaded, _modifiable would return true
    // and the form would open as if for a new order.
    if (_uuid && !_commande)
        return ecranVide(QStringLiteral("Commande introuvable."));
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    if (_commande)
        disposition->addWidget(new PastilleStatut(_commande->statut()), 0, Qt::AlignLeft);
    disposition->addWidget(_fournisseur());
    disposition->addWidget(_commentaire());
    disposition->addWidget(_articles());

    auto *total = new QWidget;
    auto *rangee = new QHBoxLayout(total);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->addWidget(texteSimple(QStringLiteral("libelleTotal"), Role::texte, QStringLiteral("Total TTC")), 1);
    rangee->addWidget(gras(QStringLiteral("total"), _monnaie.formater(_totalAffiche())));
    disposition->addWidget(total);

    // A draft gets the save and validate buttons, a validated order the delivery note button, and
    // an order in another status neither.
    if (_modifiable()) {
        formulaire_achat::ajouterBoutonsBrouillon(
            disposition, this, QStringLiteral("Valider la commande"), !_lignes.empty(),
            [this] { return _enregistrer(false).has_value(); }, [this] { _valider(); });
    } else if (_commande->statut() == AchatsCommandes::valide) {
        QPushButton *livraison =
            boutonRole(QStringLiteral("creerBl"), QStringLiteral("Créer le bon de livraison"), Role::primaire);
        livraison->setIcon(icones_achats::icone(icones_achats::Forme::camion, QColor(couleurs::surCouleur)));
        // _commande is set in this branch, since an order without it is editable and takes the
        // branch above. The empty first uuid asks for a new note, filled from this order.
        connect(livraison, &QPushButton::clicked, this, [this] {
            NavigationGlobale::empiler(new BlFormPage(_session, std::nullopt, _commande->uuid()));
        });
        disposition->addWidget(livraison);
    }
    // The form keeps to its height, from the top.
    disposition->addStretch(1);
    return corps;
}

QWidget *CommandeFormPage::_fournisseur()
{
    QComboBox *choix = formulaire_achat::choixFournisseur(_fournisseurs, _fournisseurChoisi);
    // The supplier can be chosen just on a page opened for a new order. It stays open to change
    // there after a first save, because saving fills _enregistree and not _uuid.
    choix->setEnabled(!_uuid);
    return formulaire_achat::bloc(QStringLiteral("libelleFournisseur"), QStringLiteral("Fournisseur *"), choix);
}

QWidget *CommandeFormPage::_commentaire()
{
    QPlainTextEdit *champ = formulaire_achat::champCommentaire(_texteCommentaire);
    // Read-only rather than disabled, so the comment can still be selected and copied.
    champ->setReadOnly(!_modifiable());
    return formulaire_achat::blocCommentaire(champ);
}

QWidget *CommandeFormPage::_articles()
{
    // Stays null when the order is not editable, and the block is then given no add button.
    QPushButton *ajouter = nullptr;
    if (_modifiable()) {
        ajouter = formulaire_achat::boutonAjouter();
        connect(ajouter, &QPushButton::clicked, this, &CommandeFormPage::_ajouter);
    }
    std::vector<QWidget *> cartes;
    for (const auto &[produit, quantite] : _lignes)
        cartes.push_back(_carte(produit, quantite));
    return formulaire_achat::blocArticles(cartes, ajouter, QStringLiteral("Aucun article. Cliquez sur « Ajouter »."));
}

QWidget *CommandeFormPage::_carte(const QString &produitUuid, qint64 quantite)
{
    // The iterator may be read only when connu is true; the label and the stock both have a
    // fallback for a missing product.
    const auto produit = _produits.find(produitUuid);
    const bool connu = produit != _produits.end();
    auto *carte = new QWidget;
    carte->setObjectName(QStringLiteral("article"));
    donnerRole(carte, Role::carte);
    auto *rangee = new QHBoxLayout(carte);
    auto *textes = new QVBoxLayout;
    textes->addWidget(texteSimple(QStringLiteral("libelle"), Role::texte,
                                  connu ? produit->libelle() : QStringLiteral("Produit supprimé")));
    textes->addWidget(texteSimple(QStringLiteral("detail"), Role::petit,
                                  _monnaie.formater(_puTtc(produitUuid)) + QStringLiteral(" TTC l'unité  -  stock ")
                                      + Quantite::formater(connu ? produit->stockMilli() : 0)));
    rangee->addLayout(textes, 1);
    if (_modifiable()) {
        QToolButton *moins =
            petitBouton(QStringLiteral("moins"), icones::Forme::moins, QStringLiteral("Retirer un"), QColor(couleurs::marine));
        // The uuid is captured by value: the parameter refers to an entry of _lignes that a later
        // click may erase, while the button outlives this call.
        connect(moins, &QToolButton::clicked, this, [this, produitUuid] { _changerQuantite(produitUuid, -1); });
        rangee->addWidget(moins);
        rangee->addWidget(gras(QStringLiteral("quantite"), QString::number(quantite)));
        QToolButton *plus =
            petitBouton(QStringLiteral("plus"), icones::Forme::ajout, QStringLiteral("Ajouter un"), QColor(couleurs::marine));
        connect(plus, &QToolButton::clicked, this, [this, produitUuid] { _changerQuantite(produitUuid, 1); });
        rangee->addWidget(plus);
    } else {
        rangee->addWidget(gras(QStringLiteral("quantite"), QStringLiteral("x ") + QString::number(quantite)));
    }
    return carte;
}

void CommandeFormPage::_changerQuantite(const QString &produitUuid, qint64 ecart)
{
    const auto ligne = std::find_if(_lignes.begin(), _lignes.end(),
                                    [&](const auto &paire) { return paire.first == produitUuid; });
    if (ligne == _lignes.end())
        return;
    // The buttons pass -1 or 1, and this test counts on it: 3 goes down to 2, but 1 removes the
    // line instead of leaving it at 0.
    if (ecart < 0 && ligne->second <= 1)
        _lignes.erase(ligne);
    else
        ligne->second += ecart;
    // Comes last because the rebuild may replace the very button whose click is being handled.
    reconstruire();
}

void CommandeFormPage::_ajouter()
{
    // Products already on the order are passed as excluded, since a product has one line at most
    // when added from here.
    QSet<QString> exclus;
    for (const auto &[produit, quantite] : _lignes)
        exclus.insert(produit);
    auto *choix = new ChoisirProduitPage(_session, QStringLiteral("Ajouter un produit"), exclus);
    // With this page as context, the connection ends if the page is destroyed; a choice made while
    // the page is not displayed is dropped.
    connect(choix, &ChoisirProduitPage::produitChoisi, this, [this](const QString &uuid) {
        if (estAffichee(QPointer<QWidget>(this)))
            _ajouterProduit(uuid);
    });
    NavigationGlobale::empiler(choix);
}

void CommandeFormPage::_ajouterProduit(const QString &produitUuid)
{
    // Lines are found by product alone, so a second line for the same product could not be told
    // apart by _changerQuantite. A repeated choice changes nothing, not even the quantity.
    const bool present = std::any_of(_lignes.begin(), _lignes.end(),
                                     [&](const auto &paire) { return paire.first == produitUuid; });
    if (present)
        return;
    // The product must be in _produits before the rebuild, which takes the new card's label, price
    // and stock from there.
    if (auto produit = _session.db()->produitsLocaux().trouver(produitUuid))
        _produits.insert(produitUuid, std::move(*produit));
    _lignes.emplace_back(produitUuid, 1);
    reconstruire();
}

// Stores the fields as they stand. silencieux drops the success message, so that _valider ends
// with its own message alone; the missing supplier is still reported.
std::optional<QString> CommandeFormPage::_enregistrer(bool silencieux)
{
    if (!_fournisseurChoisi) {
        afficherSnack(this, QStringLiteral("Choisissez un fournisseur."), Role::erreur);
        return std::nullopt;
    }
    // A new order saved once is that order at the next save, not a second draft.
    const std::optional<QString> uuid =
        _uuid ? _uuid : (_commande ? std::optional(_commande->uuid()) : _enregistree);
    std::optional<QString> enregistree;
    executer(
        this, _session,
        [&] { enregistree = stocksDe(_session).enregistrerCommande(_texteCommentaire, *_fournisseurChoisi, _lignes, uuid); },
        silencieux ? std::nullopt : std::optional(QStringLiteral("Commande enregistrée.")));
    // A failed save leaves enregistree empty, and the uuid from an earlier save must not be lost
    // with it.
    if (enregistree)
        _enregistree = enregistree;
    return enregistree;
}

void CommandeFormPage::_valider()
{
    // Validation works on the stored order by its uuid, so changes on screen have to be saved
    // first. These are two separate steps: if validation fails, the saved draft remains, the page
    // stays open and the next try reuses it.
    const std::optional<QString> uuid = _enregistrer(true);
    if (!uuid)
        return;
    const bool fait = executer(this, _session, [&] { stocksDe(_session).validerCommande(*uuid); },
                               QStringLiteral("Commande validée."));
    if (fait)
        fermerPage(this);
}

QCoro::Task<> CommandeFormPage::_supprimer()
{
    // Reading _uuid without a check holds because charger adds the delete button just for an order
    // found by that uuid. The action keeps its own copy of it. Nothing is awaited here: the
    // helper's task is returned to the caller.
    return supprimerConfirme(
        this, _session, QStringLiteral("Supprimer cette commande ?"),
        QStringLiteral("Impossible si un bon de livraison y est rattaché."),
        [this, uuid = *_uuid] { stocksDe(_session).supprimerCommande(uuid); }, QStringLiteral("Commande supprimée."));
}

DocumentSimple CommandeFormPage::document() const
{
    AppDatabase &db = *_session.db();
    // An order not loaded from the database has neither number nor date, even after a first save
    // from this page. The total is the one on screen, so paper and form agree.
    ContenuBonCommande contenu{.numero = _commande ? _commande->noCommande() : std::nullopt,
                               .dateCommande = _commande ? _commande->dateCommande() : QString(),
                               .commentaire = _texteCommentaire,
                               .totalTtcMineur = _totalAffiche()};
    // With no supplier chosen, the comparison with the empty optional fails for every entry, and
    // name and contact stay unset.
    const auto fournisseur = std::find_if(_fournisseurs.begin(), _fournisseurs.end(), [this](const FournisseurLocal &f) {
        return f.uuid() == _fournisseurChoisi;
    });
    if (fournisseur != _fournisseurs.end()) {
        contenu.fournisseur = fournisseur->nom();
        contenu.contact = fournisseur->contact();
    }
    for (const auto &[produit, quantite] : _lignes) {
        const auto trouve = _produits.find(produit);
        // A product that is gone gets an empty label here, where its card shows a text instead.
        contenu.lignes.push_back({.libelle = trouve != _produits.end() ? trouve->libelle() : QString(),
                                  .quantite = quantite,
                                  .puTtcMineur = _puTtc(produit)});
    }
    return documentCommande(IdentiteDoc::charger(db), contenu, _monnaie);
}
