/*
 * Draws leave requests as rows, built afresh from two in-memory copies that table subscriptions
 * fill: _conges for the requests and _noms for the names. The status of a request and the manager
 * flag together decide what its row offers: decision buttons, a status pill, a long press. A
 * decision goes to the service through executer(), and no handler edits a row or _conges itself;
 * the new status comes back through the subscription. Cancelling also waits for a confirmation, so
 * it runs as a coroutine and checks its ground again before acting.
 */
#include "ui/rh/liste_conges.h"

#include "domain/format_fr.h"
#include "rh/rh_service.h"
#include "session/session_controller.h"
#include "socle/theme/orvantis_theme.h"
#include "socle/widgets/action_page.h"
#include "socle/widgets/confirmer.h"
#include "socle/widgets/navigateur.h"
#include "ui/commun/pastille.h"
#include "ui/commun/ligne_compte.h"
#include "ui/commun/executer.h"
#include "ui/commun/lignes_referentiels.h"
#include "ui/rh/affichage_conges.h"
#include "ui/rh/rh_de.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace affichage_conges;

namespace {

// How long a row is held down before it offers the cancellation.
constexpr int dureeAppuiLong = 600;

// Holding the row down, or its context menu (the desktop's long press).
void surAppuiLong(LigneCompte *ligne, std::function<void()> action)
{
    // The timer is a child of the row, so a redraw that deletes the row also ends a press in
    // progress. Being single-shot, it runs the action once per hold, however long the hold lasts.
    auto *minuterie = new QTimer(ligne);
    minuterie->setSingleShot(true);
    minuterie->setInterval(dureeAppuiLong);
    QObject::connect(minuterie, &QTimer::timeout, ligne, action);
    QObject::connect(ligne, &LigneCompte::pressed, minuterie, qOverload<>(&QTimer::start));
    // Letting go before 600 ms stops the timer: a press of 200 ms never reaches the action.
    QObject::connect(ligne, &LigneCompte::released, minuterie, &QTimer::stop);
    ligne->setContextMenuPolicy(Qt::CustomContextMenu);
    // The move comes last because the timeout connection above still needed its own copy of the
    // action.
    QObject::connect(ligne, &QWidget::customContextMenuRequested, ligne, [action = std::move(action)] { action(); });
}

QToolButton *boutonDecision(const char *nom, icones::Forme forme, QRgb couleur, const char *infobulle)
{
    auto *bouton = lignes_referentiels::bouton(QString::fromLatin1(nom), forme, QString::fromUtf8(infobulle));
    bouton->setIcon(icones::icone(forme, QColor::fromRgba(couleur)));
    return bouton;
}

} // namespace

ListeConges::ListeConges(SessionController &session, bool peutGerer, QWidget *parent)
    : ListeOnglet(session, QStringLiteral("conges"), QStringLiteral("Aucune demande de congé."), parent)
    , _peutGerer(peutGerer)
{
    // The builder reads _conges and _noms at the time it runs, so a redraw needs no data passed to
    // it. Rows keep the order of _conges.
    listerSansAttente([this] {
        std::vector<QWidget *> lignes;
        for (const CongeLocal &conge : _conges)
            lignes.push_back(_ligne(conge));
        return lignes;
    });
    // Names are rebuilt from scratch, so a deleted employee leaves no stale entry. The redraw must
    // be asked for here, since _conges does not change when a name does.
    garder(rhDe(session).observerEmployes([this](const std::vector<EmployeLocal> &employes) {
        _noms.clear();
        for (const EmployeLocal &employe : employes)
            _noms.insert(employe.uuid(), RhService::nomComplet(employe));
        actualiser();
    }));
    garder(rhDe(session).observerConges(tenir(_conges)));
}

ListeConges::~ListeConges() = default;

QWidget *ListeConges::_ligne(const CongeLocal &conge)
{
    const QString &statut = conge.statut();
    // A status text that reads as neither asked for nor approved gets no buttons and no long
    // press, just the pill.
    const auto connu = lireCongeLocalStatut(statut);
    const bool enDemande = connu == CongeLocalStatut::demande;
    const QString titre = _noms.value(conge.employeUuid(), QStringLiteral("Employé")) + QStringLiteral("  -  ")
                          + libelleDe(typesConge, conge.typeConge());
    // The two dates go in with a single arg() call, so neither text is searched for the other's
    // placeholder; the day count then fills %3.
    QString sousTitre = QStringLiteral("Du %1 au %2  (%3 j)")
                            .arg(FormatFr::dateIso(conge.dateDebut()), FormatFr::dateIso(conge.dateFin()))
                            .arg(conge.nombreJours());
    const QString decideur = conge.decidePar().value_or(QString());
    if (!enDemande && !decideur.isEmpty())
        sousTitre += QStringLiteral("\nDécidé par ") + decideur;

    auto *ligne = new LigneCompte(icones::dessin(icones::Forme::horloge, 24, couleurConge(statut)), titre, sousTitre);
    ligne->setObjectName(QStringLiteral("ligne"));
    // The handlers keep a copy of the uuid, because conge refers into _conges, which can be
    // refilled while the row is on screen.
    const QString uuid = conge.uuid();
    if (enDemande && _peutGerer) {
        auto *refuser = boutonDecision("refuser", icones::Forme::erreur, couleurs::rouge, "Refuser");
        auto *approuver = boutonDecision("approuver", icones::Forme::valider, couleurs::vert, "Approuver");
        connect(refuser, &QToolButton::clicked, this, [this, uuid] {
            executer(this, session(), [&] { rhDe(session()).deciderConge(uuid, false); },
                     QStringLiteral("Demande refusée."));
        });
        connect(approuver, &QToolButton::clicked, this, [this, uuid] {
            executer(this, session(), [&] { rhDe(session()).deciderConge(uuid, true); },
                     QStringLiteral("Demande approuvée."));
        });
        auto *boutons = new QWidget;
        auto *rangee = new QHBoxLayout(boutons);
        rangee->setContentsMargins(0, 0, 0, 0);
        rangee->addWidget(refuser);
        rangee->addWidget(approuver);
        ligne->ajouterFin(boutons);
    } else {
        ligne->ajouterFin(new Pastille(libelleDe(statutsConge, statut), couleurConge(statut)));
    }
    // A pending request offers a manager both the buttons and the long press; an approved one has
    // its pill and the long press.
    if (_peutGerer && (enDemande || connu == CongeLocalStatut::approuve))
        surAppuiLong(ligne, [this, uuid] { lancerAction(this, [this, uuid] { return _annuler(uuid); }); });
    return ligne;
}

// Takes the uuid by value: the coroutine is suspended while the question is open, and a reference
// could outlive the row it came from.
QCoro::Task<> ListeConges::_annuler(QString uuid)
{
    // The list can be destroyed while the dialog is open. The guarded pointer is tested right
    // after the wait, before _conges or session() is touched.
    const QPointer<QWidget> moi(this);
    const bool confirme = co_await confirmer(this, QStringLiteral("Annuler ce congé ?"),
                                             QStringLiteral("La demande passera au statut annulé."),
                                             QStringLiteral("Annuler le congé"));
    if (!confirme || !estAffichee(moi))
        co_return;
    // The row may have gone meanwhile (the server's pull, another decision).
    if (std::ranges::none_of(_conges, [&](const CongeLocal &conge) { return conge.uuid() == uuid; }))
        co_return;
    executer(this, session(), [&] { rhDe(session()).annulerConge(uuid); }, QStringLiteral("Congé annulé."));
}
