#include "produits_page.h"

#include "app_database.h"
#include "navigation_globale.h"
#include "produit_form_page.h"
#include "referentiels/bouton_flottant.h"
#include "compte/interrupteur.h"
#include "delegue_produit.h"
#include "ecran_vide.h"
#include "gestion/avec_attente.h"
#include "icones.h"
#include "liste_produits.h"
#include "monnaie_de_base.h"
#include "orvantis_theme.h"
#include "page_titree.h"
#include "requete_surveillee.h"
#include "session_controller.h"
#include "texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

ProduitsPage::ProduitsPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _modele(new ListeProduits(this))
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

    if (AppDatabase *db = session.db()) {
        _modele->definirMonnaie(monnaieDeBase(*db, db->societesLocales(), db->devisesLocales()));
        _surveillance = db->surveiller(ListeProduits::requete(db->produitsLocaux()), {},
                                       {db->produitsLocaux().nomSql()}, [this](const std::vector<LigneResultat> &lignes) {
                                           _modele->definirLignes(lignes);
                                           _liste->reconstruire();
                                       });
    }
}

ProduitsPage::~ProduitsPage() = default;

QWidget *ProduitsPage::_construire(const QSet<QString> &enAttente)
{
    _modele->definirEnAttente(enAttente);
    if (_modele->rowCount() == 0) {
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

void ProduitsPage::_filtrer()
{
    const bool vide = _modele->rowCount() == 0;
    _modele->filtrer(_recherche->text(), _inactifs->isChecked());
    // The view stays in place while rows remain: only the empty text needs a rebuild.
    if (vide != (_modele->rowCount() == 0))
        _liste->reconstruire();
}
