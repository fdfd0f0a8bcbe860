/*
 * Creates, edits, switches on or off and deletes promotions. Each public method first checks the
 * user's right, then loads the stored promotion if there must be one, and collects a snapshot of
 * every row it is about to touch. It then hands _operer the operation type, the payload for the
 * server, the snapshots and a function that writes the local rows. Creating and editing share
 * _enregistrer, where the same uuids go into the payload and the local rows so that both sides
 * name the same records.
 */
#include "gestion/droits.h"
#include "gestion/types_operation.h"
#include "promotions/promotions_service.h"

#include "gestion/gestion_exception.h"
#include "gestion/gestion_service.h"
#include "domain/monnaie_de_base.h"
#include "data/promotions/promotions_contenu.h"
#include "gestion/valeurs_changement.h"

#include <QHash>

namespace {

using Json = PromotionsService::Json;

// Used for both the local row and the payload, so that an optional text is cleaned the same way on
// both sides.
std::optional<QString> nettoye(const std::optional<QString> &texte)
{
    return GestionService::_vide(texte);
}

// Gives null rather than leaving the value out, so the payload states that the field is empty.
Json entier(const std::optional<qint64> &valeur)
{
    return valeur ? Json(*valeur) : Json();
}

// The server's decimal amount, always a real (1500.0).
Json montant(const Monnaie &monnaie, const std::optional<qint64> &mineur)
{
    return mineur ? Json(monnaie.versServeur(*mineur)) : Json();
}

// The role is part of the key because one product can be both bought and offered in the same
// promotion, as two separate rows.
QString cleProduit(const QString &produitUuid, const QString &typeProduit)
{
    return produitUuid + QLatin1Char('|') + typeProduit;
}

// Every column present, nulls included, so that an update clears what the
// entry leaves empty.
PromotionsLocalesCompanion lignePromotion(const QString &uuid, const PromotionSaisie &saisie,
                                          const std::optional<PromotionDetail> &avant)
{
    // The number and the status do not come from the entry: an edit carries over the stored ones,
    // so it cannot switch a promotion on or off, and a new promotion starts active with no number.
    // The month is an explicit null, not an omitted field, so that an edit clears any stored
    // month.
    return {.uuid = uuid,
            .numero = avant ? avant->promotion.numero() : std::nullopt,
            .titre = saisie.titre.trimmed(),
            .typePromotion = saisie.typePromotion,
            .description = nettoye(saisie.description),
            .codePromo = nettoye(saisie.codePromo),
            .dateDebut = nettoye(saisie.dateDebut),
            .dateFin = nettoye(saisie.dateFin),
            .estPermanente = saisie.estPermanente,
            .jourSemaine = nettoye(saisie.jourSemaine),
            .moisAnnee = std::optional<QString>(),
            .heureDebut = nettoye(saisie.heureDebut),
            .heureFin = nettoye(saisie.heureFin),
            .typeReduction = saisie.typeReduction,
            .valeurReduction = saisie.valeurReduction,
            .valeurMaxMineur = saisie.valeurMaxMineur,
            .seuilMontantMineur = saisie.seuilMontantMineur,
            .seuilQuantite = saisie.seuilQuantite,
            .produitOffertUuid = nettoye(saisie.produitOffertUuid),
            .quantiteOfferte = saisie.quantiteOfferte,
            .quantiteRequise = saisie.quantiteRequise,
            .quantiteCible = saisie.quantiteCible,
            .prixSpecialCibleMineur = saisie.prixSpecialCibleMineur,
            .statut = avant ? avant->promotion.statut() : texteDe(PromotionLocaleStatut::actif),
            .rowid = {}};
}

// Builds what the server receives from the entry itself, not from the local rows. The two uuid
// lists run parallel to the entry's products and conditions: they must have at least as many
// elements, in the same order, as they are read by index without a check.
Json payloadEnregistrer(const QString &uuid, const PromotionSaisie &saisie, const Monnaie &monnaie,
                        const std::vector<QString> &produitsUuid, const std::vector<QString> &conditionsUuid)
{
    const bool fixe = saisie.typeReduction == QStringLiteral("fixe");
    Json payload = Json::object();
    payload["uuid"] = uuid.toStdString();
    payload["titre"] = saisie.titre.trimmed().toStdString();
    payload["type_promotion"] = saisie.typePromotion.toStdString();
    payload["description"] = jsonTexte(nettoye(saisie.description));
    payload["code_promo"] = jsonTexte(nettoye(saisie.codePromo));
    payload["date_debut"] = jsonTexte(nettoye(saisie.dateDebut));
    payload["date_fin"] = jsonTexte(nettoye(saisie.dateFin));
    payload["est_permanente"] = saisie.estPermanente;
    payload["jour_semaine"] = jsonTexte(nettoye(saisie.jourSemaine));
    payload["mois_annee"] = nullptr;
    payload["heure_debut"] = jsonTexte(nettoye(saisie.heureDebut));
    payload["heure_fin"] = jsonTexte(nettoye(saisie.heureFin));
    payload["type_reduction"] = saisie.typeReduction.toStdString();
    // The stored integer has two meanings: minor units for a fixed reduction, converted like the
    // other amounts, and hundredths of a percent otherwise, so that 1250 is sent as 12.5.
    payload["valeur_reduction"]
        = fixe ? monnaie.versServeur(saisie.valeurReduction) : double(saisie.valeurReduction) / 100.0;
    payload["valeur_reduction_max"] = montant(monnaie, saisie.valeurMaxMineur);
    payload["seuil_montant"] = montant(monnaie, saisie.seuilMontantMineur);
    payload["seuil_quantite"] = entier(saisie.seuilQuantite);
    payload["produit_offert_uuid"] = jsonTexte(nettoye(saisie.produitOffertUuid));
    payload["quantite_offerte"] = entier(saisie.quantiteOfferte);
    payload["quantite_requise"] = entier(saisie.quantiteRequise);
    payload["quantite_cible"] = entier(saisie.quantiteCible);
    payload["prix_special_cible"] = montant(monnaie, saisie.prixSpecialCibleMineur);
    Json produits = Json::array();
    for (std::size_t i = 0; i < saisie.produits.size(); ++i) {
        const PromotionProduitSaisi &produit = saisie.produits[i];
        Json objet = Json::object();
        objet["uuid"] = produitsUuid[i].toStdString();
        objet["produit_uuid"] = produit.produitUuid.toStdString();
        objet["quantite_requise"] = produit.quantiteRequise;
        objet["prix_special"] = montant(monnaie, produit.prixSpecialMineur);
        objet["type_produit"] = produit.typeProduit.toStdString();
        produits.push_back(std::move(objet));
    }
    payload["produits"] = std::move(produits);
    Json conditions = Json::array();
    for (std::size_t i = 0; i < saisie.conditions.size(); ++i) {
        const PromotionConditionSaisie &condition = saisie.conditions[i];
        Json objet = Json::object();
        objet["uuid"] = conditionsUuid[i].toStdString();
        objet["condition_type"] = condition.conditionType.toStdString();
        // Sent as entered, with the type and the operation, whereas the local row replaces all
        // three by constants in _enregistrer.
        objet["condition_value"] = condition.valeur;
        objet["operation"] = condition.operation.toStdString();
        objet["produit_uuid"] = jsonTexte(condition.produitUuid);
        objet["quantite"] = condition.quantite;
        conditions.push_back(std::move(objet));
    }
    payload["conditions"] = std::move(conditions);
    return payload;
}

} // namespace

