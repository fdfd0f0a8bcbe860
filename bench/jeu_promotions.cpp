/*
 * Builds a fixed set of promotions in memory and serves it in three ways: as rows written to a
 * database, as JSON input for a basket, and as raw SQLite reads of the stored tables. The set is
 * made on first use from a seeded generator and shared by the functions that write it or collect
 * its products. Both the promotions and the basket lines pick their products from
 * produitsSociete(), so they meet on the same uuids. The raw reads count what the database holds,
 * so it must be seeded before they run.
 */
#include "bench/jeu_promotions.h"

#include "bench/jeu_produits.h"

#include <QRandomGenerator>
#include <QSet>
#include <QUuid>

#include <variant>

namespace {

using Json = JeuPromotions::Json;

// One promotion with its rows of the two child tables, kept as companions so that semerPromotions
// inserts them as they are. The child rows carry the promotion's uuid.
struct PromotionJeu
{
    PromotionsLocalesCompanion promotion;
    std::vector<PromotionProduitsLocauxCompanion> produits;
    std::vector<PromotionConditionsLocalesCompanion> conditions;
};

// A version 5 UUID is a hash of the namespace and the name, so the same name gives the same uuid
// on every run. Two rows of a table must therefore never share a name.
QString uuidDe(const QString &nom)
{
    static const QUuid espace = QUuid::fromString(QStringLiteral("3c9d5e2a-7b41-4f08-9a6e-5d2c1b0a9f8e"));
    return QUuid::createUuidV5(espace, nom).toString(QUuid::WithoutBraces);
}

// The products the promotions name most, and the baskets are made of.
const ProduitBanc::Champs &produitPrise(int k)
{
    // The step of 113 spreads the picks over the catalogue: k = 2 gives product 226. With 50,000
    // products, k from 0 to 399 reaches at most 45,087, so the 400 picks are distinct; a smaller
    // catalogue may wrap round. The size is the divisor, so the catalogue must not be empty.
    return produitsSociete()[std::size_t(k) * 113 % produitsSociete().size()];
}

const ProduitBanc::Champs &produitQuelconque(QRandomGenerator &hasard)
{
    return produitsSociete()[std::size_t(hasard.bounded(int(produitsSociete().size())))];
}

// The order is tied to the switch in construire: both take i % 9, so a kind moved here needs its
// case moved too.
constexpr const char *genres[] = {
    "quantite_prix_fixe",       "lot_prix_fixe",           "quantite_prix_special",
    "produit_achete_offert",    "achat_x_offert_y",        "montant_atteint_reduction",
    "seuil_montant_reduction",  "seuil_quantite_reduction", "combinaison_articles",
};

// The number i alone decides the kind, dates, hours and day; the generator fills in products,
// quantities and amounts. Since all promotions draw from one generator in turn, one draw more or
// less here changes those that follow.
PromotionJeu construire(int i, QRandomGenerator &hasard)
{
    const QString genre = QString::fromLatin1(genres[i % 9]);
    const QString uuid = uuidDe(QStringLiteral("promotion %1").arg(i));
    PromotionJeu p;
    PromotionsLocalesCompanion &c = p.promotion;
    c.uuid = uuid;
    c.titre = QStringLiteral("%1 n° %2").arg(genre).arg(i);
    c.typePromotion = genre;
    // A fiftieth not numbered yet, which the catalogue tries first.
    c.numero = i % 50 == 0 ? std::nullopt : std::optional(QString::number(i + 1));
    c.estPermanente = i % 3 == 0;
    // Out of date at moment(). This comes before the test on i % 3 and clears the permanent flag,
    // which i = 3 or 33 would otherwise keep beside its dates.
    if (i % 10 == 3) {
        c.dateDebut = QStringLiteral("2025-01-01");
        c.dateFin = QStringLiteral("2025-12-31");
        c.estPermanente = false;
    } else if (i % 3 != 0) {
        c.dateDebut = QStringLiteral("2026-01-01");
        c.dateFin = QStringLiteral("2026-12-31");
    }
    // A window that is still closed at 10:00, the hour of moment().
    if (i % 10 == 7) {
        c.heureDebut = QStringLiteral("14:00");
        c.heureFin = QStringLiteral("18:00");
    }
    // QDate numbers Sunday as 7, and moment() falls on a Sunday.
    if (i % 7 == 0)
        c.jourSemaine = QStringLiteral("7");
    // Defaults that cases 5 to 8 replace in part. Cases 0 to 4 keep the zero, as what they grant
    // is held in their product rows or in other columns.
    c.typeReduction = QStringLiteral("pourcentage");
    c.valeurReduction = 0;
    c.statut = texteDe(PromotionLocaleStatut::actif);

    int ligne = 0;
    const auto produit = [&](const ProduitBanc::Champs &article, qint64 quantite, std::optional<qint64> prixLot,
                             const char *role) {
        p.produits.push_back(PromotionProduitsLocauxCompanion::insert(
            uuidDe(QStringLiteral("%1 ligne %2").arg(uuid).arg(++ligne)), uuid, article.uuid,
            {.quantiteRequise = quantite, .prixSpecialMineur = prixLot, .typeProduit = QString::fromLatin1(role)}));
    };
    const auto condition = [&](const char *type, qint64 valeur, std::optional<QString> article,
                               std::optional<qint64> quantite) {
        p.conditions.push_back(PromotionConditionsLocalesCompanion::insert(
            uuidDe(QStringLiteral("%1 condition %2").arg(uuid).arg(++ligne)), uuid, QString::fromLatin1(type),
            {.valeur = valeur, .operation = QStringLiteral(">="), .produitUuid = article, .quantite = quantite}));
    };

    switch (i % 9) {
    case 0:
    case 1:
        for (int n = 1 + hasard.bounded(2); n > 0; --n) {
            const auto &article = produitPrise(hasard.bounded(400));
            const qint64 quantite = 2 + hasard.bounded(2);
            // The price of the whole lot at 80%, multiplied before dividing so that only the final
            // result is truncated: 3 at 1,250 give 3,000, and 2 at 333 give 532.
            produit(article, quantite, article.prixMineur * quantite * 80 / 100, "principal");
        }
        break;
    case 2:
        // No product row here: the promotion carries only a target quantity and a price from 1,000
        // to 4,999.
        c.quantiteCible = 3;
        c.prixSpecialCibleMineur = 1000 + hasard.bounded(4000);
        break;
    case 3:
        produit(produitPrise(hasard.bounded(400)), 1 + hasard.bounded(2), std::nullopt, "principal");
        produit(produitQuelconque(hasard), 1, std::nullopt, "offert");
        break;
    case 4:
        // The free product sits in a column of the promotion, unlike case 3 where it is an
        // "offert" row. That is why produitsCollectes looks in both places.
        c.produitOffertUuid = produitQuelconque(hasard).uuid;
        c.quantiteRequise = 2 + hasard.bounded(2);
        c.quantiteOfferte = 1;
        for (int n = 1 + hasard.bounded(3); n > 0; --n)
            produit(produitPrise(hasard.bounded(400)), 1, std::nullopt, "principal");
        break;
    case 5:
        c.typeReduction = QStringLiteral("fixe");
        c.valeurReduction = 500 + hasard.bounded(4500);
        c.seuilMontantMineur = 10'000 + hasard.bounded(190'000);
        if (hasard.bounded(3) == 0)
            condition("seuil_montant", 20'000 + hasard.bounded(100'000), std::nullopt, std::nullopt);
        break;
    case 6:
        c.valeurReduction = 500 + hasard.bounded(1000);
        c.seuilMontantMineur = 10'000 + hasard.bounded(190'000);
        if (hasard.bounded(2) == 0)
            c.valeurMaxMineur = 5'000 + hasard.bounded(20'000);
        break;
    case 7:
        c.valeurReduction = 500 + hasard.bounded(1000);
        c.seuilQuantite = 3 + hasard.bounded(18);
        break;
    case 8:
        c.valeurReduction = 300 + hasard.bounded(700);
        // Two or three articles, each written twice with the same quantity: as a product row and
        // as a condition. The bound is drawn once, when the loop starts.
        for (int n = 2 + hasard.bounded(2); n > 0; --n) {
            const auto &article = produitPrise(hasard.bounded(400));
            const qint64 quantite = 1 + hasard.bounded(2);
            produit(article, quantite, std::nullopt, "combinaison");
            condition("combinaison", 0, article.uuid, quantite);
        }
        if (hasard.bounded(5) == 0)
            condition("seuil_client", 1, std::nullopt, std::nullopt);
        break;
    }
    return p;
}

