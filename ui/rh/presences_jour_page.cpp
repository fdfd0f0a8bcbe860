/*
 * Shows the attendance of one day, a row for each active employee, with status chips for whoever
 * may record it. Two subscriptions feed the rows: the active employees, followed for the life of
 * the page, and the presences of _jour, subscribed again by _montrer whenever the day changes.
 * Either one updates its member and calls _reconstruire, which redraws the whole list from _actifs
 * and _presences. A click on a chip writes through the HR service, and the result comes back
 * through the day's subscription.
 */
#include "ui/rh/presences_jour_page.h"

#include "domain/format_fr.h"
#include "data/tresorerie/tresorerie_date_texte.h"
#include "rh/rh_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/remplacement.h"
#include "ui/commun/pastille.h"
#include "ui/commun/executer.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/rh/affichage_conges.h"
#include "ui/rh/rh_de.h"
#include "ui/commun/dialogue_calendrier.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace affichage_conges;

namespace {

// Writes the colour as style-sheet text with its own opacity, ignoring the colour's alpha: red
// 200, green 30, blue 30 at 0.25 gives "rgba(200, 30, 30, 0.25)".
QString teinte(const QColor &couleur, double opacite)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(couleur.red())
        .arg(couleur.green())
        .arg(couleur.blue())
        .arg(opacite);
}

// cle is the status code: it makes the object name and picks the tint, while libelle is what the
// user reads. The look is fixed for the given choisie, so a change of status needs a new chip.
QPushButton *puce(const QString &cle, const QString &libelle, bool choisie)
{
    auto *bouton = new QPushButton(libelle);
    bouton->setObjectName(QStringLiteral("statut-") + cle);
    bouton->setCheckable(true);
    bouton->setChecked(choisie);
    // Keeps Enter from pressing a chip if the page sits in a dialog.
    bouton->setAutoDefault(false);
    bouton->setCursor(Qt::PointingHandCursor);
    donnerRole(bouton, Role::chip);
    // The theme draws a checked chip bold; a chip sizes itself from its
    // unchecked font, so the chosen one is bold in every state, or its label
    // is cut.
    QString style = choisie ? QStringLiteral("QPushButton { font-size: 11.5pt; font-weight: 700; }")
                            : QStringLiteral("QPushButton { font-size: 11.5pt; }");
    if (choisie)
        style += QStringLiteral("QPushButton:checked { background: %1; }").arg(teinte(couleurPresence(cle), 0.25));
    bouton->setStyleSheet(style);
    return bouton;
}

} // namespace

