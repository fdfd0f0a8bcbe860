/*
 * Shows one inventory with its lines, takes the counted quantities and validates them. charger
 * reads the inventory, its lines and the product names, then construireCorps makes a row of each
 * line; a change in the tables listened to starts a reload. Typed text is held in _champs under
 * the line's uuid, apart from the widgets, so a reload does not wipe it. Validation saves the
 * count, asks for confirmation, then has the stock service apply it. The status of the loaded
 * inventory decides whether the count can still be edited.
 */
#include "ui/stocks/inventaire_detail_page.h"

#include "domain/format_fr.h"
#include "data/app_database.h"
#include "documents/identite_doc.h"
#include "domain/monnaie_de_base.h"
#include "domain/quantite.h"
#include "gestion/gestion_exception.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/confirmer.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "stocks/stocks_service.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/menu_document.h"
#include "ui/commun/executer.h"
#include "ui/commun/scanner_page.h"
#include "ui/commun/supprimer_confirme.h"
#include "ui/commun/noms_cache.h"
#include "ui/commun/pastille_statut.h"
#include "ui/stocks/quantite_comptee.h"
#include "ui/stocks/stocks_de.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Title until the inventory's number is known, and the text shown when there is no number or no
// designation.
const QString titreParDefaut = QStringLiteral("Inventaire");

// Adds bold and colour on top of the role's look. With neither, no style sheet is set and the
// role's look stays as it is.
QLabel *colore(const QString &nom, Role role, const QString &texte, std::optional<QRgb> couleur, bool gras = false)
{
    QLabel *etiquette = texteSimple(nom, role, texte);
    QString style = gras ? QStringLiteral("font-weight: 700;") : QString();
    if (couleur)
        style += QStringLiteral(" color: %1;").arg(QColor(*couleur).name());
    if (!style.isEmpty())
        etiquette->setStyleSheet(style);
    return etiquette;
}

// Counted minus theoretical, in the stored milli units: 12500 counted against 10000 gives 2500, a
// gain, and 9000 gives -1000, a loss. A line not counted has no difference at all, which callers
// keep apart from a difference of zero.
std::optional<qint64> ecart(const InventaireDetailLocal &ligne)
{
    if (!ligne.quantiteInventaireMilli())
        return std::nullopt;
    return *ligne.quantiteInventaireMilli() - ligne.quantiteStockMilli();
}

} // namespace

InventaireDetailPage::InventaireDetailPage(SessionController &session, QString uuid, QWidget *parent)
    : PageChargee(titreParDefaut, parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("inventaireDetail"));
    if (AppDatabase *db = session.db()) {
        // The products table is listened to as well, because the rows show product names that can
        // change while the inventory does not.
        const QSet<QString> lues{db->inventairesLocaux().nomSql(), db->inventaireDetailsLocaux().nomSql(),
                                 db->produitsLocaux().nomSql()};
        // The set is copied into the callback, which outlives this constructor.
        _abonnement = db->ecouterChangements([this, lues](const QSet<QString> &tables) {
            // A change that comes before the first load has finished is ignored; reloading only
            // makes sense once there is something shown.
            if (estChargee() && tables.intersects(lues))
                recharger();
        });
    }
}

InventaireDetailPage::~InventaireDetailPage() = default;

