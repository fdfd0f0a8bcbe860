/*
 * Shows the server address in use, tests an address and moves the device to another server.
 * _tester() and _changer() start coroutines that leave their outcome in _resultat or _erreur, and
 * _reconstruire() derives the state of the widgets from these fields, _occupe and the session.
 * Each flow marks the page busy and then holds the guard from _liberer(), whose end clears the
 * flag and redraws. A change of server first goes through one or two confirmations.
 */
#include "ui/compte/serveur_page.h"

#include "domain/format_fr.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/confirmer.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/widgets/navigateur.h"
#include "socle/widgets/navigation_globale.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The button has no parent yet; it gets one from the layout that receives it.
QPushButton *bouton(const QString &libelle, const QString &nom, Role role)
{
    auto *resultat = new QPushButton(libelle);
    resultat->setObjectName(nom);
    donnerRole(resultat, role);
    return resultat;
}

} // namespace

ServeurPage::ServeurPage(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _icone(new QLabel)
    , _adresse(texteSimple(QStringLiteral("adresse"), Role::marque))
    , _sousTitre(texteSimple(QStringLiteral("sousTitre"), Role::secondaire))
    , _testerConnexion(bouton(QStringLiteral("Tester la connexion"), QStringLiteral("testerConnexion"), Role::contour))
    , _changement(new QWidget)
    , _nouvelleAdresse(new ChampTexte(QStringLiteral("Nouvelle adresse (https://...)")))
    , _testerNouvelle(bouton(QStringLiteral("Tester"), QStringLiteral("tester"), Role::contour))
    , _enregistrer(bouton(QStringLiteral("Enregistrer"), QStringLiteral("enregistrer"), Role::primaire))
    , _progression(new IndicateurProgression(IndicateurProgression::Taille::grand))
    , _ligneResultat(new QWidget)
    , _iconeResultat(new QLabel)
    , _texteResultat(texteSimple(QStringLiteral("resultat"), Role::succes))
    , _texteErreur(texteSimple(QStringLiteral("erreur"), Role::erreur))
{
    setObjectName(QStringLiteral("serveur"));
    auto *page = new PageTitree(QStringLiteral("Serveur"), this);
    auto *contenu = page->contenu();

    auto *carte = new QFrame;
    carte->setObjectName(QStringLiteral("carte"));
    donnerRole(carte, Role::carte);
    _icone->setObjectName(QStringLiteral("icone"));
    auto *textesCarte = new QVBoxLayout;
    textesCarte->addWidget(_adresse);
    textesCarte->addWidget(_sousTitre);
    auto *ligneCarte = new QHBoxLayout(carte);
    ligneCarte->setContentsMargins(16, 14, 16, 14);
    ligneCarte->setSpacing(14);
    ligneCarte->addWidget(_icone, 0, Qt::AlignTop);
    ligneCarte->addLayout(textesCarte, 1);
    contenu->addWidget(carte);

    _testerConnexion->setIcon(icones::icone(icones::Forme::reseau, QColor(couleurs::marine)));
    // The address is read at the click, not kept from construction, so the test uses the current
    // one.
    connect(_testerConnexion, &QPushButton::clicked, this, [this] {
        if (_session.urlServeur())
            _tester(*_session.urlServeur());
    });
    contenu->addWidget(_testerConnexion);

    // The whole section sits in one widget, so a single setVisible() hides it when the application
    // fixes the address. The connection test stays outside and remains available.
    auto *changement = new QVBoxLayout(_changement);
    changement->setContentsMargins(0, 12, 0, 0);
    changement->setSpacing(12);
    changement->addWidget(
        texteSimple(QStringLiteral("titreChangement"), Role::titre, QStringLiteral("Changer l'adresse")));
    changement->addWidget(texteSimple(QStringLiteral("note"), Role::petit,
                                      QStringLiteral("Réservé à l'administrateur. Utilisez une adresse https:// ; "
                                                     "http n'est accepté que sur un réseau local de test.")));
    _nouvelleAdresse->setObjectName(QStringLiteral("nouvelleAdresse"));
    _nouvelleAdresse->champ()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase
                                                   | Qt::ImhNoPredictiveText);
    // A result or error belongs to the text that was in the field before, so any edit clears both.
    // _reconstruire() reads this field but does not write to it, so it cannot set off this signal
    // again.
    connect(_nouvelleAdresse->champ(), &QLineEdit::textChanged, this, [this] {
        _resultat.reset();
        _erreur.reset();
        _reconstruire();
    });
    changement->addWidget(_nouvelleAdresse);
    connect(_testerNouvelle, &QPushButton::clicked, this, [this] { _tester(_nouvelleAdresse->texte()); });
    connect(_enregistrer, &QPushButton::clicked, this, &ServeurPage::_changer);
    // This layout has no widget of its own: the two buttons get their parent when addLayout()
    // joins it to the layout of _changement.
    auto *boutons = new QHBoxLayout;
    boutons->addWidget(_testerNouvelle, 1);
    boutons->addWidget(_enregistrer, 1);
    changement->addLayout(boutons);
    contenu->addWidget(_changement);

    contenu->addWidget(_progression, 0, Qt::AlignHCenter);
    _iconeResultat->setObjectName(QStringLiteral("iconeResultat"));
    auto *resultat = new QHBoxLayout(_ligneResultat);
    resultat->setContentsMargins(0, 0, 0, 0);
    resultat->addWidget(_iconeResultat, 0, Qt::AlignTop);
    resultat->addWidget(_texteResultat, 1);
    contenu->addWidget(_ligneResultat);
    contenu->addWidget(_texteErreur);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(page);

    connect(&_session, &SessionController::change, this, &ServeurPage::_reconstruire);
    // Comes last because _reconstruire() touches widgets from every section.
    _reconstruire();
}

