/*
 * Handles a supplier's delivery note from draft to validation or cancellation. Loading fills a
 * working copy (lines, number, date, supplier, comment) from the stored note or from an order. The
 * controls change that copy, and a change of lines, date or order calls reconstruire to build the
 * body again from it. The stored note changes only through the stock service: _enregistrer writes
 * the copy, and _valider saves before it validates. The status decides what is offered: a new or
 * in-progress note can be edited, a validated one can be cancelled, and any other is just shown.
 */
#include "ui/stocks/bl_form_page.h"

#include "domain/format_fr.h"
#include "data/achats/achats_livraisons.h"
#include "data/app_database.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_de_base.h"
#include "domain/quantite.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/confirmer.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"
#include "stocks/stocks_service.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/menu_document.h"
#include "ui/commun/executer.h"
#include "ui/commun/supprimer_confirme.h"
#include "ui/commun/champ_date.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/stocks/dialogue_ligne_bl.h"
#include "ui/stocks/formulaire_achat.h"
#include "ui/commun/icones_achats.h"
#include "ui/commun/pastille_statut.h"
#include "ui/stocks/stocks_de.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int longueurNumero = 100;

using formulaire_achat::bloc;
using formulaire_achat::gras;
using formulaire_achat::petitBouton;

// The label takes all the spare width, which pushes the amount to the right edge. nom becomes the
// amount's object name, and the label gets the same name with a prefix.
QWidget *rangeeTotal(const QString &nom, const QString &libelle, const QString &montant)
{
    auto *rangee = new QWidget;
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(texteSimple(QStringLiteral("libelle_") + nom, Role::texte, libelle), 1);
    disposition->addWidget(gras(nom, montant));
    return rangee;
}

// Any status other than validated or cancelled reads as in progress.
QString statutDocument(const QString &statut)
{
    if (statut == AchatsLivraisons::valide)
        return QStringLiteral("Validé");
    if (statut == AchatsLivraisons::annuler)
        return QStringLiteral("Annulé");
    return QStringLiteral("En cours");
}

// Thousandths times a price per unit, rounded half up; a negative result
// counts as nothing.
qint64 totalLigne(qint64 quantiteMilli, qint64 prix)
{
    // Adding 500 before the division by 1000 does the rounding: 1.5 units at 333 give 1500 x 333 =
    // 499,500, then 500,000, then 500. A quantity of -2000 at 300 gives -599, which the maximum
    // turns into 0.
    const QString quoi = QStringLiteral("le total du bon de livraison");
    return std::max<qint64>(
        CalculMonnaie::somme(CalculMonnaie::produit(quantiteMilli, prix, quoi), 500, quoi) / 1000, 0);
}

} // namespace

