/*
 * Shows a signed-out user either the address form or the sign-in page, depending on whether the
 * session knows a server. Each change signalled by the session runs _reconstruire, which swaps the
 * two when that answer differs from what is displayed. Saving an address relies on this: the form
 * does not open the sign-in page itself, it only hands the address to the session and shows the
 * error returned.
 */
#include "ui/session/bienvenue_page.h"

#include "socle/widgets/champ_texte.h"
#include "ui/session/colonne_session.h"
#include "ui/session/connexion_page.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

BienvenuePage::BienvenuePage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
{
    setObjectName(QStringLiteral("bienvenue"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    connect(&_session, &SessionController::change, this, [this] { _reconstruire(); });
    _reconstruire();
}

void BienvenuePage::_reconstruire()
{
    const bool connexion = _session.serveurConfigure();
    // The session signals other changes too; rebuilding on each would wipe what the user is
    // typing.
    if (_affichee && connexion == _connexionAffichee)
        return;
    // The address may be stored from the form's own button: the form goes later.
    if (_affichee)
        retirer(_affichee);
    // Cleared before _formulaire runs, which sets it again; on the sign-in page there is no
    // address field to point to.
    _adresse = nullptr;
    _connexionAffichee = connexion;
    _affichee = connexion ? new ConnexionPage(_session) : _formulaire();
    layout()->addWidget(_affichee);
}

QWidget *BienvenuePage::_formulaire()
{
    auto *colonne =
        new ColonneSession(QStringLiteral("Orvantis"), QStringLiteral("Caisse et gestion, même sans Internet"));
    auto *contenu = colonne->contenu();

    _adresse = new ChampTexte(QStringLiteral("Adresse du serveur"));
    _adresse->setObjectName(QStringLiteral("adresseServeur"));
    _adresse->champ()->setPlaceholderText(QStringLiteral("https://api.ma-boutique.com"));
    // Keeps an on-screen keyboard from capitalising or completing an address.
    _adresse->champ()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoPredictiveText
                                           | Qt::ImhNoAutoUppercase);
    connect(_adresse->champ(), &QLineEdit::returnPressed, this, [this] { _enregistrerUrl(); });
    contenu->addWidget(_adresse);

    auto *enregistrer = new QPushButton(QStringLiteral("Enregistrer l'adresse"));
    enregistrer->setObjectName(QStringLiteral("enregistrerAdresse"));
    donnerRole(enregistrer, Role::primaire);
    connect(enregistrer, &QPushButton::clicked, this, [this] { _enregistrerUrl(); });
    contenu->addWidget(enregistrer);
    return colonne;
}

void BienvenuePage::_enregistrerUrl()
{
    // Kept in a local because configurerServeur may run _reconstruire before it returns, which
    // sets _adresse to null. The old field still exists at that point, as the form is removed
    // later, so the result can be given to it.
    ChampTexte *adresse = _adresse;
    // An accepted address notifies at once, and the sign-in page takes the form's place.
    adresse->definirErreur(_session.configurerServeur(adresse->texte()));
}
