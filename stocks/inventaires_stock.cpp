/*
 * Counts stock: creer freezes a family's products into lines, compter records quantities and
 * values the gaps, valider copies the counts into the products' stock, and inventorierProduit does
 * it all at once for one product. Writes go through ContexteLocal::operer, given a function that
 * builds snapshots and one that writes; in compter and valider the first also gathers what the
 * second uses, so it must run first. Bulk line writes reach SQLite as a single JSON array
 * assembled by ligneJson and tableauJson. Once validated, an inventory can no longer be counted,
 * validated again or deleted.
 */
#include "stocks/inventaires_stock.h"

#include "data/app_database.h"
#include "data/instantane_annulation.h"
#include "domain/calcul_monnaie.h"
#include "gestion/droits.h"
#include "gestion/texte_nettoye.h"
#include "gestion/types_operation.h"
#include "stocks/chiffres_stock.h"
#include "stocks/dates_stock.h"
#include "stocks/lectures_stock.h"
#include "stocks/refus_stock.h"
#include "data/tables/inventaires.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <charconv>

namespace {

using Json = nlohmann::ordered_json;

// Serves both as the title of a one-product inventory and as the comment on its line.
const QString parProduit = QStringLiteral("Inventaire par produit");

// A quantity in thousandths times a cost in ten-thousandths of a minor unit.
constexpr qint64 diviseurValeur = 10'000'000;

bool statutEst(const InventaireLocal &inventaire, InventaireLocalStatut statut)
{
    return lireInventaireLocalStatut(inventaire.statut()) == statut;
}

// The server reads whole units as decimal numbers.
double unites(qint64 milli)
{
    // 2500 thousandths become 2.5. Only payloads use this; local columns and calculations keep the
    // integers.
    return double(milli) / 1000.0;
}

// The rows of an inventory of thousands of lines in one statement each,
// from a JSON array of their values.
const QString insertionLignes = QStringLiteral(
    "INSERT INTO inventaire_details_locaux (uuid, inventaire_uuid, produit_uuid, quantite_stock_milli, cmup_dix)"
    " SELECT j.value ->> 0, ?1, j.value ->> 1, j.value ->> 2, j.value ->> 3 FROM json_each(?2) j");
// Indexes 0 to 4 follow the argument order of the ligneJson call in compter, so change both
// together. The array must hold a line's uuid once at most: with several matches, SQLite's UPDATE
// FROM picks one arbitrarily.
const QString comptageLignes = QStringLiteral(
    "UPDATE inventaire_details_locaux SET quantite_inventaire_milli = j.value ->> 1,"
    " ecart_positif_mineur = j.value ->> 2, ecart_negatif_mineur = j.value ->> 3, montant_mineur = j.value ->> 4"
    " FROM json_each(?1) j WHERE inventaire_details_locaux.uuid = j.value ->> 0");
// A line without a count leaves its product's stock alone, whereas a count of 0 sets it to 0. The
// count replaces the stock; it is not added to it.
const QString stocksComptes = QStringLiteral(
    "UPDATE produits_locaux SET stock_milli = d.quantite_inventaire_milli FROM inventaire_details_locaux d"
    " WHERE d.inventaire_uuid = ?1 AND d.quantite_inventaire_milli IS NOT NULL AND d.produit_uuid = produits_locaux.uuid");

// Only what the sums and the snapshots take from the lines, in the lines'
// order: an inventory may have thousands.
const QString montantsLignes = QStringLiteral(
    "SELECT produit_uuid, quantite_inventaire_milli, montant_mineur, ecart_positif_mineur, ecart_negatif_mineur"
    " FROM inventaire_details_locaux WHERE inventaire_uuid = ?1");

// What valider keeps of one counted line; the amounts are those already computed and rounded by
// compter.
struct MontantsLigne
{
    QString produitUuid;
    qint64 montant;
    qint64 positif;
    qint64 negatif;
};

// The bulk statements read their argument once and nothing keeps it: it is
// written straight, with no JSON tree to build, dump and free.
void valeurJson(QByteArray &json, const QString &texte)
{
    const QByteArray utf8 = texte.toUtf8();
    // Text with nothing to escape is appended whole. Testing single bytes is sound in UTF-8, where
    // the bytes of a multi-byte character are all 0x80 or above. The cast to uchar matters: with a
    // signed char, the bytes of an accented letter would be negative and pass for control
    // characters.
    const bool simple = std::none_of(utf8.cbegin(), utf8.cend(), [](char c) { return c == '"' || c == '\\' || uchar(c) < 0x20; });
    json += '"';
    if (simple)
        json += utf8;
    else
        for (const char c : utf8) {
            if (uchar(c) < 0x20) {
                json += "\\u00";
                json += "0123456789abcdef"[uchar(c) >> 4];
                json += "0123456789abcdef"[uchar(c) & 15];
                continue;
            }
            if (c == '"' || c == '\\')
                json += '\\';
            json += c;
        }
    json += '"';
}

void valeurJson(QByteArray &json, qint64 nombre)
{
    // A qint64 needs at most 20 characters, sign included, so to_chars cannot run out of room and
    // its error code is not read.
    char chiffres[24];
    const auto fin = std::to_chars(std::begin(chiffres), std::end(chiffres), nombre).ptr;
    json.append(chiffres, fin - chiffres);
}

// Appends one inner array, and opens the outer one when the buffer is still empty. Calls with
// ("a", 5) and then ("b", 7) leave [["a",5],["b",7] in the buffer; the last bracket is left to
// tableauJson, which must be called once, after the last row.
template <typename... Valeurs>
void ligneJson(QByteArray &json, const Valeurs &...valeurs)
{
    json += json.isEmpty() ? "[[" : ",[";
    // The fold below runs left to right, so this flag drops the comma before the first value only.
    bool premiere = true;
    ((json += premiere ? "" : ",", premiere = false, valeurJson(json, valeurs)), ...);
    json += ']';
}

// Closes the outer array. A buffer that received no row becomes [], from which json_each yields no
// rows, so the statement stays valid and changes nothing.
TexteUtf8 tableauJson(QByteArray lignes)
{
    lignes += lignes.isEmpty() ? "[]" : "]";
    return TexteUtf8{std::move(lignes)};
}

bool dateIso(const QString &texte)
{
    // Accepts a day alone or a day with a time. 2024-02-30 fails both parses, since that day does
    // not exist.
    return QDate::fromString(texte, Qt::ISODate).isValid() || QDateTime::fromString(texte, Qt::ISODate).isValid();
}

} // namespace

