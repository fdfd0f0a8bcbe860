/*
 * Creates a user account or edits an existing one, depending on whether the page was given a uuid.
 * Loading fills the members from the local tables, the body binds its text fields to those
 * members, and saving checks them, passes them to the management service and closes the page on
 * success. The members thus carry the values both ways, while the first password is read straight
 * from its field. Resetting a password goes through its own dialog, apart from saving.
 */
#include "ui/utilisateurs/utilisateur_form_page.h"

#include "ui/commun/erreur_email.h"
#include "data/app_database.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/fermer_page.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/gestion/gestion_de.h"
#include "ui/utilisateurs/dialogue_nouveau_mot_de_passe.h"
#include "socle/widgets/ecran_vide.h"
#include "ui/commun/executer.h"
#include "gestion/gestion_service.h"
#include "socle/widgets/icones.h"
#include "gestion/identifiant_connexion.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/orvantis_password_field.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

UtilisateurFormPage::UtilisateurFormPage(SessionController &session, std::optional<QString> uuid, QWidget *parent)
    : PageChargee(QStringLiteral("Utilisateur"), parent)
    , _session(session)
    , _uuid(std::move(uuid))
{
    setObjectName(QStringLiteral("utilisateurForm"));
}

QCoro::Task<> UtilisateurFormPage::charger()
{
    AppDatabase &db = *_session.db();
    const auto &groupes = db.groupesLocaux();
    // Read for a new account as well as an existing one, in name order, which is the order the
    // combo box shows.
    _groupes = db.selectionner(groupes, {.ordre = {groupes.name().croissant()}});
    // Without a uuid the members keep their defaults, so a new account opens with empty texts, no
    // group and the active state.
    if (_uuid) {
        const auto trouve = db.utilisateursLocaux().trouver(*_uuid);
        // Worked out again at each load, so an account that has reached the workstation since then
        // is no longer reported as missing.
        _introuvable = !trouve;
        if (trouve) {
            const UtilisateurLocal &compte = *trouve;
            _nom = compte.name();
            _identifiant = compte.username();
            // The text fields work on plain strings, so a missing e-mail or phone becomes an empty
            // text here, and is passed on as an empty text when the form is saved.
            _email = compte.email().value_or(QString());
            _telephone = compte.telephone().value_or(QString());
            _groupeChoisi = compte.groupUuid();
            _actif = compte.statut() == texteDe(UtilisateurLocalStatut::ac);
        }
    }
    if (!_introuvable)
        definirTitre(_uuid ? QStringLiteral("Utilisateur") : QStringLiteral("Nouvel utilisateur"));
    co_return;
}

