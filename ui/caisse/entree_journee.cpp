/*
 * Draws one day as a checkable header row above an indented list of session rows. The constructor
 * reads the texts and figures from the JourneeCaisse once and keeps no reference to it. Toggling
 * the header shows or hides the list, and a click on a session row calls the function received by
 * the constructor with that session's uuid.
 */
#include "ui/caisse/entree_journee.h"

#include "domain/format_fr.h"
#include "ui/commun/affichage_brouillard.h"
#include "ui/commun/ligne_compte.h"
#include "socle/widgets/icones.h"
#include "ui/caisse/icones_brouillard.h"
#include "domain/monnaie.h"
#include "socle/theme/orvantis_theme.h"

#include <QDate>
#include <QLabel>
#include <QVBoxLayout>

using namespace affichage_brouillard;

namespace {

const QString point = QStringLiteral(" \u00B7 ");

// The date arrives as ISO text and is turned round for display: 2024-03-05 becomes 05/03/2024.
// Text that is no ISO date gives an invalid QDate, which prints as nothing. A day without a store
// shows a dash in its place.
QString titreJournee(const JourneeCaisse &journee)
{
    return QDate::fromString(journee.date, Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")) + point
        + journee.magasin.value_or(QStringLiteral("\u2014"));
}

// An open session shows its opening time alone, even if a closing time is present; a closed one
// adds the arrow and closing time when there is one. The cashier comes last, if known.
QString titreSession(const SessionBrouillard &session)
{
    QString titre = heure(session.ouverteLe);
    if (!session.ouverte && session.fermeeLe)
        titre += QStringLiteral(" \u2192 ") + heure(*session.fermeeLe);
    if (session.caissier)
        titre += point + *session.caissier;
    return titre;
}

QPixmap cadenas(bool enCours)
{
    return enCours ? icones_brouillard::dessin(icones_brouillard::Forme::cadenasOuvert, 24, QColor(couleurs::enAttenteEnvoi))
                   : icones::dessin(icones::Forme::cadenas, 24, QColor(couleurs::marine));
}

} // namespace

EntreeJournee::EntreeJournee(const JourneeCaisse &journee, const Monnaie &monnaie, OuvrirSession ouvrir,
                             QWidget *parent)
    : QWidget(parent)
    , _ouvrir(std::move(ouvrir))
    , _entete(new LigneCompte(cadenas(journee.enCours()), titreJournee(journee),
                              FormatFr::nombre(qint64(journee.sessions.size()), QStringLiteral("session")) + point
                                  + FormatFr::nombre(journee.ventes(), QStringLiteral("vente")) + point
                                  + monnaie.formater(journee.caMineur())))
    , _sessions(new QWidget)
{
    setObjectName(QStringLiteral("journee"));
    _entete->setObjectName(QStringLiteral("enteteJournee"));
    _entete->setCheckable(true);
    const qint64 ecart = journee.ecartMineur();
    // The difference appears only once the day is no longer in progress. The last argument is true
    // for a gap in either direction: -500 and 500 both set it, 0 does not.
    _entete->ajouterFin(journee.enCours()
                            ? texteFin(QStringLiteral("finJournee"), QStringLiteral("En cours"), true)
                            : texteFin(QStringLiteral("finJournee"),
                                       QStringLiteral("Écart ") + monnaie.formater(ecart), true, ecart != 0));

    _sessions->setObjectName(QStringLiteral("sessionsJournee"));
    auto *lignes = new QVBoxLayout(_sessions);
    lignes->setContentsMargins(32, 0, 0, 0);
    lignes->setSpacing(0);
    for (const SessionBrouillard &session : journee.sessions)
        lignes->addWidget(_ligneSession(session, monnaie));
    // Hidden to agree with the header, which starts unchecked. The toggled signal passes the
    // checked state straight to setVisible, so the two stay in step only if they start that way.
    _sessions->hide();
    connect(_entete, &LigneCompte::toggled, _sessions, &QWidget::setVisible);

    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    disposition->addWidget(_entete);
    disposition->addWidget(_sessions);
}

QWidget *EntreeJournee::_ligneSession(const SessionBrouillard &session, const Monnaie &monnaie)
{
    QString sousTitre = FormatFr::nombre(session.nbVentes, QStringLiteral("vente")) + point
        + monnaie.formater(session.caMineur);
    if (session.corrigee)
        sousTitre += QStringLiteral(" \u00B7 déclaration corrigée");
    auto *ligne = new LigneCompte(QPixmap(), titreSession(session), sousTitre);
    ligne->setObjectName(QStringLiteral("sessionJournee"));
    // The row was built with an empty pixmap; hiding the icon keeps the layout from reserving room
    // for it.
    ligne->icone()->hide();
    ligne->layout()->setContentsMargins(12, 6, 12, 6);
    // A closed session without a recorded difference gets nothing at the end of its row. The
    // second test is on the presence of a value, not on the value, so a difference of 0 is still
    // shown.
    if (session.ouverte)
        ligne->ajouterFin(texteFin(QStringLiteral("finSession"), QStringLiteral("Ouverte"), false));
    else if (session.ecartMineur)
        ligne->ajouterFin(texteFin(QStringLiteral("finSession"), monnaie.formater(*session.ecartMineur), false,
                                   *session.ecartMineur != 0));
    // The uuid is copied because session belongs to the caller's JourneeCaisse, which this row may
    // outlive.
    connect(ligne, &LigneCompte::clicked, this, [this, uuid = session.uuid] { _ouvrir(uuid); });
    return ligne;
}
