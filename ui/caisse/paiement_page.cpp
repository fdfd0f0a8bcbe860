/*
 * Shows the payment form for a basket or an order and turns the typed amounts into a sale. The
 * first display starts an asynchronous load; once it ends, _reconstruire swaps the waiting body
 * for the form, or for the failure. From then on the text fields hold the entries: _lire parses
 * them afresh, repartirPaiement splits them against _totalMineur, and _rafraichir redraws the
 * summary, the messages and the button. Edits, focus and client changes all end in that refresh.
 * _valider sends the same reading to the till service and puts the receipt in place of the page.
 */
#include "ui/caisse/paiement_page.h"

#include "domain/calcul_monnaie.h"
#include "domain/format_fr.h"
#include "domain/moyens_paiement.h"
#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "socle/widgets/bouton_occupe.h"
#include "ui/caisse/caisse_de.h"
#include "caisse/caisse_exception.h"
#include "caisse/caisse_service.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/erreur_texte.h"
#include "ui/fidelite/fidelite_de.h"
#include "fidelite/fidelite_service.h"
#include "ui/commun/scanner_page.h"
#include "socle/widgets/icones.h"
#include "ui/commun/icones_paiement.h"
#include "socle/widgets/indicateur_progression.h"
#include "domain/monnaie_de_base.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "sync/planificateur_synchro.h"
#include "ui/commun/devise_affichage.h"
#include "ui/commun/equivalent_devise.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "ui/caisse/ticket_page.h"
#include "socle/base/traduction.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <utility>


namespace {

using moyens_paiement::credit;
using moyens_paiement::especes;

// Builds a style sheet fragment from the parts asked for: no colour or a size of 0 leaves that
// property to the theme. For example, no colour, bold and 32 give a bold weight and 32px, with the
// role's own colour kept.
QString feuille(std::optional<QRgb> couleur, bool gras, int taille = 0)
{
    QString texte;
    if (couleur)
        texte += QStringLiteral("color: %1;").arg(QColor(*couleur).name());
    if (gras)
        texte += QStringLiteral(" font-weight: bold;");
    if (taille > 0)
        texte += QStringLiteral(" font-size: %1px;").arg(taille);
    return texte;
}

// What the cashier can act on; the other outcomes say nothing.
std::optional<QString> messageDuProbleme(ProblemePaiement probleme)
{
    switch (probleme) {
    case ProblemePaiement::creditSansClient:
        return QStringLiteral("Choisissez le client pour vendre à crédit.");
    case ProblemePaiement::nonEspecesDepasse:
        return QStringLiteral("Ce moyen ne peut pas dépasser le reste à payer.");
    case ProblemePaiement::montantInvalide:
        return QStringLiteral("Montant invalide.");
    case ProblemePaiement::aucun:
    case ProblemePaiement::moyenInconnu:
    case ProblemePaiement::resteAPayer:
        return std::nullopt;
    }
    return std::nullopt;
}

// takeAt hands over the item, not its widget, so both are deleted. Only direct widgets are
// covered: a layout nested in this one would lose its item but leave its widgets behind, so rows
// must be added as single widgets, as _ligne makes them.
void vider(QLayout *disposition)
{
    while (QLayoutItem *element = disposition->takeAt(0)) {
        delete element->widget();
        delete element;
    }
}

} // namespace