QCoro::Task<> InventaireDetailPage::charger()
{
    AppDatabase &db = *_session.db();
    _inventaire = db.inventairesLocaux().trouver(_uuid);
    // Emptied before the test, so an inventory that has disappeared leaves no lines from the
    // previous load.
    _lignes.clear();
    if (_inventaire) {
        NomsCache noms(db);
        noms.charger();
        const auto &details = db.inventaireDetailsLocaux();
        for (InventaireDetailLocal &detail : db.selectionner(details, {.condition = details.inventaireUuid().egal(_uuid)})) {
            // The name has to be looked up before the next line moves detail away.
            QString nom = noms.produit(detail.produitUuid());
            _lignes.push_back({std::move(detail), std::move(nom)});
        }
        // Sorted here and not in the query, since the name comes from the cache and not from the
        // lines' table.
        std::sort(_lignes.begin(), _lignes.end(), [](const Ligne &a, const Ligne &b) { return a.nom < b.nom; });
        for (const Ligne &ligne : _lignes) {
            // Only a line not seen before takes its stored quantity. On a reload, text typed but
            // not yet saved therefore wins over the stored value. A line without a count gets an
            // empty string, which _enregistrerComptage skips.
            if (!_champs.contains(ligne.detail.uuid()))
                _champs.insert(ligne.detail.uuid(), ligne.detail.quantiteInventaireMilli()
                                                        ? Quantite::formater(*ligne.detail.quantiteInventaireMilli())
                                                        : QString());
        }
        _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    }
    definirTitre(_inventaire ? _inventaire->numero().value_or(titreParDefaut) : titreParDefaut);
    _ajouterActions();
    co_return;
}

// Also false when the inventory was not found, so callers need no test of their own. It opens the
// fields and offers saving, validation and deletion; when false, the header shows the gain and the
// loss.
bool InventaireDetailPage::_encours() const
{
    return _inventaire && _inventaire->statut() == texteDe(InventaireLocalStatut::encours);
}

// Runs at each load, but the buttons must be added only once. _suppression doubles as the mark
// that they are there: later calls only update its visibility. While no inventory is found nothing
// is added, so a later load that finds one can still do it.
void InventaireDetailPage::_ajouterActions()
{
    if (_suppression) {
        _suppression->setVisible(_encours());
        return;
    }
    if (!_inventaire)
        return;
    // The document is built when the menu calls back, from the lines loaded at that moment.
    auto *menu = new MenuDocument([this] { return document(); });
    menu->setObjectName(QStringLiteral("document"));
    page()->ajouterAction(menu);
    QToolButton *scanner =
        PageTitree::boutonIcone(icones::Forme::scanner, QStringLiteral("scanner"), QStringLiteral("Scanner un produit"));
    connect(scanner, &QToolButton::clicked, this, &InventaireDetailPage::_scannerProduit);
    page()->ajouterAction(scanner);
    _suppression = PageTitree::boutonIcone(icones::Forme::supprimer, QStringLiteral("supprimer"), QStringLiteral("Supprimer"));
    connect(_suppression, &QToolButton::clicked, this, [this] {
        lancerAction(this, [this] {
            return supprimerConfirme(this, _session, QStringLiteral("Supprimer cet inventaire ?"),
                                     QStringLiteral("Le comptage saisi sera perdu."),
                                     [this] { stocksDe(_session).supprimerInventaire(_uuid); },
                                     QStringLiteral("Inventaire supprimé."));
        });
    });
    page()->ajouterAction(_suppression);
    _suppression->setVisible(_encours());
}

QWidget *InventaireDetailPage::construireCorps()
{
    // These point to widgets of the body being replaced. They are cleared before the
    // missing-inventory return too, so that filtering and saving never reach old rows.
    _rangees.clear();
    _zones.clear();
    if (!_inventaire)
        return ecranVide(QStringLiteral("Inventaire introuvable."));
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("inventaire"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(10);
    disposition->addWidget(_entete());

    auto *recherche = new QLineEdit;
    recherche->setObjectName(QStringLiteral("filtre"));
    recherche->setPlaceholderText(QStringLiteral("Filtrer les produits"));
    recherche->setClearButtonEnabled(true);
    connect(recherche, &QLineEdit::textChanged, this, [this](const QString &texte) { _filtrer(texte); });
    disposition->addWidget(recherche);

    for (const Ligne &ligne : _lignes) {
        QWidget *rangee = _ligne(ligne);
        // Held in lower case like the filter, so the search ignores case: "VIS" finds "Vis
        // laiton".
        _rangees.emplace_back(rangee, ligne.nom.toLower());
        disposition->addWidget(rangee);
    }
    _filtrer(_filtre);

    // Once the inventory is no longer in progress its rows remain, read-only, without the buttons
    // that would write.
    if (_encours()) {
        QPushButton *enregistrer =
            boutonRole(QStringLiteral("enregistrer"), QStringLiteral("Enregistrer le comptage"), Role::contour);
        connect(enregistrer, &QPushButton::clicked, this, [this] { _enregistrerComptage(); });
        disposition->addWidget(enregistrer);
        QPushButton *valider = boutonRole(QStringLiteral("valider"), QStringLiteral("Valider"), Role::primaire);
        connect(valider, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _valider(); }); });
        disposition->addWidget(valider);
    }
    disposition->addStretch(1);
    return corps;
}

