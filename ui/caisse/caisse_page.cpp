/*
 * Runs the till: opening and closing its session, finding products, filling the basket, and moving
 * between the sale, the tables and the open orders. _recharger reads the current state into the
 * members, then either has _construireCorps rebuild the whole body or refreshes only the products
 * and the basket panel. The pointers to widgets of the body are null while their part is not
 * built, so they are tested before use. Actions on the till pass through _faire when they wait and
 * _faireAussitot when they do not; both turn a CaisseException into a message on the page. After a
 * wait, the page is checked before it is used again.
 */
#include "ui/caisse/caisse_page.h"

#include "socle/widgets/action_page.h"
#include "ui/caisse/caisse_de.h"
#include "caisse/caisse_exception.h"
#include "caisse/caisse_service.h"
#include "ui/commun/ligne_compte.h"
#include "ui/caisse/dernieres_ventes_page.h"
#include "ui/commun/dialogue_caisse.h"
#include "ui/caisse/onglets_resto.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/commun/fermeture_page.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/indicateur_progression.h"
#include "domain/monnaie_de_base.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "ui/caisse/panneau_panier.h"
#include "gestion/droits.h"
#include "resto/resto_service.h"
#include "sync/planificateur_synchro.h"
#include "domain/quantite.h"
#include "socle/widgets/remplacement.h"
#include "caisse/resultat_fermeture.h"
#include "ui/caisse/scan_vente_page.h"
#include "ui/commun/devise_affichage.h"
#include "socle/widgets/separateur.h"
#include "session/services_societe.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/synchro/bandeau_synchro.h"
#include "poste/tiroir_caisse.h"
#include "socle/base/traduction.h"
#include "ui/traces_ui.h"
#include "tresorerie/versement_service.h"
#include "ui/commun/pieces_tresorerie.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

QToolButton *boutonBarre(icones::Forme forme, const char *nom, const QString &infobulle)
{
    return PageTitree::boutonIcone(forme, QLatin1StringView(nom), infobulle);
}

// Green "Stock 3" above 0, red "Rupture" at 0 or below.
QLabel *pastilleStock(qint64 stockMilli)
{
    const bool enStock = stockMilli > 0;
    // The stock is counted in thousandths: 3000 is written "Stock 3", and a stock of 500, half a
    // unit, still counts as in stock.
    auto *pastille = new QLabel(enStock ? QStringLiteral("Stock ") + Quantite::formater(stockMilli)
                                        : QStringLiteral("Rupture"));
    pastille->setObjectName(QStringLiteral("stock"));
    pastille->setTextFormat(Qt::PlainText);
    // A click on the badge must reach the product line under it, which adds the product to the
    // basket.
    pastille->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QColor couleur(enStock ? couleurs::vert : couleurs::rouge);
    // The background is the text colour again, at an opacity of 30 out of 255.
    pastille->setStyleSheet(QStringLiteral("color: %1; background: rgba(%2, %3, %4, 30); border-radius: 10px; "
                                           "padding: 2px 10px; font-weight: 600;")
                                .arg(couleur.name())
                                .arg(couleur.red())
                                .arg(couleur.green())
                                .arg(couleur.blue()));
    return pastille;
}

// Whether the till shows the room and the open orders: to a user who may
// work in the room, and to anyone once the company has a table.
bool avecRestaurant(SessionController &session, AppDatabase &db)
{
    ServicesSociete *services = session.services();
    if (!services)
        return false;
    // One of these rights is enough. The tables are looked up only for a user who has none of
    // them, as the second test is skipped when the first holds.
    return services->resto.aUnDroit({droits::restaurants_caisse, droits::resto_vente_create, droits::resto_vente_view,
                            droits::resto_caisse_operation, droits::tables_view, droits::tables_create})
           || db.premier(db.tablesRestoLocales()).has_value();
}

} // namespace

