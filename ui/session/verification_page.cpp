/*
 * Asks for the code mailed at sign-up, has the session check it, and can ask for another one. Both
 * actions follow one path: change _occupe, _erreur or _information, then call _reconstruire, which
 * copies that state to the widgets. The checks and resends are coroutines that wait on the
 * session, so the page may be gone when they resume. For that reason they test a guarded pointer
 * before they touch a member again. On success every page above the first is closed, this one
 * included.
 */
#include "ui/session/verification_page.h"

#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_occupe.h"
#include "socle/base/message_utilisateur.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

VerificationPage::VerificationPage(SessionController &session, const QString &email, QWidget *parent)
    : PageTitree(QStringLiteral("Vérification"), parent)
    , _session(session)
    , _code(new QLineEdit)
    , _texteErreur(texteSimple(QStringLiteral("erreur"), Role::erreur))
    , _texteInformation(texteSimple(QStringLiteral("information"), Role::succes))
    , _valider(new BoutonOccupe(QStringLiteral("Valider et créer ma société")))
    , _renvoi(new QPushButton(QStringLiteral("Renvoyer le code")))
{
    setObjectName(QStringLiteral("verification"));
    auto *colonne = contenu();

    auto *envoi = texteSimple(QStringLiteral("envoi"), Role::secondaire);
    envoi->setText(QStringLiteral("Un code à 6 chiffres a été envoyé à ") + email
                   + QStringLiteral(". Il est valable 10 minutes."));
    colonne->addWidget(envoi);

    _code->setObjectName(QStringLiteral("code"));
    _code->setMaxLength(6);
    _code->setAlignment(Qt::AlignCenter);
    _code->setInputMethodHints(Qt::ImhDigitsOnly);
    // The style sheet sets the size; the spacing stays the font's own.
    QFont chiffres = _code->font();
    chiffres.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    _code->setFont(chiffres);
    _code->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: 600;"));
    _code->setAccessibleName(QStringLiteral("Code"));
    connect(_code, &QLineEdit::returnPressed, this, [this] { _lancerVerification(); });
    colonne->addWidget(_code);

    colonne->addWidget(_texteErreur);
    colonne->addWidget(_texteInformation);

    _valider->setObjectName(QStringLiteral("valider"));
    connect(_valider, &QPushButton::clicked, this, [this] { _lancerVerification(); });
    colonne->addWidget(_valider);

    _renvoi->setObjectName(QStringLiteral("renvoyer"));
    donnerRole(_renvoi, Role::texte);
    connect(_renvoi, &QPushButton::clicked, this, [this] { lancerAction(this, [this] { return _renvoyer(); }); });
    colonne->addWidget(_renvoi, 0, Qt::AlignHCenter);

    // Focus given to the page goes to the code field, so the user can type at once.
    setFocusProxy(_code);
    _reconstruire();
}

// The one place that turns state into widget text and visibility. Each change of _erreur,
// _information or _occupe must be followed by a call to it, or the screen keeps the former state.
// An empty optional hides its label instead of leaving a blank line.
void VerificationPage::_reconstruire()
{
    _texteErreur->setText(_erreur.value_or(QString()));
    _texteErreur->setVisible(_erreur.has_value());
    _texteInformation->setText(_information.value_or(QString()));
    _texteInformation->setVisible(_information.has_value());
    _valider->definirOccupe(_occupe);
    _renvoi->setEnabled(!_occupe);
}

// The Enter key and the button both come here. The test on _occupe matters for Enter, which the
// busy button does not block: without it a second check could start while the first one waits.
void VerificationPage::_lancerVerification()
{
    if (!_occupe)
        lancerAction(this, [this] { return _verifier(); });
}

QCoro::Task<> VerificationPage::_verifier()
{
    const QString code = _code->text();
    // The field holds six characters at most, so a space at either end leaves fewer than six:
    // "12345 " trims to five and is refused here, with no call to the session.
    if (code.trimmed().size() < 6) {
        _erreur = QStringLiteral("Saisissez les 6 chiffres du code.");
        _reconstruire();
        co_return;
    }
    // Taken before the wait: afterwards "this" may be deleted, and the pointer then reads null.
    const QPointer<QWidget> moi(this);
    _occupe = true;
    _erreur.reset();
    _reconstruire();
    try {
        co_await _session.verifierCode(code);
        // The session is open: the sign-in, sign-up and code pages all go.
        NavigationGlobale::fermerAuDessusDuPremier();
    } catch (const std::exception &erreur) {
        // The page may have been closed during the wait; its members are written only if it is
        // still shown.
        if (estAffichee(moi))
            _erreur = messageUtilisateur(erreur);
    }
    // Reached after success and after failure alike. After a success the page has normally just
    // been closed, and nothing is left to update.
    if (estAffichee(moi)) {
        _occupe = false;
        _reconstruire();
    }
}

QCoro::Task<> VerificationPage::_renvoyer()
{
    const QPointer<QWidget> moi(this);
    // The former messages go before the wait, so an old error is not read as the answer to this
    // request.
    _erreur.reset();
    _information.reset();
    _reconstruire();
    try {
        co_await _session.renvoyerCode();
        if (estAffichee(moi))
            _information = QStringLiteral("Un nouveau code vient d'être envoyé.");
    } catch (const std::exception &erreur) {
        if (estAffichee(moi))
            _erreur = messageUtilisateur(erreur);
    }
    if (estAffichee(moi))
        _reconstruire();
}
