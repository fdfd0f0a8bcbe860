/*
 * Edits one promotion: charger turns a stored promotion into the page's members, largely as text,
 * construireCorps draws the widgets from those members, and _construire turns them back into the
 * PromotionSaisie that _enregistrer hands to the promotions service. The members hold the state,
 * not the widgets, so a change that alters the layout writes its member first and then calls
 * reconstruire. The chosen type decides which fields _section shows and which values _construire
 * sends. A refused value is remembered in _refus by the address of its string, which lets the next
 * build mark the right field.
 */
#include "ui/promotions/promotion_form_page.h"

#include "data/app_database.h"
#include "domain/calcul_monnaie.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/erreur_texte.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/executer.h"
#include "socle/widgets/icones.h"
#include "domain/monnaie_de_base.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "ui/promotions/promotions_page.h"
#include "promotions/promotions_service.h"
#include "session/session_controller.h"
#include "ui/commun/champ_date.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/commun/noms_cache.h"
#include "socle/widgets/texte_simple.h"

#include <QComboBox>
#include <QLabel>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// "all" is a word of this form only: charger puts it in place of an absent day, and _construire
// leaves the day unset when it finds it.
const std::vector<std::pair<QString, QString>> &joursSemaine()
{
    static const std::vector<std::pair<QString, QString>> jours = {
        {QStringLiteral("all"), QStringLiteral("Tous les jours")}, {QStringLiteral("1"), QStringLiteral("Lundi")},
        {QStringLiteral("2"), QStringLiteral("Mardi")},            {QStringLiteral("3"), QStringLiteral("Mercredi")},
        {QStringLiteral("4"), QStringLiteral("Jeudi")},            {QStringLiteral("5"), QStringLiteral("Vendredi")},
        {QStringLiteral("6"), QStringLiteral("Samedi")},           {QStringLiteral("7"), QStringLiteral("Dimanche")},
    };
    return jours;
}

// These hints only steer an on-screen keyboard and refuse nothing; the texts are checked when
// _construire reads them.
constexpr Qt::InputMethodHints clavierEntier = Qt::ImhDigitsOnly;
constexpr Qt::InputMethodHints clavierDecimal = Qt::ImhFormattedNumbersOnly;

// The stored word travels as item data and the label is only shown, so handlers read itemData. A
// valeur that is not among the choices leaves the first entry showing, since QComboBox selects the
// first item it receives.
QComboBox *liste(const char *nom, const std::vector<std::pair<QString, QString>> &choix, const QString &valeur)
{
    auto *boite = new QComboBox;
    boite->setObjectName(QLatin1StringView(nom));
    for (const auto &[mot, libelle] : choix) {
        boite->addItem(libelle, mot);
        if (mot == valeur)
            boite->setCurrentIndex(boite->count() - 1);
    }
    return boite;
}

// The layout takes controle as a child of the block, so the caller owns only the returned widget
// until it is placed.
QWidget *avecLabel(const QString &label, QWidget *controle)
{
    auto *bloc = new QWidget;
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(4);
    disposition->addWidget(texteSimple(QStringLiteral("etiquetteChamp"), Role::petit, label));
    disposition->addWidget(controle);
    return bloc;
}

} // namespace

PromotionFormPage::PromotionFormPage(SessionController &session, std::optional<QString> uuid, QWidget *parent)
    : PageChargee(QStringLiteral("Promotion"), parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("promotionForm"));
}

PromotionFormPage::~PromotionFormPage() = default;

// Reads a whole number after trimming: " 12 " gives 12, while "12,5", "1 000" and a blank text
// give none. The sign is accepted here, so a caller that needs a positive number has to test for
// it, as _construire does for the lines.
std::optional<qint64> PromotionFormPage::_entier(const QString &texte)
{
    static const QRegularExpression forme(QStringLiteral("^[+-]?[0-9]+$"));
    const QString nettoye = texte.trimmed();
    if (!forme.match(nettoye).hasMatch())
        return std::nullopt;
    // The pattern sets no limit on the length; a number too long for 64 bits fails here and gives
    // none.
    bool lu = false;
    const qint64 valeur = nettoye.toLongLong(&lu);
    return lu ? std::optional(valeur) : std::nullopt;
}

