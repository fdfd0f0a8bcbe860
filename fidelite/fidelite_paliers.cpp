/*
 * Creates, changes and deletes loyalty tiers. Each public method checks the right first, then the
 * tier or the input, and only then calls _operer with the type of operation, the payload for the
 * server, a snapshot of the row and a function that makes the change in the local table. The value
 * of a reward is a whole number locally and is converted for the payload alone, in a way that
 * depends on the type of reward.
 */
#include "fidelite/fidelite_service.h"
#include "gestion/droits.h"

#include "gestion/gestion_exception.h"
#include "domain/monnaie_de_base.h"
#include "fidelite/types_recompense.h"
#include "gestion/types_operation.h"

namespace {

constexpr qsizetype libelleMax = 150;
// In hundredths of a percent, as valeurServeur divides by 100: 10000 is 100 %.
constexpr qint64 pourcentageMax = 10000;
constexpr QLatin1String pourcentage("reduction_pourcentage");
const QString actifStatut = texteDe(PalierFideliteLocalStatut::ac);
const QString inactifStatut = texteDe(PalierFideliteLocalStatut::de);

GestionException payloadInvalide(const QString &message)
{
    return {QStringLiteral("payload_invalide"), message};
}

// What the server reads: a real percent for a percentage, a real amount of
// the base currency for anything else.
nlohmann::ordered_json valeurServeur(const QString &type, const std::optional<qint64> &valeur, const Monnaie &monnaie)
{
    // No value goes out as null, which stays distinct from a value of 0.
    if (!valeur)
        return nullptr;
    // 1250 is sent as 12.5.
    if (type == pourcentage)
        return double(*valeur) / 100.0;
    return monnaie.versServeur(*valeur);
}

nlohmann::ordered_json texteOuNull(const std::optional<QString> &texte)
{
    if (!texte)
        return nullptr;
    return texte->toStdString();
}

} // namespace

// Shared by creation and modification. It stops at the first rule broken and throws, so callers
// run it before they build anything; the lookup in the database comes last.
void FideliteService::_validerPalier(const PalierSaisie &saisie)
{
    // The limit applies to the trimmed label, so surrounding spaces don't count. The callers trim
    // again, as saisie itself is not changed.
    const QString libelle = saisie.libelle.trimmed();
    if (libelle.isEmpty() || libelle.size() > libelleMax)
        throw payloadInvalide(QStringLiteral("Le libellé est obligatoire (150 caractères maximum)."));
    if (saisie.seuilPoints < 1)
        throw payloadInvalide(QStringLiteral("Le seuil de points doit être au moins 1."));
    if (!estTypeRecompense(saisie.typeRecompense))
        throw payloadInvalide(QStringLiteral("Type de récompense invalide."));
    // The value is optional whatever the type: an absent one passes this test and the next.
    if (saisie.valeur && *saisie.valeur < 0)
        throw payloadInvalide(QStringLiteral("La valeur ne peut pas être négative."));
    // 10000 passes, 10001 is refused. Other types have no upper limit here.
    if (saisie.typeRecompense == pourcentage && saisie.valeur.value_or(0) > pourcentageMax)
        throw payloadInvalide(QStringLiteral("Un pourcentage ne peut pas dépasser 100."));
    if (saisie.produitOffertUuid) {
        if (!_db.produitsLocaux().trouver(*saisie.produitOffertUuid))
            throw GestionException(QStringLiteral("produit_inconnu"), QStringLiteral("Produit offert inconnu."));
    }
}

