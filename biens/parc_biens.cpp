/*
 * Creates, edits and deletes the properties themselves. Input is checked first without the
 * database, then against the stored row where there is one, and each change goes through operer
 * with its payload, its snapshot and its local write. An edit sends only the fields that differ,
 * but rewrites all the editable columns locally. The statuses tied to a contract cannot be set or
 * left from here, and a property with a lease or a live sale cannot be deleted.
 */
#include "biens/parc_biens.h"

#include "biens/lectures_biens.h"
#include "biens/refus_biens.h"
#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

#include <algorithm>

namespace {

using Json = ContexteLocal::Json;

// A missing amount becomes JSON null, which keeps it distinct from an amount of 0.
Json montantOuNul(const Monnaie &monnaie, const std::optional<qint64> &montant)
{
    if (!montant)
        return nullptr;
    return monnaie.versServeur(*montant);
}

// The surface is stored as a whole number of hundredths and sent in square metres: 7550 becomes
// 75.5.
Json surfaceOuNul(const std::optional<qint64> &centiemes)
{
    if (!centiemes)
        return nullptr;
    return double(*centiemes) / 100.0;
}

Json entierOuNul(const std::optional<qint64> &valeur)
{
    if (!valeur)
        return nullptr;
    return *valeur;
}

// The columns shared by creation and editing. The uuid is not among them, so an insert must add
// it. An optional field left empty in the form goes in as empty, which clears the stored value on
// an edit.
BiensLocauxCompanion colonnesEditables(const BienSaisie &saisie, const QString &nom, const QString &statut)
{
    return {.nom = nom,
            .typeBien = saisie.typeBien,
            .adresse = texteNettoye(saisie.adresse),
            .ville = texteNettoye(saisie.ville),
            .surfaceCentiemes = saisie.surfaceCentiemes,
            .nombrePieces = saisie.nombrePieces,
            .description = texteNettoye(saisie.description),
            .prixVenteMineur = saisie.prixVenteMineur,
            .loyerMensuelMineur = saisie.loyerMensuelMineur,
            .statut = statut,
            .proprietaireUuid = saisie.proprietaireUuid};
}

// Only the fields that differ from the stored row, in the server's names.
Json champsChanges(const BienLocal &avant, const BienSaisie &saisie, const QString &nom, const QString &statut,
                   const Monnaie &monnaie)
{
    Json champs = Json::object();
    // Compares the cleaned text with the stored one, so a difference that cleaning removes does
    // not count as a change. A text that was emptied is still sent, so that the server clears it
    // as well.
    const auto texte = [&](const char *cle, const std::optional<QString> &saisi, const std::optional<QString> &stocke) {
        if (texteNettoye(saisi) != stocke)
            champs[cle] = jsonTexte(texteNettoye(saisi));
    };
    if (nom != avant.nom())
        champs["nom"] = nom.toStdString();
    if (saisie.typeBien != avant.typeBien())
        champs["type_bien"] = saisie.typeBien.toStdString();
    texte("adresse", saisie.adresse, avant.adresse());
    texte("ville", saisie.ville, avant.ville());
    // The comparison is made on the whole hundredths, before the conversion to a decimal number,
    // so rounding cannot make an unchanged surface look changed.
    if (saisie.surfaceCentiemes != avant.surfaceCentiemes())
        champs["surface_m2"] = surfaceOuNul(saisie.surfaceCentiemes);
    if (saisie.nombrePieces != avant.nombrePieces())
        champs["nombre_pieces"] = entierOuNul(saisie.nombrePieces);
    texte("description", saisie.description, avant.description());
    if (saisie.prixVenteMineur != avant.prixVenteMineur())
        champs["prix_vente"] = montantOuNul(monnaie, saisie.prixVenteMineur);
    if (saisie.loyerMensuelMineur != avant.loyerMensuelMineur())
        champs["loyer_mensuel"] = montantOuNul(monnaie, saisie.loyerMensuelMineur);
    if (statut != avant.statut())
        champs["statut"] = statut.toStdString();
    // Going from one owner to none is a change too, and sends null.
    if (saisie.proprietaireUuid != avant.proprietaireUuid())
        champs["proprietaire_uuid"] = jsonTexte(saisie.proprietaireUuid);
    return champs;
}

} // namespace

ParcBiens::ParcBiens(const ContexteLocal &contexte, const LecturesBiens &lectures)
    : _contexte(contexte)
    , _lectures(lectures)
    , _db(contexte.base())
{
}

