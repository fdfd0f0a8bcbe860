/*
 * Records a direct sale from a product search, a list of articles and one payment. _chercher fills
 * _resultats, a click on a result goes to _ajouter, and the plus and minus buttons go to
 * _changerQuantite; each change has the till service price the line again. The _afficher methods
 * redraw from the members, so a method that changes those must call them afterwards. _enregistrer
 * prices everything once more, hands lines and payment to the service, and on success emits
 * enregistree and closes the page.
 */
#include "ui/caisse/nouvelle_vente_directe_page.h"

#include "domain/moyens_paiement.h"
#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "ui/caisse/caisse_de.h"
#include "caisse/caisse_exception.h"
#include "caisse/caisse_service.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "domain/quantite.h"
#include "ui/commun/lignes_referentiels.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "ui/commun/avec_monnaie.h"
#include "socle/widgets/texte_simple.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int hauteurResultats = 180;
const QString especes = moyens_paiement::especes;

QScrollArea *defilement(const QString &nom)
{
    auto *zone = new QScrollArea;
    zone->setObjectName(nom);
    zone->setWidgetResizable(true);
    zone->setFrameShape(QFrame::NoFrame);
    return zone;
}

// The former content leaves at once: a click may still be running in it.
void remplacer(QScrollArea *zone, QWidget *contenu)
{
    // takeWidget gives the old content back to the caller; otherwise setWidget would delete it on
    // the spot, possibly during its own click.
    if (QWidget *ancien = zone->takeWidget())
        retirer(ancien);
    zone->setWidget(contenu);
}

QWidget *colonne(const std::vector<QWidget *> &rangees)
{
    auto *contenu = new QWidget;
    auto *disposition = new QVBoxLayout(contenu);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    for (QWidget *rangee : rangees)
        disposition->addWidget(rangee);
    // Keeps the rows packed at the top when they do not fill the area.
    disposition->addStretch(1);
    return contenu;
}

} // namespace

NouvelleVenteDirectePage::NouvelleVenteDirectePage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _recherche(nullptr)
    , _listeResultats(defilement(QStringLiteral("vd-resultats")))
    , _listeArticles(defilement(QStringLiteral("vd-articles")))
    , _texteErreur(texteSimple(QStringLiteral("erreur"), Role::erreur))
    , _blocMoyen(new QWidget)
    , _choixMoyen(new QComboBox)
    , _texteTotal(new QLabel)
    , _encaisser(new QPushButton(QStringLiteral("Encaisser")))
{
    setObjectName(QStringLiteral("nouvelleVenteDirecte"));
    auto *page = new PageTitree(QStringLiteral("Nouvelle vente directe"), this);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);

    auto *champ = new ChampTexte(QStringLiteral("Produit (nom ou code-barres)"));
    _recherche = champ->champ();
    _recherche->setObjectName(QStringLiteral("vd-recherche"));
    _recherche->addAction(icones::icone(icones::Forme::recherche, QColor(couleurs::gris)), QLineEdit::LeadingPosition);
    connect(_recherche, &QLineEdit::textChanged, this, &NouvelleVenteDirectePage::_chercher);

    // Fixed, so the page does not shift with the number of results; the whole area is hidden when
    // there are none.
    _listeResultats->setFixedHeight(hauteurResultats);

    auto *etiquetteMoyen = new QLabel(QStringLiteral("Moyen de paiement"));
    etiquetteMoyen->setObjectName(QStringLiteral("etiquetteChamp"));
    etiquetteMoyen->setBuddy(_choixMoyen);
    _choixMoyen->setObjectName(QStringLiteral("vd-moyen"));
    _choixMoyen->setAccessibleName(etiquetteMoyen->text());
    auto *blocMoyen = new QVBoxLayout(_blocMoyen);
    blocMoyen->setContentsMargins(0, 0, 0, 0);
    blocMoyen->setSpacing(6);
    blocMoyen->addWidget(etiquetteMoyen);
    blocMoyen->addWidget(_choixMoyen);

    auto *pied = new QHBoxLayout;
    auto *libelleTotal = new QLabel(QStringLiteral("Total : "));
    _texteTotal->setObjectName(QStringLiteral("vd-total"));
    _texteTotal->setTextFormat(Qt::PlainText);
    _texteTotal->setStyleSheet(QStringLiteral("font-weight: 700; font-size: 20px;"));
    _encaisser->setObjectName(QStringLiteral("vd-enregistrer"));
    _encaisser->setCursor(Qt::PointingHandCursor);
    _encaisser->setAutoDefault(false);
    donnerRole(_encaisser, Role::primaire);
    connect(_encaisser, &QPushButton::clicked, this, &NouvelleVenteDirectePage::_enregistrer);
    pied->addWidget(libelleTotal);
    pied->addWidget(_texteTotal);
    pied->addStretch(1);
    pied->addWidget(_encaisser);

    // The articles fill the height left, and scroll on their own.
    QVBoxLayout *contenu = page->contenu();
    contenu->setAlignment(Qt::Alignment());
    contenu->addWidget(champ);
    contenu->addWidget(_listeResultats);
    contenu->addWidget(_listeArticles, 1);
    contenu->addWidget(_texteErreur);
    contenu->addWidget(_blocMoyen);
    contenu->addLayout(pied);

    // Comes before the first drawing, because the total is formatted with the session's currency,
    // which is set there.
    _initialiser();
    _afficherResultats();
    _afficherArticles();
    _afficherPied();
}