// Accepts a comma or a point as decimal mark, so "12,5" and "12.5" read alike. The result is in
// hundredths of a percent, the unit _pct turns back into text.
std::optional<qint64> PromotionFormPage::_pourcentage(const QString &texte)
{
    bool lu = false;
    const double valeur = texte.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&lu);
    // Beyond what an integer holds, a number does not read either.
    return lu ? CalculMonnaie::essayerTauxCentiemes(valeur) : std::nullopt;
}

// Writes hundredths of a percent as the shortest text with a decimal comma: 1250 gives "12,5",
// 1205 gives "12,05" and 1000 gives "10". _pourcentage reads these texts back.
QString PromotionFormPage::_pct(qint64 centiemes)
{
    QString texte = QString::number(static_cast<double>(centiemes) / 100, 'f', QLocale::FloatingPointShortest)
                        .replace(QLatin1Char('.'), QLatin1Char(','));
    if (texte.endsWith(QStringLiteral(",0")))
        texte.chop(2);
    return texte;
}

// Must run before the body is built: _libelle dereferences _noms, and the amounts below are
// formatted with _monnaie, which is why both are set first.
QCoro::Task<> PromotionFormPage::charger()
{
    AppDatabase &db = *_session.db();
    _monnaie = monnaieDeBase(db, db.societesLocales(), db.devisesLocales());
    _noms = std::make_unique<NomsCache>(db);
    _noms->charger();
    // A new promotion makes no query; without a detail the members keep their initial values.
    const std::optional<PromotionDetail> detail = _uuid ? promotionsDe(_session).detail(*_uuid) : std::nullopt;
    if (detail) {
        const PromotionLocale &p = detail->promotion;
        // An absent number becomes an empty text, which _entier reads back as none.
        const auto nombre = [](const std::optional<qint64> &n) { return n ? QString::number(*n) : QString(); };
        _titre = p.titre();
        _description = p.description().value_or(QString());
        _codePromo = p.codePromo().value_or(QString());
        _type = p.typePromotion();
        _typeReduction = p.typeReduction();
        _permanente = p.estPermanente();
        _dateDebut = p.dateDebut();
        _dateFin = p.dateFin();
        _jourSemaine = p.jourSemaine().value_or(QStringLiteral("all"));
        _heureDebut = p.heureDebut().value_or(QString());
        _heureFin = p.heureFin().value_or(QString());
        _quantiteCible = nombre(p.quantiteCible());
        _quantiteAchetee = nombre(p.quantiteRequise());
        _quantiteOfferte = nombre(p.quantiteOfferte());
        _seuilQuantite = nombre(p.seuilQuantite());
        _prixSpecialCible = _mineur(p.prixSpecialCibleMineur());
        _seuilMontant = _mineur(p.seuilMontantMineur());
        _valeurMax = _mineur(p.valeurMaxMineur());
        // The same stored integer has two meanings: an amount in minor units for "fixe", otherwise
        // hundredths of a percent. With a percentage, 1250 shows as "12,5".
        _valeurReduction = p.typeReduction() == QLatin1String("fixe") ? _mineur(p.valeurReduction())
                                                                       : _pct(p.valeurReduction());
        _produitOffertUuid = p.produitOffertUuid();
        for (const PromotionProduitLocal &produit : detail->produits) {
            LigneProduit ligne{.produitUuid = produit.produitUuid(),
                                .quantite = QString::number(produit.quantiteRequise()),
                                .prix = _mineur(produit.prixSpecialMineur()),
                                .typeProduit = produit.typeProduit()};
            // The offered product is kept apart from the bought ones because it has its own button
            // and no quantity field. If several lines carry "offert", the last one read is kept.
            if (ligne.typeProduit == QLatin1String("offert"))
                _ligneOfferte = std::move(ligne);
            else
                _lignes.push_back(std::move(ligne));
        }
    }
    definirTitre(_uuid ? QStringLiteral("Modifier la promotion") : QStringLiteral("Nouvelle promotion"));
    co_return;
}

