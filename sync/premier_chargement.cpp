/*
 * Stores the reference lists, then pulls changes in a loop until the server announces no more.
 * Each turn takes the cursor from the database, asks for the page after it, checks the page's
 * shape and hands its changes to _pages with the cursor asked from and the next one. The position
 * thus lives in the database, not in a variable of the loop. Once the last page is written, the
 * completion flag and the sync time are stored.
 */
#include "sync/premier_chargement.h"

#include "data/app_database.h"
#include "sync/appliquer_referentiels.h"
#include "sync/horodatage.h"
#include "sync/position_serveur.h"

namespace {

[[noreturn]] void pageIllisible(const QString &raison)
{
    throw OrvantisException(QStringLiteral("page_illisible"), QStringLiteral("Page du serveur illisible : ") + raison);
}

bool curseurInvalide(const ApiException &erreur)
{
    return erreur.statut() == 409 && erreur.codeErreur() == QStringLiteral("curseur_invalide");
}

// Reals pass too: 1200.0 gives 1200. A number such as 1e19 passes the first test but has no 64-bit
// value, hence the second message.
qint64 curseurDeLaPage(const Json &page)
{
    const auto curseur = page.find("curseur");
    if (curseur == page.end() || !curseur->is_number())
        pageIllisible(QStringLiteral("« curseur » n'est pas un nombre."));
    const std::optional<qint64> position = positionServeur(*curseur);
    if (!position)
        pageIllisible(QStringLiteral("« curseur » est hors limites."));
    return *position;
}

} // namespace

PremierChargement::PremierChargement(ApiOrvantis &api, AppDatabase &base, int taillePage, Garde garde)
    : _api(api)
    , _base(base)
    , _taillePage(taillePage)
    , _garde(std::move(garde))
    , _pages(base, &QDateTime::currentDateTime)
{
}

QCoro::Task<> PremierChargement::executer(std::function<void(const Progression &)> progression)
{
    const auto signaler = [&progression](const QString &etape, qint64 nombre = 0) {
        if (progression)
            progression(Progression{etape, nombre});
    };
    try {
        signaler(QStringLiteral("referentiels"));
        const auto societe = _base.premier(_base.societesLocales());
        const std::optional<QString> logoHash = societe ? societe->logoHash() : std::nullopt;
        const Json referentiels = co_await _garde(_api.referentiels(logoHash));
        // The answer is awaited before the transaction opens, so none stays open during the
        // network wait.
        _base.transaction([&] { appliquerReferentiels(_base, referentiels); });
        _base.journaliser(QStringLiteral("Référentiels chargés."));

        qint64 total = 0;
        bool rechargementFait = false;
        for (;;) {
            // Read again each turn, since writing a page or the reset below changes it.
            const qint64 curseur = _base.curseur();
            signaler(QStringLiteral("catalogue"), total);
            const Query query{{QStringLiteral("since"), QString::number(curseur)},
                              {QStringLiteral("limit"), QString::number(_taillePage)}};
            Json page;
            try {
                page = co_await _garde(
                    _api.appeler(QStringLiteral("GET"), QStringLiteral("/sync/pull"), std::nullopt, query));
            } catch (const ApiException &erreur) {
                // One full reload per run: a second refusal, even of cursor 0, is thrown instead
                // of emptying the tables in a loop.
                if (rechargementFait || !curseurInvalide(erreur))
                    throw;
                _base.journaliser(QStringLiteral("Curseur inconnu du serveur : rechargement complet."),
                                  QStringLiteral("erreur"));
                // Rows and cursor go in one transaction, so a stop midway cannot leave emptied
                // tables beside the old cursor. The next turn asks with since=0.
                _base.transaction([&] {
                    _base.supprimerTout(_base.famillesLocales());
                    _base.supprimerTout(_base.produitsLocaux());
                    _base.supprimerTout(_base.clientsLocaux());
                    _base.ecrireEtat(QStringLiteral("curseur"), QStringLiteral("0"));
                });
                rechargementFait = true;
                continue;
            }
            if (!page.is_object())
                pageIllisible(QStringLiteral("ce n'est pas un objet."));
            // Only a literal true counts: absent, null or 1 makes this page the last.
            const bool suite = page.value("a_suite", Json()) == true;
            const qint64 suivant = curseurDeLaPage(page);
            // Asked from 500, a page that answers 500 with more to come stops the load; the same
            // 500 with nothing to follow is a normal last page.
            if (suite && suivant == curseur) {
                // Asking again would bring the same page back forever.
                const OrvantisException arret(QStringLiteral("curseur_immobile"),
                                              QStringLiteral("Le serveur annonce une suite sans avancer le curseur."));
                _base.journaliser(QStringLiteral("Premier chargement interrompu : ") + arret.message(),
                                  QStringLiteral("erreur"));
                throw arret;
            }
            const auto changements = page.find("changements");
            // An absent list counts as an empty one and still goes to ecrire with its cursors; a
            // null or an object is refused.
            Json aEcrire = changements == page.end() ? Json::array() : std::move(*changements);
            if (!aEcrire.is_array())
                pageIllisible(QStringLiteral("ce n'est pas une liste de changements."));
            // Declared outside the try, so it keeps what ecrire recorded even when ecrire throws.
            EcrituresRetenues ecrites;
            std::exception_ptr echec;
            try {
                total += co_await _garde(_pages.ecrire(std::move(aEcrire), curseur, suivant, ecrites));
            } catch (...) {
                echec = std::current_exception();
            }
            // What committed before a failure is told too.
            _base.signalerEcritures(ecrites);
            if (echec)
                std::rethrow_exception(echec);
            if (!suite)
                break;
        }

        // Reached only through the break above: a load cut short leaves both keys as they were.
        _base.transaction([&] {
            _base.ecrireEtat(QStringLiteral("premier_chargement_ok"), QStringLiteral("1"));
            _base.ecrireEtat(QStringLiteral("dernier_sync_reussi"), horodatageLocal(QDateTime::currentDateTime()));
        });
        _base.journaliser(QStringLiteral("Premier chargement terminé (%1 enregistrements).").arg(total));
        signaler(QStringLiteral("termine"), total);
    } catch (const ApiException &erreur) {
        _base.journaliser(QStringLiteral("Premier chargement interrompu : ") + erreur.message(),
                          QStringLiteral("erreur"));
        throw;
    }
}