void ServeurPage::_tester(const QString &adresse)
{
    _occupe = true;
    _resultat.reset();
    _erreur.reset();
    _reconstruire();
    // The coroutine can outlive this call, so it keeps its own copy of adresse, and soi turns null
    // if the page is destroyed meanwhile.
    lancerAction(this, [this, adresse, soi = QPointer<QWidget>(this)]() -> QCoro::Task<> {
        // The guard needs a name: an unnamed one would run at the end of this statement. It runs
        // when the coroutine ends, after _resultat is set, so its redraw shows the result. If the
        // test throws, _resultat stays empty and the guard still runs.
        const auto libre = _liberer(soi);
        const ResultatTestServeur resultat = co_await _session.testerServeur(adresse);
        if (estAffichee(soi))
            _resultat = resultat;
    });
}

void ServeurPage::_changer()
{
    // A field holding only spaces becomes empty here and stops with a message before any dialog
    // opens.
    const QString adresse = _nouvelleAdresse->texte().trimmed();
    if (adresse.isEmpty()) {
        _erreur = QStringLiteral("Saisissez la nouvelle adresse du serveur.");
        _reconstruire();
        return;
    }
    lancerAction(this, [this, adresse, soi = QPointer<QWidget>(this)]() -> QCoro::Task<> {
        SessionController &session = _session;
        // With 0 waiting operations the first dialog is skipped and abandonner is false. From 1
        // upwards the user must accept their loss, and abandonner then carries that consent to
        // changerServeur().
        const int enAttente = session.operationsNonEnvoyees();
        const bool abandonner = enAttente >= 1;
        if (abandonner) {
            const QString titre = FormatFr::nombre(enAttente, QStringLiteral("opération non envoyée"),
                                                QStringLiteral("opérations non envoyées"));
            const bool accepte = co_await confirmer(
                this, titre,
                QStringLiteral("Elles n'ont pas encore été envoyées au serveur actuel. Si vous changez de serveur "
                               "maintenant, elles seront ABANDONNÉES (jamais envoyées). Annulez pour synchroniser "
                               "d'abord (menu Synchronisation)."));
            if (!accepte || !estAffichee(soi))
                co_return;
        }
        const bool confirme = co_await confirmer(
            this, QStringLiteral("Changer de serveur ?"),
            QStringLiteral("Vous serez déconnecté et devrez vous reconnecter sur le nouveau serveur. Si votre compte "
                           "y appartient à une autre société, cet appareil devra être réinitialisé (ses données "
                           "locales seront effacées)."));
        if (!confirme || !estAffichee(soi))
            co_return;

        // The page turns busy only after the last confirmation, so cancelling either dialog leaves
        // its state untouched. The guard is created after that point for the same reason.
        _occupe = true;
        _erreur.reset();
        _reconstruire();
        const auto libre = _liberer(soi);
        const std::optional<QString> refus = co_await session.changerServeur(adresse, abandonner);
        if (!estAffichee(soi))
            co_return;
        // An empty optional means that the change went through; otherwise it holds the text to
        // show. No redraw is needed here, since the guard does it on leaving.
        if (refus)
            _erreur = refus;
        else
            // Signed out: the first route is now the welcome page.
            NavigationGlobale::fermerAuDessusDuPremier();
    });
}

