/*
 * Runs the form that records a stock transfer in the local database. The first show loads the
 * stores and a first list of products; after that, a new source or search text refreshes the
 * availabilities and redraws both lists. Clicking a result asks for a quantity and turns it into a
 * line, and the two buttons save the lines, as a draft or for sending. The results, the lines and
 * the availabilities are shared state: whatever changes them must refresh the availabilities
 * before the redraws, which read them.
 */
#include "ui/transferts/nouveau_transfert_page.h"

#include "core/synchronisation.h"
#include "domain/quantite.h"
#include "session/session_controller.h"
#include "socle/base/traduction.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/deux_colonnes.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/texte_simple.h"
#include "sync/gestion_avancee.h"
#include "sync/sync_service.h"
#include "sync/textes_en_ligne.h"
#include "ui/commun/dialogue_quantite.h"
#include "ui/commun/fonctions_en_ligne.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/ligne_compte.h"
#include "ui/transferts/icones_transferts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Built afresh for each use on the session's current database. Without a database there is no
// manager, and each caller leaves early on nullopt.
std::optional<GestionAvancee> gestionDe(SessionController &session)
{
    AppDatabase *db = session.db();
    if (!db)
        return std::nullopt;
    return GestionAvancee(*db, &QDateTime::currentDateTime, &SessionController::uuidV4);
}

// The store chosen in the list; none for the central stock.
std::optional<QString> magasinChoisi(const QComboBox *liste)
{
    // The central stock was added with an empty string as its data, so an empty value stands for
    // it. A list with no current entry would read the same way.
    const QString uuid = liste->currentData().toString();
    return uuid.isEmpty() ? std::nullopt : std::optional(uuid);
}

// Stock is counted in whole thousandths and shown in units: 1500 becomes 1.5.
QString enUnites(qint64 milli)
{
    return quantite(double(milli) / 1000);
}

// Empties a layout before it is filled again. takeAt gives up ownership of the item, which is
// deleted here, but deleting an item does not remove its widget: that is why the widget goes to
// retirer first.
void vider(QVBoxLayout *disposition)
{
    while (QLayoutItem *element = disposition->takeAt(0)) {
        if (QWidget *controle = element->widget())
            retirer(controle);
        delete element;
    }
}

// The central stock is the first entry, so both lists start on it; _enregistrer refuses the pair
// until one of them is changed.
QComboBox *listeMagasins(const char *nom)
{
    auto *liste = new QComboBox;
    liste->setObjectName(QString::fromUtf8(nom));
    liste->addItem(traduction::tr(QStringLiteral("Stock central")), QString());
    return liste;
}

QWidget *blocListe(const QString &libelle, QComboBox *liste)
{
    auto *bloc = new QWidget;
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(4);
    colonne->addWidget(texteSimple(QString(), Role::secondaire, libelle));
    colonne->addWidget(liste);
    return bloc;
}

} // namespace

