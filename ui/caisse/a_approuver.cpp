/*
 * Lists the closing corrections awaiting a decision and sends the user's approval or refusal to
 * the server. _lire fetches the requests, stores either an answer or an error and rebuilds _liste,
 * whose builder _construire picks what to show from that state. The buttons on the cards run
 * _decider, which checks the right again, asks for a reason when refusing, sends the decision and
 * reads the list afresh. _construire must test _enLecture, then _erreur, before it opens _reponse,
 * which holds a value only after a successful read.
 */
#include "ui/caisse/a_approuver.h"

#include "gestion/droits.h"
#include "socle/widgets/action_page.h"
#include "data/app_database.h"
#include "caisse/caisse_exception.h"
#include "ui/caisse/carte_correction.h"
#include "ui/commun/champs_reponse.h"
#include "session/corrections_cloture_en_ligne.h"
#include "ui/commun/dialogue_texte.h"
#include "gestion/droits_utilisateur.h"
#include "socle/widgets/ecran_vide.h"
#include "socle/widgets/icones.h"
#include "ui/caisse/icones_corrections.h"
#include "socle/widgets/indicateur_progression.h"
#include "socle/widgets/navigateur.h"
#include "socle/theme/orvantis_theme.h"
#include "session/session_controller.h"
#include "socle/widgets/snack.h"
#include "ui/commun/avec_monnaie.h"
#include "socle/widgets/texte_simple.h"
#include "sync/textes_en_ligne.h"
#include "socle/base/traduction.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

// The same right decides whether the buttons are drawn and whether a click goes through.
const QString droitApprouver = droits::caisse_regularisation_approuver;

QString montantDe(const Json &objet, const char *cle, const Monnaie &monnaie)
{
    return montant(champs_reponse::valeur(objet, cle), monnaie);
}

QToolButton *boutonDecision(const QString &nom, const QIcon &icone, const QString &infobulle)
{
    auto *bouton = new QToolButton;
    bouton->setObjectName(nom);
    bouton->setToolTip(infobulle);
    bouton->setIcon(icone);
    bouton->setIconSize(QSize(26, 26));
    bouton->setAutoRaise(true);
    bouton->setCursor(Qt::PointingHandCursor);
    return bouton;
}

} // namespace

AApprouver::AApprouver(SessionController &session, QWidget *parent)
    : QWidget(parent)
    , _session(session)
    , _liste(new AvecMonnaie(session, [this](const Monnaie &monnaie) { return _construire(monnaie); }))
{
    setObjectName(QStringLiteral("aApprouver"));
    auto *disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->addWidget(_liste);
    // The rows keep their height; the tab's room is left below them.
    disposition->addStretch();
    // Started last, because _lire begins by rebuilding _liste, which is then already in the
    // layout.
    lancerAction(this, [this] { return _lire(); });
}

// Rebuilds the list twice: at once to show progress, then with the result.
QCoro::Task<> AApprouver::_lire()
{
    const QPointer<QWidget> moi(this);
    _enLecture = true;
    _liste->reconstruire();
    const CorrectionsClotureEnLigne corrections(_session);
    std::optional<Json> reponse;
    // A failure is caught as an exception pointer, not thrown out of the coroutine, so it can be
    // turned into a message below. The lambda may capture locals by reference because the frame
    // holds them until the wait ends.
    const std::exception_ptr echec =
        co_await echecDeTache([&]() -> QCoro::Task<> { reponse = co_await corrections.demandees(); });
    // The widget may be gone after the wait, so no member is touched before this test.
    if (!estAffichee(moi))
        co_return;
    _enLecture = false;
    // Answer and error are replaced together: a failure leaves no old list behind, and a success
    // clears the old error.
    _reponse = std::move(reponse);
    _erreur = echec ? std::optional(messageEnLigne(echec)) : std::nullopt;
    _liste->reconstruire();
}

// The server's amounts are shown without currency, in its decimals.
QWidget *AApprouver::_construire(const Monnaie &monnaie)
{
    // Progress comes first, since during a new read the members still hold the result of the
    // previous one.
    if (_enLecture) {
        auto *attente = new QWidget;
        auto *centre = new QVBoxLayout(attente);
        centre->setContentsMargins(0, 32, 0, 32);
        centre->addWidget(new IndicateurProgression, 0, Qt::AlignCenter);
        return attente;
    }
    if (_erreur)
        return ecranVide(*_erreur);
    const Json vide = Json::array();
    const auto trouvee = _reponse->find("regularisations");
    // A missing key, or one that is not an array, counts as no request and leads to the empty
    // screen.
    const Json &demandes = trouvee != _reponse->end() && trouvee->is_array() ? *trouvee : vide;
    if (demandes.empty())
        return ecranVide(traduction::tr(QStringLiteral("Aucune demande en attente.")));

    AppDatabase *db = _session.db();
    // Read once per build and applied to all the cards; without an open database nobody can
    // decide.
    const bool peutDecider = db && aUnDroit(*db, {droitApprouver});
    auto *corps = new QWidget;
    auto *colonne = new QVBoxLayout(corps);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(10);
    // The answer itself carries the mark of a list kept from earlier, and the notice goes above
    // the cards.
    if (champs_reponse::vrai(*_reponse, "_hors_ligne"))
        colonne->addWidget(texteSimple(
            QStringLiteral("horsLigne"), Role::secondaire,
            traduction::tr(QStringLiteral("Hors ligne : liste conservée. L'approbation exige la connexion."))));
    for (const Json &demande : demandes) {
        // Entries that are not objects are skipped, as the card reads its fields by key.
        if (demande.is_object())
            colonne->addWidget(_carte(demande, peutDecider, monnaie));
    }
    return corps;
}

