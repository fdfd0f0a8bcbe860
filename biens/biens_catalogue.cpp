/*
 * Creates, edits and deletes properties, and sells them, records payments and cancels sales. Each
 * public method names the rights it needs, checks the input and the current rows, then gives
 * _operer an operation type, a JSON payload, snapshots of the affected rows and a lambda that does
 * the local write. Apart from creation, which reads no existing row, the reading and the writing
 * share one _atomique block. Refusals are thrown as BienException. Statuses tie the two tables
 * together: a sale marks its property vendu, and cancelling it makes the property disponible
 * again.
 */
#include "biens/biens_service.h"

#include "domain/calcul_monnaie.h"
#include "domain/monnaie.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "gestion/valeurs_changement.h"

#include <algorithm>

namespace {

// Property statuses. The edit form may choose only the first two; vendu is set by vendre, and loue
// is only compared here.
const QString disponible = QStringLiteral("disponible");
const QString indisponible = QStringLiteral("indisponible");
const QString loue = QStringLiteral("loue");
const QString vendu = QStringLiteral("vendu");
// Sale statuses, a separate set from the property ones: a sale is en_cours until the amount paid
// reaches the price, then solde, while annulee comes from annulerVente.
const QString venteEnCours = QStringLiteral("en_cours");
const QString venteSoldee = QStringLiteral("solde");
const QString venteAnnulee = QStringLiteral("annulee");

// An absent amount becomes an explicit JSON null, which keeps "no price" distinct from a price of
// zero.
nlohmann::ordered_json montantOuNul(const Monnaie &monnaie, const std::optional<qint64> &montant)
{
    if (!montant)
        return nullptr;
    return monnaie.versServeur(*montant);
}

// Hundredths of a square metre become square metres: 8550 gives 85.5. Dividing by 100.0 keeps the
// fraction.
nlohmann::ordered_json surfaceOuNul(const std::optional<qint64> &centiemes)
{
    if (!centiemes)
        return nullptr;
    return double(*centiemes) / 100.0;
}

nlohmann::ordered_json entierOuNul(const std::optional<qint64> &valeur)
{
    if (!valeur)
        return nullptr;
    return *valeur;
}

// Shared by creation and editing so that both store texts cleaned the same way. The name must
// arrive already trimmed, and the uuid is left for the caller to set.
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

} // namespace

// Checks what can be judged without the database, so callers run it before reading any row. A name
// made of spaces is refused. An absent amount counts as 0 and passes, as does a real 0; -1 is
// refused.
void BiensService::_controler(const BienSaisie &saisie)
{
    if (saisie.nom.trimmed().isEmpty())
        throw BienException(QStringLiteral("Le nom du bien est obligatoire."));
    const auto &types = typesBien();
    if (std::none_of(types.begin(), types.end(), [&](const TypeBien &t) { return t.cle == saisie.typeBien; }))
        throw BienException(QStringLiteral("Type de bien invalide."));
    if (saisie.prixVenteMineur.value_or(0) < 0 || saisie.loyerMensuelMineur.value_or(0) < 0)
        throw BienException(QStringLiteral("Les montants ne peuvent pas être négatifs."));
}

// Turns a missing property into a refusal, so callers can use the row without testing it.
BienLocal BiensService::_bienExistant(const QString &uuid)
{
    std::optional<BienLocal> lu = bien(uuid);
    if (!lu)
        throw BienException(QStringLiteral("Bien introuvable."));
    return std::move(*lu);
}

// Tests only that the client's row exists locally.
void BiensService::_exigerClient(const QString &clientUuid)
{
    if (!_db.clientsLocaux().trouver(clientUuid))
        throw BienException(QStringLiteral("Choisissez un client."));
}