// valeur must be a string that outlives the widget, a member or a string inside _lignes, because
// the field is tied to it and _construire reads the string, not the widget.
QWidget *PromotionFormPage::_champ(const char *nom, const QString &label, QString &valeur,
                                   Qt::InputMethodHints clavier)
{
    auto *champ = ChampTexte::lie(QLatin1StringView(nom), label, valeur);
    champ->champ()->setInputMethodHints(clavier);
    // Compares addresses, not contents: two fields both holding "abc" stay distinct, and only the
    // one whose string was refused gets the message. _champRefuse then tells construireCorps that
    // the message has found its place.
    if (_refus && _refus->valeur == &valeur) {
        champ->definirErreur(_refus->message);
        _champRefuse = champ;
    }
    return champ;
}

QWidget *PromotionFormPage::construireCorps()
{
    // Both pointers refer to widgets of the previous body. _champRefuse has to be empty before the
    // first _champ call, otherwise the test before the save button would take an old field for a
    // marked one.
    _boutonEnregistrer = nullptr;
    _champRefuse = nullptr;
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    disposition->addWidget(_champ("titre", QStringLiteral("Titre *"), _titre));

    QComboBox *type = liste("type", libellesTypesPromotion(), _type);
    // The type can be chosen only while creating; an existing promotion keeps its own.
    type->setEnabled(!_uuid);
    // activated fires on a user's choice only, so setting the index while the list is filled does
    // not start another rebuild.
    connect(type, &QComboBox::activated, this, [this, type](int i) {
        _type = type->itemData(i).toString();
        // Keeps the stored word in step with a type that allows only a fixed amount; the choice
        // stays "fixe" if the user then moves to another type.
        if (_fixeForce())
            _typeReduction = QStringLiteral("fixe");
        reconstruire();
    });
    disposition->addWidget(avecLabel(QStringLiteral("Type de promotion"), type));

    disposition->addWidget(_champ("description", QStringLiteral("Description"), _description));

    auto *rangeePermanente = new QWidget;
    auto *rangee = new QHBoxLayout(rangeePermanente);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->addWidget(texteSimple(QStringLiteral("libellePermanente"), Role::texte, QStringLiteral("Permanente")), 1);
    auto *permanente = new Interrupteur;
    permanente->setObjectName(QStringLiteral("permanente"));
    permanente->setChecked(_permanente);
    // The member is flipped and the rebuild sets the switch from it; the rebuild is also what
    // shows or hides the two date fields.
    connect(permanente, &Interrupteur::clicked, this, [this] {
        _permanente = !_permanente;
        reconstruire();
    });
    rangee->addWidget(permanente);
    disposition->addWidget(rangeePermanente);

    // Hiding the dates does not clear them: switching back to a dated promotion brings the earlier
    // choice back.
    if (!_permanente) {
        auto *debut = new ChampDate(QStringLiteral("Date de début"), _dateDebut, [this](const QString &jour) {
            _dateDebut = jour;
            reconstruire();
        });
        debut->setObjectName(QStringLiteral("dateDebut"));
        disposition->addWidget(debut);
        auto *fin = new ChampDate(QStringLiteral("Date de fin"), _dateFin, [this](const QString &jour) {
            _dateFin = jour;
            reconstruire();
        });
        fin->setObjectName(QStringLiteral("dateFin"));
        disposition->addWidget(fin);
    }

    QComboBox *jour = liste("jourSemaine", joursSemaine(), _jourSemaine);
    // No rebuild here, since the day changes no other field.
    connect(jour, &QComboBox::activated, this, [this, jour](int i) { _jourSemaine = jour->itemData(i).toString(); });
    disposition->addWidget(avecLabel(QStringLiteral("Jour de la semaine"), jour));

    auto *heures = new QHBoxLayout;
    heures->setSpacing(12);
    heures->addWidget(_champ("heureDebut", QStringLiteral("Heure de début (HH:MM)"), _heureDebut));
    heures->addWidget(_champ("heureFin", QStringLiteral("Heure de fin (HH:MM)"), _heureFin));
    disposition->addLayout(heures);

    auto *trait = new QFrame;
    trait->setFrameShape(QFrame::HLine);
    trait->setFrameShadow(QFrame::Plain);
    trait->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::bordure).name()));
    disposition->addWidget(trait);
    disposition->addWidget(_section());

    disposition->addWidget(_champ("codePromo", QStringLiteral("Code promo (facultatif)"), _codePromo));

    // A refusal whose field the chosen type does not show.
    auto *erreur = new ErreurTexte;
    // This test has to follow every _champ call of the body, those of _section included, because
    // only then is it known whether a field has shown the refusal.
    if (_refus && !_champRefuse)
        erreur->definir(_refus->message);
    disposition->addWidget(erreur);

    _boutonEnregistrer = new QPushButton(QStringLiteral("Enregistrer"));
    _boutonEnregistrer->setObjectName(QStringLiteral("enregistrer"));
    _boutonEnregistrer->setCursor(Qt::PointingHandCursor);
    _boutonEnregistrer->setAutoDefault(false);
    donnerRole(_boutonEnregistrer, Role::primaire);
    connect(_boutonEnregistrer, &QPushButton::clicked, this, &PromotionFormPage::_enregistrer);
    disposition->addWidget(_boutonEnregistrer);
    return formulaire;
}