// Builds one card: the amount before and after as its title, then the gap before and after, the
// reason and, if required, the need for a higher level.
QWidget *AApprouver::_carte(const Json &demande, bool peutDecider, const Monnaie &monnaie)
{
    const QString fleche = QStringLiteral(" → ");
    QString sousTitre = traduction::tr(QStringLiteral("Écart")) + QLatin1Char(' ') + montantDe(demande, "ecart_avant", monnaie) + fleche
                        + montantDe(demande, "ecart_apres", monnaie) + QLatin1Char('\n') + champs_reponse::texte(demande, "motif");
    if (champs_reponse::vrai(demande, "exige_superieur"))
        sousTitre += QLatin1Char('\n') + traduction::tr(QStringLiteral("Hors plafond ou délai : approbation du plus haut niveau"));
    auto *carte = new CarteCorrection(
        QPixmap(), montantDe(demande, "montant_avant", monnaie) + fleche + montantDe(demande, "montant_corrige", monnaie), sousTitre);
    carte->setObjectName(QStringLiteral("demande"));
    // Without the right the request can still be read, but the card ends here with no buttons.
    if (!peutDecider)
        return carte;
    // Copied out because the request lives inside _reponse, which the next read replaces while a
    // click may still be pending.
    const QString uuid = champs_reponse::texte(demande, "uuid");
    QToolButton *approuver = boutonDecision(QStringLiteral("approuver"),
                                            icones::icone(icones::Forme::succes, QColor(couleurs::vert)),
                                            traduction::tr(QStringLiteral("Approuver")));
    QToolButton *refuser = boutonDecision(
        QStringLiteral("refuser"),
        icones_corrections::icone(icones_corrections::Forme::refuser, QColor(couleurs::rouge)),
        traduction::tr(QStringLiteral("Refuser")));
    connect(approuver, &QToolButton::clicked, this,
            [this, uuid] { lancerAction(this, [this, uuid] { return _decider(uuid, true); }); });
    connect(refuser, &QToolButton::clicked, this,
            [this, uuid] { lancerAction(this, [this, uuid] { return _decider(uuid, false); }); });
    carte->ajouterFin(approuver);
    carte->ajouterFin(refuser);
    return carte;
}

// Takes its arguments by value, as they must last through up to three waits: the reason, the
// sending and the new read.
QCoro::Task<> AApprouver::_decider(QString uuid, bool approuver)
{
    const QPointer<QWidget> moi(this);
    std::optional<EnvoiEnLigne> decision;
    // The right check and the preparation of the decision share one guard, so an exception from
    // either is shown in the same way.
    const std::exception_ptr refus = echecDe([&] {
        // Read afresh: the right may have gone since the list was drawn.
        AppDatabase *db = _session.db();
        if (!db || !aUnDroit(*db, {droitApprouver}))
            throw CaisseException(QStringLiteral("droit_insuffisant"),
                                  QStringLiteral("Vous n'avez pas le droit d'approuver ou de refuser une correction "
                                                 "de clôture."));
        // Prepared before the reason is asked, so a refusal at this stage costs the user no
        // typing.
        decision = CorrectionsClotureEnLigne(_session).decision(uuid);
    });
    if (refus) {
        afficherSnack(this, messageEnLigne(refus), Role::erreur);
        co_return;
    }

    // An approval sends the decision alone; a refusal adds the reason under "motif".
    Json corps = {{"decision", approuver ? "approuver" : "refuser"}};
    if (!approuver) {
        const std::optional<QString> motif = co_await demanderTexte(this, traduction::tr(QStringLiteral("Motif du refus")), true);
        // Without a reason the refusal is dropped: nothing is sent and the list stays as it is.
        if (!motif || !estAffichee(moi))
            co_return;
        corps["motif"] = motif->toStdString();
    }

    // Copied once the body is complete, so that the reason for a refusal is included.
    const std::optional<Json> corpsEnvoye = corps;
    std::optional<Json> reponse;
    // decision surely holds a value here, since a failure to prepare it returned earlier.
    const std::exception_ptr echec = co_await echecDeTache(
        [&]() -> QCoro::Task<> { reponse = co_await decision->envoyer(corpsEnvoye); });
    if (!estAffichee(moi))
        co_return;
    // After a failed sending the list is not read again, so the card and its buttons remain for
    // another try.
    if (echec) {
        afficherSnack(this, messageEnLigne(echec), Role::erreur);
        co_return;
    }
    afficherSnack(this, messageAction(*reponse, approuver ? traduction::tr(QStringLiteral("Correction approuvée."))
                                                          : traduction::tr(QStringLiteral("Correction refusée."))));
    // Reads the list again instead of removing the card locally, so what is shown comes from a new
    // answer.
    co_await _lire();
}