PresencesJourPage::PresencesJourPage(SessionController &session, bool peutEnregistrer, QDate aujourdhui,
                                     QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _peutEnregistrer(peutEnregistrer)
    , _boutonJour(new QPushButton)
    , _zone(new QVBoxLayout)
{
    setObjectName(QStringLiteral("presences"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);

    auto *entete = new QHBoxLayout;
    auto *precedent = flechePeriode("precedent", icones::Forme::retour, "Jour précédent");
    auto *suivant = flechePeriode("suivant", icones::Forme::fleche, "Jour suivant");
    _boutonJour->setObjectName(QStringLiteral("jour"));
    _boutonJour->setCursor(Qt::PointingHandCursor);
    _boutonJour->setAutoDefault(false);
    _boutonJour->setFlat(true);
    _boutonJour->setStyleSheet(QStringLiteral("font-weight: bold;"));
    entete->addWidget(precedent);
    entete->addStretch(1);
    entete->addWidget(_boutonJour);
    entete->addStretch(1);
    entete->addWidget(suivant);
    disposition->addLayout(entete);
    _zone->setContentsMargins(0, 0, 0, 0);
    disposition->addLayout(_zone);
    disposition->addStretch(1);

    // Calendar days: a 24-hour step would miss or repeat the day of a
    // daylight-saving change.
    connect(precedent, &QToolButton::clicked, this, [this] { _montrer(_jour.addDays(-1)); });
    connect(suivant, &QToolButton::clicked, this, [this] { _montrer(_jour.addDays(1)); });
    connect(_boutonJour, &QPushButton::clicked, this, &PresencesJourPage::_choisirJour);

    // Does not depend on the day, so it is set up once here, whereas _montrer replaces the
    // presences subscription.
    _suiviEmployes = rhDe(session).observerEmployesActifs([this](const std::vector<EmployeLocal> &actifs) {
        _actifs = actifs;
        _reconstruire();
    });
    // Comes last: it fills the day button and starts the subscription that redraws into _zone, so
    // both must be in place.
    _montrer(aujourdhui);
}

PresencesJourPage::~PresencesJourPage() = default;

// The single way to change day, used by the arrows, the calendar and the constructor, so that
// _jour, the button's text and the subscription stay in step.
void PresencesJourPage::_montrer(const QDate &jour)
{
    _jour = jour;
    const QString texte = texteJour(jour);
    _boutonJour->setText(FormatFr::dateIso(texte));
    // Assigning the new subscription over the old one lets go of the previous day, whose changes
    // would otherwise keep refilling _presences.
    _suiviJour = rhDe(_session).observerPresences(texte, [this](const std::vector<PresenceLocale> &presences) {
        // Emptied first, so an employee with no row for this day does not keep a status from
        // another. The key is the employee, so if two rows shared one, the later would win.
        _presences.clear();
        for (const PresenceLocale &presence : presences)
            _presences.insert(presence.employeUuid(), presence);
        _reconstruire();
    });
}

// open() returns at once, so the choice arrives through accepted; closing the dialog otherwise
// leaves the day as it is. The dialog deletes itself on closing.
void PresencesJourPage::_choisirJour()
{
    const DialogueCalendrier choix =
        dialogueCalendrier(this, QStringLiteral("choixJour"), _jour, QDate(2020, 1, 1), QDate(2100, 1, 1));
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    connect(choix.dialogue, &QDialog::accepted, this,
            [this, calendrier = choix.calendrier] { _montrer(calendrier->selectedDate()); });
    choix.dialogue->open();
}

// Rows come from the active employees, not from the presences: someone with nothing recorded still
// gets a row, and a presence of an inactive employee is not shown.
void PresencesJourPage::_reconstruire()
{
    std::vector<QWidget *> lignes;
    for (const EmployeLocal &employe : _actifs)
        lignes.push_back(_ligne(employe));
    remplacer(_zone, _contenu,
              lignes.empty() ? ecranVide(QStringLiteral("Aucun employé actif.")) : lignes_referentiels::liste(lignes));
}

QWidget *PresencesJourPage::_ligne(const EmployeLocal &employe)
{
    auto *ligne = new QWidget;
    ligne->setObjectName(QStringLiteral("ligne"));
    auto *rangee = new QHBoxLayout(ligne);
    rangee->setContentsMargins(12, 8, 12, 8);
    auto *colonne = new QVBoxLayout;
    colonne->setSpacing(6);
    auto *nom = new QLabel(RhService::nomComplet(employe));
    nom->setObjectName(QStringLiteral("nom"));
    // The state beside the name, so that the chips below have the row's
    // whole width.
    auto *entete = new QHBoxLayout;
    entete->addWidget(nom, 1);
    colonne->addLayout(entete);

    // No entry means nothing recorded yet, kept as an empty optional: the row then has no pill,
    // and since an empty optional equals no code, no chip is checked.
    const auto trouvee = _presences.constFind(employe.uuid());
    const std::optional<QString> statut =
        trouvee == _presences.constEnd() ? std::nullopt : std::optional(trouvee->statut());
    if (statut)
        entete->addWidget(new Pastille(libelleDe(statutsPresence, *statut), couleurPresence(*statut)), 0,
                          Qt::AlignVCenter);
    if (_peutEnregistrer) {
        auto *puces = new QHBoxLayout;
        puces->setSpacing(6);
        // Chips follow the order of statutsPresence, the same table that gives the pill its label.
        for (const auto &[cle, libelle] : statutsPresence) {
            const QString code = QString::fromLatin1(cle);
            auto *bouton = puce(code, QString::fromUtf8(libelle), statut == code);
            const QString uuid = employe.uuid();
            connect(bouton, &QPushButton::clicked, this, [this, uuid, code] {
                // The day is read at the click, not when the row was built, and copied before the
                // service is called.
                const QDate jour = _jour;
                // A refused state leaves the chips as the day's row holds them.
                if (!executer(this, _session, [&] { rhDe(_session).enregistrerPresence(uuid, jour, code); }))
                    _reconstruire();
            });
            puces->addWidget(bouton);
        }
        // Takes up the spare width, so the chips keep their own size on the left.
        puces->addStretch(1);
        colonne->addLayout(puces);
    }
    rangee->addLayout(colonne, 1);
    return ligne;
}