// Reads the currency and the active payment means, then picks the default means. Without a
// database no means are read, _moyen stays empty and _enregistrer falls back to cash.
void NouvelleVenteDirectePage::_initialiser()
{
    _monnaie = monnaieSession(_session);
    AppDatabase *db = _session.db();
    if (!db)
        return;
    const auto &moyens = db->moyensPaiementLocaux();
    for (const MoyenPaiementLocal &moyen :
         db->selectionner(moyens, {.condition = moyens.actif().egal(true), .ordre = {moyens.ordre().croissant()}}))
        _moyens.emplace_back(moyen.code(), moyen.nom());
    // Cash is preselected wherever it stands in the display order; without it, the first means is
    // taken.
    const bool avecEspeces =
        std::ranges::any_of(_moyens, [](const auto &moyen) { return moyen.first == especes; });
    if (avecEspeces)
        _moyen = especes;
    else if (!_moyens.empty())
        _moyen = _moyens.front().first;
    // The code travels as item data, so the change handler gets it without going through the
    // displayed name.
    for (const auto &[code, nom] : _moyens) {
        _choixMoyen->addItem(nom, code);
        if (code == _moyen)
            _choixMoyen->setCurrentIndex(_choixMoyen->count() - 1);
    }
    _blocMoyen->setVisible(!_moyens.empty());
    // Connected only once the list is filled. Adding the first item makes it current, and with the
    // handler active that would overwrite the default: for card then cash, _moyen would turn to
    // card before cash was reached.
    connect(_choixMoyen, &QComboBox::currentIndexChanged, this,
            [this](int index) { _moyen = _choixMoyen->itemData(index).toString(); });
}

void NouvelleVenteDirectePage::_chercher(const QString &texte)
{
    // If the search fails, the method stops here and the previous results stay on screen.
    if (!reussir(this, [&] { _resultats = caisseDe(_session).rechercher(texte, 20); }))
        return;
    _afficherResultats();
}

// Adds one unit, 1000 thousandths. A product already in the sale gets no second row: its quantity
// grows, for example from 2000 to 3000, through _changerQuantite, which also redraws. A new
// product is priced first and joins the list only if accepted; a refusal leaves the articles as
// they were and shows its message.
void NouvelleVenteDirectePage::_ajouter(const ProduitLocal &produit)
{
    const auto existant = std::ranges::find_if(
        _articles, [&](const Article &article) { return article.produit.uuid() == produit.uuid(); });
    if (existant != _articles.end()) {
        _changerQuantite(std::size_t(existant - _articles.begin()), existant->ligne.quantiteMilli() + 1000);
    } else {
        try {
            _articles.push_back({produit, caisseDe(_session).ligneDirecte(produit.uuid(), 1000)});
            _erreur.reset();
        } catch (const CaisseException &refus) {
            _erreur = refus.message();
        }
        _afficherArticles();
        _afficherPied();
    }
    // Picking a result ends the search: results and field are emptied even when the product was
    // refused.
    _resultats.clear();
    {
        // Clearing the field is no search.
        const QSignalBlocker silence(_recherche);
        _recherche->clear();
    }
    _afficherResultats();
}