QWidget *InventaireDetailPage::_entete()
{
    auto *entete = new QWidget;
    entete->setObjectName(QStringLiteral("entete"));
    auto *disposition = new QVBoxLayout(entete);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto *haut = new QHBoxLayout;
    auto *textes = new QVBoxLayout;
    textes->addWidget(colore(QStringLiteral("designation"), Role::texte,
                             _inventaire->designation().value_or(titreParDefaut), std::nullopt, true));
    // Counts the stored quantities and not the typed text: with 10 lines, 3 saved and 2 only
    // typed, the header says 3 / 10. A stored zero counts as counted.
    const auto comptees = std::count_if(_lignes.begin(), _lignes.end(), [](const Ligne &ligne) {
        return ligne.detail.quantiteInventaireMilli().has_value();
    });
    textes->addWidget(texteSimple(QStringLiteral("resume"), Role::petit,
                                  FormatFr::dateIso(_inventaire->dateInventaire()) + QStringLiteral("  -  ")
                                      + QString::number(comptees) + QStringLiteral(" / ")
                                      + QString::number(_lignes.size()) + QStringLiteral(" produits comptés")));
    haut->addLayout(textes, 1);
    haut->addWidget(new PastilleStatut(_inventaire->statut()), 0, Qt::AlignTop);
    disposition->addLayout(haut);
    // The two values are read from the inventory itself; they are not worked out again from the
    // lines.
    if (!_encours()) {
        auto *ecarts = new QHBoxLayout;
        ecarts->addWidget(colore(QStringLiteral("gain"), Role::texte,
                                 QStringLiteral("Gain : ") + _monnaie.formater(_inventaire->valeurEcartPositifMineur()),
                                 couleurs::vert));
        ecarts->addWidget(colore(QStringLiteral("perte"), Role::texte,
                                 QStringLiteral("Perte : ") + _monnaie.formater(_inventaire->valeurEcartNegatifMineur()),
                                 couleurs::rouge));
        ecarts->addStretch(1);
        disposition->addLayout(ecarts);
    }
    return entete;
}

