/*
 * Shows customers' orders as a column of cards and lets an entitled user accept or refuse a new
 * one. charger reads the service and the database into _donnees, and construireCorps and _carte
 * build their widgets from that snapshot, so a card shows the state at the last load. A click goes
 * through _decider, which hands the choice to the service and then reloads, so that the card is
 * redrawn from what the service now reports.
 */
#include "ui/resto/commandes_clients_page.h"

#include "data/app_database.h"
#include "data/resto/resto_commandes_clients_lecture.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "ui/resto/resto_de.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// setStyleSheet replaces a label's sheet rather than adding to it, so the style passed here must
// carry every rule wanted from the label's own sheet.
QLabel *texteStyle(const QString &nom, Role role, const QString &texte, const QString &style)
{
    QLabel *etiquette = texteSimple(nom, role, texte);
    etiquette->setStyleSheet(style);
    return etiquette;
}

// A status that is neither accepted nor refused reads "Nouvelle", an unknown one included. _carte
// makes its own exact test for a new order before offering buttons, so an unknown status would
// show this label without them.
QLabel *etat(const QString &statut)
{
    QString libelle = QStringLiteral("Nouvelle");
    QRgb couleur = couleurs::enAttenteEnvoi;
    if (statut == RestoCommandesClientsLecture::acceptee) {
        libelle = QStringLiteral("Acceptée");
        couleur = couleurs::vert;
    } else if (statut == RestoCommandesClientsLecture::refusee) {
        libelle = QStringLiteral("Refusée");
        couleur = couleurs::rouge;
    }
    return texteStyle(QStringLiteral("statut"), Role::texte, libelle,
                      QStringLiteral("color: %1; font-weight: 700;").arg(QColor(couleur).name()));
}

// The "table" channel is matched exactly; any other value reads as the online storefront. A table
// order with number "4" gives "Table 4", and a missing or empty number gives "Table —". The phone
// number is added for storefront orders alone, when there is one.
QString origine(const CommandeClientVue &commande)
{
    if (commande.canal == QStringLiteral("table"))
        return QStringLiteral("Table ")
            + (commande.tableNumero && !commande.tableNumero->isEmpty() ? *commande.tableNumero : QStringLiteral("—"));
    QString texte = QStringLiteral("Vitrine en ligne");
    if (commande.telephone && !commande.telephone->isEmpty())
        texte += QStringLiteral(" · ") + *commande.telephone;
    return texte;
}

} // namespace

CommandesClientsPage::CommandesClientsPage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Commandes clients"), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("commandesClients"));
    page()->placerSousTitre(new BandeauSynchro(session));
}

CommandesClientsPage::~CommandesClientsPage() = default;

CommandesClients &CommandesClientsPage::_service() const
{
    return commandesClientsDe(_session);
}

// Nothing is awaited between the reads, and _donnees is replaced as a whole, so the orders, the
// right to decide and the currency come from the same pass. The session must have its database
// open, as db() is dereferenced here.
QCoro::Task<> CommandesClientsPage::charger()
{
    CommandesClients &service = _service();
    AppDatabase &db = *_session.db();
    _donnees = {.disponible = service.disponible(),
                .commandes = service.lister(),
                .peutTraiter = service.peutTraiter(),
                .monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales())};
    co_return;
}

