/*
 * Watches, adds and deletes the pay adjustments of an employee. Both writes follow one path: check
 * the right, check the input or find the row, then hand _operer the operation type, the server
 * payload, a snapshot of the row as it was before, and a callback that changes the local table.
 * Refusals are thrown ahead of _operer, so a refused call leaves the table as it was.
 */
#include "rh/paie_service.h"

#include "data/requete_surveillee.h"
#include "domain/monnaie_de_base.h"
#include "gestion/droits.h"
#include "gestion/gestion_exception.h"
#include "gestion/types_operation.h"

#include <algorithm>

PaieService::Surveillance PaieService::observerAjustements(
    const QString &employeUuid, std::function<void(const std::vector<AjustementPaieLocal> &)> ecouteur)
{
    const auto &ajustements = _db.ajustementsPaieLocaux();
    // The latest month comes first: the year leads and the widths are fixed, so the text "2025-12"
    // sorts above "2025-03" as the dates do. The rowid settles the order within one month.
    return _db.surveiller(ajustements,
                          Selection{.condition = ajustements.employeUuid().egal(employeUuid),
                                    .ordre = {ajustements.periode().decroissant(), {QStringLiteral("rowid"), false}}},
                          std::move(ecouteur));
}

QString PaieService::ajouterAjustement(const QString &employeUuid, const QString &type, const QString &libelle,
                                       qint64 montant, const QString &periode, bool imposable, bool recurrent)
{
    _exiger({droits::rh_paie_manage});
    _periodeValide(periode);
    // The accepted types are the keys of typesAjustement, compared exactly, so a type added to
    // that table passes here too.
    if (std::ranges::none_of(typesAjustement, [&](const auto &entree) { return type == QLatin1String(entree.first); }))
        throw _invalide(QStringLiteral("Type invalide."));
    const QString net = libelle.trimmed();
    if (net.isEmpty())
        throw _invalide(QStringLiteral("Le libellé est obligatoire."));
    // Zero and negative amounts are refused for deductions as well: the type, not the sign, tells
    // which way the amount counts.
    if (montant < 1)
        throw _invalide(QStringLiteral("Saisissez un montant positif."));
    // The row itself is not needed, only the proof that the employee exists.
    if (!_db.employesLocaux().trouver(employeUuid))
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Employé introuvable."));
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    // A deduction is neither taxed nor repeated: only a gain carries the flags.
    const bool gain = estGain(type);
    const bool taxable = gain && imposable;
    const bool chaqueMois = gain && recurrent;

    const QString uuid = _uuid();
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"employe_uuid", employeUuid.toStdString()},
                          {"periode", periode.toStdString()},
                          {"type", type.toStdString()},
                          {"libelle", net.toStdString()},
                          {"montant", monnaie.versServeur(montant)},
                          {"imposable", taxable},
                          {"recurrent", chaqueMois}};
    const auto &ajustements = _db.ajustementsPaieLocaux();
    // The empty snapshot records that no row had this uuid before. The payload and the inserted
    // row share the uuid, the trimmed label and the corrected flags, so both sides describe the
    // same adjustment.
    _operer(types_operation::paie_ajustement, payload, {_snap(ajustements, uuid, std::nullopt)}, [&] {
        _db.inserer(ajustements, AjustementsPaieLocauxCompanion::insert(uuid, employeUuid, periode, type, net, montant,
                                                                        {.imposable = taxable, .recurrent = chaqueMois}));
    });
    return uuid;
}

void PaieService::supprimerAjustement(const QString &uuid)
{
    _exiger({droits::rh_paie_manage});
    const auto &ajustements = _db.ajustementsPaieLocaux();
    const std::optional<AjustementPaieLocal> avant = ajustements.trouver(uuid);
    if (!avant)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Ajustement introuvable."));
    _operer(types_operation::paie_ajustement_supprimer, {{"uuid", uuid.toStdString()}},
            {_snap(ajustements, uuid, avant)}, [&] { _db.supprimer(ajustements, ajustements.uuid().egal(uuid)); });
}
