/*
 * Lets the user pick a label model and a number of labels per product, then makes a PDF to print,
 * preview or share. _lire loads products, models and currency from the database, and
 * construireCorps draws them. _selection, keyed by product uuid, lives outside the drawn widgets,
 * so it survives searches and rebuilds. Rows and bulk buttons change it through _changer or
 * _toutDecocher, which keep the visible rows and the summary in step. _agir joins the selection
 * with the loaded products, builds the bytes with _pdf and waits for the chosen output while the
 * bar is disabled.
 */
#include "ui/etiquettes/etiquettes_page.h"

#include "domain/format_fr.h"
#include "socle/widgets/action_page.h"
#include "ui/etiquettes/apercu_etiquettes_page.h"
#include "data/app_database.h"
#include "ui/commun/sortie_document.h"
#include "ui/etiquettes/echec_etiquettes.h"
#include "socle/widgets/ecran_vide.h"
#include "documents/ecrivain_pdf.h"
#include "ui/commun/fermeture_page.h"
#include "socle/widgets/icones.h"
#include "documents/identite_doc.h"
#include "socle/widgets/indicateur_progression.h"
#include "ui/etiquettes/ligne_produit_etiquette.h"
#include "ui/etiquettes/modele_etiquette_page.h"
#include "domain/monnaie_de_base.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"

#include <QComboBox>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Given to the base page, the printing and the sharing alike. ApercuEtiquettesPage spells the same
// text itself, so a new wording has to be made there too.
const QString nomTache = QStringLiteral("Étiquettes produits");

// Whole millimetres for the format line; "-" for a size that is no number.
QString mmEntiers(double mm)
{
    // Rounds halves away from zero: 48.5 reads "49".
    return std::isfinite(mm) ? QString::number(std::round(mm), 'f', 0) : QStringLiteral("-");
}

QString descriptionFormat(const ModeleEtiquette &modele)
{
    // A sheet of 3 columns and 8 rows with labels of 70 x 37 mm reads "Planche A4 : 3 x 8 (70 x 37
    // mm)". The two single arg calls fill %1 and %2; the two-string call then takes the lowest
    // markers left, %3 and %4.
    if (modele.estPlanche())
        return QStringLiteral("Planche A4 : %1 x %2 (%3 x %4 mm)")
            .arg(modele.colonnes)
            .arg(modele.lignes)
            .arg(mmEntiers(modele.largeurEtiquetteMm()), mmEntiers(modele.hauteurEtiquetteMm()));
    return QStringLiteral("Rouleau : %1 x %2 mm, une étiquette par page")
        .arg(mmEntiers(modele.largeurMm), mmEntiers(modele.hauteurMm));
}

QLabel *ligneColoree(const QString &nom, QRgb couleur, const QString &texte)
{
    QLabel *ligne = texteSimple(nom, Role::petit, texte);
    ligne->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleur).name()));
    return ligne;
}

QToolButton *boutonIcone(const QString &nom, icones::Forme forme, QRgb couleur, const QString &bulle)
{
    auto *bouton = new QToolButton;
    bouton->setObjectName(nom);
    bouton->setIcon(icones::icone(forme, QColor(couleur)));
    bouton->setIconSize(QSize(22, 22));
    bouton->setToolTip(bulle);
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setAutoRaise(true);
    return bouton;
}

// Only texte is lowered here: recherche must already be in lower case, as _filtres prepares it, or
// a capital in it would never match.
bool contient(const QString &texte, const QString &recherche)
{
    return texte.toLower().contains(recherche);
}

} // namespace

