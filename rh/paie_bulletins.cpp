/*
 * Reads payslips and moves them through their statuses: a draft can be validated or deleted, and a
 * validated one can be paid. The three status operations reread the stored row, refuse a wrong
 * status, then give _operer a snapshot of what they are about to change along with the local
 * change itself. Generation differs: demanderGeneration only sends a request and writes no payslip
 * here, and generationEnAttente looks for that request in the outbox.
 */
#include "rh/paie_service.h"

#include "data/operations_en_attente.h"
#include "data/paie/paie_bulletin_lignes.h"
#include "data/requete_surveillee.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"

#include <nlohmann/json.hpp>

namespace {

// One code serves the three status refusals; only the message tells them apart.
GestionException statutInvalide(const QString &message)
{
    return {QStringLiteral("statut_invalide"), message};
}

const QString brouillon = QStringLiteral("brouillon");
const QString valide = QStringLiteral("valide");

} // namespace

PaieService::Surveillance PaieService::observerBulletins(const QString &periode,
                                                        std::function<void(const std::vector<BulletinLocal> &)> ecouteur)
{
    const auto &bulletins = _db.bulletinsLocaux();
    return _db.surveiller(bulletins, Selection{.condition = bulletins.periode().egal(periode)}, std::move(ecouteur));
}

PaieService::Surveillance PaieService::observerBulletin(const QString &uuid,
                                                       std::function<void(const std::optional<BulletinLocal> &)> ecouteur)
{
    const auto &bulletins = _db.bulletinsLocaux();
    // The query reports a list, while the listener wants one payslip or none. The wrapper owns the
    // moved listener, so it stays valid for as long as the query keeps the wrapper.
    return _db.surveiller(bulletins, Selection{.condition = bulletins.uuid().egal(uuid)},
                          [ecouteur = std::move(ecouteur)](const std::vector<BulletinLocal> &lignes) {
                              ecouteur(lignes.empty() ? std::nullopt : std::optional<BulletinLocal>(lignes.front()));
                          });
}

std::optional<BulletinLocal> PaieService::bulletin(const QString &uuid)
{
    return _db.bulletinsLocaux().trouver(uuid);
}

// For operations that cannot go on without the payslip; bulletin() leaves the empty case to its
// caller.
BulletinLocal PaieService::_bulletinExistant(const QString &uuid)
{
    std::optional<BulletinLocal> trouve = bulletin(uuid);
    if (!trouve)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Bulletin introuvable."));
    return std::move(*trouve);
}

std::vector<BulletinLigneLocale> PaieService::lignes(const QString &bulletinUuid)
{
    return PaieBulletinLignes::lire(_db, _db.bulletinLignesLocales(), bulletinUuid);
}

bool PaieService::generationEnAttente(const QString &periode)
{
    const auto &outbox = _db.outboxOps();
    // The query narrows the outbox to waiting generation requests. The month is inside the JSON
    // payload, so it can only be compared row by row afterwards.
    const auto demandes = _db.selectionner(
        outbox, Selection{.condition = outbox.type().egal(types_operation::paie_generer) && operationsEnAttente(outbox)});
    const std::string cherchee = periode.toStdString();
    for (const OutboxOp &demande : demandes) {
        // With exceptions turned off, a malformed payload becomes a discarded value, which is not
        // an object, and the row is passed over.
        const Json payload = Json::parse(demande.payload().toStdString(), nullptr, false);
        // The object test must come first, because value() throws on any other JSON type. A
        // missing month reads as null, which equals no text.
        if (payload.is_object() && payload.value("periode", Json()) == cherchee)
            return true;
    }
    return false;
}

void PaieService::demanderGeneration(const QString &periode)
{
    _exiger({droits::rh_paie_manage});
    _periodeValide(periode);
    // No screen asks for one employee's payslip: the key is there, always null.
    _demander(types_operation::paie_generer, {{"periode", periode.toStdString()}, {"employe_uuid", nullptr}});
}

void PaieService::validerBulletin(const QString &uuid)
{
    _exiger({droits::rh_paie_valider});
    const BulletinLocal avant = _bulletinExistant(uuid);
    // A second validation is refused here too, since the first one leaves the status at "valide".
    if (avant.statut() != brouillon)
        throw statutInvalide(QStringLiteral("Seul un bulletin en brouillon peut être validé."));
    const auto &bulletins = _db.bulletinsLocaux();
    _operer(types_operation::paie_valider, {{"uuid", uuid.toStdString()}}, {_snap(bulletins, uuid, std::optional(avant))},
            [&] { _db.mettreAJour(bulletins, BulletinsLocauxCompanion{.statut = valide}, bulletins.uuid().egal(uuid)); });
}

// Payment takes only a "valide" payslip, so a draft must go through validerBulletin first and a
// paid one cannot be paid twice.
void PaieService::payerBulletin(const QString &uuid)
{
    _exiger({droits::rh_paie_manage, droits::rh_paie_valider});
    const BulletinLocal avant = _bulletinExistant(uuid);
    if (avant.statut() != valide)
        throw statutInvalide(QStringLiteral("Seul un bulletin validé peut être payé."));
    // The day is taken once from the service's clock and used for both the payload and the local
    // row, so the two dates cannot differ around midnight.
    const QString jour = _horloge().date().toString(QStringLiteral("yyyy-MM-dd"));
    const auto &bulletins = _db.bulletinsLocaux();
    _operer(types_operation::paie_payer, {{"uuid", uuid.toStdString()}, {"date_paiement", jour.toStdString()}},
            {_snap(bulletins, uuid, std::optional(avant))}, [&] {
                _db.mettreAJour(bulletins,
                                BulletinsLocauxCompanion{.statut = QStringLiteral("paye"), .datePaiement = jour},
                                bulletins.uuid().egal(uuid));
            });
}

void PaieService::supprimerBulletin(const QString &uuid)
{
    _exiger({droits::rh_paie_supprimer});
    const BulletinLocal avant = _bulletinExistant(uuid);
    if (avant.statut() != brouillon)
        throw statutInvalide(QStringLiteral("Seul un bulletin en brouillon peut être supprimé."));
    const auto &bulletins = _db.bulletinsLocaux();
    const auto &lignesTable = _db.bulletinLignesLocales();
    // The snapshots cover the payslip and each of its lines, and are gathered before the deletion,
    // while the rows can still be read.
    std::vector<Json> instantanes{_snap(bulletins, uuid, std::optional(avant))};
    for (const BulletinLigneLocale &ligne : lignes(uuid))
        instantanes.push_back(_snap(lignesTable, ligne.uuid(), std::optional(ligne)));
    // The lines go first, then the payslip they point to by bulletinUuid, so no line is left
    // naming a deleted payslip between the two steps.
    _operer(types_operation::paie_bulletin_supprimer, {{"uuid", uuid.toStdString()}}, std::move(instantanes), [&] {
        _db.supprimer(lignesTable, lignesTable.bulletinUuid().egal(uuid));
        _db.supprimer(bulletins, bulletins.uuid().egal(uuid));
    });
}