CaissePage::CaissePage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _page(new PageTitree(traduction::tr(QStringLiteral("Caisse"))))
    , _fermerSession(boutonBarre(icones::Forme::cadenas, "fermerSession", traduction::tr(QStringLiteral("Fermer la session"))))
    , _verserEspeces(boutonBarre(icones::Forme::paiements, "verserEspeces", QStringLiteral("Verser les espèces")))
    , _disposition(new QVBoxLayout)
{
    setObjectName(QStringLiteral("caisse"));
    // An empty result means that no drawer can be opened from here, and the button is then not
    // made at all.
    if (ouvrirTiroirCaisse()) {
        QToolButton *tiroir =
            boutonBarre(icones::Forme::boutique, "tiroir", traduction::tr(QStringLiteral("Ouvrir le tiroir-caisse")));
        connect(tiroir, &QToolButton::clicked, this, [this] { lancerAction(this, [this] { return _ouvrirTiroir(); }); });
        _page->ajouterAction(tiroir);
    }
    QToolButton *ventes = boutonBarre(icones::Forme::horloge, "dernieresVentes", traduction::tr(QStringLiteral("Dernières ventes")));
    connect(ventes, &QToolButton::clicked, this,
            [this] { NavigationGlobale::empiler(new DernieresVentesPage(_session)); });
    _page->ajouterAction(ventes);
    // Hidden until _recharger knows whether a session is open; the button for remitting cash waits
    // for the same reading.
    _fermerSession->hide();
    connect(_fermerSession, &QToolButton::clicked, this, [this] { lancerAction(this, [this] { return _fermer(); }); });
    _page->ajouterAction(_fermerSession);
    _verserEspeces->hide();
    connect(_verserEspeces, &QToolButton::clicked, this,
            [this] { NavigationGlobale::empiler(pageOuverte(PageOuverte::nouveauVersement, _session)); });
    _page->ajouterAction(_verserEspeces);
    _page->placerSousTitre(new BandeauSynchro(session));

    // The results and the basket share the whole height: no scrolling column.
    _page->findChild<QWidget *>(QStringLiteral("defilement"))->hide();
    auto *hote = new QWidget;
    hote->setObjectName(QStringLiteral("corpsCaisse"));
    hote->setLayout(_disposition);
    _disposition->setContentsMargins(0, 0, 0, 0);
    _page->layout()->addWidget(hote);
    // Gives the body all the height the header leaves. The cast holds only as long as PageTitree
    // lays itself out with a QVBoxLayout.
    static_cast<QVBoxLayout *>(_page->layout())->setStretchFactor(hote, 1);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);
    // Gives the page a body at once; the first reading waits for showEvent.
    _construireCorps();
}

CaissePage::~CaissePage() = default;

void CaissePage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // Sets the flag and tests its former value in one step, so the first load starts once however
    // often the page is shown again.
    if (std::exchange(_dejaAffichee, true)) {
        // Back from a page above: the next scan goes to the search.
        if (_champRecherche)
            _champRecherche->setFocus();
        return;
    }
    // Just after the first frame.
    QTimer::singleShot(0, this, [this] { lancerAction(this, [this] { return _premierChargement(); }); });
}

// On success _recharger has already built the body, and nothing is left to do here. A failure is
// kept in _echecChargement, which _construireCorps shows before anything else and which the next
// successful reload clears.
QCoro::Task<> CaissePage::_premierChargement()
{
    const QPointer<QWidget> page(this);
    const std::exception_ptr echec = co_await echecDeTache([this] { return _recharger(); });
    // A first load that failed says why rather than spinning for ever.
    if (!echec || !estAffichee(page))
        co_return;
    _echecChargement = texteEchec(echec);
    _construireCorps();
}