// The right is checked before anything else, and the uuid is returned only once _enregistrer has
// gone through without an exception.
QString PromotionsService::creer(const PromotionSaisie &saisie)
{
    _exiger({droits::promotions_create});
    const QString uuid = _uuid();
    _enregistrer(uuid, saisie, std::nullopt);
    return uuid;
}

void PromotionsService::modifier(const QString &uuid, const PromotionSaisie &saisie)
{
    _exiger({droits::promotions_edit});
    // _existante throws when the uuid is unknown, so an edit cannot create a promotion by mistake.
    _enregistrer(uuid, saisie, _existante(uuid));
}

void PromotionsService::changerStatut(const QString &uuid, bool actif)
{
    _exiger({droits::promotions_edit});
    const PromotionDetail detail = _existante(uuid);
    const QString statut = actif ? texteDe(PromotionLocaleStatut::actif) : texteDe(PromotionLocaleStatut::inactif);
    // Asking for the status already stored is not an error: it ends here, with no conflict test
    // and no operation recorded.
    if (statut == detail.promotion.statut())
        return;
    // Only switching on is tested, since an inactive promotion may have been left aside while a
    // rival was saved; switching off goes straight to the write.
    if (actif) {
        if (const auto rivale = _conflit(_reglesDe(detail), uuid))
            throw GestionException(QStringLiteral("promotion_en_conflit"), _messageConflit(*rivale));
    }
    const auto &promotions = _db.promotionsLocales();
    Json payload = Json::object();
    payload["uuid"] = uuid.toStdString();
    payload["statut"] = statut.toStdString();
    // The companion gives the status alone, so the other columns keep their values, unlike the
    // full row that lignePromotion builds.
    _operer(types_operation::promotion_statut, payload, {_snap(promotions, uuid, std::optional(detail.promotion))},
            [&] { _db.mettreAJour(promotions, PromotionsLocalesCompanion{.statut = statut}, promotions.uuid().egal(uuid)); });
}

