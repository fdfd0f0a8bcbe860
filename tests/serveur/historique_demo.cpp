/*
 * Builds a repeatable sales history from the catalogue's products. For each day it seeds a small
 * generator with the day itself, then draws the number of sales, their lines, their payment and
 * the till's gap. Sales, lines and payments are appended as they are drawn, while the session row
 * comes after them because its amounts depend on the cash they brought in. Rows refer to each
 * other through uuids derived from the day and the rank of the sale, so the order of the draws and
 * the text of the keys both shape the result.
 */
#include "tests/serveur/historique_demo.h"

#include "tests/serveur/donnees_demo.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <vector>

namespace historique_demo {

namespace {

using Json = nlohmann::ordered_json;

// What a sale line copies from a product. The price and cost include tax and are whole amounts;
// the rate is a percentage.
struct Article
{
    std::string uuid;
    std::string libelle;
    std::string codebarre;
    qint64 prix;
    qint64 cout;
    int tauxTva;
};

// A small generator of its own: the same seed, the same sequence, whatever
// the platform's standard library draws.
class Tirage
{
public:
    // The seed goes through one step of the generator at once, so that neighbouring seeds, such as
    // two consecutive days, don't start from neighbouring states. Unsigned arithmetic wraps around
    // on overflow, which the sequence relies on.
    explicit Tirage(quint64 graine) : _etat(graine * 6364136223846793005ULL + 1442695040888963407ULL) { }
    // Both bounds can come out: entre(1, 3) gives 1, 2 or 3. haut must not be below bas, since a
    // span of zero would divide by zero.
    int entre(int bas, int haut)
    {
        _etat = _etat * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift drops the low bits, which repeat after short cycles in this kind of generator,
        // and keeps the top 31.
        return bas + int((_etat >> 33) % quint64(haut - bas + 1));
    }

private:
    quint64 _etat;
};

using donnees_demo::uuidDe;

std::string iso(const QDateTime &moment)
{
    // Converted to UTC first, so the text ends in "Z" whatever zone the moment came in.
    return moment.toUTC().toString(Qt::ISODate).toStdString();
}

// Keeps the order of the catalogue. As ventes() picks products by index, adding, removing or
// moving one changes the sales drawn.
std::vector<Article> articles(const Json &catalogue)
{
    std::vector<Article> liste;
    for (const Json &changement : catalogue) {
        if (changement.value("table", "") != "produits")
            continue;
        const Json &data = changement.at("data");
        // The shop's goods: what has a barcode and a stock.
        if (!data.contains("codebarre"))
            continue;
        // Only the code "TVA18" gives 18; another code, or none, counts as 0. The other fields are
        // required: at() throws when one is missing.
        liste.push_back({changement.at("uuid").get<std::string>(), data.at("libelle").get<std::string>(),
                         data.at("codebarre").get<std::string>(), data.at("prixdeventettc").get<qint64>(),
                         data.at("prixachatttc").get<qint64>(), data.value("tva_code", "") == "TVA18" ? 18 : 0});
    }
    return liste;
}

Json ligne(std::string uuid, Json data)
{
    // A braced list of pairs that start with a string becomes a JSON object, not an array.
    return {{"uuid", std::move(uuid)}, {"data", std::move(data)}};
}

} // namespace

std::map<std::string, Json> ventes(const Json &catalogue, QDate aujourdhui)
{
    std::map<std::string, Json> tables;
    // Each table is created up front, so that one without rows, like "vente_reductions", is still
    // in the result as an empty array.
    for (const char *table : {"sessions_caisse", "ventes", "vente_lignes", "vente_paiements", "vente_reductions"})
        tables[table] = Json::array();
    const std::vector<Article> rayon = articles(catalogue);
    const Json caissier = donnees_demo::utilisateur();
    // Read once, so that the whole run compares with the same moment.
    const QDateTime maintenant = QDateTime::currentDateTimeUtc();

    // Both ends count: from 30 days back to the date itself, oldest first, which makes 31 days at
    // most.
    for (int recul = jours; recul >= 0; --recul) {
        const QDate jour = aujourdhui.addDays(-recul);
        const QString cleJour = jour.toString(Qt::ISODate);
        // One generator per day keeps the days independent: an extra draw shifts what follows it
        // in that day but leaves the other days as they were.
        Tirage tirage(quint64(jour.toJulianDay()));
        const QDateTime ouverture(jour, QTime(8, 0), QTimeZone::utc());
        // A day whose opening at 8:00 UTC is still to come gets no session at all.
        if (ouverture > maintenant)
            continue;
        // Today's session closed at the server's start, or at noon, with the morning's sales.
        const QDateTime fermeture
            = recul == 0 ? std::min(maintenant, QDateTime(jour, QTime(12, 0), QTimeZone::utc()))
                         : QDateTime(jour, QTime(19, 0), QTimeZone::utc());
        const std::string session = uuidDe(QStringLiteral("session:") + cleJour);
        // Sundays (7 in Qt) are quieter.
        const int nombre = jour.dayOfWeek() == 7 ? tirage.entre(4, 7) : tirage.entre(9, 16);
        qint64 especes = 0;
        int compteur = 0;
        for (int rang = 0; rang < nombre; ++rang) {
            // Spreads the sales evenly and strictly between opening and closing. With 10 sales
            // from 8:00 to 19:00, 39600 seconds are cut into 11 parts of 3600: the first sale is
            // at 9:00, the last at 18:00.
            const QDateTime vendueLe = ouverture.addSecs(qint64(ouverture.secsTo(fermeture)) * (rang + 1) / (nombre + 1));
            if (vendueLe > maintenant)
                break;
            // The uuids of the sale, its lines and its payment all derive from this key, so it
            // must stay unique by day and rank.
            const QString cleVente = QStringLiteral("vente:%1:%2").arg(cleJour).arg(rang);
            const std::string vente = uuidDe(cleVente);
            qint64 total = 0;
            qint64 tva = 0;
            const int nombreLignes = tirage.entre(1, 4);
            for (int l = 0; l < nombreLignes; ++l) {
                // Needs at least one product in rayon: with none, the range to draw from would be
                // empty. The same product may come up on several lines of a sale.
                const Article &article = rayon.at(std::size_t(tirage.entre(0, int(rayon.size()) - 1)));
                const int quantite = tirage.entre(1, 3);
                const qint64 montant = article.prix * quantite;
                total += montant;
                // The tax is taken out of an amount that already includes it: 1180 at 18% gives
                // 1180 * 18 / 118 = 180. The division drops the fraction, and a rate of 0 gives 0.
                tva += montant * article.tauxTva / (100 + article.tauxTva);
                tables["vente_lignes"].push_back(
                    ligne(uuidDe(cleVente + QStringLiteral(":ligne:%1").arg(l)),
                          {{"vente_uuid", vente},
                           {"produit_uuid", article.uuid},
                           {"codebarre", article.codebarre},
                           {"libelle", article.libelle},
                           {"quantite", quantite},
                           {"prix_unitaire", article.prix},
                           {"total_ligne", montant},
                           {"remise", 0},
                           {"tva_taux", article.tauxTva},
                           {"cout_unitaire", article.cout},
                           {"marge", (article.prix - article.cout) * quantite},
                           {"type_ligne", "normale"}}));
            }
            // About one sale in four is paid by Wave. Only the others add to the cash expected in
            // the drawer.
            const bool parWave = tirage.entre(0, 3) == 0;
            if (!parWave)
                especes += total;
            tables["vente_paiements"].push_back(ligne(uuidDe(cleVente + QStringLiteral(":paiement")),
                                                      {{"vente_uuid", vente},
                                                       {"moyen_code", parWave ? "wave" : "especes"},
                                                       {"montant", total},
                                                       {"reference", nullptr}}));
            ++compteur;
            // The number restarts at 0001 each day and is told apart by the date before it. The
            // amount before tax is total less tax, not a computation of its own, so that the two
            // always add up to the total despite the rounding.
            tables["ventes"].push_back(
                ligne(vente, {{"numero", QStringLiteral("PLT-C2-%1-%2")
                                             .arg(jour.toString(QStringLiteral("yyMMdd")))
                                             .arg(compteur, 4, 10, QLatin1Char('0'))
                                             .toStdString()},
                              {"code_magasin", "PLT"},
                              {"user_uuid", caissier.at("uuid")},
                              {"vendeur_nom", caissier.at("nom")},
                              {"client_uuid", nullptr},
                              {"devise_code", "XOF"},
                              {"taux_devise", 1},
                              {"montant_ht", total - tva},
                              {"montant_tva", tva},
                              {"remise", 0},
                              {"total_ttc", total},
                              {"monnaie_rendue", 0},
                              {"statut", "valide"},
                              {"type_caisse", nullptr},
                              {"type_vente", nullptr},
                              {"session_uuid", session},
                              {"vendue_le", iso(vendueLe)}}));
        }
        constexpr qint64 fond = 20000;
        // Now and then the drawer holds a little less than it should.
        const qint64 ecart = tirage.entre(0, 5) == 0 ? -500 : 0;
        // Wave payments stay out of the drawer. With 35000 in cash and a gap of -500, 55000 is
        // expected (20000 + 35000) and 54500 declared.
        tables["sessions_caisse"].push_back(ligne(session, {{"code_magasin", "PLT"},
                                                            {"user_uuid", caissier.at("uuid")},
                                                            {"caissier_nom", caissier.at("nom")},
                                                            {"devise_code", "XOF"},
                                                            {"fond_initial", fond},
                                                            {"statut", "fermee"},
                                                            {"ouverte_le", iso(ouverture)},
                                                            {"fermee_le", iso(fermeture)},
                                                            {"montant_declare", fond + especes + ecart},
                                                            {"montant_attendu", fond + especes},
                                                            {"ecart", ecart}}));
    }
    return tables;
}

} // namespace historique_demo
