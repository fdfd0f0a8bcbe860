/*
 * Shows the cash journal of one till session in two stages. _charger reads the data shared by all
 * sessions into _charge, then _chargerJournal reads one session and has _corps build the selector,
 * the float, the sales and the summary. The building methods take the service, the currency and
 * the names of the payment means from _charge, so none may run before it is filled. Choosing
 * another session sets _choisie and runs only the second stage again. A failure in either stage
 * takes the place of the body.
 */
#include "ui/caisse/brouillard_caisse_page.h"

#include "socle/widgets/action_page.h"
#include "ui/commun/affichage_brouillard.h"
#include "socle/widgets/indicateur_progression.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "ui/caisse/icones_brouillard.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "ui/synchro/bandeau_synchro.h"
#include "socle/widgets/texte_simple.h"

#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QTimer>
#include <QVBoxLayout>

using namespace affichage_brouillard;

namespace {

// Limits only the list offered for choice: an older session asked for by its identifier is still
// read and shown.
constexpr int sessionsAuChoix = 50;
const QString point = QStringLiteral(" \u00B7 ");

// Gives for instance the opening time, then " · ", the shop and " (ouverte)"; a session without a
// shop shows a dash in its place, and a closed one has no suffix.
QString libelleSession(const SessionBrouillard &session)
{
    return dateHeure(session.ouverteLe) + point + session.magasin.value_or(QStringLiteral("\u2014"))
        + (session.ouverte ? QStringLiteral(" (ouverte)") : QString());
}

// A line made only to be read: it takes the plain arrow cursor, as this page connects nothing to
// its click, and tighter margins than it was built with.
LigneCompte *ligneDense(const QPixmap &icone, const QString &nom, const QString &titre, const QString &sousTitre = {})
{
    auto *ligne = new LigneCompte(icone, titre, sousTitre);
    ligne->setObjectName(nom);
    ligne->setCursor(Qt::ArrowCursor);
    ligne->layout()->setContentsMargins(12, 6, 12, 6);
    return ligne;
}

} // namespace