InventairesStock::InventairesStock(const ContexteLocal &contexte, const LecturesStock &lectures,
                                   const ChiffresStock &chiffres)
    : _contexte(contexte)
    , _lectures(lectures)
    , _chiffres(chiffres)
    , _db(contexte.base())
{
}

// Example: a cost of 12500 (1.25 minor units), 8000 counted against a stock of 10000. The gap is
// -2000, times 12500 is -25000000, divided by 10000000 is -2.5, rounded to -3, which goes to
// negatif while positif stays 0. The counted value is 8000 x 12500 / 10000000 = 10. With no gap,
// both gap fields are 0.
InventairesStock::EcartsLigne InventairesStock::ecartsLigne(qint64 cmupDix, qint64 quantiteComptee, qint64 quantiteStock)
{
    const QString quoi = QStringLiteral("la valeur d'une ligne d'inventaire");
    const qint64 ecart = CalculMonnaie::difference(quantiteComptee, quantiteStock, quoi);
    const qint64 valeurEcart = CalculMonnaie::diviserLoinDeZero(CalculMonnaie::produit(ecart, cmupDix, quoi), diviseurValeur);
    return {.montant = CalculMonnaie::diviserVersLeHaut(CalculMonnaie::produit(quantiteComptee, cmupDix, quoi), diviseurValeur),
            .negatif = ecart < 0 ? valeurEcart : 0,
            .positif = ecart > 0 ? valeurEcart : 0};
}

// Looks the row up at each call, which valider and supprimer rely on to get its current state when
// their snapshot function runs.
std::optional<InventaireLocal> InventairesStock::_inventaire(const QString &uuid) const
{
    return _db.inventairesLocaux().trouver(uuid);
}

