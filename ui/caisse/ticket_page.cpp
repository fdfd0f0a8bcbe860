/*
 * Shows the receipt of one sale and offers to share, print or cancel it, or to go on to the next
 * sale. charger collects the data in a ChargementTicket and derives a RecuDonnees from it. The
 * screen is laid out from the first, while print and share use the second, so a change to the
 * receipt's content may concern both. construireCorps relies on _charge and so needs a completed
 * load before it. A successful cancellation and the new sale button both close the page.
 */
#include "ui/caisse/ticket_page.h"

#include "data/app_database.h"
#include "gestion/droits.h"
#include "ui/caisse/bloc_fne_ticket.h"
#include "ui/caisse/caisse_de.h"
#include "ui/caisse/dialogue_annulation_vente.h"
#include "fne/fne_service.h"
#include "ui/caisse/ligne_synchro_vente.h"
#include "ui/caisse/noms_moyens.h"
#include "caisse/caisse_service.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/entete_identite.h"
#include "ui/commun/menu_document.h"
#include "ui/fne/fne_de.h"
#include "ui/commun/executer.h"
#include "socle/widgets/icones.h"
#include "domain/monnaie_de_base.h"
#include "socle/theme/orvantis_theme.h"
#include "data/parametres/parametre_de.h"
#include "domain/quantite.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

// What the page shows and prints, read in this order.
struct ChargementTicket
{
    TicketVente ticket;
    Monnaie monnaie;
    IdentiteDoc identite;
    QString largeur;
    qint64 copies;
    std::vector<ReductionVente> reductions;
    EtatFneVente fne;
    // Display names by payment means code; a code missing here is shown as it stands.
    QHash<QString, QString> nomsMoyens;
};

namespace {

// Enter starts the next sale once the button shows, in place of the payment
// page that had the keyboard; a ticket already left keeps it from the till.
void donnerLeClavier(QPushButton *nouvelle)
{
    // The call waits for the event loop, by which time the button can be on screen. With the
    // button as context, Qt drops the call if it is destroyed first.
    QTimer::singleShot(0, nouvelle, [nouvelle] {
        if (nouvelle->isVisible())
            nouvelle->setFocus();
    });
}

QLabel *centre(const QString &nom, const QString &texte, const QString &style = {})
{
    QLabel *label = texteSimple(nom, Role::texte, texte);
    label->setAlignment(Qt::AlignCenter);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// The label takes the spare width while the value keeps to one line at its own width, so the
// amounts line up on the right edge whatever the length of the label.
QWidget *rangee(const QString &gauche, const QString &droite, const QString &styleGauche,
                const QString &styleDroite)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("rangee"));
    auto *disposition = new QHBoxLayout(ligne);
    disposition->setContentsMargins(0, 2, 0, 2);
    disposition->setSpacing(12);
    QLabel *libelle = texteSimple(QStringLiteral("libelle"), Role::texte, gauche);
    libelle->setStyleSheet(styleGauche);
    QLabel *valeur = texteSimple(QStringLiteral("valeur"), Role::texte, droite);
    valeur->setWordWrap(false);
    valeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valeur->setStyleSheet(styleDroite);
    disposition->addWidget(libelle, 1);
    disposition->addWidget(valeur, 0, Qt::AlignRight);
    return ligne;
}

// Ends with a semicolon so that more declarations can follow, as the font size does for the sale
// number.
QString gras()
{
    return QStringLiteral("font-weight: bold;");
}

QPushButton *bouton(const QString &nom, const QString &libelle, icones::Forme forme, QColor couleur)
{
    auto *resultat = new QPushButton(icones::icone(forme, couleur), libelle);
    resultat->setObjectName(nom);
    resultat->setCursor(Qt::PointingHandCursor);
    // Enter is left to the new sale button, which turns auto-default on.
    resultat->setAutoDefault(false);
    resultat->setIconSize(QSize(20, 20));
    // The marker %1 stands twice in the sheet and one arg call fills both, so text and border
    // share the icon's colour.
    resultat->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1;"
                                           " border-radius: 6px; padding: 9px 16px; font-weight: 600; }")
                                .arg(couleur.name()));
    return resultat;
}

} // namespace

