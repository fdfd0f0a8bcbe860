/*
 * Displays the basket under the till's results: a foldable list of lines, then a row with the
 * total, a menu and the payment button. _panier and _attentes are copies refreshed by two streams
 * of the till service, and each new value rebuilds the list and the row through actualiser. The
 * controls do not edit these copies: they call the service through the page's _faireAussitot.
 * Actions that need an answer first are coroutines, which check that the panel is still displayed
 * before they go on.
 */
#include "ui/caisse/panneau_panier.h"

#include "domain/format_fr.h"
#include "socle/widgets/action_page.h"
#include "ui/caisse/caisse_de.h"
#include "ui/caisse/caisse_page.h"
#include "caisse/caisse_service.h"
#include "ui/caisse/choix_prix_panier.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/dialogue_caisse.h"
#include "ui/commun/fermeture_page.h"
#include "ui/caisse/feuille_attentes.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "caisse/observation_panier.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/caisse/paiement_page.h"
#include "domain/quantite.h"
#include "socle/widgets/remplacement.h"
#include "data/requete_surveillee.h"
#include "ui/commun/equivalent_devise.h"
#include "socle/widgets/separateur.h"
#include "socle/widgets/texte_coupe.h"
#include "socle/base/traduction.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString vert()
{
    return QColor(couleurs::vert).name();
}

// Plain text keeps a label containing markup characters from being interpreted. Mouse events pass
// through, so a click on the text reaches the row or button under it.
QLabel *texte(const QString &nom, const QString &contenu, const QString &style = {})
{
    auto *label = new QLabel(contenu);
    label->setObjectName(nom);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!style.isEmpty())
        label->setStyleSheet(style);
    return label;
}

// A row that cannot be tapped: its icon, title and subtitle, and its end.
QWidget *rangeeFixe(const QString &nom, icones::Forme forme, const QString &titre, const QString &sousTitre,
                    QLabel *fin)
{
    auto *rangee = new QWidget;
    rangee->setObjectName(nom);
    auto *ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(12, 6, 12, 6);
    ligne->setSpacing(12);
    auto *icone = new QLabel;
    icone->setPixmap(icones::dessin(forme, 22, QColor(couleurs::vert)));
    ligne->addWidget(icone);
    auto *textes = new QVBoxLayout;
    textes->setSpacing(2);
    QLabel *libelle = texte(QStringLiteral("titre"), titre, QStringLiteral("font-weight: 600;"));
    libelle->setWordWrap(true);
    textes->addWidget(libelle);
    if (!sousTitre.isEmpty())
        textes->addWidget(texte(QStringLiteral("sousTitre"), sousTitre, QStringLiteral("color: %1;").arg(vert())));
    ligne->addLayout(textes, 1);
    ligne->addWidget(fin);
    return rangee;
}

// Quantities are in thousandths: 2000 is shown as 2, and 2000 / 1000 gives the 2 that selects the
// plural. The row has no handler, since an offered line is neither changed nor discounted by hand
// here.
QWidget *ligneOfferte(const LignePanier &ligne)
{
    return rangeeFixe(QStringLiteral("ligneOfferte"), icones::Forme::etiquette, ligne.libelle(),
                      Quantite::formater(ligne.quantiteMilli()) + QLatin1Char(' ')
                          + FormatFr::accord(ligne.quantiteMilli() / 1000, QStringLiteral("offert par une promotion"),
                                             QStringLiteral("offerts par une promotion")),
                      texte(QStringLiteral("offert"), traduction::tr(QStringLiteral("OFFERT")),
                            QStringLiteral("color: %1; font-weight: 700;").arg(vert())));
}

// The minus sign is added here, so montantMineur is expected as a positive amount. A reduction
// without a label is shown as "Promotion".
QWidget *ligneReduction(const ReductionPanier &reduction, const Monnaie &monnaie)
{
    return rangeeFixe(QStringLiteral("reduction"), icones::Forme::pourcentage,
                      reduction.libelle.value_or(QStringLiteral("Promotion")), QString(),
                      texte(QStringLiteral("montant"), QStringLiteral("-") + monnaie.formater(reduction.montantMineur),
                            QStringLiteral("color: %1; font-weight: 700;").arg(vert())));
}

