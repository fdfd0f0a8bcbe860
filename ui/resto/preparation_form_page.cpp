/*
 * Takes the entry of a new batch and hands it to the suite service. charger() indexes the products
 * and keeps the active composed ones as choices; choosing a dish copies its composition into
 * _quantites as text. The fields are bound to the page's own strings, so _enregistrer() parses
 * those strings only when sending, and a refusal leaves them as typed. The button follows _plat
 * and _enregistrement only through _etatBouton(), which has to be called after either changes.
 */
#include "ui/resto/preparation_form_page.h"

#include "caisse/stocks_lus.h"
#include "data/app_database.h"
#include "domain/quantite.h"
#include "resto/resto_suite_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"
#include "ui/resto/resto_de.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Reads a whole number: " 12 " gives 12, while an empty text, "1,5" or a number beyond 64 bits
// gives none.
std::optional<qint64> entier(const QString &texte)
{
    bool lu = false;
    const qint64 valeur = texte.trimmed().toLongLong(&lu);
    return lu ? std::optional(valeur) : std::nullopt;
}

} // namespace

PreparationFormPage::PreparationFormPage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Préparation"), parent)
    , _session(session)
{
    setObjectName(QStringLiteral("preparationForm"));
}

PreparationFormPage::~PreparationFormPage() = default;

QCoro::Task<> PreparationFormPage::charger()
{
    AppDatabase &db = *_session.db();
    // Both containers are emptied so that another load does not list the dishes twice.
    _produits.clear();
    _plats.clear();
    const auto &produits = db.produitsLocaux();
    // The order by label serves _plats, which the drop-down follows; the hash keeps no order.
    for (const ProduitLocal &produit : db.selectionner(produits, {.ordre = {produits.libelle().croissant()}})) {
        // Every product is indexed, whatever its status, because the components of a dish are
        // looked up here for their label and unit.
        _produits.insert(produit.uuid(), produit);
        if (StocksLus::estCompose(produit) && produit.statut() == texteDe(ProduitLocalStatut::ac))
            _plats.push_back(produit);
    }
    co_return;
}

QWidget *PreparationFormPage::construireCorps()
{
    definirTitre(QStringLiteral("Nouvelle préparation"));
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(12);

    disposition->addWidget(_choixPlat());

    auto *rangee = new QHBoxLayout;
    rangee->setSpacing(12);
    // The field writes into _portions itself. The text therefore belongs to the page and not to
    // the widget, and a rebuilt body shows it again.
    ChampTexte *portions = ChampTexte::lie(QStringLiteral("portions"), QStringLiteral("Portions *"), _portions);
    portions->champ()->setInputMethodHints(Qt::ImhDigitsOnly);
    ChampTexte *temps = ChampTexte::lie(QStringLiteral("temps"), QStringLiteral("Temps (min)"), _temps);
    temps->champ()->setInputMethodHints(Qt::ImhDigitsOnly);
    rangee->addWidget(portions, 1);
    rangee->addWidget(temps, 1);
    disposition->addLayout(rangee);
    disposition->addWidget(ChampTexte::lie(QStringLiteral("commentaire"), QStringLiteral("Commentaire"), _commentaire));

    QLabel *titre =
        texteSimple(QStringLiteral("titreComposants"), Role::texte, QStringLiteral("Composants par portion"));
    titre->setStyleSheet(QStringLiteral("font-weight: bold;"));
    disposition->addWidget(titre);
    auto *composants = new QWidget;
    // _composants must point to the layout of this new body before _placerComposants() runs, since
    // that method clears and fills it.
    _composants = new QVBoxLayout(composants);
    _composants->setContentsMargins(0, 0, 0, 0);
    _composants->setSpacing(8);
    disposition->addWidget(composants);
    _placerComposants();

    // Created without a text: _etatBouton() sets both the wording and whether it can be pressed.
    _bouton = boutonRole(QStringLiteral("creer"), QString(), Role::primaire);
    connect(_bouton, &QPushButton::clicked, this, &PreparationFormPage::_enregistrer);
    _etatBouton();
    disposition->addWidget(_bouton);
    disposition->addStretch(1);
    return formulaire;
}