QWidget *InventaireDetailPage::_ligne(const Ligne &ligne)
{
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("ligne"));
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 4, 0, 4);
    auto *textes = new QVBoxLayout;
    textes->addWidget(texteSimple(QStringLiteral("produit"), Role::texte, ligne.nom));
    QString detail = QStringLiteral("Théorique ") + Quantite::formater(ligne.detail.quantiteStockMilli());
    std::optional<QRgb> couleur;
    // A line not counted, or counted equal to the stock, shows neither difference nor colour. The
    // plus sign is added by hand: 2500 is shown with "+" in green, and -1000 in red without it.
    // The stored count is used, so the text does not follow the typing.
    if (const auto difference = ecart(ligne.detail); difference && *difference != 0) {
        detail += QStringLiteral("  -  écart ") + (*difference > 0 ? QStringLiteral("+") : QString())
            + Quantite::formater(*difference);
        couleur = *difference > 0 ? couleurs::vert : couleurs::rouge;
    }
    textes->addWidget(colore(QStringLiteral("theorique"), Role::petit, detail, couleur));
    disposition->addLayout(textes, 1);

    // No label: the row names the product, the hint the count.
    auto *champ = new ChampTexte(QString());
    champ->setObjectName(QStringLiteral("compte"));
    champ->setFixedWidth(96);
    QLineEdit *zone = champ->champ();
    // Filled from _champs and not from the stored count, which brings unsaved text back after a
    // rebuild.
    zone->setText(_champs.value(ligne.detail.uuid()));
    zone->setPlaceholderText(QStringLiteral("Compte"));
    zone->setAlignment(Qt::AlignRight);
    zone->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    zone->setReadOnly(!_encours());
    // Lets _enregistrerComptage find the field of a faulty line from the line's uuid.
    _zones.insert(ligne.detail.uuid(), champ);
    // textEdited reports the user's typing and not setText. The uuid is copied, because ligne
    // refers to an element of _lignes, which a reload empties.
    connect(zone, &QLineEdit::textEdited, this,
            [this, cle = ligne.detail.uuid()](const QString &texte) { _champs.insert(cle, texte); });
    disposition->addWidget(champ, 0, Qt::AlignTop);
    return rangee;
}

// Only changes what is visible. _enregistrerComptage goes through _lignes, so quantities typed in
// hidden rows are saved as well. An empty filter shows all the rows.
void InventaireDetailPage::_filtrer(const QString &filtre)
{
    _filtre = filtre.trimmed().toLower();
    for (const auto &[rangee, nom] : _rangees)
        rangee->setVisible(_filtre.isEmpty() || nom.contains(_filtre));
}

// Gives true when the count is saved or there is nothing to save, and false at the first
// unreadable quantity or when the write fails. Nothing is sent before all the lines are read: with
// 5, "abc" and 7 typed, it stops at "abc" and the 5 is not written either.
bool InventaireDetailPage::_enregistrerComptage()
{
    StocksService::Comptage collectees;
    // The errors are cleared before the loop, because it stops at the first faulty line and would
    // leave old messages on the lines after it.
    for (ChampTexte *champ : std::as_const(_zones))
        champ->definirErreur(std::nullopt);
    for (const Ligne &ligne : _lignes) {
        const QString texte = _champs.value(ligne.detail.uuid()).trimmed();
        // An empty field means not counted and is skipped, not read as zero.
        if (texte.isEmpty())
            continue;
        const auto quantite = quantiteComptee(texte);
        if (!quantite) {
            // The faulty line shows, even outside the filter, with the cursor in its field.
            if (ChampTexte *champ = _zones.value(ligne.detail.uuid())) {
                champ->parentWidget()->show();
                champ->refuser(QStringLiteral("Quantité invalide."));
            }
            return false;
        }
        // Sends only what differs from the stored count. A line without one holds an empty
        // optional, which differs from any quantity, so a first count of 0 is sent too.
        if (quantite != ligne.detail.quantiteInventaireMilli())
            collectees.emplace_back(ligne.detail.uuid(), *quantite);
    }
    // Nothing to write counts as success, so _valider can go on when the count was saved earlier.
    if (collectees.empty())
        return true;
    return executer(this, _session, [&] { stocksDe(_session).compterInventaire(_uuid, collectees); },
                    QStringLiteral("Comptage enregistré."));
}

QCoro::Task<> InventaireDetailPage::_valider()
{
    // validerInventaire receives only the inventory's uuid, so the typed quantities must be stored
    // before it is called. They stay stored if the user then declines the confirmation.
    if (!_enregistrerComptage())
        co_return;
    // The page can be destroyed while the question is open. The guarded pointer then becomes null,
    // and it is tested after the wait before any member is used.
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(
        this, QStringLiteral("Valider cet inventaire ?"),
        QStringLiteral("Le stock des produits comptés sera remplacé par les quantités saisies. Les produits non comptés "
                       "ne changent pas."),
        QStringLiteral("Valider"));
    if (!confirme || !estAffichee(moi))
        co_return;
    if (executer(this, _session, [this] { stocksDe(_session).validerInventaire(_uuid); },
                 QStringLiteral("Inventaire validé : stock mis à jour.")))
        fermerPage(this);
}

