/*
 * Shows a form for a new identifier and sends it together with the password that confirms it. Both
 * the button and Enter in the password field go through _lancer, which starts _enregistrer only
 * while no request runs. _enregistrer copies the fields, has controlerFormulaire check them, then
 * hands its request to envoyerFormulaire, which keeps _etat up to date and calls _reconstruire to
 * show it. On success the page closes itself; on failure it stays open with the error.
 */
#include "ui/compte/changer_identifiant_page.h"

#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_occupe.h"
#include "ui/compte/envoi_formulaire.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/erreur_texte.h"
#include "ui/commun/fermer_page.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/orvantis_password_field.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "session/compte_en_ligne.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "socle/widgets/texte_simple.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

bool identifiantValide(const QString &identifiant)
{
    // anchoredPattern makes the whole text match, not just a part of it: without it "jean paul"
    // would pass on "jean". As it stands, "ab" is too short, "a.b" passes, and an accented letter
    // is refused.
    static const QRegularExpression forme(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._@-]{3,60}")));
    return forme.match(identifiant).hasMatch();
}

} // namespace

ChangerIdentifiantPage::ChangerIdentifiantPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _identifiant(new ChampTexte(QStringLiteral("Nouvel identifiant")))
    , _motDePasse(new OrvantisPasswordField(QStringLiteral("Mot de passe (confirmation)"),
                                            OrvantisPasswordField::ActionClavier::termine,
                                            [this](const QString &) { _lancer(); }))
    , _texteErreur(new ErreurTexte)
    , _bouton(new BoutonOccupe(QStringLiteral("Enregistrer")))
{
    setObjectName(QStringLiteral("changerIdentifiant"));
    auto *page = new PageTitree(QStringLiteral("Changer mon identifiant"), this);
    auto *contenu = page->contenu();
    contenu->addWidget(texteSimple(
        QStringLiteral("explication"), Role::secondaire,
        QStringLiteral("Votre identifiant sert à vous connecter (vous pouvez aussi utiliser votre e-mail).")));
    _identifiant->setObjectName(QStringLiteral("identifiant"));
    _identifiant->champ()->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    // Enter in the first field only moves on; the request starts from the password field or the
    // button.
    connect(_identifiant->champ(), &QLineEdit::returnPressed, this, [this] { _motDePasse->setFocus(); });
    contenu->addWidget(_identifiant);
    _motDePasse->setObjectName(QStringLiteral("motDePasse"));
    contenu->addWidget(_motDePasse);
    contenu->addWidget(_texteErreur);
    _bouton->setObjectName(QStringLiteral("enregistrer"));
    connect(_bouton, &QPushButton::clicked, this, [this] { _lancer(); });
    contenu->addWidget(_bouton);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    setFocusProxy(_identifiant);
    _reconstruire();
}

void ChangerIdentifiantPage::_reconstruire()
{
    _texteErreur->definir(_etat.erreur);
    _bouton->definirOccupe(_etat.occupe);
}

void ChangerIdentifiantPage::_lancer()
{
    if (!_etat.occupe)
        lancerAction(this, [this] { return _enregistrer(); });
}

QCoro::Task<> ChangerIdentifiantPage::_enregistrer()
{
    // Spaces around the identifier are dropped before the check, so " jean " is sent as "jean";
    // the password is left as typed.
    const QString identifiant = _identifiant->texte().trimmed();
    const QString motDePasse = _motDePasse->texte();
    // Named values: GCC 12 mis-builds lambdas written inside co_await.
    const std::function<void()> reconstruire = [this] { _reconstruire(); };
    if (!controlerFormulaire(
            this, _etat, reconstruire,
            {{_identifiant, !identifiantValide(identifiant),
              QStringLiteral("Identifiant : 3 à 60 caractères (lettres, chiffres, . _ - @), sans espace.")},
             {_motDePasse->champTexte(), motDePasse.isEmpty(), QStringLiteral("Saisissez votre mot de passe pour confirmer.")}}))
        co_return;
    const QPointer<QWidget> moi(this);
    SessionController &session = _session;
    // session is captured by reference because [=] would copy the controller it refers to; the two
    // texts are copies, so later edits of the fields do not change the request.
    const std::function<QCoro::Task<>()> requete = [=, this, &session]() -> QCoro::Task<> {
        co_await CompteEnLigne(session).changerIdentifiant(identifiant, motDePasse);
        // The page may have been closed during the wait; the message and the closing are then left
        // out although the change was made.
        if (estAffichee(moi)) {
            afficherSnack(this, QStringLiteral("Identifiant modifié : ") + identifiant);
            fermerPage(this);
        }
    };
    co_await envoyerFormulaire(moi, _etat, reconstruire, requete);
}
