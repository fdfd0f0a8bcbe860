/*
 * Joins a search field, the customer model and the customer form into one list page. Typing goes
 * to the model's filter, while the add action and opening a row both push a form onto the global
 * navigation, blank for the former and with the row's uuid for the latter.
 */
#include "ui/clients/clients_page.h"

#include "data/app_database.h"
#include "ui/clients/client_form_page.h"
#include "ui/clients/modele_clients.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"

#include <QLineEdit>

ClientsPage::ClientsPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("clients"), QStringLiteral("Clients"), QStringLiteral("Aucun client."), parent)
    , _recherche(new QLineEdit)
{
    _recherche->setObjectName(QStringLiteral("recherche"));
    _recherche->setPlaceholderText(QStringLiteral("Rechercher un client"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    ajouterAuDessus(_recherche);
    // Without an open company there is no model and typing does nothing; _modele is read at each
    // change, so connecting before it is created is fine.
    connect(_recherche, &QLineEdit::textChanged, this, [this](const QString &texte) {
        if (_modele)
            _modele->filtrer(texte);
    });

    definirAjout(icones::Forme::ajoutPersonne, QStringLiteral("Nouveau client"),
                 [&session] { NavigationGlobale::empiler(new ClientFormPage(session)); });
    if (AppDatabase *db = session.db())
        _modele = new ModeleClients(*db, this);
    listerVue(_modele, [&session](const QModelIndex &index) {
        NavigationGlobale::empiler(new ClientFormPage(session, index.data(ModeleClients::uuidRole).toString()));
    });
    montrerSansCharger();
}

ClientsPage::~ClientsPage() = default;
