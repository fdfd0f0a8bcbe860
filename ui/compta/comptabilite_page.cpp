/*
 * Shows the accounting entry page as blocks chosen by the user's rights. charger reads the rights
 * and the pending state from the accounting service, and construireCorps draws the body from those
 * fields and from _mois. The month arrows and the posting button both end in _relireAttente, which
 * reads the pending state again and rebuilds the body. The month label and the note are therefore
 * never edited in place: change the fields, then rebuild.
 */
#include "ui/compta/comptabilite_page.h"

#include "compta/compta_service.h"
#include "gestion/droits.h"
#include "gestion/droits_utilisateur.h"
#include "session/session_controller.h"
#include "socle/widgets/action_page.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/icones.h"
#include "socle/widgets/page_titree.h"
#include "socle/widgets/texte_simple.h"
#include "ui/compta/compta_de.h"
#include "ui/compta/comptes_utilises_page.h"
#include "ui/compta/ecriture_manuelle_page.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/executer.h"
#include "ui/rapports/ligne_rapport.h"
#include "ui/rubriques/rubriques_ui.h"
#include "ui/synchro/bandeau_synchro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *entete(const QString &nom, const QString &texte)
{
    QLabel *label = texteSimple(nom, Role::texte, texte);
    label->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    return label;
}

// Created without a parent; the layout that receives the button gives it one, and with it an
// owner.
QToolButton *fleche(const QString &nom, Qt::ArrowType sens, const QString &infobulle)
{
    auto *bouton = new QToolButton;
    bouton->setObjectName(nom);
    bouton->setArrowType(sens);
    bouton->setToolTip(infobulle);
    bouton->setCursor(Qt::PointingHandCursor);
    return bouton;
}

} // namespace

// Whatever the day received, _mois starts on the first of its month: 17 May becomes 1 May. Day 1
// exists in each month, so addMonths never has to shorten the date and the arrows cannot drift.
ComptabilitePage::ComptabilitePage(SessionController &session, QDate aujourdhui, QWidget *parent)
    : PageChargee(QStringLiteral("Comptabilité"), parent)
    , _session(session)
    , _mois(aujourdhui.year(), aujourdhui.month(), 1)
{
    setObjectName(QStringLiteral("comptabilite"));
    page()->placerSousTitre(new BandeauSynchro(session));
}

// Nothing is awaited here; the co_return is what makes the function a coroutine. An exception from
// the service is thus kept in the task and reaches whoever awaits it, instead of leaving the call
// directly.
QCoro::Task<> ComptabilitePage::charger()
{
    ComptaService &compta = comptaDe(_session);
    _droits = compta.mesDroits();
    _enAttente = compta.comptabilisationEnAttente();
    co_return;
}

QWidget *ComptabilitePage::construireCorps()
{
    auto *corps = new QWidget;
    corps->setObjectName(QStringLiteral("entrees"));
    auto *disposition = new QVBoxLayout(corps);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(8);
    // The page factories below capture this reference and not the page, so what they hold is the
    // session itself.
    SessionController &session = _session;
    const bool configure = _droits.contains(droits::comptabilite_config);
    if (configure)
        disposition->addWidget(_blocComptabiliser());
    // comptabilite_config opens the statements as well, so a user holding that right alone sees
    // each block. With comptabilite_view alone, only the statements and the general ledger appear;
    // with neither, the body stays empty.
    if (configure || _droits.contains(droits::comptabilite_view)) {
        disposition->addWidget(entete(QStringLiteral("etats"), QStringLiteral("États comptables")));
        for (const char *cle : {"compta-journal", "compta-balance", "compta-resultat", "compta-bilan", "compta-tva"})
            disposition->addWidget(ligneRapport(session, entreeRapport(QString::fromLatin1(cle))));
        disposition->addWidget(ligneVersPage(QStringLiteral("grandLivre"), icones::Forme::bibliotheque,
                                             QStringLiteral("Grand livre"),
                                             QStringLiteral("Écritures d'un compte avec solde cumulé (sans connexion)"),
                                             [&session] { return pageOuverte(PageOuverte::grandLivre, session); }));
    }
    if (configure) {
        disposition->addWidget(ligneVersPage(QStringLiteral("ecritureManuelle"), icones::Forme::stylo,
                                             QStringLiteral("Écriture manuelle"),
                                             QStringLiteral("Opérations diverses, équilibrées débit = crédit"),
                                             [&session] { return new EcritureManuellePage(session); }));
        disposition->addWidget(ligneVersPage(QStringLiteral("comptesUtilises"), icones::Forme::reglages,
                                             QStringLiteral("Comptes utilisés"),
                                             QStringLiteral("Caisse, banque, ventes, TVA, personnel..."),
                                             [&session] { return new ComptesUtilisesPage(session); }));
    }
    // Takes the spare height, which keeps the rows packed at the top.
    disposition->addStretch(1);
    return corps;
}