// Nothing is read here: _charge is still false, so _reconstruire puts up the progress indicator,
// and the data waits for the first showEvent.
PaiementPage::PaiementPage(SessionController &session, std::optional<QString> commandeUuid, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _commandeUuid(std::move(commandeUuid))
    , _page(new PageTitree(traduction::tr(QStringLiteral("Paiement")), this))
{
    setObjectName(QStringLiteral("paiement"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);
    _reconstruire();
}

PaiementPage::~PaiementPage() = default;

void PaiementPage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // A page can be shown several times, for instance after another page covered it. Loading again
    // would append the payment means to _saisies a second time, so only the first show starts it.
    if (std::exchange(_montree, true))
        return;
    // After the first frame.
    QTimer::singleShot(0, this, [this] { lancerAction(this, [this] { return _init(); }); });
}

QCoro::Task<> PaiementPage::_init()
{
    // Taken before the wait, because the page may be destroyed while the data loads; this must not
    // be touched afterwards until moi has been checked.
    const QPointer<QWidget> moi(this);
    const std::exception_ptr echec = co_await echecDeTache([this] { return _lireDonnees(); });
    if (!echec || !estAffichee(moi))
        co_return;
    // Reached with a real failure on a page still displayed. _echec takes precedence over _charge
    // in _reconstruire, so a failure that comes after the form was built still replaces it.
    _echec = texteEchec(echec);
    _reconstruire();
}

// Reads everything into locals first and fills the members at the end, so an exception on the way
// leaves the page in its loading state for _init to turn into a message. The one wait is for the
// display currency, and what was obtained before it must be checked again after it.
QCoro::Task<> PaiementPage::_lireDonnees()
{
    const QPointer<QWidget> moi(this);
    AppDatabase *db = _session.db();
    if (!db)
        throw std::logic_error("aucune société ouverte");
    Monnaie monnaie = monnaieDeBase(*db, db->societesLocales(), db->devisesLocales());
    std::optional<DeviseActive> devise = co_await deviseAffichageActive(_session, _session.secrets());
    if (!estAffichee(moi))
        co_return;
    // The session may have ended while the secure store answered.
    db = _session.db();
    if (!db)
        throw std::logic_error("aucune société ouverte");
    CaisseService &caisse = caisseDe(_session);
    const qint64 total = caisse.panierCalcule(_commandeUuid).totaux.totalTtcMineur;

    std::vector<MoyenPaiementLocal> moyens;
    // The rows belong to the temporary result, which lives as long as the loop, so the active ones
    // can be moved out of it.
    for (MoyenPaiementLocal &moyen : db->selectionner(db->moyensPaiementLocaux())) {
        if (moyen.actif())
            moyens.push_back(std::move(moyen));
    }
    // Stable, so means sharing the same ordre keep the order in which they were read and the cards
    // do not change places between two openings.
    std::stable_sort(moyens.begin(), moyens.end(), [](const MoyenPaiementLocal &a, const MoyenPaiementLocal &b) {
        return a.ordre() < b.ordre();
    });
    std::vector<ClientLocal> clients = db->selectionner(db->clientsLocaux());
    // The till basket remembers its client; an order starts here without one, and the choice made
    // on this page reaches it through the sale options in _valider.
    std::optional<QString> client = _commandeUuid ? std::nullopt : caisse.clientPanier();

    // No wait separates these assignments from _reconstruire, so no event can see them half done.
    // _saisies is complete before the form is built and is not resized later, which keeps the
    // pointers given by _saisie valid.
    _monnaie = std::move(monnaie);
    _devise = std::move(devise);
    _totalMineur = total;
    _clients = std::move(clients);
    _client = std::move(client);
    for (MoyenPaiementLocal &moyen : moyens)
        _saisies.push_back({.moyen = std::move(moyen)});
    _charge = true;
    _reconstruire();
    // Once, from the total known now: neither a new client nor a new
    // total asks again.
    _estimationPoints = fideliteDe(_session).pointsEstimes(total);
    // The form was built with an estimate of 0, which hides the loyalty line; this second refresh
    // shows it if a client is already set.
    _rafraichir();
}

void PaiementPage::_reconstruire()
{
    // A null _bouton means that no complete form exists. _rafraichir relies on it to do nothing
    // while the body is being replaced, and _formulaire sets it near its end.
    _bouton = nullptr;
    if (_charge && !_echec) {
        _page->remplacerCorps(_formulaire());
        _rafraichir();
        // The amount is typed at once, once shown: the sale is worked from
        // the keyboard.
        if (!_saisies.empty())
            QTimer::singleShot(0, _saisies.front().montant, [champ = _saisies.front().montant] {
                // Giving the focus also goes through eventFilter to _surFocus, which writes the
                // amount due in the empty field and selects it: with 1500 due, the first means
                // shows 1500 and typing replaces it. The field is the timer's context, so the call
                // is dropped if the field is destroyed first.
                if (champ->isVisible())
                    champ->setFocus();
            });
        return;
    }
    auto *attente = new QWidget;
    attente->setObjectName(_echec ? QStringLiteral("echecChargement") : QStringLiteral("chargement"));
    auto *disposition = new QVBoxLayout(attente);
    disposition->addSpacing(48);
    if (_echec)
        disposition->addWidget(texteSimple(QStringLiteral("echec"), Role::erreur, *_echec), 0, Qt::AlignHCenter);
    else
        disposition->addWidget(new IndicateurProgression(IndicateurProgression::Taille::grand), 0, Qt::AlignHCenter);
    _page->remplacerCorps(attente);
}

// Creates the widgets that _rafraichir updates later and stores pointers to them; the widgets
// belong to the form, so these pointers are good until the body is replaced. Summary, problem and
// error texts are left empty here, since _reconstruire refreshes right after.
QWidget *PaiementPage::_formulaire()
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    auto *aPayer = new QWidget;
    auto *blocTotal = new QVBoxLayout(aPayer);
    blocTotal->setContentsMargins(0, 0, 0, 0);
    blocTotal->setSpacing(4);
    blocTotal->addWidget(
        texteSimple(QStringLiteral("libelleAPayer"), Role::petit, traduction::tr(QStringLiteral("À payer"))));
    _total = texteSimple(QStringLiteral("totalDu"), Role::texte);
    _total->setStyleSheet(feuille(std::nullopt, true, 32));
    blocTotal->addWidget(_total);
    _equivalent = new QVBoxLayout;
    _equivalent->setContentsMargins(0, 0, 0, 0);
    blocTotal->addLayout(_equivalent);
    disposition->addWidget(aPayer);
    // Needs _total and _equivalent, both created just above. The total is drawn apart from
    // _rafraichir because typing does not change it; only a change of client does.
    _montrerTotal();

    // The form is still shown without any active means, with this explanation in place of the
    // cards.
    if (_saisies.empty())
        disposition->addWidget(
            texteSimple(QStringLiteral("aucunMoyen"), Role::erreur,
                        traduction::tr(QStringLiteral("Aucun moyen de paiement actif. Le propriétaire doit en activer "
                                                      "dans Paramètres > Moyens de paiement."))));
    for (SaisieMoyen &saisie : _saisies)
        disposition->addWidget(_carteMoyen(saisie));

    disposition->addWidget(_blocClient());
    _fidelite = texteSimple(QStringLiteral("estimationFidelite"), Role::succes);
    disposition->addWidget(_fidelite);

    auto *resume = new QFrame;
    resume->setObjectName(QStringLiteral("resume"));
    donnerRole(resume, Role::carte);
    _resume = new QVBoxLayout(resume);
    _resume->setSpacing(8);
    disposition->addWidget(resume);

    _probleme = texteSimple(QStringLiteral("probleme"), Role::erreur);
    disposition->addWidget(_probleme);
    _texteErreur = new ErreurTexte;
    disposition->addWidget(_texteErreur);

    _bouton = new BoutonOccupe(traduction::tr(QStringLiteral("Valider la vente")));
    _bouton->setObjectName(QStringLiteral("valider"));
    _bouton->setAutoDefault(false);
    connect(_bouton, &QPushButton::clicked, this, [this] {
        lancerAction(this, [this]() -> QCoro::Task<> {
            _valider();
            co_return;
        });
    });
    disposition->addWidget(_bouton);
    return formulaire;
}

