#include "sync/entretien_base.h"

#include "data/app_database.h"
#include "data/connexion.h"
#include "data/produits/etalement_ordre.h"
#include "data/sur_un_fil.h"
#include "data/traces_data.h"
#include "sync/ecriture_pages.h"
#include "sync/taille_transaction.h"
#include "sync/texte_erreur.h"
#include "sync/traces_sync.h"

#include <QCoro/QCoroFuture>

namespace {

qint64 entier(Connexion &connexion, const QString &pragma)
{
    return std::get<qint64>(connexion.requete(pragma).at(0).valeurs().at(0));
}

// Only a file made in incremental mode can give pages back without a whole
// VACUUM, which would hold every sale back for as long as it copies the file.
// Below a tenth, free pages are left for the next rows.
void rendrePagesLibres(Connexion &connexion, const std::atomic<bool> &arret)
{
    if (entier(connexion, QStringLiteral("PRAGMA auto_vacuum")) != 2)
        return;
    const qint64 libres = entier(connexion, QStringLiteral("PRAGMA freelist_count"));
    if (libres * 10 < entier(connexion, QStringLiteral("PRAGMA page_count")))
        return;
    while (!arret && entier(connexion, QStringLiteral("PRAGMA freelist_count")) > 0) {
        connexion.executer(QStringLiteral("PRAGMA incremental_vacuum(%1)").arg(EntretienBase::pagesParEtape));
        // As after each step of the purge, whose connection this is: its
        // commits leave the log to be put back into the file here, not at
        // a commit of the till's; the file only gets shorter then.
        connexion.requete(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    }
}

// The search order's keys spread again once they stand too close, in
// transactions as short as a pulled page's; the watchers hear of each.
void etalerOrdre(const BaseDeDonnees::Ouvreur &ouvrir, const std::atomic<bool> &arret,
                 const std::function<void(EcrituresRetenues)> &signaler)
{
    BaseDeDonnees base(ouvrir);
    // As a page's: a power cut takes back the last steps, where they stood.
    base.executerSql(QStringLiteral("PRAGMA synchronous = NORMAL"));
    TailleTransaction taille(64, EcriturePages::dureeTransaction);
    while (!arret) {
        EcrituresRetenues ecrites;
        const auto avant = std::chrono::steady_clock::now();
        const EtalementOrdre::Etape etape = base.transactionRetenue(
            ecrites, [&] { return EtalementOrdre::etape(base, qint64(taille.taille())); });
        taille.ajuster(size_t(etape.travail), std::chrono::duration_cast<TailleTransaction::Duree>(
                                                  std::chrono::steady_clock::now() - avant));
        signaler(std::move(ecrites));
        if (etape.finie)
            return;
    }
}

} // namespace

EntretienBase::EntretienBase(AppDatabase &base, Horloge horloge)
    : _base(base)
    , _horloge(std::move(horloge))
{
}

EntretienBase::~EntretienBase()
{
    _arret->store(true);
    // A failed run was journalled by its task; waiting would throw it again.
    try {
        _travail.waitForFinished();
    } catch (const std::exception &) {
    }
}

QCoro::Task<> EntretienBase::executerSiDu()
{
    const QDateTime maintenant = _horloge();
    const QDate jour = maintenant.toUTC().date();
    if (_travail.isRunning() || _dernierJour == jour)
        co_return;
    const Garde vie = _vie.garde();
    try {
        BaseDeDonnees::Ouvreur ouvrir = _base.ouvreurEntretien();
        _travail = surUnFil([ouvrir = std::move(ouvrir), arret = _arret, maintenant, contexte = &_contexte,
                             base = &_base] {
            // Told on the event loop, where the watchers live; dropped with the context.
            const auto signaler = [base, contexte](EcrituresRetenues ecritures) {
                QMetaObject::invokeMethod(
                    contexte, [base, ecritures = std::move(ecritures)] { base->signalerEcritures(ecritures); },
                    Qt::QueuedConnection);
            };
            const std::unique_ptr<Connexion> connexion = ouvrir();
            PurgeHistorique purge(*connexion, maintenant);
            while (!*arret && purge.etape())
                signaler(purge.prendreEcritures());
            etalerOrdre(ouvrir, *arret, signaler);
            rendrePagesLibres(*connexion, *arret);
            return purge.resultat();
        });
        const ResultatPurge resultat = co_await _travail;
        if (!vie.valide())
            co_return;
        if (resultat.total() > 0)
            _base.journaliser(PurgeHistorique::ligneJournal(resultat));
        _dernierJour = jour;
    } catch (const std::exception &erreur) {
        if (!vie.valide())
            co_return;
        qCWarning(tracesSync, "Entretien de la base impossible : %s", qUtf8Printable(codeEchec(erreur)));
        _base.journaliser(QStringLiteral("Purge de l'historique ancien impossible : ") + texteErreur(erreur),
                          QStringLiteral("erreur"));
    }
}
