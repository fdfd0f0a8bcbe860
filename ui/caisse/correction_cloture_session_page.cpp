/*
 * Lets the cash declared when a till session was closed be corrected by a request, and shows every
 * step of that history. _recharger() reads the currency and the history, then _construire() builds
 * a whole new body from them: a form when no request is under way, otherwise that request with its
 * change and cancel buttons. The buttons go through _agir(), which calls the till service and
 * reloads on success. The two inputs belong to the page and move from one body to the next, so
 * they must leave the old body before it is replaced.
 */
#include "ui/caisse/correction_cloture_session_page.h"

#include "domain/calcul_monnaie.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/action_page.h"
#include "ui/caisse/caisse_de.h"
#include "caisse/caisse_service.h"
#include "ui/caisse/carte_correction.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "ui/caisse/icones_corrections.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/page_titree.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "ui/commun/avec_monnaie.h"
#include "socle/widgets/texte_simple.h"
#include "ui/caisse/textes_historique_cloture.h"
#include "socle/base/traduction.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString tiret = QStringLiteral("—");
const QString fleche = QStringLiteral(" → ");

QString ouTiret(const std::optional<qint64> &montant, const Monnaie &monnaie)
{
    // Tests whether there is an amount, not its value: zero is formatted as an amount, and only a
    // missing one reads as a dash.
    return montant ? monnaie.formater(*montant) : tiret;
}

// "Déclaré initialement 100 000 FCFA (écart -2 000 FCFA)".
QString declaration(const QString &libelle, qint64 declare, qint64 ecart, const Monnaie &monnaie)
{
    // The label arrives untranslated and is translated here, so callers pass the source text.
    return traduction::tr(libelle) + QLatin1Char(' ') + monnaie.formater(declare) + QStringLiteral(" (")
           + traduction::tr(QStringLiteral("écart")) + QLatin1Char(' ') + monnaie.formater(ecart) + QLatin1Char(')');
}

// The field under its label.
QWidget *champ(const QString &libelle, QLineEdit *saisie)
{
    // Adding the input to this block's layout makes the block its parent: it would be destroyed
    // with the block if _recharger() did not take it back first.
    auto *bloc = new QWidget;
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(6);
    auto *etiquette = new QLabel(libelle);
    etiquette->setObjectName(QStringLiteral("etiquetteChamp"));
    colonne->addWidget(etiquette);
    colonne->addWidget(saisie);
    // _recharger() hid the input explicitly, and a widget hidden that way stays hidden under its
    // new parent until shown.
    saisie->show();
    return bloc;
}

QLabel *gras(const QString &nom, const QString &texte)
{
    QLabel *label = texteSimple(nom, Role::texte, texte);
    // The theme's style sheet sets the weight: a font set here would not hold.
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return label;
}

} // namespace

