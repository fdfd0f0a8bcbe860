/*
 * Starts a stock count in one of two ways. The family section creates an inventory and replaces
 * this page with the inventory's own, where the quantities are entered. The product section opens
 * a product picker, then a dialog whose accepted quantity goes straight to the stock. What is
 * entered in the family section is held in members, because changing the date rebuilds the body
 * and the new controls are filled from them.
 */
#include "ui/stocks/inventaire_creation_page.h"

#include "data/app_database.h"
#include "domain/quantite.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/texte_simple.h"
#include "stocks/stocks_service.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/executer.h"
#include "ui/commun/dialogue_saisie.h"
#include "ui/commun/champ_date.h"
#include "ui/listes/choisir_produit_page.h"
#include "ui/stocks/inventaire_detail_page.h"
#include "ui/stocks/quantite_comptee.h"
#include "ui/stocks/stocks_de.h"

#include <QComboBox>
#include <QLabel>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The one-product count: the stored stock, the counted quantity typed over it.
class DialogueComptage : public DialogueSaisie
{
public:
    // The field starts with the stored stock, so accepting it untouched confirms that quantity.
    // The dialog only holds the text: the caller parses it and calls refuserQuantite when it
    // cannot be read.
    DialogueComptage(const ProduitLocal &produit, QWidget *parent)
        : DialogueSaisie(QStringLiteral("dialogueComptage"), produit.libelle(), parent,
                         {QStringLiteral("Valider"), QStringLiteral("valider")})
        , _champ(new ChampTexte(QStringLiteral("Quantité comptée")))
    {
        ajouter(texteSimple(QStringLiteral("stockTheorique"), Role::texte,
                            QStringLiteral("Stock théorique : ") + Quantite::formater(produit.stockMilli())));
        _champ->setObjectName(QStringLiteral("quantite"));
        _champ->champ()->setText(Quantite::formater(produit.stockMilli()));
        _champ->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        ajouter(_champ);
        ajouter(texteSimple(QStringLiteral("note"), Role::petit,
                            QStringLiteral("Le stock sera remplacé par cette quantité immédiatement.")));
        _champ->setFocus();
    }

    QString texte() const { return _champ->texte(); }
    void refuserQuantite() { refuser(_champ, QStringLiteral("Quantité invalide.")); }

private:
    ChampTexte *_champ;
};

// Returns a titled block to which the caller adds its own controls. Its layout must remain a
// QVBoxLayout, since _famille casts it back to that type.
QWidget *section(const QString &nom, const QString &titre)
{
    auto *bloc = new QWidget;
    bloc->setObjectName(nom);
    auto *disposition = new QVBoxLayout(bloc);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(8);
    QLabel *entete = texteSimple(QStringLiteral("titreSection"), Role::texte, titre);
    entete->setStyleSheet(QStringLiteral("font-weight: 700;"));
    disposition->addWidget(entete);
    return bloc;
}

} // namespace

// The date is held as text in year-month-day order and starts as today; ChampDate and
// creerInventaire both receive it in that form.
InventaireCreationPage::InventaireCreationPage(SessionController &session, QWidget *parent)
    : PageChargee(QStringLiteral("Nouvel inventaire"), parent)
    , _session(session)
    , _date(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")))
{
    setObjectName(QStringLiteral("inventaireCreation"));
}

InventaireCreationPage::~InventaireCreationPage() = default;

QCoro::Task<> InventaireCreationPage::charger()
{
    AppDatabase &db = *_session.db();
    // Sorted by name here, because _famille fills the combo box in the order of this list.
    _familles = db.selectionner(db.famillesLocales(), {.ordre = {db.famillesLocales().nom().croissant()}});
    co_return;
}

QWidget *InventaireCreationPage::construireCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(20);
    disposition->addWidget(_famille());
    disposition->addWidget(_produit());
    disposition->addStretch(1);
    return corps;
}