// Builds the card of one means and stores its fields in saisie. The handlers capture the code and
// look the entry up again through _saisie, rather than keep a reference to the element of the
// vector.
QWidget *PaiementPage::_carteMoyen(SaisieMoyen &saisie)
{
    const QString code = saisie.moyen.code();
    auto *carte = new QFrame;
    carte->setObjectName(QStringLiteral("moyen"));
    carte->setProperty("code", code);
    donnerRole(carte, Role::carte);
    auto *disposition = new QVBoxLayout(carte);
    disposition->setSpacing(10);

    auto *entete = new QHBoxLayout;
    auto *icone = new QLabel;
    icone->setObjectName(QStringLiteral("icone"));
    icone->setPixmap(icones_paiement::dessinDuMoyen(code, 24, QColor(couleurs::marine)));
    entete->addWidget(icone);
    QLabel *nom = texteSimple(QStringLiteral("nom"), Role::texte, saisie.moyen.nom());
    nom->setStyleSheet(feuille(std::nullopt, true, 15));
    entete->addWidget(nom, 1);
    auto *reste = new QPushButton(traduction::tr(QStringLiteral("Reste")));
    reste->setObjectName(QStringLiteral("reste"));
    reste->setCursor(Qt::PointingHandCursor);
    reste->setAutoDefault(false);
    donnerRole(reste, Role::texte);
    // Proposes what the other means leave unpaid, whatever this field holds now. With 1000 due and
    // 400 typed elsewhere it writes 600; with nothing left it empties the field.
    connect(reste, &QPushButton::clicked, this, [this, code] {
        const qint64 montant = _restePour(code);
        _saisie(code)->montant->setText(montant < 1 ? QString() : _texte(montant));
    });
    entete->addWidget(reste);
    auto *exact = new QToolButton;
    exact->setObjectName(QStringLiteral("montantExact"));
    exact->setToolTip(traduction::tr(QStringLiteral("Montant exact")));
    exact->setIcon(icones::icone(icones::Forme::valider, QColor(couleurs::marine)));
    exact->setCursor(Qt::PointingHandCursor);
    // The other fields must be emptied before the total is written: _surSaisie cuts an amount
    // other than cash down to the rest, so with 400 left in another field a total of 1000 would
    // end up as 600.
    connect(exact, &QToolButton::clicked, this, [this, code] {
        for (SaisieMoyen &autre : _saisies)
            autre.montant->clear();
        _saisie(code)->montant->setText(_texte(_totalMineur));
    });
    entete->addWidget(exact);
    disposition->addLayout(entete);

    auto *montant = new ChampTexte(QStringLiteral("Montant (") + _monnaie.symbole() + QLatin1Char(')'));
    montant->setObjectName(QStringLiteral("montant"));
    saisie.montant = montant->champ();
    saisie.montant->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Focus changes have no signal on a line edit, so the page watches its fields; without this
    // filter _surFocus would never run.
    saisie.montant->installEventFilter(this);
    // textChanged rather than textEdited: amounts written by the buttons or by _surFocus must pass
    // the same cap and refresh as typed ones.
    connect(saisie.montant, &QLineEdit::textChanged, this, [this, code] { _surSaisie(code); });
    // Enter validates a payment that can be.
    connect(saisie.montant, &QLineEdit::returnPressed, this, [this] {
        // The enabled state is the one last computed by _rafraichir, so Enter obeys the same
        // conditions as a click and does nothing while a sale is under way.
        if (_bouton && _bouton->isEnabled())
            _bouton->click();
    });
    disposition->addWidget(montant);

    auto *reference = new ChampTexte(traduction::tr(QStringLiteral("Référence de la transaction (facultatif)")));
    reference->setObjectName(QStringLiteral("reference"));
    saisie.reference = reference->champ();
    saisie.reference->setInputMethodHints(Qt::ImhUppercaseOnly);
    // The font only displays capitals; the text itself keeps the case typed, and _lire converts
    // it.
    QFont capitales = saisie.reference->font();
    capitales.setCapitalization(QFont::AllUppercase);
    saisie.reference->setFont(capitales);
    // The whole block is kept, not just the field, so that _rafraichir hides the label with it. It
    // stays hidden until this means has an amount and accepts a reference.
    saisie.blocReference = reference;
    reference->hide();
    disposition->addWidget(reference);
    return carte;
}

