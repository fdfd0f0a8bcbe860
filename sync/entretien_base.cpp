#include "sync/entretien_base.h"

#include "data/app_database.h"
#include "data/connexion.h"
#include "data/sur_un_fil.h"
#include "data/traces_data.h"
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
            const std::unique_ptr<Connexion> connexion = ouvrir();
            PurgeHistorique purge(*connexion, maintenant);
            while (!*arret && purge.etape()) {
                // Told on the event loop, where the watchers live; dropped with the context.
                QMetaObject::invokeMethod(
                    contexte, [base, ecritures = purge.prendreEcritures()] { base->signalerEcritures(ecritures); },
                    Qt::QueuedConnection);
            }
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