// There are three ways in: uuid opens a stored note, commandeUuid starts a new one from an order,
// and neither gives a blank one. If both are given, uuid wins, as charger tests it first. The date
// starts as today in ISO form and is replaced when a stored note is loaded.
BlFormPage::BlFormPage(SessionController &session, std::optional<QString> uuid, std::optional<QString> commandeUuid,
                       QWidget *parent)
    : PageChargee(QStringLiteral("Bon de livraison"), parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _commandeDonnee(std::move(commandeUuid))
    , _date(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
{
    setObjectName(QStringLiteral("blForm"));
}

BlFormPage::~BlFormPage() = default;

QCoro::Task<> BlFormPage::charger()
{
    AppDatabase &db = *_session.db();
    const auto &fournisseurs = db.fournisseursLocaux();
    // The whole list is kept, sorted by name: it feeds the supplier choice and later gives
    // document() the supplier's name.
    _fournisseurs = db.selectionner(fournisseurs, {.ordre = {fournisseurs.nom().croissant()}});
    _livrables = stocksDe(_session).commandesLivrables();
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    if (_uuid) {
        // A note that cannot be found ends the load with _bon empty while _uuid is set;
        // construireCorps recognises that pair and shows a message instead of a form.
        _bon = db.bonsLivraisonLocaux().trouver(*_uuid);
        if (!_bon)
            co_return;
        // Ordered by rowid, so that the lines come back in a stable order instead of one left to
        // the database.
        const auto &achats = db.achatsLocaux();
        for (const AchatLocal &achat :
             db.selectionner(achats, {.condition = achats.bonlivraisonUuid().egal(*_uuid), .ordre = {{QStringLiteral("rowid")}}}))
            _lignes.push_back({.produitUuid = achat.produitUuid(),
                               .quantiteLivreeMilli = achat.quantiteLivreeMilli(),
                               .datePeremption = achat.datePeremption(),
                               .puAchatHtMineur = achat.puAchatHtMineur(),
                               .quantiteCommandeeMilli = achat.quantiteCommandeeMilli()});
        _numero = _bon->numbl();
        _texteCommentaire = _bon->commentaire().value_or(QString());
        _fournisseurChoisi = _bon->fournisseurUuid();
        _commandeUuid = _bon->commandeUuid();
        _date = _bon->dateBl();
    } else if (_commandeDonnee) {
        _reprendreCommande(*_commandeDonnee);
    }
    // Only the products the note names: a catalogue may hold many thousands.
    for (const LigneEdit &ligne : _lignes) {
        // A product that no longer exists is simply left out of _produits; the line stays and its
        // card says that the product was deleted.
        if (auto trouve = db.produitsLocaux().trouver(ligne.produitUuid))
            _produits.insert(ligne.produitUuid, std::move(*trouve));
    }
    // A stored note without a code yet is titled like a new one.
    definirTitre(_bon && _bon->codeBl() ? *_bon->codeBl() : QStringLiteral("Nouveau bon de livraison"));
    if (_bon) {
        // The menu receives a function, not a finished document, so the document can be built from
        // the form as it stands when it is asked for.
        auto *menu = new MenuDocument([this] { return document(); });
        menu->setObjectName(QStringLiteral("document"));
        page()->ajouterAction(menu);
    }
    // A validated note has entered the stock: it is undone through _annuler, so it gets no delete
    // button.
    if (!_creation() && _bon && _bon->statut() != AchatsLivraisons::valide) {
        QToolButton *suppression = formulaire_achat::boutonSupprimer();
        connect(suppression, &QToolButton::clicked, this, [this] { lancerAction(this, [this] { return _supprimer(); }); });
        page()->ajouterAction(suppression);
    }
    co_return;
}

// Replaces the supplier and all the lines with those of the order; lines entered before are lost.
// The quantity ordered and the price come from the order, while the quantity delivered and the
// expiry date are left for the user to enter. The caller rebuilds the body when it is already on
// screen.
void BlFormPage::_reprendreCommande(const QString &commandeUuid)
{
    AppDatabase &db = *_session.db();
    // An order that is not found changes nothing: this test comes before the first write to the
    // form.
    const auto commande = db.commandesLocales().trouver(commandeUuid);
    if (!commande)
        return;
    const auto &details = db.commandeDetailsLocaux();
    const auto lignes = db.selectionner(details, {.condition = details.commandeUuid().egal(commandeUuid),
                                                  .ordre = {{QStringLiteral("rowid")}}});
    _commandeUuid = commandeUuid;
    _fournisseurChoisi = commande->fournisseurUuid();
    _lignes.clear();
    for (const CommandeDetailLocal &ligne : lignes) {
        _lignes.push_back({.produitUuid = ligne.produitUuid(),
                           .puAchatHtMineur = ligne.puAchatHtMineur(),
                           .quantiteCommandeeMilli = ligne.quantiteMilli()});
        // Products already read are kept, so going from one order to another reads only the new
        // ones.
        if (!_produits.contains(ligne.produitUuid())) {
            if (auto trouve = db.produitsLocaux().trouver(ligne.produitUuid()))
                _produits.insert(ligne.produitUuid(), std::move(*trouve));
        }
    }
}

// True for a new note and for one in progress. When it is false, _bon is sure to hold a note;
// _totalHt, _totaux, _boutons and document rely on that when they read _bon without a test of
// their own.
bool BlFormPage::_modifiable() const
{
    return !_bon || _bon->statut() == AchatsLivraisons::encours;
}

// Gives an empty text for an unknown product; callers that need a visible word test _produits
// first.
QString BlFormPage::_libelle(const QString &produitUuid) const
{
    const auto produit = _produits.find(produitUuid);
    return produit != _produits.end() ? produit->libelle() : QString();
}

// A closed note shows the amount stored with it, whatever the lines would give today. For a draft,
// each line is rounded before the sum, so the total matches the line amounts in the document: two
// lines of 0.5 unit at 1 count 1 each and total 2, where rounding the sum would give 1.
qint64 BlFormPage::_totalHt() const
{
    if (!_modifiable())
        return _bon->montantHtMineur();
    const QString quoi = QStringLiteral("le total du bon de livraison");
    qint64 total = 0;
    for (const LigneEdit &ligne : _lignes)
        total = CalculMonnaie::somme(total, totalLigne(ligne.quantiteLivreeMilli, ligne.puAchatHtMineur), quoi);
    return total;
}

// Builds every control anew from the members, at each reconstruire. Whatever the user enters must
// therefore be in a member before a rebuild, or it is lost.
QWidget *BlFormPage::construireCorps()
{
    if (_uuid && !_bon)
        return ecranVide(QStringLiteral("Bon de livraison introuvable."));
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    if (_bon)
        disposition->addWidget(new PastilleStatut(_bon->statut()), 0, Qt::AlignLeft);
    auto *numero = new QLineEdit(_numero);
    numero->setObjectName(QStringLiteral("numero"));
    numero->setMaxLength(longueurNumero);
    numero->setEnabled(_modifiable());
    // Stores the text without a rebuild, which would replace the very field being typed in.
    connect(numero, &QLineEdit::textChanged, this, [this](const QString &texte) { _numero = texte; });
    disposition->addWidget(
        bloc(QStringLiteral("libelleNumero"), QStringLiteral("N° du bon / de la facture fournisseur *"), numero));
    disposition->addWidget(_fournisseur());
    disposition->addWidget(_commandeLiee());
    auto *date = new ChampDate(QStringLiteral("Date du bon"), _date,
                               [this](const QString &jour) {
                                   // The date of a closed note stays as it is: a day picked there
                                   // is dropped.
                                   if (!_modifiable())
                                       return;
                                   _date = jour;
                                   reconstruire();
                               },
                               std::nullopt, true);
    date->setObjectName(QStringLiteral("date"));
    disposition->addWidget(date);
    disposition->addWidget(_commentaire());
    disposition->addWidget(_articles());
    disposition->addWidget(_totaux());
    disposition->addWidget(_boutons());
    // The form keeps to its height, from the top.
    disposition->addStretch(1);
    return corps;
}

// The supplier can be chosen only on a new note with no linked order. A linked order brings its
// own supplier, and a stored note keeps the one it was saved with.
QWidget *BlFormPage::_fournisseur()
{
    QComboBox *choix = formulaire_achat::choixFournisseur(_fournisseurs, _fournisseurChoisi);
    choix->setEnabled(_modifiable() && !_bon && !_commandeUuid);
    return bloc(QStringLiteral("libelleFournisseur"), QStringLiteral("Fournisseur *"), choix);
}

// The choice of an order is offered on a new note that was not opened from one. In the other cases
// the link is fixed, and the page shows a plain mention of it or nothing.
QWidget *BlFormPage::_commandeLiee()
{
    if (!_bon && !_commandeDonnee) {
        auto *choix = new QComboBox;
        choix->setObjectName(QStringLiteral("commande"));
        choix->addItem(QStringLiteral("Aucune (livraison libre)"), QString());
        // An order without a number is listed by the first eight characters of its uuid.
        for (const CommandeLocale &commande : _livrables)
            choix->addItem(commande.noCommande().value_or(commande.uuid().left(8)), commande.uuid());
        // findData gives -1 for an order that is not in the list; the maximum turns that into 0,
        // the "none" entry.
        choix->setCurrentIndex(_commandeUuid ? std::max(choix->findData(*_commandeUuid), 0) : 0);
        // activated is sent for a user's choice, not for setCurrentIndex, so showing the current
        // order after a rebuild does not load it again over edited lines.
        connect(choix, &QComboBox::activated, this, [this, choix](int index) {
            const QString uuid = choix->itemData(index).toString();
            // Going back to "none" removes just the link: the supplier and the lines taken from
            // the order stay, and can now be edited as a free delivery.
            if (uuid.isEmpty())
                _commandeUuid.reset();
            else
                _reprendreCommande(uuid);
            reconstruire();
        });
        return bloc(QStringLiteral("libelleCommande"), QStringLiteral("Commande liée (facultatif)"), choix);
    }
    auto *lien = new QWidget;
    lien->setObjectName(QStringLiteral("lienCommande"));
    // The caller adds the result to its layout without a test, so an empty hidden widget stands
    // for "no order" instead of null.
    if (!_commandeUuid) {
        lien->hide();
        return lien;
    }
    auto *rangee = new QHBoxLayout(lien);
    rangee->setContentsMargins(0, 0, 0, 0);
    auto *icone = new QLabel;
    icone->setPixmap(icones_achats::dessin(icones_achats::Forme::lien, 18, QColor(couleurs::gris)));
    rangee->addWidget(icone);
    rangee->addWidget(texteSimple(QStringLiteral("commandeLiee"), Role::petit, QStringLiteral("Lié à une commande fournisseur")),
                      1);
    return lien;
}

QWidget *BlFormPage::_commentaire()
{
    QPlainTextEdit *champ = formulaire_achat::champCommentaire(_texteCommentaire);
    champ->setEnabled(_modifiable());
    return formulaire_achat::blocCommentaire(champ);
}

QWidget *BlFormPage::_articles()
{
    // Stays null on a closed note, which tells the helper that there is no button to place.
    QPushButton *ajouter = nullptr;
    if (_modifiable()) {
        ajouter = formulaire_achat::boutonAjouter();
        connect(ajouter, &QPushButton::clicked, this, &BlFormPage::_ajouter);
    }
    std::vector<QWidget *> cartes;
    for (size_t rang = 0; rang < _lignes.size(); ++rang)
        cartes.push_back(_carte(rang));
    return formulaire_achat::blocArticles(cartes, ajouter,
                                          QStringLiteral("Aucun article. Cliquez sur « Ajouter » ou liez une commande."));
}

// The buttons keep the line's rank, not the line itself. A rank is good only until _lignes
// changes, so adding, removing or replacing lines must be followed by reconstruire.
QWidget *BlFormPage::_carte(size_t rang)
{
    const LigneEdit &ligne = _lignes[rang];
    auto *carte = new QWidget;
    carte->setObjectName(QStringLiteral("article"));
    donnerRole(carte, Role::carte);
    auto *rangee = new QHBoxLayout(carte);
    auto *textes = new QVBoxLayout;
    const bool connu = _produits.contains(ligne.produitUuid);
    textes->addWidget(
        texteSimple(QStringLiteral("libelle"), Role::texte, connu ? _libelle(ligne.produitUuid) : QStringLiteral("Produit supprimé")));
    QString detail = QStringLiteral("Livré ") + Quantite::formater(ligne.quantiteLivreeMilli);
    // The ordered quantity is shown when there is one, which lets the user compare it with what
    // was delivered.
    if (ligne.quantiteCommandeeMilli >= 1)
        detail += QStringLiteral(" / commandé ") + Quantite::formater(ligne.quantiteCommandeeMilli);
    detail += QStringLiteral("  -  ") + _monnaie.formater(ligne.puAchatHtMineur) + QStringLiteral(" HT\nPéremption : ")
        + (ligne.datePeremption ? FormatFr::dateIso(ligne.datePeremption) : QStringLiteral("à saisir"));
    textes->addWidget(texteSimple(QStringLiteral("detail"), Role::petit, detail));
    rangee->addLayout(textes, 1);
    if (_modifiable()) {
        QToolButton *modifier = petitBouton(QStringLiteral("modifier"), icones::Forme::stylo,
                                            QStringLiteral("Modifier"), QColor(couleurs::marine));
        connect(modifier, &QToolButton::clicked, this,
                [this, rang] { lancerAction(this, [this, rang] { return _editerLigne(rang); }); });
        rangee->addWidget(modifier);
        QToolButton *retirer = petitBouton(QStringLiteral("retirer"), icones::Forme::supprimer,
                                           QStringLiteral("Retirer"), QColor(couleurs::rouge));
        connect(retirer, &QToolButton::clicked, this, [this, rang] {
            // The lines after this one move up: with ranks 0 to 3, removing 1 makes the former 2
            // the new 1. The rebuild gives every card its new rank.
            _lignes.erase(_lignes.begin() + qsizetype(rang));
            reconstruire();
        });
        rangee->addWidget(retirer);
    }
    return carte;
}

QWidget *BlFormPage::_totaux()
{
    auto *resultat = new QWidget;
    auto *disposition = new QVBoxLayout(resultat);
    disposition->setContentsMargins(0, 0, 0, 0);
    auto *trait = new QFrame;
    trait->setFrameShape(QFrame::HLine);
    disposition->addWidget(trait);
    disposition->addWidget(rangeeTotal(QStringLiteral("totalHt"), QStringLiteral("Total HT"), _monnaie.formater(_totalHt())));
    // The total with tax is read from the stored note and is not computed here, so a draft shows
    // the total before tax alone.
    if (!_modifiable())
        disposition->addWidget(rangeeTotal(QStringLiteral("totalTtc"), QStringLiteral("Total TTC"),
                                           _monnaie.formater(_bon->montantTtcMineur())));
    return resultat;
}

// A draft gets the save and validate buttons, a validated note the cancel button, and a cancelled
// note an empty widget.
QWidget *BlFormPage::_boutons()
{
    auto *resultat = new QWidget;
    auto *disposition = new QVBoxLayout(resultat);
    disposition->setContentsMargins(0, 0, 0, 0);
    if (_modifiable()) {
        // The helper is told whether there are lines. Saving goes through _enregistrer(false),
        // which announces its success; validating goes through _valider, which saves without that
        // message.
        formulaire_achat::ajouterBoutonsBrouillon(
            disposition, this, QStringLiteral("Valider la livraison (entrée en stock)"), !_lignes.empty(),
            [this] { return _enregistrer(false).has_value(); }, [this] { _valider(); });
    } else if (_bon->statut() == AchatsLivraisons::valide) {
        QPushButton *annuler =
            boutonRole(QStringLiteral("annuler"), QStringLiteral("Annuler ce bon de livraison"), Role::contour);
        annuler->setIcon(icones_achats::icone(icones_achats::Forme::retour, QColor(couleurs::rouge)));
        connect(annuler, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _annuler(); }); });
        disposition->addWidget(annuler);
    }
    return resultat;
}