// Lays out the form without reading the database: the stores and products wait for the first
// showEvent. Both save buttons lead to _enregistrer and differ only by the flag they pass.
NouveauTransfertPage::NouveauTransfertPage(SessionController &session, QWidget *parent)
    : PageTitree(traduction::tr(QStringLiteral("Nouveau transfert")), parent)
    , _session(session)
    , _source(listeMagasins("source"))
    , _destination(listeMagasins("destination"))
    , _motif(new QLineEdit)
    , _lignesVue(new QVBoxLayout)
    , _recherche(new QLineEdit)
    , _resultatsVue(new QVBoxLayout)
    , _erreurVue(texteSimple(QStringLiteral("erreur"), Role::erreur))
    , _effectuer(boutonRole(QStringLiteral("effectuer"), traduction::tr(QStringLiteral("Effectuer le transfert")), Role::primaire))
    , _brouillon(boutonRole(QStringLiteral("brouillon"), traduction::tr(QStringLiteral("Enregistrer en brouillon")),
                            Role::contour))
{
    setObjectName(QStringLiteral("nouveauTransfert"));
    auto *trajet = new QHBoxLayout;
    trajet->setSpacing(12);
    trajet->addWidget(blocListe(traduction::tr(QStringLiteral("De")), _source), 1);
    trajet->addWidget(blocListe(traduction::tr(QStringLiteral("Vers")), _destination), 1);
    contenu()->addLayout(trajet);
    // Only what leaves the source changes what is available.
    connect(_source, &QComboBox::currentIndexChanged, this, [this] {
        // The availabilities come first, since both redraws take their stock text from them.
        _rechargerDisponibles();
        _montrerLignes();
        _montrerResultats();
    });

    _motif->setObjectName(QStringLiteral("motif"));
    _motif->setPlaceholderText(traduction::tr(QStringLiteral("Motif")));
    contenu()->addWidget(_motif);

    QLabel *titreProduits = texteSimple(QStringLiteral("titreProduits"), Role::titre, traduction::tr(QStringLiteral("Produits")));
    contenu()->addWidget(titreProduits);
    _lignesVue->setContentsMargins(0, 0, 0, 0);
    contenu()->addLayout(_lignesVue);

    _recherche->setObjectName(QStringLiteral("recherche"));
    _recherche->setPlaceholderText(traduction::tr(QStringLiteral("Rechercher un produit")));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    connect(_recherche, &QLineEdit::textChanged, this, &NouveauTransfertPage::_rechercher);
    contenu()->addWidget(_recherche);
    _resultatsVue->setContentsMargins(0, 0, 0, 0);
    contenu()->addLayout(_resultatsVue);

    contenu()->addWidget(_erreurVue);
    _erreurVue->hide();

    _effectuer->setIcon(icones_transferts::icone(icones_transferts::Forme::transfert, QColor(couleurs::surCouleur)));
    connect(_effectuer, &QPushButton::clicked, this, [this] { _enregistrer(true); });
    connect(_brouillon, &QPushButton::clicked, this, [this] { _enregistrer(false); });
    // Side by side: one under the other, the draft button fell below a window 720 high.
    contenu()->addWidget(deuxColonnes(_effectuer, _brouillon));
    contenu()->addStretch(1);
}

// Loads the data the first time the page is shown; later show events, such as a return from
// another page, leave the form as the user filled it.
void NouveauTransfertPage::showEvent(QShowEvent *evenement)
{
    PageTitree::showEvent(evenement);
    // exchange returns the old flag and clears it in one step, so the load is scheduled once.
    if (!std::exchange(_premiereFois, false))
        return;
    // A zero delay lets the show event finish before the database is read. With the page as
    // context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!reussir(this, [this] { _chargerMagasins(); }))
            return;
        // A search with empty text fills the results before anything is typed; it is skipped when
        // the stores could not be loaded.
        _rechercher(QString());
    });
}

// Appends the stores after the central stock in both lists. It does not clear them, so a second
// call would show each store twice.
void NouveauTransfertPage::_chargerMagasins()
{
    std::optional<GestionAvancee> gestion = gestionDe(_session);
    if (!gestion)
        return;
    _magasins = gestion->magasinsLocaux();
    for (QComboBox *liste : {_source, _destination}) {
        // Filling the source list must not set off its reload of the availabilities. The blocker
        // lasts for one turn of the loop, then signals flow again.
        const QSignalBlocker silence(liste);
        for (const ChoixMagasin &magasin : _magasins)
            liste->addItem(magasin.nom, magasin.uuid);
    }
}

// Runs at each change of the search text. The redraws stand outside the guarded block, so they
// also happen when there is no database, and then show the results already held.
void NouveauTransfertPage::_rechercher(const QString &texte)
{
    reussir(this, [&] {
        std::optional<GestionAvancee> gestion = gestionDe(_session);
        if (!gestion)
            return;
        _resultats = gestion->produitsLocaux(texte);
        _rechargerDisponibles();
    });
    _montrerLignes();
    _montrerResultats();
}

// Reads what the chosen source can give for the products on screen. Without a database the earlier
// figures are kept.
void NouveauTransfertPage::_rechargerDisponibles()
{
    std::optional<GestionAvancee> gestion = gestionDe(_session);
    if (!gestion)
        return;
    // A product added under an earlier search may be missing from the current results, and its
    // line still shows a stock: the query takes both lists, and the set removes duplicates.
    QSet<QString> produits;
    for (const ChoixProduit &produit : _resultats)
        produits.insert(produit.uuid);
    for (const LigneTransfert &ligne : _lignes)
        produits.insert(ligne.produit.uuid);
    _disponibles = gestion->disponiblesA(magasinChoisi(_source), produits);
}

