/*
 * Loads one product, or the defaults of a new one, builds the form from it and writes the result
 * back through the management service. charger fills the members that construireCorps needs, so it
 * has to come first. Choices such as type, category, rate and switches live in members that the
 * click handlers update, while texts are read from their fields when saving. The two prices
 * without tax are derived from the typed prices and the chosen rate, on screen and again on
 * saving.
 */
#include "ui/produits/produit_form_page.h"

#include "domain/calcul_monnaie.h"
#include "domain/format_fr.h"
#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/interrupteur.h"
#include "ui/gestion/gestion_de.h"
#include "ui/produits/dialogue_taux.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/commun/executer.h"
#include "ui/commun/supprimer_confirme.h"
#include "ui/commun/scanner_page.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/icones.h"
#include "domain/monnaie_de_base.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "gestion/produit_saisie.h"
#include "domain/quantite.h"
#include "ui/referentiels/formats_referentiels.h"
#include "ui/referentiels/referentiels_de.h"
#include "ui/rubriques/rubriques_ui.h"
#include "referentiels/referentiels_service.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"
#include "socle/theme/orvantis_theme.h"

#include <QComboBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>


namespace {

using Json = nlohmann::ordered_json;

// Text of the last entry in the rate list. The handler knows that entry by its position, so no
// entry may follow it.
const QString nouveauTaux = QStringLiteral("+ Nouveau taux...");

// Half up for the non-negative prices the fields accept.
qint64 horsTaxe(qint64 ttc, qint64 tauxBp)
{
    // This also keeps the divisor below above 10000.
    if (tauxBp <= 0)
        return ttc;
    // The rate is in hundredths of a percent, so 10000 stands for the price without tax. Adding
    // half the divisor rounds to the nearest unit: 500 at 2000 gives (5000000 + 6000) / 12000 =
    // 417, for an exact 416.67.
    return (ttc * 10000 + (10000 + tauxBp) / 2) / (10000 + tauxBp);
}

// An empty field reads as 0, which makes the purchase price optional; text that can't be read
// still gives none.
std::optional<qint64> montantSaisi(const Monnaie &monnaie, const QString &texte)
{
    const QString nettoye = texte.trimmed();
    return monnaie.analyser(nettoye.isEmpty() ? QStringLiteral("0") : nettoye);
}

// The field and its note become children of the returned box, so hiding the box hides both. The
// box itself has no parent until the caller adds it to a layout.
QWidget *avecNote(QWidget *champ, const QString &nom, const QString &note)
{
    auto *bloc = new QWidget;
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(4);
    disposition->addWidget(champ);
    disposition->addWidget(texteSimple(nom, Role::petit, note));
    return bloc;
}

// The texts take all the spare width, which keeps the switch at the end of the row.
QWidget *ligneInterrupteur(Interrupteur *bascule, const QString &titre, const QString &sousTitre)
{
    auto *ligne = new QWidget;
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(0, 0, 0, 0);
    auto *textes = new QVBoxLayout;
    textes->addWidget(texteSimple(QStringLiteral("titre"), Role::texte, titre));
    textes->addWidget(texteSimple(QStringLiteral("sousTitre"), Role::petit, sousTitre));
    rangee->addLayout(textes, 1);
    rangee->addWidget(bascule);
    return ligne;
}

} // namespace

