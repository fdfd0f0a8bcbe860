/*
 * Lets the user pick one product and announces its uuid. The watched query feeds the model, the
 * search text filters it, and _montrer then chooses between the list and the empty message. Typed
 * and scanned text take the same path, through the search field's textChanged, and a click or
 * Enter ends in _choisir.
 */
#include "ui/listes/choisir_produit_page.h"

#include "data/app_database.h"
#include "ui/commun/fermer_page.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/commun/scanner_page.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "ui/listes/delegue_ligne.h"
#include "ui/listes/liste_produits.h"
#include "ui/listes/produits_a_choisir.h"
#include "data/requete_surveillee.h"
#include "session/session_controller.h"

#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

ChoisirProduitPage::ChoisirProduitPage(SessionController &session, const QString &titre, QSet<QString> exclus,
                                       QWidget *parent)
    : QWidget(parent)
    , _modele(new ProduitsAChoisir(std::move(exclus), this))
    , _recherche(new QLineEdit)
    , _vue(new QListView)
    , _vide(ecranVide(QStringLiteral("Aucun produit.")))
{
    setObjectName(QStringLiteral("choisirProduit"));
    auto *page = new PageTitree(titre, this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);

    _recherche->setObjectName(QStringLiteral("recherche"));
    _recherche->setPlaceholderText(QStringLiteral("Libellé ou code-barres"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    QAction *scanner = _recherche->addAction(icones::icone(icones::Forme::scanner, QColor(couleurs::marine)),
                                             QLineEdit::TrailingPosition);
    scanner->setObjectName(QStringLiteral("scanner"));
    scanner->setToolTip(QStringLiteral("Scanner"));
    connect(scanner, &QAction::triggered, this, &ChoisirProduitPage::_scanner);
    connect(_recherche, &QLineEdit::textChanged, this, [this](const QString &texte) {
        _modele->filtrer(texte);
        _montrer();
    });

    // Enter picks the one product a search lists, as a scanned code does at the till.
    connect(_recherche, &QLineEdit::returnPressed, this, [this] {
        // With zero or several products listed Enter does nothing, so it never picks one the user
        // did not single out.
        if (_modele->rowCount() == 1)
            _choisir(_modele->index(0));
    });

    DelegueLigne::equiper(_vue, _modele);
    connect(_vue, &QListView::clicked, this, &ChoisirProduitPage::_choisir);

    // The list fills the height left, and scrolls on its own.
    page->contenu()->setAlignment(Qt::Alignment());
    page->contenu()->addWidget(_recherche);
    // The list and the empty message have the same stretch, and _montrer shows only one of them,
    // so whichever is visible takes the remaining height.
    page->contenu()->addWidget(_vue, 1);
    page->contenu()->addWidget(_vide, 1);

    if (AppDatabase *db = session.db()) {
        const auto &produits = db->produitsLocaux();
        // The member keeps the query alive as long as the page. Its callback replaces the model's
        // products and then refreshes the view, since a change in the table can empty or fill the
        // list without any typing.
        _surveillance = db->surveiller(produits,
                                       {.condition = produits.statut().egal(texteDe(ProduitLocalStatut::ac)),
                                        .ordre = {produits.libelle().croissant()}},
                                       [this](const std::vector<ProduitLocal> &lignes) {
                                           _modele->definirProduits(lignes);
                                           _montrer();
                                       });
    }
    // Sets the first display even when there is no database and so no query to call back.
    _montrer();
}

// Defined here, where RequeteSurveillee is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
ChoisirProduitPage::~ChoisirProduitPage() = default;

void ChoisirProduitPage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // Puts the cursor in the search field each time the page is shown, including on the return
    // from the scanner.
    _recherche->setFocus(Qt::OtherFocusReason);
}

void ChoisirProduitPage::_choisir(const QModelIndex &index)
{
    // The uuid is announced before the page closes, while the index and its model are still there
    // to be read.
    Q_EMIT produitChoisi(index.data(ListeProduits::uuidRole).toString());
    fermerPage(this);
}

// Must follow each change of the model's rows, as nothing else switches the two widgets.
void ChoisirProduitPage::_montrer()
{
    const bool vide = _modele->rowCount() == 0;
    _vue->setVisible(!vide);
    _vide->setVisible(vide);
}

void ChoisirProduitPage::_scanner()
{
    auto *page = new ScannerPage;
    // The code searches like a typed one; the choice stays the user's.
    connect(page, &ScannerPage::codeLu, _recherche, &QLineEdit::setText);
    NavigationGlobale::empiler(page);
}