QCoro::Task<> CaissePage::_recharger()
{
    const QPointer<QWidget> page(this);
    // Each run takes a number and gives up if a newer one has started meanwhile. Typing two
    // letters quickly starts runs 1 and 2; if run 1 resumes after run 2 began, it finds 2 in the
    // counter and leaves every member as it was.
    const int numero = ++_rechargements;
    AppDatabase *db = _session.db();
    if (!db)
        throw std::logic_error("aucune société ouverte");
    const Monnaie monnaie = monnaieDeBase(*db, db->societesLocales(), db->devisesLocales());
    // The only wait of the method. What follows runs in one go, so the session, the products and
    // the currency kept below belong to the same reading.
    const std::optional<DeviseActive> devise = co_await deviseAffichageActive(_session, _session.secrets());
    if (!estAffichee(page))
        co_return;
    CaisseService &caisse = caisseDe(_session);
    const std::optional<SessionCaisseLocale> ouverte = caisse.sessionOuverte();
    std::vector<ProduitLocal> produits;
    // Products are searched only while a session is open; a closed till keeps an empty list.
    if (ouverte)
        produits = caisse.rechercher(_recherche);
    const bool avecResto = avecRestaurant(_session, *db);
    // A later reload, started by the next keystroke, has the newer results.
    if (numero != _rechargements)
        co_return;
    // Compared before the members are overwritten below. The body is rebuilt on the first load,
    // after a failed one, when the session opens or closes, and when the restaurant tabs appear or
    // go. A keystroke changes none of these, so the search field is kept, with its text and its
    // cursor, and only the list under it is replaced.
    const bool autreEtat = !_charge || _echecChargement || ouverte.has_value() != _sessionCaisse.has_value()
                           || avecResto != _avecResto;
    const bool autresDevises = monnaie != _monnaie || devise != _devise;
    _monnaie = monnaie;
    _devise = devise;
    _sessionCaisse = ouverte;
    _produits = std::move(produits);
    _avecResto = avecResto;
    _charge = true;
    _echecChargement.reset();
    _fermerSession->setVisible(_sessionCaisse.has_value());
    // The opposite of the closing button: cash is remitted once the session is closed, and only by
    // a user who may do so.
    _verserEspeces->setVisible(!_sessionCaisse && pieces_tresorerie::saisie(_session).peutVerser());
    if (autreEtat) {
        _construireCorps();
        co_return;
    }
    // Null while the tables or the orders are on show; the products are then only kept, and drawn
    // when the sale comes back.
    if (_resultats)
        _afficherProduits();
    // The panel is refreshed from here only for a change of currency or of its display; a plain
    // search leaves it alone.
    if (_panneau && autresDevises)
        _panneau->actualiser();
}

QCoro::Task<> CaissePage::_apresPaiement()
{
    // The search is reset only once the basket is empty; while it still holds something, the
    // cashier keeps the products found.
    if (caisseDe(_session).panier().empty()) {
        _recherche.clear();
        if (_champRecherche) {
            // The reload below reads the emptied search.
            const QSignalBlocker silence(_champRecherche);
            _champRecherche->clear();
        }
    }
    co_await _recharger();
}

// Gives true when the action went through and false when the till refused it. Any other exception
// goes on to whoever awaits. The action is taken by value so that it lives in this coroutine for
// as long as the wait lasts, and the page is watched because it may be destroyed meanwhile.
QCoro::Task<bool> CaissePage::_faire(std::function<QCoro::Task<>()> action)
{
    const QPointer<QWidget> page(this);
    try {
        co_await action();
    } catch (const CaisseException &refus) {
        if (page)
            _refuser(refus);
        co_return false;
    }
    if (page)
        _definirErreur(std::nullopt);
    co_return true;
}

// The refusal is caught inside the guarded call, which therefore sees a normal end; the flag
// carries it out, so that both a refusal and another failure give false. The former error is
// cleared only after a real success.
bool CaissePage::_faireAussitot(const std::function<void()> &action)
{
    bool refuse = false;
    const bool fait = reussir(this, [&] {
        try {
            action();
        } catch (const CaisseException &refus) {
            _refuser(refus);
            refuse = true;
        }
    });
    if (!fait || refuse)
        return false;
    _definirErreur(std::nullopt);
    return true;
}

void CaissePage::_refuser(const CaisseException &refus)
{
    _definirErreur(refus.message());
    // The line in the page keeps the message in any case; the passing notice is only for a page
    // the user is looking at.
    if (estAffichee(QPointer<QWidget>(this)))
        afficherSnack(this, refus.message(), Role::erreur);
}

void CaissePage::_definirErreur(const std::optional<QString> &erreur)
{
    // Kept even when no label exists, as on the restaurant tabs, so that the next label made by
    // _ligneErreur can show it.
    _erreur = erreur;
    if (!_erreurAffichee)
        return;
    _erreurAffichee->setText(erreur.value_or(QString()));
    _erreurAffichee->setVisible(erreur.has_value());
}

void CaissePage::_demanderSynchro()
{
    // With no synchronisation, or one without a planner, nothing is asked and no error is raised:
    // what the till has done stands on its own.
    if (SynchroSession *synchro = _session.synchro(); synchro && synchro->planificateur())
        synchro->planificateur()->demander();
}

