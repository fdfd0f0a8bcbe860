/*
 * Shows one customer's form, for a new customer or an existing one, and saves it through the
 * management service. For an existing customer charger() copies the stored row into the members,
 * then construireCorps() builds the fields on them; a new one skips the loading. The fields are
 * bound to those members, so checking, saving and sharing read the members and not the widgets.
 * Whether _uuid is set decides the rest: the share and delete buttons, the loyalty section, the
 * active switch, and creation or change on saving.
 */
#include "ui/clients/client_form_page.h"

#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_role.h"
#include "data/app_database.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/fidelite/fidelite_client_section.h"
#include "ui/commun/erreur_email.h"
#include "ui/commun/executer.h"
#include "ui/commun/supprimer_confirme.h"
#include "ui/gestion/gestion_de.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "ui/commun/partage_fichiers.h"
#include "session/session_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The button comes back without a parent; the constructor hands it to the page with ajouterAction.
QToolButton *action(const QString &nom, icones::Forme forme, const QString &infobulle)
{
    auto *bouton = new QToolButton;
    bouton->setObjectName(nom);
    bouton->setToolTip(infobulle);
    bouton->setIcon(icones::icone(forme, QColor(couleurs::surCouleur)));
    bouton->setIconSize(QSize(24, 24));
    bouton->setCursor(Qt::PointingHandCursor);
    return bouton;
}

} // namespace

ClientFormPage::ClientFormPage(SessionController &session, std::optional<QString> uuid, QWidget *parent)
    : ClientFormPage(session, std::move(uuid), std::make_unique<PartageFichiersBureau>(), parent)
{
}

// The title can still test uuid because the base class is initialised before _uuid moves from it.
ClientFormPage::ClientFormPage(SessionController &session, std::optional<QString> uuid,
                               std::unique_ptr<PartageFichiers> partage, QWidget *parent)
    : PageChargee(uuid ? QStringLiteral("Client") : QStringLiteral("Nouveau client"), parent)
    , _session(session)
    , _uuid(std::move(uuid))
    , _partage(std::move(partage))
    , _page(page())
{
    setObjectName(QStringLiteral("clientForm"));
    if (_uuid) {
        auto *fichiers = action(QStringLiteral("partager"), icones::Forme::trombone, QStringLiteral("Partager des fichiers"));
        connect(fichiers, &QToolButton::clicked, this, &ClientFormPage::_partager);
        _page->ajouterAction(fichiers);
        auto *suppression = action(QStringLiteral("supprimer"), icones::Forme::supprimer, QStringLiteral("Supprimer"));
        connect(suppression, &QToolButton::clicked, this,
                [this] { lancerAction(this, [this] { return _supprimer(); }); });
        _page->ajouterAction(suppression);
    } else {
        // A new customer has no row to read, and charger() dereferences _uuid, so loading must be
        // skipped here.
        montrerSansCharger();
    }
}

// Defined here because the header only forward-declares PartageFichiers, and the unique_ptr needs
// the complete type to delete it.
ClientFormPage::~ClientFormPage() = default;

// A missing row is not an error: it sets _introuvable, and construireCorps() then shows a message
// in place of the form. Absent optional values become empty strings, and any status other than ac
// loads as inactive.
QCoro::Task<> ClientFormPage::charger()
{
    AppDatabase &db = *_session.db();
    const auto trouve = db.clientsLocaux().trouver(*_uuid);
    if (!trouve) {
        _introuvable = true;
    } else {
        const ClientLocal &client = *trouve;
        _nom = client.nom();
        _telephone = client.telephone().value_or(QString());
        _email = client.email().value_or(QString());
        _adresse = client.adresse().value_or(QString());
        _ncc = client.ncc().value_or(QString());
        _actif = client.statut() == texteDe(ClientLocalStatut::ac);
    }
    // Nothing is awaited above; this statement is what makes the function a coroutine, as its
    // return type requires.
    co_return;
}

QWidget *ClientFormPage::construireCorps()
{
    if (_introuvable)
        return ecranVide(QStringLiteral("Client introuvable."));
    return _construireFormulaire();
}