// A lambda's type cannot be named in the header, hence the std::function inside the guard. soi is
// captured by value because the guard outlives this call.
QScopeGuard<std::function<void()>> ServeurPage::_liberer(QPointer<QWidget> soi)
{
    // However the flow ends, failures included, a page still shown is not left busy.
    return qScopeGuard(std::function<void()>([this, soi] {
        // Must come before any member is used, since the page may already be destroyed.
        if (!estAffichee(soi))
            return;
        _occupe = false;
        _reconstruire();
    }));
}

// Call this after any change to _occupe, _resultat or _erreur, as the widgets do not follow the
// fields by themselves.
void ServeurPage::_reconstruire()
{
    const bool fixee = _session.config().adresseFixee();
    const auto &adresse = _session.urlServeur();
    const bool connue = _session.serveurConfigure();

    _icone->setPixmap(
        icones::dessin(fixee ? icones::Forme::cadenas : icones::Forme::serveur, 32, QColor(couleurs::marine)));
    // adresse is dereferenced only when connue is true, so serveurConfigure() must never be true
    // without an address.
    _adresse->setText(connue ? *adresse : QStringLiteral("Aucune adresse"));
    _sousTitre->setText(fixee ? QStringLiteral("Adresse définie par l'application (non modifiable)")
                              : QStringLiteral("Adresse actuellement utilisée"));
    _testerConnexion->setEnabled(!_occupe && connue);

    _changement->setVisible(!fixee);
    // With an address configured, no flow running and a blank field, only the connection test is
    // enabled. Typing a character other than a space enables the other two buttons, and a running
    // flow disables all three.
    const bool saisie = !_nouvelleAdresse->texte().trimmed().isEmpty();
    _testerNouvelle->setEnabled(!_occupe && saisie);
    _enregistrer->setEnabled(!_occupe && saisie);

    _progression->setVisible(_occupe);
    _ligneResultat->setVisible(_resultat.has_value());
    if (_resultat) {
        const bool reussi = _resultat->reussi;
        _iconeResultat->setPixmap(icones::dessin(reussi ? icones::Forme::succes : icones::Forme::erreur, 20,
                                                 QColor(reussi ? couleurs::vert : couleurs::rouge)));
        _texteResultat->setText(_resultat->message);
        // The same label serves success and failure, so its role is set again with each result.
        donnerRole(_texteResultat, reussi ? Role::succes : Role::erreur);
    }
    _texteErreur->setVisible(_erreur.has_value());
    _texteErreur->setText(_erreur.value_or(QString()));
}