// Sets an article's quantity in thousandths and prices its line again. The index must be a current
// position in _articles, as captured by the rows when they were last drawn.
void NouvelleVenteDirectePage::_changerQuantite(std::size_t index, qint64 quantiteMilli)
{
    if (quantiteMilli <= 0) {
        // Minus on a single unit arrives here: 1000 - 1000 = 0. The articles after it move down
        // one place, so the rows must be rebuilt below with their new indexes.
        _articles.erase(_articles.begin() + std::ptrdiff_t(index));
    } else {
        Article &article = _articles[index];
        try {
            // Priced for the whole new quantity rather than scaled from the old line, because the
            // price may depend on it.
            article.ligne = caisseDe(_session).ligneDirecte(article.produit.uuid(), quantiteMilli);
            _erreur.reset();
        } catch (const CaisseException &refus) {
            // The quantity still follows the buttons; the sale cannot be
            // recorded while the product stays refused.
            LignePanier::Champs champs = article.ligne.champs();
            champs.quantiteMilli = quantiteMilli;
            // Rebuilt from the line's own fields with only the quantity changed, so the last
            // accepted price stays.
            article.ligne = LignePanier(std::move(champs));
            _erreur = refus.message();
        }
    }
    _afficherArticles();
    _afficherPied();
}

// Works from the lines as they stand in _articles, so a line must be stored there before it
// counts. The footer and the payment both use this sum and cannot differ for the same lines.
qint64 NouvelleVenteDirectePage::_total() const
{
    std::vector<LignePanier> lignes;
    for (const Article &article : _articles)
        lignes.push_back(article.ligne);
    return CaisseService::totaux(lignes).totalTtcMineur;
}

void NouvelleVenteDirectePage::_enregistrer()
{
    // Repeats the button's own condition, so that a second call during a recording cannot record
    // the sale twice.
    if (_articles.empty() || _enCours)
        return;
    _enCours = true;
    _erreur.reset();
    // Disables the button and clears the former error before the work starts.
    _afficherPied();
    // Watches whether the page still exists after the call below; no member may be touched before
    // that is checked.
    const QPointer<QWidget> moi(this);
    bool enregistre = false;
    reussir(this, [&] {
        try {
            CaisseService &caisse = caisseDe(_session);
            // Priced once more: a product withdrawn since it was added stops the
            // sale here, and the payment is the total of the lines sold.
            std::vector<LignePanier> lignes;
            // Gathered in a separate list: if one product is refused, the exception leaves before
            // any article has been changed.
            for (const Article &article : _articles)
                lignes.push_back(caisse.ligneDirecte(article.produit.uuid(), article.ligne.quantiteMilli()));
            // Must precede the payment, because _total() reads _articles. If a line shown at 500
            // is now priced 450, the payment counts 450, matching the line sold. It must also
            // precede the move of lignes into the options.
            for (std::size_t i = 0; i < lignes.size(); ++i)
                _articles[i].ligne = lignes[i];
            const PaiementSaisi paiement{.moyenCode = _moyen.value_or(especes), .montantMineur = _total()};
            OptionsVente options;
            options.lignesDirectes = std::move(lignes);
            caisse.validerVente({paiement}, std::move(options));
            // Reached only when validerVente returned without throwing; a refusal or another
            // failure leaves it false and the page open.
            enregistre = true;
        } catch (const CaisseException &refus) {
            _erreur = refus.message();
        }
    });
    if (!estAffichee(moi))
        return;
    // Cleared before the redraw below, or the button would stay disabled after a failure.
    _enCours = false;
    if (enregistre) {
        // Emitted before closing, while the page is still there for whoever is connected.
        Q_EMIT enregistree();
        fermerPage(this);
        return;
    }
    // After a refusal the rows may already hold new prices, so they are redrawn along with the
    // total and the message.
    _afficherArticles();
    _afficherPied();
}