QWidget *UtilisateurFormPage::construireCorps()
{
    // The pointers to the former body's fields are dropped before the early return below, so a
    // missing account cannot leave them on old widgets. _motDePasse also stays null when editing,
    // as its field is built only for a new account.
    _champNom = _champIdentifiant = _champEmail = nullptr;
    _motDePasse = nullptr;
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("corps"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(14);
    if (_introuvable) {
        disposition->addWidget(ecranVide(QStringLiteral("Utilisateur introuvable.")));
        return corps;
    }
    const bool nouveau = !_uuid;
    _champNom = ChampTexte::lie(QStringLiteral("nom"), QStringLiteral("Nom complet *"), _nom);
    disposition->addWidget(_champNom);
    _champIdentifiant =
        ChampTexte::lie(QStringLiteral("identifiant"), QStringLiteral("Identifiant de connexion *"), _identifiant);
    // The identifier is fixed once the account exists: the field is then for reading only, and
    // _enregistrer leaves it out of the update.
    _champIdentifiant->champ()->setReadOnly(!nouveau);
    _champIdentifiant->champ()->setPlaceholderText(nouveau ? QStringLiteral("Lettres, chiffres, . _ -  (3 à 60)")
                                                           : QStringLiteral("Non modifiable"));
    disposition->addWidget(_champIdentifiant);
    _champEmail = ChampTexte::lie(QStringLiteral("email"), QStringLiteral("E-mail"), _email);
    disposition->addWidget(_champEmail);
    disposition->addWidget(ChampTexte::lie(QStringLiteral("telephone"), QStringLiteral("Téléphone"), _telephone));

    disposition->addWidget(texteSimple(QStringLiteral("libelleGroupe"), Role::texte, QStringLiteral("Groupe de droits *")));
    auto *groupe = new QComboBox;
    groupe->setObjectName(QStringLiteral("groupe"));
    for (const GroupeLocal &ligne : _groupes)
        groupe->addItem(ligne.name(), ligne.uuid());
    // A stored group that is not on the workstation shows empty and stays chosen.
    groupe->setCurrentIndex(_groupeChoisi ? groupe->findData(*_groupeChoisi) : -1);
    // The activated signal comes only from a choice by the user, not from filling the box or
    // setting its index in code, so _groupeChoisi changes only on a real choice.
    connect(groupe, &QComboBox::activated, this,
            [this, groupe](int index) { _groupeChoisi = groupe->itemData(index).toString(); });
    disposition->addWidget(groupe);

    if (nouveau) {
        // Unlike the other texts, the password is bound to no member: it stays in this field until
        // _enregistrer reads it.
        _motDePasse = new OrvantisPasswordField(QStringLiteral("Mot de passe (8 caractères minimum) *"),
                                                OrvantisPasswordField::ActionClavier::termine);
        _motDePasse->setObjectName(QStringLiteral("motDePasse"));
        disposition->addWidget(_motDePasse);
        disposition->addWidget(texteSimple(
            QStringLiteral("noteMotDePasse"), Role::petit,
            QStringLiteral("Le mot de passe est transmis une seule fois au serveur puis effacé de cet appareil.")));
    } else {
        auto *ligneActif = new LigneCompte(QPixmap(), QStringLiteral("Compte actif"),
                                           QStringLiteral("Un compte désactivé est déconnecté de tous ses appareils."));
        ligneActif->icone()->hide();
        auto *bascule = new Interrupteur;
        bascule->setObjectName(QStringLiteral("actif"));
        bascule->setChecked(_actif);
        ligneActif->ajouterFin(bascule);
        // _actif holds the state and the switch follows it. A click on the switch and one on the
        // line both come here, and setChecked brings the switch to the member's value whatever the
        // click itself did to it. From an active account, one click gives false in both places;
        // nothing is sent before the save button.
        const auto basculer = [this, bascule] {
            _actif = !_actif;
            bascule->setChecked(_actif);
        };
        connect(bascule, &Interrupteur::clicked, this, basculer);
        connect(ligneActif, &LigneCompte::clicked, this, basculer);
        disposition->addWidget(ligneActif);
        auto *reinitialiser =
            boutonRole(QStringLiteral("reinitialiser"), QStringLiteral("Réinitialiser le mot de passe"), Role::contour);
        reinitialiser->setIcon(icones::icone(icones::Forme::motDePasseReinitialise, QColor(couleurs::marine)));
        connect(reinitialiser, &QPushButton::clicked, this, &UtilisateurFormPage::_reinitialiser);
        disposition->addWidget(reinitialiser);
    }
    auto *enregistrer = boutonRole(QStringLiteral("enregistrer"), QStringLiteral("Enregistrer"), Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, &UtilisateurFormPage::_enregistrer);
    disposition->addWidget(enregistrer);
    return corps;
}

bool UtilisateurFormPage::_valider()
{
    // An empty optional means no fault. Each field is given its result on every attempt, so one
    // corrected since the last attempt no longer counts as refused in the loop below.
    const auto erreur = [](bool faute, const QString &texte) { return faute ? std::optional(texte) : std::nullopt; };
    // The length is taken without the outer spaces: " a " counts as 1 and is refused, "Al" counts
    // as 2 and passes.
    _champNom->definirErreur(erreur(_nom.trimmed().size() < 2, QStringLiteral("2 caractères minimum")));
    // The identifier of an existing account is never sent again.
    _champIdentifiant->definirErreur(
        erreur(!_uuid && !identifiantValide(_identifiant.trimmed()), QStringLiteral("Identifiant invalide")));
    _champEmail->definirErreur(erreurEmail(_email));
    // Every fault shows under its field; the first takes the cursor.
    for (ChampTexte *champ : {_champNom, _champIdentifiant, _champEmail}) {
        if (champ->erreur()) {
            designerRefus(champ->champ());
            return false;
        }
    }
    return true;
}

void UtilisateurFormPage::_enregistrer()
{
    if (!_valider())
        return;
    // Checked apart from _valider, as the group is a plain combo box with no error text of its
    // own. The update below dereferences _groupeChoisi and relies on this test.
    if (!_groupeChoisi) {
        afficherSnack(this, QStringLiteral("Choisissez un groupe de droits."), Role::erreur);
        return;
    }
    // The actions given to executer capture locals by reference, so they must have run by the time
    // it returns its result.
    bool fait = false;
    if (_uuid) {
        // All five values are passed on each save, changed or not. The active state is turned back
        // into the same status text that charger compares with.
        const GestionService::Json champs = {{"name", _nom.toStdString()},
                                             {"email", _email.toStdString()},
                                             {"telephone", _telephone.toStdString()},
                                             {"group_uuid", _groupeChoisi->toStdString()},
                                             {"statut", texteDe(_actif ? UtilisateurLocalStatut::ac : UtilisateurLocalStatut::in).toStdString()}};
        fait = executer(this, _session, [&] { gestionDe(_session).modifierUtilisateur(*_uuid, champs); },
                        QStringLiteral("Utilisateur modifié."));
    } else {
        const QString motDePasse = _motDePasse->texte();
        fait = executer(
            this, _session,
            [&] {
                // Nearly all these arguments are strings, so two of them swapped would still
                // compile: the order is e-mail, group, identifier, password, name, phone.
                gestionDe(_session).creerUtilisateur(_email, _groupeChoisi, _identifiant, motDePasse, _nom, _telephone);
            },
            QStringLiteral("Utilisateur créé. Il pourra se connecter dès que l'envoi au serveur sera terminé."));
    }
    // After a failure the page stays open with what was typed, so the user can correct it and save
    // again.
    if (fait)
        fermerPage(this);
}

void UtilisateurFormPage::_reinitialiser()
{
    // The button leading here is built only when editing, which is why _uuid is read without a
    // test. The password is taken when the dialog runs the action, not when it opens, and the
    // action returns the result of executer to the dialog. Changes pending in the form are not
    // sent with it.
    auto *dialogue = new DialogueNouveauMotDePasse(window());
    dialogue->ouvrirPour(this, [this, dialogue] {
        const QString motDePasse = dialogue->motDePasse();
        const QString uuid = *_uuid;
        return executer(this, _session, [&] { gestionDe(_session).reinitialiserMotDePasse(uuid, motDePasse); },
                 QStringLiteral("Mot de passe modifié (envoi automatique)."));
    });
}