// Each type gets the inputs that _construire will read for it, so a change to one of the two
// branches needs the same change in the other. A type not listed here gives an empty section.
QWidget *PromotionFormPage::_section()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("section"));
    auto *disposition = new QVBoxLayout(section);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);
    const auto offerte = [this](const std::optional<QString> &uuid) {
        return uuid ? _libelle(*uuid) : QStringLiteral("Choisir le produit offert *");
    };
    if (_type == QLatin1String("quantite_prix_fixe") || _type == QLatin1String("lot_prix_fixe")) {
        disposition->addWidget(_listeProduits(QStringLiteral("Produits et prix du lot"), true));
    } else if (_type == QLatin1String("quantite_prix_special")) {
        disposition->addWidget(_champ("quantiteCible", QStringLiteral("Quantité cible *"), _quantiteCible, clavierEntier));
        disposition->addWidget(
            _champ("prixSpecialCible", QStringLiteral("Prix spécial du lot *"), _prixSpecialCible, clavierDecimal));
    } else if (_type == QLatin1String("produit_achete_offert")) {
        disposition->addWidget(
            _listeProduits(QStringLiteral("Produits achetés (quantité requise pour 1 offert)"), false));
        // This offered product lives in _ligneOfferte and is saved as a product line, while the
        // one of "achat_x_offert_y" lives in _produitOffertUuid and is saved as a field of the
        // promotion. Hence the two different pickers.
        disposition->addWidget(_rangeeOfferte(
            offerte(_ligneOfferte ? std::optional(_ligneOfferte->produitUuid) : std::nullopt),
            [this] { _ajouterProduit(true); }));
    } else if (_type == QLatin1String("achat_x_offert_y")) {
        disposition->addWidget(
            _champ("quantiteAchetee", QStringLiteral("Quantité achetée (X) *"), _quantiteAchetee, clavierEntier));
        disposition->addWidget(
            _champ("quantiteOfferte", QStringLiteral("Quantité offerte (Y) *"), _quantiteOfferte, clavierEntier));
        disposition->addWidget(_rangeeOfferte(offerte(_produitOffertUuid), [this] { _choisirProduitOffert(); }));
        disposition->addWidget(_listeProduits(QStringLiteral("Produits déclencheurs (vide = tout achat)"), false));
    } else if (_type == QLatin1String("combinaison_articles")) {
        disposition->addWidget(_listeProduits(QStringLiteral("Articles à acheter ensemble"), false));
        disposition->addWidget(_blocReduction());
    } else if (_type == QLatin1String("seuil_montant_reduction")
               || _type == QLatin1String("montant_atteint_reduction")) {
        disposition->addWidget(
            _champ("seuilMontant", QStringLiteral("Seuil de montant *"), _seuilMontant, clavierDecimal));
        disposition->addWidget(_blocReduction());
    } else if (_type == QLatin1String("seuil_quantite_reduction")) {
        disposition->addWidget(
            _champ("seuilQuantite", QStringLiteral("Seuil de quantité *"), _seuilQuantite, clavierEntier));
        disposition->addWidget(_blocReduction());
    }
    return section;
}

