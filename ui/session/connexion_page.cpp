/*
 * Signs in by password or by fingerprint, and can reset the device when an error calls for it. The
 * two sign-in coroutines follow one path: set _occupe, clear _erreur, call _reconstruire() to show
 * both, await the controller, then release the page or show the failure. The page may disappear
 * during an await, so they keep a QPointer to it and ask estAffichee() before using its members
 * again. A sign-in that succeeds closes the pages stacked above the first one.
 */
#include "ui/session/connexion_page.h"

#include "ui/commun/modale.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_occupe.h"
#include "socle/widgets/champ_texte.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/session/choix_societe_dialogue.h"
#include "ui/session/colonne_session.h"
#include "ui/session/confirmation_reinitialisation.h"
#include "socle/widgets/icones.h"
#include "ui/session/inscription_page.h"
#include "socle/base/message_utilisateur.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/widgets/orvantis_password_field.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"
#include "core/societe_a_choisir_exception.h"
#include "socle/base/traduction.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

// The widgets are created without a parent and receive one when they are added to the column's
// layout, which is already installed on a widget.
ConnexionPage::ConnexionPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _identifiant(new ChampTexte(traduction::tr(QStringLiteral("Identifiant ou e-mail"))))
    , _motDePasse(new OrvantisPasswordField(QStringLiteral("Mot de passe"),
                                            OrvantisPasswordField::ActionClavier::termine,
                                            [this](const QString &) { _lancerConnexion(); }))
    , _texteErreur(texteSimple(QStringLiteral("erreur"), Role::erreur))
    , _empreinte(new QPushButton(traduction::tr(QStringLiteral("Se connecter avec l'empreinte"))))
    , _seConnecter(new BoutonOccupe(traduction::tr(QStringLiteral("Se connecter"))))
    , _reinitialiserAppareil(new QPushButton(traduction::tr(QStringLiteral("Réinitialiser cet appareil"))))
{
    setObjectName(QStringLiteral("connexion"));
    auto *colonne = new ColonneSession(traduction::tr(QStringLiteral("Orvantis")),
                                       traduction::tr(QStringLiteral("Caisse et gestion, même sans Internet")));
    auto *contenu = colonne->contenu();

    auto *consigne = new QLabel(traduction::tr(
        QStringLiteral("Entrez votre identifiant et votre mot de passe : votre société est reconnue automatiquement.")));
    consigne->setTextFormat(Qt::PlainText);
    consigne->setWordWrap(true);
    donnerRole(consigne, Role::secondaire);
    contenu->addWidget(consigne);
    // Which server this build talks to: a build is fixed to one, and a
    // trial build to the trial server, whose sign-in it gives.
    const ApiConfig &config = session.config();
    if (const auto &essai = config.essai())
        contenu->addWidget(texteSimple(QStringLiteral("connexionEssai"), Role::secondaire,
                                       traduction::tr(QStringLiteral("Société d'essai : identifiant {identifiant}, "
                                                                     "mot de passe {motDePasse}"),
                                                      {{QStringLiteral("identifiant"), essai->identifiant},
                                                       {QStringLiteral("motDePasse"), essai->motDePasse}})));
    // The line is present even when no base URL is set; the address is then left empty.
    contenu->addWidget(texteSimple(QStringLiteral("serveurConnexion"), Role::petit,
                                   traduction::tr(QStringLiteral("Serveur : {adresse}"),
                                                  {{QStringLiteral("adresse"), config.baseUrl().value_or(QString())}})));

    _identifiant->setObjectName(QStringLiteral("identifiant"));
    // Prediction and automatic capitals on a virtual keyboard would alter an identifier as it is
    // typed.
    _identifiant->champ()->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // Enter goes on to the password here; it is the password field's own callback that starts the
    // sign-in.
    connect(_identifiant->champ(), &QLineEdit::returnPressed, this, [this] { _motDePasse->setFocus(); });
    contenu->addWidget(_identifiant);
    _motDePasse->setObjectName(QStringLiteral("motDePasse"));
    contenu->addWidget(_motDePasse);

    contenu->addWidget(_texteErreur);

    _empreinte->setObjectName(QStringLiteral("empreinte"));
    donnerRole(_empreinte, Role::contour);
    _empreinte->setIcon(icones::icone(icones::Forme::empreinte, QColor::fromRgba(couleurs::marine)));
    // No test of _occupe is needed as in _lancerConnexion(): _reconstruire() disables this button
    // while an attempt runs.
    connect(_empreinte, &QPushButton::clicked, this,
            [this] { lancerAction(this, [this] { return _parEmpreinte(); }); });
    contenu->addWidget(_empreinte);

    _seConnecter->setObjectName(QStringLiteral("seConnecter"));
    connect(_seConnecter, &QPushButton::clicked, this, [this] { _lancerConnexion(); });
    auto *oublie = new QPushButton(traduction::tr(QStringLiteral("Mot de passe oublié ?")));
    oublie->setObjectName(QStringLiteral("motDePasseOublie"));
    donnerRole(oublie, Role::contour);
    // The identifier is read at the moment of the click, so the page opened receives what has been
    // typed so far.
    connect(oublie, &QPushButton::clicked, this,
            [this] { NavigationGlobale::empiler(pageOuverte(PageOuverte::motDePasseOublie, _session, _identifiant->texte())); });
    auto *boutons = new QHBoxLayout;
    boutons->setSpacing(12);
    boutons->addWidget(_seConnecter, 1);
    boutons->addWidget(oublie, 1);
    contenu->addLayout(boutons);

    _reinitialiserAppareil->setObjectName(QStringLiteral("reinitialiser"));
    donnerRole(_reinitialiserAppareil, Role::texte);
    connect(_reinitialiserAppareil, &QPushButton::clicked, this,
            [this] { lancerAction(this, [this] { return _reinitialiser(); }); });
    contenu->addWidget(_reinitialiserAppareil, 0, Qt::AlignHCenter);

    auto *creer = new QPushButton(traduction::tr(QStringLiteral("Créer ma société")));
    creer->setObjectName(QStringLiteral("creerSociete"));
    donnerRole(creer, Role::texte);
    creer->setIcon(icones::icone(icones::Forme::ajoutSociete, QColor::fromRgba(couleurs::marine)));
    connect(creer, &QPushButton::clicked, this, [this] { NavigationGlobale::empiler(new InscriptionPage(_session)); });
    contenu->addSpacing(12);
    contenu->addWidget(creer, 0, Qt::AlignRight);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(colonne);
    _reconstruire();
}