// Both conditions are needed: a discount without promotionUuid was not made by a promotion, and a
// promotion that takes nothing off has nothing to show.
bool montrePromotion(const LignePanier &ligne)
{
    return ligne.promotionUuid() && ligne.remiseMineur() > 0;
}

// The totals area: the cart with its count of lines, the total and its
// equivalent, and the chevron; a tap folds or unfolds the lines.
class ZoneTotaux : public QAbstractButton
{
public:
    ZoneTotaux() { setCursor(Qt::PointingHandCursor); }

protected:
    // QAbstractButton leaves painting to its subclasses; nothing is drawn here because the child
    // labels make up the whole look.
    void paintEvent(QPaintEvent *) override {}
};

QPixmap iconeMenu(bool pastille)
{
    QPixmap image = icones::dessin(icones::Forme::menu, 24, QColor(couleurs::marine));
    if (pastille) {
        QPainter peintre(&image);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(QColor(couleurs::rouge));
        // The painter works in logical pixels while width() counts device pixels, hence the
        // division. For an image 48 pixels wide at ratio 2, 48 / 2 - 8 = 16 puts the dot from 16
        // to 24, against the right edge.
        peintre.drawEllipse(QRectF(image.width() / image.devicePixelRatio() - 8, 0, 8, 8));
    }
    return image;
}

} // namespace

PanneauPanier::PanneauPanier(CaissePage &page, SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _page(page)
    , _session(session)
    , _disposition(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("panneauPanier"));
    _disposition->setContentsMargins(0, 4, 0, 8);
    _disposition->setSpacing(6);
    auto *boite = new QScrollArea;
    boite->setObjectName(QStringLiteral("lignesPanier"));
    boite->setWidgetResizable(true);
    boite->setFrameShape(QFrame::NoFrame);
    boite->hide();
    _boite = boite;
    _disposition->addWidget(boite);
    _disposition->addWidget(new ChoixPrixPanier(session));
    _disposition->addWidget(separateur());

    CaisseService &caisse = caisseDe(session);
    // Last: both streams give their first value at once.
    _observation = caisse.observerPanierCalcule([this](const PanierCalcule &panier) {
        _panier = panier;
        actualiser();
    });
    _surveillanceAttentes = caisse.observerAttentes([this](const std::vector<PanierAttenteLocal> &attentes) {
        _attentes = attentes;
        actualiser();
    });
}

PanneauPanier::~PanneauPanier() = default;

void PanneauPanier::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // The top-level window is known for certain once the panel is shown in it, not in the
    // constructor. Showing the panel again does not stack filters: Qt keeps a single entry for the
    // same filter object.
    window()->installEventFilter(this);
    _ajusterBoite();
}

// Follows the height of the window, on which the limit of the list depends. The event is not
// consumed, as the window must still handle its own resize.
bool PanneauPanier::eventFilter(QObject *objet, QEvent *evenement)
{
    if (objet == window() && evenement->type() == QEvent::Resize)
        _ajusterBoite();
    return QWidget::eventFilter(objet, evenement);
}

// Rebuilds the list and the totals row entirely from _panier, _attentes and the page's state.
// Pointers to their child widgets must not be kept across a call, which is why the handlers
// capture uuids and copies.
void PanneauPanier::actualiser()
{
    auto *boite = static_cast<QScrollArea *>(_boite);
    // takeWidget gives the old list back to the caller, so it has to be disposed of here. It may
    // contain the button whose click led to this rebuild, so it is handed to retirer rather than
    // deleted on the spot.
    if (QWidget *ancien = boite->takeWidget()) {
        ancien->setParent(nullptr);
        retirer(ancien);
    }
    boite->setWidget(_boiteLignes());
    // Unfolding is remembered by the page, but an empty basket hides the list whatever that state
    // is.
    boite->setVisible(_page.panierDeplie() && _aDesLignes());
    remplacer(_disposition, _totaux, _rangeeTotaux());
    _ajusterBoite();
}