// A product absent from the availabilities is unknown at the source, not at zero, so the text
// falls back on its known stock under another label. An availability of 2500 is shown as 2.5, and
// one of 0 is still shown as available stock.
QString NouveauTransfertPage::_texteStock(const ChoixProduit &produit) const
{
    if (_disponibles && _disponibles->contains(produit.uuid))
        return traduction::tr(QStringLiteral("Disponible à l'origine")) + QStringLiteral(" : ")
               + enUnites(_disponibles->value(produit.uuid));
    return traduction::tr(QStringLiteral("Stock connu")) + QStringLiteral(" : ") + enUnites(produit.stockMilli);
}

// Asks for a quantity and adds the product as a line. A product known to have nothing at the
// source is refused before the dialog opens; one whose availability is unknown goes through.
void NouveauTransfertPage::_ajouter(const ChoixProduit &produit)
{
    const bool connu = _disponibles && _disponibles->contains(produit.uuid);
    if (connu && _disponibles->value(produit.uuid) <= 0) {
        infoEnLigne(this, traduction::tr(QStringLiteral("Rien de disponible à l'origine pour ce produit.")), true);
        return;
    }
    // The limit given to the dialog, in units. A known availability of 2500 gives 2.5. Failing
    // that, the product's own stock serves when the source is the central stock and the figure is
    // positive. In the other cases no maximum is given.
    std::optional<double> maximum;
    if (connu)
        maximum = double(_disponibles->value(produit.uuid)) / 1000;
    else if (!magasinChoisi(_source) && produit.stockMilli > 0)
        maximum = double(produit.stockMilli) / 1000;

    // The product and the limit are captured by copy, because the coroutine goes on after this
    // method has returned and a new search may replace _resultats meanwhile.
    lancerAction(this, [this, produit, maximum]() -> QCoro::Task<> {
        // The page may go away while the dialog is open. This pointer is tested after the wait,
        // before any member is touched.
        const QPointer<QWidget> moi(this);
        const QString titre = produit.libelle;
        const std::optional<double> nombre = co_await demanderQuantite(this, titre, maximum);
        if (!nombre || !estAffichee(moi))
            co_return;
        // The dialog refuses a number that does not read as thousandths.
        const qint64 milli = Quantite::analyser(QString::number(*nombre, 'f', 3)).value();
        // The line keeps its own copy of the product, so it can still be drawn once the search no
        // longer finds it.
        _lignes.push_back({.produit = produit, .quantiteMilli = milli});
        _rechargerDisponibles();
        _montrerLignes();
        // This redraw takes the product out of the results, now that it has a line.
        _montrerResultats();
    });
}

// Checks the form, writes the transfer locally, then asks for a synchronisation. The flag tells
// creerTransfert whether the transfer is to be sent or kept as a draft. Nothing is written when
// there is no line, when both ends are the same or when the session has no database.
void NouveauTransfertPage::_enregistrer(bool envoyer)
{
    // A refusal leaves the cursor where the form is to be mended.
    if (_lignes.empty()) {
        _recherche->setFocus(Qt::OtherFocusReason);
        infoEnLigne(this, traduction::tr(QStringLiteral("Ajoutez au moins un produit.")), true);
        return;
    }
    const std::optional<QString> source = magasinChoisi(_source);
    const std::optional<QString> destination = magasinChoisi(_destination);
    // Two empty optionals compare equal, so central stock to central stock is refused just like a
    // store to itself.
    if (source == destination) {
        _destination->setFocus(Qt::OtherFocusReason);
        infoEnLigne(this, traduction::tr(QStringLiteral("L'origine et la destination doivent être différentes.")), true);
        return;
    }

    // Signed out: nothing is left to write into.
    std::optional<GestionAvancee> gestion = gestionDe(_session);
    if (!gestion)
        return;

    _effectuer->setEnabled(false);
    _brouillon->setEnabled(false);
    // Clears the message of an earlier attempt, so that it does not stay beside a new one.
    _erreur.clear();
    _montrerErreur();
    std::vector<LigneTransfertDemandee> lignes;
    // The manager receives product identifiers and thousandths; the label and stock held in each
    // line serve the display.
    for (const LigneTransfert &ligne : _lignes)
        lignes.push_back({.produitUuid = ligne.produit.uuid, .quantiteMilli = ligne.quantiteMilli});
    // The failure comes back as a value, null on success, so the buttons are enabled again on both
    // paths before it is looked at.
    const std::exception_ptr echec = echecDe(
        [&] { gestion->creerTransfert(source, destination, lignes, _motif->text().trimmed(), envoyer); });
    _effectuer->setEnabled(true);
    _brouillon->setEnabled(true);
    // The page stays open with its lines and reason intact, so the user can try again.
    if (echec) {
        _erreur = texteEchec(echec);
        _montrerErreur();
        return;
    }
    // By now the transfer is saved. A session without a synchronisation service merely skips this
    // prompt.
    if (SynchroSession *synchro = _session.synchro(); synchro && synchro->service())
        synchro->service()->synchroniser();
    infoEnLigne(this, traduction::tr(QStringLiteral("Transfert enregistré : il sera envoyé au serveur dès que possible.")));
    // Emitted before the page is closed, so the list behind is told while the sender is still in
    // place.
    Q_EMIT transfertEnregistre();
    fermerPage(this);
}

