/*
 * Tests a server address and, when asked to, stores it through the session. Both buttons call
 * _lancer, which marks the dialog busy, clears the old outcome and waits for testerServeur. Tester
 * stops at showing the result; Enregistrer goes on to configurerServeur when the test succeeded,
 * and closes the dialog if that is not refused. The outcome is only put in _resultat or _erreur:
 * the guard made by _liberer then frees the dialog and calls _reconstruire to show it.
 */
#include "ui/compte/dialogue_serveur.h"

#include "socle/widgets/action_page.h"
#include "socle/widgets/champ_texte.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "socle/widgets/texte_simple.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

DialogueServeur::DialogueServeur(SessionController &session, QWidget *parent)
    : QDialog(parent)
    , _session(session)
    , _adresse(new ChampTexte(QStringLiteral("https://...")))
    , _progression(new QProgressBar)
    , _texteResultat(texteSimple(QStringLiteral("resultat"), Role::succes))
    , _texteErreur(texteSimple(QStringLiteral("erreur"), Role::erreur))
    , _boutonTester(new QPushButton(QStringLiteral("Tester")))
    , _boutonEnregistrer(new QPushButton(QStringLiteral("Enregistrer")))
{
    setObjectName(QStringLiteral("dialogueServeur"));
    setWindowTitle(QStringLiteral("Adresse du serveur"));
    setModal(true);
    setMinimumWidth(420);

    auto *titre = new QLabel(QStringLiteral("Adresse du serveur"));
    titre->setObjectName(QStringLiteral("titreDialogue"));
    _adresse->setObjectName(QStringLiteral("adresse"));
    _adresse->champ()->setText(session.urlServeur().value_or(QString()));
    _adresse->champ()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase
                                           | Qt::ImhNoPredictiveText);
    // An outcome belongs to the address it was obtained for, so an edit removes it.
    connect(_adresse->champ(), &QLineEdit::textChanged, this, [this] {
        _resultat.reset();
        _erreur.reset();
        _reconstruire();
    });
    _progression->setObjectName(QStringLiteral("progression"));
    // A range of 0 to 0 makes Qt show a moving bar with no percentage, as the length of a test is
    // unknown.
    _progression->setRange(0, 0);
    _progression->setTextVisible(false);
    _progression->setFixedHeight(4);

    auto *annuler = new QPushButton(QStringLiteral("Annuler"));
    annuler->setObjectName(QStringLiteral("annuler"));
    donnerRole(annuler, Role::texte);
    _boutonTester->setObjectName(QStringLiteral("tester"));
    donnerRole(_boutonTester, Role::contour);
    _boutonEnregistrer->setObjectName(QStringLiteral("enregistrer"));
    donnerRole(_boutonEnregistrer, Role::primaire);
    for (auto *bouton : {annuler, _boutonTester, _boutonEnregistrer})
        bouton->setAutoDefault(false);
    connect(annuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(_boutonTester, &QPushButton::clicked, this, [this] { _lancer(false); });
    connect(_boutonEnregistrer, &QPushButton::clicked, this, [this] { _lancer(true); });

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(annuler);
    boutons->addWidget(_boutonTester);
    boutons->addWidget(_boutonEnregistrer);
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(24, 22, 24, 18);
    disposition->setSpacing(12);
    disposition->addWidget(titre);
    disposition->addWidget(_adresse);
    disposition->addWidget(_progression);
    disposition->addWidget(_texteResultat);
    disposition->addWidget(_texteErreur);
    disposition->addLayout(boutons);
    _reconstruire();
}

void DialogueServeur::_lancer(bool enregistrer)
{
    // Set before the task starts, so both buttons are already disabled while the test waits and
    // cannot start a second one.
    _occupe = true;
    _resultat.reset();
    _erreur.reset();
    _reconstruire();
    lancerAction(this, [this, enregistrer, soi = QPointer<QWidget>(this)]() -> QCoro::Task<> {
        // Declared first, so it is destroyed last: its _reconstruire sees the _resultat or _erreur
        // set below.
        const auto libre = _liberer(soi);
        // Read once: the address stored is the one tested, even if the field is edited during the
        // wait.
        const QString adresse = _adresse->texte();
        const ResultatTestServeur resultat = co_await _session.testerServeur(adresse);
        if (!estAffichee(soi))
            co_return;
        // A failed test ends here for both buttons, so nothing is stored; a successful one ends
        // here only for Tester.
        if (!enregistrer || !resultat.reussi) {
            _resultat = resultat;
            co_return;
        }
        if (const auto refus = _session.configurerServeur(adresse))
            _erreur = refus;
        else
            accept();
    });
}

QScopeGuard<std::function<void()>> DialogueServeur::_liberer(QPointer<QWidget> soi)
{
    // However the flow ends, failures included, a dialog still open is not left busy.
    return qScopeGuard(std::function<void()>([this, soi] {
        // The guard may run after the dialog is gone, so soi is checked before this is used.
        if (!estAffichee(soi))
            return;
        _occupe = false;
        _reconstruire();
    }));
}

void DialogueServeur::_reconstruire()
{
    _progression->setVisible(_occupe);
    _texteResultat->setVisible(_resultat.has_value());
    if (_resultat) {
        _texteResultat->setText(_resultat->message);
        // The same label serves both outcomes, so its role is set again each time.
        donnerRole(_texteResultat, _resultat->reussi ? Role::succes : Role::erreur);
    }
    _texteErreur->setVisible(_erreur.has_value());
    _texteErreur->setText(_erreur.value_or(QString()));
    _boutonTester->setEnabled(!_occupe);
    _boutonEnregistrer->setEnabled(!_occupe);
}
