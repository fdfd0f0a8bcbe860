/*
 * Shows the ledger of one account over a period. charger() finds out whether accounting is
 * available, reads the accounts and the currency and creates the model; construireCorps() needs
 * that model and builds the controls and the list around it. Choosing an account or a date updates
 * _compte, _du or _au, then _recharger() passes all three to the model. The model's change
 * callback leads to _afficherTotaux(), which decides what is visible and fills in the balances.
 */
#include "ui/tresorerie/grand_livre_page.h"

#include "data/app_database.h"
#include "domain/monnaie_de_base.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/separateur.h"
#include "socle/widgets/texte_simple.h"
#include "tresorerie/tresorerie_generale_service.h"
#include "ui/commun/dialogue_calendrier.h"
#include "ui/synchro/bandeau_synchro.h"
#include "ui/tresorerie/delegue_grand_livre.h"
#include "ui/tresorerie/modele_grand_livre.h"
#include "ui/commun/pieces_tresorerie.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

using namespace pieces_tresorerie;

namespace {

QString jour(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QLabel *centre(const QString &nom, const QString &texte)
{
    QLabel *label = texteSimple(nom, Role::secondaire, texte);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

GrandLivrePage::GrandLivrePage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Grand livre"), parent)
    , _session(session)
    , _du(QDate(QDate::currentDate().year(), 1, 1))
    , _au(QDate::currentDate())
{
    setObjectName(QStringLiteral("grandLivre"));
    page()->placerSousTitre(new BandeauSynchro(session));
}

QCoro::Task<> GrandLivrePage::charger()
{
    TresorerieGenerale lecture = service(_session);
    _disponible = lecture.comptabiliteDisponible();
    // The accounts are read when accounting is available and not read yet; later loads keep the
    // list already held.
    if (_disponible && !_comptes)
        _comptes = lecture.comptesComptables();
    AppDatabase &db = *_session.db();
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    // Created once and owned by the page, so that later loads keep the same model and do not
    // register the callbacks twice.
    if (!_modele) {
        _modele = new ModeleGrandLivre(db, _monnaie, this);
        _modele->definirApresChangement([this] { _afficherTotaux(); });
        _modele->definirEchec([this](const std::exception_ptr &echec) { signalerEchec(this, echec); });
    }
    // Nothing is awaited here; this statement is what makes the function a coroutine and lets it
    // return a Task.
    co_return;
}

QWidget *GrandLivrePage::construireCorps()
{
    // Two different empty cases: accounting that is unavailable, then accounting with no account
    // to show. On a first build both return before any label exists, so _report stays null for
    // _afficherTotaux() to test.
    if (!_disponible)
        return indisponible();
    if (!_comptes || _comptes->empty())
        return ecranVide(QStringLiteral("Aucune écriture comptable sur cet appareil."));

    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corpsGrandLivre"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(8);

    // The label stays on its field: the extra height goes below the page's content.
    auto *blocCompte = new QVBoxLayout;
    blocCompte->setSpacing(6);
    blocCompte->addWidget(texteSimple(QStringLiteral("libelleCompte"), Role::secondaire, QStringLiteral("Compte")));
    auto *choix = new QComboBox;
    choix->setObjectName(QStringLiteral("compte"));
    // An account "411" labelled "Clients" reads "411 · Clients", and one without a label just
    // "411". The item data holds the bare account, which is what the model is given.
    for (const CompteComptable &compte : *_comptes)
        choix->addItem(compte.libelle.isEmpty() ? compte.compte : compte.compte + QStringLiteral(" · ") + compte.libelle,
                       compte.compte);
    // Adding the first item selects it, so the selection is cleared to make the user choose. Doing
    // it before the connection below keeps these changes from triggering a reload.
    choix->setCurrentIndex(-1);
    choix->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(choix, &QComboBox::currentIndexChanged, this, [this, choix](int rang) {
        // A cleared selection gives -1, which has no item data; the account held so far is kept.
        if (rang < 0)
            return;
        _compte = choix->itemData(rang).toString();
        _recharger();
    });
    blocCompte->addWidget(choix);
    disposition->addLayout(blocCompte);

    auto *dates = new QHBoxLayout;
    _boutonDu = new QPushButton(QStringLiteral("Du ") + jour(_du));
    _boutonDu->setObjectName(QStringLiteral("du"));
    _boutonAu = new QPushButton(QStringLiteral("Au ") + jour(_au));
    _boutonAu->setObjectName(QStringLiteral("au"));
    for (QPushButton *bouton : {_boutonDu, _boutonAu}) {
        bouton->setIcon(icones::icone(icones::Forme::horloge, QColor(couleurs::marine)));
        dates->addWidget(bouton);
    }
    connect(_boutonDu, &QPushButton::clicked, this, [this] { _choisirDate(true); });
    connect(_boutonAu, &QPushButton::clicked, this, [this] { _choisirDate(false); });
    disposition->addLayout(dates);
    disposition->addWidget(separateur());

    _choisissez = centre(QStringLiteral("choisissez"), QStringLiteral("Choisissez un compte."));
    disposition->addWidget(_choisissez);
    _report = texteSimple(QStringLiteral("report"), Role::secondaire);
    disposition->addWidget(_report);
    _aucune = texteSimple(QStringLiteral("aucune"), Role::texte, QStringLiteral("Aucune écriture sur cette période."));
    disposition->addWidget(_aucune);
    _vue = new QListView;
    _vue->setObjectName(QStringLiteral("lignes"));
    _vue->setModel(_modele);
    // The view does not take ownership of its delegate, hence the view as parent. It does not own
    // the model either, which belongs to the page.
    _vue->setItemDelegate(new DelegueGrandLivre(_vue));
    // The view measures one row and applies its size to the others, so the delegate must give
    // every row the same height.
    _vue->setUniformItemSizes(true);
    _vue->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    _vue->setSelectionMode(QAbstractItemView::NoSelection);
    _vue->setMinimumHeight(8 * DelegueGrandLivre::hauteur);
    disposition->addWidget(_vue, 1);
    _totaux = new QWidget;
    auto *totaux = new QVBoxLayout(_totaux);
    totaux->setContentsMargins(0, 0, 0, 0);
    totaux->addWidget(separateur());
    _total = texteSimple(QStringLiteral("totaux"), Role::texte);
    _soldeFinal = texteSimple(QStringLiteral("soldeFinal"), Role::texte);
    for (QLabel *label : {_total, _soldeFinal}) {
        label->setStyleSheet(QStringLiteral("font-weight: 700;"));
        totaux->addWidget(label);
    }
    disposition->addWidget(_totaux);
    // Takes the spare height while the list is hidden, keeping the fields at the top; once
    // visible, the list takes it through its stretch factor of 1.
    disposition->addStretch();
    // Sets the first state: until the model holds a ledger, only the prompt to choose an account
    // shows under the dates.
    _afficherTotaux();
    return corps;
}

// Changes the start of the period when debut is true, its end otherwise. open() returns at once,
// so the rest happens on acceptance; closing the calendar any other way leaves the dates and the
// list as they were. The dialog frees itself on closing.
void GrandLivrePage::_choisirDate(bool debut)
{
    const QDate initial = debut ? _du : _au;
    const DialogueCalendrier choix = dialogueCalendrier(this, QStringLiteral("choixJour"), initial, QDate(2000, 1, 1),
                                                        QDate(2100, 1, 1));
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    connect(choix.dialogue, &QDialog::accepted, this, [this, debut, calendrier = choix.calendrier] {
        (debut ? _du : _au) = calendrier->selectedDate();
        _boutonDu->setText(QStringLiteral("Du ") + jour(_du));
        _boutonAu->setText(QStringLiteral("Au ") + jour(_au));
        _recharger();
    });
    choix.dialogue->open();
}

// _compte may still be empty here, since a date can be changed before an account is chosen; the
// model receives the optional as it is.
void GrandLivrePage::_recharger()
{
    reussir(this, [this] { _modele->choisir(_compte, _du, _au); });
}

// Chooses between three states. With no ledger, only the prompt shows. With a ledger but no lines,
// the balance brought forward, the "no entry" message and the totals show. With lines, the list
// replaces that message. An account opening at 500 with no entries in the period therefore still
// shows its opening and closing balances.
void GrandLivrePage::_afficherTotaux()
{
    // The model's callback is registered in charger(), before the labels are built, so it may find
    // none to fill.
    if (!_report)
        return;
    const std::optional<ComptaGrandLivre> &livre = _modele->livre();
    _choisissez->setVisible(!livre);
    _report->setVisible(livre.has_value());
    _aucune->setVisible(livre && livre->lignes().empty());
    _vue->setVisible(livre && !livre->lignes().empty());
    _totaux->setVisible(livre.has_value());
    if (!livre)
        return;
    _report->setText(QStringLiteral("Report à nouveau : ") + _monnaie.formater(livre->soldeOuvertureMineur()));
    _total->setText(QStringLiteral("Total débit ") + _monnaie.formater(livre->totalDebitMineur())
                    + QStringLiteral(" · crédit ") + _monnaie.formater(livre->totalCreditMineur()));
    _soldeFinal->setText(QStringLiteral("Solde final : ") + _monnaie.formater(livre->soldeFinalMineur()));
}