QString BiensService::creerBien(const BienSaisie &saisie)
{
    _exiger({droits::immobilier_biens_manage});
    _controler(saisie);
    const Monnaie monnaie = _monnaie();
    // Generated up front because the payload, the snapshot, the new row and the return value must
    // all carry the same identifier.
    const QString uuid = _uuid();
    const QString nom = saisie.nom.trimmed();
    // Creation sends every field, with null for those left empty, whereas modifierBien sends only
    // what changed.
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"nom", nom.toStdString()},
                          {"type_bien", saisie.typeBien.toStdString()},
                          {"adresse", jsonTexte(_net(saisie.adresse))},
                          {"ville", jsonTexte(_net(saisie.ville))},
                          {"surface_m2", surfaceOuNul(saisie.surfaceCentiemes)},
                          {"nombre_pieces", entierOuNul(saisie.nombrePieces)},
                          {"description", jsonTexte(_net(saisie.description))},
                          {"prix_vente", montantOuNul(monnaie, saisie.prixVenteMineur)},
                          {"loyer_mensuel", montantOuNul(monnaie, saisie.loyerMensuelMineur)},
                          {"proprietaire_uuid", jsonTexte(saisie.proprietaireUuid)}};
    const auto &biens = _db.biensLocaux();
    // The nullopt given to _snap says that the row has no earlier state.
    _operer(types_operation::bien_creer, payload, {_snap(biens, uuid, std::nullopt)}, [&] {
        BiensLocauxCompanion ligne = colonnesEditables(saisie, nom, disponible);
        ligne.uuid = uuid;
        // Clears the status that colonnesEditables has just filled in, so the new row is inserted
        // without one; the payload names none either.
        ligne.statut = {};
        _db.inserer(biens, ligne);
    });
    return uuid;
}

// Compares the form with the stored row and sends only the differences. The comparison is made
// inside _atomique, on the same row that is then updated.
void BiensService::modifierBien(const QString &uuid, const BienSaisie &saisie, const QString &statut)
{
    _exiger({droits::immobilier_biens_manage});
    _controler(saisie);
    _atomique([&] {
        const BienLocal avant = _bienExistant(uuid);
        // An unchanged status skips these checks, so the other fields of a leased or sold property
        // can still be edited. Otherwise loue and vendu cannot be left from here, nor entered:
        // disponible to vendu is refused as invalid.
        if (statut != avant.statut()) {
            if (avant.statut() == loue || avant.statut() == vendu)
                throw BienException(QStringLiteral("Le statut d'un bien loué ou vendu change par la location ou la vente."));
            if (statut != disponible && statut != indisponible)
                throw BienException(QStringLiteral("Statut invalide."));
        }
        const Monnaie monnaie = _monnaie();
        const QString nom = saisie.nom.trimmed();
        // Collects changed fields only. Texts are compared in their cleaned form, the one that
        // would be stored, and a field that has been emptied is sent as null.
        Json champs = Json::object();
        if (nom != avant.nom())
            champs["nom"] = nom.toStdString();
        if (saisie.typeBien != avant.typeBien())
            champs["type_bien"] = saisie.typeBien.toStdString();
        if (_net(saisie.adresse) != avant.adresse())
            champs["adresse"] = jsonTexte(_net(saisie.adresse));
        if (_net(saisie.ville) != avant.ville())
            champs["ville"] = jsonTexte(_net(saisie.ville));
        if (saisie.surfaceCentiemes != avant.surfaceCentiemes())
            champs["surface_m2"] = surfaceOuNul(saisie.surfaceCentiemes);
        if (saisie.nombrePieces != avant.nombrePieces())
            champs["nombre_pieces"] = entierOuNul(saisie.nombrePieces);
        if (_net(saisie.description) != avant.description())
            champs["description"] = jsonTexte(_net(saisie.description));
        // Amounts are compared in minor units and converted only for the payload, so the
        // conversion cannot create a false difference.
        if (saisie.prixVenteMineur != avant.prixVenteMineur())
            champs["prix_vente"] = montantOuNul(monnaie, saisie.prixVenteMineur);
        if (saisie.loyerMensuelMineur != avant.loyerMensuelMineur())
            champs["loyer_mensuel"] = montantOuNul(monnaie, saisie.loyerMensuelMineur);
        if (statut != avant.statut())
            champs["statut"] = statut.toStdString();
        if (saisie.proprietaireUuid != avant.proprietaireUuid())
            champs["proprietaire_uuid"] = jsonTexte(saisie.proprietaireUuid);
        // Saving an unchanged form records no operation and writes nothing.
        if (champs.empty())
            return;

        const auto &biens = _db.biensLocaux();
        // The changes are nested under champs: a new price alone gives the uuid and a champs
        // object holding just prix_vente.
        _operer(types_operation::bien_modifier, Json{{"uuid", uuid.toStdString()}, {"champs", champs}},
                {_snap(biens, uuid, std::optional(avant))}, [&] {
                    // The local row receives all the editable columns, not just the changed ones.
                    // Any count other than one means the expected row was not updated, and the
                    // exception leaves the write lambda.
                    if (_db.mettreAJour(biens, colonnesEditables(saisie, nom, statut), biens.uuid().egal(uuid)) != 1)
                        throw BienException(QStringLiteral("Bien introuvable."));
                });
    });
}

