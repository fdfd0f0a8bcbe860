/*
 * Shows the inventory mandates as cards and offers the actions this user's rights and each
 * mandate's status allow. charger takes a snapshot of the mandates, rights and currency into
 * _donnees, and construireCorps and _carte build from that snapshot alone. Deciding or closing
 * goes through _agir, while a new request goes through a dialog; on success both start a
 * synchronisation and then reload the page. A mandate with an operation still waiting shows that
 * state instead of buttons.
 */
#include "ui/stocks/mandats_inventaire_page.h"

#include "domain/format_fr.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "sync/sync_service.h"
#include "ui/commun/pastille.h"
#include "ui/commun/executer.h"
#include "ui/commun/bouton_flottant.h"
#include "ui/stocks/demande_mandat_dialogue.h"
#include "ui/stocks/stocks_de.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb bleuAttente = couleurs::texteInfo;

QLabel *gras(const QString &nom, const QString &texte)
{
    QLabel *etiquette = texteSimple(nom, Role::texte, texte);
    etiquette->setStyleSheet(QStringLiteral("font-weight: 700;"));
    return etiquette;
}

} // namespace

MandatsInventairePage::MandatsInventairePage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Mandats d'inventaire"), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("mandatsInventaire"));
    page()->placerSousTitre(new BandeauSynchro(session));
    // Its parent is the page and not the body, so it is not part of what construireCorps builds
    // anew. It stays hidden until charger has read the right to request.
    auto *ajout = new BoutonFlottant(icones::Forme::ajout, QStringLiteral("Demander un mandat"), this);
    ajout->setObjectName(QStringLiteral("demander"));
    ajout->etendre(QStringLiteral("Demander un mandat"));
    ajout->hide();
    connect(ajout, &QToolButton::clicked, this, &MandatsInventairePage::_demander);
    _ajout = ajout;
}

MandatsInventairePage::~MandatsInventairePage() = default;

// A status missing from the table is returned as it is, so an unknown value is displayed raw and
// not as an empty chip.
QString MandatsInventairePage::libelleStatut(const QString &statut)
{
    using enum MandatInventaireLocalStatut;
    static const QHash<QString, QString> libelles = {{texteDe(demande), QStringLiteral("À valider")},
                                                     {texteDe(valide), QStringLiteral("Validé")},
                                                     {texteDe(refuse), QStringLiteral("Refusé")},
                                                     {texteDe(clos), QStringLiteral("Clôturé")}};
    return libelles.value(statut, statut);
}

// The final colour serves a request still to be decided as well as any status the reader does not
// recognise.
QRgb MandatsInventairePage::couleurStatut(const QString &statut)
{
    const auto lu = lireMandatInventaireLocalStatut(statut);
    if (lu == MandatInventaireLocalStatut::valide)
        return couleurs::vertAJour;
    if (lu == MandatInventaireLocalStatut::refuse)
        return couleurs::rouge;
    if (lu == MandatInventaireLocalStatut::clos)
        return couleurs::gris;
    return couleurs::enAttenteEnvoi;
}

// Nothing is awaited: the whole snapshot is read in one pass. The database pointer is dereferenced
// without a test, so the page needs a session with an open database.
QCoro::Task<> MandatsInventairePage::charger()
{
    StocksService &stocks = stocksDe(_session);
    AppDatabase &db = *_session.db();
    _donnees = {.disponible = stocks.mandatsDisponibles(),
                .mandats = stocks.mandats(),
                .peutDemander = stocks.peutDemanderMandat(),
                .peutValider = stocks.peutValiderMandat(),
                .monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales())};
    // Set at every load, so a right gained or lost since the last one shows or hides the button.
    _ajout->setVisible(_donnees.peutDemander);
    co_return;
}

