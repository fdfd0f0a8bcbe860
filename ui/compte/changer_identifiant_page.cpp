#include "changer_identifiant_page.h"

#include "action_page.h"
#include "bouton_occupe.h"
#include "champ_texte.h"
#include "erreur_texte.h"
#include "fermer_page.h"
#include "message_utilisateur.h"
#include "navigateur.h"
#include "orvantis_password_field.h"
#include "orvantis_theme.h"
#include "page_titree.h"
#include "session_controller.h"
#include "snack.h"
#include "texte_simple.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

bool identifiantValide(const QString &identifiant)
{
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
        QStringLiteral("Votre identifiant sert a vous connecter (vous pouvez aussi utiliser votre e-mail).")));
    _identifiant->setObjectName(QStringLiteral("identifiant"));
    _identifiant->champ()->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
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
    _texteErreur->definir(_erreur);
    _bouton->definirOccupe(_occupe);
}

void ChangerIdentifiantPage::_lancer()
{
    if (!_occupe)
        lancerAction(this, [this] { return _enregistrer(); });
}

QCoro::Task<> ChangerIdentifiantPage::_enregistrer()
{
    const QString identifiant = _identifiant->texte().trimmed();
    const QString motDePasse = _motDePasse->texte();
    if (!identifiantValide(identifiant)) {
        _erreur = QStringLiteral("Identifiant : 3 a 60 caracteres (lettres, chiffres, . _ - @), sans espace.");
        _reconstruire();
        co_return;
    }
    if (motDePasse.isEmpty()) {
        _erreur = QStringLiteral("Saisissez votre mot de passe pour confirmer.");
        _reconstruire();
        co_return;
    }
    const QPointer<QWidget> moi(this);
    SessionController &session = _session;
    _occupe = true;
    _erreur.reset();
    _reconstruire();
    try {
        const auto api = co_await session.apiConnectee();
        co_await api->changerIdentifiant(identifiant, motDePasse);
        if (estAffichee(moi)) {
            afficherSnack(this, QStringLiteral("Identifiant modifie : ") + identifiant);
            fermerPage(this);
        }
    } catch (const std::exception &erreur) {
        if (estAffichee(moi))
            _erreur = messageUtilisateur(erreur);
    }
    if (estAffichee(moi)) {
        _occupe = false;
        _reconstruire();
    }
}
