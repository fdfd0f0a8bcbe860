/*
 * Edits one stored supplier or takes the details of a new one. With a uuid, charger copies the row
 * into the member strings and construireCorps binds the text fields to them; without one, the load
 * is skipped and the fields start empty. Saving checks those strings, then creates or modifies the
 * supplier. The status switch and the deletion act on the stored supplier and leave the typed text
 * aside. A successful save or status change closes the page.
 */
#include "ui/stocks/fournisseur_form_page.h"

#include "data/app_database.h"
#include "data/fournisseurs/fournisseurs_modifications.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/page_titree.h"
#include "stocks/stocks_service.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/compteur_longueur.h"
#include "ui/commun/erreur_email.h"
#include "ui/commun/executer.h"
#include "ui/commun/supprimer_confirme.h"
#include "ui/stocks/stocks_de.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Length given to the counter under the telephone field, the one field here that has a counter.
constexpr int longueurContact = 30;

} // namespace

FournisseurFormPage::FournisseurFormPage(SessionController &session, std::optional<QString> uuid, QWidget *parent)
    : PageChargee(uuid ? QStringLiteral("Fournisseur") : QStringLiteral("Nouveau fournisseur"), parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("fournisseurForm"));
    // A new supplier has no row to read, so the body is built at once. charger depends on this: it
    // dereferences _uuid without testing it.
    if (!_uuid)
        montrerSansCharger();
}

FournisseurFormPage::~FournisseurFormPage() = default;

QCoro::Task<> FournisseurFormPage::charger()
{
    const auto trouve = _session.db()->fournisseursLocaux().trouver(*_uuid);
    // A supplier gone from the local table leaves the page with its first title and no delete
    // action; the flag then makes construireCorps show a message in place of the form.
    if (!trouve) {
        _introuvable = true;
        co_return;
    }
    // Optional columns that hold nothing become empty strings, since the text fields are bound to
    // plain strings.
    _nom = trouve->nom();
    _commune = trouve->commune().value_or(QString());
    _contact = trouve->contact().value_or(QString());
    _email = trouve->email().value_or(QString());
    // Decides both the wording of the status button and the direction in which _basculerStatut
    // switches.
    _actif = trouve->statut() == FournisseursModifications::actif;
    definirTitre(trouve->code().value_or(QStringLiteral("Fournisseur")));
    auto *suppression = new QToolButton;
    suppression->setObjectName(QStringLiteral("supprimer"));
    suppression->setToolTip(QStringLiteral("Supprimer"));
    suppression->setIcon(icones::icone(icones::Forme::supprimer, QColor(couleurs::surCouleur)));
    suppression->setIconSize(QSize(24, 24));
    suppression->setCursor(Qt::PointingHandCursor);
    // _supprimer returns a task, which a plain slot would drop, so it is handed to lancerAction.
    connect(suppression, &QToolButton::clicked, this, [this] { lancerAction(this, [this] { return _supprimer(); }); });
    page()->ajouterAction(suppression);
}

QWidget *FournisseurFormPage::construireCorps()
{
    if (_introuvable)
        return ecranVide(QStringLiteral("Fournisseur introuvable."));
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    // The field writes into _nom, so checking and saving read the member and not the widget. Only
    // the name and e-mail fields are kept as members, because they are the two that _valider marks
    // with an error.
    _champNom = ChampTexte::lie(QStringLiteral("nom"), QStringLiteral("Nom *"), _nom);
    disposition->addWidget(_champNom);
    disposition->addWidget(ChampTexte::lie(QStringLiteral("commune"), QStringLiteral("Commune / adresse"), _commune));
    ChampTexte *contact = ChampTexte::lie(QStringLiteral("contact"), QStringLiteral("Téléphone"), _contact);
    // The hint guides an on-screen keyboard; it does not filter what a physical one types.
    contact->champ()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    disposition->addWidget(contact);
    disposition->addWidget(compteurLongueur(contact->champ(), longueurContact));
    _champEmail = ChampTexte::lie(QStringLiteral("email"), QStringLiteral("E-mail"), _email);
    _champEmail->champ()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    disposition->addWidget(_champEmail);

    QPushButton *enregistrer = boutonRole(QStringLiteral("enregistrer"), QStringLiteral("Enregistrer"), Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &FournisseurFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    // The status button needs a stored supplier: its slot dereferences _uuid.
    if (_uuid) {
        QPushButton *statut = boutonRole(QStringLiteral("statut"),
                                         _actif ? QStringLiteral("Désactiver ce fournisseur")
                                                : QStringLiteral("Réactiver ce fournisseur"),
                                         Role::contour);
        connect(statut, &QPushButton::clicked, this, &FournisseurFormPage::_basculerStatut);
        disposition->addWidget(statut);
    }
    return formulaire;
}

// Sets or clears both errors on each call, so a corrected field loses its message and two faults
// show together. A name made only of spaces is trimmed to nothing and counts as missing.
bool FournisseurFormPage::_valider()
{
    _champNom->definirErreur(_nom.trimmed().isEmpty() ? std::optional(QStringLiteral("Obligatoire")) : std::nullopt);
    _champEmail->definirErreur(erreurEmail(_email));
    return !_champNom->erreur() && !_champEmail->erreur();
}

void FournisseurFormPage::_enregistrer()
{
    if (!_valider())
        return;
    StocksService &stocks = stocksDe(_session);
    const bool fait = executer(
        this, _session,
        [&] {
            if (!_uuid) {
                stocks.creerFournisseur({.nom = _nom, .commune = _commune, .contact = _contact, .email = _email});
                return;
            }
            // The four fields are sent together, changed or not. The status is not among them; it
            // has its own path in _basculerStatut.
            stocks.modifierFournisseur(*_uuid, {{"nom", _nom.toStdString()},
                                                {"commune", _commune.toStdString()},
                                                {"contact", _contact.toStdString()},
                                                {"email", _email.toStdString()}});
        },
        QStringLiteral("Fournisseur enregistré."));
    // After a failure the page stays open with the typed text still in its fields.
    if (fait)
        fermerPage(this);
}

// Asks for the opposite of the loaded status: with _actif true, activer is false and the message
// says "désactivé". Only the status is sent, so text typed but not saved is lost when the page
// closes.
void FournisseurFormPage::_basculerStatut()
{
    const QString uuid = *_uuid;
    const bool activer = !_actif;
    const bool fait = executer(
        this, _session, [&] { stocksDe(_session).definirStatutFournisseur(uuid, activer); },
        activer ? QStringLiteral("Fournisseur activé.") : QStringLiteral("Fournisseur désactivé."));
    if (fait)
        fermerPage(this);
}

// Not a coroutine itself: it passes on the task of supprimerConfirme. The uuid is copied into the
// action, which therefore does not read _uuid when it runs.
QCoro::Task<> FournisseurFormPage::_supprimer()
{
    return supprimerConfirme(
        this, _session, QStringLiteral("Supprimer ce fournisseur ?"),
        QStringLiteral("Impossible s'il est lié à des commandes ou des bons de livraison."),
        [this, uuid = *_uuid] { stocksDe(_session).supprimerFournisseur(uuid); }, QStringLiteral("Fournisseur supprimé."));
}