const std::vector<TypeBien> &ParcBiens::types()
{
    // Built at the first call and kept for the whole run, which is why a reference to it can be
    // returned. The first text of each pair is the key that is checked and stored; changing one
    // would make the properties already using it fail the check when edited.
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

void ParcBiens::_controler(const BienSaisie &saisie)
{
    if (saisie.nom.trimmed().isEmpty())
        throw refusBiens(RefusBiens::nomBienRequis);
    const auto &liste = types();
    // The key must match exactly: "villa" is accepted, "Villa" is not.
    if (std::none_of(liste.begin(), liste.end(), [&](const TypeBien &t) { return t.cle == saisie.typeBien; }))
        throw refusBiens(RefusBiens::typeBienInvalide);
    // A price or rent left out counts as 0 and passes, as does a real 0.
    if (saisie.prixVenteMineur.value_or(0) < 0 || saisie.loyerMensuelMineur.value_or(0) < 0)
        throw refusBiens(RefusBiens::montantsNegatifs);
}

QString ParcBiens::creer(const BienSaisie &saisie)
{
    _contexte.exiger({droits::immobilier_biens_manage});
    _controler(saisie);
    const Monnaie monnaie = _lectures.monnaie();
    const QString uuid = _contexte.nouvelUuid();
    const QString nom = saisie.nom.trimmed();
    // A creation sends every field, with null for those left empty, unlike an edit. No status is
    // sent.
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"nom", nom.toStdString()},
                          {"type_bien", saisie.typeBien.toStdString()},
                          {"adresse", jsonTexte(texteNettoye(saisie.adresse))},
                          {"ville", jsonTexte(texteNettoye(saisie.ville))},
                          {"surface_m2", surfaceOuNul(saisie.surfaceCentiemes)},
                          {"nombre_pieces", entierOuNul(saisie.nombrePieces)},
                          {"description", jsonTexte(texteNettoye(saisie.description))},
                          {"prix_vente", montantOuNul(monnaie, saisie.prixVenteMineur)},
                          {"loyer_mensuel", montantOuNul(monnaie, saisie.loyerMensuelMineur)},
                          {"proprietaire_uuid", jsonTexte(saisie.proprietaireUuid)}};
    const auto &biens = _db.biensLocaux();
    _contexte.operer(
        types_operation::bien_creer, payload,
        [&] { return std::vector{InstantaneAnnulation::entree(biens, uuid, std::nullopt)}; },
        [&] {
            // The status is left to the table's default.
            BiensLocauxCompanion ligne = colonnesEditables(saisie, nom, texteDe(BienLocalStatut::disponible));
            // colonnesEditables does not fill the uuid, and the row needs the same one as the
            // payload.
            ligne.uuid = uuid;
            ligne.statut = {};
            _db.inserer(biens, ligne);
        });
    return uuid;
}

void ParcBiens::modifier(const QString &uuid, const BienSaisie &saisie, const QString &statut)
{
    _contexte.exiger({droits::immobilier_biens_manage});
    _controler(saisie);
    _db.transaction([&] {
        const BienLocal avant = _lectures.bienExistant(uuid);
        // The status rules apply only when the status changes, so a let or sold property can still
        // have its other fields edited as long as its current status is passed back.
        if (statut != avant.statut()) {
            // A let or sold property changes status through its contract, not by hand.
            if (avant.statut() == texteDe(BienLocalStatut::loue) || avant.statut() == texteDe(BienLocalStatut::vendu))
                throw refusBiens(RefusBiens::statutParContrat);
            // By hand, only available and unavailable can be chosen: going from available to let
            // is refused here, as that takes a lease.
            if (statut != texteDe(BienLocalStatut::disponible) && statut != texteDe(BienLocalStatut::indisponible))
                throw refusBiens(RefusBiens::statutInvalide);
        }
        const QString nom = saisie.nom.trimmed();
        const Json champs = champsChanges(avant, saisie, nom, statut, _lectures.monnaie());
        // Nothing differs, so no operation is made. The return leaves only the lambda.
        if (champs.empty())
            return;

        const auto &biens = _db.biensLocaux();
        _contexte.operer(
            types_operation::bien_modifier, Json{{"uuid", uuid.toStdString()}, {"champs", champs}},
            [&] { return std::vector{InstantaneAnnulation::entree(biens, uuid, std::optional(avant))}; },
            [&] {
                // Exactly one row must be updated; any other count is treated as a missing
                // property and throws instead of leaving an operation without its local change.
                if (_db.mettreAJour(biens, colonnesEditables(saisie, nom, statut), biens.uuid().egal(uuid)) != 1)
                    throw refusBiens(RefusBiens::bienIntrouvable);
            });
    });
}

void ParcBiens::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::immobilier_biens_supprimer});
    _db.transaction([&] {
        const BienLocal avant = _lectures.bienExistant(uuid);
        const auto &ventes = _db.ventesBiensLocales();
        const auto &locations = _db.locationsBiensLocales();
        // A cancelled sale does not hold the property back; a sale in any other status does.
        const bool vente =
            _db.premier(ventes, {.condition = ventes.bienUuid().egal(uuid)
                                              && ventes.statut().different(texteDe(VenteBienLocaleStatut::annulee))})
                .has_value();
        // Any lease blocks the deletion, even one that has ended, since its row still refers to
        // the property.
        const bool location = _db.premier(locations, {.condition = locations.bienUuid().egal(uuid)}).has_value();
        if (vente || location)
            throw refusBiens(RefusBiens::bienLie);
        const auto &biens = _db.biensLocaux();
        _contexte.operer(
            types_operation::bien_supprimer, Json{{"uuid", uuid.toStdString()}},
            [&] { return std::vector{InstantaneAnnulation::entree(biens, uuid, std::optional(avant))}; },
            [&] { _db.supprimer(biens, biens.uuid().egal(uuid)); });
    });
}