// avecPrix only decides whether the price field is shown; a price already typed stays in its line
// when the type changes.
QWidget *PromotionFormPage::_listeProduits(const QString &titre, bool avecPrix)
{
    auto *bloc = new QWidget;
    bloc->setObjectName(QStringLiteral("listeProduits"));
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(8);
    QLabel *entete = texteSimple(QStringLiteral("titreListe"), Role::texte, titre);
    // The theme's style sheet sets the weight: a font set here would not hold.
    entete->setStyleSheet(QStringLiteral("font-weight: bold;"));
    disposition->addWidget(entete);
    for (size_t i = 0; i < _lignes.size(); ++i) {
        // Taken by reference because the fields below are tied to the strings inside _lignes.
        // Adding or removing a line can move those strings, so reconstruire has to follow at once.
        LigneProduit &ligne = _lignes[i];
        auto *carte = new QFrame;
        carte->setObjectName(QStringLiteral("ligneProduit"));
        donnerRole(carte, Role::carte);
        auto *rangee = new QHBoxLayout(carte);
        rangee->addWidget(texteSimple(QStringLiteral("produit"), Role::texte, _libelle(ligne.produitUuid)), 1);
        rangee->addWidget(_champ("qte", QStringLiteral("Qte"), ligne.quantite, clavierEntier));
        if (avecPrix)
            rangee->addWidget(_champ("prix", QStringLiteral("Prix du lot"), ligne.prix, clavierDecimal));
        auto *retirer = new QToolButton;
        retirer->setObjectName(QStringLiteral("retirer"));
        retirer->setToolTip(QStringLiteral("Retirer"));
        retirer->setIcon(icones::icone(icones::Forme::supprimer, QColor(couleurs::gris)));
        retirer->setCursor(Qt::PointingHandCursor);
        connect(retirer, &QToolButton::clicked, this, [this, i] {
            _lignes.erase(_lignes.begin() + static_cast<std::ptrdiff_t>(i));
            // The lines moved: a refusal may point at none of them now.
            _refus.reset();
            reconstruire();
        });
        rangee->addWidget(retirer);
        disposition->addWidget(carte);
    }
    auto *ajouter = new QPushButton(QStringLiteral("Ajouter un produit"));
    ajouter->setObjectName(QStringLiteral("ajouterProduit"));
    ajouter->setCursor(Qt::PointingHandCursor);
    ajouter->setAutoDefault(false);
    donnerRole(ajouter, Role::contour);
    connect(ajouter, &QPushButton::clicked, this, [this] { _ajouterProduit(); });
    disposition->addWidget(ajouter);
    return bloc;
}

QWidget *PromotionFormPage::_rangeeOfferte(const QString &texte, std::function<void()> ouvrir)
{
    auto *rangee = new QPushButton(icones::icone(icones::Forme::etiquette, QColor(couleurs::vert)), texte);
    rangee->setObjectName(QStringLiteral("produitOffert"));
    rangee->setCursor(Qt::PointingHandCursor);
    rangee->setAutoDefault(false);
    donnerRole(rangee, Role::contour);
    connect(rangee, &QPushButton::clicked, this, std::move(ouvrir));
    return rangee;
}

