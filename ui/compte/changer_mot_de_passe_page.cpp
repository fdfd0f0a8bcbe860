/*
 * Asks for the current password and for the new one twice, then sends the change to the server.
 * Enter in the last field and the button both lead to _lancer, and _enregistrer does the work:
 * controls first, request after. Both steps report through _etat, whose error and busy flag
 * _reconstruire copies into the widgets. A refused control marks its own field, whereas an error
 * of the request goes to _texteErreur and the page stays open.
 */
#include "ui/compte/changer_mot_de_passe_page.h"

#include "socle/widgets/action_page.h"
#include "socle/widgets/bouton_occupe.h"
#include "ui/compte/envoi_formulaire.h"
#include "ui/compte/controle_mot_de_passe.h"
#include "ui/commun/erreur_texte.h"
#include "ui/commun/fermer_page.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/orvantis_password_field.h"
#include "socle/widgets/page_titree.h"
#include "session/compte_en_ligne.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"

#include <QPointer>
#include <QVBoxLayout>

ChangerMotDePassePage::ChangerMotDePassePage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _actuel(new OrvantisPasswordField(QStringLiteral("Mot de passe actuel"),
                                        OrvantisPasswordField::ActionClavier::suivant))
    , _nouveau(new OrvantisPasswordField(QStringLiteral("Nouveau mot de passe (8 caractères minimum)"),
                                         OrvantisPasswordField::ActionClavier::suivant))
    , _confirmation(new OrvantisPasswordField(QStringLiteral("Confirmer le nouveau mot de passe"),
                                              OrvantisPasswordField::ActionClavier::termine,
                                              [this](const QString &) { _lancer(); }))
    , _texteErreur(new ErreurTexte)
    , _bouton(new BoutonOccupe(QStringLiteral("Enregistrer")))
{
    setObjectName(QStringLiteral("changerMotDePasse"));
    auto *page = new PageTitree(QStringLiteral("Changer mon mot de passe"), this);
    auto *contenu = page->contenu();
    _actuel->setObjectName(QStringLiteral("actuel"));
    _nouveau->setObjectName(QStringLiteral("nouveau"));
    _confirmation->setObjectName(QStringLiteral("confirmation"));
    contenu->addWidget(_actuel);
    contenu->addWidget(_nouveau);
    contenu->addWidget(_confirmation);
    contenu->addWidget(_texteErreur);
    _bouton->setObjectName(QStringLiteral("enregistrer"));
    connect(_bouton, &QPushButton::clicked, this, [this] { _lancer(); });
    contenu->addWidget(_bouton);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);
    setFocusProxy(_actuel);
    _reconstruire();
}

void ChangerMotDePassePage::_reconstruire()
{
    _texteErreur->definir(_etat.erreur);
    _bouton->definirOccupe(_etat.occupe);
}

void ChangerMotDePassePage::_lancer()
{
    // The Enter key does not pass through the button, so the button's busy display alone could not
    // stop a second request.
    if (!_etat.occupe)
        lancerAction(this, [this] { return _enregistrer(); });
}

QCoro::Task<> ChangerMotDePassePage::_enregistrer()
{
    const QString actuel = _actuel->texte();
    const QString nouveau = _nouveau->texte();
    const std::optional<RefusMotDePasse> refus = controlerNouveauMotDePasse(nouveau, _confirmation->texte());
    // Picks the field that shows the refusal: "abc" is too short and marks _nouveau, "abcdefgh"
    // confirmed as "abcdefgi" marks _confirmation. With no refusal it falls on _confirmation,
    // whose control below is then false.
    const OrvantisPasswordField *refuse =
        refus && refus->champ == RefusMotDePasse::Champ::nouveau ? _nouveau : _confirmation;
    // Named values: GCC 12 mis-builds lambdas written inside co_await.
    const std::function<void()> reconstruire = [this] { _reconstruire(); };
    // The current password is only checked here for being present. The message is read from refus
    // only when there is one, as an empty optional must not be dereferenced.
    if (!controlerFormulaire(this, _etat, reconstruire,
                             {{_actuel->champTexte(), actuel.isEmpty(), QStringLiteral("Saisissez votre mot de passe actuel.")},
                              {refuse->champTexte(), refus.has_value(), refus ? refus->message : QString()}}))
        co_return;
    const QPointer<QWidget> moi(this);
    SessionController &session = _session;
    // Works on the copies taken above, so the password sent is the one that was checked, whatever
    // is typed meanwhile.
    const std::function<QCoro::Task<>()> requete = [=, this, &session]() -> QCoro::Task<> {
        co_await CompteEnLigne(session).changerMotDePasse(actuel, nouveau);
        // Reached only if the change did not throw; otherwise envoyerFormulaire catches the
        // exception.
        if (estAffichee(moi)) {
            afficherSnack(this, QStringLiteral("Mot de passe modifié."));
            fermerPage(this);
        }
    };
    co_await envoyerFormulaire(moi, _etat, reconstruire, requete);
}
