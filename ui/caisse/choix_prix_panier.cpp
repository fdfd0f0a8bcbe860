/*
 * Shows the basket's client and sale context as chips and lets the cashier change them. _charger()
 * reads the price rules and the stored choices from the till service, then _construire() makes the
 * chips again from the members it filled. A click on a chip opens a dialog; its choice is written
 * to the service and _charger() runs again, so a chip shows what was stored and not what was
 * clicked.
 */
#include "ui/caisse/choix_prix_panier.h"

#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "ui/caisse/caisse_de.h"
#include "ui/caisse/liste_clients.h"
#include "caisse/caisse_service.h"
#include "ui/commun/disposition_flux.h"
#include "socle/widgets/icones.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A button reads "&" as a shortcut mark: a name is shown as it is.
QString sansRaccourci(QString texte)
{
    // The copy received is edited: "Bar & Grill" becomes "Bar && Grill", which the button draws
    // with one "&".
    return texte.replace(u'&', QStringLiteral("&&"));
}

QPushButton *puce(const QString &nom, icones::Forme forme, const QString &texte)
{
    auto *bouton = new QPushButton(icones::icone(forme, QColor(couleurs::marine)), sansRaccourci(texte));
    bouton->setObjectName(nom);
    bouton->setCursor(Qt::PointingHandCursor);
    donnerRole(bouton, Role::chip);
    return bouton;
}

// None when the uuid has no row in the local clients table; the client chip then reads "aucun".
std::optional<QString> nomDuClient(AppDatabase &db, const QString &uuid)
{
    const auto client = db.clientsLocaux().trouver(uuid);
    if (!client)
        return std::nullopt;
    return client->nom();
}

} // namespace

