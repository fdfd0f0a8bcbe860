#include "sync/ecriture_pages.h"

#include "data/app_database.h"
#include "data/produits/recherche_produits.h"
#include "data/sur_un_fil.h"
#include "socle/base/operation_interrompue_exception.h"
#include "sync/appliquer_changements.h"
#include "sync/taille_transaction.h"

#include <QCoro/QCoroFuture>

#include <algorithm>

using Json = nlohmann::ordered_json;

const QString EcriturePages::cleCurseur = QStringLiteral("curseur");
const QString EcriturePages::cleReprise = QStringLiteral("curseur_reprise");

// What the worker holds between pages: its connection, opened at its first
// page, and what the page in progress wrote so far.
struct EcriturePages::Fil
{
    std::unique_ptr<AppDatabase> base;
    std::atomic<bool> arret = false;
    EcrituresRetenues ecrites;
    int appliques = 0;
    // The changes of the next transaction, kept from page to page: short
    // enough at first for a large file on a slow disk. So for the products
    // the next one puts in the search index.
    explicit Fil(Duree visee) : taille(16, visee), tailleIndex(64, visee) {}
    TailleTransaction taille;
    TailleTransaction tailleIndex;
};

namespace {

using Chrono = std::chrono::steady_clock;

void retenirReprise(AppDatabase &base, qint64 depuis)
{
    bool lisible = false;
    const qint64 retenue = base.lireEtat(EcriturePages::cleReprise).value_or(QString()).toLongLong(&lisible);
    if (!lisible || depuis < retenue)
        base.ecrireEtat(EcriturePages::cleReprise, QString::number(depuis));
}

} // namespace

EcriturePages::EcriturePages(AppDatabase &base, Horloge horloge, Duree duree)
    : _base(base)
    , _horloge(std::move(horloge))
    , _fil(std::make_shared<Fil>(duree))
{
}

EcriturePages::~EcriturePages()
{
    _fil->arret = true;
    // A failure of the page is its task's to report, not this destructor's.
    try {
        _travail.waitForFinished();
    } catch (const std::exception &) {
    }
}

QCoro::Task<int> EcriturePages::ecrire(Json changements, qint64 depuis, qint64 curseur, EcrituresRetenues &ecrites)
{
    // A page without changes only moves the cursor, on the event loop's own
    // connection: a commit of another connection would empty its cache.
    if (changements.empty()) {
        _base.transactionRetenue(ecrites, [&] { _base.ecrireEtat(cleCurseur, QString::number(curseur)); });
        co_return 0;
    }
    const Garde vie = _vie.garde();
    if (!_fil->base)
        _fil->base = std::make_unique<AppDatabase>(_base.ouvreurEntretien(), _horloge);
    _travail = surUnFil([fil = _fil, changements = std::move(changements), depuis, curseur]() mutable {
        AppDatabase &base = *fil->base;
        // A page's transactions are not synced one by one: a power cut can
        // only take the last ones back, the cursor's with them, and the page
        // is then pulled again. A sale's commit still syncs the log, theirs
        // included.
        base.executerSql(QStringLiteral("PRAGMA synchronous = NORMAL"));
        size_t debut = 0;
        while (debut < changements.size()) {
            if (fil->arret)
                throw OperationInterrompueException();
            const size_t fin = std::min(changements.size(), debut + fil->taille.taille());
            Json tranche = Json::array();
            for (size_t i = debut; i < fin; ++i)
                tranche.push_back(std::move(changements[i]));
            const auto avant = Chrono::now();
            const int appliques = base.transactionRetenue(fil->ecrites, [&] {
                const ResultatChangements resultat =
                    appliquerChangements(base, tranche, RechercheProduits::FinLot::enFile);
                if (resultat.sautees > 0)
                    retenirReprise(base, depuis);
                return resultat.appliques;
            });
            fil->appliques += appliques;
            fil->taille.ajuster(fin - debut, std::chrono::duration_cast<Duree>(Chrono::now() - avant));
            debut = fin;
        }
        // Then the products queued reach the search index, in transactions
        // sized as the changes' are, the cursor past the page with the last:
        // all of a page's at once held a sale back a quarter of a second.
        RechercheProduits::EnFile enFile;
        do {
            if (fil->arret)
                throw OperationInterrompueException();
            const auto avant = Chrono::now();
            base.transactionRetenue(fil->ecrites, [&] {
                enFile = RechercheProduits::indexerEnFile(base, qint64(fil->tailleIndex.taille()));
                if (enFile.restantes == 0)
                    base.ecrireEtat(cleCurseur, QString::number(curseur));
            });
            fil->tailleIndex.ajuster(size_t(enFile.indexees), std::chrono::duration_cast<Duree>(Chrono::now() - avant));
        } while (enFile.restantes > 0);
    });
    // A copy: this may be gone when the page ends.
    const QFuture<void> travail = _travail;
    std::exception_ptr echec;
    try {
        co_await travail;
    } catch (...) {
        echec = std::current_exception();
    }
    if (!vie.valide())
        throw OperationInterrompueException();
    ecrites.tables.unite(_fil->ecrites.tables);
    ecrites.lignes.unir(_fil->ecrites.lignes);
    _fil->ecrites = {};
    const int appliques = std::exchange(_fil->appliques, 0);
    if (echec)
        std::rethrow_exception(echec);
    co_return appliques;
}