// Qt sends this event again whenever the page is shown anew. The exchange returns false the first
// time only, so focus is set and the fingerprint proposed once in the life of the page, not on
// each return to it.
void ConnexionPage::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    if (std::exchange(_montree, true))
        return;
    _identifiant->setFocus();
    // After the first frame: the fingerprint, when offered, signs in at once.
    QTimer::singleShot(0, this, [this] { lancerAction(this, [this] { return _proposerEmpreinte(); }); });
}

// The only place where _erreur, _occupe and _empreinteOfferte reach the widgets: a change to one
// of them stays invisible until this runs.
void ConnexionPage::_reconstruire()
{
    _texteErreur->setText(_erreur.value_or(QString()));
    _texteErreur->setVisible(_erreur.has_value());
    _empreinte->setVisible(_empreinteOfferte);
    _empreinte->setEnabled(!_occupe);
    _seConnecter->definirOccupe(_occupe);
    // The reset button depends on the wording of the message: it shows only when the error
    // contains this word. Whoever rewords or translates such a message must keep the two in step.
    _reinitialiserAppareil->setVisible(_erreur && _erreur->contains(QStringLiteral("Réinitialisez")));
}

void ConnexionPage::_lancerConnexion()
{
    if (!_occupe)
        lancerAction(this, [this] { return _connecter(); });
}