void PanneauPanier::_ajusterBoite()
{
    auto *boite = static_cast<QScrollArea *>(_boite);
    // The scroll area has no content until the first actualiser, and the height is computed from
    // that content.
    if (!boite->widget())
        return;
    // As high as its lines, up to a third of the window: the results keep the rest.
    const int plafond = window()->height() * 34 / 100;
    // In a window 900 high the limit is 306: lines needing 200 get 200 plus the frame, lines
    // needing 500 get 306 and scroll.
    boite->setFixedHeight(std::min(boite->widget()->sizeHint().height() + 2 * boite->frameWidth(), plafond));
}

QWidget *PanneauPanier::_boiteLignes()
{
    auto *contenu = new QWidget;
    auto *pile = new QVBoxLayout(contenu);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    for (const LignePanier &ligne : _panier.lignes)
        pile->addWidget(ligne.offerte() ? ligneOfferte(ligne) : _lignePanier(ligne));
    for (const ReductionPanier &reduction : _panier.reductions)
        pile->addWidget(ligneReduction(reduction, _page.monnaie()));
    return contenu;
}

// Builds an editable row: a click on the row asks for a discount, the two small buttons change the
// quantity. The values used by the handlers are copied, because the row and _panier may both be
// replaced before they run.
QWidget *PanneauPanier::_lignePanier(const LignePanier &ligne)
{
    const Monnaie &monnaie = _page.monnaie();
    const bool promotion = montrePromotion(ligne);
    QString sousTitre = monnaie.formater(ligne.prixMineur()) + QStringLiteral(" l'unité");
    if (promotion)
        sousTitre += QStringLiteral("  -  promotion : -") + monnaie.formater(ligne.remiseMineur());
    auto *rangee = new LigneCompte(QPixmap(), ligne.libelle(), sousTitre);
    rangee->setObjectName(QStringLiteral("lignePanier"));
    rangee->icone()->hide();
    rangee->titre()->setStyleSheet(QStringLiteral("font-weight: 600;"));
    // A long name wraps over two lines at most; beyond that it is cut rather than making the row
    // taller.
    rangee->titre()->setMaximumHeight(rangee->titre()->fontMetrics().lineSpacing() * 2);
    rangee->sousTitre()->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(QColor(promotion ? couleurs::vert : couleurs::gris).name()));

    auto *fin = new QWidget;
    auto *colonne = new QVBoxLayout(fin);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(2);
    colonne->addWidget(texte(QStringLiteral("totalLigne"), monnaie.formater(ligne.totalMineur()),
                             QStringLiteral("font-weight: 700;")),
                       0, Qt::AlignRight);
    auto *quantites = new QHBoxLayout;
    quantites->setSpacing(4);
    const QString uuid = ligne.uuid();
    const qint64 quantite = ligne.quantiteMilli();
    // The steps are in thousandths, so 1000 is one unit. From 2000, the buttons ask for 1000 and
    // 3000; from 1000, the first one passes 0 to changerQuantite.
    for (const auto &[nom, forme, pas] : {std::tuple{"moins", icones::Forme::moins, qint64(-1000)},
                                         std::tuple{"plus", icones::Forme::ajout, qint64(1000)}}) {
        auto *bouton = new QToolButton;
        bouton->setObjectName(QLatin1StringView(nom));
        bouton->setIcon(icones::icone(forme, QColor(couleurs::marine)));
        bouton->setIconSize(QSize(18, 18));
        bouton->setAutoRaise(true);
        // From the quantity as last shown.
        connect(bouton, &QToolButton::clicked, this, [this, uuid, nouvelle = quantite + pas] {
            _page._faireAussitot([this, uuid, nouvelle] { caisseDe(_session).changerQuantite(uuid, nouvelle); });
        });
        quantites->addWidget(bouton);
        // Placed during the first pass, right after the minus button, so the quantity ends up
        // between the two buttons.
        if (pas < 0)
            quantites->addWidget(texte(QStringLiteral("quantite"), Quantite::formater(quantite),
                                       QStringLiteral("font-weight: 600;")));
    }
    colonne->addLayout(quantites);
    rangee->ajouterFin(fin);
    // Takes the whole line by value: the dialogue can stay open while the basket is rebuilt, and a
    // reference into _panier would not survive that.
    connect(rangee, &LigneCompte::clicked, this,
            [this, ligne] { lancerAction(this, [this, ligne] { return _remiseLigne(ligne); }); });
    return rangee;
}