// Rebuilds every row from _lignes; the rows hold no state of their own, so any change to the lines
// or availabilities must be followed by a call here.
void NouveauTransfertPage::_montrerLignes()
{
    vider(_lignesVue);
    for (size_t rang = 0; rang < _lignes.size(); ++rang) {
        const LigneTransfert &ligne = _lignes[rang];
        auto *vue = new LigneCompte(QPixmap(), ligne.produit.libelle, _texteStock(ligne.produit));
        vue->setObjectName(QStringLiteral("ligne"));
        vue->icone()->hide();
        QLabel *nombre = texteSimple(QStringLiteral("quantite"), Role::texte, enUnites(ligne.quantiteMilli));
        nombre->setStyleSheet(QStringLiteral("QLabel { font-weight: 700; font-size: 16pt; }"));
        vue->ajouterFin(nombre);
        auto *enlever = new QToolButton;
        enlever->setObjectName(QStringLiteral("retirer"));
        enlever->setAutoRaise(true);
        enlever->setToolTip(traduction::tr(QStringLiteral("Retirer")));
        enlever->setIcon(icones_transferts::icone(icones_transferts::Forme::retirer, QColor(couleurs::gris)));
        // The row remembers the product's uuid, not its rank or a reference into _lignes: both
        // would go stale as soon as another line was removed.
        connect(enlever, &QToolButton::clicked, this, [this, uuid = ligne.produit.uuid] {
            std::erase_if(_lignes, [&](const LigneTransfert &l) { return l.produit.uuid == uuid; });
            _montrerLignes();
            // Once its line is gone, the product shows again among the results if the current
            // search holds it.
            _montrerResultats();
        });
        vue->ajouterFin(enlever);
        _lignesVue->addWidget(vue);
    }
}

// Draws the results that have no line yet. Leaving out the others keeps a product from being
// picked a second time, so a transfer holds one line for each product.
void NouveauTransfertPage::_montrerResultats()
{
    vider(_resultatsVue);
    for (const ChoixProduit &produit : _resultats) {
        const bool dejaLa = std::any_of(_lignes.begin(), _lignes.end(), [&](const LigneTransfert &ligne) {
            return ligne.produit.uuid == produit.uuid;
        });
        if (dejaLa)
            continue;
        auto *vue = new LigneCompte(QPixmap(), produit.libelle, _texteStock(produit));
        vue->setObjectName(QStringLiteral("resultat"));
        vue->icone()->hide();
        auto *ajout = new QLabel;
        ajout->setPixmap(icones::dessin(icones::Forme::ajout, 22, QColor(couleurs::marine)));
        vue->ajouterFin(ajout);
        // The click handler owns a copy of the product, as _resultats is replaced by the next
        // search.
        connect(vue, &LigneCompte::clicked, this, [this, produit] { _ajouter(produit); });
        _resultatsVue->addWidget(vue);
    }
}

void NouveauTransfertPage::_montrerErreur()
{
    // Text and visibility change together: an empty message hides the label, so it takes no room
    // in the form.
    _erreurVue->setText(_erreur);
    _erreurVue->setVisible(!_erreur.isEmpty());
}