QCoro::Task<> CaissePage::_ouvrir()
{
    const QPointer<QWidget> page(this);
    // The refus check is what lets the amount be dereferenced after the dialog; without it, an
    // unreadable text would give an empty result there.
    const DialogueCaisse::Question question{
        .nom = QStringLiteral("ouvertureCaisse"),
        .titre = traduction::tr(QStringLiteral("Ouvrir la caisse")),
        .libelle = QStringLiteral("Fond de caisse (") + _monnaie.symbole() + QStringLiteral(")"),
        .confirmation = traduction::tr(QStringLiteral("Ouvrir")),
        .texte = QStringLiteral("0"),
        .refus = DialogueCaisse::montantLisible(_monnaie),
    };
    const std::optional<QString> texte = co_await DialogueCaisse::demander(this, question);
    // A cancelled dialog gives no text, and the till stays closed.
    if (!texte || !estAffichee(page))
        co_return;
    // The dialog took only a readable amount.
    const qint64 fond = *_monnaie.analyser(*texte);
    const std::function<QCoro::Task<>()> ouverture = [this, fond] { return _ouvrirAvec(fond); };
    co_await _faire(ouverture);
}

// The session is opened first. If that is refused, the exception leaves through _faire, and
// neither the synchronisation nor the reload takes place.
QCoro::Task<> CaissePage::_ouvrirAvec(qint64 fondMineur)
{
    caisseDe(_session).ouvrirSession(fondMineur);
    _demanderSynchro();
    co_await _recharger();
}

QCoro::Task<> CaissePage::_fermer()
{
    if (!_sessionCaisse)
        co_return;
    const QPointer<QWidget> page(this);
    // Worked out before the dialog and used only in its message; the report shown after closing
    // takes its figures from the closing itself.
    const qint64 attendu = caisseDe(_session).especesAttendues(*_sessionCaisse);
    const DialogueCaisse::Question question{
        .nom = QStringLiteral("fermetureCaisse"),
        .titre = traduction::tr(QStringLiteral("Fermer la session")),
        .libelle = QStringLiteral("Espèces comptées (") + _monnaie.symbole() + QStringLiteral(")"),
        .confirmation = traduction::tr(QStringLiteral("Fermer")),
        .message = QStringLiteral("Espèces attendues : ") + _monnaie.formater(attendu),
        .refus = DialogueCaisse::montantLisible(_monnaie),
    };
    const std::optional<QString> texte = co_await DialogueCaisse::demander(this, question);
    if (!texte || !estAffichee(page))
        co_return;
    // The dialog took only a readable amount.
    const qint64 declare = *_monnaie.analyser(*texte);
    const std::function<QCoro::Task<>()> fermeture = [this, declare] { return _fermerAvec(declare); };
    co_await _faire(fermeture);
}

// The reload comes before the report, so the closed till is already behind the message. If the
// page has gone meanwhile, only the report is lost: the session is closed all the same.
QCoro::Task<> CaissePage::_fermerAvec(qint64 declareMineur)
{
    const QPointer<QWidget> page(this);
    const ResultatFermeture resultat = caisseDe(_session).fermerSession(declareMineur);
    _demanderSynchro();
    co_await _recharger();
    if (!estAffichee(page))
        co_return;
    const QStringList lignes = {
        QStringLiteral("Ventes : ") + QString::number(resultat.nbVentes),
        QStringLiteral("Chiffre d'affaires : ") + _monnaie.formater(resultat.ca),
        QStringLiteral("Attendu : ") + _monnaie.formater(resultat.attendu),
        QStringLiteral("Compté : ") + _monnaie.formater(resultat.declare),
        QStringLiteral("Écart : ") + _monnaie.formater(resultat.ecart),
    };
    co_await informer(this, QStringLiteral("sessionFermee"), traduction::tr(QStringLiteral("Session fermée")),
                      lignes.join(QLatin1Char('\n')));
}

// Waits until the scan page is closed, then reads everything again, as the same till was at work
// there. Nothing is read when this page is no longer on show.
QCoro::Task<> CaissePage::_scanner()
{
    const QPointer<QWidget> page(this);
    auto *scan = new ScanVentePage(_session);
    const QPointer<QWidget> ouverte(scan);
    NavigationGlobale::empiler(scan);
    co_await fermeture(ouverte);
    if (estAffichee(page))
        co_await _recharger();
}