// Products already on the note are kept out of the choice, so that adding does not make a second
// line for the same product. The rest happens when the choice page reports a product: the line is
// added, then its dialog opens.
void BlFormPage::_ajouter()
{
    QSet<QString> exclus;
    for (const LigneEdit &ligne : _lignes)
        exclus.insert(ligne.produitUuid);
    auto *choix = new ChoisirProduitPage(_session, QStringLiteral("Ajouter un article"), exclus);
    connect(choix, &ChoisirProduitPage::produitChoisi, this, [this](const QString &uuid) {
        // The choice comes later, from another page; this one must still be there to receive it.
        if (!estAffichee(QPointer<QWidget>(this)))
            return;
        if (auto produit = _session.db()->produitsLocaux().trouver(uuid))
            _produits.insert(uuid, std::move(*produit));
        const auto produit = _produits.find(uuid);
        // The product's own purchase price is proposed, or 0 when the product could not be read;
        // the dialog that follows lets the user change it.
        _lignes.push_back({.produitUuid = uuid, .puAchatHtMineur = produit != _produits.end() ? produit->prixAchatHtMineur() : 0});
        reconstruire();
        // The rank is worked out after the line was added, so it is that of the new line. If the
        // dialog is then cancelled, the line stays on the note with its starting values.
        lancerAction(this, [this, rang = _lignes.size() - 1] { return _editerLigne(rang); });
    });
    NavigationGlobale::empiler(choix);
}