std::vector<InventaireDetailLocal> InventairesStock::_details(const QString &inventaireUuid) const
{
    const auto &details = _db.inventaireDetailsLocaux();
    return _db.selectionner(details, {.condition = details.inventaireUuid().egal(inventaireUuid)});
}

QString InventairesStock::creer(const QString &date, const std::optional<QString> &designation,
                                const std::optional<QString> &familleUuid)
{
    _contexte.exiger({droits::inventaire_create});
    if (!dateIso(date))
        throw refusStock(RefusStock::dateInventaireInvalide);
    // The family is optional in the signature only: without one the request is refused.
    if (!familleUuid)
        throw refusStock(RefusStock::perimetreRequis);
    const auto famille = _db.famillesLocales().trouver(*familleUuid);
    if (!famille)
        throw refusStock(RefusStock::familleInconnue);
    const std::vector<ChiffresStock::Alerte> produits = _chiffres.stocksFamille(*familleUuid);
    if (produits.empty())
        throw refusStock(RefusStock::aucunProduit);

    const QString uuid = _contexte.nouvelUuid();
    // The line uuids are drawn before anything is written, because the payload, the snapshots and
    // the SQL rows must all name the same ones. cles[i] belongs to produits[i].
    std::vector<QString> cles;
    cles.reserve(produits.size());
    Json lignes = Json::array();
    for (const ChiffresStock::Alerte &produit : produits) {
        cles.push_back(_contexte.nouvelUuid());
        lignes.push_back({{"uuid", cles.back().toStdString()}, {"produit_uuid", produit.produit.uuid().toStdString()}});
    }
    QByteArray valeursLignes;
    // Only a starting capacity to spare reallocations; longer rows simply make the buffer grow.
    valeursLignes.reserve(qsizetype(produits.size()) * 96);
    // The order must match indexes 0 to 3 of insertionLignes. Stock and cost are frozen here, and
    // compter later measures against these and not against the product's current figures. The
    // payload carries neither.
    for (size_t i = 0; i < produits.size(); ++i)
        ligneJson(valeursLignes, cles[i], produits[i].produit.uuid(), produits[i].stockMilli, produits[i].produit.cmupDix());
    // A blank title falls back on the family: for "Boissons", "Inventaire Boissons".
    const QString titre =
        texteNettoye(designation).value_or(QStringLiteral("Inventaire ") + famille->nom());
    Json payload = {{"uuid", uuid.toStdString()},
                    {"designation", titre.toStdString()},
                    {"date_inventaire", date.toStdString()},
                    {"famille_uuid", familleUuid->toStdString()},
                    {"lignes", std::move(lignes)}};

    const auto &inventaires = _db.inventairesLocaux();
    const auto &details = _db.inventaireDetailsLocaux();
    _contexte.operer(
        types_operation::inventaire_creer, std::move(payload),
        [&] {
            // Neither the inventory nor its lines exist yet, so each new uuid gets an entry with
            // std::nullopt.
            std::vector<Json> entrees{InstantaneAnnulation::entree(inventaires, uuid, std::nullopt)};
            entrees.reserve(cles.size() + 1);
            for (const QString &cle : cles)
                entrees.push_back(InstantaneAnnulation::entree(details, cle, std::nullopt));
            return entrees;
        },
        [&] {
            // The inventory goes in before the lines that carry its uuid.
            _db.inserer(inventaires, InventairesLocauxCompanion::insert(
                                         uuid, date, {.designation = titre, .familleUuid = *familleUuid}));
            // The buffer is moved out, so this function counts on running once.
            _db.executerSql(insertionLignes, {uuid, tableauJson(std::move(valeursLignes))}, {details.nomSql()});
        });
    return uuid;
}