QCoro::Task<> CaissePage::_ouvrirTiroir()
{
    // Asked for again at the click, as the answer may differ from the one that made the button.
    const OuvertureTiroir ouverture = ouvrirTiroirCaisse();
    if (!ouverture)
        co_return;
    const QPointer<QWidget> page(this);
    QString texte;
    // The failure is caught here rather than left to lancerAction, so that it is worded for the
    // drawer. The lambda refers to locals of this coroutine, which stay alive while it is awaited.
    const std::exception_ptr echec =
        co_await echecDeTache([&]() -> QCoro::Task<> { texte = co_await ouverture(); });
    if (page)
        afficherSnack(this, echec ? texteEchecTiroir(echec) : texte, echec ? Role::erreur : Role::succes);
}

// Every change of the text starts a reload without delay; those overtaken by a newer one drop out
// by their number in _recharger.
void CaissePage::_chercher(const QString &texte)
{
    _recherche = texte;
    lancerAction(this, [this] { return _recharger(); });
}

// Looks for the product in order: the line highlighted with the arrows, then the exact barcode,
// then the only result if there is just one. With three results, none highlighted and a text that
// is no barcode, nothing is added and the text stays for the cashier to refine.
void CaissePage::_valider()
{
    const QString code = _champRecherche->text().trimmed();
    // No product is found by an empty search.
    if (code.isEmpty())
        return;
    std::optional<QString> uuid;
    if (_choisi >= 0 && _choisi < int(_produits.size())) {
        uuid = _produits[_choisi].uuid();
    } else {
        std::optional<ProduitLocal> produit;
        // A failed reading ends here, with the text kept so that Enter can be pressed again.
        if (!reussir(this, [&] { produit = caisseDe(_session).parCodeBarres(code); }))
            return;
        if (produit)
            uuid = produit->uuid();
        else if (_produits.size() == 1)
            uuid = _produits.front().uuid();
    }
    if (!uuid)
        return;
    _faireAussitot([this, uuid = *uuid] { caisseDe(_session).ajouterAuPanier(uuid); });
    // Emptied whether the addition was refused or not; the change reloads.
    _champRecherche->clear();
}

// Moves the highlight and keeps it within the list. With four lines and the last one chosen, Down
// asks for 4 and stays on 3; with none chosen, _choisi is -1 and Down asks for 0, the first line.
// An empty list leaves -1.
void CaissePage::_choisir(int rang)
{
    if (_choisi >= 0 && _choisi < int(_lignesProduits.size()))
        _lignesProduits[_choisi]->marquerChoisie(false);
    _choisi = _lignesProduits.empty() ? -1 : std::clamp(rang, 0, int(_lignesProduits.size()) - 1);
    if (_choisi < 0)
        return;
    LigneCompte *ligne = _lignesProduits[_choisi];
    ligne->marquerChoisie(true);
    _defilement->ensureWidgetVisible(ligne);
}