CorrectionClotureSessionPage::CorrectionClotureSessionPage(SessionController &session, QString sessionUuid,
                                                           QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _sessionUuid(std::move(sessionUuid))
    , _page(new PageTitree(traduction::tr(QStringLiteral("Correction de clôture")), this))
    , _montant(new QLineEdit(this))
    , _motif(new QLineEdit(this))
{
    setObjectName(QStringLiteral("correctionCloture"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_page);
    _montant->setObjectName(QStringLiteral("montant"));
    _montant->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _motif->setObjectName(QStringLiteral("motif"));
    // Connected before the first body exists, which is why _majApercu() checks that there is a
    // preview to fill.
    connect(_montant, &QLineEdit::textChanged, this, [this] { _majApercu(); });
    _recharger();
}

void CorrectionClotureSessionPage::_recharger()
{
    // Back to the page until the new body takes them: the old body goes.
    for (QLineEdit *saisie : {_montant, _motif}) {
        saisie->hide();
        saisie->setParent(this);
    }
    AppDatabase *db = _session.db();
    if (!db)
        return;
    // The currency and the history are read together, since the amounts of the history are
    // formatted with that currency.
    const bool lu = reussir(this, [&] {
        _monnaie = monnaieSession(_session);
        _historique = historiqueCloture(*db, _sessionUuid);
    });
    if (!lu)
        return;
    _page->remplacerCorps(_construire());
}

QWidget *CorrectionClotureSessionPage::_construire()
{
    // What holds now for the session: the declared cash and its gap, with a flag telling whether a
    // correction changed them.
    const std::optional<EffectifCloture> effectif = effectifCloture(_historique);
    // Without its closing declaration there is nothing to correct from.
    if (!effectif)
        return ecranVide(traduction::tr(QStringLiteral("Session inconnue.")));

    auto *corps = new QWidget;
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(12);
    colonne->addWidget(_resume(*effectif));
    const std::optional<CorrectionEnCours> enCours = correctionEnCours(_historique);
    // Only one of the two blocks may be built for a body, because both take the same two inputs.
    // While a request is under way the form is not offered, so a second request cannot be started
    // from here.
    colonne->addWidget(enCours ? _demandeEnCours(*enCours) : _formulaire(*effectif));
    colonne->addWidget(_enteteHistorique());
    for (const LigneHistoriqueCloture &ligne : _historique)
        colonne->addWidget(_carte(ligne));
    colonne->addWidget(texteSimple(QStringLiteral("note"), Role::petit,
                                   traduction::tr(QStringLiteral("Les lignes sont ajoutées, jamais modifiées ni supprimées."))));
    return corps;
}

QWidget *CorrectionClotureSessionPage::_resume(const EffectifCloture &effectif)
{
    // The first row is taken as the closing declaration. front() needs a history that is not
    // empty, which is why _construire() leaves before this call when nothing is in effect.
    const LigneHistoriqueCloture &initiale = _historique.front();
    // Without a correction the second text is empty and the card hides it, leaving the initial
    // declaration alone.
    auto *carte = new CarteCorrection(
        QPixmap(),
        declaration(QStringLiteral("Déclaré initialement"), initiale.montantApresMineur.value_or(0),
                    initiale.ecartApresMineur.value_or(0), _monnaie),
        effectif.corrige ? declaration(QStringLiteral("Corrigé"), effectif.declare, effectif.ecart, _monnaie)
                         : QString());
    carte->setObjectName(QStringLiteral("resume"));
    return carte;
}

QWidget *CorrectionClotureSessionPage::_formulaire(const EffectifCloture &effectif)
{
    auto *carte = new QFrame;
    carte->setObjectName(QStringLiteral("formulaire"));
    donnerRole(carte, Role::carte);
    auto *colonne = new QVBoxLayout(carte);
    colonne->setContentsMargins(16, 14, 16, 14);
    colonne->setSpacing(10);
    colonne->addWidget(gras(QStringLiteral("titreFormulaire"), traduction::tr(QStringLiteral("Corriger la déclaration"))));
    colonne->addWidget(champ(traduction::tr(QStringLiteral("Montant réellement compté")), _montant));
    colonne->addWidget(champ(traduction::tr(QStringLiteral("Motif (obligatoire)")), _motif));
    _apercu = texteSimple(QStringLiteral("apercu"), Role::secondaire);
    // Set before _majApercu() runs, which shows it on the left of the arrow. With an empty input
    // the preview starts as the gap in effect, then a dash.
    _ecartEffectif = effectif.ecart;
    colonne->addWidget(_apercu);
    _majApercu();
    QPushButton *corriger = boutonRole(QStringLiteral("corriger"),
                                       traduction::tr(QStringLiteral("Corriger la déclaration")), Role::primaire);
    connect(corriger, &QPushButton::clicked, this, [this] {
        // The amount is converted inside the action, at the click: an amount too large to hold
        // then fails under reussir(), like a refusal from the service, instead of escaping from
        // the slot.
        _agir([this] { caisseDe(_session).demanderCorrectionCloture(_montantSaisi(), _motif->text(), _sessionUuid); },
              traduction::tr(QStringLiteral("Correction demandée (envoyée dès que la connexion revient).")));
    });
    colonne->addWidget(corriger);
    return carte;
}

QWidget *CorrectionClotureSessionPage::_demandeEnCours(const CorrectionEnCours &correction)
{
    auto *carte = new QFrame;
    carte->setObjectName(QStringLiteral("demandeEnCours"));
    // The selector names this frame alone; a bare background rule would also apply to the labels
    // and buttons inside it.
    carte->setStyleSheet(QStringLiteral("QFrame#demandeEnCours { background: %1; border-radius: 16px; }")
                             .arg(texteCss(couleurs::voile::attente)));
    auto *colonne = new QVBoxLayout(carte);
    colonne->setContentsMargins(16, 14, 16, 14);
    colonne->setSpacing(10);
    colonne->addWidget(gras(QStringLiteral("titreDemande"), traduction::tr(QStringLiteral("Demande en cours")) + QStringLiteral(" : ")
                                                                 + _monnaie.formater(correction.montantMineur)));
    if (correction.enAttente) {
        QLabel *attente = texteSimple(QStringLiteral("attente"), Role::texte,
                                      traduction::tr(QStringLiteral("En attente de synchronisation")));
        attente->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::enAttenteEnvoi).name()));
        colonne->addWidget(attente);
    }
    // The inputs are not filled from the request: its amount is in the title above, and the change
    // button sends what is typed here.
    colonne->addWidget(champ(traduction::tr(QStringLiteral("Nouveau montant réel")), _montant));
    colonne->addWidget(champ(traduction::tr(QStringLiteral("Motif (obligatoire)")), _motif));
    QPushButton *modifier =
        boutonRole(QStringLiteral("modifier"), traduction::tr(QStringLiteral("Modifier ma demande")), Role::primaire);
    QPushButton *annuler =
        boutonRole(QStringLiteral("annulerDemande"), traduction::tr(QStringLiteral("Annuler ma demande")),
                   Role::contour);
    // The uuid is copied into the slot because correction refers to a local of _construire(), gone
    // long before a click.
    connect(modifier, &QPushButton::clicked, this, [this, uuid = correction.uuid] {
        _agir([this, uuid] { caisseDe(_session).modifierCorrectionCloture(_montantSaisi(), _motif->text(), uuid); },
              traduction::tr(QStringLiteral("Modification enregistrée.")));
    });
    connect(annuler, &QPushButton::clicked, this, [this, uuid = correction.uuid] {
        // Cancelling sends the reason and the request's uuid; an amount typed above is ignored.
        _agir([this, uuid] { caisseDe(_session).annulerCorrectionCloture(_motif->text(), uuid); },
              traduction::tr(QStringLiteral("Demande annulée.")));
    });
    colonne->addWidget(modifier);
    colonne->addWidget(annuler);
    return carte;
}