QString InventairesStock::inventorierProduit(const QString &produitUuid, qint64 quantiteMilli)
{
    _contexte.exiger({droits::inventaire_ajuster, droits::stocks_ajuster});
    const auto produit = _lectures.produit(produitUuid);
    if (!produit)
        throw refusStock(RefusStock::produitInconnu);
    // Zero is a legitimate count: it empties the stock.
    if (quantiteMilli < 0)
        throw refusStock(RefusStock::quantiteCompteeNegative);

    const QString uuid = _contexte.nouvelUuid();
    const QString ligne = _contexte.nouvelUuid();
    // The gap is measured from the displayed stock, the same figure creer freezes for a family,
    // and the cost is the product's current one.
    const qint64 stock = _chiffres.stockAffiche(produitUuid);
    const EcartsLigne valeurs = ecartsLigne(produit->cmupDix(), quantiteMilli, stock);
    const QString jour = jourLocal(_contexte.maintenant());
    // Only the count is sent; the stock, the cost and the amounts computed from them stay in the
    // local rows.
    const Json payload = {{"uuid", uuid.toStdString()},
                          {"ligne_uuid", ligne.toStdString()},
                          {"produit_uuid", produitUuid.toStdString()},
                          {"quantite_comptee", unites(quantiteMilli)}};

    const auto &inventaires = _db.inventairesLocaux();
    const auto &details = _db.inventaireDetailsLocaux();
    const auto &produits = _db.produitsLocaux();
    _contexte.operer(
        types_operation::inventaire_produit_unique, payload,
        [&] {
            // Two rows are new, and the product already exists: its entry must be taken before its
            // stock is overwritten below.
            return std::vector{InstantaneAnnulation::entree(inventaires, uuid, std::nullopt), InstantaneAnnulation::entree(details, ligne, std::nullopt),
                               _lectures.snapProduit(produitUuid)};
        },
        [&] {
            // Written directly as validated, so compter and valider refuse it afterwards. With a
            // single line, the inventory's totals are that line's amounts.
            _db.inserer(inventaires, InventairesLocauxCompanion::insert(
                                         uuid, jour,
                                         {.designation = parProduit,
                                          .produitUuid = produitUuid,
                                          .statut = texteDe(InventaireLocalStatut::valide),
                                          .valeurStockMineur = valeurs.montant,
                                          .valeurEcartPositifMineur = valeurs.positif,
                                          .valeurEcartNegatifMineur = valeurs.negatif}));
            _db.inserer(details, InventaireDetailsLocauxCompanion::insert(
                                     ligne, uuid, produitUuid,
                                     {.quantiteStockMilli = stock,
                                      .quantiteInventaireMilli = quantiteMilli,
                                      .cmupDix = produit->cmupDix(),
                                      .ecartPositifMineur = valeurs.positif,
                                      .ecartNegatifMineur = valeurs.negatif,
                                      .montantMineur = valeurs.montant,
                                      .commentaire = parProduit}));
            // The stock becomes the count itself: 8000 counted over 10000 leaves 8000.
            _db.mettreAJour(produits, ProduitsLocauxCompanion{.stockMilli = quantiteMilli},
                            produits.uuid().egal(produitUuid));
        });
    return uuid;
}

