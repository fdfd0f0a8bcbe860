/*
 * Lets the user pick a client, or none, from a list filtered as they type. The constructor takes
 * over the clients and builds the search field and scroll area; every change of the text makes
 * _reconstruire replace all the rows. A click on a row goes to _choisir, which stores the uuid and
 * accepts the dialog. showEvent places the sheet against the bottom of the parent's window.
 */
#include "ui/caisse/liste_clients.h"

#include "socle/widgets/champ_texte.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/lignes_referentiels.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Part of the window's height the sheet takes, in tenths.
constexpr int dixiemesDeHauteur = 6;
// Wider, a sheet's rows would be hard to read across.
constexpr int largeurMax = 640;

// Expects a query already trimmed and lowercased, as _reconstruire prepares it. An empty query
// matches every client, and a client without a phone can still match by name.
bool correspond(const ClientLocal &client, const QString &requete)
{
    // The phone is matched as stored: the query is only ever lowered.
    return requete.isEmpty() || client.nom().toLower().contains(requete)
           || client.telephone().value_or(QString()).contains(requete);
}

} // namespace

ListeClients::ListeClients(std::vector<ClientLocal> clients, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , _clients(std::move(clients))
    , _zone(new QVBoxLayout)
{
    setObjectName(QStringLiteral("listeClients"));
    setModal(true);
    auto *champ = new ChampTexte(QStringLiteral("Client (nom ou téléphone)"));
    _recherche = champ->champ();
    _recherche->setObjectName(QStringLiteral("client-recherche"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    connect(_recherche, &QLineEdit::textChanged, this, &ListeClients::_reconstruire);

    auto *defilement = new QScrollArea;
    defilement->setWidgetResizable(true);
    defilement->setFrameShape(QFrame::NoFrame);
    auto *interieur = new QWidget;
    _zone->setContentsMargins(0, 0, 0, 0);
    auto *colonne = new QVBoxLayout(interieur);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addLayout(_zone);
    // Takes the spare height, so that a short list stays at the top.
    colonne->addStretch(1);
    defilement->setWidget(interieur);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(16, 16, 16, 8);
    disposition->setSpacing(12);
    disposition->addWidget(champ);
    disposition->addWidget(defilement, 1);
    // Fills the list for the first time; it reads _recherche and _zone, so both must be in place
    // by now.
    _reconstruire();
    _recherche->setFocus();
}

void ListeClients::showEvent(QShowEvent *evenement)
{
    QDialog::showEvent(evenement);
    if (!parentWidget())
        return;
    const QRect cadre = parentWidget()->window()->geometry();
    const int hauteur = cadre.height() * dixiemesDeHauteur / 10;
    const int largeur = std::min(cadre.width(), largeurMax);
    // Centred and flush with the bottom; QRect::bottom() is one less than y plus height, hence the
    // + 1. For a parent window of 1000 by 800 at (100, 50), the sheet is 640 by 480 at (280, 370).
    setGeometry(cadre.x() + (cadre.width() - largeur) / 2, cadre.bottom() + 1 - hauteur, largeur, hauteur);
}

void ListeClients::_reconstruire()
{
    const QString requete = _recherche->text().trimmed().toLower();
    std::vector<QWidget *> lignes;
    // Added before any filtering, so that choosing no client stays possible whatever the query.
    LigneCompte *aucun = lignes_referentiels::ligne(icones::dessin(icones::Forme::personneBarree, 24,
                                                                   QColor(couleurs::gris)),
                                                    QStringLiteral("Aucun client"), QString(), true, false);
    aucun->setObjectName(QStringLiteral("client-aucun"));
    connect(aucun, &LigneCompte::clicked, this, [this] { _choisir(QString()); });
    lignes.push_back(aucun);
    for (const ClientLocal &client : _clients) {
        // The "no client" row counts in the size, so the test is > and not >=: with a maximum of
        // 50, the loop stops at 51 rows, 50 of them clients.
        if (lignes.size() > maximumAffiche)
            break;
        if (!correspond(client, requete))
            continue;
        LigneCompte *ligne =
            lignes_referentiels::ligne(QPixmap(), client.nom(), client.telephone().value_or(QString()), true, false);
        ligne->setObjectName(QStringLiteral("client-") + client.uuid());
        // The uuid is captured by value, since the handler runs long after the loop variable is
        // gone.
        connect(ligne, &LigneCompte::clicked, this, [this, uuid = client.uuid()] { _choisir(uuid); });
        lignes.push_back(ligne);
    }
    if (_contenu) {
        // A row's own click may have led here: it goes once that is over.
        _contenu->hide();
        _contenu->setParent(nullptr);
        _contenu->deleteLater();
    }
    _contenu = lignes_referentiels::liste(lignes);
    _zone->addWidget(_contenu);
}

void ListeClients::_choisir(const QString &uuid)
{
    // Stored before accept(), so that the choice is ready for whoever reacts to the acceptance.
    _choix = uuid;
    accept();
}
