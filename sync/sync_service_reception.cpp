/*
 * Brings the server's data into the local database: pages of changes from a stored cursor, the
 * consultation history and the management snapshot. _recevoir first moves the cursor back if
 * changes were passed over, then _recevoirPages asks for pages until the server announces no more,
 * each checked by lirePage before it is written. Progress lives in the database state, so a later
 * run starts from the stored cursor. The history and the snapshot are optional: their failures are
 * logged and swallowed, except network errors and interruptions, which reach the caller.
 */
#include "sync/sync_service.h"

#include "data/app_database.h"
#include "data/donnees_exception.h"
#include "data/donnees_serveur.h"
#include "sync/ecriture_pages.h"
#include "sync/gestion_avancee.h"
#include "sync/historique_synchro.h"
#include "sync/horodatage.h"
#include "data/lignes_en_attente.h"
#include "socle/base/operation_interrompue_exception.h"
#include "sync/position_serveur.h"
#include "sync/texte_erreur.h"

namespace {

const QString &cleCurseur = EcriturePages::cleCurseur;
const QString &cleReprise = EcriturePages::cleReprise;
const QString cleInstantaneLe = QStringLiteral("gestion.instantane_le");
const QString cleARafraichir = QStringLiteral("gestion.a_rafraichir");
constexpr qint64 delaiInstantaneMs = 300 * 1000;

// Being marked as not returning lets lirePage use the checked values straight after a call, with
// no further branch.
[[noreturn]] void pageIllisible(const QString &raison)
{
    throw DonneesException(DonneesServeur::codeRefus, QStringLiteral("Page du serveur illisible : ") + raison);
}

struct PageChangements
{
    Json changements = Json::array();
    qint64 curseur = 0;
    bool aSuite = false;
};

// The cursor is mandatory, because without it the next request would have no position. A bad page
// throws here, before any of it is written.
PageChangements lirePage(const Json &reponse)
{
    PageChangements page;
    // An absent or null list means a page without changes; any other type than a list is an error.
    if (const auto changements = reponse.find("changements"); changements != reponse.end() && !changements->is_null()) {
        if (!changements->is_array())
            pageIllisible(QStringLiteral("\"changements\" n'est pas une liste."));
        page.changements = *changements;
    }
    const auto curseur = reponse.find("curseur");
    if (curseur == reponse.end() || !curseur->is_number())
        pageIllisible(QStringLiteral("\"curseur\" manque ou n'est pas un nombre."));
    const std::optional<qint64> position = positionServeur(*curseur);
    if (!position)
        pageIllisible(QStringLiteral("\"curseur\" ne tient pas sur 64 bits (%1).")
                          .arg(QString::fromStdString(curseur->dump())));
    page.curseur = *position;
    const auto suite = reponse.find("a_suite");
    // Only the JSON value true counts. A missing member, the number 1 or the text "true" all end
    // the reception after this page.
    page.aSuite = suite != reponse.end() && *suite == true;
    return page;
}

// Moves the cursor back to where changes were passed over, once the
// operations that held them back have all gone.
void reprendreChangementsSautes(AppDatabase &base)
{
    const auto reprise = base.lireEtat(cleReprise);
    // The mark is kept as long as one operation still holds lines back; going back earlier would
    // pass over the same changes again.
    if (!reprise || !LignesEnAttente::lire(base).uuids().isEmpty())
        return;
    base.transaction([&] {
        bool lisible = false;
        const qint64 position = reprise->toLongLong(&lisible);
        // The cursor only ever moves back here. With a mark at 120 and the cursor at 200, it
        // returns to 120. With the cursor already at 0, or a mark that is not a number, it stays
        // put and the mark is simply erased.
        if (lisible && position < base.curseur())
            base.ecrireEtat(cleCurseur, QString::number(position));
        base.effacerEtats(cleReprise);
    });
}

} // namespace

QCoro::Task<bool> SyncService::_recevoir(ApiOrvantis &api)
{
    reprendreChangementsSautes(_baseDonnees);
    // The open pages re-read what the pull changed once, when it ends, and
    // not after every page: a page then costs the same however much they read.
    EcrituresRetenues ecrites;
    try {
        const bool fini = co_await _recevoirPages(api, ecrites);
        _baseDonnees.signalerEcritures(ecrites);
        co_return fini;
    } catch (const OperationInterrompueException &) {
        // The database may be gone with its session.
        throw;
    } catch (...) {
        // Pages received before the error may already have changed the database, so the open pages
        // are told of them before the error goes on.
        _baseDonnees.signalerEcritures(ecrites);
        throw;
    }
}