QWidget *InventaireCreationPage::_famille()
{
    QWidget *bloc = section(QStringLiteral("sectionFamille"), QStringLiteral("Inventaire d'une famille"));
    auto *disposition = static_cast<QVBoxLayout *>(bloc->layout());
    auto *designation = new QLineEdit(_designation);
    designation->setObjectName(QStringLiteral("designation"));
    designation->setPlaceholderText(QStringLiteral("Désignation (facultatif)"));
    // Kept at each keystroke, so the text is still there when the date field rebuilds the body.
    connect(designation, &QLineEdit::textChanged, this, [this](const QString &texte) { _designation = texte; });
    disposition->addWidget(designation);

    disposition->addWidget(texteSimple(QStringLiteral("libelleFamille"), Role::petit,
                                       QStringLiteral("Famille à inventorier *")));
    auto *choix = new QComboBox;
    choix->setObjectName(QStringLiteral("famille"));
    for (const FamilleLocale &famille : _familles)
        choix->addItem(famille.nom(), famille.uuid());
    // Qt selects the first item added to an empty combo box; -1 clears that, so no family looks
    // chosen before the user picks one. After a rebuild the chosen uuid finds its row again, and
    // findData gives -1 if the family is no longer listed.
    choix->setCurrentIndex(_familleChoisie ? choix->findData(*_familleChoisie) : -1);
    // activated comes from the user's choice and not from setCurrentIndex above. The button it
    // enables is created further down, before the user can reach the combo box.
    connect(choix, &QComboBox::activated, this, [this, choix](int index) {
        _familleChoisie = choix->itemData(index).toString();
        _creerBouton->setEnabled(true);
    });
    disposition->addWidget(choix);

    disposition->addWidget(new ChampDate(
        QStringLiteral("Date de l'inventaire"), _date, [this](const QString &jour) {
            // The date must be stored before the rebuild, since the new ChampDate is built from
            // _date.
            _date = jour;
            reconstruire();
        },
        std::nullopt, true));

    _creerBouton = boutonRole(QStringLiteral("creer"), QStringLiteral("Créer l'inventaire"), Role::primaire);
    // A rebuilt button takes its state from the member, so a family chosen before the date change
    // still allows creation.
    _creerBouton->setEnabled(_familleChoisie.has_value());
    connect(_creerBouton, &QPushButton::clicked, this, &InventaireCreationPage::_creer);
    disposition->addWidget(_creerBouton);
    return bloc;
}

QWidget *InventaireCreationPage::_produit()
{
    QWidget *bloc = section(QStringLiteral("sectionProduit"), QStringLiteral("Un seul produit"));
    auto *bouton = new QPushButton(icones::icone(icones::Forme::valider, QColor(couleurs::marine)),
                                   QStringLiteral("Inventorier un produit"));
    bouton->setObjectName(QStringLiteral("inventorierProduit"));
    donnerRole(bouton, Role::secondaire);
    bouton->setAutoDefault(false);
    connect(bouton, &QPushButton::clicked, this, &InventaireCreationPage::_choisirProduit);
    bloc->layout()->addWidget(bouton);
    return bloc;
}

void InventaireCreationPage::_creer()
{
    // Repeats the condition of the disabled button, so that no inventory is created without a
    // family.
    if (!_familleChoisie)
        return;
    // Receives a value only if creerInventaire returns one, so it also tells success from failure
    // and the result of executer is not needed.
    std::optional<QString> cree;
    executer(
        this, _session,
        [&] { cree = stocksDe(_session).creerInventaire(_date, _designation, _familleChoisie); },
        QStringLiteral("Inventaire créé : saisissez les quantités comptées."));
    // The new page takes this one's place, so going back from it does not lead to the form of an
    // inventory already created.
    if (cree)
        NavigationGlobale::remplacer(this, new InventaireDetailPage(_session, *cree));
}

void InventaireCreationPage::_choisirProduit()
{
    auto *choix = new ChoisirProduitPage(_session, QStringLiteral("Produit à inventorier"));
    connect(choix, &ChoisirProduitPage::produitChoisi, this, [this](const QString &uuid) {
        // The dialog opens only if this page is the one displayed when the picker reports its
        // product.
        if (estAffichee(QPointer<QWidget>(this)))
            _compter(uuid);
    });
    NavigationGlobale::empiler(choix);
}

void InventaireCreationPage::_compter(const QString &produitUuid)
{
    const auto produit = _session.db()->produitsLocaux().trouver(produitUuid);
    // The product may no longer be in the local table; nothing is opened then.
    if (!produit)
        return;
    auto *dialogue = new DialogueComptage(*produit, this);
    // The callback runs after _compter has returned, so it copies the uuid, which came in as a
    // reference. It gives false for an unreadable quantity or a failed write, and true once the
    // stock is adjusted.
    dialogue->ouvrirPour(this, [this, dialogue, produitUuid] {
        const auto quantite = quantiteComptee(dialogue->texte());
        if (!quantite) {
            dialogue->refuserQuantite();
            return false;
        }
        const bool ajuste = executer(this, _session, [&] { stocksDe(_session).inventorierProduit(produitUuid, *quantite); },
                                     QStringLiteral("Stock ajusté."));
        if (ajuste)
            fermerPage(this);
        return ajuste;
    });
}
