/*
 * Lets the user pick one customer in a modal sheet. The static choisir reads the customers, opens
 * the sheet over the page's window and suspends until it ends; a click on a row stores the uuid in
 * _choix and accepts the dialog, and choisir then returns it. The list is read once, before
 * opening, and does not follow changes made meanwhile.
 */
#include "ui/biens/feuille_clients.h"

#include "ui/commun/modale.h"
#include "data/app_database.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "ui/commun/ligne_compte.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

FeuilleClients::FeuilleClients(const std::vector<ClientLocal> &clients, const std::optional<QString> &courant,
                               QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("feuilleClients"));
    setWindowTitle(QStringLiteral("Choisir un client"));
    setModal(true);
    setMinimumWidth(460);
    // Seven tenths of the parent's height: 800 gives 560. The multiplication has to come first, as
    // 7 / 10 alone is 0 in integers.
    if (parent)
        setFixedHeight(parent->height() * 7 / 10);

    QWidget *contenu = nullptr;
    // With no customer there is no row to click, so the message takes the place of the list and
    // the sheet can only be closed.
    if (clients.empty()) {
        contenu = ecranVide(QStringLiteral("Aucun client. Créez d'abord le client dans Gestion > Clients."));
    } else {
        auto *lignes = new QWidget;
        auto *pile = new QVBoxLayout(lignes);
        pile->setContentsMargins(0, 0, 0, 0);
        pile->setSpacing(2);
        for (const ClientLocal &client : clients) {
            auto *ligne = new LigneCompte(icones::dessin(icones::Forme::personne, 24, QColor(couleurs::marine)),
                                          client.nom(), client.telephone().value_or(QString()));
            ligne->setObjectName(QStringLiteral("client"));
            // Without a phone the second line is hidden instead of being left blank.
            if (!client.telephone())
                ligne->sousTitre()->hide();
            // When courant is empty the comparison is false for each customer, so no row is
            // highlighted.
            const bool choisi = client.uuid() == courant;
            ligne->setProperty("choisi", choisi);
            if (choisi)
                ligne->setStyleSheet(QStringLiteral("background: %1;").arg(QColor(couleurs::fondInfo).name()));
            const QString uuid = client.uuid();
            connect(ligne, &LigneCompte::clicked, this, [this, uuid] {
                // The choice must be stored before accept(), which ends the wait in choisir.
                _choix = uuid;
                accept();
            });
            pile->addWidget(ligne);
        }
        // The stretch keeps a short list at the top instead of spreading its rows over the height.
        pile->addStretch();
        auto *defilement = new QScrollArea;
        defilement->setWidgetResizable(true);
        defilement->setFrameShape(QFrame::NoFrame);
        defilement->setWidget(lignes);
        contenu = defilement;
    }
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(20, 18, 20, 18);
    disposition->addWidget(contenu, 1);
}

QCoro::Task<std::optional<QString>> FeuilleClients::choisir(QWidget *page, SessionController &session,
                                                            std::optional<QString> courant)
{
    const QPointer<QWidget> moi(page);
    AppDatabase &db = *session.db();
    const auto &table = db.clientsLocaux();
    // Only customers with the status ac are offered, sorted by name, so a current customer with
    // another status has no row here.
    const std::vector<ClientLocal> clients = db.selectionner(
        table, {.condition = table.statut().egal(texteDe(ClientLocalStatut::ac)), .ordre = {table.nom().croissant()}});
    // This comes before page->window() is called, which needs the page to exist still.
    if (!estAffichee(moi))
        co_return std::nullopt;
    // The sheet is a child of the window and can be destroyed with it during the wait. The guarded
    // pointer and the test for disparue make sure _choix is not read from a sheet that is gone.
    QPointer<FeuilleClients> feuille(new FeuilleClients(clients, courant, page->window()));
    if (co_await modale(feuille) == FinModale::disparue)
        co_return std::nullopt;
    co_return feuille->_choix;
}