QWidget *CommandesClientsPage::construireCorps()
{
    // Tested before the empty list, so that data not yet available is not announced as an absence
    // of orders.
    if (!_donnees.disponible)
        return ecranVide(QStringLiteral("Les commandes clients ne sont pas encore chargées sur cet ordinateur (droit manquant "
                                        "ou première synchronisation en cours)."));
    if (_donnees.commandes.empty())
        return ecranVide(QStringLiteral("Aucune commande client."));
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("commandes"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(10);
    for (const CommandeClientVue &commande : _donnees.commandes)
        disposition->addWidget(_carte(commande));
    // The stretch takes the spare height; without it a few cards would be spread or stretched over
    // the whole page.
    disposition->addStretch(1);
    return corps;
}

QWidget *CommandesClientsPage::_carte(const CommandeClientVue &commande)
{
    auto *carte = new QWidget;
    carte->setObjectName(QStringLiteral("commandeClient"));
    donnerRole(carte, Role::carte);
    auto *disposition = new QVBoxLayout(carte);
    const QString gras = QStringLiteral("font-weight: 700;");

    auto *haut = new QHBoxLayout;
    haut->addWidget(texteStyle(QStringLiteral("titre"), Role::texte,
                               commande.numero + QStringLiteral(" · ") + commande.nomClient, gras),
                    1);
    haut->addWidget(etat(commande.statut));
    disposition->addLayout(haut);
    disposition->addWidget(texteSimple(QStringLiteral("origine"), Role::petit, origine(commande)));

    // montant is formatted as it stands, not multiplied by the quantity: 2 of "Café" gives "2 ×
    // Café" followed by that amount.
    for (const LigneCommandeClient &ligne : commande.lignes)
        disposition->addWidget(texteSimple(QStringLiteral("article"), Role::texte,
                                           QString::number(ligne.quantite) + QStringLiteral(" × ") + ligne.libelle
                                               + QStringLiteral("  ·  ") + _donnees.monnaie.formater(ligne.montant)));
    if (!commande.lignesLisibles)
        disposition->addWidget(texteSimple(QStringLiteral("articlesIllisibles"), Role::petit,
                                           QStringLiteral("Articles illisibles sur ce poste.")));
    if (commande.note && !commande.note->isEmpty())
        disposition->addWidget(texteStyle(QStringLiteral("note"), Role::petit, QStringLiteral("Note : ") + *commande.note,
                                          QStringLiteral("font-style: italic;")));

    auto *bas = new QHBoxLayout;
    bas->addWidget(texteStyle(QStringLiteral("total"), Role::texte,
                              QStringLiteral("Total : ") + _donnees.monnaie.formater(commande.totalMineur), gras),
                   1);
    // A new order shows either the decision already queued or, if the user may decide, the two
    // buttons. Testing the queued decision first keeps a second one from being taken on the same
    // card. Without the right, the total stands alone.
    if (commande.statut == RestoCommandesClientsLecture::nouvelle) {
        if (commande.decisionEnAttente) {
            bas->addWidget(texteSimple(QStringLiteral("attente"), Role::petit,
                                       *commande.decisionEnAttente == QStringLiteral("accepter")
                                           ? QStringLiteral("acceptation en attente d'envoi")
                                           : QStringLiteral("refus en attente d'envoi")));
        } else if (_donnees.peutTraiter) {
            // The lambdas run long after this call, when the reference to commande may point into
            // a list that a reload has replaced, so they keep their own copy of the identifier.
            const QString uuid = commande.uuid;
            QPushButton *refuser = boutonRole(QStringLiteral("refuser"), QStringLiteral("Refuser"), Role::contour);
            connect(refuser, &QPushButton::clicked, this, [this, uuid] { _decider(uuid, false); });
            bas->addWidget(refuser);
            QPushButton *accepter = boutonRole(QStringLiteral("accepter"), QStringLiteral("Accepter"), Role::primaire);
            connect(accepter, &QPushButton::clicked, this, [this, uuid] { _decider(uuid, true); });
            bas->addWidget(accepter);
        }
    }
    disposition->addLayout(bas);
    return carte;
}

// uuid refers to the copy held by the clicked button's lambda, so it is good only while that
// connection lives. Nothing here reads it once the reload is asked for.
void CommandesClientsPage::_decider(const QString &uuid, bool accepter)
{
    const bool fait = reussir(this, [this, &uuid, accepter] {
        if (accepter)
            _service().accepter(uuid);
        else
            _service().refuser(uuid);
    });
    // Without success there is neither a confirmation nor a reload, and the card keeps its buttons
    // for another try.
    if (!fait)
        return;
    afficherSnack(this, accepter ? QStringLiteral("Acceptation enregistrée : elle sera envoyée dès que possible.")
                                 : QStringLiteral("Refus enregistré : il sera envoyé dès que possible."));
    recharger();
}