QCoro::Task<> BlFormPage::_editerLigne(size_t rang)
{
    // A copy, not a reference: the lines may change while the dialog is open, and a reference into
    // the vector could then point to nothing.
    const LigneEdit ligne = _lignes.at(rang);
    const QString libelle = _produits.contains(ligne.produitUuid) ? _libelle(ligne.produitUuid) : QStringLiteral("Produit");
    QPointer<BlFormPage> soi(this);
    // Named: a temporary handed to a coroutine is not safe with this compiler.
    const LigneBlEditee editee{.quantiteLivreeMilli = ligne.quantiteLivreeMilli,
                               .datePeremption = ligne.datePeremption,
                               .puAchatHtMineur = ligne.puAchatHtMineur};
    const std::optional<LigneBlEditee> resultat =
        co_await DialogueLigneBl::demander(this, libelle, ligne.quantiteCommandeeMilli, editee, _monnaie);
    // Three things may have happened during the wait: the page closed, the dialog cancelled, or
    // the lines reduced so that the rank no longer exists. Each one ends the edit without a
    // change. The page is tested first, since _lignes belongs to it.
    if (!estAffichee(QPointer<QWidget>(soi.data())) || !resultat || rang >= _lignes.size())
        co_return;
    LigneEdit &modifiee = _lignes[rang];
    modifiee.quantiteLivreeMilli = resultat->quantiteLivreeMilli;
    modifiee.puAchatHtMineur = resultat->puAchatHtMineur;
    modifiee.datePeremption = resultat->datePeremption;
    reconstruire();
}

