/*
 * Checks an entered promotion and looks for a stored one it would clash with. _valider tests the
 * entry's own fields first, then queries the products, the promo code and the rivals; the first
 * failure throws, so one problem is reported at a time. Entered and stored promotions are both
 * reduced to ReglesConflit, so _conflit and _chevauche apply the same test to either. Kinds with
 * products clash on a shared article row, other kinds on an equal target, and in both cases only
 * when the periods meet.
 */
#include "promotions/promotions_service.h"

#include "gestion/gestion_exception.h"
#include "gestion/gestion_service.h"
#include "promotions/moteur_promotions.h"
#include "data/promotions/promotions_contenu.h"

#include <QSet>

namespace {

// Never returns, so the checks of _valider can follow one another as plain ifs: each one may rely
// on those above it having passed.
[[noreturn]] void refuser(const char *code, const QString &message)
{
    throw GestionException(QString::fromUtf8(code), message);
}

[[noreturn]] void invalide(const QString &message)
{
    refuser("payload_invalide", message);
}

// Missing means whatever _vide reduces to none, so an absent text and one it discards are refused
// alike.
bool estVide(const std::optional<QString> &texte)
{
    return !GestionService::_vide(texte);
}

bool estUnDe(const QString &mot, std::initializer_list<const char *> mots)
{
    for (const char *candidat : mots) {
        if (mot == QLatin1String(candidat))
            return true;
    }
    return false;
}

// An absent value counts as too small: with a minimum of 1, none and 0 are both refused and 1
// passes.
bool pasAuMoins(const std::optional<qint64> &valeur, qint64 minimum)
{
    return !valeur || *valeur < minimum;
}

bool aUnProduitOffert(const std::vector<PromotionProduitSaisi> &produits)
{
    return std::any_of(produits.begin(), produits.end(),
                       [](const PromotionProduitSaisi &p) { return p.typeProduit == QStringLiteral("offert"); });
}

// Every product the entry names; a condition without a product names the
// empty uuid, which no product has.
QStringList produitsNommes(const PromotionSaisie &saisie)
{
    QStringList uuids;
    for (const PromotionProduitSaisi &produit : saisie.produits)
        uuids.push_back(produit.produitUuid);
    for (const PromotionConditionSaisie &condition : saisie.conditions)
        uuids.push_back(condition.produitUuid.value_or(QString()));
    // An absent offered product adds nothing to the list, whereas a condition without a product
    // adds an entry that makes tousConnus fail.
    if (const auto offert = GestionService::_vide(saisie.produitOffertUuid))
        uuids.push_back(*offert);
    return uuids;
}

bool tousConnus(AppDatabase &db, const QStringList &uuids)
{
    if (uuids.isEmpty())
        return true;
    // The set drops repeats, without which the count below would be wrong: an entry naming A, A
    // and B looks for two uuids and must find two rows. One unknown uuid leaves the count short.
    const QSet<QString> cherches(uuids.begin(), uuids.end());
    const auto &produits = db.produitsLocaux();
    const std::vector<QString> liste(cherches.begin(), cherches.end());
    return db.selectionner(produits, {.condition = produits.uuid().dans(liste)}).size() == std::size_t(cherches.size());
}

// The kinds whose rivals _conflit finds through their product rows rather than through memeCible.
bool estTypeAProduits(const QString &type)
{
    return estUnDe(type, {"quantite_prix_fixe", "lot_prix_fixe", "produit_achete_offert", "combinaison_articles"});
}

// The kinds without products meet a rival on the same group, offer or threshold.
bool memeCible(const ReglesConflit &regles, const PromotionLocale &autre)
{
    const QString &type = regles.type;
    if (type == QStringLiteral("quantite_prix_special"))
        return regles.quantiteCible == autre.quantiteCible();
    if (type == QStringLiteral("achat_x_offert_y"))
        return regles.offert == autre.produitOffertUuid() && regles.quantiteRequise == autre.quantiteRequise();
    // No threshold and a threshold of 0 are the same target here. The other kinds compare the
    // optionals as they are, where none equals only none.
    if (estUnDe(type, {"seuil_montant_reduction", "montant_atteint_reduction"}))
        return regles.seuilMontant.value_or(0) == autre.seuilMontantMineur().value_or(0);
    if (type == QStringLiteral("seuil_quantite_reduction"))
        return regles.seuilQuantite == autre.seuilQuantite();
    // A kind with products reaches this when it has no product row, as a combinaison_articles may,
    // and then meets no rival.
    return false;
}

} // namespace

