/*
 * Shows the results of a period in two parts: a row with one button per bound, built once, and the
 * figures, asked from the server again whenever a bound changes. The constructor sets the first
 * period and _choisir moves one bound; both end in _placerChiffres, which relabels the buttons and
 * starts a new loader. The free functions turn the JSON reply into widgets and keep no state.
 */
#include "ui/avance_budgets/rendement_mobile_page.h"

#include "session/rendement_en_ligne.h"
#include "socle/base/traduction.h"
#include "socle/widgets/bouton_role.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/texte_simple.h"
#include "sync/textes_en_ligne.h"
#include "ui/commun/chargeur_en_ligne.h"
#include "ui/commun/champs_reponse.h"
#include "ui/avance_budgets/chiffre.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/avec_monnaie.h"
#include "ui/commun/dialogue_calendrier.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace champs_reponse;

namespace {

const QString point = QStringLiteral(" · ");

// One department or one person; the department leads the line when given.
QWidget *ligneRendement(const QString &nom, const Json &ligne, const QString &departement, const Monnaie &monnaie)
{
    // With the department "Ventes" the subtitle starts with "Ventes · " before the turnover; an
    // empty one adds no separator, so the line starts at the turnover itself.
    QString sousTitre = departement.isEmpty() ? QString() : departement + point;
    sousTitre += libelleMontant(traduction::tr(QStringLiteral("CA")), valeur(ligne, "ca"), monnaie) + point
                 + libelleMontant(traduction::tr(QStringLiteral("Marge")), valeur(ligne, "marge"), monnaie) + point
                 + libelleMontant(traduction::tr(QStringLiteral("Dépenses")), valeur(ligne, "depenses"), monnaie);
    auto *vue = new LigneCompte(QPixmap(), nom, sousTitre);
    vue->setObjectName(QStringLiteral("ligneRendement"));
    // Read as a number for its sign alone; the text shown comes from the raw value. Zero counts as
    // green, since red needs a figure strictly below 0.
    const double rendement = nombre(ligne, "rendement");
    QLabel *vueRendement = texteGras(QStringLiteral("rendement"), montant(valeur(ligne, "rendement"), monnaie));
    // The colour follows the figure, not its rounded text.
    colorer(vueRendement, QColor::fromRgba(rendement < 0 ? couleurs::rouge : couleurs::vertAJour));
    vue->ajouterFin(vueRendement);
    return vue;
}

QWidget *contenuRendement(const Json &reponse, const Monnaie &monnaie)
{
    // The totals are the server's own: nothing is added up here from the lines below.
    const Json &total = objet(reponse, "total");
    auto *corps = new QWidget;
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(10);
    colonne->addWidget(chiffres({
        {traduction::tr(QStringLiteral("Chiffre d'affaires")), montant(valeur(total, "ca"), monnaie)},
        {traduction::tr(QStringLiteral("Marge brute")), montant(valeur(total, "marge"), monnaie)},
        {traduction::tr(QStringLiteral("Dépenses")), montant(valeur(total, "depenses"), monnaie)},
        {traduction::tr(QStringLiteral("Bénéfice")), montant(valeur(total, "rendement"), monnaie)},
    }));
    colonne->addWidget(texteGras(QStringLiteral("parDepartement"), traduction::tr(QStringLiteral("Par département"))));
    for (const Json &departement : liste(reponse, "departements")) {
        // An entry that is not an object is skipped, and the others are still shown.
        if (departement.is_object())
            colonne->addWidget(ligneRendement(texte(departement, "nom"), departement, QString(), monnaie));
    }
    // People come in the order of the reply, not grouped, so each line names its department.
    colonne->addWidget(texteGras(QStringLiteral("parPersonne"), traduction::tr(QStringLiteral("Par personne"))));
    for (const Json &personne : liste(reponse, "personnes")) {
        if (personne.is_object())
            colonne->addWidget(ligneRendement(texte(personne, "nom"), personne, texte(personne, "departement"), monnaie));
    }
    colonne->addStretch();
    return corps;
}

// A calendar page on the icons' grid: the shell has none.
QIcon iconeCalendrier()
{
    // The coordinates are fixed whatever the size asked: the page spans 3 to 21 across and 5 to 21
    // down, and the two rings cross its top edge, from 3 to 7.
    return icones::iconeTrace(QColor::fromRgba(couleurs::marine), [](int taille, QColor couleur) {
        return icones::dessinTrace(taille, couleur, [](QPainter &peintre) {
            peintre.drawRoundedRect(QRectF(3, 5, 18, 16), 2, 2);
            peintre.drawLine(QPointF(3, 10), QPointF(21, 10));
            peintre.drawLine(QPointF(8, 3), QPointF(8, 7));
            peintre.drawLine(QPointF(16, 3), QPointF(16, 7));
        });
    });
}

QPushButton *borne(const QString &nom)
{
    // Made without a text: _placerChiffres writes it, as it changes with the bound.
    QPushButton *bouton = boutonRole(nom, QString(), Role::contour);
    bouton->setIcon(iconeCalendrier());
    return bouton;
}

} // namespace

