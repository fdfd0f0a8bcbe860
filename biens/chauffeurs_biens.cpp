/*
 * Creates, edits and deletes drivers, recording each change as an operation. The form is first
 * cleaned into a Net, which then feeds both the payload and the row, so the two cannot differ.
 * ContexteLocal checks the rights and receives the operation with two functions, one building the
 * snapshot of the row before the change and one writing the row. Editing and deletion open a
 * transaction around the read, the checks and the write; creation reads no row and opens none
 * itself.
 */
#include "biens/chauffeurs_biens.h"

#include "biens/formes_biens.h"
#include "biens/refus_biens.h"
#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

namespace {

using Json = ContexteLocal::Json;

// A driver's fields as stored: texts trimmed, blank ones as none.
struct Net
{
    // Never empty once it comes out of nettoye.
    QString nom;
    std::optional<QString> telephone;
    std::optional<QString> numeroPermis;
    // Kept as date text, not QDate, so that it compares directly with the stored column.
    std::optional<QString> permisExpireLe;
};

// Refused when the name is blank.
Net nettoye(const ChauffeurSaisie &saisie)
{
    const QString nom = saisie.nom.trimmed();
    if (nom.isEmpty())
        throw refusBiens(RefusBiens::nomRequis);
    return {.nom = nom,
            .telephone = texteNettoye(saisie.telephone),
            .numeroPermis = texteNettoye(saisie.numeroPermis),
            .permisExpireLe = saisie.permisExpireLe ? std::optional(formes_biens::dateIso(*saisie.permisExpireLe))
                                                    : std::nullopt};
}

} // namespace

// Keeps references to the context and its database, so both must outlive this object.
ChauffeursBiens::ChauffeursBiens(const ContexteLocal &contexte)
    : _contexte(contexte)
    , _db(contexte.base())
{
}

// Reads the driver or throws chauffeurIntrouvable, so callers can use the result without testing
// it.
ChauffeurLocal ChauffeursBiens::_existant(const QString &uuid) const
{
    std::optional<ChauffeurLocal> lu = _db.chauffeursLocaux().trouver(uuid);
    if (!lu)
        throw refusBiens(RefusBiens::chauffeurIntrouvable);
    // Moves the row out of the optional, since returning *lu would copy it.
    return std::move(*lu);
}

// The rights and the name are checked before a uuid is drawn, so a refused form leaves nothing
// behind.
QString ChauffeursBiens::creer(const ChauffeurSaisie &saisie)
{
    _contexte.exiger({droits::immobilier_chauffeurs_manage});
    const Net net = nettoye(saisie);
    const QString uuid = _contexte.nouvelUuid();
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"nom", net.nom.toStdString()},
                          {"telephone", jsonTexte(net.telephone)},
                          {"numero_permis", jsonTexte(net.numeroPermis)},
                          {"permis_expire_le", jsonTexte(net.permisExpireLe)}};
    const auto &chauffeurs = _db.chauffeursLocaux();
    // The snapshot gets nullopt because the driver has no earlier row.
    _contexte.operer(
        types_operation::chauffeur_creer, payload,
        [&] { return std::vector{InstantaneAnnulation::entree(chauffeurs, uuid, std::nullopt)}; },
        [&] {
            _db.inserer(chauffeurs, ChauffeursLocauxCompanion::insert(uuid, net.nom,
                                                                      {.telephone = net.telephone,
                                                                       .numeroPermis = net.numeroPermis,
                                                                       .permisExpireLe = net.permisExpireLe}));
        });
    return uuid;
}

// The form replaces the whole driver: a phone, licence number or expiry date left out of saisie
// counts as cleared and is sent as null. The operation lists only the fields that differ, but the
// row is written in full.
void ChauffeursBiens::modifier(const QString &uuid, const ChauffeurSaisie &saisie, bool actif)
{
    _contexte.exiger({droits::immobilier_chauffeurs_manage});
    _db.transaction([&] {
        // Read inside the transaction, so the comparison and the snapshot both use the row that
        // the update replaces.
        const ChauffeurLocal avant = _existant(uuid);
        const Net net = nettoye(saisie);
        Json champs = Json::object();
        if (net.nom != avant.nom())
            champs["nom"] = net.nom.toStdString();
        if (net.telephone != avant.telephone())
            champs["telephone"] = jsonTexte(net.telephone);
        if (net.numeroPermis != avant.numeroPermis())
            champs["numero_permis"] = jsonTexte(net.numeroPermis);
        if (net.permisExpireLe != avant.permisExpireLe())
            champs["permis_expire_le"] = jsonTexte(net.permisExpireLe);
        if (actif != avant.actif())
            champs["actif"] = actif;
        // Nothing differs, so no operation is recorded and no row is written.
        if (champs.empty())
            return;
        const auto &chauffeurs = _db.chauffeursLocaux();
        _contexte.operer(
            types_operation::chauffeur_modifier, Json{{"uuid", uuid.toStdString()}, {"champs", champs}},
            [&] { return std::vector{InstantaneAnnulation::entree(chauffeurs, uuid, std::optional(avant))}; },
            [&] {
                const ChauffeursLocauxCompanion colonnes{.nom = net.nom,
                                                         .telephone = net.telephone,
                                                         .numeroPermis = net.numeroPermis,
                                                         .permisExpireLe = net.permisExpireLe,
                                                         .actif = actif};
                // The update must touch exactly one row; otherwise the exception leaves the
                // transaction and the edit fails as a whole.
                if (_db.mettreAJour(chauffeurs, colonnes, chauffeurs.uuid().egal(uuid)) != 1)
                    throw refusBiens(RefusBiens::chauffeurIntrouvable);
            });
    });
}

// The existence check comes first, so an unknown uuid is reported as such rather than as a driver
// in use.
void ChauffeursBiens::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::immobilier_chauffeurs_supprimer});
    _db.transaction([&] {
        const ChauffeurLocal avant = _existant(uuid);
        const auto &locations = _db.locationsBiensLocales();
        // One lease is enough to refuse, whatever its status or dates.
        if (_db.premier(locations, {.condition = locations.chauffeurUuid().egal(uuid)}))
            throw refusBiens(RefusBiens::chauffeurAffecte);
        const auto &chauffeurs = _db.chauffeursLocaux();
        _contexte.operer(
            types_operation::chauffeur_supprimer, Json{{"uuid", uuid.toStdString()}},
            [&] { return std::vector{InstantaneAnnulation::entree(chauffeurs, uuid, std::optional(avant))}; },
            [&] { _db.supprimer(chauffeurs, chauffeurs.uuid().egal(uuid)); });
    });
}