// uuidExclu goes to both the promo code and the conflict lookups; without it a modified promotion
// would be refused because of its own stored row.
void PromotionsService::_valider(const PromotionSaisie &saisie, const std::optional<QString> &uuidExclu)
{
    const QString titre = saisie.titre.trimmed();
    const QString &type = saisie.typePromotion;
    const bool pourcentage = saisie.typeReduction == QStringLiteral("pourcentage");
    if (titre.isEmpty())
        refuser("titre_requis", QStringLiteral("Le titre est obligatoire."));
    // Counts code points, not UTF-16 units: an emoji outside the basic plane counts once, where
    // QString::size would count two.
    if (titre.toUcs4().size() > 255)
        refuser("titre_trop_long", QStringLiteral("Le titre est trop long (255 caractères)."));
    // Tested before typeConnu so that these kinds get their own message instead of "type_inconnu",
    // whether or not the engine knows them.
    if (estUnDe(type, {"categorie_pourcentage", "categorie_montant", "client_fidele", "client_atteint_reduction"}))
        refuser("type_bientot_disponible",
                QStringLiteral("Ce type de promotion attend les catégories et la fidélité (pas encore porté)."));
    if (!MoteurPromotions::typeConnu(type.toStdString()))
        refuser("type_inconnu", QStringLiteral("Type de promotion inconnu."));
    if (!pourcentage && saisie.typeReduction != QStringLiteral("fixe"))
        invalide(QStringLiteral("Type de réduction invalide."));
    if (saisie.valeurReduction < 0)
        invalide(QStringLiteral("La valeur de la réduction ne peut pas être négative."));
    // The dates are compared as texts, which follows the calendar for YYYY-MM-DD. A promotion of a
    // single day, with both dates equal, passes.
    if (saisie.dateDebut && saisie.dateFin && *saisie.dateFin < *saisie.dateDebut)
        invalide(QStringLiteral("La date de fin doit suivre la date de début."));
    // Equal hours are refused too, and a window cannot cross midnight: from 22:00 to 02:00 fails
    // because "02:00" sorts before "22:00".
    if (!estVide(saisie.heureDebut) && !estVide(saisie.heureFin) && *saisie.heureFin <= *saisie.heureDebut)
        invalide(QStringLiteral("L'heure de fin doit suivre l'heure de début."));
    if (type == QStringLiteral("quantite_prix_special")
        && (pasAuMoins(saisie.quantiteCible, 1) || !saisie.prixSpecialCibleMineur))
        invalide(QStringLiteral("La quantité cible et le prix spécial sont obligatoires."));
    if (type == QStringLiteral("achat_x_offert_y")
        && (estVide(saisie.produitOffertUuid) || pasAuMoins(saisie.quantiteRequise, 1)
            || pasAuMoins(saisie.quantiteOfferte, 1)))
        invalide(QStringLiteral("Le produit offert, la quantité requise et la quantité offerte sont obligatoires."));
    if (estUnDe(type, {"quantite_prix_fixe", "lot_prix_fixe"}) && saisie.produits.empty())
        invalide(QStringLiteral("Choisissez au moins un produit."));
    if (type == QStringLiteral("produit_achete_offert") && !aUnProduitOffert(saisie.produits))
        invalide(QStringLiteral("Choisissez le produit offert."));
    // A percentage has passed the general test of typeReduction above, so this kind has to turn it
    // down itself.
    if (type == QStringLiteral("montant_atteint_reduction") && saisie.typeReduction != QStringLiteral("fixe"))
        invalide(QStringLiteral("Cette promotion accorde un montant fixe (pas un pourcentage)."));
    // Percentages are held in hundredths: 1550 is 15.5 percent and 10000 is the full 100.
    if (pourcentage && saisie.valeurReduction > 10000)
        invalide(QStringLiteral("Un pourcentage ne peut pas dépasser 100."));
    if (!tousConnus(_db, produitsNommes(saisie)))
        refuser("produit_inconnu", QStringLiteral("Produit inconnu dans la promotion."));
    const auto &promotions = _db.promotionsLocales();
    // A promotion without a code skips the query, so any number of them can coexist.
    if (const auto code = GestionService::_vide(saisie.codePromo);
        code && !_db.selectionner(promotions, PromotionsContenu::avecCode(promotions, *code, uuidExclu)).empty())
        refuser("code_promo_utilise", QStringLiteral("Ce code promo est déjà utilisé."));
    if (const auto rivale = _conflit(_reglesDeSaisie(saisie), uuidExclu))
        refuser("promotion_en_conflit", _messageConflit(*rivale));
}