// Built only for holders of comptabilite_config, and made anew at each rebuild, which is why no
// pointer to its label or its note is kept.
QWidget *ComptabilitePage::_blocComptabiliser()
{
    auto *bloc = new QWidget;
    bloc->setObjectName(QStringLiteral("comptabiliser"));
    auto *colonne = new QVBoxLayout(bloc);
    colonne->setContentsMargins(0, 0, 0, 8);
    colonne->setSpacing(8);
    colonne->addWidget(entete(QStringLiteral("titreComptabiliser"), QStringLiteral("Comptabiliser")));
    QLabel *aide = texteSimple(QStringLiteral("aide"), Role::secondaire,
                               QStringLiteral("Génère les écritures (partie double) des ventes, dépenses, achats, "
                                              "paiements et bulletins de paie du mois. Rien n'est compté deux fois."));
    aide->setWordWrap(true);
    colonne->addWidget(aide);

    auto *choixMois = new QHBoxLayout;
    QToolButton *precedent = fleche(QStringLiteral("moisPrecedent"), Qt::LeftArrow, QStringLiteral("Mois précédent"));
    QToolButton *suivant = fleche(QStringLiteral("moisSuivant"), Qt::RightArrow, QStringLiteral("Mois suivant"));
    // The arrows do not touch the month label: _changerMois moves _mois and the rebuild writes the
    // new text.
    connect(precedent, &QToolButton::clicked, this, [this] { _changerMois(-1); });
    connect(suivant, &QToolButton::clicked, this, [this] { _changerMois(1); });
    QLabel *mois = texteSimple(QStringLiteral("mois"), Role::texte, _mois.toString(QStringLiteral("MM/yyyy")));
    mois->setAlignment(Qt::AlignCenter);
    mois->setStyleSheet(QStringLiteral("font-weight: bold;"));
    choixMois->addWidget(precedent);
    choixMois->addWidget(mois, 1);
    choixMois->addWidget(suivant);
    colonne->addLayout(choixMois);

    auto *bouton = new QPushButton(icones::icone(icones::Forme::pourcentage, QColor(couleurs::surCouleur)),
                                   QStringLiteral("Comptabiliser le mois"));
    bouton->setObjectName(QStringLiteral("comptabiliserMois"));
    bouton->setCursor(Qt::PointingHandCursor);
    bouton->setAutoDefault(false);
    donnerRole(bouton, Role::primaire);
    connect(bouton, &QPushButton::clicked, this, &ComptabilitePage::_comptabiliser);
    colonne->addWidget(bouton);
    // The service is asked for this state without a month, so the note does not depend on the
    // month chosen above.
    if (_enAttente) {
        QLabel *note = texteSimple(QStringLiteral("enAttente"), Role::texte,
                                   QStringLiteral("Comptabilisation en attente de synchronisation (connexion requise)."));
        note->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(couleurs::attente).name()));
        note->setWordWrap(true);
        colonne->addWidget(note);
    }
    return bloc;
}

// Years are crossed without special care: one step back from 1 January 2025 gives 1 December 2024.
// No bound is set on either side.
void ComptabilitePage::_changerMois(int decalage)
{
    _mois = _mois.addMonths(decalage);
    _relireAttente();
}

void ComptabilitePage::_comptabiliser()
{
    const QDate du = _mois;
    // Last day of the month, whatever its length: from 1 February 2024, one month more is 1 March,
    // and one day less is 29 February.
    const QDate au = _mois.addMonths(1).addDays(-1);
    // The pending state is read again only when the request went through; after a refusal the body
    // stays as it was.
    if (executer(this, _session, [&] { comptaDe(_session).demanderComptabilisation(du, au); },
                 QStringLiteral("Demande envoyée : les écritures sont générées à la synchronisation.")))
        _relireAttente();
}

// Reads before it rebuilds, since _blocComptabiliser decides on the note from _enAttente. When the
// read fails, the body is not rebuilt.
void ComptabilitePage::_relireAttente()
{
    if (reussir(this, [this] { _enAttente = comptaDe(_session).comptabilisationEnAttente(); }))
        reconstruire();
}