void BiensService::supprimerBien(const QString &uuid)
{
    _exiger({droits::immobilier_biens_supprimer});
    _atomique([&] {
        const BienLocal avant = _bienExistant(uuid);
        const auto &ventes = _db.ventesBiensLocales();
        const auto &locations = _db.locationsBiensLocales();
        // A cancelled sale does not block deletion, but one in progress or settled does.
        const bool vente = _db.premier(ventes, {.condition = ventes.bienUuid().egal(uuid)
                                                             && ventes.statut().different(venteAnnulee)})
                               .has_value();
        // Leases are tested without regard to status, so even a single one blocks deletion.
        const bool location = _db.premier(locations, {.condition = locations.bienUuid().egal(uuid)}).has_value();
        if (vente || location)
            throw BienException(QStringLiteral("Ce bien a des ventes ou des locations : il ne peut pas être supprimé."));
        const auto &biens = _db.biensLocaux();
        _operer(types_operation::bien_supprimer, Json{{"uuid", uuid.toStdString()}},
                {_snap(biens, uuid, std::optional(avant))}, [&] { _db.supprimer(biens, biens.uuid().egal(uuid)); });
    });
}

// Creates the sale and marks the property sold in one operation. The lambda's uuid is passed back
// through _atomique as the result.
QString BiensService::vendre(const QString &bienUuid, const QString &clientUuid, qint64 prix, qint64 avance,
                             const std::optional<QString> &notes)
{
    _exiger({droits::immobilier_biens_manage});
    return _atomique([&] {
        const BienLocal avant = _bienExistant(bienUuid);
        // Requiring disponible refuses leased and withdrawn properties, and also a second sale of
        // one already marked vendu.
        if (avant.statut() != disponible)
            throw BienException(QStringLiteral("Ce bien n'est pas disponible à la vente."));
        _exigerClient(clientUuid);
        if (prix < 1)
            throw BienException(QStringLiteral("Saisissez le prix de vente."));
        // Both ends are allowed: 0 means nothing paid yet, and an advance equal to the price
        // settles the sale at once.
        if (avance < 0 || avance > prix)
            throw BienException(QStringLiteral("L'avance doit être comprise entre 0 et le prix de vente."));
        const Monnaie monnaie = _monnaie();
        const QString uuid = _uuid();
        // Read once, so that the payload and the local row carry the same date even around
        // midnight.
        const QString aujourdhui = dateIso(_horloge());
        const Json payload = {{"uuid", uuid.toStdString()},
                              {"bien_uuid", bienUuid.toStdString()},
                              {"client_uuid", clientUuid.toStdString()},
                              {"prix_vente", monnaie.versServeur(prix)},
                              {"avance", monnaie.versServeur(avance)},
                              {"date_vente", aujourdhui.toStdString()},
                              {"mode_paiement", nullptr},
                              {"notes", jsonTexte(_net(notes))}};
        const auto &biens = _db.biensLocaux();
        const auto &ventes = _db.ventesBiensLocales();
        // Two rows are touched, so two snapshots go in: the property as it was, and the sale with
        // no earlier state.
        _operer(types_operation::bien_vendre, payload,
                {_snap(biens, bienUuid, std::optional(avant)), _snap(ventes, uuid, std::nullopt)}, [&] {
                    // The property is vendu from the moment of sale, even when only part is paid.
                    // For a price of 1,000,000, an advance of 400,000 leaves the sale en_cours
                    // while the property is already vendu.
                    _db.mettreAJour(biens, BiensLocauxCompanion{.statut = vendu}, biens.uuid().egal(bienUuid));
                    // The advance becomes the starting amount paid, which payerVente then adds to
                    // and annulerVente tests.
                    _db.inserer(ventes, VentesBiensLocalesCompanion::insert(
                                            uuid, bienUuid, clientUuid, prix, aujourdhui,
                                            {.numero = _numero(QStringLiteral("VB-"), uuid),
                                             .montantPayeMineur = avance,
                                             .modePaiement = std::nullopt,
                                             .statut = avance < prix ? venteEnCours : venteSoldee,
                                             .notes = _net(notes)}));
                });
        return uuid;
    });
}