EtiquettesPage::EtiquettesPage(SessionController &session, QStringList preselection, QWidget *parent)
    : PageChargee(nomTache, parent)
    , _session(session)
    , _barre(new QFrame)
    , _resume(texteSimple(QStringLiteral("resume"), Role::texte))
    , _partager(boutonIcone(QStringLiteral("partager"), icones::Forme::partager, couleurs::marine,
                            QStringLiteral("Partager le PDF")))
    , _apercu(new QPushButton(QStringLiteral("Aperçu")))
    , _imprimer(new QPushButton(QStringLiteral("Imprimer")))
{
    setObjectName(QStringLiteral("etiquettes"));
    // A uuid given twice still makes one entry of 1 label, as the map keeps one value per key.
    for (const QString &uuid : preselection)
        _selection.insert(uuid, 1);

    _barre->setObjectName(QStringLiteral("barreActions"));
    _barre->setAttribute(Qt::WA_StyledBackground);
    // The selector names the bar, so the background does not spread to the label and buttons
    // inside it.
    _barre->setStyleSheet(QStringLiteral("QFrame#barreActions { background: %1; }").arg(texteCss(couleurs::surface)));
    auto *ombre = new QGraphicsDropShadowEffect(_barre);
    ombre->setBlurRadius(12);
    // The negative offset throws the shadow upwards, over the content above the bar.
    ombre->setOffset(0, -2);
    ombre->setColor(QColor::fromRgba(couleurs::voile::ombre));
    _barre->setGraphicsEffect(ombre);
    _resume->setStyleSheet(QStringLiteral("font-weight: 600;"));
    _apercu->setObjectName(QStringLiteral("apercu"));
    donnerRole(_apercu, Role::contour);
    _imprimer->setObjectName(QStringLiteral("imprimer"));
    _imprimer->setIcon(icones::icone(icones::Forme::imprimer, QColor(couleurs::surCouleur)));
    donnerRole(_imprimer, Role::primaire);
    auto *rangee = new QHBoxLayout(_barre);
    rangee->setContentsMargins(16, 10, 16, 10);
    rangee->setSpacing(10);
    rangee->addWidget(_resume, 1);
    rangee->addWidget(_partager);
    rangee->addWidget(_apercu);
    rangee->addWidget(_imprimer);
    // Shared by the three buttons. Each connection keeps its own copy, since this local is gone
    // when a click comes.
    const auto lancer = [this](Action action) { lancerAction(this, [this, action] { return _agir(action); }); };
    connect(_partager, &QToolButton::clicked, this, [lancer] { lancer(Action::partager); });
    connect(_apercu, &QPushButton::clicked, this, [lancer] { lancer(Action::apercu); });
    connect(_imprimer, &QPushButton::clicked, this, [lancer] { lancer(Action::imprimer); });
    // Hidden until construireCorps shows it with the first body. The bar itself is made once and
    // outlives the bodies.
    _barre->hide();
    placerPied(_barre);
}

QCoro::Task<> EtiquettesPage::charger()
{
    // Without an open database nothing is read: _choisi stays as it was, and on a first opening
    // construireCorps then draws the progress indicator.
    if (_session.db())
        _lire(std::nullopt);
    co_return;
}

EtiquettesService EtiquettesPage::_service() const
{
    // Dereferences the session's database, so it must be open when this is called.
    return EtiquettesService(*_session.db());
}

void EtiquettesPage::_charger(std::optional<QString> choisir)
{
    if (!_session.db())
        return;
    // A failed reading leaves the members as they were, so the rebuild that follows draws the
    // previous data again.
    reussir(this, [&] { _lire(choisir); });
    reconstruire();
}

// Reads everything into locals and assigns the members only at the end, so an exception from the
// database leaves the page with its former, consistent set. The database must be open: both
// callers check it first.
void EtiquettesPage::_lire(const std::optional<QString> &choisir)
{
    AppDatabase &db = *_session.db();
    const auto &produits = db.produitsLocaux();
    // The order asked for here is also the order of the rows on the page and of the lines given to
    // the PDF.
    auto lus = db.selectionner(produits, {.condition = produits.statut().egal(texteDe(ProduitLocalStatut::ac)),
                                          .ordre = {produits.libelle().croissant()}});
    const EtiquettesService service = _service();
    // Read once: a stored model without identifier gets a new one at every reading.
    ModelesPerso perso = service.modelesPerso();
    // The built-in models come first, so the last fallback below lands on one of them whenever
    // there are any.
    std::vector<ModeleEtiquette> modeles = ModeleEtiquette::predefinis();
    modeles.insert(modeles.end(), perso.modeles.begin(), perso.modeles.end());
    // The first id found among the models wins: choisir, or the remembered one when no choisir is
    // given, then the current _choisi, then the first model. A choisir that matches nothing goes
    // straight to _choisi, without trying the remembered id. After a deletion, _choisi still holds
    // the deleted id; if the remembered id is not found either, the first model is shown.
    const std::optional<QString> voulu = choisir ? choisir : service.dernierModeleId();
    const Monnaie monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());

    const auto trouver = [&modeles](const std::optional<QString> &id) {
        return id ? std::find_if(modeles.begin(), modeles.end(), [&](const ModeleEtiquette &m) { return m.id == *id; })
                  : modeles.end();
    };
    auto choix = trouver(voulu);
    if (choix == modeles.end())
        choix = trouver(_choisi);
    if (choix == modeles.end())
        choix = modeles.begin();
    // The id is copied out before modeles is moved, because choix is an iterator into it. An empty
    // model list leaves no choice at all.
    _choisi = choix == modeles.end() ? std::nullopt : std::optional(choix->id);
    _produits = std::move(lus);
    _modeles = std::move(modeles);
    _perso = std::move(perso);
    _monnaie = monnaie;
}

