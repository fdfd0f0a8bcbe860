#include "resto/resto_suite_service.h"

#include "data/resto/resto_reservations_paiements.h"

RestoSuiteService::RestoSuiteService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

QString RestoSuiteService::libelleStatut(const QString &statut)
{
    using R = RestoReservationsPaiements;
    if (statut == R::enAttente)
        return QStringLiteral("En attente");
    if (statut == R::confirmee)
        return QStringLiteral("Confirmée");
    if (statut == R::terminee)
        return QStringLiteral("Terminée");
    if (statut == R::annulee)
        return QStringLiteral("Annulée");
    if (statut == R::noShow)
        return QStringLiteral("Non présente");
    return statut;
}

QString RestoSuiteService::libelleStatutPaiement(const QString &statutPaiement)
{
    using R = RestoReservationsPaiements;
    if (statutPaiement == R::paye)
        return QStringLiteral("Payé intégralement");
    if (statutPaiement == R::partiel)
        return QStringLiteral("Acompte versé");
    if (statutPaiement == R::nonPaye)
        return QStringLiteral("Non payé");
    return statutPaiement;
}

std::unique_ptr<RequeteSurveillee>
RestoSuiteService::observerMotifs(std::function<void(const std::vector<MotifAnnulationLocal> &)> ecouteur)
{
    const auto &motifs = _db.motifsAnnulationLocaux();
    // SQL sorts the unranked first.
    return _db.surveiller(motifs, {.ordre = {motifs.ordre().croissant(), motifs.libelle().croissant()}},
                          std::move(ecouteur));
}

std::vector<MotifAnnulationLocal> RestoSuiteService::motifsActifs()
{
    const auto &motifs = _db.motifsAnnulationLocaux();
    return _db.selectionner(motifs, {.condition = motifs.actif().egal(true), .ordre = {motifs.ordre().croissant()}});
}