// Rebuilds the result rows from _resultats and hides the area when there are none, which leaves
// its height to the articles.
void NouvelleVenteDirectePage::_afficherResultats()
{
    _listeResultats->setVisible(!_resultats.empty());
    std::vector<QWidget *> rangees;
    for (const ProduitLocal &produit : _resultats) {
        auto *rangee = new LigneCompte(QPixmap(), produit.libelle());
        rangee->setObjectName(QStringLiteral("resultat"));
        // The row is made with an empty pixmap, so its icon label is hidden rather than left as a
        // blank space.
        rangee->icone()->hide();
        rangee->layout()->setContentsMargins(8, 4, 8, 4);
        auto *prix = texteSimple(QStringLiteral("prix"), Role::texte, _monnaie.formater(produit.prixVenteMineur()));
        prix->setWordWrap(false);
        rangee->ajouterFin(prix);
        // The product is captured by value: _ajouter empties _resultats, and a reference into it
        // would dangle.
        connect(rangee, &LigneCompte::clicked, this, [this, produit] { _ajouter(produit); });
        rangees.push_back(rangee);
    }
    remplacer(_listeResultats, colonne(rangees));
}

// Rebuilds all the rows rather than one, since each row's buttons hold its index and quantity from
// the time it was drawn.
void NouvelleVenteDirectePage::_afficherArticles()
{
    if (_articles.empty()) {
        remplacer(_listeArticles, ecranVide(QStringLiteral("Cherchez un produit pour l'ajouter à la vente.")));
        return;
    }
    std::vector<QWidget *> rangees;
    for (std::size_t i = 0; i < _articles.size(); ++i)
        rangees.push_back(_article(i));
    remplacer(_listeArticles, colonne(rangees));
}

// Builds one article's row: label, price and quantity, then the two buttons.
QWidget *NouvelleVenteDirectePage::_article(std::size_t index)
{
    const LignePanier &ligne = _articles[index].ligne;
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("article"));
    auto *disposition = new QHBoxLayout(rangee);
    disposition->setContentsMargins(12, 8, 12, 8);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(texteSimple(QStringLiteral("libelle"), Role::texte, _articles[index].produit.libelle()));
    textes->addWidget(texteSimple(QStringLiteral("detail"), Role::secondaire,
                                  _monnaie.formater(ligne.prixMineur()) + QStringLiteral(" x ")
                                      + Quantite::formater(ligne.quantiteMilli())));
    disposition->addLayout(textes, 1);
    auto *moins = lignes_referentiels::bouton(QStringLiteral("moins"), icones::Forme::moins, QStringLiteral("Moins"));
    auto *plus = lignes_referentiels::bouton(QStringLiteral("plus"), icones::Forme::ajout, QStringLiteral("Plus"));
    const qint64 quantite = ligne.quantiteMilli();
    // Index and quantity are fixed at this drawing: at 3000, minus asks for 2000 and plus for
    // 4000. The row is only right until the next change, which is why _changerQuantite ends by
    // redrawing the articles.
    connect(moins, &QToolButton::clicked, this, [this, index, quantite] { _changerQuantite(index, quantite - 1000); });
    connect(plus, &QToolButton::clicked, this, [this, index, quantite] { _changerQuantite(index, quantite + 1000); });
    disposition->addWidget(moins);
    disposition->addWidget(plus);
    return rangee;
}

// Brings error, total and button in line with the members. Called after each change to the
// articles, the error or _enCours.
void NouvelleVenteDirectePage::_afficherPied()
{
    _texteErreur->setText(_erreur.value_or(QString()));
    _texteErreur->setVisible(_erreur.has_value());
    _texteTotal->setText(_monnaie.formater(_total()));
    // Without articles there is nothing to sell, and during a recording a second click must not
    // start another.
    _encaisser->setEnabled(!_articles.empty() && !_enCours);
}