// Offers the client by list or by scanned card; both ways end in _changerClient. The label says
// the client is mandatory when credit is among the active means, even if no amount is on credit
// yet; the rule itself is enforced by the split.
QWidget *PaiementPage::_blocClient()
{
    const bool avecCredit = std::any_of(_saisies.begin(), _saisies.end(),
                                        [](const SaisieMoyen &saisie) { return saisie.moyen.code() == credit; });
    auto *bloc = new QWidget;
    bloc->setObjectName(QStringLiteral("blocClient"));
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(4);
    disposition->addWidget(texteSimple(QStringLiteral("libelleClient"), Role::petit,
                                       avecCredit ? QStringLiteral("Client (obligatoire pour le crédit)")
                                                  : QStringLiteral("Client (fidélité)")));
    auto *rangee = new QHBoxLayout;
    _choixClient = new QComboBox;
    _choixClient->setObjectName(QStringLiteral("client"));
    // Long names are cut by the box, not widening it.
    _choixClient->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    _choixClient->setMinimumContentsLength(12);
    // This entry carries no data, so its itemData is an invalid QVariant, which the handler below
    // turns into no client. It must stay at index 0, where _changerClient expects it.
    _choixClient->addItem(traduction::tr(QStringLiteral("Aucun")));
    for (const ClientLocal &client : _clients) {
        _choixClient->addItem(client.nom(), client.uuid());
        if (_client == client.uuid())
            _choixClient->setCurrentIndex(_choixClient->count() - 1);
    }
    // activated fires for a choice made by the user and not for setCurrentIndex, so _changerClient
    // can move the list without calling itself again.
    connect(_choixClient, &QComboBox::activated, this, [this](int index) {
        const QVariant uuid = _choixClient->itemData(index);
        lancerAction(this, [this, uuid]() -> QCoro::Task<> {
            _changerClient(uuid.isValid() ? std::optional(uuid.toString()) : std::nullopt);
            co_return;
        });
    });
    rangee->addWidget(_choixClient, 1);
    auto *scanner = new QToolButton;
    scanner->setObjectName(QStringLiteral("scannerClient"));
    scanner->setToolTip(traduction::tr(QStringLiteral("Scanner la carte de fidélité")));
    scanner->setIcon(QIcon(icones_paiement::dessin(icones_paiement::Forme::qrCode, 24, QColor(couleurs::marine))));
    scanner->setCursor(Qt::PointingHandCursor);
    connect(scanner, &QToolButton::clicked, this, [this] { _scannerClient(); });
    rangee->addWidget(scanner);
    disposition->addLayout(rangee);
    return bloc;
}

