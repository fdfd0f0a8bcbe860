/*
 * Shows the searchable product list and opens the form for a clicked product or a new one. The
 * search field and the switch for inactive products both lead to _filtrer, which passes their
 * current state to the model. The model takes care of the rows, so this page holds no product data
 * itself.
 */
#include "ui/produits/produits_page.h"

#include "data/app_database.h"
#include "socle/widgets/navigation_globale.h"
#include "ui/produits/produit_form_page.h"
#include "ui/commun/interrupteur.h"
#include "socle/widgets/icones.h"
#include "ui/listes/liste_produits.h"
#include "domain/monnaie_de_base.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

ProduitsPage::ProduitsPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("produits"), QStringLiteral("Produits"),
                QStringLiteral("Aucun produit.\nCliquez sur + pour en ajouter."), parent)
    , _recherche(new QLineEdit)
    , _inactifs(new Interrupteur)
{
    _recherche->setObjectName(QStringLiteral("recherche"));
    _recherche->setPlaceholderText(QStringLiteral("Rechercher un produit ou un code-barres"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    connect(_recherche, &QLineEdit::textChanged, this, [this] { _filtrer(); });

    _inactifs->setObjectName(QStringLiteral("inactifs"));
    connect(_inactifs, &Interrupteur::clicked, this, [this] {
        // Toggled before filtering, because _filtrer reads the state from the switch.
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
    ajouterAuDessus(_recherche);
    ajouterAuDessus(bascule);

    // Without a database there is no model, which is why _filtrer tests the pointer.
    if (AppDatabase *db = session.db()) {
        _modele = new ListeProduits(*db, this);
        _modele->definirMonnaie(monnaieDeBase(*db, db->societesLocales(), db->devisesLocales()));
    }
    // Both handlers keep a reference to the session, so it must outlive this page. The clicked row
    // is passed on by its uuid, and the form reads the product afresh from the database.
    listerVue(_modele, [&session](const QModelIndex &index) {
        NavigationGlobale::empiler(new ProduitFormPage(session, index.data(ListeProduits::uuidRole).toString(),
                                                       QStringLiteral("Simple")));
    });
    // No uuid is what puts the form in creation mode.
    definirAjout(icones::Forme::ajout, QStringLiteral("Nouveau produit"), [&session] {
        NavigationGlobale::empiler(new ProduitFormPage(session, std::nullopt, QStringLiteral("Simple")));
    });
    montrerSansCharger();
}

ProduitsPage::~ProduitsPage() = default;

void ProduitsPage::_filtrer()
{
    if (_modele)
        _modele->filtrer(_recherche->text(), _inactifs->isChecked());
}