// Saves the working copy and returns the note's uuid, or nothing when no supplier is chosen or the
// save fails. With silencieux true no success message is shown, which _valider uses because it
// gives its own.
std::optional<QString> BlFormPage::_enregistrer(bool silencieux)
{
    if (!_fournisseurChoisi) {
        afficherSnack(this, QStringLiteral("Choisissez un fournisseur."), Role::erreur);
        return std::nullopt;
    }
    // A new note saved once is that note at the next save, not a second one
    // with the same number.
    const std::optional<QString> uuid = _uuid ? _uuid : (_bon ? std::optional(_bon->uuid()) : _enregistre);
    std::vector<LigneBlSaisie> saisies;
    for (const LigneEdit &ligne : _lignes)
        saisies.push_back({.produitUuid = ligne.produitUuid,
                           .quantiteLivreeMilli = ligne.quantiteLivreeMilli,
                           .datePeremption = ligne.datePeremption,
                           .puAchatHtMineur = ligne.puAchatHtMineur});
    // The order is passed for a note that was new when the page opened; a note loaded from the
    // database is saved without it.
    const std::optional<QString> commande = _bon ? std::nullopt : _commandeUuid;
    const std::optional<QString> commentaire = _texteCommentaire;
    // Set inside the action and read after it: it stays empty if the service throws, and that is
    // how a failure is recognised below.
    std::optional<QString> enregistre;
    executer(
        this, _session,
        [&] {
            enregistre = stocksDe(_session).enregistrerBl(uuid, *_fournisseurChoisi, commande, _numero, _date,
                                                          commentaire, saisies);
        },
        silencieux ? std::nullopt : std::optional(QStringLiteral("Bon de livraison enregistré.")));
    // Remembered for the next save. A failed attempt does not erase the uuid of an earlier
    // success.
    if (enregistre)
        _enregistre = enregistre;
    return enregistre;
}

