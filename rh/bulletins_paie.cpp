/*
 * Reads payslips and their lines from the local tables and moves a payslip from draft to validated
 * to paid, or deletes a draft. Each status change or deletion checks a right, then the status of
 * the stored row, and then hands the context an operation type, its JSON payload, a function
 * giving the undo snapshots and a function changing the tables. Asking for a month's computation
 * changes no payslip here: it passes a request to the context, and the outbox is searched to tell
 * whether one for that month is still waiting.
 */
#include "rh/bulletins_paie.h"

#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "data/operations_en_attente.h"
#include "data/paie/paie_bulletin_lignes.h"
#include "data/requete_surveillee.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "rh/lectures_rh.h"
#include "rh/periodes_paie.h"
#include "rh/refus_rh.h"

namespace {

using Json = nlohmann::ordered_json;

// The server may send other statuses: only these two are compared.
const QString brouillon = QStringLiteral("brouillon");
const QString valide = QStringLiteral("valide");

} // namespace

BulletinsPaie::BulletinsPaie(const ContexteLocal &contexte)
    : _contexte(contexte)
    , _db(contexte.base())
{
}

BulletinsPaie::Surveillance BulletinsPaie::observerMois(const QString &periode,
                                                        std::function<void(const std::vector<BulletinLocal> &)> ecouteur) const
{
    const auto &bulletins = _db.bulletinsLocaux();
    return _db.surveiller(bulletins, Selection{.condition = bulletins.periode().egal(periode)}, std::move(ecouteur));
}

BulletinsPaie::Surveillance BulletinsPaie::observer(const QString &uuid,
                                                    std::function<void(const std::optional<BulletinLocal> &)> ecouteur) const
{
    const auto &bulletins = _db.bulletinsLocaux();
    // The watched selection yields a list. The wrapper turns it into one payslip, or nullopt when
    // no row has this uuid, so the listener must handle a payslip that is absent.
    return _db.surveiller(bulletins, Selection{.condition = bulletins.uuid().egal(uuid)},
                          [ecouteur = std::move(ecouteur)](const std::vector<BulletinLocal> &lignes) {
                              ecouteur(lignes.empty() ? std::nullopt : std::optional<BulletinLocal>(lignes.front()));
                          });
}

std::optional<BulletinLocal> BulletinsPaie::bulletin(const QString &uuid) const
{
    return _db.bulletinsLocaux().trouver(uuid);
}

// Throws instead of giving an empty optional, so valider, payer and supprimer can read the status
// straight from the result.
BulletinLocal BulletinsPaie::_existant(const QString &uuid) const
{
    std::optional<BulletinLocal> trouve = bulletin(uuid);
    if (!trouve)
        throw refusRh(RefusRh::bulletinIntrouvable);
    return std::move(*trouve);
}

std::vector<BulletinLigneLocale> BulletinsPaie::lignes(const QString &bulletinUuid) const
{
    return PaieBulletinLignes::lire(_db, _db.bulletinLignesLocales(), bulletinUuid);
}

bool BulletinsPaie::generationEnAttente(const QString &periode) const
{
    const auto &outbox = _db.outboxOps();
    // The query can filter on type and waiting state, but the month sits inside the JSON payload,
    // so it is compared row by row below.
    const auto demandes = _db.selectionner(
        outbox, Selection{.condition = outbox.type().egal(types_operation::paie_generer) && operationsEnAttente(outbox)});
    const std::string cherchee = periode.toStdString();
    for (const OutboxOp &demande : demandes) {
        // Parsing with exceptions off gives a discarded value for malformed text. That value is
        // not an object, so the row is skipped instead of ending the search.
        const Json payload = Json::parse(demande.payload().toStdString(), nullptr, false);
        // A payload without the key yields a JSON null, which equals no string.
        if (payload.is_object() && payload.value("periode", Json()) == cherchee)
            return true;
    }
    return false;
}

void BulletinsPaie::demanderGeneration(const QString &periode)
{
    _contexte.exiger({droits::rh_paie_manage});
    exigerPeriode(periode);
    // No screen asks for one employee's payslip: the key is there, always null.
    _contexte.demander(types_operation::paie_generer, {{"periode", periode.toStdString()}, {"employe_uuid", nullptr}});
}

void BulletinsPaie::valider(const QString &uuid)
{
    _contexte.exiger({droits::rh_paie_valider});
    // The comparison is on the exact text, so a status this code does not know is refused like a
    // validated or paid one.
    if (_existant(uuid).statut() != brouillon)
        throw refusRh(RefusRh::validationImpossible);
    const auto &bulletins = _db.bulletinsLocaux();
    _contexte.operer(
        types_operation::paie_valider, {{"uuid", uuid.toStdString()}},
        [&] { return std::vector{InstantaneAnnulation::actuelle(bulletins, uuid)}; },
        [&] { _db.mettreAJour(bulletins, BulletinsLocauxCompanion{.statut = valide}, bulletins.uuid().egal(uuid)); });
}

void BulletinsPaie::payer(const QString &uuid)
{
    _contexte.exiger({droits::rh_paie_manage, droits::rh_paie_valider});
    // A draft has to pass through valider first. A payslip already paid is refused too, which
    // keeps a second call from replacing its payment date.
    if (_existant(uuid).statut() != valide)
        throw refusRh(RefusRh::paiementImpossible);
    // The day is worked out once, so the payload and the local row carry the same date even if
    // midnight passes in between.
    const QString jour = _contexte.maintenant().date().toString(QStringLiteral("yyyy-MM-dd"));
    const auto &bulletins = _db.bulletinsLocaux();
    _contexte.operer(
        types_operation::paie_payer, {{"uuid", uuid.toStdString()}, {"date_paiement", jour.toStdString()}},
        [&] { return std::vector{InstantaneAnnulation::actuelle(bulletins, uuid)}; },
        [&] {
            _db.mettreAJour(bulletins, BulletinsLocauxCompanion{.statut = QStringLiteral("paye"), .datePaiement = jour},
                            bulletins.uuid().egal(uuid));
        });
}

void BulletinsPaie::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::rh_paie_supprimer});
    if (_existant(uuid).statut() != brouillon)
        throw refusRh(RefusRh::suppressionImpossible);
    const auto &bulletins = _db.bulletinsLocaux();
    const auto &lignesTable = _db.bulletinLignesLocales();
    _contexte.operer(
        types_operation::paie_bulletin_supprimer, {{"uuid", uuid.toStdString()}},
        [&] {
            // One snapshot for the payslip, then one for each line. The lines must be read before
            // the write function runs, since it deletes them.
            std::vector<Json> instantanes{InstantaneAnnulation::actuelle(bulletins, uuid)};
            for (const BulletinLigneLocale &ligne : lignes(uuid))
                instantanes.push_back(InstantaneAnnulation::entree(lignesTable, ligne.uuid(), std::optional(ligne)));
            return instantanes;
        },
        [&] {
            // Lines go before the payslip they name, so none is left pointing at a missing one.
            _db.supprimer(lignesTable, lignesTable.bulletinUuid().egal(uuid));
            _db.supprimer(bulletins, bulletins.uuid().egal(uuid));
        });
}