// Made anew at each update, so enabled states, badge and chevron are set once here and need no
// later adjustment.
QWidget *PanneauPanier::_rangeeTotaux()
{
    const bool lignes = _aDesLignes();
    auto *rangee = new QWidget;
    rangee->setObjectName(QStringLiteral("rangeeTotaux"));
    auto *ligne = new QHBoxLayout(rangee);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->setSpacing(8);

    auto *zone = new ZoneTotaux;
    zone->setObjectName(QStringLiteral("totaux"));
    // With no lines there is nothing to unfold, so the area does not react and the chevron is left
    // out below.
    zone->setEnabled(lignes);
    auto *contenu = new QHBoxLayout(zone);
    contenu->setContentsMargins(4, 4, 4, 4);
    contenu->setSpacing(10);
    auto *panier = new QLabel;
    panier->setPixmap(icones::dessin(icones::Forme::boutique, 28, QColor(couleurs::marine)));
    panier->setAttribute(Qt::WA_TransparentForMouseEvents);
    contenu->addWidget(panier);
    // Offered lines are not counted: three lines, one of them offered, give a badge of 2. The
    // badge counts lines, not units, and disappears at 0.
    const auto comptees = std::count_if(_panier.lignes.begin(), _panier.lignes.end(),
                                        [](const LignePanier &l) { return !l.offerte(); });
    if (comptees > 0)
        contenu->addWidget(texte(QStringLiteral("badge"), QString::number(comptees),
                                 QStringLiteral("color: %2; background: %1; border-radius: 9px; padding: 0 6px; "
                                                "font-weight: 700;")
                                     .arg(QColor(couleurs::rouge).name(), texteCss(couleurs::surCouleur))),
                           0, Qt::AlignTop);
    auto *montants = new QVBoxLayout;
    montants->setSpacing(0);
    auto *total = new TexteCoupe(_page.monnaie().formater(_panier.totaux.totalTtcMineur));
    total->setObjectName(QStringLiteral("total"));
    total->setAttribute(Qt::WA_TransparentForMouseEvents);
    total->setStyleSheet(QStringLiteral("font-size: 22px; font-weight: 700;"));
    montants->addWidget(total);
    auto *equivalent = new EquivalentDevise(_panier.totaux.totalTtcMineur, _page.monnaie(), _page.devise());
    equivalent->setAttribute(Qt::WA_TransparentForMouseEvents);
    montants->addWidget(equivalent);
    contenu->addLayout(montants, 1);
    if (lignes) {
        const bool deplie = _page.panierDeplie();
        auto *chevron = new QLabel;
        chevron->setObjectName(QStringLiteral("chevron"));
        chevron->setProperty("versLeBas", deplie);
        chevron->setPixmap(icones::dessin(deplie ? icones::Forme::agrandir : icones::Forme::reduire, 22,
                                          QColor(couleurs::gris)));
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        contenu->addWidget(chevron);
    }
    // Folding changes no data, so no stream will report it; the rebuild has to be asked for
    // explicitly, after the page has changed its state.
    connect(zone, &QAbstractButton::clicked, this, [this] {
        _page.basculerPanier();
        actualiser();
    });
    ligne->addWidget(zone, 1);

    ligne->addWidget(_menuActions());
    auto *encaisser = new QPushButton(traduction::tr(QStringLiteral("Encaisser")));
    encaisser->setObjectName(QStringLiteral("encaisser"));
    donnerRole(encaisser, Role::primaire);
    encaisser->setEnabled(lignes);
    encaisser->setToolTip(traduction::tr(QStringLiteral("Encaisser (F12)")));
    // this-> is required: the local button has the same name as the method and hides it.
    connect(encaisser, &QPushButton::clicked, this, [this] { this->encaisser(); });
    ligne->addWidget(encaisser);
    return rangee;
}