// Both values go through a single arg call: with chained calls, a title containing "%2" would have
// that part replaced by the number.
QString PromotionsService::_messageConflit(const PromotionLocale &rivale)
{
    return QStringLiteral("Une promotion active de même type chevauche cette période : %1 (%2).")
        .arg(rivale.titre(), rivale.numero().value_or(QStringLiteral("en attente")));
}

// Gives the first rival in the order of the entry's products, then of the candidates, which is
// enough to refuse the change and name one promotion in the message.
std::optional<PromotionLocale> PromotionsService::_conflit(const ReglesConflit &regles,
                                                           const std::optional<QString> &uuidExclu)
{
    const auto &promotions = _db.promotionsLocales();
    const auto candidates
        = _db.selectionner(promotions, PromotionsContenu::activesDuType(promotions, regles.type, uuidExclu));
    if (estTypeAProduits(regles.type) && !regles.produits.empty()) {
        const auto &lignes = _db.promotionProduitsLocaux();
        for (const auto &[produit, quantite] : regles.produits) {
            // Rows are looked up by product and required quantity, so the same article at another
            // quantity need not clash. The rows carry no status or kind of their own here;
            // matching them against candidates brings in both.
            QSet<QString> avecCeProduit;
            for (const auto &ligne : _db.selectionner(lignes, PromotionsContenu::lignesDuProduit(lignes, produit, quantite)))
                avecCeProduit.insert(ligne.promotionUuid());
            for (const PromotionLocale &candidate : candidates) {
                if (avecCeProduit.contains(candidate.uuid()) && _chevauche(regles, candidate))
                    return candidate;
            }
        }
        // Product kinds stop here: a promotion sharing no article row is no rival, whatever its
        // other fields hold.
        return std::nullopt;
    }
    for (const PromotionLocale &candidate : candidates) {
        if (memeCible(regles, candidate) && _chevauche(regles, candidate))
            return candidate;
    }
    return std::nullopt;
}

bool PromotionsService::_chevauche(const ReglesConflit &regles, const PromotionLocale &autre)
{
    if (regles.permanente || autre.estPermanente())
        return true;
    // An absent bound leaves the period open on that side; these texts sort before and after
    // ordinary YYYY-MM-DD dates.
    const QString plusTot = QStringLiteral("0000-01-01");
    const QString plusTard = QStringLiteral("9999-12-31");
    // Two periods meet when each starts no later than the other ends, ends included: 2025-03-01 to
    // 2025-03-10 meets 2025-03-10 to 2025-03-20, but not one starting on 2025-03-11.
    return regles.debut.value_or(plusTot) <= autre.dateFin().value_or(plusTard)
        && autre.dateDebut().value_or(plusTot) <= regles.fin.value_or(plusTard);
}

ReglesConflit PromotionsService::_reglesDe(const PromotionDetail &detail)
{
    const PromotionLocale &p = detail.promotion;
    ReglesConflit regles{.type = p.typePromotion(),
                         .permanente = p.estPermanente(),
                         .debut = p.dateDebut(),
                         .fin = p.dateFin(),
                         .quantiteCible = p.quantiteCible(),
                         .quantiteRequise = p.quantiteRequise(),
                         .seuilMontant = p.seuilMontantMineur(),
                         .seuilQuantite = p.seuilQuantite(),
                         .offert = p.produitOffertUuid(),
                         .produits = {}};
    for (const PromotionProduitLocal &produit : detail.produits)
        regles.produits.emplace_back(produit.produitUuid(), produit.quantiteRequise());
    return regles;
}

// The texts pass through _vide so that an unfilled field becomes none, as _chevauche and memeCible
// expect: an empty end date kept as a text would sort before every date and hide the overlap.
ReglesConflit PromotionsService::_reglesDeSaisie(const PromotionSaisie &saisie)
{
    ReglesConflit regles{.type = saisie.typePromotion,
                         .permanente = saisie.estPermanente,
                         .debut = GestionService::_vide(saisie.dateDebut),
                         .fin = GestionService::_vide(saisie.dateFin),
                         .quantiteCible = saisie.quantiteCible,
                         .quantiteRequise = saisie.quantiteRequise,
                         .seuilMontant = saisie.seuilMontantMineur,
                         .seuilQuantite = saisie.seuilQuantite,
                         .offert = GestionService::_vide(saisie.produitOffertUuid),
                         .produits = {}};
    for (const PromotionProduitSaisi &produit : saisie.produits)
        regles.produits.emplace_back(produit.produitUuid, produit.quantiteRequise);
    return regles;
}