// Recomputes the display from the fields and the members, without changing an amount. It can run
// as often as needed and must be called after any change to _client, _totalMineur, _erreur or
// _enCours.
void PaiementPage::_rafraichir()
{
    if (!_bouton)
        return;

    bool unMontant = false;
    for (const SaisieMoyen &saisie : _saisies) {
        const std::optional<qint64> montant = _monnaie.analyser(saisie.montant->text());
        // The same threshold as in _lire: an amount counts from 1 minor unit, so a zero neither
        // opens the reference field nor turns the rest red.
        const bool saisi = montant && *montant >= 1;
        unMontant = unMontant || saisi;
        saisie.blocReference->setVisible(_aReference(saisie.moyen.code()) && saisi);
    }

    _fidelite->setText(QStringLiteral("Cette vente rapporte environ ")
                       + FormatFr::nombre(_estimationPoints, QStringLiteral("point de fidélité"), QStringLiteral("points de fidélité"))
                       + QLatin1Char('.'));
    // The estimate is computed with or without a client, but points go to someone: it is shown
    // only when a client is chosen and it is above 0.
    _fidelite->setVisible(_client && _estimationPoints > 0);

    const ResultatPaiement resultat = _calcul();
    qint64 dejaSaisi = 0;
    // Adds up what the split attributes to the means, not the raw texts, so this line agrees with
    // the rest and the change shown below it.
    for (const PaiementImpute &impute : resultat.imputes)
        dejaSaisi = CalculMonnaie::somme(dejaSaisi, impute.montantMineur, QStringLiteral("le montant déjà saisi"));
    vider(_resume);
    _resume->addWidget(_ligne(QStringLiteral("Total"), _monnaie.formater(_totalMineur)));
    _resume->addWidget(_ligne(QStringLiteral("Déjà saisi"), _monnaie.formater(dejaSaisi)));
    if (resultat.monnaieRendueMineur > 0)
        _resume->addWidget(_ligne(QStringLiteral("Monnaie à rendre"), _monnaie.formater(resultat.monnaieRendueMineur),
                                  couleurs::vert, true));
    if (resultat.resteMineur > 0)
        _resume->addWidget(_ligne(QStringLiteral("Reste à payer"), _monnaie.formater(resultat.resteMineur),
                                  unMontant ? std::optional<QRgb>(couleurs::rouge) : std::nullopt, true));
    // Change to give back excludes this line. With 1000 due, 1000 typed shows it; if 1200 in cash
    // yields 200 of change, the change line stands there instead.
    if (resultat.probleme == ProblemePaiement::aucun && resultat.resteMineur == 0
        && resultat.monnaieRendueMineur == 0)
        _resume->addWidget(_ligne(QStringLiteral("Paiement complet"), QStringLiteral("OK"), couleurs::vert, true));

    // An unreadable field is skipped by _lire, so the split alone would not notice it; its message
    // therefore comes before the problem found by the split.
    const std::optional<QString> probleme =
        messageDuProbleme(_illisible() ? ProblemePaiement::montantInvalide : resultat.probleme);
    _probleme->setText(probleme.value_or(QString()));
    _probleme->setVisible(probleme.has_value());
    // A refusal from the service stays displayed while the amounts are edited; it is cleared when
    // the next validation starts.
    _texteErreur->definir(_erreur);

    _bouton->definirOccupe(_enCours);
    _bouton->setEnabled(!_enCours && _peutValider(resultat));
}