// The base class gets its title from uuid before the member initialiser moves it away; members are
// set up after bases, so this order holds.
ProduitFormPage::ProduitFormPage(SessionController &session, std::optional<QString> uuid, QString typeInitial,
                                 QWidget *parent)
    : PageChargee(uuid ? QStringLiteral("Produit") : QStringLiteral("Nouveau produit"), parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _typeInitial(std::move(typeInitial))
{
    setObjectName(QStringLiteral("produitForm"));
}

// Adds the label and delete buttons only when the product was found, so a new or missing product
// has neither.
QCoro::Task<> ProduitFormPage::charger()
{
    _lire();
    if (_produit) {
        auto *etiquette = new QToolButton;
        etiquette->setObjectName(QStringLiteral("imprimerEtiquette"));
        etiquette->setToolTip(QStringLiteral("Imprimer l'étiquette"));
        etiquette->setIcon(icones::icone(icones::Forme::imprimer, QColor(couleurs::surCouleur)));
        connect(etiquette, &QToolButton::clicked, this, [this] {
            // _uuid has a value here: _lire looks a product up only when one was given, and the
            // button exists only if that found something.
            NavigationGlobale::empiler(pageOuverte(PageOuverte::etiquettesProduit, _session, *_uuid));
        });
        page()->ajouterAction(etiquette);
        auto *suppression = new QToolButton;
        suppression->setObjectName(QStringLiteral("supprimer"));
        suppression->setToolTip(QStringLiteral("Supprimer"));
        suppression->setIcon(icones::icone(icones::Forme::supprimer, QColor(couleurs::surCouleur)));
        connect(suppression, &QToolButton::clicked, this,
                [this] { lancerAction(this, [this] { return _supprimer(); }); });
        page()->ajouterAction(suppression);
    }
    co_return;
}

QWidget *ProduitFormPage::construireCorps()
{
    // A uuid without a row stops here, before any field is created. Without this test the form
    // would open blank and its save button would try to modify a product that was not found.
    if (_uuid && !_produit)
        return ecranVide(QStringLiteral("Produit introuvable (supprimé sur un autre appareil ?)."));
    QWidget *formulaire = _construireFormulaire();
    // The form fills the typed prices before their signals are connected, so the prices without
    // tax need this first calculation.
    _recalculer();
    return formulaire;
}

// Needs a session with an open database. Fills the members only and touches no widget.
void ProduitFormPage::_lire()
{
    AppDatabase &db = *_session.db();
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    _gestionStockMagasin = db.gestionStockActive();
    const auto &categories = db.categoriesLocales();
    // Only active categories are offered, in label order.
    _categories = db.selectionner(categories, {.condition = categories.statut().egal(texteDe(CategorieLocaleStatut::ac)),
                                               .ordre = {categories.libelle().croissant()}});
    const auto &tvas = db.tvasLocales();
    // The rising order of the rates matters beyond display: the default for a new product is taken
    // from it.
    for (TvaLocale &tva : db.selectionner(tvas, {.ordre = {tvas.taux().croissant()}})) {
        if (tva.actif())
            _tvas.push_back(std::move(tva));
    }
    if (_creation()) {
        _type = _typeInitial;
        // In that order the first positive rate is the lowest one: among 0, 5.5 and 20 it picks
        // 5.5. With no positive rate the first of the list is used, and with no active rate at all
        // the product starts without one.
        const auto positif = std::find_if(_tvas.begin(), _tvas.end(), [](const TvaLocale &t) { return t.taux() > 0; });
        if (positif != _tvas.end())
            _tvaCode = positif->code();
        else if (!_tvas.empty())
            _tvaCode = _tvas.front().code();
        // A new product keeps the member defaults for the rest: no category, stock managed,
        // active.
        return;
    }
    _produit = db.produitsLocaux().trouver(*_uuid);
    if (!_produit)
        return;
    // Copied out of _produit because these are the values the user changes; _produit itself stays
    // as it was read.
    _categorieUuid = _produit->categorieUuid();
    _tvaCode = _produit->tvaCode();
    _actif = _produit->statut() == texteDe(ProduitLocalStatut::ac);
    _type = _produit->typeProduit();
    _gestionStock = _produit->gestionStock();
}

QWidget *ProduitFormPage::_construireFormulaire()
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);
    // Sets the object name and starting text in one go. The text is set before the caller connects
    // anything, so filling the form sets off no handler.
    const auto champ = [](const char *nom, const QString &label, const QString &texte = {}) {
        auto *c = new ChampTexte(label);
        c->setObjectName(QString::fromUtf8(nom));
        c->champ()->setText(texte);
        return c;
    };
    const QString symbole = _monnaie.symbole();

    _libelle = champ("libelle", QStringLiteral("Libellé *"), _produit ? _produit->libelle() : QString());
    _codebarre = champ("codebarre", QStringLiteral("Code-barres"), _produit ? _produit->codebarre().value_or(QString()) : QString());
    auto *scanner = new QToolButton;
    scanner->setObjectName(QStringLiteral("scanner"));
    scanner->setToolTip(QStringLiteral("Scanner"));
    scanner->setIcon(icones::icone(icones::Forme::scanner, QColor(couleurs::marine)));
    connect(scanner, &QToolButton::clicked, this, &ProduitFormPage::_scanner);
    auto *rangeeCode = new QHBoxLayout;
    rangeeCode->addWidget(_codebarre, 1);
    rangeeCode->addWidget(scanner, 0, Qt::AlignBottom);

    auto *type = new QComboBox;
    type->setObjectName(QStringLiteral("type"));
    // The first string is the code stored in the product and the second is what the user sees. The
    // codes are compared with their case, so composant must keep its small letter.
    const std::pair<const char *, const char *> types[] = {{"Simple", "Produit simple"},
                                                           {"Plat", "Plat (composé de composants)"},
                                                           {"Menu", "Menu (plats et articles)"},
                                                           {"composant", "Composant (ingrédient)"}};
    for (const auto &[code, libelle] : types)
        type->addItem(QString::fromUtf8(libelle), QString::fromUtf8(code));
    // A type outside this list gives -1 and leaves the box with nothing selected; _type still
    // holds the product's own value and is saved unchanged unless the user picks another.
    type->setCurrentIndex(type->findData(_type));
    connect(type, &QComboBox::activated, this, [this, type](int i) { _type = type->itemData(i).toString(); });

    auto *stock = new Interrupteur;
    stock->setObjectName(QStringLiteral("gestionStock"));
    stock->setChecked(_gestionStock);

    auto *categorie = new QComboBox;
    categorie->setObjectName(QStringLiteral("categorie"));
    categorie->addItem(QStringLiteral("Sans catégorie"));
    for (const CategorieLocale &c : _categories)
        categorie->addItem(c.libelle(), c.uuid());
    // Index 0 has no uuid and stands for no category. A category that is no longer active isn't
    // found, and max turns the resulting -1 into that entry, while _categorieUuid keeps its value
    // until the user chooses.
    categorie->setCurrentIndex(_categorieUuid ? std::max(0, categorie->findData(*_categorieUuid)) : 0);
    connect(categorie, &QComboBox::activated, this, [this, categorie](int i) {
        _categorieUuid = i == 0 ? std::nullopt : std::optional(categorie->itemData(i).toString());
    });

    _listeTva = new QComboBox;
    _listeTva->setObjectName(QStringLiteral("tva"));
    _remplirTva();
    // activated is emitted for a choice by the user, not for setCurrentIndex, so refilling the
    // list from this handler does not call it again.
    connect(_listeTva, &QComboBox::activated, this, [this](int i) {
        if (i == _listeTva->count() - 1) {
            // The last entry is a command and not a rate. Refilling puts the selection back on the
            // current rate before the dialog opens, so leaving the dialog keeps both the list and
            // _tvaCode as they were.
            _remplirTva();
            lancerAction(this, [this] { return _creerTaux(); });
            return;
        }
        _tvaCode = i == 0 ? std::nullopt : std::optional(_listeTva->itemData(i).toString());
        _recalculer();
    });

    _unite = champ("unite", QStringLiteral("Unité (pce, kg...)"), _produit ? _produit->unite().value_or(QString()) : QString());
    // The symbol goes in the label because _montant leaves it out of the text, which has to be
    // parsed again.
    _prixVente = champ("prixVente", QStringLiteral("Prix de vente TTC (") + symbole + QStringLiteral(") *"),
                       _produit ? _montant(_produit->prixVenteMineur()) : QString());
    _prixAchat = champ("prixAchat", QStringLiteral("Prix d'achat TTC (") + symbole + QStringLiteral(")"),
                       _produit ? _montant(_produit->prixAchatMineur()) : QString());
    _prixVenteHt = champ("prixVenteHt", QStringLiteral("Prix de vente HT (") + symbole + QStringLiteral(")"));
    _prixAchatHt = champ("prixAchatHt", QStringLiteral("Prix d'achat HT (") + symbole + QStringLiteral(")"));
    for (ChampTexte *lecture : {_prixVenteHt, _prixAchatHt})
        lecture->champ()->setReadOnly(true);
    // Only the two typed prices are connected. _recalculer writes to the other two, so it can't
    // trigger itself.
    for (ChampTexte *prix : {_prixVente, _prixAchat}) {
        prix->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        connect(prix->champ(), &QLineEdit::textChanged, this, [this] { _recalculer(); });
    }
    // No threshold shows as an empty field and is read back as none, which is distinct from a
    // threshold of 0.
    _seuil = champ("seuil", QStringLiteral("Seuil d'alerte"),
                   _produit && _produit->quantiteAlerteMilli() ? Quantite::formater(*_produit->quantiteAlerteMilli())
                                                               : QString());
    _stockInitial = champ("stockInitial", QStringLiteral("Stock initial"));

    disposition->addWidget(_libelle);
    disposition->addLayout(rangeeCode);
    disposition->addWidget(texteSimple(QStringLiteral("titreType"), Role::petit, QStringLiteral("Type de produit")));
    disposition->addWidget(type);
    // The note depends on the store's own stock setting, read in _lire; the switch stays usable
    // either way and its value is saved with the product.
    disposition->addWidget(ligneInterrupteur(
        stock, QStringLiteral("Gérer le stock de ce produit"),
        _gestionStockMagasin
            ? QStringLiteral("Désactivé : jamais de blocage, même à stock 0. (Gestion de stock du magasin : activée)")
            : QStringLiteral("Gestion de stock DÉSACTIVÉE pour le magasin (Paramètres > Magasins) : ce réglage n'a "
                             "pas d'effet tant qu'elle l'est.")));
    disposition->addWidget(texteSimple(QStringLiteral("titreCategorie"), Role::petit, QStringLiteral("Catégorie")));
    disposition->addWidget(categorie);
    if (_categories.empty())
        disposition->addWidget(texteSimple(QStringLiteral("aucuneCategorie"), Role::petit,
                                           QStringLiteral("Aucune catégorie : créez-en dans Catalogue et stock > "
                                                          "Catégories.")));
    disposition->addWidget(texteSimple(QStringLiteral("titreTva"), Role::petit, QStringLiteral("TVA")));
    disposition->addWidget(avecNote(_listeTva, QStringLiteral("noteTva"), QStringLiteral("Taux de votre société")));
    disposition->addWidget(_unite);
    disposition->addWidget(_prixVente);
    disposition->addWidget(_prixAchat);
    disposition->addWidget(avecNote(_prixVenteHt, QStringLiteral("noteVenteHt"), QStringLiteral("Calculé (TTC et TVA)")));
    disposition->addWidget(
        avecNote(_prixAchatHt, QStringLiteral("noteAchatHt"), QStringLiteral("Calculé - base du CMUP")));
    disposition->addWidget(avecNote(_seuil, QStringLiteral("noteSeuil"), QStringLiteral("Stock critique")));
    auto *blocStock = avecNote(_stockInitial, QStringLiteral("noteStock"),
                               QStringLiteral("Quantité en stock à l'ouverture (facultatif)"));
    // An opening stock is asked only for a new product whose stock is managed. The switch handler
    // applies the same condition after each click, so both must change together.
    blocStock->setVisible(_creation() && _gestionStock);
    disposition->addWidget(blocStock);
    connect(stock, &Interrupteur::clicked, this, [this, stock, blocStock] {
        // The member is flipped first and the switch is then set from it, so the two agree
        // whatever state the click left the switch in.
        _gestionStock = !_gestionStock;
        stock->setChecked(_gestionStock);
        blocStock->setVisible(_creation() && _gestionStock);
    });
    if (_produit) {
        // The stored cost counts ten-thousandths of the currency's minor unit: 123456 stands for
        // 12.3456 and shows as 12 minor units. A cost that can't be rounded shows as 0.
        const qint64 cmup = CalculMonnaie::essayerArrondi(double(_produit->cmupDix()) / 10000.0).value_or(0);
        disposition->addWidget(texteSimple(QStringLiteral("cmup"), Role::texte,
                                           QStringLiteral("CMUP (coût moyen) : ") + _monnaie.formater(cmup)));
        auto *stockActuel = texteSimple(QStringLiteral("stockActuel"), Role::texte,
                                        QStringLiteral("Stock actuel : ") + Quantite::formater(_produit->stockMilli()));
        stockActuel->setStyleSheet(QStringLiteral("font-weight: 700;"));
        disposition->addWidget(stockActuel);
        disposition->addWidget(texteSimple(QStringLiteral("noteStockActuel"), Role::petit,
                                           QStringLiteral("Le stock se modifie par ventes, réceptions et inventaires.")));
        // Shown for an existing product only: the creation data has no status, and _actif reaches
        // the service only through a modification.
        auto *actif = new Interrupteur;
        actif->setObjectName(QStringLiteral("actif"));
        actif->setChecked(_actif);
        connect(actif, &Interrupteur::clicked, this, [this, actif] {
            _actif = !_actif;
            actif->setChecked(_actif);
        });
        disposition->addWidget(ligneInterrupteur(actif, QStringLiteral("Produit actif"),
                                                 QStringLiteral("Un produit désactivé n'apparaît plus à la caisse.")));
    }
    auto *enregistrer = new QPushButton(QStringLiteral("Enregistrer"));
    enregistrer->setObjectName(QStringLiteral("enregistrer"));
    donnerRole(enregistrer, Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &ProduitFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    return formulaire;
}