QCoro::Task<bool> SyncService::_recevoirPages(ApiOrvantis &api, EcrituresRetenues &ecrites)
{
    for (;;) {
        // The position is read from the database on each turn and not carried over from the
        // answer, so the request follows what was really stored.
        const qint64 depuis = _baseDonnees.curseur();
        const Query query{{QStringLiteral("since"), QString::number(depuis)},
                          {QStringLiteral("limit"), QString::number(taillePage)}};
        Json reponse;
        try {
            reponse = co_await _attendre(
                api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/pull"), std::nullopt, query));
        } catch (const ApiException &erreur) {
            // Only this refusal of the cursor is handled here; any other error goes up to
            // _recevoir.
            if (erreur.statut() != 409 || erreur.codeErreur() != QStringLiteral("curseur_invalide"))
                throw;
            // The reload starts from the beginning: asking from the position
            // the server rejected would be rejected again, run after run.
            _baseDonnees.transaction([&] {
                _baseDonnees.ecrireEtat(QStringLiteral("premier_chargement_ok"), QStringLiteral("0"));
                _baseDonnees.ecrireEtat(cleCurseur, QStringLiteral("0"));
                // The mark for passed over changes goes too: a reload from 0 covers whatever
                // position it held.
                _baseDonnees.effacerEtats(cleReprise);
                _baseDonnees.journaliser(QStringLiteral(
                                             "Curseur inconnu du serveur : rechargement complet nécessaire."),
                                         QStringLiteral("erreur"));
            });
            co_return false;
        }
        PageChangements page = lirePage(reponse);
        // Only the list is moved out of the page, so its cursor and its "a_suite" flag can still
        // be read below.
        co_await _attendre(_pages->ecrire(std::move(page.changements), depuis, page.curseur, ecrites));
        if (!page.aSuite)
            co_return true;
        // For example, a request since 300 answered with cursor 300 and more to come. The changes
        // of that page have been written by now.
        if (page.curseur == depuis) {
            // Asking again would bring the same page for ever.
            _baseDonnees.journaliser(
                QStringLiteral("Réception arrêtée : le serveur annonce une suite sans avancer le curseur (%1).")
                    .arg(depuis),
                QStringLiteral("erreur"));
            co_return true;
        }
    }
}

QCoro::Task<> SyncService::_chargerHistorique(ApiOrvantis &api)
{
    // The session's garde when there is one: the database goes with the session.
    HistoriqueSynchro historique(api, _baseDonnees, taillePage, _gardeExterne.value_or(_vie.garde()));
    try {
        co_await _attendre(historique.executer());
    } catch (const OperationInterrompueException &) {
        throw;
    } catch (const ApiException &erreur) {
        // A network failure would hit the next requests as well, so it goes up; any other refusal
        // costs only the history.
        if (erreur.reseau())
            throw;
        _baseDonnees.journaliser(QStringLiteral("Historique de consultation non chargé : ") + erreur.message(),
                                 QStringLiteral("erreur"));
    } catch (const std::exception &erreur) {
        _baseDonnees.journaliser(QStringLiteral("Historique de consultation non chargé : ") + texteErreur(erreur),
                                 QStringLiteral("erreur"));
    }
}

QCoro::Task<> SyncService::_rafraichirGestion(ApiOrvantis &api)
{
    const QDateTime maintenant = _horloge();
    const QDateTime tampon
        = QDateTime::fromString(_baseDonnees.lireEtat(cleInstantaneLe).value_or(QString()), Qt::ISODateWithMs);
    // A missing or unreadable stamp is not recent. At 299999 ms the snapshot is still kept, at
    // 300000 ms it is asked for again.
    const bool recent = tampon.isValid() && tampon.msecsTo(maintenant) < delaiInstantaneMs;
    // The value "1" forces the request even when the stamp is recent.
    if (_baseDonnees.lireEtat(cleARafraichir) != QStringLiteral("1") && recent)
        co_return;
    try {
        GestionAvancee gestion(_baseDonnees, _horloge, _nouvelUuid);
        const Json instantane = co_await _attendre(api.instantaneGestion());
        gestion.memoriserInstantane(instantane);
    } catch (const OperationInterrompueException &) {
        throw;
    } catch (const ApiException &erreur) {
        if (erreur.reseau())
            throw;
        // The failure is stamped like a load, so a server that keeps refusing is not asked at
        // every run but once the delay has passed, unless the refresh flag is "1". A network error
        // leaves the stamp alone.
        _baseDonnees.ecrireEtat(cleInstantaneLe, horodatageLocal(_horloge()));
        _baseDonnees.journaliser(QStringLiteral("Instantané de gestion non chargé : ") + erreur.message(),
                                 QStringLiteral("erreur"));
    } catch (const std::exception &erreur) {
        _baseDonnees.ecrireEtat(cleInstantaneLe, horodatageLocal(_horloge()));
        _baseDonnees.journaliser(QStringLiteral("Instantané de gestion non chargé : ") + texteErreur(erreur),
                                 QStringLiteral("erreur"));
    }
}
