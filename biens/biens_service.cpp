#include "biens/biens_service.h"

#include "data/requete_surveillee.h"
#include "domain/monnaie_de_base.h"
#include "gestion/droits_utilisateur.h"
#include "gestion/texte_nettoye.h"

BiensService::BiensService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

BiensService::~BiensService() = default;

const std::vector<TypeBien> &BiensService::typesBien()
{
    static const std::vector<TypeBien> types{
        {QStringLiteral("immeuble"), QStringLiteral("Immeuble")},
        {QStringLiteral("appartement"), QStringLiteral("Appartement")},
        {QStringLiteral("villa"), QStringLiteral("Villa / maison")},
        {QStringLiteral("terrain"), QStringLiteral("Terrain")},
        {QStringLiteral("boutique"), QStringLiteral("Boutique / local")},
        {QStringLiteral("bureau"), QStringLiteral("Bureau")},
        {QStringLiteral("vehicule"), QStringLiteral("Véhicule")},
        {QStringLiteral("materiel"), QStringLiteral("Matériel / équipement")},
        {QStringLiteral("mobilier"), QStringLiteral("Mobilier")},
        {QStringLiteral("autre"), QStringLiteral("Autre")},
    };
    return types;
}

QString BiensService::dateIso(const QDate &date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

void BiensService::_exiger(const QStringList &codes)
{
    if (!aUnDroit(codes))
        throw BienException(GestionException::droitInsuffisant().message());
}

std::optional<QString> BiensService::_net(const std::optional<QString> &texte)
{
    return texteNettoye(texte);
}

Monnaie BiensService::_monnaie()
{
    return monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
}

QString BiensService::_numero(const QString &prefixe, const QString &uuid)
{
    return prefixe + uuid.left(6).toUpper();
}

std::optional<BienLocal> BiensService::bien(const QString &uuid)
{
    return _db.biensLocaux().trouver(uuid);
}

BiensService::Surveillance BiensService::observerBiens(Ecouteur<BienLocal> ecouteur)
{
    const auto &t = _db.biensLocaux();
    return _db.surveiller(t, {.ordre = {t.nom().croissant()}}, std::move(ecouteur));
}

BiensService::Surveillance BiensService::observerBien(const QString &uuid,
                                                      std::function<void(const std::optional<BienLocal> &)> ecouteur)
{
    const auto &t = _db.biensLocaux();
    return _db.surveiller(t, {.condition = t.uuid().egal(uuid)},
                          [ecouteur = std::move(ecouteur)](const std::vector<BienLocal> &lignes) {
                              ecouteur(lignes.empty() ? std::nullopt : std::optional<BienLocal>(lignes.front()));
                          });
}

BiensService::Surveillance BiensService::observerVentes(Ecouteur<VenteBienLocale> ecouteur)
{
    const auto &t = _db.ventesBiensLocales();
    return _db.surveiller(t, {.ordre = {t.dateVente().decroissant()}}, std::move(ecouteur));
}

BiensService::Surveillance BiensService::observerLocations(Ecouteur<LocationBienLocale> ecouteur)
{
    const auto &t = _db.locationsBiensLocales();
    return _db.surveiller(t, {.ordre = {t.dateDebut().decroissant()}}, std::move(ecouteur));
}

BiensService::Surveillance BiensService::observerEcheances(const QString &locationUuid,
                                                           Ecouteur<EcheanceLoyerLocale> ecouteur)
{
    const auto &t = _db.echeancesLoyerLocales();
    return _db.surveiller(t, {.condition = t.locationUuid().egal(locationUuid), .ordre = {t.numeroEcheance().croissant()}},
                          std::move(ecouteur));
}

BiensService::Surveillance BiensService::observerProprietaires(Ecouteur<ProprietaireLocal> ecouteur)
{
    const auto &t = _db.proprietairesLocaux();
    return _db.surveiller(t, {.ordre = {t.nom().croissant()}}, std::move(ecouteur));
}

BiensService::Surveillance BiensService::observerReversements(const QString &proprietaireUuid,
                                                              Ecouteur<ReversementLocal> ecouteur)
{
    const auto &t = _db.reversementsLocaux();
    return _db.surveiller(
        t, {.condition = t.proprietaireUuid().egal(proprietaireUuid), .ordre = {t.dateReversement().decroissant()}},
        std::move(ecouteur));
}

BiensService::Surveillance BiensService::observerReservations(Ecouteur<ReservationBienLocale> ecouteur)
{
    const auto &t = _db.reservationsBiensLocales();
    return _db.surveiller(t, {.ordre = {t.dateDebut().croissant()}}, std::move(ecouteur));
}

BiensService::Surveillance BiensService::observerChauffeurs(Ecouteur<ChauffeurLocal> ecouteur)
{
    const auto &t = _db.chauffeursLocaux();
    return _db.surveiller(t, {.ordre = {t.nom().croissant()}}, std::move(ecouteur));
}

BiensService::Surveillance BiensService::observerInterventions(const std::optional<QString> &bienUuid,
                                                               Ecouteur<InterventionBienLocale> ecouteur)
{
    const auto &t = _db.interventionsBiensLocales();
    Selection selection{.ordre = {t.dateOperation().decroissant()}};
    if (bienUuid)
        selection.condition = t.bienUuid().egal(*bienUuid);
    return _db.surveiller(t, selection, std::move(ecouteur));
}