// Rebuilds the list from _tvas and selects the entry for _tvaCode, so both must be up to date
// before the call. Position 0 is no rate, the active rates follow, and the command to add one
// comes last.
void ProduitFormPage::_remplirTva()
{
    _listeTva->clear();
    _listeTva->addItem(QStringLiteral("Aucune (0 %)"));
    for (const TvaLocale &tva : _tvas)
        _listeTva->addItem(FormatFr::reel(tva.taux(), 2) + QStringLiteral(" %"), tva.code());
    _listeTva->addItem(nouveauTaux);
    const int choisi = _tvaCode ? _listeTva->findData(*_tvaCode) : 0;
    // A code that isn't among the active rates gives -1 and falls back to the first entry; this
    // agrees with _tauxBp, which counts such a code as 0.
    _listeTva->setCurrentIndex(std::max(0, choisi));
}

qint64 ProduitFormPage::_tauxBp() const
{
    if (!_tvaCode)
        return 0;
    for (const TvaLocale &tva : _tvas) {
        if (tva.code() == *_tvaCode)
            return CalculMonnaie::essayerTauxCentiemes(tva.taux()).value_or(0);
    }
    return 0;
}

QString ProduitFormPage::_montant(qint64 mineur) const
{
    // U+202F is the narrow no-break space, used to group digits. Without it and the symbol, the
    // field holds an amount that is easy to edit.
    return _monnaie.formater(mineur, {.avecSymbole = false}).remove(QChar(0x202F));
}