TicketPage::TicketPage(SessionController &session, QString venteUuid, QWidget *parent)
    : PageChargee(QStringLiteral("Ticket"), parent)
    , _session(session)
    , _venteUuid(std::move(venteUuid))
{
    setObjectName(QStringLiteral("ticket"));
}

// Defined here because the header only declares ChargementTicket, and the unique_ptr needs the
// full type to delete it.
TicketPage::~TicketPage() = default;

void TicketPage::showEvent(QShowEvent *evenement)
{
    PageChargee::showEvent(evenement);
    // The ticket leads on by its own buttons, not back to the payment.
    page()->boutonRetour()->hide();
    // The button exists only once the body is built. A first show may come before that, in which
    // case _boutons asks for the focus itself; this call serves the later shows.
    if (auto *nouvelle = findChild<QPushButton *>(QStringLiteral("nouvelleVente")))
        donnerLeClavier(nouvelle);
}

ChargementTicket TicketPage::_charger(SessionController &session, AppDatabase &db, const QString &venteUuid)
{
    CaisseService &caisse = caisseDe(session);
    // Read first, since the identity below is looked up from the ticket's seller and store code.
    TicketVente ticket = caisse.ticket(venteUuid);
    Monnaie monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    IdentiteDoc identite =
        IdentiteDoc::charger(db, ticket.vente.vendeurNom().value_or(QString()), ticket.vente.magasinCode());
    // Without a stored setting the receipt is 80 mm wide and printed in one copy.
    QString largeur = parametreDe<QString>(db, QStringLiteral("ticket_largeur_mm"), QStringLiteral("80"));
    const qint64 copies = parametreDe<qint64>(db, QStringLiteral("ticket_copies"), 1);
    std::vector<ReductionVente> reductions = caisse.reductionsDeVente(venteUuid);
    EtatFneVente fne = fneDe(session).etatVente(venteUuid);
    // The values are matched to the fields of ChargementTicket by position, so both orders must
    // change together. The ticket is moved only now because the identity was still reading from
    // it.
    return {std::move(ticket), std::move(monnaie), std::move(identite), std::move(largeur), copies,
            std::move(reductions), std::move(fne), nomsMoyens(db)};
}

QCoro::Task<> TicketPage::charger()
{
    // Cleared before anything can fail: after a failed reload there is no old receipt left to
    // print, and _action does nothing.
    _recu.reset();
    // Without an open company the load has to fail by an exception; a plain return would count as
    // a success and let the body be built without its data.
    AppDatabase *db = _session.db();
    if (!db)
        throw std::logic_error("aucune société ouverte");
    // Kept in a local until the receipt is made, so that an exception on the way leaves _charge
    // untouched.
    auto charge = std::make_unique<ChargementTicket>(_charger(_session, *db, _venteUuid));
    // A sale without a certification row gives a receipt with neither reference nor token.
    const std::optional<FneCertificationLocale> &certification = charge->fne.certification;
    _recu = RecuDonnees::depuisVente(charge->ticket.vente, charge->ticket.lignes, charge->ticket.paiements,
                                     charge->nomsMoyens, charge->reductions, charge->identite, charge->monnaie, charge->largeur,
                                     charge->copies, certification ? certification->reference() : std::nullopt,
                                     certification ? certification->token() : std::nullopt);
    _charge = std::move(charge);
    // Nothing is awaited here; this statement is what makes the function a coroutine, as its
    // return type requires.
    co_return;
}

QWidget *TicketPage::construireCorps()
{
    return _corps(*_charge);
}

QString TicketPage::texteEchecLecture(const std::exception_ptr &echec) const
{
    return QStringLiteral("Impossible d'afficher ce ticket : ") + PageChargee::texteEchecLecture(echec);
}