// Built on the first call and kept until the program ends, so seeding and collecting see the same
// promotions. The loop must run in order from 0, as the draws depend on it.
const std::vector<PromotionJeu> &promotionsDuJeu()
{
    static const std::vector<PromotionJeu> promotions = [] {
        QRandomGenerator hasard(20260329);
        std::vector<PromotionJeu> liste;
        liste.reserve(JeuPromotions::nombrePromotions);
        for (int i = 0; i < JeuPromotions::nombrePromotions; ++i)
            liste.push_back(construire(i, hasard));
        return liste;
    }();
    return promotions;
}

// In the till's order: the lines' products, then those of the promotions.
std::vector<const ProduitBanc::Champs *> produitsCollectes(const Json &lignes)
{
    // Holds the addresses of the catalogue's products, not copies.
    QHash<QString, const ProduitBanc::Champs *> parUuid;
    for (const ProduitBanc::Champs &produit : produitsSociete())
        parUuid.insert(produit.uuid, &produit);
    std::vector<QString> uuids;
    QSet<QString> vus;
    // The set answers whether a uuid was seen while the vector keeps the order of first sight: A,
    // B, A gives A, B.
    const auto ajouter = [&](const QString &uuid) {
        if (!vus.contains(uuid)) {
            vus.insert(uuid);
            uuids.push_back(uuid);
        }
    };
    for (const Json &ligne : lignes)
        ajouter(QString::fromStdString(ligne.at("produit").get<std::string>()));
    for (const PromotionJeu &p : promotionsDuJeu()) {
        // The column must be both set and not null before it is read; only case 4 of construire
        // fills it.
        if (const auto &offert = p.promotion.produitOffertUuid; offert.estPresent() && offert.valeur())
            ajouter(*offert.valeur());
        for (const auto &produit : p.produits)
            ajouter(*produit.produitUuid.valeur());
    }
    std::vector<const ProduitBanc::Champs *> produits;
    // value() gives a null pointer for an unknown uuid, and prix and stock read through it. The
    // basket's lines must therefore name catalogue products, as those of lignes do.
    for (const QString &uuid : uuids)
        produits.push_back(parUuid.value(uuid));
    return produits;
}

