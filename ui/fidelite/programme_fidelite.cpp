/*
 * Lets the user set how sales earn points, in a form built only after the tab is first shown. The
 * first showEvent queues _charger, which reads the settings, builds the form and hides the waiting
 * indicator. Clicks change _actif and _mode, and _redessiner brings the controls in line with
 * them; the two text fields hold their own values until _enregistrer collects everything for the
 * service.
 */
#include "ui/fidelite/programme_fidelite.h"

#include "domain/format_fr.h"
#include "ui/fidelite/affichage_palier.h"
#include "socle/widgets/champ_texte.h"
#include "ui/commun/interrupteur.h"
#include "ui/commun/ligne_compte.h"
#include "ui/fidelite/fidelite_de.h"
#include "fidelite/fidelite_service.h"
#include "gestion/gestion_exception.h"
#include "ui/commun/executer.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/theme/orvantis_theme.h"
#include "ui/commun/avec_monnaie.h"
#include "socle/widgets/texte_simple.h"
#include "ui/commun/segments.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

// Must match the value given to the fixed segment in _segments, as _mode is compared with it.
constexpr QLatin1String modeFixe("fixe");

} // namespace

// Builds only the waiting indicator. The stretch under it keeps the content at the top, and the
// form later goes in above both.
ProgrammeFidelite::ProgrammeFidelite(SessionController &session, bool peutModifier, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _peutModifier(peutModifier)
    , _disposition(new QVBoxLayout(this))
    , _attente(new QWidget)
{
    setObjectName(QStringLiteral("programme"));
    _disposition->setContentsMargins(16, 16, 16, 16);
    _disposition->setSpacing(14);
    _attente->setObjectName(QStringLiteral("chargement"));
    auto *centre = new QVBoxLayout(_attente);
    centre->addSpacing(48);
    centre->addWidget(new IndicateurProgression(IndicateurProgression::Taille::grand), 0, Qt::AlignHCenter);
    _disposition->addWidget(_attente);
    _disposition->addStretch(1);
}

void ProgrammeFidelite::showEvent(QShowEvent *evenement)
{
    QWidget::showEvent(evenement);
    // exchange returns the former value: false at the first show, which goes on to load, then true
    // at each later one, which stops here. What was typed thus survives a change of tab.
    if (std::exchange(_montree, true))
        return;
    // Queued so that the show can finish before the loading starts. With this as context, the call
    // is dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, [this] { _charger(); });
}

// Without stored settings, the form starts with the programme off, the fixed mode, 1 point per
// sale and an empty amount.
void ProgrammeFidelite::_charger()
{
    // Read before the form is built: the amount's label and its text both depend on the currency.
    _monnaie = monnaieSession(_session);
    QString points = QStringLiteral("1");
    QString montant;
    if (const auto reglages = fideliteDe(_session).parametres()) {
        _actif = reglages->actif();
        _mode = reglages->modeGain();
        points = QString::number(reglages->pointsFixeParVente());
        // A stored amount of 0 is shown as an empty field, the same form in which _enregistrer
        // reads the absence of an amount.
        if (reglages->montantParPointMineur() != 0)
            montant = affichage_palier::montantSaisi(_monnaie, reglages->montantParPointMineur());
    }
    _attente->hide();
    QWidget *formulaire = _construireFormulaire(points, montant);
    _disposition->insertWidget(0, formulaire);
    // Comes after the form is built, since it uses the switch, the segments and the fields created
    // there.
    _redessiner();
    // At once, not at the layout's queued show: what was just read can be seen.
    formulaire->show();
}

// Creates the controls and keeps pointers to those that _redessiner and _enregistrer use. It
// leaves the checked states and the visible field to _redessiner.
QWidget *ProgrammeFidelite::_construireFormulaire(const QString &points, const QString &montant)
{
    auto *formulaire = new QWidget;
    formulaire->setObjectName(QStringLiteral("formulaire"));
    auto *colonne = new QVBoxLayout(formulaire);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(14);

    auto *ligne = new LigneCompte(QPixmap(), QStringLiteral("Programme de fidélité actif"),
                                  QStringLiteral("Les clients gagnent des points à chaque vente."));
    ligne->setObjectName(QStringLiteral("ligneActif"));
    ligne->icone()->hide();
    _bascule = new Interrupteur;
    _bascule->setObjectName(QStringLiteral("actif"));
    ligne->ajouterFin(_bascule);
    // Qt disables a widget's children along with it, so the switch in the row follows.
    ligne->setEnabled(_peutModifier);
    // Shared by the row and its switch. The state lives in _actif, and the switch is then set from
    // it, whichever of the two was clicked.
    const auto basculer = [this] {
        _actif = !_actif;
        _redessiner();
    };
    connect(_bascule, &Interrupteur::clicked, this, basculer);
    connect(ligne, &LigneCompte::clicked, this, basculer);
    colonne->addWidget(ligne);
    colonne->addWidget(_segments());

    _points = new ChampTexte(QStringLiteral("Points par vente"));
    _points->setObjectName(QStringLiteral("points"));
    _points->champ()->setInputMethodHints(Qt::ImhDigitsOnly);
    _points->champ()->setText(points);
    _montant = new ChampTexte(QStringLiteral("Montant pour gagner 1 point (") + _monnaie.symbole() + QLatin1Char(')'));
    _montant->setObjectName(QStringLiteral("montant"));
    _montant->champ()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _montant->champ()->setText(montant);
    // arg replaces both occurrences of %1, so one formatted number serves twice.
    _aide = texteSimple(QStringLiteral("aide"), Role::secondaire,
                        QStringLiteral("Ex. %1 : 1 point par tranche de %1 achetée").arg(FormatFr::entier(1000)));
    // The list's type is spelled out because the pointers are of different classes, from which
    // none could be deduced.
    for (QWidget *champ : std::initializer_list<QWidget *>{_points, _montant, _aide}) {
        champ->setEnabled(_peutModifier);
        colonne->addWidget(champ);
    }

    // Without the right to modify, the button is not created at all, so no control leads to
    // _enregistrer.
    if (_peutModifier) {
        auto *enregistrer = new QPushButton(QStringLiteral("Enregistrer"));
        enregistrer->setObjectName(QStringLiteral("enregistrer"));
        enregistrer->setCursor(Qt::PointingHandCursor);
        enregistrer->setAutoDefault(false);
        donnerRole(enregistrer, Role::primaire);
        connect(enregistrer, &QPushButton::clicked, this, &ProgrammeFidelite::_enregistrer);
        colonne->addWidget(enregistrer);
    }
    return formulaire;
}

QWidget *ProgrammeFidelite::_segments()
{
    auto *boite = new QWidget;
    boite->setObjectName(QStringLiteral("mode"));
    boite->setStyleSheet(feuilleSegments());
    boite->setEnabled(_peutModifier);
    auto *rangee = new QHBoxLayout(boite);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->setSpacing(0);
    // The second item of each pair is the value stored in _mode and sent to the service; it also
    // names the button.
    const std::pair<const char *, QString> modes[] = {{"Points fixes", QStringLiteral("fixe")},
                                                      {"Proportionnel", QStringLiteral("proportionnel")}};
    for (const auto &[texte, valeur] : modes) {
        auto *bouton = new QPushButton(QString::fromUtf8(texte));
        bouton->setObjectName(valeur);
        bouton->setCheckable(true);
        bouton->setAutoDefault(false);
        bouton->setCursor(Qt::PointingHandCursor);
        rangee->addWidget(bouton, 1);
        // The value is captured by copy, as modes ends with this method. A click on the segment
        // already chosen would uncheck it, these buttons not being exclusive; _redessiner checks
        // it again.
        connect(bouton, &QPushButton::clicked, this, [this, valeur] {
            _mode = valeur;
            _redessiner();
        });
        _choixMode.emplace_back(bouton, valeur);
    }
    return boite;
}

// Any mode other than the fixed one shows the amount and its hint. A value matching neither
// segment would leave both unchecked.
void ProgrammeFidelite::_redessiner()
{
    _bascule->setChecked(_actif);
    for (const auto &[bouton, valeur] : _choixMode)
        bouton->setChecked(_mode == valeur);
    const bool fixe = _mode == modeFixe;
    _points->setVisible(fixe);
    _montant->setVisible(!fixe);
    _aide->setVisible(!fixe);
}

// Needs the form that _charger builds. Both fields are sent whatever the mode: in the fixed mode,
// an amount typed earlier in the hidden field still goes along. An empty amount is sent as no
// value, other text as the currency parses it.
void ProgrammeFidelite::_enregistrer()
{
    const QString montant = _montant->texte().trimmed();
    const ParametresFideliteSaisie saisie{
        .actif = _actif,
        .modeGain = _mode,
        .pointsFixeParVente = affichage_palier::entierSaisi(_points->texte()),
        .montantParPointMineur = montant.isEmpty() ? std::nullopt : _monnaie.analyser(montant),
    };
    // Clears the errors of the previous attempt, including one on the field that the current mode
    // hides.
    for (ChampTexte *champ : {_points, _montant})
        champ->definirErreur(std::nullopt);
    ChampTexte *champ = _mode == modeFixe ? _points : _montant;
    executer(this, _session, [&] {
        try {
            fideliteDe(_session).definirParametres(saisie);
        } catch (const GestionException &refus) {
            // The one field the mode shows holds what was refused.
            if (refus.code() == QLatin1String("payload_invalide"))
                champ->refuser(refus.message());
            // Thrown again so that executer shows the failure and does not announce a success.
            throw;
        }
    }, QStringLiteral("Programme enregistré"));
}