// The menu belongs to the button and disappears with it at the next rebuild. Entries acting on the
// basket are disabled when it has no lines, while parked baskets can be opened from an empty one.
QToolButton *PanneauPanier::_menuActions()
{
    const bool lignes = _aDesLignes();
    const bool attentes = !_attentes.empty();
    auto *bouton = new QToolButton;
    bouton->setObjectName(QStringLiteral("actions"));
    bouton->setToolTip(traduction::tr(QStringLiteral("Plus d'actions")));
    bouton->setIcon(QIcon(iconeMenu(attentes)));
    bouton->setIconSize(QSize(24, 24));
    bouton->setProperty("pastille", attentes);
    bouton->setAutoRaise(true);
    bouton->setPopupMode(QToolButton::InstantPopup);
    bouton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto *menu = new QMenu(bouton);
    menu->setObjectName(QStringLiteral("menuActions"));
    const auto item = [menu](const char *valeur, icones::Forme forme, const QString &libelle, bool actif) {
        QAction *action = menu->addAction(icones::icone(forme, QColor(couleurs::marine)), libelle);
        action->setObjectName(QLatin1StringView(valeur));
        action->setEnabled(actif);
        return action;
    };
    connect(item("remise", icones::Forme::pourcentage, traduction::tr(QStringLiteral("Remise sur le total")), lignes),
            &QAction::triggered, this, [this] { lancerAction(this, [this] { return _remiseTotale(); }); });
    connect(item("attente", icones::Forme::sablier, traduction::tr(QStringLiteral("Mettre en attente")), lignes),
            &QAction::triggered, this, [this] { lancerAction(this, [this] { return _mettreEnAttente(); }); });
    // The entry, like the dot on the icon, exists only while at least one basket is parked.
    if (attentes) {
        const QString libelle =
            QStringLiteral("Ventes en attente (") + QString::number(_attentes.size()) + QStringLiteral(")");
        // The parked baskets as the menu knew them when it was chosen.
        connect(item("reprendre", icones::Forme::renvoyer, libelle, true), &QAction::triggered, this,
                [this, liste = _attentes] { lancerAction(this, [this, liste] { return _voirAttentes(liste); }); });
    }
    connect(item("vider", icones::Forme::supprimer, traduction::tr(QStringLiteral("Vider le panier")), lignes),
            &QAction::triggered, this, [this] { _page._faireAussitot([this] { caisseDe(_session).viderPanier(); }); });
    bouton->setMenu(menu);
    return bouton;
}

// Asks for a discount on one line and applies it by uuid. The line is a parameter by value, so the
// coroutine keeps its own copy while the dialogue is open.
QCoro::Task<> PanneauPanier::_remiseLigne(LignePanier ligne)
{
    if (ligne.offerte())
        co_return;
    const QPointer<QWidget> moi(this);
    // Only a discount entered by hand is proposed again. One that comes from a promotion leaves
    // the field empty, so that confirming does not turn it into a manual discount.
    const QString depart = !ligne.promotionUuid() && ligne.remiseMineur() > 0
                               ? _page.monnaie().formater(ligne.remiseMineur(), {.avecSymbole = false})
                               : QString();
    const std::optional<qint64> remise = co_await _saisirMontant(QStringLiteral("Remise sur ") + ligne.libelle(), depart);
    if (!remise || !estAffichee(moi))
        co_return;
    _page._faireAussitot([this, uuid = ligne.uuid(), montant = *remise] {
        caisseDe(_session).appliquerRemiseLigne(uuid, montant);
    });
}