QWidget *PromotionFormPage::_blocReduction()
{
    auto *bloc = new QWidget;
    bloc->setObjectName(QStringLiteral("reduction"));
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);
    // With a type that forces a fixed amount there is nothing to choose, so the selector is left
    // out.
    if (!_fixeForce()) {
        auto *selecteur = new QWidget;
        selecteur->setObjectName(QStringLiteral("typeReduction"));
        auto *rangee = new QHBoxLayout(selecteur);
        rangee->setContentsMargins(0, 0, 0, 0);
        rangee->setSpacing(0);
        for (const auto &[mot, libelle] : {std::pair(QStringLiteral("pourcentage"), QStringLiteral("Pourcentage")),
                                           std::pair(QStringLiteral("fixe"), QStringLiteral("Montant fixe"))}) {
            auto *choix = new QPushButton(libelle);
            choix->setObjectName(mot);
            choix->setCheckable(true);
            // The checked state and the role both come from _typeReduction, and a click rebuilds
            // the page, so the two buttons stay exclusive without a button group.
            choix->setChecked(_typeReduction == mot);
            choix->setAutoDefault(false);
            choix->setCursor(Qt::PointingHandCursor);
            donnerRole(choix, _typeReduction == mot ? Role::primaire : Role::contour);
            connect(choix, &QPushButton::clicked, this, [this, mot] {
                _typeReduction = mot;
                reconstruire();
            });
            rangee->addWidget(choix, 1);
        }
        disposition->addWidget(selecteur);
    }
    // The same text is kept when the kind of reduction changes; only its label changes, and the
    // way _construire reads it, as an amount or as a percentage.
    disposition->addWidget(_champ("valeurReduction",
                                  _fixe() ? QStringLiteral("Montant de la réduction *")
                                          : QStringLiteral("Pourcentage de réduction *"),
                                  _valeurReduction, clavierDecimal));
    // A cap makes sense only for a percentage, and _construire sends it under the same condition.
    if (!_fixe())
        disposition->addWidget(
            _champ("valeurMax", QStringLiteral("Réduction maximale (facultatif)"), _valeurMax, clavierDecimal));
    return bloc;
}

// Opens the product picker and returns at once; the form changes later, when a product is chosen.
// Going back without choosing leaves it as it was.
void PromotionFormPage::_ajouterProduit(bool offert)
{
    // Leaves out the products already in the lines and the current offered one, so the same
    // product is not listed twice.
    QSet<QString> exclus;
    for (const LigneProduit &ligne : _lignes)
        exclus.insert(ligne.produitUuid);
    if (_ligneOfferte)
        exclus.insert(_ligneOfferte->produitUuid);
    auto *choix = new ChoisirProduitPage(
        _session, offert ? QStringLiteral("Produit offert") : QStringLiteral("Choisir un produit"), exclus);
    // this is the context of the connection, so the choice is not delivered to a page that no
    // longer exists.
    connect(choix, &ChoisirProduitPage::produitChoisi, this, [this, offert](const QString &uuid) {
        if (offert) {
            // Replaces the previous offered product, if there was one. Its quantity stays blank
            // because saving writes 1.
            _ligneOfferte = LigneProduit{.produitUuid = uuid, .typeProduit = QStringLiteral("offert")};
        } else {
            _lignes.push_back({.produitUuid = uuid,
                               .typeProduit = _type == QLatin1String("combinaison_articles")
                                                  ? QStringLiteral("combinaison")
                                                  : QStringLiteral("principal")});
            // push_back may have moved the lines in memory, and _refus may hold the address of a
            // string in one of them. The offered product does not touch _lignes, so it needs no
            // reset.
            _refus.reset();
        }
        reconstruire();
    });
    NavigationGlobale::empiler(choix);
}

void PromotionFormPage::_choisirProduitOffert()
{
    // No product is left out here: the offered product may also be one of the products that
    // trigger the offer.
    auto *choix = new ChoisirProduitPage(_session, QStringLiteral("Produit offert"));
    connect(choix, &ChoisirProduitPage::produitChoisi, this, [this](const QString &uuid) {
        _produitOffertUuid = uuid;
        reconstruire();
    });
    NavigationGlobale::empiler(choix);
}