// Looks the model up by id at each call, because _lire replaces the whole vector. The pointer is
// valid only until the next reading; it is null when nothing is chosen or the id is not in the
// list.
const ModeleEtiquette *EtiquettesPage::_modele() const
{
    if (!_choisi)
        return nullptr;
    const auto trouve = std::find_if(_modeles.begin(), _modeles.end(),
                                     [this](const ModeleEtiquette &m) { return m.id == *_choisi; });
    return trouve == _modeles.end() ? nullptr : &*trouve;
}

// The search is trimmed and lowered once, then looked for in the label and the barcode. " Caf"
// finds "Café moulu"; a search of blanks shows every product. The pointers lead into _produits and
// die with the next reading.
std::vector<const ProduitLocal *> EtiquettesPage::_filtres() const
{
    const QString recherche = _texteRecherche.trimmed().toLower();
    std::vector<const ProduitLocal *> montres;
    for (const ProduitLocal &produit : _produits) {
        if (recherche.isEmpty() || contient(produit.libelle(), recherche) ||
            contient(produit.codebarre().value_or(QString()), recherche))
            montres.push_back(&produit);
    }
    return montres;
}

std::vector<LigneEtiquette> EtiquettesPage::_lignes() const
{
    std::vector<LigneEtiquette> lignes;
    // Walks the products rather than the selection, which is sorted by uuid. A selected uuid that
    // is not among the loaded products gives no line.
    for (const ProduitLocal &produit : _produits) {
        const auto quantite = _selection.constFind(produit.uuid());
        if (quantite != _selection.cend())
            lignes.push_back({produit, *quantite});
    }
    return lignes;
}

int EtiquettesPage::_total() const
{
    int total = 0;
    for (const int quantite : _selection)
        total += quantite;
    return total;
}

QByteArray EtiquettesPage::_pdf(AppDatabase &db, const ModeleEtiquette &modele, const std::vector<LigneEtiquette> &lignes)
{
    const Monnaie monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    std::optional<IdentiteDoc> identite;
    // The company's identity is read only for a model that prints it; otherwise the generator
    // receives an empty optional.
    if (modele.afficherSociete)
        identite = IdentiteDoc::charger(db, QString());
    QHash<QString, FamilleLocale> familles;
    // All families are read in one query and indexed by uuid, so the generator's lookups need no
    // further database access.
    for (FamilleLocale &famille : db.selectionner(db.famillesLocales()))
        familles.insert(famille.uuid(), std::move(famille));
    // The callback holds its own copy of the index and does not depend on this function's locals.
    // An unknown uuid gives an empty optional.
    const EtiquettePdf::Familles trouverFamille = [familles](const QString &uuid) -> std::optional<FamilleLocale> {
        const auto trouvee = familles.constFind(uuid);
        if (trouvee == familles.cend())
            return std::nullopt;
        return *trouvee;
    };
    return EtiquettePdf().generer(modele, lignes, monnaie, identite, trouverFamille);
}

