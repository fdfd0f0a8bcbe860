#include "ui/clients/clients_page.h"

#include "data/app_database.h"
#include "ui/clients/client_form_page.h"
#include "ui/compte/ligne_compte.h"
#include "ui/gestion/avec_attente.h"
#include "src/widgets/navigation_globale.h"
#include "src/theme/orvantis_theme.h"
#include "src/widgets/page_titree.h"
#include "ui/referentiels/lignes_referentiels.h"
#include "session/session_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int diametreAvatar = 40;

QPixmap avatar()
{
    QPixmap pixmap(diametreAvatar, diametreAvatar);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 114, 30));
    p.drawEllipse(pixmap.rect());
    const int taille = 24;
    const int marge = (diametreAvatar - taille) / 2;
    p.drawPixmap(marge, marge, icones::dessin(icones::Forme::personne, taille, QColor(couleurs::marine)));
    return pixmap;
}

bool correspond(const ClientLocal &client, const QString &requete)
{
    return requete.isEmpty() || client.nom().toLower().contains(requete)
           || client.telephone().value_or(QString()).contains(requete);
}

QString coordonnees(const ClientLocal &client)
{
    QStringList parties;
    for (const auto &partie : {client.telephone(), client.email()}) {
        if (partie)
            parties.append(*partie);
    }
    return parties.join(QStringLiteral("  -  "));
}

} // namespace

ClientsPage::ClientsPage(SessionController &session, QWidget *parent)
    : PageListe(session, QStringLiteral("clients"), QStringLiteral("Clients"), QStringLiteral("Aucun client."), parent)
    , _session(session)
    , _recherche(new QLineEdit)
{
    _recherche->setObjectName(QStringLiteral("recherche"));
    _recherche->setPlaceholderText(QStringLiteral("Rechercher un client"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    page()->contenu()->addWidget(_recherche);
    connect(_recherche, &QLineEdit::textChanged, this, [this] { actualiser(); });

    definirAjout(icones::Forme::ajoutPersonne, QStringLiteral("Nouveau client"),
                 [this] { NavigationGlobale::empiler(new ClientFormPage(_session)); });
    listerLignes([this](const QSet<QString> &enAttente) {
        const QString requete = _recherche->text().trimmed().toLower();
        std::vector<QWidget *> lignes;
        for (const ClientLocal &client : _clients) {
            if (correspond(client, requete))
                lignes.push_back(_ligne(client, enAttente.contains(client.uuid())));
        }
        return lignes;
    });
    if (AppDatabase *db = session.db())
        suivre(*db, db->clientsLocaux(), {.ordre = {db->clientsLocaux().nom().croissant()}}, _clients);
    montrerSansCharger();
}

ClientsPage::~ClientsPage() = default;

QWidget *ClientsPage::_ligne(const ClientLocal &client, bool enAttente)
{
    auto *ligne = new LigneCompte(avatar(), client.nom(), coordonnees(client));
    ligne->setObjectName(QStringLiteral("ligne"));
    if (enAttente) {
        ligne->ajouterFin(pastilleAttente());
    } else {
        auto *chevron = new QLabel;
        chevron->setObjectName(QStringLiteral("chevron"));
        chevron->setPixmap(icones::dessin(icones::Forme::fleche, 20, QColor(couleurs::gris)));
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        ligne->ajouterFin(chevron);
    }
    const QString uuid = client.uuid();
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid] { NavigationGlobale::empiler(new ClientFormPage(_session, uuid)); });
    return ligne;
}