QWidget *CorrectionClotureSessionPage::_enteteHistorique()
{
    auto *entete = new QWidget;
    auto *rangee = new QHBoxLayout(entete);
    rangee->setContentsMargins(0, 8, 0, 0);
    rangee->addWidget(texteSimple(QStringLiteral("titreHistorique"), Role::titre,
                                  traduction::tr(QStringLiteral("Historique des modifications"))),
                      1);
    QPushButton *exporter =
        boutonRole(QStringLiteral("exporter"), traduction::tr(QStringLiteral("Exporter (CSV)")), Role::texte);
    exporter->setIcon(icones_corrections::icone(icones_corrections::Forme::copier, QColor(couleurs::marine)));
    connect(exporter, &QPushButton::clicked, this, [this] { _exporter(); });
    rangee->addWidget(exporter);
    return entete;
}

QWidget *CorrectionClotureSessionPage::_carte(const LigneHistoriqueCloture &ligne)
{
    // The declaration is tested first: one still waiting to be sent keeps its flag, and only its
    // title tells that it waits.
    const QPixmap icone
        = ligne.action == QLatin1String("declaration")
              ? icones_corrections::dessin(icones_corrections::Forme::drapeau, 24, QColor(couleurs::marine))
          : ligne.enAttente ? icones::dessin(icones::Forme::nuageEnvoi, 24, QColor(couleurs::marine))
                            : icones_corrections::dessin(icones_corrections::Forme::historique, 24,
                                                         QColor(couleurs::gris));
    QString titre = traduction::tr(libelleActionCloture(ligne.action));
    if (ligne.enAttente)
        titre += QStringLiteral(" — ") + traduction::tr(QStringLiteral("en attente de synchronisation"));

    QString quand = dateCloture(ligne.date);
    if (ligne.auteur && !ligne.auteur->isEmpty())
        quand += QStringLiteral(" · ") + *ligne.auteur;
    // Each entry becomes one line of the card's subtitle. A row with no earlier amount reads
    // "Montant — → 100 000 FCFA".
    QStringList details = {
        quand,
        traduction::tr(QStringLiteral("Montant")) + QLatin1Char(' ') + ouTiret(ligne.montantAvantMineur, _monnaie) + fleche
            + ouTiret(ligne.montantApresMineur, _monnaie),
        traduction::tr(QStringLiteral("Écart")) + QLatin1Char(' ') + ouTiret(ligne.ecartAvantMineur, _monnaie) + fleche
            + ouTiret(ligne.ecartApresMineur, _monnaie),
    };
    if (ligne.motif && !ligne.motif->isEmpty())
        details.append(traduction::tr(QStringLiteral("Motif")) + QStringLiteral(" : ") + *ligne.motif);
    // A row whose origin is the word "origine" gets no origin line, and its device name is then
    // left out too.
    if (ligne.origine && *ligne.origine != QLatin1String("origine")) {
        QString origine = *ligne.origine;
        if (ligne.appareil && !ligne.appareil->isEmpty())
            origine += QStringLiteral(" · ") + *ligne.appareil;
        details.append(origine);
    }
    auto *carte = new CarteCorrection(icone, titre, details.join(QLatin1Char('\n')));
    carte->setObjectName(QStringLiteral("ligneHistorique"));
    return carte;
}