// SQLite sorts NULL first, which puts the promotions without a number at the head; rowid settles
// equal numbers and titles.
constexpr const char *selectPromotions =
    R"(SELECT "uuid", "numero", "titre", "type_promotion", "description", "code_promo", "date_debut", "date_fin",)"
    R"( "est_permanente", "jour_semaine", "mois_annee", "heure_debut", "heure_fin", "type_reduction",)"
    R"( "valeur_reduction", "valeur_max_mineur", "seuil_montant_mineur", "seuil_quantite", "produit_offert_uuid",)"
    R"( "quantite_offerte", "quantite_requise", "quantite_cible", "prix_special_cible_mineur", "statut")"
    R"( FROM "promotions_locales" WHERE "statut" = 'actif' ORDER BY "numero", "titre", rowid)";
constexpr const char *selectProduits =
    R"(SELECT "uuid", "promotion_uuid", "produit_uuid", "quantite_requise", "prix_special_mineur", "type_produit")"
    R"( FROM "promotion_produits_locaux" ORDER BY rowid)";
constexpr const char *selectConditions =
    R"(SELECT "uuid", "promotion_uuid", "condition_type", "valeur", "operation", "produit_uuid", "quantite")"
    R"( FROM "promotion_conditions_locales" ORDER BY rowid)";

using LignesBrutes = std::vector<std::vector<std::variant<std::monostate, qint64, QString>>>;