void InventairesStock::compter(const QString &uuid, const Comptage &quantites)
{
    _contexte.exiger({droits::inventaire_ajuster, droits::inventaire_create});
    const auto inventaire = _inventaire(uuid);
    if (!inventaire)
        throw refusStock(RefusStock::inventaireIntrouvable);
    // Counting demands the status encours, a stricter test than in valider and supprimer, which
    // refuse only valide.
    if (!statutEst(*inventaire, InventaireLocalStatut::encours))
        throw refusStock(RefusStock::inventaireDejaValide);
    // An empty list does nothing, but only after the right, the uuid and the status have been
    // checked.
    if (quantites.empty())
        return;
    // Repeated lines are sent as given, in their order; only the local write reduces them to one.
    Json payloadLignes = Json::array();
    for (const auto &[cle, quantite] : quantites)
        payloadLignes.push_back({{"uuid", cle.toStdString()}, {"quantite_inventaire", unites(quantite)}});

    const auto &details = _db.inventaireDetailsLocaux();
    // Filled by the first function below and consumed by the second, hence declared outside both.
    QByteArray valeurs;
    _contexte.operer(
        types_operation::inventaire_compter, Json{{"uuid", uuid.toStdString()}, {"lignes", std::move(payloadLignes)}},
        [&] {
            // One read of the lines, inside the transaction, for the checks,
            // the gaps and the snapshot: an inventory may have thousands.
            QHash<QString, InventaireDetailLocal> lignes;
            for (InventaireDetailLocal &ligne : _details(uuid))
                lignes.insert(ligne.uuid(), std::move(ligne));
            // The hash holds this inventory's lines only, so a uuid from another inventory is
            // refused as unknown. All the pairs are checked before any value is prepared,
            // including a negative count that a later one would replace.
            for (const auto &[cle, quantite] : quantites) {
                if (!lignes.contains(cle))
                    throw refusStock(RefusStock::ligneInconnue);
                if (quantite < 0)
                    throw refusStock(RefusStock::quantiteCompteeNegative);
            }
            // A line given twice takes its last count, as written one after the other.
            QHash<QString, qint64> derniers;
            // QHash::insert overwrites: (A, 5000), (B, 1000), (A, 7000) leave A at 7000 and B at
            // 1000. This also gives comptageLignes the single row per line it needs.
            for (const auto &[cle, quantite] : quantites)
                derniers.insert(cle, quantite);
            for (auto compte = derniers.cbegin(); compte != derniers.cend(); ++compte) {
                const InventaireDetailLocal &ligne = *lignes.constFind(compte.key());
                // The gap is taken from the stock and cost stored on the line, so counting again
                // recomputes from the same base and earlier counts do not add up.
                const EcartsLigne ecarts = ecartsLigne(ligne.cmupDix(), compte.value(), ligne.quantiteStockMilli());
                // Rows come out in hash order, which is harmless because each one is matched by
                // its uuid.
                ligneJson(valeurs, compte.key(), compte.value(), ecarts.positif, ecarts.negatif, ecarts.montant);
            }
            std::vector<Json> entrees;
            entrees.reserve(derniers.size());
            // The snapshots follow the caller's order, which derniers has lost, with one entry for
            // each line however often it was given.
            QSet<QString> vues;
            for (const auto &[cle, quantite] : quantites) {
                if (vues.contains(cle))
                    continue;
                vues.insert(cle);
                entrees.push_back(InstantaneAnnulation::entree(details, cle, *lignes.constFind(cle)));
            }
            return entrees;
        },
        [&] {
            _db.executerSql(comptageLignes, {tableauJson(std::move(valeurs))}, {details.nomSql()});
        });
}