// The first attempt carries no company code. If the account belongs to companies A and B, the
// controller throws SocieteAChoisirException with both, the dialog asks, and the method calls
// itself with the code of B if B is picked. That second call reads the two fields again.
QCoro::Task<> ConnexionPage::_connecter(std::optional<QString> codeSociete)
{
    const QString identifiant = _identifiant->texte();
    const QString motDePasse = _motDePasse->texte();
    // The password is taken as typed: spaces count.
    if (identifiant.trimmed().isEmpty() || motDePasse.isEmpty()) {
        _erreur = traduction::tr(QStringLiteral("Renseignez votre identifiant (ou e-mail) et votre mot de passe."));
        _reconstruire();
        co_return;
    }
    // Becomes null if the page is destroyed during an await, which a plain this could not tell.
    const QPointer<QWidget> moi(this);
    _occupe = true;
    _erreur.reset();
    _reconstruire();

    // C++ does not allow co_await in a catch handler, and the exception ends with it. The
    // companies are therefore copied out here and the dialog is awaited after the try block.
    std::optional<std::vector<SocieteChoix>> aChoisir;
    try {
        co_await _session.connecter(codeSociete, identifiant, motDePasse);
        // Uses no member of the page, so it runs without asking whether the page is still
        // displayed.
        NavigationGlobale::fermerAuDessusDuPremier();
    } catch (const SocieteAChoisirException &choix) {
        aChoisir = choix.societes();
    } catch (const std::exception &erreur) {
        if (estAffichee(moi))
            _erreur = messageUtilisateur(erreur);
    }

    if (aChoisir && estAffichee(moi)) {
        // The page is released while the dialog is open; the call made with the chosen code marks
        // it busy again.
        _occupe = false;
        _reconstruire();
        const std::optional<QString> choisie = co_await _choisirSociete(std::move(*aChoisir));
        // A dialog dismissed without a choice ends the attempt quietly, with no error shown.
        if (choisie && estAffichee(moi))
            co_await _connecter(choisie);
    }
    // Success, failure and dismissal all come through here, so a displayed page does not stay
    // busy. After a second call it only repeats what that call has done.
    if (estAffichee(moi)) {
        _occupe = false;
        _reconstruire();
    }
}

QCoro::Task<std::optional<QString>> ConnexionPage::_choisirSociete(std::vector<SocieteChoix> societes)
{
    // The dialog is a child of the page and is destroyed with it, hence the QPointer. When
    // modale() reports disparue the pointer is not followed and the result is the same as for no
    // choice.
    const QPointer<ChoixSocieteDialogue> dialogue = new ChoixSocieteDialogue(societes, this);
    if (co_await modale(dialogue) == FinModale::disparue)
        co_return std::nullopt;
    co_return dialogue->codeChoisi();
}

// Asks two questions in turn: whether fingerprint sign-in is turned on, then whether the device
// can use it now. The second is put only after a yes to the first. With a yes and then a no,
// offerte ends up false and the button stays hidden.
QCoro::Task<> ConnexionPage::_proposerEmpreinte()
{
    const QPointer<QWidget> moi(this);
    bool offerte = co_await _session.empreinteActivee();
    if (offerte && estAffichee(moi))
        offerte = co_await _session.biometrie().disponible();
    if (!estAffichee(moi))
        co_return;
    _empreinteOfferte = offerte;
    _reconstruire();
    // An offer leads straight to the fingerprint sign-in, without waiting for a click; the button
    // remains for another try.
    if (offerte)
        co_await _parEmpreinte();
}

QCoro::Task<> ConnexionPage::_parEmpreinte()
{
    const QPointer<QWidget> moi(this);
    _occupe = true;
    _erreur.reset();
    _reconstruire();
    // The failure is carried out of the handler because another await follows it, which a catch
    // block cannot contain.
    std::optional<QString> echec;
    try {
        co_await _session.connecterParEmpreinte();
        NavigationGlobale::fermerAuDessusDuPremier();
    } catch (const std::exception &erreur) {
        echec = messageUtilisateur(erreur);
    }
    if (echec && estAffichee(moi)) {
        // Set before the await but shown only by the _reconstruire() below, so the message and the
        // button's new visibility appear together.
        _erreur = echec;
        // The controller forgets a token the server refused: the button goes with it.
        const bool encore = co_await _session.empreinteActivee();
        if (estAffichee(moi))
            _empreinteOfferte = encore;
    }
    if (estAffichee(moi)) {
        _occupe = false;
        _reconstruire();
    }
}

QCoro::Task<> ConnexionPage::_reinitialiser()
{
    const QPointer<QWidget> moi(this);
    // Without an open database there is nothing to count from, and the question then says that the
    // number is unknown. With one, a count of 0 is passed on as 0, which is a different answer.
    const std::optional<int> nonEnvoyees =
        _session.db() ? std::optional<int>(_session.operationsNonEnvoyees()) : std::nullopt;
    const bool accepte = co_await confirmerReinitialisation(this, nonEnvoyees);
    // The page may go away while the question is open. A yes counts only if the page is still
    // displayed, and the wipe starts after this point.
    if (!accepte || !estAffichee(moi))
        co_return;
    co_await _session.reinitialiserAppareil();
    if (estAffichee(moi))
        NavigationGlobale::fermerAuDessusDuPremier();
}