BrouillardCaissePage::BrouillardCaissePage(SessionController &session, std::optional<QString> sessionUuid,
                                           QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _sessionUuid(std::move(sessionUuid))
    , _page(new PageTitree(QStringLiteral("Brouillard de caisse"), this))
{
    setObjectName(QStringLiteral("brouillardCaisse"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);
    _page->placerSousTitre(new BandeauSynchro(session));
    _page->remplacerCorps(vueChargement());
    // Puts the reading off to the next turn of the event loop, so the constructor returns with the
    // loading view in place. With the page as context, the call is dropped if the page is
    // destroyed first.
    QTimer::singleShot(0, this, [this] { _charger(); });
}

BrouillardCaissePage::~BrouillardCaissePage() = default;

void BrouillardCaissePage::_charger()
{
    // When the reading throws, nothing is stored: _charge stays empty, and the return keeps the
    // journal from being built on it.
    if (const std::exception_ptr erreur = echecDe([this] { _charge.emplace(ChargeBrouillard::charger(_session)); })) {
        _page->remplacerCorps(echec(erreur));
        return;
    }
    // A reading that went through may still say the data is not available; it then gets its own
    // screen rather than an error, and no session is read.
    if (!_charge->disponible) {
        _page->remplacerCorps(indisponible());
        return;
    }
    _chargerJournal();
}

void BrouillardCaissePage::_chargerJournal()
{
    QWidget *corps = nullptr;
    const std::exception_ptr erreur = echecDe([&] {
        const std::vector<SessionBrouillard> sessions = _charge->service.sessions(sessionsAuChoix);
        // The user's choice goes before the session the page was opened for, and that before the
        // first of the list. Opened for A, the page shows A until B is picked, then B at each
        // reading. With none of them and an empty list, brouillard stays empty and _corps says
        // there is no session.
        std::optional<QString> montree = _choisie ? _choisie : _sessionUuid;
        if (!montree && !sessions.empty())
            montree = sessions.front().uuid;
        std::optional<Brouillard> brouillard;
        if (montree)
            brouillard = _charge->service.brouillard(*montree);
        // Built inside the guarded block too, so an exception while laying out or formatting ends
        // on the error screen. On failure corps is still null and is not used.
        corps = _corps(sessions, brouillard);
    });
    _page->remplacerCorps(erreur ? echec(erreur) : corps);
}

QWidget *BrouillardCaissePage::_corps(const std::vector<SessionBrouillard> &sessions,
                                      const std::optional<Brouillard> &brouillard)
{
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("brouillard"));
    auto *disposition = new QVBoxLayout(liste);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(aJour(_charge->misAJourLe));
    // Without a session there is no selector either, only the time of the data and the message.
    if (!brouillard) {
        disposition->addSpacing(32);
        disposition->addWidget(ecranVide(QStringLiteral("Aucune session de caisse.")));
        return liste;
    }
    const Monnaie &monnaie = _charge->monnaie;
    const SessionBrouillard &session = brouillard->session;

    disposition->addWidget(texteSimple(QStringLiteral("libelleSession"), Role::secondaire, QStringLiteral("Session")));
    // The selector is given the session actually read, so its current entry matches the journal
    // under it.
    disposition->addWidget(_choix(sessions, session.uuid));

    LigneCompte *fond =
        ligneDense(icones_brouillard::dessin(icones_brouillard::Forme::cadenasOuvert, 22, QColor(couleurs::marine)),
                   QStringLiteral("ligneFond"), heure(session.ouverteLe) + QStringLiteral(" \u00B7 Fond de caisse"));
    fond->ajouterFin(texteFin(QStringLiteral("fond"), monnaie.formater(session.fondMineur), true));
    disposition->addWidget(fond);

    if (brouillard->lignes.empty())
        disposition->addWidget(texteSimple(QStringLiteral("aucuneVente"), Role::secondaire,
                                           QStringLiteral("Aucune vente sur cette session.")));
    for (const LigneBrouillard &ligne : brouillard->lignes)
        disposition->addWidget(_ligneVente(ligne));

    disposition->addWidget(separateur());
    disposition->addWidget(_resume(*brouillard));
    return liste;
}

QComboBox *BrouillardCaissePage::_choix(const std::vector<SessionBrouillard> &sessions, const QString &montree)
{
    auto *choix = new QComboBox;
    choix->setObjectName(QStringLiteral("session"));
    choix->setAccessibleName(QStringLiteral("Session"));
    // The width follows the minimum length set below and not the longest label, so a long shop
    // name cannot widen the page; the expanding policy then lets the box fill the row.
    choix->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choix->setMinimumContentsLength(12);
    choix->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (auto *vue = qobject_cast<QListView *>(choix->view()))
        vue->setTextElideMode(Qt::ElideRight);
    int courante = -1;
    for (const SessionBrouillard &session : sessions) {
        // The count before the entry is added is the index it is about to get: when the third
        // session matches, two are already in and courante becomes 2. It stays -1 when none
        // matches.
        if (session.uuid == montree)
            courante = choix->count();
        choix->addItem(libelleSession(session), session.uuid);
    }
    // A session older than the 50 listed shows no entry.
    choix->setCurrentIndex(courante);
    // Unlike currentIndexChanged, activated is sent only when the user picks an entry, so the
    // setCurrentIndex above does not start another reading.
    connect(choix, &QComboBox::activated, this, [this, choix](int index) {
        _choisie = choix->itemData(index).toString();
        _chargerJournal();
    });
    return choix;
}

QWidget *BrouillardCaissePage::_ligneVente(const LigneBrouillard &ligne)
{
    const Monnaie &monnaie = _charge->monnaie;
    QStringList paiements;
    // A means the company no longer lists keeps its code.
    for (const PaiementBrouillard &paiement : ligne.paiements)
        paiements << _charge->moyens.value(paiement.moyen, paiement.moyen) + QLatin1Char(' ')
                         + monnaie.formater(paiement.montantMineur);
    LigneCompte *vente =
        ligneDense(icones::dessin(icones::Forme::recu, 22, QColor(couleurs::gris)),
                   QStringLiteral("vente"), heure(ligne.quand) + point + ligne.libelle,
                   paiements.join(QStringLiteral(", ")));
    auto *montants = new QWidget;
    // Lets the mouse through to the line below, as if the amounts were part of it.
    montants->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *colonne = new QVBoxLayout(montants);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(2);
    QLabel *total = texteFin(QStringLiteral("total"), monnaie.formater(ligne.totalMineur), true);
    colonne->addWidget(total, 0, Qt::AlignRight);
    // A sale without cash shows its total alone. One of 10 000 paid 4 000 in cash and the rest by
    // another means shows 10 000 with 4 000 under it.
    if (ligne.especesMineur > 0) {
        QLabel *especes = texteSimple(QStringLiteral("dontEspeces"), Role::petit,
                                      QStringLiteral("dont espèces ")
                                          + monnaie.formater(ligne.especesMineur));
        // On one line beside the total: its currency is not sent under it.
        especes->setWordWrap(false);
        colonne->addWidget(especes, 0, Qt::AlignRight);
    }
    vente->ajouterFin(montants);
    return vente;
}

QWidget *BrouillardCaissePage::_resume(const Brouillard &brouillard)
{
    const Monnaie &monnaie = _charge->monnaie;
    const SessionBrouillard &session = brouillard.session;
    auto *resume = new QWidget;
    resume->setObjectName(QStringLiteral("resume"));
    auto *disposition = new QVBoxLayout(resume);
    disposition->setContentsMargins(12, 0, 12, 0);
    disposition->setSpacing(6);
    disposition->addWidget(texteFin(QStringLiteral("especesAttendues"),
                                    QStringLiteral("Espèces attendues dans le tiroir : ")
                                        + monnaie.formater(brouillard.especesAttenduesMineur),
                                    true));
    // A session still open, or closed without a declared amount, gets no such line. A missing
    // difference is shown as 0 and not marked; any other value is marked, whether cash is short or
    // in excess.
    if (!session.ouverte && session.declareMineur) {
        const qint64 ecart = session.ecartMineur.value_or(0);
        disposition->addWidget(texteFin(QStringLiteral("declaration"),
                                        QStringLiteral("Déclaré : ") + monnaie.formater(*session.declareMineur)
                                            + QStringLiteral(" \u00B7 Écart : ") + monnaie.formater(ecart),
                                        false, ecart != 0));
    }
    // Needs both the corrected mark and the first declared amount. The corrected figure is the
    // current declaration, the same one as in the line above; a missing difference or declaration
    // reads 0.
    if (session.corrigee && session.declareInitialMineur)
        disposition->addWidget(texteSimple(
            QStringLiteral("declarationInitiale"), Role::petit,
            QStringLiteral("Déclaré initialement ") + monnaie.formater(*session.declareInitialMineur)
                + QStringLiteral(" (écart ") + monnaie.formater(session.ecartInitialMineur.value_or(0))
                + QStringLiteral("), corrigé ") + monnaie.formater(session.declareMineur.value_or(0))));
    return resume;
}