void BiensService::payerVente(const QString &uuid, qint64 montant)
{
    _exiger({droits::immobilier_paiements_manage, droits::immobilier_biens_manage});
    _atomique([&] {
        const auto &ventes = _db.ventesBiensLocales();
        const std::optional<VenteBienLocale> avant = ventes.trouver(uuid);
        if (!avant)
            throw BienException(QStringLiteral("Vente introuvable."));
        // Only a sale in progress takes payments, so a settled or cancelled one is refused before
        // the amount is looked at.
        if (avant->statut() != venteEnCours)
            throw BienException(QStringLiteral("Cette vente est déjà soldée ou annulée."));
        if (montant < 1)
            throw BienException(QStringLiteral("Saisissez un montant positif."));
        const QString quoi = QStringLiteral("le montant payé");
        // Paying exactly the balance is allowed: with 400,000 paid out of 1,000,000, a payment of
        // 600,000 passes and 600,001 is refused.
        if (montant > CalculMonnaie::difference(avant->prixVenteMineur(), avant->montantPayeMineur(), quoi))
            throw BienException(QStringLiteral("Le montant dépasse le reste à payer."));
        const Monnaie monnaie = _monnaie();
        const qint64 paye = CalculMonnaie::somme(avant->montantPayeMineur(), montant, quoi);
        // The payload carries this payment alone, while the local row stores the new running
        // total.
        _operer(types_operation::bien_vente_payer,
                Json{{"uuid", uuid.toStdString()}, {"montant", monnaie.versServeur(montant)}},
                {_snap(ventes, uuid, avant)}, [&] {
                    // The status is worked out again from the total: reaching the price gives
                    // solde, after which the check above refuses further payments.
                    _db.mettreAJour(ventes,
                                    VentesBiensLocalesCompanion{
                                        .montantPayeMineur = paye,
                                        .statut = paye < avant->prixVenteMineur() ? venteEnCours : venteSoldee},
                                    ventes.uuid().egal(uuid));
                });
    });
}

void BiensService::annulerVente(const QString &uuid)
{
    _exiger({droits::immobilier_ventes_annuler});
    _atomique([&] {
        const auto &ventes = _db.ventesBiensLocales();
        const std::optional<VenteBienLocale> avant = ventes.trouver(uuid);
        if (!avant)
            throw BienException(QStringLiteral("Vente introuvable."));
        if (avant->statut() == venteAnnulee)
            throw BienException(QStringLiteral("Cette vente est déjà annulée."));
        // An advance taken by vendre counts as a payment too, so only a sale with nothing paid can
        // be cancelled. A settled sale is refused here as well, since its price is at least 1.
        if (avant->montantPayeMineur() >= 1)
            throw BienException(
                QStringLiteral("Cette vente a déjà reçu des paiements : elle ne peut plus être annulée."));
        // Stays empty if the property no longer exists; the sale is then cancelled on its own. The
        // trailing underscore keeps this row apart from the status constant vendu.
        const std::optional<BienLocal> vendu_ = bien(avant->bienUuid());
        const auto &biens = _db.biensLocaux();
        // The property's snapshot is added whenever the row exists, even if its status turns out
        // not to need changing.
        std::vector<Json> instantanes{_snap(ventes, uuid, avant)};
        if (vendu_)
            instantanes.push_back(_snap(biens, vendu_->uuid(), vendu_));
        _operer(types_operation::bien_vente_annuler, Json{{"uuid", uuid.toStdString()}}, std::move(instantanes), [&] {
            _db.mettreAJour(ventes, VentesBiensLocalesCompanion{.statut = venteAnnulee}, ventes.uuid().egal(uuid));
            // Only a property still marked vendu goes back to disponible; any other status is left
            // as it is.
            if (vendu_ && vendu_->statut() == vendu)
                _db.mettreAJour(biens, BiensLocauxCompanion{.statut = disponible}, biens.uuid().egal(vendu_->uuid()));
        });
    });
}