// Runs a prepared statement to its end and replaces the list with its rows. NULL, like any type
// other than integer and text, is kept as an empty variant, so each row still has one value per
// column.
qint64 lireTout(ConnexionBrute &connexion, sqlite3_stmt *instruction, const TextesBruts &textes, LignesBrutes &lignes)
{
    lignes.clear();
    const int colonnes = sqlite3_column_count(instruction);
    int code;
    while ((code = sqlite3_step(instruction)) == SQLITE_ROW) {
        auto &ligne = lignes.emplace_back();
        ligne.reserve(std::size_t(colonnes));
        for (int c = 0; c < colonnes; ++c) {
            switch (sqlite3_column_type(instruction, c)) {
            case SQLITE_INTEGER:
                ligne.emplace_back(qint64(sqlite3_column_int64(instruction, c)));
                break;
            case SQLITE_TEXT:
                ligne.emplace_back(textes.lire(instruction, c));
                break;
            default:
                ligne.emplace_back();
            }
        }
    }
    // The loop stops on any code but SQLITE_ROW, so this check tells the end of the rows from an
    // error.
    connexion.verifier(code, SQLITE_DONE);
    // Puts the statement back at its start, ready for the next call.
    sqlite3_reset(instruction);
    return qint64(lignes.size());
}

} // namespace

// Local time, inside the 2026 dates, past the 2025 ones and before the 14:00 window.
QDateTime JeuPromotions::moment()
{
    return QDateTime(QDate(2026, 3, 29), QTime(10, 0));
}

void JeuPromotions::semer(AppDatabase &base)
{
    semerProduits(base);
    semerPromotions(base);
}

// Each promotion goes in before the rows that refer to it, all in one transaction. The uuids are
// fixed, so a second call on the same base would insert the same ones again.
void JeuPromotions::semerPromotions(AppDatabase &base)
{
    base.transaction([&] {
        for (const PromotionJeu &p : promotionsDuJeu()) {
            base.inserer(base.promotionsLocales(), p.promotion);
            for (const auto &produit : p.produits)
                base.inserer(base.promotionProduitsLocaux(), produit);
            for (const auto &condition : p.conditions)
                base.inserer(base.promotionConditionsLocales(), condition);
        }
    });
}

Json JeuPromotions::lignes(int nombre)
{
    QRandomGenerator hasard(2026);
    Json lignes = Json::array();
    for (int i = 0; i < nombre; ++i) {
        const ProduitBanc::Champs &article = produitPrise((i * 37) % 400);
        Json ligne = Json::object();
        ligne["produit"] = article.uuid.toStdString();
        ligne["quantite_milli"] = 1000 * (1 + hasard.bounded(6));
        ligne["prix"] = article.prixMineur;
        ligne["nego"] = i % 5 == 4;
        lignes.push_back(std::move(ligne));
    }
    return lignes;
}

// An ordered JSON object keeps the order of insertion, so the keys follow produitsCollectes.
Json JeuPromotions::prix(const Json &lignes)
{
    Json prix = Json::object();
    for (const ProduitBanc::Champs *produit : produitsCollectes(lignes))
        prix[produit->uuid.toStdString()] = produit->prixMineur;
    return prix;
}

Json JeuPromotions::stock(const Json &lignes)
{
    Json stock = Json::object();
    for (const ProduitBanc::Champs *produit : produitsCollectes(lignes))
        stock[produit->uuid.toStdString()] = produit->stockMilli;
    return stock;
}

// The function returned holds the connection by reference and the bare statements, so it must not
// be called once the connection is gone.
std::function<qint64()> JeuPromotions::catalogueBrut(ConnexionBrute &connexion, Encodage encodage)
{
    sqlite3_stmt *promotions = connexion.preparer(selectPromotions);
    sqlite3_stmt *produits = connexion.preparer(selectProduits);
    sqlite3_stmt *conditions = connexion.preparer(selectConditions);
    // The row lists keep their room from one call to the next.
    return [&connexion, promotions, produits, conditions, textes = TextesBruts(encodage),
            lignes = std::vector<LignesBrutes>(3)]() mutable {
        // Each read has its own statement and list, so the order in which the sum evaluates them
        // does not matter.
        return lireTout(connexion, promotions, textes, lignes[0]) + lireTout(connexion, produits, textes, lignes[1])
            + lireTout(connexion, conditions, textes, lignes[2]);
    };
}