void ProduitFormPage::_recalculer()
{
    // The fields are null until the form is built; the sale price is tested for all four, since
    // they are created together.
    if (!_prixVente)
        return;
    const qint64 taux = _tauxBp();
    for (const auto &[ttc, ht] : {std::pair(_prixVente, _prixVenteHt), std::pair(_prixAchat, _prixAchatHt)}) {
        // An unreadable amount empties the derived field rather than leaving a price that no
        // longer matches; an empty one counts as 0.
        const auto lu = montantSaisi(_monnaie, ttc->texte());
        ht->champ()->setText(lu ? _montant(horsTaxe(*lu, taux)) : QString());
    }
}

// Checks all the fields before giving up, so every error shows at once and a corrected field loses
// its own. Nothing is written unless all of them pass.
void ProduitFormPage::_enregistrer()
{
    const QString libelle = _libelle->texte();
    _libelle->definirErreur(libelle.trimmed().isEmpty() ? std::optional(QStringLiteral("Obligatoire")) : std::nullopt);
    // Unlike the purchase price, an empty sale price is not replaced by 0 and goes to the parser
    // as it is.
    const auto prixVente = _monnaie.analyser(_prixVente->texte().trimmed());
    _prixVente->definirErreur(prixVente ? std::nullopt : std::optional(QStringLiteral("Montant invalide")));
    const auto prixAchat = montantSaisi(_monnaie, _prixAchat->texte());
    _prixAchat->definirErreur(prixAchat ? std::nullopt : std::optional(QStringLiteral("Montant invalide")));
    const QString seuilTexte = _seuil->texte().trimmed();
    // Empty means no threshold and is no error; only typed text that can't be read is refused.
    const auto seuil = seuilTexte.isEmpty() ? std::nullopt : Quantite::analyser(seuilTexte);
    _seuil->definirErreur(!seuilTexte.isEmpty() && !seuil ? std::optional(QStringLiteral("Quantité invalide"))
                                                          : std::nullopt);
    const QString stockTexte = _stockInitial->texte().trimmed();
    const auto stock = Quantite::analyser(stockTexte);
    // The opening stock counts only for a new product with managed stock. Text left in the field
    // after the switch hid it therefore can't block the save with an error the user would not see.
    const bool stockLu = !_creation() || !_gestionStock || stockTexte.isEmpty() || stockTexte == QLatin1String("0") || stock;
    _stockInitial->definirErreur(stockLu ? std::nullopt : std::optional(QStringLiteral("Quantité invalide")));
    if (_libelle->erreur() || !prixVente || !prixAchat || _seuil->erreur() || !stockLu)
        return;

    // Worked out from the parsed amount rather than read from the display field, with the same
    // function and rate, so the stored value matches the one shown.
    const qint64 prixAchatHt = horsTaxe(*prixAchat, _tauxBp());
    const QString unite = _unite->texte().trimmed();
    GestionService &gestion = gestionDe(_session);
    bool fait = false;
    if (_creation()) {
        // The opening stock is sent as 0 when stock is not managed, even if a quantity is still in
        // the hidden field.
        const GestionService::ProduitSaisie saisie{
            .libelle = libelle,
            .codebarre = _codebarre->texte(),
            .unite = unite.isEmpty() ? std::nullopt : std::optional(unite),
            .tvaCode = _tvaCode,
            .prixAchatMineur = *prixAchat,
            .prixAchatHtMineur = prixAchatHt,
            .prixVenteMineur = *prixVente,
            .stockInitialMilli = _gestionStock && !stockTexte.isEmpty() && stock ? *stock : 0,
            .quantiteAlerteMilli = seuil,
            .typeProduit = _type,
            .gestionStock = _gestionStock,
            .categorieUuid = _categorieUuid};
        fait = executer(this, _session, [&] { gestion.creerProduit(saisie); },
                        QStringLiteral("Produit enregistré (envoi automatique dès que possible)."));
    } else {
        // None becomes a JSON null under its key, so a rate or category that was taken away is
        // passed on as empty instead of being left out.
        const auto texteOuNul = [](const std::optional<QString> &t) { return t ? Json(t->toStdString()) : Json(); };
        // Holds every editable value, changed or not. The quantity in stock is absent, because the
        // form only displays it for an existing product.
        const Json champs{{"libelle", libelle.toStdString()},
                          {"codebarre", _codebarre->texte().toStdString()},
                          {"unite", unite.isEmpty() ? Json() : Json(unite.toStdString())},
                          {"tva_code", texteOuNul(_tvaCode)},
                          {"prix_achat_mineur", *prixAchat},
                          {"prix_achat_ht_mineur", prixAchatHt},
                          {"prix_vente_mineur", *prixVente},
                          {"quantite_alerte_milli", seuil ? Json(*seuil) : Json()},
                          {"statut", texteDe(_actif ? ProduitLocalStatut::ac : ProduitLocalStatut::in).toStdString()},
                          {"type_produit", _type.toStdString()},
                          {"gestion_stock", _gestionStock},
                          {"categorie_uuid", texteOuNul(_categorieUuid)}};
        fait = executer(this, _session, [&] { gestion.modifierProduit(*_uuid, champs); },
                        QStringLiteral("Modification enregistrée."));
    }
    // After a failure the page stays open with everything the user typed.
    if (fait)
        fermerPage(this);
}

