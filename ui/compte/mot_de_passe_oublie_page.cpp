/*
 * Resets a forgotten password in two steps on one page. _envoyerCode requests a code for the
 * identifier and, on success, sets _codeEnvoye; _reconstruire then hides the first button and
 * shows the code and password fields. _reinitialiser sends the code, the identifier and the new
 * password, and closes the page when that succeeds. Both steps share _etat, so only one request
 * runs at a time and they use the same error line.
 */
#include "ui/compte/mot_de_passe_oublie_page.h"

#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_occupe.h"
#include "ui/compte/envoi_formulaire.h"
#include "socle/widgets/champ_texte.h"
#include "ui/compte/controle_mot_de_passe.h"
#include "ui/commun/erreur_texte.h"
#include "ui/commun/fermer_page.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/orvantis_password_field.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

MotDePasseOubliePage::MotDePasseOubliePage(SessionController &session, const QString &identifiant, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _explication(texteSimple(QStringLiteral("explication"), Role::secondaire))
    , _identifiant(new ChampTexte(QStringLiteral("Identifiant ou e-mail")))
    , _code(new ChampTexte(QStringLiteral("Code reçu par e-mail")))
    , _nouveau(new OrvantisPasswordField(QStringLiteral("Nouveau mot de passe (8 caractères minimum)"),
                                         OrvantisPasswordField::ActionClavier::suivant))
    , _confirmation(new OrvantisPasswordField(QStringLiteral("Confirmer le mot de passe"),
                                              OrvantisPasswordField::ActionClavier::termine,
                                              [this](const QString &) { _lancerReinitialisation(); }))
    , _texteErreur(new ErreurTexte)
    , _recevoir(new BoutonOccupe(QStringLiteral("Recevoir un code")))
    , _reinitialiserBouton(new BoutonOccupe(QStringLiteral("Réinitialiser")))
    , _renvoyer(new QPushButton(QStringLiteral("Renvoyer un code")))
{
    setObjectName(QStringLiteral("motDePasseOublie"));
    auto *page = new PageTitree(QStringLiteral("Mot de passe oublié"), this);
    auto *contenu = page->contenu();
    contenu->addWidget(_explication);

    _identifiant->setObjectName(QStringLiteral("identifiant"));
    // The caller's identifier is only a starting value; it can be edited until a code is sent.
    _identifiant->champ()->setText(identifiant);
    _identifiant->champ()->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    contenu->addWidget(_identifiant);

    _code->setObjectName(QStringLiteral("code"));
    // Longer input is cut at 6 characters, the length _reinitialiser asks for. The digits hint
    // only guides on-screen keyboards and refuses no letter.
    _code->champ()->setMaxLength(6);
    _code->champ()->setInputMethodHints(Qt::ImhDigitsOnly);
    contenu->addWidget(_code);
    _nouveau->setObjectName(QStringLiteral("nouveau"));
    contenu->addWidget(_nouveau);
    _confirmation->setObjectName(QStringLiteral("confirmation"));
    contenu->addWidget(_confirmation);
    contenu->addWidget(_texteErreur);

    _recevoir->setObjectName(QStringLiteral("recevoirCode"));
    connect(_recevoir, &QPushButton::clicked, this, [this] {
        if (!_etat.occupe)
            lancerAction(this, [this] { return _envoyerCode(); });
    });
    contenu->addWidget(_recevoir);
    _reinitialiserBouton->setObjectName(QStringLiteral("reinitialiser"));
    connect(_reinitialiserBouton, &QPushButton::clicked, this, [this] { _lancerReinitialisation(); });
    contenu->addWidget(_reinitialiserBouton);
    _renvoyer->setObjectName(QStringLiteral("renvoyerCode"));
    donnerRole(_renvoyer, Role::texte);
    // Sending again is the first step once more: the identifier field is disabled by now but still
    // gives its text.
    connect(_renvoyer, &QPushButton::clicked, this, [this] {
        if (!_etat.occupe)
            lancerAction(this, [this] { return _envoyerCode(); });
    });
    contenu->addWidget(_renvoyer, 0, Qt::AlignHCenter);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    setFocusProxy(_identifiant);
    _reconstruire();
}

// Derives the whole display from _codeEnvoye and _etat, so it can be called after a change of
// either and as often as needed.
void MotDePasseOubliePage::_reconstruire()
{
    _explication->setText(
        _codeEnvoye ? QStringLiteral("Un code à 6 chiffres vient d'être envoyé à l'adresse e-mail du compte (s'il "
                                     "existe). Il est valable 15 minutes.")
                    : QStringLiteral("Entrez votre identifiant ou votre e-mail : un code de réinitialisation vous "
                                     "sera envoyé par e-mail."));
    // Locked once a code has been requested, so that the code and the identifier sent with it
    // belong together.
    _identifiant->setEnabled(!_codeEnvoye);
    for (QWidget *etape : std::initializer_list<QWidget *>{_code, _nouveau, _confirmation, _reinitialiserBouton,
                                                           _renvoyer})
        etape->setVisible(_codeEnvoye);
    _recevoir->setVisible(!_codeEnvoye);
    _texteErreur->definir(_etat.erreur);
    // The busy state goes to both buttons although only one is visible, so the other is already
    // right when the step changes.
    _recevoir->definirOccupe(_etat.occupe);
    _reinitialiserBouton->definirOccupe(_etat.occupe);
    _renvoyer->setEnabled(!_etat.occupe);
}

void MotDePasseOubliePage::_lancerReinitialisation()
{
    // Enter in the confirmation field gets here without the button, so the running request is
    // checked here.
    if (!_etat.occupe)
        lancerAction(this, [this] { return _reinitialiser(); });
}

QCoro::Task<> MotDePasseOubliePage::_envoyerCode()
{
    const QString identifiant = _identifiant->texte();
    // Named values: GCC 12 mis-builds lambdas written inside co_await.
    const std::function<void()> reconstruire = [this] { _reconstruire(); };
    // trimmed() serves the check only: a field of spaces counts as empty, while the text goes on
    // as typed.
    if (!controlerFormulaire(this, _etat, reconstruire,
                             {{_identifiant, identifiant.trimmed().isEmpty(),
                               QStringLiteral("Saisissez votre identifiant ou votre e-mail.")}}))
        co_return;
    const QPointer<QWidget> moi(this);
    SessionController &session = _session;
    const std::function<QCoro::Task<>()> requete = [=, this, &session]() -> QCoro::Task<> {
        // The controller trims it.
        co_await session.demanderReinitialisation(identifiant);
        // Skipped when the request throws, so a failed first request leaves the page on its first
        // step. No redraw is needed here: envoyerFormulaire calls reconstruire right after.
        if (estAffichee(moi))
            _codeEnvoye = true;
    };
    co_await envoyerFormulaire(moi, _etat, reconstruire, requete);
}

QCoro::Task<> MotDePasseOubliePage::_reinitialiser()
{
    const QString code = _code->texte();
    const QString nouveau = _nouveau->texte();
    const std::optional<RefusMotDePasse> refus = controlerNouveauMotDePasse(nouveau, _confirmation->texte());
    // refus is tested before it is read; the fallback to _confirmation also covers the case of no
    // refusal, where the control below is false.
    const OrvantisPasswordField *refuse =
        refus && refus->champ == RefusMotDePasse::Champ::nouveau ? _nouveau : _confirmation;
    // Named values: GCC 12 mis-builds lambdas written inside co_await.
    const std::function<void()> reconstruire = [this] { _reconstruire(); };
    // The code is measured without outer spaces: " 12345" fills the 6 places but counts 5 and is
    // refused.
    if (!controlerFormulaire(this, _etat, reconstruire,
                             {{_code, code.trimmed().size() < 6, QStringLiteral("Saisissez le code à 6 chiffres reçu par e-mail.")},
                              {refuse->champTexte(), refus.has_value(), refus ? refus->message : QString()}}))
        co_return;
    const QPointer<QWidget> moi(this);
    SessionController &session = _session;
    const QString identifiant = _identifiant->texte();
    // The values are copied into the closure, and envoyerFormulaire keeps its own copy of it, so
    // they last through the waits.
    const std::function<QCoro::Task<>()> requete = [=, this, &session]() -> QCoro::Task<> {
        co_await session.reinitialiserMotDePasse(code, identifiant, nouveau);
        // Success only: an exception from the call above goes to envoyerFormulaire, which shows it
        // and leaves the fields filled for another try.
        if (estAffichee(moi)) {
            afficherSnack(this, QStringLiteral("Mot de passe modifié : connectez-vous."));
            fermerPage(this);
        }
    };
    co_await envoyerFormulaire(moi, _etat, reconstruire, requete);
}