// Works in two passes: first it reads what can be refused and notes the first refusal, then, if
// there is none, it fills the entry with the values the type uses. Returning none means that
// _refus is set.
std::optional<PromotionSaisie> PromotionFormPage::_construire()
{
    // Keeps only the first refusal, so the order of the checks decides which message is shown.
    // valeur must be the kept string itself, since a copy would leave an address that matches no
    // field.
    const auto garder = [this](const QString &valeur, const QString &message) {
        if (!_refus)
            _refus = Refus{&valeur, message};
    };
    // Tells a blank text, which is allowed, from one that does not read as an amount.
    const auto illisible = [this](const QString &texte) {
        return !texte.trimmed().isEmpty() && !_mineurDe(texte);
    };
    std::optional<qint64> valeur;
    if (_avecReduction()) {
        valeur = _fixe() ? _mineurDe(_valeurReduction) : _pourcentage(_valeurReduction);
        if (!valeur)
            garder(_valeurReduction, QStringLiteral("Saisissez la valeur de la réduction."));
    }
    // These amounts are checked whatever the type, so the refusal may concern a field that is not
    // on screen; its message then goes above the save button.
    if (illisible(_valeurMax))
        garder(_valeurMax, QStringLiteral("Réduction maximale invalide."));
    if (illisible(_seuilMontant))
        garder(_seuilMontant, QStringLiteral("Seuil de montant invalide."));
    if (illisible(_prixSpecialCible))
        garder(_prixSpecialCible, QStringLiteral("Prix spécial invalide."));

    const bool prixDuLot = _type == QLatin1String("quantite_prix_fixe") || _type == QLatin1String("lot_prix_fixe");
    std::vector<PromotionProduitSaisi> produits;
    // The reference matters: garder stores the address of ligne.quantite, which has to be the
    // string in _lignes that _champ will compare with.
    for (const LigneProduit &ligne : _lignes) {
        const std::optional<qint64> quantite = _entier(ligne.quantite);
        // The line needs at least 1: "0", "-2" and a blank text are refused. The loop then goes
        // on, but nothing is sent once a refusal is noted.
        if (!quantite || *quantite <= 0) {
            garder(ligne.quantite, QStringLiteral("Quantité requise invalide pour ") + _libelle(ligne.produitUuid) + QLatin1Char('.'));
            continue;
        }
        if (illisible(ligne.prix))
            garder(ligne.prix, QStringLiteral("Prix spécial invalide pour ") + _libelle(ligne.produitUuid) + QLatin1Char('.'));
        // Only the two lot types carry a price per line; for the others a price left over from an
        // earlier type is dropped. A blank price is sent as none.
        produits.push_back({.produitUuid = ligne.produitUuid,
                            .quantiteRequise = *quantite,
                            .prixSpecialMineur = prixDuLot ? _mineurDe(ligne.prix) : std::nullopt,
                            .typeProduit = ligne.typeProduit});
    }
    if (_refus)
        return std::nullopt;

    const auto pour = [this](const char *type) { return _type == QLatin1String(type); };
    PromotionSaisie saisie;
    saisie.titre = _titre;
    saisie.typePromotion = _type;
    saisie.description = _description;
    saisie.codePromo = _codePromo;
    // The dates stay in the form but are not sent for a permanent promotion.
    if (!_permanente) {
        saisie.dateDebut = _dateDebut;
        saisie.dateFin = _dateFin;
    }
    saisie.estPermanente = _permanente;
    if (_jourSemaine != QLatin1String("all"))
        saisie.jourSemaine = _jourSemaine;
    saisie.heureDebut = _heureDebut;
    saisie.heureFin = _heureFin;
    // "pourcentage" with a value of 0 also stands for a type that has no reduction.
    saisie.typeReduction = _avecReduction() && _fixe() ? QStringLiteral("fixe") : QStringLiteral("pourcentage");
    saisie.valeurReduction = valeur.value_or(0);
    if (_avecReduction() && !_fixe())
        saisie.valeurMaxMineur = _mineurDe(_valeurMax);
    if (pour("seuil_montant_reduction") || pour("montant_atteint_reduction"))
        saisie.seuilMontantMineur = _mineurDe(_seuilMontant);
    if (pour("seuil_quantite_reduction"))
        saisie.seuilQuantite = _entier(_seuilQuantite);
    // A text that _entier does not read is passed on as none, without a refusal from this page.
    if (pour("achat_x_offert_y")) {
        saisie.produitOffertUuid = _produitOffertUuid;
        saisie.quantiteOfferte = _entier(_quantiteOfferte);
        saisie.quantiteRequise = _entier(_quantiteAchetee);
    }
    if (pour("quantite_prix_special")) {
        saisie.quantiteCible = _entier(_quantiteCible);
        saisie.prixSpecialCibleMineur = _mineurDe(_prixSpecialCible);
    }
    // The offered product always counts for one unit, whatever quantity its loaded line had.
    if (pour("produit_achete_offert") && _ligneOfferte)
        produits.push_back({.produitUuid = _ligneOfferte->produitUuid,
                            .quantiteRequise = 1,
                            .prixSpecialMineur = std::nullopt,
                            .typeProduit = QStringLiteral("offert")});
    // A combination is sent twice, as products and as one condition per product. Two lines asking
    // for 2 and 3 units give two conditions with quantities 2 and 3. This loop has to come before
    // the products are moved out below.
    if (pour("combinaison_articles")) {
        for (const PromotionProduitSaisi &produit : produits)
            saisie.conditions.push_back({.conditionType = QStringLiteral("combinaison"),
                                         .valeur = 0,
                                         .operation = QStringLiteral(">="),
                                         .produitUuid = produit.produitUuid,
                                         .quantite = produit.quantiteRequise});
    }
    saisie.produits = std::move(produits);
    return saisie;
}

