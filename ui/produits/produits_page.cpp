#include "ui/produits/produits_page.h"

#include "data/app_database.h"
#include "src/widgets/navigation_globale.h"
#include "ui/produits/produit_form_page.h"
#include "ui/referentiels/bouton_flottant.h"
#include "ui/compte/interrupteur.h"
#include "ui/produits/delegue_produit.h"
#include "src/widgets/ecran_vide.h"
#include "ui/gestion/avec_attente.h"
#include "src/widgets/icones.h"
#include "ui/produits/liste_produits.h"
#include "domain/monnaie_de_base.h"
#include "src/theme/orvantis_theme.h"
#include "src/widgets/page_titree.h"
#include "session/session_controller.h"
#include "src/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

ProduitsPage::ProduitsPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _vue(new QListView(this))
    , _recherche(new QLineEdit)
    , _inactifs(new Interrupteur)
{
    setObjectName(QStringLiteral("produits"));
    auto *page = new PageTitree(QStringLiteral("Produits"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);

    _recherche->setObjectName(QStringLiteral("recherche"));
    _recherche->setPlaceholderText(QStringLiteral("Rechercher un produit ou un code-barres"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    connect(_recherche, &QLineEdit::textChanged, this, [this] { _filtrer(); });

    _inactifs->setObjectName(QStringLiteral("inactifs"));
    connect(_inactifs, &Interrupteur::clicked, this, [this] {
        _inactifs->setChecked(!_inactifs->isChecked());
        _filtrer();
    });
    auto *bascule = new QWidget;
    auto *rangee = new QHBoxLayout(bascule);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->addWidget(texteSimple(QStringLiteral("libelleInactifs"), Role::texte,
                                  QStringLiteral("Afficher les produits désactivés")),
                      1);
    rangee->addWidget(_inactifs);

    if (AppDatabase *db = session.db()) {
        _modele = new ListeProduits(*db, this);
        _modele->definirMonnaie(monnaieDeBase(*db, db->societesLocales(), db->devisesLocales()));
        // Rows come and go one by one: only the empty text needs a rebuild.
        connect(_modele, &QAbstractItemModel::rowsInserted, this, [this] { _montrerVide(); });
        connect(_modele, &QAbstractItemModel::rowsRemoved, this, [this] { _montrerVide(); });
        connect(_modele, &QAbstractItemModel::modelReset, this, [this] { _montrerVide(); });
    }
    DelegueProduit::equiper(_vue, _modele);

    // The list fills the height left, and scrolls on its own.
    page->contenu()->setAlignment(Qt::Alignment());
    page->contenu()->addWidget(_recherche);
    page->contenu()->addWidget(bascule);
    _liste = new AvecAttente(session, [this](const QSet<QString> &enAttente) { return _construire(enAttente); });
    page->contenu()->addWidget(_liste, 1);

    auto *ajout = new BoutonFlottant(icones::Forme::ajout, QStringLiteral("Nouveau produit"), this);
    ajout->setObjectName(QStringLiteral("nouveau"));
    connect(ajout, &QToolButton::clicked, this, [&session] {
        NavigationGlobale::empiler(new ProduitFormPage(session, std::nullopt, QStringLiteral("Simple")));
    });
    connect(_vue, &QListView::clicked, this, [&session](const QModelIndex &index) {
        NavigationGlobale::empiler(new ProduitFormPage(session, index.data(ListeProduits::uuidRole).toString(),
                                                       QStringLiteral("Simple")));
    });
}

ProduitsPage::~ProduitsPage() = default;

QWidget *ProduitsPage::_construire(const QSet<QString> &enAttente)
{
    _vide = _estVide();
    if (_modele)
        _modele->definirEnAttente(enAttente);
    if (_vide) {
        _vue->setParent(this);
        _vue->hide();
        return ecranVide(QStringLiteral("Aucun produit.\nCliquez sur + pour en ajouter."));
    }
    auto *cadre = new QWidget;
    auto *disposition = new QVBoxLayout(cadre);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_vue);
    _vue->show();
    return cadre;
}

bool ProduitsPage::_estVide() const
{
    return !_modele || _modele->rowCount() == 0;
}

void ProduitsPage::_montrerVide()
{
    if (_vide != _estVide())
        _liste->reconstruire();
}

void ProduitsPage::_filtrer()
{
    if (_modele)
        _modele->filtrer(_recherche->text(), _inactifs->isChecked());
}