void PromotionsService::supprimer(const QString &uuid)
{
    _exiger({droits::promotions_delete});
    const PromotionDetail detail = _existante(uuid);
    // The products and the conditions are deleted along with the promotion, so each of their rows
    // needs its own snapshot, taken from the detail read before the deletion.
    std::vector<Json> instantanes = {_snap(_db.promotionsLocales(), uuid, std::optional(detail.promotion))};
    for (const PromotionProduitLocal &produit : detail.produits)
        instantanes.push_back(_snap(_db.promotionProduitsLocaux(), produit.uuid(), std::optional(produit)));
    for (const PromotionConditionLocale &condition : detail.conditions)
        instantanes.push_back(_snap(_db.promotionConditionsLocales(), condition.uuid(), std::optional(condition)));
    // The uuid is enough for the server; what the rows held is kept in the snapshots.
    Json payload = Json::object();
    payload["uuid"] = uuid.toStdString();
    _operer(types_operation::promotion_supprimer, payload, std::move(instantanes), [&] {
        PromotionsContenu::supprimer(_db, _db.promotionsLocales(), _db.promotionProduitsLocaux(),
                                     _db.promotionConditionsLocales(), uuid);
    });
}

// Saves a new promotion when avant is empty and an edited one otherwise. The order matters:
// validation comes first, then the uuids are settled, then the snapshots, rows and payload are
// built from them, and the database is written last, inside _operer.
void PromotionsService::_enregistrer(const QString &uuid, const PromotionSaisie &saisie,
                                     const std::optional<PromotionDetail> &avant)
{
    const Monnaie monnaie = monnaieDeBase(_db, _db.societesLocales(), _db.devisesLocales());
    // Only an edit passes its uuid, as a new promotion has no stored version to set it apart from.
    _valider(saisie, avant ? std::optional(uuid) : std::nullopt);

    // A product keeps its row while its product and role stay; each row
    // serves one entered product only, so that no key is written twice.
    QHash<QString, QString> uuidsAvant;
    if (avant) {
        // If two stored rows share a product and a role, the later one replaces the earlier in the
        // hash, and only its uuid can be reused.
        for (const PromotionProduitLocal &produit : avant->produits)
            uuidsAvant.insert(cleProduit(produit.produitUuid(), produit.typeProduit()), produit.uuid());
    }
    std::vector<QString> produitsUuid;
    std::vector<bool> produitsNouveaux;
    for (const PromotionProduitSaisi &produit : saisie.produits) {
        // take removes the entry it finds and gives an empty string when there is none. If the
        // same product and role are entered twice over one stored row, the first entry gets its
        // uuid and the second a new one.
        const QString repris = uuidsAvant.take(cleProduit(produit.produitUuid, produit.typeProduit));
        produitsNouveaux.push_back(repris.isEmpty());
        produitsUuid.push_back(repris.isEmpty() ? _uuid() : repris);
    }
    std::vector<QString> conditionsUuid;
    // Conditions are not matched with the stored ones: each save gives them all new uuids, and the
    // former rows are replaced.
    for (std::size_t i = 0; i < saisie.conditions.size(); ++i)
        conditionsUuid.push_back(_uuid());

    const auto &promotions = _db.promotionsLocales();
    const auto &produitsTable = _db.promotionProduitsLocaux();
    const auto &conditionsTable = _db.promotionConditionsLocales();
    // An empty previous state marks a row that does not exist yet.
    std::vector<Json> instantanes = {
        _snap(promotions, uuid, avant ? std::optional(avant->promotion) : std::nullopt)};
    if (avant) {
        // Covers every stored product, including those the entry no longer has, since replacing
        // the content affects them too.
        for (const PromotionProduitLocal &produit : avant->produits)
            instantanes.push_back(_snap(produitsTable, produit.uuid(), std::optional(produit)));
        for (const PromotionConditionLocale &condition : avant->conditions)
            instantanes.push_back(_snap(conditionsTable, condition.uuid(), std::optional(condition)));
    }
    std::vector<PromotionProduitLocal> produits;
    for (std::size_t i = 0; i < saisie.produits.size(); ++i) {
        const PromotionProduitSaisi &produit = saisie.produits[i];
        // A reused row already has its snapshot from avant; adding an empty one for the same uuid
        // would contradict it.
        if (produitsNouveaux[i])
            instantanes.push_back(_snap(produitsTable, produitsUuid[i], std::nullopt));
        produits.emplace_back(PromotionProduitLocal::Champs{.uuid = produitsUuid[i],
                                                            .promotionUuid = uuid,
                                                            .produitUuid = produit.produitUuid,
                                                            .quantiteRequise = produit.quantiteRequise,
                                                            .prixSpecialMineur = produit.prixSpecialMineur,
                                                            .typeProduit = produit.typeProduit});
    }
    // The stored condition always reads as a minimum on its product; what was
    // entered goes to the server in the payload.
    std::vector<PromotionConditionLocale> conditions;
    // With a fresh uuid at each save, every condition is snapshotted as a row that did not exist.
    for (std::size_t i = 0; i < saisie.conditions.size(); ++i) {
        const PromotionConditionSaisie &condition = saisie.conditions[i];
        instantanes.push_back(_snap(conditionsTable, conditionsUuid[i], std::nullopt));
        conditions.emplace_back(PromotionConditionLocale::Champs{.uuid = conditionsUuid[i],
                                                                 .promotionUuid = uuid,
                                                                 .conditionType = QStringLiteral("combinaison"),
                                                                 .valeur = 0,
                                                                 .operation = QStringLiteral(">="),
                                                                 .produitUuid = condition.produitUuid,
                                                                 .quantite = condition.quantite});
    }

    const Json payload = payloadEnregistrer(uuid, saisie, monnaie, produitsUuid, conditionsUuid);
    const PromotionsLocalesCompanion ligne = lignePromotion(uuid, saisie, avant);
    // The function captures local variables by reference, so it is valid only until _enregistrer
    // returns. It writes the promotion row first, then the products and conditions that refer to
    // it by uuid.
    _operer(types_operation::promotion_enregistrer, payload, std::move(instantanes), [&] {
        _db.insererOuMettreAJour(promotions, ligne);
        PromotionsContenu::remplacerContenu(_db, produitsTable, conditionsTable, uuid, produits, conditions);
    });
}

// Gives the methods that need a stored promotion a value they can use without a test, or stops
// them with "introuvable" before they change anything.
PromotionDetail PromotionsService::_existante(const QString &uuid)
{
    auto trouvee = detail(uuid);
    if (!trouvee)
        throw GestionException(QStringLiteral("introuvable"), QStringLiteral("Promotion introuvable."));
    // Explicit, because returning the content of an optional would otherwise copy the whole detail
    // with its lists.
    return std::move(*trouvee);
}

