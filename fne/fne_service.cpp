/*
 * Checks and queues the requests to certify a sale or issue its credit note, and keeps the
 * settings of the server's access. Both requests first read the sale's state anew and stop at the
 * first obstacle; the payload they queue carries the uuid by which the next reading of that state
 * recognises them. The settings are merged with the stored row, and the new row is handed over
 * together with the operation that sends them.
 */
#include "fne/fne_service.h"

#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "data/ventes/ventes_ligne_unique.h"
#include "fne/refus_fne.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"

#include <QUrl>

namespace {

const QString production = QStringLiteral("production");

// Only the server calls the service, with the key: over anything but TLS the
// key would cross the network in clear.
void controlerAdresse(const QString &adresse)
{
    // A blank address means that the stored one is kept, so there is nothing to check.
    if (adresse.isEmpty())
        return;
    const QUrl url(adresse, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        throw refusFne(RefusFne::adresseInvalide, {adresse});
}

// An empty text never erases: the former value comes back, or none if there was none.
std::optional<QString> renseigne(const QString &nouveau, const std::optional<QString> &ancien)
{
    return nouveau.isEmpty() ? ancien : std::optional(nouveau);
}

} // namespace

FneService::FneService(AppDatabase &db, Horloge horloge, GenerateurUuid nouvelUuid)
    : ServiceLocal(db, std::move(horloge), std::move(nouvelUuid))
{
}

FneService::~FneService() = default;

std::optional<FneParametreLocal> FneService::parametres()
{
    return lireLigneUnique(_db, _db.fneParametresLocaux());
}

bool FneService::estConfigure()
{
    const auto lus = parametres();
    if (!lus)
        return false;
    // Only the chosen environment's pair counts: a complete production pair does not make the test
    // environment configured.
    if (lus->environnement() == production)
        return !lus->urlProduction().value_or(QString()).isEmpty() && lus->cleProductionDefinie();
    // Every environment other than production is judged on the test pair.
    return !lus->urlTest().value_or(QString()).isEmpty() && lus->cleTestDefinie();
}

EtatFneVente FneService::etatVente(const QString &venteUuid)
{
    return EtatFneVente::lire(_db, venteUuid);
}

FneService::Surveillance FneService::observerVente(const QString &venteUuid,
                                                   std::function<void(const EtatFneVente &)> ecouteur)
{
    // Any write to either table may change the state: a request queued,
    // sent, or a result pulled.
    return _db.surveiller(QStringLiteral("SELECT 1"), {},
                          {_db.fneCertificationsLocales().nomSql(), _db.outboxOps().nomSql()},
                          [this, venteUuid, ecouteur = std::move(ecouteur)](const auto &) {
                              // The query's own result is ignored; it serves as a signal, and the
                              // state is read in full each time. The callback holds this, so the
                              // service has to outlive the surveillance.
                              ecouteur(etatVente(venteUuid));
                          });
}

void FneService::certifierVente(const QString &venteUuid)
{
    _exiger({droits::vente_create, droits::comptabilite_config});
    const auto vente = _db.ventesLocales().trouver(venteUuid);
    if (!vente)
        throw refusFne(RefusFne::venteIntrouvable);
    if (lireVenteLocaleStatut(vente->statut()) != VenteLocaleStatut::valide)
        throw refusFne(RefusFne::venteNonValide);
    const EtatFneVente etat = etatVente(venteUuid);
    // Tested before the waiting request, because a pending credit note also sets enAttente: such a
    // sale is answered as already certified.
    if (etat.certification)
        throw refusFne(RefusFne::dejaCertifiee);
    if (etat.enAttente)
        throw refusFne(RefusFne::demandeEnAttente);
    if (etat.resultatManquant)
        throw refusFne(RefusFne::resultatManquant);
    // The state finds this request again by "vente_uuid". Under another key it would go unnoticed
    // in the outbox, and a second request for the same sale would pass the checks above.
    _demander(types_operation::fne_certifier,
              Json{{"uuid", _uuid().toStdString()}, {"vente_uuid", venteUuid.toStdString()}});
}

void FneService::genererAvoir(const QString &venteUuid)
{
    _exiger({droits::ventes_annuler, droits::comptabilite_config});
    const EtatFneVente etat = etatVente(venteUuid);
    // The sale itself is not looked up: a uuid without a successful certification, known or not,
    // is refused here. Past this check the certification has a value, which the payload below
    // relies on.
    if (!etat.certification)
        throw refusFne(RefusFne::nonCertifiee);
    if (etat.avoir)
        throw refusFne(RefusFne::avoirDejaEmis);
    if (etat.enAttente)
        throw refusFne(RefusFne::demandeEnAttente);
    if (etat.resultatManquant)
        throw refusFne(RefusFne::resultatManquant);
    // Names the certification and not the sale, since the state matches credit note requests by
    // "certification_uuid".
    _demander(types_operation::fne_avoir, Json{{"uuid", _uuid().toStdString()},
                                                {"certification_uuid", etat.certification->uuid().toStdString()}});
}

void FneService::configurer(const QString &environnement, const QString &urlTest, const QString &urlProduction,
                            const QString &cleTest, const QString &cleProduction)
{
    _exiger({droits::societe_edit});
    if (environnement != QLatin1String("test") && environnement != production)
        throw refusFne(RefusFne::environnementInvalide);
    const QString adresseTest = urlTest.trimmed();
    const QString adresseProduction = urlProduction.trimmed();
    // Both addresses are checked, even the one of the environment not chosen, and before the
    // settings are read.
    controlerAdresse(adresseTest);
    controlerAdresse(adresseProduction);
    const QString clefTest = cleTest.trimmed();
    const QString clefProduction = cleProduction.trimmed();

    const auto &table = _db.fneParametresLocaux();
    const std::optional<FneParametreLocal> avant = parametres();
    // The stored row keeps its uuid when the settings change; a new one is drawn only the first
    // time.
    const QString uuid = avant ? avant->uuid() : _uuid();
    Json payload = {{"environnement", environnement.toStdString()}};
    // The pairs point to the trimmed texts above. A blank text is left out of the payload instead
    // of being sent empty, so changing only the environment sends that single field.
    for (const auto &[cle, valeur] : {std::pair{"url_test", &adresseTest}, std::pair{"url_production", &adresseProduction},
                                      std::pair{"cle_test", &clefTest}, std::pair{"cle_production", &clefProduction}}) {
        if (!valeur->isEmpty())
            payload[cle] = valeur->toStdString();
    }
    // The row records whether each key is defined, not the key. The flag is true if a key is typed
    // now or was defined before: a blank key over an earlier one gives false or true, hence true.
    const FneParametreLocal apres(
        {.uuid = uuid,
         .environnement = environnement,
         .urlTest = renseigne(adresseTest, avant ? avant->urlTest() : std::nullopt),
         .urlProduction = renseigne(adresseProduction, avant ? avant->urlProduction() : std::nullopt),
         .cleTestDefinie = !clefTest.isEmpty() || (avant && avant->cleTestDefinie()),
         .cleProductionDefinie = !clefProduction.isEmpty() || (avant && avant->cleProductionDefinie())});
    // The undo entry is made from the row as read before the change, which is none at the first
    // configuration.
    _operer(types_operation::fne_configurer, payload, {_snap(table, uuid, avant)},
            [&] { remplacerLigneUnique(_db, table, apres); });
}