// Either marks the first refused field or sends the entry to the service; the page closes only
// when the save succeeded.
void PromotionFormPage::_enregistrer()
{
    // _construire gives up as soon as a refusal is set, so one left from the previous attempt
    // would block a corrected form.
    _refus.reset();
    const std::optional<PromotionSaisie> saisie = _construire();
    if (!saisie) {
        // The rebuild comes first because it is what sets _champRefuse; the field to point out
        // belongs to the new body.
        reconstruire();
        if (_champRefuse)
            designerRefus(_champRefuse->champ());
        return;
    }
    _enCours = true;
    _boutonEnregistrer->setText(QStringLiteral("Enregistrement..."));
    _boutonEnregistrer->setEnabled(false);
    // The page may be gone when executer returns. The guarded pointer is tested before any member
    // is touched again.
    const QPointer<QWidget> moi(this);
    const bool fait = executer(
        this, _session,
        [&] {
            if (_uuid)
                promotionsDe(_session).modifier(*_uuid, *saisie);
            else
                promotionsDe(_session).creer(*saisie);
        },
        QStringLiteral("Promotion enregistrée"));
    if (!estAffichee(moi))
        return;
    _enCours = false;
    if (fait) {
        fermerPage(this);
        return;
    }
    // After a failure the rebuild replaces the disabled button with a fresh "Enregistrer" and
    // shows the typed values again from the members.
    reconstruire();
}

// Gives none both for a blank text and for one that does not parse; a caller that must tell them
// apart tests for blank first, as illisible does in _construire.
std::optional<qint64> PromotionFormPage::_mineurDe(const QString &texte) const
{
    if (texte.trimmed().isEmpty())
        return std::nullopt;
    return _monnaie.analyser(texte);
}

QString PromotionFormPage::_mineur(const std::optional<qint64> &montant) const
{
    if (!montant)
        return {};
    // An input field needs the bare number, without symbol or spaces, as _mineurDe will read it
    // again.
    return _monnaie.formater(*montant, {.avecSymbole = false}).remove(QLatin1Char(' '));
}

QString PromotionFormPage::_libelle(const QString &produitUuid) const
{
    return _noms->produit(produitUuid);
}

// This list has to match the types for which _section adds _blocReduction: one missing here would
// show a reduction that is never sent.
bool PromotionFormPage::_avecReduction() const
{
    return _type == QLatin1String("seuil_montant_reduction") || _type == QLatin1String("seuil_quantite_reduction")
           || _type == QLatin1String("combinaison_articles") || _type == QLatin1String("montant_atteint_reduction");
}

bool PromotionFormPage::_fixeForce() const
{
    return _type == QLatin1String("montant_atteint_reduction");
}

// A type that forces a fixed amount wins over the stored word, so callers ask this method and do
// not read _typeReduction alone.
bool PromotionFormPage::_fixe() const
{
    return _fixeForce() || _typeReduction == QLatin1String("fixe");
}