QWidget *ClientFormPage::_construireFormulaire()
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *disposition = new QVBoxLayout(formulaire);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);

    if (_uuid)
        disposition->addWidget(new FideliteClientSection(_session, *_uuid, formulaire));
    _champNom = ChampTexte::lie(QStringLiteral("nom"), QStringLiteral("Nom *"), _nom);
    disposition->addWidget(_champNom);
    ChampTexte *telephone = ChampTexte::lie(QStringLiteral("telephone"), QStringLiteral("Téléphone"), _telephone);
    telephone->champ()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    disposition->addWidget(telephone);
    _champEmail = ChampTexte::lie(QStringLiteral("email"), QStringLiteral("E-mail"), _email);
    // The hints only guide an on-screen keyboard and refuse nothing; the address is checked in
    // _valider().
    _champEmail->champ()->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    disposition->addWidget(_champEmail);
    disposition->addWidget(ChampTexte::lie(QStringLiteral("adresse"), QStringLiteral("Adresse"), _adresse));
    disposition->addWidget(
        ChampTexte::lie(QStringLiteral("ncc"), QStringLiteral("NCC (compte contribuable, facture FNE)"), _ncc));

    if (_uuid) {
        auto *ligne = new LigneCompte(QPixmap(), QStringLiteral("Client actif"));
        ligne->setObjectName(QStringLiteral("ligneActif"));
        // The row was given an empty pixmap, so its icon is hidden.
        ligne->icone()->hide();
        auto *bascule = new Interrupteur;
        bascule->setObjectName(QStringLiteral("actif"));
        bascule->setChecked(_actif);
        // _actif holds the state and the switch is set from it. The row and the switch share this
        // handler, so a click on either has the same effect.
        const auto basculer = [this, bascule] {
            _actif = !_actif;
            bascule->setChecked(_actif);
        };
        connect(bascule, &Interrupteur::clicked, this, basculer);
        connect(ligne, &LigneCompte::clicked, this, basculer);
        ligne->ajouterFin(bascule);
        disposition->addWidget(ligne);
    }

    QPushButton *enregistrer = boutonRole(QStringLiteral("enregistrer"), QStringLiteral("Enregistrer"), Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &ClientFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    return formulaire;
}

// Both errors are set before either is tested, so one attempt marks every faulty field, and
// nullopt clears a mark left by an earlier attempt. A name made of spaces counts as empty. The two
// field pointers exist only once the form is built, which holds here because the save button
// belongs to that form.
bool ClientFormPage::_valider()
{
    _champNom->definirErreur(_nom.trimmed().isEmpty() ? std::optional(QStringLiteral("Obligatoire")) : std::nullopt);
    _champEmail->definirErreur(erreurEmail(_email));
    return !_champNom->erreur() && !_champEmail->erreur();
}

void ClientFormPage::_enregistrer()
{
    if (!_valider())
        return;
    GestionService &gestion = gestionDe(_session);
    const bool fait = executer(
        this, _session,
        [&] {
            if (!_uuid) {
                gestion.creerClient(
                    {.nom = _nom, .telephone = _telephone, .email = _email, .adresse = _adresse, .ncc = _ncc});
                return;
            }
            // All the fields are sent, changed or not, and an emptied one goes as an empty string.
            // The status is written from the switch as ac or in; creation above passes none.
            gestion.modifierClient(*_uuid, {{"nom", _nom.toStdString()},
                                            {"telephone", _telephone.toStdString()},
                                            {"email", _email.toStdString()},
                                            {"adresse", _adresse.toStdString()},
                                            {"ncc", _ncc.toStdString()},
                                            {"statut", texteDe(_actif ? ClientLocalStatut::ac : ClientLocalStatut::in).toStdString()}});
        },
        QStringLiteral("Client enregistré."));
    // The page closes only on success; after a failure it stays open with what was typed.
    if (fait)
        fermerPage(this);
}

// Reached only from the delete button, which exists only when _uuid is set, so the dereference
// holds.
QCoro::Task<> ClientFormPage::_supprimer()
{
    return supprimerConfirme(
        this, _session, QStringLiteral("Supprimer ce client ?"), QStringLiteral("Ses ventes passées sont conservées."),
        [this, uuid = *_uuid] { gestionDe(_session).supprimerClient(uuid); }, QStringLiteral("Client supprimé."));
}

void ClientFormPage::_partager()
{
    // Taken before the chooser opens: a QPointer turns null if the page is destroyed, whereas this
    // would dangle. No member may be used after choisir() until the test below has passed.
    const QPointer<QWidget> moi(this);
    const QStringList fichiers = _partage->choisir(this);
    // The chooser waits in an event loop of its own: the page may have gone meanwhile.
    if (fichiers.isEmpty() || !estAffichee(moi))
        return;
    // The greeting uses the name as it now stands in the form, saved or not: " Awa " gives
    // "Bonjour Awa,".
    _partage->partager(this, fichiers, QStringLiteral("Bonjour ") + _nom.trimmed() + QLatin1Char(','));
}
