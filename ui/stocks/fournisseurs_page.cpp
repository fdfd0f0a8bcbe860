/*
 * Lists the suppliers under a search field and a switch for the deactivated ones. Either control
 * calls _filtrer, which gives the model both states together, so changing one keeps the other. A
 * row opens the form with the uuid held by the model, and the add button opens an empty form.
 */
#include "ui/stocks/fournisseurs_page.h"

#include "data/app_database.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/interrupteur.h"
#include "ui/stocks/fournisseur_form_page.h"
#include "ui/stocks/modele_fournisseurs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

FournisseursPage::FournisseursPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("fournisseurs"), QStringLiteral("Fournisseurs"),
                QStringLiteral("Aucun fournisseur.\nCliquez sur + pour en ajouter."), parent)
    , _recherche(new QLineEdit)
    , _desactives(new Interrupteur)
{
    _recherche->setObjectName(QStringLiteral("recherche"));
    _recherche->setPlaceholderText(QStringLiteral("Nom, code, contact, e-mail"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    connect(_recherche, &QLineEdit::textChanged, this, [this] { _filtrer(); });

    _desactives->setObjectName(QStringLiteral("desactives"));
    // The handler flips the switch itself, and does so before filtering, because _filtrer reads
    // the switch's state.
    connect(_desactives, &Interrupteur::clicked, this, [this] {
        _desactives->setChecked(!_desactives->isChecked());
        _filtrer();
    });
    auto *bascule = new QWidget;
    auto *rangee = new QHBoxLayout(bascule);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->addWidget(texteSimple(QStringLiteral("libelleDesactives"), Role::texte,
                                  QStringLiteral("Afficher les fournisseurs désactivés")),
                      1);
    rangee->addWidget(_desactives);
    ajouterAuDessus(_recherche);
    ajouterAuDessus(bascule);

    // Without a database _modele stays null, and _filtrer then does nothing.
    if (AppDatabase *db = session.db())
        _modele = new ModeleFournisseurs(*db, this);
    listerVue(_modele, [&session](const QModelIndex &index) {
        NavigationGlobale::empiler(new FournisseurFormPage(session, index.data(ModeleFournisseurs::uuidRole).toString()));
    });
    definirAjout(icones::Forme::ajout, QStringLiteral("Nouveau fournisseur"),
                 [&session] { NavigationGlobale::empiler(new FournisseurFormPage(session)); });
    // The rows come from the model, so the page has no load of its own to wait for.
    montrerSansCharger();
}

FournisseursPage::~FournisseursPage() = default;

void FournisseursPage::_filtrer()
{
    if (_modele)
        _modele->filtrer(_recherche->text(), _desactives->isChecked());
}