QString FideliteService::creerPalier(const PalierSaisie &saisie)
{
    _exiger({droits::fidelite_paliers_create});
    _validerPalier(saisie);
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    // One uuid serves the payload, the snapshot and the inserted row, so that the server and the
    // local table name the same tier.
    const QString uuid = _uuid();
    const QString libelle = saisie.libelle.trimmed();

    const Json payload = {{"uuid", uuid.toStdString()},
                          {"libelle", libelle.toStdString()},
                          {"seuil_points", saisie.seuilPoints},
                          {"type_recompense", saisie.typeRecompense.toStdString()},
                          {"valeur", valeurServeur(saisie.typeRecompense, saisie.valeur, monnaie)},
                          {"produit_offert_uuid", texteOuNull(saisie.produitOffertUuid)}};
    const auto &paliers = _db.paliersFideliteLocaux();
    // The empty snapshot stands where the other two methods pass the former row: there is none
    // yet.
    _operer(types_operation::palier_creer, payload, {_snap(paliers, uuid, std::nullopt)}, [&] {
        _db.inserer(paliers, PaliersFideliteLocauxCompanion::insert(
                                 uuid, libelle, saisie.seuilPoints, saisie.typeRecompense,
                                 {.valeur = saisie.valeur, .produitOffertUuid = saisie.produitOffertUuid}));
    });
    return uuid;
}

void FideliteService::modifierPalier(const QString &uuid, bool actif, const PalierSaisie &saisie)
{
    _exiger({droits::fidelite_paliers_edit});
    // The row as it was serves twice: to find which fields differ, and as the snapshot handed to
    // _operer.
    const std::optional<PalierFideliteLocal> avant = _palier(uuid);
    if (!avant)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Palier introuvable."));
    _validerPalier(saisie);
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());

    const QString libelle = saisie.libelle.trimmed();
    const QString statut = actif ? actifStatut : inactifStatut;
    // Concerns two fields, the type and the value: a stored 500 is sent as 5.0 for a percentage
    // but as a currency amount otherwise, so the same whole number changes meaning with the type.
    const bool typeChange = saisie.typeRecompense != avant->typeRecompense();
    Json champs = Json::object();
    if (libelle != avant->libelle())
        champs["libelle"] = libelle.toStdString();
    if (saisie.seuilPoints != avant->seuilPoints())
        champs["seuil_points"] = saisie.seuilPoints;
    if (typeChange)
        champs["type_recompense"] = saisie.typeRecompense.toStdString();
    // The server reads the value in the unit of the type: a new type sends it again.
    if (typeChange || saisie.valeur != avant->valeur())
        champs["valeur"] = valeurServeur(saisie.typeRecompense, saisie.valeur, monnaie);
    if (saisie.produitOffertUuid != avant->produitOffertUuid())
        champs["produit_offert_uuid"] = texteOuNull(saisie.produitOffertUuid);
    // Compares two booleans, so any stored status other than the active one counts as inactive.
    if (actif != (avant->statut() == actifStatut))
        champs["statut"] = statut.toStdString();
    // Saving a form without changes ends here: no operation is made and the row is left alone.
    if (champs.empty())
        return;

    const Json payload = {{"uuid", uuid.toStdString()}, {"champs", champs}};
    const auto &paliers = _db.paliersFideliteLocaux();
    _operer(types_operation::palier_modifier, payload, {_snap(paliers, uuid, avant)}, [&] {
        // The local row receives all the fields, since those that did not change are written with
        // the value they had; only the payload is reduced to the differences.
        _db.mettreAJour(paliers,
                        PaliersFideliteLocauxCompanion{.libelle = libelle,
                                                       .seuilPoints = saisie.seuilPoints,
                                                       .typeRecompense = saisie.typeRecompense,
                                                       .valeur = saisie.valeur,
                                                       .produitOffertUuid = saisie.produitOffertUuid,
                                                       .statut = statut},
                        paliers.uuid().egal(uuid));
    });
}

void FideliteService::supprimerPalier(const QString &uuid)
{
    _exiger({droits::fidelite_paliers_delete});
    // Read before the deletion, to refuse an unknown tier and to give _operer the content of the
    // row about to go.
    const std::optional<PalierFideliteLocal> avant = _palier(uuid);
    if (!avant)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Palier introuvable."));
    const auto &paliers = _db.paliersFideliteLocaux();
    _operer(types_operation::palier_supprimer, {{"uuid", uuid.toStdString()}}, {_snap(paliers, uuid, avant)},
            [&] { _db.supprimer(paliers, paliers.uuid().egal(uuid)); });
}