void PaiementPage::_montrerTotal()
{
    _total->setText(_monnaie.formater(_totalMineur));
    vider(_equivalent);
    _equivalent->addWidget(new EquivalentDevise(_totalMineur, _monnaie, _devise));
}

// Change to give back does not prevent the sale: what counts is that nothing remains due, that the
// split reports no problem and that every filled field can be read.
bool PaiementPage::_peutValider(const ResultatPaiement &resultat) const
{
    return resultat.probleme == ProblemePaiement::aucun && resultat.resteMineur == 0 && !_illisible();
}

bool PaiementPage::_illisible() const
{
    // A blank field, or one holding only spaces, means the means is not used and does not block. A
    // text such as "abc" does.
    return std::any_of(_saisies.begin(), _saisies.end(), [this](const SaisieMoyen &saisie) {
        const QString texte = saisie.montant->text();
        return !texte.trimmed().isEmpty() && !_monnaie.analyser(texte);
    });
}

void PaiementPage::_surSaisie(const QString &code)
{
    // The corrected text written below emits textChanged again and comes back here. The flag stops
    // that inner call, and the outer one does the single refresh.
    if (_correction)
        return;
    SaisieMoyen *saisie = _saisie(code);
    // Cash may exceed the rest, since the surplus is given back as change. Any other means is cut
    // down as it is typed: with 1000 due and 400 in cash, 800 on another means becomes 600, and
    // with nothing left the field is emptied.
    if (code != especes) {
        const std::optional<qint64> montant = _monnaie.analyser(saisie->montant->text());
        const qint64 reste = _restePour(code);
        if (montant && *montant > reste) {
            _correction = true;
            saisie->montant->setText(reste < 1 ? QString() : _texte(reste));
            _correction = false;
        }
    }
    _rafraichir();
}