// Lays the receipt out from top to bottom: identity, number and date, sale lines, discounts,
// totals and payments, footer, then the live blocks and the buttons. It reads from the loaded
// data, except for the synchronisation line and the certification block, which are given the
// database or the session to read for themselves.
QWidget *TicketPage::_corps(const ChargementTicket &charge)
{
    const VenteLocale &vente = charge.ticket.vente;
    const Monnaie &monnaie = charge.monnaie;
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("recu"));
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);

    colonne->addWidget(new EnteteIdentite(charge.identite));
    colonne->addSpacing(6);
    colonne->addWidget(centre(QStringLiteral("numero"), vente.numero(), gras() + QStringLiteral(" font-size: 16px;")));
    colonne->addWidget(centre(QStringLiteral("dateHeure"), RecuDonnees::_dateHeure(vente.venduLe())));
    colonne->addWidget(separateur());

    const QString vert = QStringLiteral("color: %1; font-weight: bold;").arg(QColor(couleurs::vert).name());
    for (const VenteLigneLocale &ligne : charge.ticket.lignes) {
        QString libelle = Quantite::formater(ligne.quantiteMilli()) + QStringLiteral(" x ") + ligne.libelle();
        if (ligne.offerte())
            libelle += QStringLiteral(" (offert)");
        // A free line shows the word in green in place of its amount, whatever total the row
        // holds.
        colonne->addWidget(ligne.offerte() ? rangee(libelle, QStringLiteral("OFFERT"), {}, vert)
                                           : rangee(libelle, monnaie.formater(ligne.totalMineur()), {}, {}));
    }
    // The minus sign is put in front here, so the amounts are expected to be positive: a reduction
    // of 500 reads as "-" followed by the formatted 500.
    for (const ReductionVente &reduction : charge.reductions)
        colonne->addWidget(_total(reduction.titre, QStringLiteral("-") + monnaie.formater(reduction.montantMineur)));
    colonne->addWidget(separateur());
    colonne->addWidget(_total(QStringLiteral("Total"), monnaie.formater(vente.totalMineur()), true));
    colonne->addWidget(_total(QStringLiteral("dont TVA"), monnaie.formater(vente.montantTvaMineur())));
    // A sale paid by several means gets one row for each payment.
    for (const VentePaiementLocal &paiement : charge.ticket.paiements)
        colonne->addWidget(_total(charge.nomsMoyens.value(paiement.moyenCode(), paiement.moyenCode()),
                                  monnaie.formater(paiement.montantMineur())));
    // No row when nothing was handed back.
    if (vente.monnaieRendueMineur() > 0)
        colonne->addWidget(_total(QStringLiteral("Monnaie rendue"), monnaie.formater(vente.monnaieRendueMineur())));

    colonne->addSpacing(6);
    if (const auto auteur = charge.identite.ligneAuteur())
        colonne->addWidget(centre(QStringLiteral("auteur"), *auteur,
                                  QStringLiteral("color: %1; font-size: 12px;").arg(QColor(couleurs::gris).name())));
    // A footer that is set but empty is left out like a missing one, so no blank line appears.
    if (const auto &pied = charge.identite.piedTicket; pied && !pied->isEmpty())
        colonne->addWidget(centre(QStringLiteral("piedTicket"), *pied));
    AppDatabase &db = *_session.db();
    // This line is keyed by the identifier of the sale's operation, not by that of the sale, which
    // the certification block uses.
    colonne->addWidget(new LigneSynchroVente(db, vente.opUuid()));
    colonne->addWidget(
        new BlocFneTicket(_session, vente.uuid(), vente.statut() == texteDe(VenteLocaleStatut::valide), corps));
    colonne->addWidget(_boutons(vente));
    return corps;
}