QPageLayout EtiquettesPage::_formatPage(const ModeleEtiquette &modele)
{
    if (modele.estPlanche())
        return formatA4();
    // ExactMatch keeps Qt from replacing a label size by a standard paper size that is merely
    // close to it.
    const QPageSize taille(QSizeF(modele.largeurMm * pointsParMm, modele.hauteurMm * pointsParMm), QPageSize::Point,
                           QString(), QPageSize::ExactMatch);
    return QPageLayout(taille, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QCoro::Task<> EtiquettesPage::_agir(Action action)
{
    // Taken before any wait: the rows stay usable during the output, and later ticks do not alter
    // the set being printed.
    const std::vector<LigneEtiquette> lignes = _lignes();
    if (lignes.empty()) {
        // A hint, neither a success nor a failure: the plain dark bar.
        afficherSnack(this, QStringLiteral("Cochez au moins un produit."), Role::secondaire);
        co_return;
    }
    const ModeleEtiquette *choisi = _modele();
    if (!choisi)
        co_return;
    // A copy, because choisi points into _modeles and a reading during the wait would replace that
    // vector.
    const ModeleEtiquette modele = *choisi;
    // A model that reports an error stops here, before it is remembered or any PDF is made.
    if (const auto erreur = modele.erreur()) {
        afficherSnack(this, *erreur, Role::erreur);
        co_return;
    }
    // Lets the code after the wait find out whether the page still exists without touching this.
    const QPointer<QWidget> moi(this);
    _definirOccupe(true);
    // The whole run is inside, so a failure to remember the model, to build the PDF or to output
    // it ends in the same message below.
    const std::exception_ptr echec = co_await echecDeTache([&]() -> QCoro::Task<> {
        // Done before the PDF is made, so the model stays the remembered one even when its
        // generation or printing then fails.
        _service().memoriserDernier(modele.id);
        const QByteArray octets = _pdf(*_session.db(), modele, lignes);
        const QPageLayout format = _formatPage(modele);
        switch (action) {
        case Action::imprimer:
            co_await imprimerPdf(this, octets, format, nomTache);
            break;
        case Action::apercu: {
            auto *apercu = new ApercuEtiquettesPage(octets, format);
            NavigationGlobale::empiler(apercu);
            // The run lasts as long as the preview is open, and so the bar's buttons stay disabled
            // until it is closed.
            co_await fermeture(apercu);
            break;
        }
        case Action::partager: {
            const Partage partage{octets, QStringLiteral("etiquettes.pdf"), QString(), nomTache};
            co_await partager(this, partage);
            break;
        }
        }
    });
    // Has to come before any use of this: the page may have been destroyed during the wait.
    if (!estAffichee(moi))
        co_return;
    if (echec)
        signalerEchecEtiquettes(this, echec);
    _definirOccupe(false);
}

// With copier, the chosen model serves as the base for a new one: same dimensions and options, but
// a fresh id and name, and existant false. Without it, the editor opens the model under its own
// id, and existant is true only if the model is not built in.
QCoro::Task<> EtiquettesPage::_modifier(bool copier)
{
    const ModeleEtiquette *choisi = _modele();
    if (!choisi)
        co_return;
    ModeleEtiquette modele = *choisi;
    bool existant = !modele.estPredefini();
    if (copier) {
        modele.id = ModeleEtiquette::nouvelId();
        modele.nom = QStringLiteral("Nouveau modèle");
        existant = false;
    }
    auto *editeur = new ModeleEtiquettePage(_session, modele, existant);
    // Shared between the signal handler and this coroutine, so the saved id can still be read
    // after the editor is destroyed. It stays empty when the editor is closed without saving.
    auto enregistre = std::make_shared<std::optional<QString>>();
    connect(editeur, &ModeleEtiquettePage::enregistre, editeur, [enregistre](const QString &id) { *enregistre = id; });
    const QPointer<QWidget> moi(this);
    NavigationGlobale::empiler(editeur);
    co_await fermeture(editeur);
    // A reading is needed only after a save; the new id makes _lire select the saved model. The
    // page is checked first, as it may have gone while the editor was open.
    if (*enregistre && estAffichee(moi))
        _charger(*enregistre);
}

void EtiquettesPage::_supprimerModele()
{
    const ModeleEtiquette *choisi = _modele();
    if (!choisi)
        return;
    // When the deletion fails, reussir returns false and the page keeps its list and choice.
    if (!reussir(this, [&] { _service().supprimer(choisi->id); }))
        return;
    _charger();
}

// Single entry point for changing one product's count. It keeps the rule that _selection holds
// only counts above zero: a count of 0 removes the entry, so the map's size is the number of
// ticked products.
void EtiquettesPage::_changer(const QString &uuid, int quantite)
{
    if (quantite > 0)
        _selection.insert(uuid, quantite);
    else
        _selection.remove(uuid);
    // A selected product hidden by the search has no row; value then returns a null pointer and
    // only the selection and summary change.
    if (LigneProduitEtiquette *ligne = _lignesAffichees.value(uuid))
        ligne->definirQuantite(quantite);
    _redessinerResume();
}

void EtiquettesPage::_toutCocher()
{
    // Applies to the products the search shows. One already set to 4 keeps its 4, an unticked one
    // gets 1, and hidden products are left alone.
    for (const ProduitLocal *produit : _filtres()) {
        if (!_selection.contains(produit->uuid()))
            _changer(produit->uuid(), 1);
    }
}

void EtiquettesPage::_toutDecocher()
{
    // Clears the whole selection, including products the search hides, unlike _toutCocher. Only
    // the rows on screen need their widgets reset.
    _selection.clear();
    for (LigneProduitEtiquette *ligne : std::as_const(_lignesAffichees))
        ligne->definirQuantite(0);
    _redessinerResume();
}

QWidget *EtiquettesPage::construireCorps()
{
    // These pointers lead into the previous body. They are cleared first so that _changer and
    // _redessinerListe cannot reach its widgets while the new one is being made.
    _emplacementListe = nullptr;
    _liste = nullptr;
    _lignesAffichees.clear();
    _barre->show();
    _redessinerResume();
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(12);
    const ModeleEtiquette *modele = _modele();
    // No model is chosen before a first successful reading. This return comes before
    // _emplacementListe is set, so _redessinerListe does nothing in that state.
    if (!modele) {
        disposition->addSpacing(48);
        disposition->addWidget(new IndicateurProgression(IndicateurProgression::Taille::grand), 0, Qt::AlignHCenter);
        return corps;
    }

    auto *liste = new QComboBox;
    liste->setObjectName(QStringLiteral("modele"));
    liste->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    liste->setMinimumContentsLength(12);
    liste->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    for (const ModeleEtiquette &m : _modeles)
        liste->addItem(m.nom, m.id);
    // findData returns -1 for an id that is not in the list; the first entry is shown then.
    liste->setCurrentIndex(std::max(0, liste->findData(modele->id)));
    // activated comes only from the user's choice, not from setCurrentIndex, so filling the list
    // starts no rebuild.
    connect(liste, &QComboBox::activated, this, [this, liste](int i) {
        _choisi = liste->itemData(i).toString();
        // Rebuilt once the list's own signal is over.
        QTimer::singleShot(0, this, [this] { reconstruire(); });
    });
    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(4);
    rangee->addWidget(liste, 1);
    const bool predefini = modele->estPredefini();
    // A built-in model is never edited in place: its button opens a copy, and the same flag is
    // passed on as copier. It gets no delete button either.
    auto *modifier = predefini ? boutonIcone(QStringLiteral("personnaliser"), icones::Forme::reglages, couleurs::marine,
                                             QStringLiteral("Personnaliser (copie)"))
                               : boutonIcone(QStringLiteral("modifierModele"), icones::Forme::stylo, couleurs::marine,
                                             QStringLiteral("Modifier ce modèle"));
    connect(modifier, &QToolButton::clicked, this,
            [this, predefini] { lancerAction(this, [this, predefini] { return _modifier(predefini); }); });
    rangee->addWidget(modifier);
    auto *nouveau = boutonIcone(QStringLiteral("nouveauModele"), icones::Forme::nouvelleBoite, couleurs::marine,
                                QStringLiteral("Nouveau modèle"));
    connect(nouveau, &QToolButton::clicked, this,
            [this] { lancerAction(this, [this] { return _modifier(true); }); });
    rangee->addWidget(nouveau);
    if (!predefini) {
        auto *supprimer = boutonIcone(QStringLiteral("supprimerModele"), icones::Forme::supprimer, couleurs::rouge,
                                      QStringLiteral("Supprimer ce modèle"));
        connect(supprimer, &QToolButton::clicked, this, [this] {
            // Rebuilt once the click is over: the button goes with the page's body.
            QTimer::singleShot(0, this, [this] { _supprimerModele(); });
        });
        rangee->addWidget(supprimer);
    }
    disposition->addWidget(texteSimple(QStringLiteral("titreModele"), Role::petit, QStringLiteral("Modèle d'étiquette")));
    disposition->addLayout(rangee);
    disposition->addWidget(texteSimple(QStringLiteral("format"), Role::petit, descriptionFormat(*modele)));
    if (_perso.illisibles > 0)
        disposition->addWidget(ligneColoree(QStringLiteral("modelesIllisibles"), couleurs::texteAvertissement,
                                            FormatFr::nombre(_perso.illisibles,
                                                             QStringLiteral("modèle enregistré illisible : il est conservé tel quel."),
                                                             QStringLiteral("modèles enregistrés illisibles : ils sont "
                                                                            "conservés tels quels."))));
    if (_perso.listeIllisible)
        disposition->addWidget(ligneColoree(QStringLiteral("listeIllisible"), couleurs::rouge,
                                            QStringLiteral("La liste des modèles enregistrés est illisible : aucun "
                                                           "modèle ne peut être enregistré ni supprimé.")));

    auto *recherche = new QLineEdit;
    recherche->setObjectName(QStringLiteral("recherche"));
    recherche->setPlaceholderText(QStringLiteral("Produit ou code-barres"));
    recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    // The text is put back before the signal is connected, so restoring it after a rebuild does
    // not draw the list an extra time.
    recherche->setText(_texteRecherche);
    connect(recherche, &QLineEdit::textChanged, this, [this](const QString &texte) {
        _texteRecherche = texte;
        // Only the list is redrawn: rebuilding the whole body would destroy the field the user is
        // typing in.
        _redessinerListe();
    });
    disposition->addWidget(recherche);

    auto *tout = new QPushButton(QStringLiteral("Tout cocher"));
    tout->setObjectName(QStringLiteral("toutCocher"));
    donnerRole(tout, Role::texte);
    connect(tout, &QPushButton::clicked, this, [this] { _toutCocher(); });
    auto *rien = new QPushButton(QStringLiteral("Tout décocher"));
    rien->setObjectName(QStringLiteral("toutDecocher"));
    donnerRole(rien, Role::texte);
    connect(rien, &QPushButton::clicked, this, [this] { _toutDecocher(); });
    auto *boutons = new QHBoxLayout;
    boutons->addWidget(tout);
    boutons->addWidget(rien);
    boutons->addStretch();
    disposition->addLayout(boutons);

    // The list has a layout of its own, so it can be replaced without moving the rest of the body.
    // That layout must be attached to the body before the list is drawn: the list gets its parent
    // there, and show() on a widget without a parent would open a window.
    _emplacementListe = new QVBoxLayout;
    _emplacementListe->setContentsMargins(0, 0, 0, 0);
    disposition->addLayout(_emplacementListe);
    _redessinerListe();
    return corps;
}

void EtiquettesPage::_redessinerListe()
{
    if (!_emplacementListe)
        return;
    if (_liste) {
        // Taking the parent away removes the old list from the layout and hides it at once, so the
        // two lists are never seen together.
        _liste->setParent(nullptr);
        retirer(_liste);
    }
    // The old rows must be forgotten before the new ones register themselves, or products now
    // filtered out would keep pointers to removed widgets.
    _lignesAffichees.clear();
    _liste = _construireListe();
    _emplacementListe->addWidget(_liste);
    // Qt does not show a child by itself when it is added to a parent already on screen, which is
    // the case after a search.
    _liste->show();
}

QWidget *EtiquettesPage::_construireListe()
{
    const auto montres = _filtres();
    // _lignesAffichees stays empty here, as the message is no product row.
    if (montres.empty())
        return ecranVide(QStringLiteral("Aucun produit."));
    auto *liste = new QWidget;
    liste->setObjectName(QStringLiteral("listeProduits"));
    auto *disposition = new QVBoxLayout(liste);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    for (const ProduitLocal *produit : montres) {
        QString detail = _monnaie.formater(produit->prixVenteMineur());
        const QString code = produit->codebarre().value_or(QString());
        if (!code.isEmpty())
            detail += QStringLiteral("  -  ") + code;
        // The callback keeps the uuid by value, not the product pointer, which a new reading would
        // invalidate.
        const QString uuid = produit->uuid();
        // The row starts from the stored count, 0 when unticked, so a product that was filtered
        // out returns with its number.
        auto *ligne = new LigneProduitEtiquette(produit->libelle(), detail, _selection.value(uuid, 0),
                                                [this, uuid](int quantite) { _changer(uuid, quantite); });
        ligne->setObjectName(QStringLiteral("produit-") + uuid);
        _lignesAffichees.insert(uuid, ligne);
        disposition->addWidget(ligne);
    }
    return liste;
}

void EtiquettesPage::_redessinerResume()
{
    // Counts of 1, 1 and 4 give 3 products and 6 labels. The size alone is enough for the products
    // because zero counts are never stored.
    _resume->setText(_selection.isEmpty()
                         ? QStringLiteral("Aucun produit coché")
                         : FormatFr::nombre(qint64(_selection.size()), QStringLiteral("produit")) + QStringLiteral(", ")
                               + FormatFr::nombre(_total(), QStringLiteral("étiquette")));
}

void EtiquettesPage::_definirOccupe(bool occupe)
{
    _occupe = occupe;
    // Only the three output buttons are blocked, which prevents a second run from the bar; the
    // model, the search and the rows still respond.
    for (QWidget *bouton : std::initializer_list<QWidget *>{_partager, _apercu, _imprimer})
        bouton->setEnabled(!occupe);
}