QWidget *PreparationFormPage::_choixPlat()
{
    auto *bloc = new QWidget;
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    const QString libelle = QStringLiteral("Plat ou menu *");
    QLabel *etiquette = texteSimple(QStringLiteral("platLibelle"), Role::petit, libelle);
    auto *liste = new QComboBox;
    liste->setObjectName(QStringLiteral("plat"));
    liste->setAccessibleName(libelle);
    // Keeps the width of the list independent of its longest label, so a long dish name does not
    // stretch the form.
    liste->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    etiquette->setBuddy(liste);
    for (const ProduitLocal &plat : _plats)
        liste->addItem(plat.libelle(), plat.uuid());
    // Done before the connection, so that restoring a choice does not run _choisirPlat(), which
    // would overwrite the typed quantities and use a layout and a button not yet built. The -1
    // undoes the selection of the first item, which a QComboBox makes by itself when filled.
    liste->setCurrentIndex(_plat ? liste->findData(*_plat) : -1);
    connect(liste, &QComboBox::currentIndexChanged, this, [this, liste](int index) {
        // A negative index means no selection and carries no uuid.
        if (index >= 0)
            _choisirPlat(liste->itemData(index).toString());
    });
    disposition->addWidget(etiquette);
    disposition->addWidget(liste);
    return bloc;
}

void PreparationFormPage::_choisirPlat(const QString &uuid)
{
    _plat = uuid;
    // Another dish starts from its own composition: quantities typed for the former one are
    // dropped, even for a component that both share.
    _quantites.clear();
    for (const ComposantPreparation &composant : suiteDe(_session).compositionDe(uuid))
        _quantites.emplace_back(composant.produitUuid, Quantite::formater(composant.quantiteUnitaireMilli));
    _placerComposants();
    _etatBouton();
}

void PreparationFormPage::_placerComposants()
{
    // The fields of the former dish are bound to its quantities: they go first.
    while (QLayoutItem *ancien = _composants->takeAt(0)) {
        delete ancien->widget();
        delete ancien;
    }
    if (_quantites.empty()) {
        _composants->addWidget(texteSimple(QStringLiteral("sansComposant"), Role::secondaire,
                                           QStringLiteral("Choisissez un plat composé.")));
        return;
    }
    // Taken by reference because each field is bound to the string inside the vector. _quantites
    // must not grow or be reordered while these fields exist, or they would write to strings that
    // have moved.
    for (auto &[produitUuid, quantite] : _quantites) {
        // A component missing from the products gives cend(), tested before both uses below: it is
        // then labelled "Produit" and has no unit.
        const auto produit = _produits.constFind(produitUuid);
        auto *rangee = new QWidget;
        rangee->setObjectName(QStringLiteral("composant"));
        rangee->setProperty("uuid", produitUuid);
        auto *disposition = new QHBoxLayout(rangee);
        disposition->setContentsMargins(0, 0, 0, 0);
        disposition->setSpacing(8);
        const QString libelle = produit == _produits.cend() ? QStringLiteral("Produit") : produit->libelle();
        disposition->addWidget(texteSimple(QStringLiteral("produit"), Role::texte, libelle), 3);
        auto *saisie = new QHBoxLayout;
        ChampTexte *champ = ChampTexte::lie(QStringLiteral("quantite"), QStringLiteral("Quantité"), quantite);
        champ->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        saisie->addWidget(champ, 1);
        const QString unite = produit == _produits.cend() ? QString() : produit->unite().value_or(QString());
        if (!unite.isEmpty())
            saisie->addWidget(texteSimple(QStringLiteral("unite"), Role::secondaire, unite));
        disposition->addLayout(saisie, 2);
        _composants->addWidget(rangee);
    }
}

void PreparationFormPage::_etatBouton()
{
    _bouton->setText(_enregistrement ? QStringLiteral("Enregistrement...") : QStringLiteral("Créer la préparation"));
    _bouton->setEnabled(!_enregistrement && _plat.has_value());
}

void PreparationFormPage::_enregistrer()
{
    if (!_plat)
        return;
    // The entries are copied to locals, so the call to the service does not depend on the page,
    // which may be destroyed while executer() runs.
    const QString plat = *_plat;
    // Unreadable portions go as 0: "abc" gives none, then 0.
    const qint64 portions = entier(_portions).value_or(0);
    const std::optional<qint64> temps = _temps.trimmed().isEmpty() ? std::nullopt : entier(_temps);
    const QString commentaire = _commentaire;
    // A quantity that cannot be read goes as 0, which the service refuses.
    std::vector<ComposantPreparation> composants;
    for (const auto &[produitUuid, quantite] : _quantites)
        composants.push_back({produitUuid, Quantite::analyser(quantite).value_or(0)});

    // Set before the call, so that the button is disabled and cannot start a second creation while
    // the first one runs.
    _enregistrement = true;
    _etatBouton();
    const QPointer<QWidget> moi(this);
    SessionController &session = _session;
    const bool creee = executer(
        this, session,
        [&] { suiteDe(session).creerPreparation(plat, portions, temps, commentaire, composants); },
        QStringLiteral("Préparation créée"));
    // moi becomes null if the page was destroyed during the call; no member may be touched past
    // this point in that case.
    if (!moi)
        return;
    // The button is freed after a refusal as well, so the user can correct the entry and send it
    // again.
    _enregistrement = false;
    _etatBouton();
    if (creee)
        fermerPage(this);
}