void InventairesStock::valider(const QString &uuid)
{
    _contexte.exiger({droits::inventaire_valider});
    const auto inventaire = _inventaire(uuid);
    if (!inventaire)
        throw refusStock(RefusStock::inventaireIntrouvable);
    if (statutEst(*inventaire, InventaireLocalStatut::valide))
        throw refusStock(RefusStock::inventaireDejaValide);
    const auto &details = _db.inventaireDetailsLocaux();
    // One counted line is enough; the others may stay blank and their products keep their stock.
    if (!_db.premier(details, {.condition = details.inventaireUuid().egal(uuid) && details.quantiteInventaireMilli().nonNul()}))
        throw refusStock(RefusStock::aucuneQuantite);

    const auto &inventaires = _db.inventairesLocaux();
    const auto &produits = _db.produitsLocaux();
    // Read again inside the transaction: a pull may have landed since the checks.
    std::optional<InventaireLocal> avant;
    // Filled with avant by the first function for the second, so the amounts summed are those read
    // inside the transaction.
    std::vector<MontantsLigne> comptees;
    _contexte.operer(
        types_operation::inventaire_valider, Json{{"uuid", uuid.toStdString()}},
        [&] {
            avant = _inventaire(uuid);
            for (const LigneResultat &ligne : _db.requeteSql(montantsLignes, {uuid})) {
                const std::vector<ValeurSql> &valeurs = ligne.valeurs();
                // A null count does not come back as an integer, so uncounted lines are skipped.
                // The indexes follow the column list of montantsLignes.
                if (!std::holds_alternative<qint64>(valeurs[1]))
                    continue;
                comptees.push_back({std::get<QString>(valeurs[0]), std::get<qint64>(valeurs[2]),
                                    std::get<qint64>(valeurs[3]), std::get<qint64>(valeurs[4])});
            }
            // The counted products in one read, not one read per line.
            const Condition lignesComptees = details.inventaireUuid().egal(uuid) && details.quantiteInventaireMilli().nonNul();
            QHash<QString, ProduitLocal> produitsAvant;
            // The subquery reuses the SQL text of lignesComptees, so its arguments must be passed
            // along with it for the placeholders to keep their values.
            for (ProduitLocal &produit : _db.selectionner(
                     produits, {.condition = Condition{produits.uuid().sqlQualifie() + QStringLiteral(" IN (SELECT ")
                                                           + details.produitUuid().sqlQualifie() + QStringLiteral(" FROM ")
                                                           + guillemetsSql(details.nomSql()) + QStringLiteral(" WHERE ")
                                                           + lignesComptees.sql + QLatin1Char(')'),
                                                       lignesComptees.arguments}}))
                produitsAvant.insert(produit.uuid(), std::move(produit));
            std::vector<Json> entrees{InstantaneAnnulation::entree(inventaires, uuid, avant)};
            entrees.reserve(comptees.size() + 1);
            for (const MontantsLigne &ligne : comptees) {
                // A counted product no longer in the local table gets an empty snapshot, and
                // stocksComptes finds no row to update for it.
                const auto trouve = produitsAvant.constFind(ligne.produitUuid);
                entrees.push_back(InstantaneAnnulation::entree(produits, ligne.produitUuid,
                                        trouve == produitsAvant.cend() ? std::nullopt : std::optional(*trouve)));
            }
            return entrees;
        },
        [&] {
            // The same two refusals as before the operation, now on the fresh row: the inventory
            // may have been removed or validated in between.
            if (!avant)
                throw refusStock(RefusStock::inventaireIntrouvable);
            if (statutEst(*avant, InventaireLocalStatut::valide))
                throw refusStock(RefusStock::inventaireDejaValide);
            const QString quoi = QStringLiteral("la valeur de l'inventaire");
            qint64 montant = 0;
            qint64 positif = 0;
            qint64 negatif = 0;
            _db.executerSql(stocksComptes, {uuid}, {produits.nomSql()});
            // The totals add amounts already rounded line by line, so they agree with the lines:
            // two gains of 2.5 stored as 3 each give 6, not 5.
            for (const MontantsLigne &ligne : comptees) {
                montant = CalculMonnaie::somme(montant, ligne.montant, quoi);
                positif = CalculMonnaie::somme(positif, ligne.positif, quoi);
                negatif = CalculMonnaie::somme(negatif, ligne.negatif, quoi);
            }
            // The status and the three totals go in one update, so a validated inventory has its
            // totals from the start.
            _db.mettreAJour(inventaires,
                            InventairesLocauxCompanion{.statut = texteDe(InventaireLocalStatut::valide),
                                                       .valeurStockMineur = montant,
                                                       .valeurEcartPositifMineur = positif,
                                                       .valeurEcartNegatifMineur = negatif},
                            inventaires.uuid().egal(uuid));
        });
}

void InventairesStock::supprimer(const QString &uuid)
{
    _contexte.exiger({droits::inventaire_supprimer});
    const auto inventaire = _inventaire(uuid);
    if (!inventaire)
        throw refusStock(RefusStock::inventaireIntrouvable);
    // A validated inventory has already set its products' stock, and the deletion below touches
    // only the inventory and its lines.
    if (statutEst(*inventaire, InventaireLocalStatut::valide))
        throw refusStock(RefusStock::inventaireValide);

    const auto &inventaires = _db.inventairesLocaux();
    const auto &details = _db.inventaireDetailsLocaux();
    _contexte.operer(
        types_operation::inventaire_supprimer, Json{{"uuid", uuid.toStdString()}},
        [&] {
            // The inventory and each of its lines are captured whole before they are deleted.
            std::vector<Json> entrees{InstantaneAnnulation::entree(inventaires, uuid, _inventaire(uuid))};
            for (const InventaireDetailLocal &ligne : _details(uuid))
                entrees.push_back(InstantaneAnnulation::entree(details, ligne.uuid(), ligne));
            return entrees;
        },
        [&] {
            // Lines go first, so that none is left naming an inventory that is gone.
            _db.supprimer(details, details.inventaireUuid().egal(uuid));
            _db.supprimer(inventaires, inventaires.uuid().egal(uuid));
        });
}