QWidget *MandatsInventairePage::construireCorps()
{
    // Both conditions are needed: mandates already in hand are shown even when disponible is
    // false. The order matters too, as the next test alone would say there are none when they are
    // merely unavailable here.
    if (!_donnees.disponible && _donnees.mandats.empty())
        return ecranVide(QStringLiteral("Les mandats ne sont pas (encore) sur cet appareil : connectez-vous une fois pour "
                                        "les charger, ou votre groupe de droits n'y donne pas accès."));
    if (_donnees.mandats.empty())
        return ecranVide(QStringLiteral("Aucun mandat d'inventaire."));
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("mandats"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(10);
    for (const StocksService::MandatVue &mandat : _donnees.mandats)
        disposition->addWidget(_carte(mandat));
    // The stretch takes the spare height, so a few cards stay at the top at their own size.
    disposition->addStretch(1);
    return corps;
}

// Builds the card from top to bottom and leaves early when no action applies: first for a mandate
// with a waiting operation, then for a user without the right to validate. Anything added after
// these returns is missing from such cards.
QWidget *MandatsInventairePage::_carte(const StocksService::MandatVue &mandat)
{
    auto *carte = new QWidget;
    carte->setObjectName(QStringLiteral("mandat"));
    donnerRole(carte, Role::carte);
    auto *disposition = new QVBoxLayout(carte);
    auto *haut = new QHBoxLayout;
    haut->addWidget(gras(QStringLiteral("code"), mandat.code.value_or(QStringLiteral("Nouvelle demande"))), 1);
    auto *pastille = new Pastille(libelleStatut(mandat.statut), QColor(couleurStatut(mandat.statut)));
    pastille->setObjectName(QStringLiteral("statut"));
    haut->addWidget(pastille);
    disposition->addLayout(haut);

    QString periode = QStringLiteral("Du ") + FormatFr::dateIso(mandat.dateDebut) + QStringLiteral(" au ") + FormatFr::dateIso(mandat.dateFin);
    if (mandat.compteurNom)
        periode += QStringLiteral(" · Compteur : ") + *mandat.compteurNom;
    disposition->addWidget(texteSimple(QStringLiteral("periode"), Role::texte, periode));
    if (mandat.motif && !mandat.motif->isEmpty())
        disposition->addWidget(texteSimple(QStringLiteral("motif"), Role::petit, *mandat.motif));
    // The value of the stock and the gaps appear only once the mandate is closed. The signs are
    // part of the text, so the negative gap is expected as a magnitude; the currency symbol is
    // requested for the stock alone.
    if (mandat.statut == texteDe(MandatInventaireLocalStatut::clos))
        disposition->addWidget(texteSimple(
            QStringLiteral("valeurs"), Role::petit,
            QStringLiteral("Stock ") + _donnees.monnaie.formater(mandat.valeurStockMineur) + QStringLiteral(" · écarts +")
                + _donnees.monnaie.formater(mandat.ecartPositifMineur, {.avecSymbole = false}) + QStringLiteral(" / -")
                + _donnees.monnaie.formater(mandat.ecartNegatifMineur, {.avecSymbole = false})));
    // Returning here keeps a second decision or closing from being queued from this card while the
    // first still waits to be sent.
    if (mandat.enAttente) {
        QLabel *attente = texteSimple(QStringLiteral("attente"), Role::petit,
                                      *mandat.enAttente + QStringLiteral(" en attente d'envoi au serveur"));
        attente->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(bleuAttente).name()));
        disposition->addWidget(attente);
        return carte;
    }
    // The one right covers validating, refusing and closing.
    if (!_donnees.peutValider)
        return carte;
    auto *boutons = new QHBoxLayout;
    const QString uuid = mandat.uuid;
    // A request can be decided only once it has a code; without one it is titled "Nouvelle
    // demande" and gets no buttons. A validated mandate can only be closed, and a refused or
    // closed one leaves this row empty.
    if (mandat.statut == texteDe(MandatInventaireLocalStatut::demande) && mandat.code) {
        QPushButton *valider = boutonRole(QStringLiteral("valider"), QStringLiteral("Valider"), Role::primaire);
        // The uuid is captured by value because mandat belongs to _donnees, which the reload in
        // _agir replaces. The service is looked up again at the click instead of being kept.
        connect(valider, &QPushButton::clicked, this, [this, uuid] {
            _agir([this, uuid] { stocksDe(_session).deciderMandat(uuid, true); }, QStringLiteral("Validation enregistrée."));
        });
        boutons->addWidget(valider);
        QPushButton *refuser = boutonRole(QStringLiteral("refuser"), QStringLiteral("Refuser"), Role::destructif);
        connect(refuser, &QPushButton::clicked, this, [this, uuid] {
            _agir([this, uuid] { stocksDe(_session).deciderMandat(uuid, false); }, QStringLiteral("Refus enregistré."));
        });
        boutons->addWidget(refuser);
    } else if (mandat.statut == texteDe(MandatInventaireLocalStatut::valide)) {
        QPushButton *cloturer =
            boutonRole(QStringLiteral("cloturer"), QStringLiteral("Clôturer le mandat"), Role::contour);
        connect(cloturer, &QPushButton::clicked, this, [this, uuid] {
            _agir([this, uuid] { stocksDe(_session).cloturerMandat(uuid); }, QStringLiteral("Clôture enregistrée."));
        });
        boutons->addWidget(cloturer);
    }
    boutons->addStretch(1);
    disposition->addLayout(boutons);
    return carte;
}

// Does nothing when the session has no synchronisation; the action that was just recorded is not
// undone.
void MandatsInventairePage::_synchroniser()
{
    if (SynchroSession *synchro = _session.synchro())
        synchro->service()->synchroniser();
}

// When executer returns false, nothing is synchronised or reloaded and the cards stay as they
// were. Otherwise the reload reads the local state again, so the card can show its operation as
// waiting without the server's answer.
void MandatsInventairePage::_agir(const std::function<void()> &action, const QString &succes)
{
    if (!executer(this, _session, action, succes))
        return;
    _synchroniser();
    recharger();
}

void MandatsInventairePage::_demander()
{
    auto *dialogue = new DemandeMandatDialogue(_session, this);
    // open() returns at once, so the dialog lives on the heap and must free itself. finished is
    // emitted on acceptance and on rejection alike, and deleteLater lets the running signal
    // handlers end first.
    connect(dialogue, &QDialog::finished, dialogue, &QObject::deleteLater);
    connect(dialogue, &QDialog::accepted, this, [this] {
        // The dialog can be accepted when this page is no longer shown; the synchronisation, the
        // message and the reload are then all skipped.
        if (!estAffichee(QPointer<QWidget>(this)))
            return;
        _synchroniser();
        afficherSnack(this, QStringLiteral("Demande enregistrée : elle sera envoyée au serveur dès que possible."));
        recharger();
    });
    dialogue->open();
}