bool CaissePage::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == _champRecherche && evenement->type() == QEvent::KeyPress) {
        const int touche = static_cast<QKeyEvent *>(evenement)->key();
        // Both arrows are taken from the field even when the highlight cannot move; on the first
        // line, Up leaves it there.
        if (touche == Qt::Key_Down || touche == Qt::Key_Up) {
            if (touche == Qt::Key_Down)
                _choisir(_choisi + 1);
            else if (_choisi > 0)
                _choisir(_choisi - 1);
            return true;
        }
        // F12 pays: the search, which always has the keyboard, keeps Enter for the products.
        if (touche == Qt::Key_F12 && _panneau) {
            _panneau->encaisser();
            return true;
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

void CaissePage::_construireCorps()
{
    // Cleared before anything is built, since the widgets they point to go away with the old body.
    // The builders below set again only those their part contains, and the rest of the class takes
    // null to mean absent.
    _erreurAffichee = nullptr;
    _champRecherche = nullptr;
    _boutonOuvrir = nullptr;
    _resultats = nullptr;
    _defilement = nullptr;
    _lignesProduits.clear();
    _choisi = -1;
    _panneau = nullptr;
    QWidget *corps = nullptr;
    // A failure is tested before the loading state, or a first load that failed would keep showing
    // the spinner.
    if (_echecChargement) {
        corps = ecranVide(*_echecChargement);
    } else if (!_charge) {
        corps = new QWidget;
        corps->setObjectName(QStringLiteral("chargement"));
        auto *centre = new QVBoxLayout(corps);
        centre->addWidget(new IndicateurProgression, 0, Qt::AlignCenter);
    } else if (_avecResto) {
        corps = new QWidget;
        corps->setObjectName(QStringLiteral("avecOnglets"));
        auto *pile = new QVBoxLayout(corps);
        pile->setContentsMargins(0, 0, 0, 0);
        pile->setSpacing(0);
        pile->addWidget(ongletsResto(_onglet, [this](const QString &onglet) { _choisirOnglet(onglet); }));
        pile->addWidget(_contenuOnglet(), 1);
    } else {
        corps = _contenuOnglet();
    }
    // The new body is put in only once it is complete, in the place of the old one.
    remplacer(_disposition, _corps, corps, 1);
    // Shown now, the search can take the keyboard: the till is worked from it;
    // closed, Enter opens it.
    if (_champRecherche)
        _champRecherche->setFocus();
    else if (_boutonOuvrir)
        _boutonOuvrir->setFocus();
}

// The tab counts only while the restaurant is shown. If it goes while "tables" is chosen, _onglet
// keeps its value but the sale is displayed, as for any other name.
QWidget *CaissePage::_contenuOnglet()
{
    if (_avecResto && _onglet == QLatin1String("tables"))
        return pageOuverte(PageOuverte::tablesEnCaisse, _session);
    if (_avecResto && _onglet == QLatin1String("encours"))
        return pageOuverte(PageOuverte::commandesEnCaisse, _session);
    return _sessionCaisse ? _ouverte() : _fermee();
}

void CaissePage::_choisirOnglet(const QString &onglet)
{
    // Choosing the current tab again does nothing, so the page in it is not thrown away. Another
    // tab is built anew each time.
    if (onglet == _onglet)
        return;
    _onglet = onglet;
    _construireCorps();
}

// Makes the label that _definirErreur writes to from now on, then gives it the error already kept,
// so a refusal outlives a rebuild of the body. One body holds one such label.
QLabel *CaissePage::_ligneErreur()
{
    _erreurAffichee = new QLabel;
    _erreurAffichee->setObjectName(QStringLiteral("erreur"));
    // A message holding markup characters is shown as it is written.
    _erreurAffichee->setTextFormat(Qt::PlainText);
    _erreurAffichee->setWordWrap(true);
    _erreurAffichee->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::rouge).name()));
    _definirErreur(_erreur);
    return _erreurAffichee;
}

QWidget *CaissePage::_fermee()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("fermee"));
    auto *pile = new QVBoxLayout(corps);
    pile->setContentsMargins(24, 24, 24, 24);
    pile->setSpacing(16);
    pile->addStretch();
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(icones::Forme::boutique, 96, QColor(couleurs::marine)));
    pile->addWidget(icone, 0, Qt::AlignHCenter);
    auto *texte = new QLabel(traduction::tr(QStringLiteral("La caisse est fermée")));
    texte->setObjectName(QStringLiteral("texteFermee"));
    texte->setTextFormat(Qt::PlainText);
    texte->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600;"));
    pile->addWidget(texte, 0, Qt::AlignHCenter);
    QLabel *erreur = _ligneErreur();
    erreur->setAlignment(Qt::AlignCenter);
    pile->addWidget(erreur);
    auto *ouvrir = new QPushButton(traduction::tr(QStringLiteral("Ouvrir la caisse")));
    ouvrir->setObjectName(QStringLiteral("ouvrirCaisse"));
    donnerRole(ouvrir, Role::primaire);
    // Lets Enter press the button while it has the keyboard; otherwise only the space bar would.
    ouvrir->setAutoDefault(true);
    connect(ouvrir, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _ouvrir(); }); });
    pile->addWidget(ouvrir, 0, Qt::AlignHCenter);
    _boutonOuvrir = ouvrir;
    pile->addStretch();
    return corps;
}