void InventaireDetailPage::_scannerProduit()
{
    auto *scanner = new ScannerPage;
    connect(scanner, &ScannerPage::codeLu, this, [this](const QString &code) {
        // A code read while this page is not the one displayed is dropped.
        if (!estAffichee(QPointer<QWidget>(this)))
            return;
        AppDatabase &db = *_session.db();
        const auto &produits = db.produitsLocaux();
        // The comparison is exact, so spaces or a line end around the scanned code are removed
        // first.
        const auto produit = db.premier(produits, {.condition = produits.codebarre().egal(code.trimmed())});
        if (!produit) {
            afficherSnack(this, QStringLiteral("Code inconnu : ") + code, Role::erreur);
            return;
        }
        // Checked before filtering: the label of a product outside this inventory could hide all
        // the rows without saying why.
        const bool present = std::any_of(_lignes.begin(), _lignes.end(), [&](const Ligne &ligne) {
            return ligne.detail.produitUuid() == produit->uuid();
        });
        if (!present) {
            afficherSnack(this, produit->libelle() + QStringLiteral(" ne fait pas partie de cet inventaire."),
                          Role::erreur);
            return;
        }
        _filtrer(produit->libelle());
    });
    NavigationGlobale::empiler(scanner);
}

// Works from the loaded lines, so quantities typed but not saved do not appear in the document. It
// throws when there is no inventory, as it has nothing to return.
DocumentSimple InventaireDetailPage::document() const
{
    // The inventory may have gone since the menu was shown.
    if (!_inventaire)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Inventaire introuvable."));
    AppDatabase &db = *_session.db();
    // Columns are numbered from 0: 1, 2 and 3 are the three quantities, and 0 is the product.
    DocumentSimple document{.identite = IdentiteDoc::charger(db),
                            .titre = QStringLiteral("Inventaire"),
                            .numero = _inventaire->numero(),
                            .sousTitre = FormatFr::dateIso(_inventaire->dateInventaire()),
                            .entetes = {QStringLiteral("Produit"), QStringLiteral("Théorique"), QStringLiteral("Compté"),
                                        QStringLiteral("Écart")},
                            .colonnesDroite = {1, 2, 3}};
    if (_inventaire->designation())
        document.infos.emplace_back(QStringLiteral("Désignation"), *_inventaire->designation());
    const bool valide = _inventaire->statut() == texteDe(InventaireLocalStatut::valide);
    document.infos.emplace_back(QStringLiteral("Statut"), valide ? QStringLiteral("Validé") : QStringLiteral("En cours"));
    for (const Ligne &ligne : _lignes) {
        const auto compte = ligne.detail.quantiteInventaireMilli();
        const auto difference = ecart(ligne.detail);
        // A line not counted leaves its last two cells empty. Unlike the row on screen, a line
        // counted equal to the stock does print its zero difference.
        document.lignes.push_back({ligne.nom, Quantite::formater(ligne.detail.quantiteStockMilli()),
                                   compte ? Quantite::formater(*compte) : QString(),
                                   difference ? Quantite::formater(*difference) : QString()});
    }
    // The totals are added only for a validated inventory; with any other status the document ends
    // with its lines.
    if (valide)
        document.totaux = {{QStringLiteral("Gain"), _monnaie.formater(_inventaire->valeurEcartPositifMineur())},
                           {QStringLiteral("Perte"), _monnaie.formater(_inventaire->valeurEcartNegatifMineur())}};
    return document;
}