ChoixPrixPanier::ChoixPrixPanier(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("choixPrixPanier"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    // With no rules read yet this hides the strip, and it stays hidden if the first _charger()
    // fails.
    _construire();
    reussir(this, [this] { _charger(); });
}

void ChoixPrixPanier::_charger()
{
    CaisseService &caisse = caisseDe(_session);
    const ReglagesPrix reglages = caisse.reglagesPrix();
    std::vector<ContexteVenteLocal> contextes;
    // When the rules do not use contexts the list stays empty, which is enough for _construire()
    // to leave that chip out.
    if (reglages.actif && reglages.contexte)
        contextes = caisse.contextesActifs();
    std::optional<QString> nomClient;
    if (const auto client = caisse.clientPanier())
        nomClient = nomDuClient(*_session.db(), *client);

    // The reads above went into locals first: if one of them fails, the members and the chips on
    // screen stay as they were.
    _reglages = reglages;
    _contextes = std::move(contextes);
    _contexteUuid = caisse.contextePanier();
    _nomClient = std::move(nomClient);
    _construire();
}

void ChoixPrixPanier::_construire()
{
    if (_puces) {
        // A chip's own click may have led here: it goes once that is over.
        _puces->hide();
        // Losing its parent takes the old row out of the layout at once; deleteLater() alone would
        // leave it there beside the new row until the event loop runs.
        _puces->setParent(nullptr);
        _puces->deleteLater();
        _puces = nullptr;
    }
    const bool client = _reglages && _reglages->actif && _reglages->categorieClient;
    // An empty list of contexts hides this chip even when the rules ask for one, since there would
    // be nothing to pick.
    const bool contexte = _reglages && _reglages->actif && _reglages->contexte && !_contextes.empty();
    setVisible(client || contexte);
    if (!client && !contexte)
        return;

    _puces = new QWidget;
    auto *rangee = new DispositionFlux(_puces);
    if (client) {
        auto *bouton = puce(QStringLiteral("choix-client"), icones::Forme::personne,
                            QStringLiteral("Client : ") + _nomClient.value_or(QStringLiteral("aucun")));
        connect(bouton, &QPushButton::clicked, this, [this] { reussir(this, [this] { _choisirClient(); }); });
        rangee->addWidget(bouton);
    }
    if (contexte) {
        // A stored context that is no longer offered reads as none.
        QString libelle = QStringLiteral("aucun");
        for (const ContexteVenteLocal &c : _contextes) {
            // The stored context may be none: the comparison is then false for each row and the
            // label stays "aucun".
            if (c.uuid() == _contexteUuid)
                libelle = c.libelle();
        }
        auto *bouton = puce(QStringLiteral("choix-contexte"), icones::Forme::boutique,
                            QStringLiteral("Contexte : ") + libelle);
        connect(bouton, &QPushButton::clicked, this, [this] { reussir(this, [this] { _choisirContexte(); }); });
        rangee->addWidget(bouton);
    }
    layout()->addWidget(_puces);
}

// Returns as soon as the dialog is open. Each option is a button that closes the dialog and stores
// its own uuid, so there is no separate confirmation.
void ChoixPrixPanier::_choisirContexte()
{
    auto *dialogue = new QDialog(window());
    dialogue->setObjectName(QStringLiteral("choixContexte"));
    dialogue->setAttribute(Qt::WA_DeleteOnClose);
    dialogue->setWindowTitle(QStringLiteral("Contexte de vente"));
    dialogue->setModal(true);
    dialogue->setMinimumWidth(340);
    auto *titre = new QLabel(dialogue->windowTitle(), dialogue);
    titre->setObjectName(QStringLiteral("titreDialogue"));
    titre->setTextFormat(Qt::PlainText);
    auto *disposition = new QVBoxLayout(dialogue);
    disposition->setContentsMargins(24, 22, 24, 18);
    disposition->setSpacing(8);
    disposition->addWidget(titre);

    const auto option = [&](const QString &nom, const QString &libelle, const std::optional<QString> &uuid) {
        auto *bouton = new QPushButton(sansRaccourci(libelle), dialogue);
        bouton->setObjectName(nom);
        // An auto-default button answers to Enter: "Aucun", the first one, could then clear the
        // context by a stray key press.
        bouton->setAutoDefault(false);
        bouton->setStyleSheet(QStringLiteral("text-align: left;"));
        donnerRole(bouton, Role::texte);
        // The uuid is captured by value because the parameters of option are gone when the click
        // comes.
        connect(bouton, &QPushButton::clicked, this, [this, dialogue, uuid] {
            dialogue->accept();
            reussir(this, [this, uuid] {
                caisseDe(_session).definirContextePanier(uuid);
                _charger();
            });
        });
        disposition->addWidget(bouton);
    };
    // None as uuid removes the context from the basket.
    option(QStringLiteral("contexte-aucun"), QStringLiteral("Aucun"), std::nullopt);
    for (const ContexteVenteLocal &contexte : _contextes)
        option(QStringLiteral("contexte-") + contexte.uuid(), contexte.libelle(), contexte.uuid());
    dialogue->open();
}

// Offers the clients whose status is ac, read again at each opening, so the list does not depend
// on the last _charger().
void ChoixPrixPanier::_choisirClient()
{
    AppDatabase &db = *_session.db();
    const auto &table = db.clientsLocaux();
    // By name in character-code order: capitals before small letters.
    std::vector<ClientLocal> clients = db.selectionner(
        table, {.condition = table.statut().egal(texteDe(ClientLocalStatut::ac)), .ordre = {table.nom().croissant()}});
    auto *feuille = new ListeClients(std::move(clients), window());
    feuille->setAttribute(Qt::WA_DeleteOnClose);
    connect(feuille, &QDialog::accepted, this, [this, feuille] {
        // Taken while the sheet still exists, as it deletes itself once closed. An empty choice
        // means no client and is stored as none, not as an empty uuid.
        const QString uuid = feuille->choix();
        reussir(this, [this, uuid] {
            caisseDe(_session).definirClientPanier(uuid.isEmpty() ? std::nullopt : std::optional(uuid));
            _charger();
        });
    });
    feuille->open();
}