QCoro::Task<> ProduitFormPage::_supprimer()
{
    // Reached only from the delete button, which exists only for a product that was found, so
    // _uuid has a value. The closure takes its own copy of it.
    return supprimerConfirme(
        this, _session, QStringLiteral("Supprimer ce produit ?"),
        QStringLiteral("Il ne pourra plus être vendu. L'historique de ses ventes est conservé."),
        [this, uuid = *_uuid] { gestionDe(_session).supprimerProduit(uuid); }, QStringLiteral("Produit supprimé."));
}

QCoro::Task<> ProduitFormPage::_creerTaux()
{
    // The page may be closed or destroyed while the dialog is open. This pointer is taken before
    // the wait and tested right after it, before any member is used.
    const QPointer<QWidget> moi(this);
    const std::optional<double> taux = co_await DialogueTaux::demander(this);
    if (!taux || !estAffichee(moi))
        co_return;
    // The code follows from the rate, with the point replaced: a rate displayed as 5.5 gives
    // TVA5_5. The same rate gives the same code, which lets the search below find one that already
    // exists.
    const QString code = QStringLiteral("TVA") + tauxTvaAffiche(*taux).replace(QLatin1Char('.'), QLatin1Char('_'));
    const bool cree = executer(this, _session, [&] { referentielsDe(_session).creerTva(code, *taux); },
                               QStringLiteral("Taux de TVA ajouté."));
    AppDatabase &db = *_session.db();
    const auto &tvas = db.tvasLocales();
    // Read again even if the creation failed, with the filter and order of _lire, so the list
    // shows what the database now holds.
    _tvas.clear();
    for (TvaLocale &tva : db.selectionner(tvas, {.ordre = {tvas.taux().croissant()}})) {
        if (tva.actif())
            _tvas.push_back(std::move(tva));
    }
    const bool actif = std::any_of(_tvas.begin(), _tvas.end(), [&](const TvaLocale &t) { return t.code() == code; });
    // A failed creation still selects the rate when its code is among the active ones; otherwise
    // the earlier choice stands.
    if (cree || actif)
        _tvaCode = code;
    // Both calls read _tvas and _tvaCode, so they come after the two are settled.
    _remplirTva();
    _recalculer();
}

void ProduitFormPage::_scanner()
{
    // A scanned code replaces the whole text of the field and is stored only when the form is
    // saved.
    auto *page = new ScannerPage;
    // Delivered only while the field is still there.
    connect(page, &ScannerPage::codeLu, _codebarre->champ(), &QLineEdit::setText);
    NavigationGlobale::empiler(page);
}