// Saves first, so that what is validated is what the screen shows. If the validation is refused,
// the draft remains saved and the page stays open; the next attempt finds its uuid in _enregistre
// and does not create a second note.
void BlFormPage::_valider()
{
    const std::optional<QString> uuid = _enregistrer(true);
    if (!uuid)
        return;
    if (executer(this, _session, [&] { stocksDe(_session).validerBl(*uuid); },
                 QStringLiteral("Bon de livraison validé : le stock est mis à jour.")))
        fermerPage(this);
}

QCoro::Task<> BlFormPage::_annuler()
{
    QPointer<BlFormPage> soi(this);
    const bool confirme = co_await confirmer(
        this, QStringLiteral("Annuler ce bon de livraison ?"),
        QStringLiteral("Le stock et le CMUP sont restitués. Impossible si les produits ont été vendus depuis."),
        QStringLiteral("Annuler le BL"));
    // The page may have closed while the question was open, so it is tested before _session and
    // _uuid are read.
    if (!confirme || !estAffichee(QPointer<QWidget>(soi.data())))
        co_return;
    // _uuid is set here: the button exists for a validated note, and _bon is loaded only when the
    // page was given a uuid.
    if (executer(this, _session, [this] { stocksDe(_session).annulerBl(*_uuid); },
                 QStringLiteral("Bon de livraison annulé.")))
        fermerPage(this);
}