// Fills an empty field with what the other means leave due. An amount already there is never
// replaced, so moving between the fields does not lose an entry.
void PaiementPage::_surFocus(const QString &code)
{
    QLineEdit *champ = _saisie(code)->montant;
    if (!champ->text().trimmed().isEmpty())
        return;
    const qint64 reste = _restePour(code);
    if (reste <= 0)
        return;
    champ->setText(_texte(reste));
    // After the click that gave the focus, which puts the cursor where it
    // pressed.
    QTimer::singleShot(0, champ, &QLineEdit::selectAll);
}

bool PaiementPage::eventFilter(QObject *objet, QEvent *evenement)
{
    if (evenement->type() == QEvent::FocusIn) {
        for (const SaisieMoyen &saisie : _saisies) {
            if (saisie.montant == objet)
                _surFocus(saisie.moyen.code());
        }
    }
    // The focus event is observed, not consumed: it goes on to the field, which could not show its
    // cursor otherwise.
    return QWidget::eventFilter(objet, evenement);
}

// Leaves code's own entry out of the split, so the answer does not depend on what that field
// holds. With 1000 due, 400 in cash and 100 on a second means, the rest for the second is 600 and
// not 500.
qint64 PaiementPage::_restePour(const QString &code)
{
    // A client counts as chosen: an amount on credit is paid for this proposal.
    const ResultatPaiement resultat = repartirPaiement(true, _actifs(), _lire(code), _totalMineur);
    // Callers compare with 1 or 0 and write the result in a field, so a negative rest is never
    // passed on.
    return std::max<qint64>(resultat.resteMineur, 0);
}

// Unlike _restePour, uses the real client, so an amount on credit without one comes out as a
// problem here.
ResultatPaiement PaiementPage::_calcul()
{
    return repartirPaiement(_client.has_value(), _actifs(), _lire(), _totalMineur);
}

QSet<QString> PaiementPage::_actifs() const
{
    QSet<QString> codes;
    for (const SaisieMoyen &saisie : _saisies)
        codes.insert(saisie.moyen.code());
    return codes;
}

std::vector<PaiementSaisi> PaiementPage::_lire(const std::optional<QString> &sauf) const
{
    std::vector<PaiementSaisi> paiements;
    for (const SaisieMoyen &saisie : _saisies) {
        // Without sauf the comparison is false for every code, and nothing is left out.
        if (saisie.moyen.code() == sauf)
            continue;
        const std::optional<qint64> montant = _monnaie.analyser(saisie.montant->text());
        // Unreadable amounts are dropped silently here; _illisible is what keeps the sale from
        // being validated with one of them.
        if (!montant || *montant < 1)
            continue;
        // Spaces around the reference are removed and letters put in capitals, so " ab12 " becomes
        // "AB12"; a blank reference is passed as none rather than as an empty text.
        const QString reference = saisie.reference->text().trimmed().toUpper();
        paiements.push_back({.moyenCode = saisie.moyen.code(),
                             .montantMineur = *montant,
                             .reference = reference.isEmpty() ? std::nullopt : std::optional(reference)});
    }
    return paiements;
}

// Writes an amount the way it would be typed: no symbol and no spaces, non-breaking ones included,
// so "1 500" goes into the field as "1500".
QString PaiementPage::_texte(qint64 montant) const
{
    QString texte = _monnaie.formater(montant, {.avecSymbole = false});
    texte.removeIf([](QChar c) { return c.isSpace(); });
    return texte;
}

bool PaiementPage::_aReference(const QString &code)
{
    return CaisseService::porteReference(code);
}

