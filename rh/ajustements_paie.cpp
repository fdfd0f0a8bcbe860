/*
 * Adds, removes and watches the adjustments to an employee's pay. Adding checks the rights and the
 * input, derives the two flags from the type, then hands operer a payload and the matching local
 * insert. Removal goes through the shared supprimerLigne, and observer gives a live list for one
 * employee.
 */
#include "rh/ajustements_paie.h"

#include "data/app_database.h"
#include "data/requete_surveillee.h"
#include "domain/monnaie_de_base.h"
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "rh/libelles_paie.h"
#include "rh/lectures_rh.h"
#include "rh/periodes_paie.h"
#include "rh/refus_rh.h"
#include "rh/suppression_ligne.h"

#include <algorithm>

// The context and the readings are kept by reference and must outlive this object.
AjustementsPaie::AjustementsPaie(const ContexteLocal &contexte, const LecturesRh &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

// Types not named here count as no gain, unknown ones included, so a new kind of gain must be
// added here or ajouter will clear its flags.
bool AjustementsPaie::estGain(const QString &typeAjustement)
{
    return typeAjustement == QLatin1String("prime") || typeAjustement == QLatin1String("avantage");
}

AjustementsPaie::Surveillance AjustementsPaie::observer(
    const QString &employeUuid, std::function<void(const std::vector<AjustementPaieLocal> &)> ecouteur) const
{
    // The period sorts first, and rowid settles the order of adjustments within the same month.
    const auto &ajustements = _db.ajustementsPaieLocaux();
    return _db.surveiller(ajustements,
                          Selection{.condition = ajustements.employeUuid().egal(employeUuid),
                                    .ordre = {ajustements.periode().decroissant(), {QStringLiteral("rowid"), false}}},
                          std::move(ecouteur));
}

QString AjustementsPaie::ajouter(const QString &employeUuid, const QString &type, const QString &libelle,
                                 qint64 montant, const QString &periode, bool imposable, bool recurrent)
{
    _contexte.exiger({droits::rh_paie_manage});
    exigerPeriode(periode);
    // The type must match an entry of typesAjustement exactly, which also keeps unknown types from
    // passing as deductions through estGain.
    if (std::ranges::none_of(typesAjustement, [&](const auto &entree) { return type == QLatin1String(entree.first); }))
        throw refusRh(RefusRh::typeAjustementInvalide);
    const QString net = libelle.trimmed();
    if (net.isEmpty())
        throw refusRh(RefusRh::libelleRequis);
    // Zero and negative amounts are refused, so a deduction is also entered as a positive amount
    // and its type alone tells its direction.
    if (montant < 1)
        throw refusRh(RefusRh::montantNonPositif);
    // Called for its check alone, as the result is not used.
    _lectures.employeExistant(employeUuid);
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    // A deduction is neither taxed nor repeated: only a gain carries the flags.
    const bool gain = estGain(type);
    // With both flags requested, a "prime" keeps them, while a type that is no gain gets false for
    // both. The payload and the local row use these derived values, not the arguments.
    const bool taxable = gain && imposable;
    const bool chaqueMois = gain && recurrent;

    const QString uuid = _contexte.nouvelUuid();
    const ContexteLocal::Json payload = {{"uuid", uuid.toStdString()},
                                         {"employe_uuid", employeUuid.toStdString()},
                                         {"periode", periode.toStdString()},
                                         {"type", type.toStdString()},
                                         {"libelle", net.toStdString()},
                                         {"montant", monnaie.versServeur(montant)},
                                         {"imposable", taxable},
                                         {"recurrent", chaqueMois}};
    const auto &ajustements = _db.ajustementsPaieLocaux();
    _contexte.operer(
        types_operation::paie_ajustement, payload,
        [&] { return std::vector{InstantaneAnnulation::entree(ajustements, uuid, std::nullopt)}; },
        [&] {
            _db.inserer(ajustements,
                        AjustementsPaieLocauxCompanion::insert(uuid, employeUuid, periode, type, net, montant,
                                                               {.imposable = taxable, .recurrent = chaqueMois}));
        });
    return uuid;
}

void AjustementsPaie::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::rh_paie_manage});
    // The refusal is passed along because the helper is shared and needs the one that fits an
    // adjustment.
    supprimerLigne(_contexte, types_operation::paie_ajustement_supprimer, _db.ajustementsPaieLocaux(), uuid,
                   RefusRh::ajustementIntrouvable);
}