QWidget *CaissePage::_ouverte()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("ouverte"));
    auto *pile = new QVBoxLayout(corps);
    pile->setContentsMargins(16, 12, 16, 0);
    pile->setSpacing(8);

    // The kept search is put in before textChanged is connected, so rebuilding the body does not
    // start a reload.
    _champRecherche = new QLineEdit(_recherche);
    _champRecherche->setObjectName(QStringLiteral("recherche"));
    _champRecherche->setPlaceholderText(traduction::tr(QStringLiteral("Produit ou code-barres")));
    _champRecherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)),
                               QLineEdit::LeadingPosition);
    connect(_champRecherche, &QLineEdit::textChanged, this, [this](const QString &texte) { _chercher(texte); });
    connect(_champRecherche, &QLineEdit::returnPressed, this, [this] { _valider(); });
    // Sends the field's keys through eventFilter first, for the arrows and F12.
    _champRecherche->installEventFilter(this);
    auto *scanner = new QToolButton;
    scanner->setObjectName(QStringLiteral("scanner"));
    scanner->setIcon(icones::icone(icones::Forme::scanner, QColor(couleurs::marine)));
    scanner->setIconSize(QSize(22, 22));
    scanner->setToolTip(traduction::tr(QStringLiteral("Scanner avec la caméra")));
    scanner->setAutoRaise(true);
    connect(scanner, &QToolButton::clicked, this, [this] { lancerAction(this, [this] { return _scanner(); }); });
    auto *ligneRecherche = new QHBoxLayout;
    ligneRecherche->addWidget(_champRecherche, 1);
    ligneRecherche->addWidget(scanner);
    pile->addLayout(ligneRecherche);
    pile->addWidget(_ligneErreur());

    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("resultats"));
    _resultats = new QVBoxLayout(liste);
    _resultats->setContentsMargins(0, 0, 0, 0);
    _resultats->setSpacing(2);
    _defilement = new QScrollArea;
    _defilement->setWidgetResizable(true);
    _defilement->setFrameShape(QFrame::NoFrame);
    _defilement->setWidget(liste);
    pile->addWidget(_defilement, 1);
    // Draws the products already read into _produits; it needs _resultats, set just above.
    _afficherProduits();

    pile->addWidget(separateur());
    _panneau = new PanneauPanier(*this, _session);
    pile->addWidget(_panneau);
    return corps;
}

void CaissePage::_afficherProduits()
{
    // Forgotten before the lines are removed, so the highlight never points to a line that has
    // gone. The list is filled again in the order of _produits, which lets _choisi serve as the
    // index in both.
    _lignesProduits.clear();
    _choisi = -1;
    // The layout hands over each item, which is deleted here, while its widget is detached and
    // retired separately. The stretch added at the end has no widget and goes the same way, so
    // stretches do not pile up.
    while (QLayoutItem *element = _resultats->takeAt(0)) {
        if (QWidget *ligne = element->widget()) {
            ligne->setParent(nullptr);
            retirer(ligne);
        }
        delete element;
    }
    for (const ProduitLocal &produit : _produits) {
        LigneCompte *ligne = _ligneProduit(produit);
        _lignesProduits.push_back(ligne);
        _resultats->addWidget(ligne);
    }
    // Takes the height left over, so a short list stays at the top.
    _resultats->addStretch();
}

LigneCompte *CaissePage::_ligneProduit(const ProduitLocal &produit)
{
    auto *ligne = new LigneCompte(QPixmap(), produit.libelle(), _monnaie.formater(produit.prixVenteMineur()));
    ligne->setObjectName(QStringLiteral("produit"));
    ligne->icone()->hide();
    // A long name takes at most the height of two lines of text.
    ligne->titre()->setMaximumHeight(ligne->titre()->fontMetrics().lineSpacing() * 2);
    // A product whose stock is not managed gets no badge, rather than one saying it has run out.
    if (produit.gestionStock()) {
        // The stored stock when the displayed one cannot be read.
        qint64 stock = produit.stockMilli();
        try {
            stock = caisseDe(_session).stockAffiche(produit.uuid());
        } catch (const std::exception &erreur) {
            qCWarning(tracesUi, "caisse: stock affiche illisible: %s", erreur.what());
        }
        ligne->ajouterFin(pastilleStock(stock));
    }
    auto *ajout = new QLabel;
    ajout->setPixmap(icones::dessin(icones::Forme::ajout, 22, QColor(couleurs::marine)));
    ajout->setAttribute(Qt::WA_TransparentForMouseEvents);
    ligne->ajouterFin(ajout);
    // The identifier is copied, because the product belongs to _produits, which the next reload
    // replaces while the line may still be there. The mouse goes through the icon and the badge,
    // so the whole line adds the product.
    connect(ligne, &LigneCompte::clicked, this,
            [this, uuid = produit.uuid()] { _faireAussitot([this, uuid] { caisseDe(_session).ajouterAuPanier(uuid); }); });
    return ligne;
}