RendementMobilePage::RendementMobilePage(SessionController &session, Horloge horloge, QWidget *parent)
    : PageTitree(traduction::tr(QStringLiteral("Rendement")), parent)
    , _session(session)
    , _horloge(std::move(horloge))
    , _du(borne(QStringLiteral("du")))
    , _au(borne(QStringLiteral("au")))
{
    setObjectName(QStringLiteral("rendementMobile"));
    // The clock is read once, so both bounds come from the same instant: opened on 17 March at
    // 14:30, the page runs from 1 March 00:00 to 17 March 14:30.
    _fin = _horloge();
    const QDate jour = _fin.date();
    _debut = QDateTime(QDate(jour.year(), jour.month(), 1), QTime(0, 0));
    auto *bornes = new QWidget;
    auto *rangee = new QHBoxLayout(bornes);
    rangee->setContentsMargins(0, 0, 0, 0);
    rangee->addWidget(_du);
    rangee->addWidget(_au);
    rangee->addStretch();
    contenu()->addWidget(bornes);
    connect(_du, &QPushButton::clicked, this, [this] { _choisir(true); });
    connect(_au, &QPushButton::clicked, this, [this] { _choisir(false); });
    // Last, because it writes on both buttons and reads both bounds.
    _placerChiffres();
}

void RendementMobilePage::_choisir(bool debut)
{
    const QDateTime &actuelle = debut ? _debut : _fin;
    // The calendar opens on the bound's present day and offers 1 January 2020 up to 365 days from
    // now, counted at each opening.
    const DialogueCalendrier choix = dialogueCalendrier(this, QStringLiteral("choixBorne"), actuelle.date(),
                                                        QDate(2020, 1, 1), _horloge().addDays(365).date());
    // open() returns at once, so the dialog deletes itself when closed and the choice comes back
    // through accepted; a cancelled one changes nothing and reloads nothing.
    choix.dialogue->setAttribute(Qt::WA_DeleteOnClose);
    connect(choix.dialogue, &QDialog::accepted, this, [this, debut, calendrier = choix.calendrier] {
        // Only the day changes. The time of day is kept: 00:00 for the start, the page's opening
        // time for the end.
        QDateTime &changee = debut ? _debut : _fin;
        changee = QDateTime(calendrier->selectedDate(), changee.time());
        _placerChiffres();
    });
    choix.dialogue->open();
}

void RendementMobilePage::_placerChiffres()
{
    _du->setText(traduction::tr(QStringLiteral("Du")) + QLatin1Char(' ') + dateCourte(_debut));
    _au->setText(traduction::tr(QStringLiteral("Au")) + QLatin1Char(' ') + dateCourte(_fin));
    SessionController *controleur = &_session;
    // The two days are copied, so a loader keeps the period it was made for even if a bound moves
    // later. The times of day are not sent.
    auto charger = [controleur, debut = _debut.date(), fin = _fin.date()] {
        return RendementEnLigne(*controleur).rendement(debut, fin);
    };
    // The reload callback is ignored, as these figures offer no action that would change them. The
    // currency is read when the reply is laid out, not when it is asked for.
    auto construire = [controleur](const Json &reponse, const std::function<void()> &) -> QWidget * {
        return contenuRendement(reponse, monnaieSession(*controleur));
    };
    placerChargeur(*this, new ChargeurEnLigne(charger, construire));
}