void CorrectionClotureSessionPage::_exporter()
{
    // The text comes from the rows last read by _recharger(), so it matches the cards on screen.
    // It replaces what the clipboard held.
    QGuiApplication::clipboard()->setText(csvHistoriqueCloture(_historique, _monnaie));
    afficherSnack(this, traduction::tr(QStringLiteral("Historique copié (format CSV).")));
}

void CorrectionClotureSessionPage::_agir(const std::function<void()> &action, const QString &succes)
{
    // On failure the inputs keep their text, so the user can adjust it and try again without
    // retyping.
    if (!reussir(this, action))
        return;
    // The inputs outlive the body, so without this the text just sent would appear again in the
    // next one.
    _montant->clear();
    _motif->clear();
    afficherSnack(this, succes);
    // The action may have added a row or opened or ended a request, which changes the block to
    // show: the whole body is built again.
    _recharger();
}

// None when the text is not a number. A number too large for an amount throws instead, and each
// caller has to allow for it.
std::optional<qint64> CorrectionClotureSessionPage::_montantTape() const
{
    QString texte = _montant->text().trimmed();
    // A comma is read as the decimal mark: "12,5" becomes "12.5", and "1,000" is one, not a
    // thousand. A space inside the number makes it unreadable.
    texte.replace(QLatin1Char(','), QLatin1Char('.'));
    bool nombre = false;
    const double valeur = texte.toDouble(&nombre);
    if (!nombre || !std::isfinite(valeur))
        return std::nullopt;
    // From the digits typed, not from the double: 0.1 stays exact.
    return _monnaie.depuisServeur(texte.toStdString());
}

qint64 CorrectionClotureSessionPage::_montantSaisi() const
{
    const std::optional<qint64> tape = _montantTape();
    // An unreadable input gives a negative amount, so it is not mistaken for a drawer counted at
    // zero. A typed -1 gives the same value.
    return tape ? *tape : _monnaie.depuisServeur(-1);
}

void CorrectionClotureSessionPage::_majApercu()
{
    if (!_apercu)
        return;
    std::optional<qint64> tape;
    // This runs at each keystroke from a signal, and an exception must not leave a slot.
    try {
        tape = _montantTape();
    } catch (const std::exception &) {
        // Beyond what an amount can hold: no gap to show for it.
    }
    // The new gap is worked out from the initial declaration, even after a correction, since that
    // row fixes the cash expected: declared minus gap. Declared 100 000 with a gap of -2 000 means
    // 102 000 expected; typing 101 000 gives 101 000 - 2 000 = 99 000, then 99 000 - 100 000 = -1
    // 000.
    const LigneHistoriqueCloture &initiale = _historique.front();
    // Beyond what an amount can hold: no gap either.
    const auto ecart = tape ? CalculMonnaie::essayerSomme(*tape, initiale.ecartApresMineur.value_or(0)) : std::nullopt;
    const auto ecartApres = ecart ? CalculMonnaie::essayerDifference(*ecart, initiale.montantApresMineur.value_or(0))
                                  : std::nullopt;
    const QString apres = ecartApres ? _monnaie.formater(*ecartApres) : tiret;
    // The left side is the gap in effect, which an earlier correction may have changed, so it can
    // differ from the initial gap used in the calculation.
    _apercu->setText(traduction::tr(QStringLiteral("Écart")) + QLatin1Char(' ') + _monnaie.formater(_ecartEffectif) + fleche
                     + apres);
}