// Builds the buttons to suit the sale's state. A cancelled sale shows a notice with its reason, a
// sale that can still be cancelled shows the cancel button if the user has the right, and
// otherwise that place stays empty. Share, print and new sale are there in all cases.
QWidget *TicketPage::_boutons(const VenteLocale &vente)
{
    auto *boutons = new QWidget;
    boutons->setObjectName(QStringLiteral("actions"));
    auto *colonne = new QVBoxLayout(boutons);
    colonne->setContentsMargins(0, 8, 0, 0);
    colonne->setSpacing(10);

    const QColor marine(couleurs::marine);
    auto *partager = bouton(QStringLiteral("partager"), QStringLiteral("Partager"), icones::Forme::partager, marine);
    auto *imprimer = bouton(QStringLiteral("imprimer"), QStringLiteral("Imprimer"), icones::Forme::imprimer, marine);
    // Both buttons pass a pointer to a RecuDonnees method, so they share the check and the launch
    // in _action.
    connect(partager, &QPushButton::clicked, this, [this] { _action(&RecuDonnees::partager); });
    connect(imprimer, &QPushButton::clicked, this, [this] { _action(&RecuDonnees::imprimer); });
    auto *sortie = new QHBoxLayout;
    sortie->setSpacing(10);
    sortie->addWidget(partager, 1);
    sortie->addWidget(imprimer, 1);
    colonne->addLayout(sortie);

    const QColor rouge(couleurs::rouge);
    // The status is stored as text, so the enum value is turned into its text before comparing.
    if (vente.statut() == texteDe(VenteLocaleStatut::annulee)) {
        auto *boite = new QWidget;
        boite->setObjectName(QStringLiteral("venteAnnulee"));
        boite->setAttribute(Qt::WA_StyledBackground);
        // The selector uses the object name set above, which keeps the background on the box and
        // off the label inside it; the two names must stay the same.
        boite->setStyleSheet(QStringLiteral("#venteAnnulee { background: %1; border-radius: 8px; }").arg(texteCss(couleurs::voile::erreur)));
        auto *dedans = new QVBoxLayout(boite);
        dedans->setContentsMargins(12, 12, 12, 12);
        QString texte = QStringLiteral("VENTE ANNULÉE");
        if (const auto &motif = vente.motifAnnulation(); motif && !motif->isEmpty())
            texte += QStringLiteral(" : ") + *motif;
        dedans->addWidget(centre(QStringLiteral("texteAnnulee"), texte,
                                 QStringLiteral("color: %1; font-weight: bold;").arg(rouge.name())));
        colonne->addWidget(boite);
    } else if (caisseDe(_session).aUnDroit({droits::ventes_annuler})) {
        auto *annuler =
            bouton(QStringLiteral("annulerVente"), QStringLiteral("Annuler cette vente"), icones::Forme::bloque, rouge);
        // The sale is copied into the handler because the reference belongs to _charge, which a
        // reload replaces.
        connect(annuler, &QPushButton::clicked, this, [this, vente] { _annuler(vente); });
        colonne->addWidget(annuler);
    }

    auto *nouvelle = new QPushButton(QStringLiteral("Nouvelle vente"));
    nouvelle->setObjectName(QStringLiteral("nouvelleVente"));
    nouvelle->setCursor(Qt::PointingHandCursor);
    // Enter starts the next sale: the till is worked from the keyboard.
    nouvelle->setAutoDefault(true);
    donnerRole(nouvelle, Role::primaire);
    connect(nouvelle, &QPushButton::clicked, this, [this] { fermerPage(this); });
    colonne->addWidget(nouvelle);
    donnerLeClavier(nouvelle);
    return boutons;
}

QWidget *TicketPage::_total(const QString &libelle, const QString &valeur, bool enGras)
{
    const QString style = enGras ? gras() : QString();
    return rangee(libelle, valeur, style, style);
}

void TicketPage::_action(Action action)
{
    if (!_recu)
        return;
    // The closure carries its own copy of the receipt, so a reload that resets _recu does not pull
    // it from under a print or share already started.
    lancerSortie(this, [this, action, recu = *_recu] { return (recu.*action)(this); });
}

void TicketPage::_annuler(const VenteLocale &vente)
{
    auto *dialogue = new DialogueAnnulationVente(this);
    // The value returned tells the dialogue whether the cancellation went through. On a failure
    // the page stays open with the sale as it was shown.
    dialogue->ouvrirPour(this, [this, dialogue, uuid = vente.uuid()] {
        const QString motif = dialogue->motif();
        const bool annulee = executer(
            this, _session, [&] { caisseDe(_session).annulerVente(uuid, motif); }, QStringLiteral("Vente annulée."));
        // Closing the page also spares a rebuild of the body, which still shows the sale as not
        // cancelled.
        if (annulee)
            fermerPage(this);
        return annulee;
    });
}