// Updates the choice for both kinds of sale, then, for the till basket alone, stores the client in
// the basket and takes the new total. Amounts already typed are kept and split again against that
// total.
void PaiementPage::_changerClient(std::optional<QString> uuid)
{
    _client = uuid;
    const int index = uuid ? _choixClient->findData(*uuid) : 0;
    // findData gives -1 for a uuid that is not in the loaded list; max turns it into index 0, the
    // entry without client.
    _choixClient->setCurrentIndex(std::max(index, 0));
    // The client alone can settle or raise the credit problem, so the display is refreshed even
    // for an order, whose total is not recomputed here.
    _rafraichir();
    if (_commandeUuid)
        return;
    CaisseService &caisse = caisseDe(_session);
    caisse.definirClientPanier(uuid);
    // The price rules may depend on the client.
    _totalMineur = caisse.panierCalcule().totaux.totalTtcMineur;
    _montrerTotal();
    _rafraichir();
}

void PaiementPage::_scannerClient()
{
    auto *scanner = new ScannerPage;
    connect(scanner, &ScannerPage::codeLu, this, [this](const QString &code) {
        lancerAction(this, [this, code]() -> QCoro::Task<> {
            // The lookup happens when a code arrives from the scanner page. An unknown card gives
            // a message and leaves the current client as it was.
            const std::optional<ClientLocal> client = fideliteDe(_session).clientParCode(code);
            if (!client)
                afficherSnack(this, QStringLiteral("Carte inconnue : ") + code, Role::erreur);
            else
                _changerClient(client->uuid());
            co_return;
        });
    });
    NavigationGlobale::empiler(scanner);
}

// Runs without a wait from the guard to the end. The page is marked busy, the sale is recorded,
// the synchronisation is requested if there is one, and the receipt opens; a refusal by the till
// skips these last steps and becomes the page's error text.
void PaiementPage::_valider()
{
    if (_enCours)
        return;
    _enCours = true;
    _erreur.reset();
    _rafraichir();
    const QPointer<QWidget> moi(this);
    // Replaced by the receipt, the page stays under way: nothing starts again.
    const auto fin = qScopeGuard([this, moi] {
        // moi is tested before any member is used, since replacing the page may have destroyed it.
        // The guard is declared outside the try, so it runs after the catch and its refresh shows
        // the _erreur set there; it also frees the page when another exception passes through.
        if (!estAffichee(moi))
            return;
        _enCours = false;
        _rafraichir();
    });
    try {
        OptionsVente options;
        options.clientUuid = _client;
        options.commandeUuid = _commandeUuid;
        const VenteLocale vente = caisseDe(_session).validerVente(_lire(), options);
        // Asked after validerVente has returned, so a refused sale requests nothing. Without a
        // synchronisation the sale goes on to the receipt all the same.
        if (auto *synchro = _session.synchro(); synchro && synchro->planificateur())
            synchro->planificateur()->demander();
        NavigationGlobale::remplacer(this, new TicketPage(_session, vente.uuid()));
    } catch (const CaisseException &refus) {
        _erreur = refus.message();
    }
}

QWidget *PaiementPage::_ligne(const QString &libelle, const QString &valeur, std::optional<QRgb> couleur, bool gras)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("ligneResume"));
    auto *disposition = new QHBoxLayout(ligne);
    disposition->setContentsMargins(0, 0, 0, 0);
    QLabel *gauche = texteSimple(QStringLiteral("libelle"), Role::texte, libelle);
    gauche->setStyleSheet(feuille(couleur, gras));
    disposition->addWidget(gauche, 1);
    QLabel *droite = texteSimple(QStringLiteral("valeur"), Role::texte, valeur);
    // An amount is kept on one line; the label, which takes the stretch, is the part that gives
    // way.
    droite->setWordWrap(false);
    droite->setStyleSheet(feuille(couleur, gras, gras ? 18 : 0));
    disposition->addWidget(droite);
    return ligne;
}

// The pointer goes into _saisies and the callers use it without a test: the codes they pass come
// from that same vector. With two entries of the same code, the first is returned.
PaiementPage::SaisieMoyen *PaiementPage::_saisie(const QString &code)
{
    for (SaisieMoyen &saisie : _saisies) {
        if (saisie.moyen.code() == code)
            return &saisie;
    }
    return nullptr;
}