// Separates three answers: no value when the dialogue is cancelled or the panel has gone, 0 when
// the field is confirmed blank, and otherwise the amount read. The callers do nothing without a
// value, but do apply a 0.
QCoro::Task<std::optional<qint64>> PanneauPanier::_saisirMontant(QString titre, QString depart)
{
    const QPointer<QWidget> moi(this);
    const DialogueCaisse::Question question{
        .nom = QStringLiteral("saisieMontant"),
        .titre = titre,
        .libelle = QStringLiteral("Montant (") + _page.monnaie().symbole() + QStringLiteral(")"),
        .confirmation = traduction::tr(QStringLiteral("Valider")),
        .texte = depart,
        .refus = DialogueCaisse::montantLisible(_page.monnaie(), true),
    };
    const std::optional<QString> texte = co_await DialogueCaisse::demander(this, question);
    if (!texte || !estAffichee(moi))
        co_return std::nullopt;
    if (texte->trimmed().isEmpty())
        co_return std::optional<qint64>(0);
    co_return _page.monnaie().analyser(*texte);
}

QCoro::Task<> PanneauPanier::_remiseTotale()
{
    const QPointer<QWidget> moi(this);
    // Read from the service when the dialogue opens, not from _panier. A discount below 1 minor
    // unit leaves the field empty.
    const qint64 actuelle = caisseDe(_session).remiseGlobale();
    const QString depart =
        actuelle >= 1 ? _page.monnaie().formater(actuelle, {.avecSymbole = false}) : QString();
    const std::optional<qint64> remise =
        co_await _saisirMontant(QStringLiteral("Remise sur le total de la vente"), depart);
    if (!remise || !estAffichee(moi))
        co_return;
    _page._faireAussitot([this, montant = *remise] { caisseDe(_session).definirRemiseTotale(montant); });
}

QCoro::Task<> PanneauPanier::_mettreEnAttente()
{
    const QPointer<QWidget> moi(this);
    const DialogueCaisse::Question question{
        .nom = QStringLiteral("miseEnAttente"),
        .titre = traduction::tr(QStringLiteral("Mettre en attente")),
        .libelle = traduction::tr(QStringLiteral("Nom du client (facultatif)")),
        .confirmation = traduction::tr(QStringLiteral("Mettre en attente")),
        .montant = false,
    };
    const std::optional<QString> nom = co_await DialogueCaisse::demander(this, question);
    // Cancelling and leaving the name blank differ: no value stops here, while an empty text still
    // parks the basket.
    if (!nom || !estAffichee(moi))
        co_return;
    _page._faireAussitot([this, libelle = *nom] { caisseDe(_session).mettreEnAttente(libelle); });
}

// Works on the list received as a parameter, not on _attentes, which the stream may replace while
// the sheet is open. The choice returns a uuid, and the service acts on that.
QCoro::Task<> PanneauPanier::_voirAttentes(std::vector<PanierAttenteLocal> attentes)
{
    const QPointer<QWidget> moi(this);
    const std::optional<FeuilleAttentes::Choix> choix =
        co_await FeuilleAttentes::demander(this, std::move(attentes), _page.monnaie());
    if (!choix || !estAffichee(moi))
        co_return;
    const QString uuid = choix->uuid;
    if (choix->supprimer)
        _page._faireAussitot([this, uuid] { caisseDe(_session).supprimerAttente(uuid); });
    else
        _page._faireAussitot([this, uuid] { caisseDe(_session).reprendreAttente(uuid); });
}

// The button is already disabled without lines, but a direct call to this method is not covered by
// that, hence the test.
void PanneauPanier::encaisser()
{
    if (_aDesLignes())
        lancerAction(this, [this] { return _encaisser(); });
}

// Opens the payment of the till basket, waits for it to close, then lets the page do its
// follow-up. Everything used after the wait is a local: touching a member there could read a
// destroyed panel.
QCoro::Task<> PanneauPanier::_encaisser()
{
    // The panel may be gone by then (a new session, a new panel): the page stays.
    CaissePage *page = &_page;
    const QPointer<QWidget> caisse(page);
    auto *paiement = new PaiementPage(_session);
    const QPointer<QWidget> ouverte(paiement);
    NavigationGlobale::empiler(paiement);
    co_await fermeture(ouverte);
    // The page pointer is used only after this check, which covers the case where the till page
    // itself has gone or is no longer displayed.
    if (estAffichee(caisse))
        co_await page->_apresPaiement();
}