// Hands back the helper's task without being a coroutine itself. The uuid is copied into the
// action, and reading it needs a stored note, the only kind that gets the delete button.
QCoro::Task<> BlFormPage::_supprimer()
{
    return supprimerConfirme(this, _session, QStringLiteral("Supprimer ce brouillon ?"),
                             QStringLiteral("Ses articles seront supprimés."),
                             [this, uuid = *_uuid] { stocksDe(_session).supprimerBl(uuid); },
                             QStringLiteral("Bon de livraison supprimé."));
}

// Describes the note as it stands in the form, unsaved changes included. Until the note has a code
// of its own, the supplier's number heads the document.
DocumentSimple BlFormPage::document() const
{
    AppDatabase &db = *_session.db();
    // A supplier not yet chosen, or no longer in the list, matches nothing and leaves the name
    // blank.
    const auto fournisseur = std::find_if(_fournisseurs.begin(), _fournisseurs.end(),
                                          [this](const FournisseurLocal &f) { return f.uuid() == _fournisseurChoisi; });
    DocumentSimple document{
        .identite = IdentiteDoc::charger(db),
        .titre = QStringLiteral("Bon de livraison"),
        .numero = _bon && _bon->codeBl() ? *_bon->codeBl() : _numero,
        .sousTitre = FormatFr::dateIso(_date),
        .infos = {{QStringLiteral("N° fournisseur"), _numero},
                  {QStringLiteral("Fournisseur"), fournisseur != _fournisseurs.end() ? fournisseur->nom() : QString()},
                  {QStringLiteral("Statut"), statutDocument(_bon ? _bon->statut() : QString(AchatsLivraisons::encours))}},
        .entetes = {QStringLiteral("Article"), QStringLiteral("Quantité"), QStringLiteral("P.U. HT"),
                    QStringLiteral("Total HT"), QStringLiteral("Péremption")},
        .colonnesDroite = {1, 2, 3}};
    // The line amounts use the same rounding as _totalHt, so on a draft the printed lines add up
    // to the printed total.
    for (const LigneEdit &ligne : _lignes)
        document.lignes.push_back({_libelle(ligne.produitUuid), Quantite::formater(ligne.quantiteLivreeMilli),
                                   _monnaie.formater(ligne.puAchatHtMineur),
                                   _monnaie.formater(totalLigne(ligne.quantiteLivreeMilli, ligne.puAchatHtMineur)),
                                   FormatFr::dateIso(ligne.datePeremption)});
    document.totaux = {{QStringLiteral("Total HT"), _monnaie.formater(_totalHt())}};
    // As on the screen, the total with tax comes from the stored note and is printed once the note
    // is no longer a draft.
    if (!_modifiable())
        document.totaux.emplace_back(QStringLiteral("Total TTC"), _monnaie.formater(_bon->montantTtcMineur()));
    return document;
}
