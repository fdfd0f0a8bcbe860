/*
 * Builds a synthetic catalogue of n rows as JSON upserts, with values drawn from a seeded
 * generator. changementsCatalogue splits n between stores, families, products with their stock,
 * and customers, and emits them in that order so that a row comes after the rows whose uuids it
 * cites. One Hasard goes by reference through the helpers, so they share a single stream: adding,
 * removing or moving a draw changes the values that follow. One running rank numbers the rows
 * across all tables and ends up in their uuids.
 */
#include "tests/serveur/changements_catalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// A small, fast and portable generator: the data must not depend on the
// standard library's distributions.
class Hasard
{
public:
    explicit Hasard(quint64 graine)
        : _etat(graine)
    {
    }

    quint64 suivant()
    {
        // SplitMix64: the state just steps by an odd constant modulo 2^64, so a seed of 0 works
        // like another. The mixing below is done on the copy z and must not be written back to
        // _etat.
        quint64 z = (_etat += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    // In [0, n).
    int entre(int n) { return int(suivant() % quint64(n)); }
    // Both bounds can come out: entre(5, 20) is 5 plus a draw in [0, 16). min must not exceed max,
    // because the width becomes a modulo and has to be positive.
    int entre(int min, int max) { return min + entre(max - min + 1); }

    // Returns a reference into liste. Given a temporary array, as in clientDonnees, it must be
    // read before the full expression ends.
    template<class T, std::size_t N>
    const T &parmi(const std::array<T, N> &liste)
    {
        return liste[std::size_t(entre(int(N)))];
    }

private:
    quint64 _etat;
};

constexpr std::array<const char *, 12> nomsFamilles = {
    "Boissons", "Epicerie", "Produits frais", "Hygiene", "Entretien", "Bebe",
    "Conserves", "Petit dejeuner", "Condiments", "Biscuits et confiseries", "Surgeles", "Papeterie"};
constexpr std::array<const char *, 20> articles = {
    "Riz parfume", "Huile vegetale", "Sucre en poudre", "Lait en poudre", "Cafe soluble",
    "The vert", "Pates spaghetti", "Concentre de tomate", "Savon", "Lessive",
    "Eau minerale", "Jus d'orange", "Soda", "Biscuits", "Sardines a l'huile",
    "Farine de ble", "Dentifrice", "Shampoing", "Eau de javel", "Yaourt nature"};
constexpr std::array<const char *, 8> marques = {"Dinor", "Savana", "Ivoire", "Baobab",
                                                 "Sahel", "Lagune", "Akwaba", "Bonne Mere"};
constexpr std::array<const char *, 10> contenances = {"250 g", "500 g", "1 kg", "5 kg", "33 cl",
                                                      "50 cl", "1 L", "1,5 L", "x6", "x12"};
constexpr std::array<const char *, 12> prenoms = {"Awa", "Kouassi", "Mariam", "Yao", "Aya", "Moussa",
                                                  "Fatou", "Konan", "Adjoua", "Ibrahim", "Aminata", "Serge"};
constexpr std::array<const char *, 12> noms = {"Kone", "Traore", "Kouame", "Diallo", "Ouattara", "Bamba",
                                               "Yao", "Coulibaly", "Kouadio", "Toure", "Diabate", "Gnagne"};
constexpr std::array<const char *, 6> quartiers = {"Plateau", "Cocody", "Yopougon", "Marcory", "Treichville",
                                                   "Adjame"};

// Tags that keep the uuids of each table apart.
enum Etiquette : unsigned { magasin = 0x0a01, famille = 0x0a02, produit = 0x0a03, stock = 0x0a04, client = 0x0a05 };

std::string uuid(quint32 graine, Etiquette etiquette, int rang, Hasard &hasard)
{
    // A single draw fills both random groups: 12 bits after the version digit 4, then 14 bits
    // under the variant bits. Uniqueness does not rest on them, since the seed is the first group
    // and the rank the last.
    const quint64 bruit = hasard.suivant();
    char texte[40];
    std::snprintf(texte, sizeof texte, "%08x-%04x-4%03x-%04x-%012llx", unsigned(graine), unsigned(etiquette),
                  unsigned(bruit & 0xfff), unsigned(0x8000 | ((bruit >> 12) & 0x3fff)),
                  static_cast<unsigned long long>(rang));
    return texte;
}

// Twelve digits made from the rank, then the EAN-13 check digit.
std::string codeBarre(int rang)
{
    char chiffres[14];
    // The rank must fit in nine digits, otherwise the check digit would overwrite part of it.
    std::snprintf(chiffres, sizeof chiffres, "619%09d", rang);
    int somme = 0;
    // Weights alternate 1 and 3 from the left. Rank 0 gives 619000000000, so 6 + 3 + 9 = 18 and a
    // check digit of 2.
    for (int i = 0; i < 12; ++i)
        somme += (chiffres[i] - '0') * (i % 2 ? 3 : 1);
    // The outer modulo covers a sum that is already a multiple of 10: rank 4 sums to 30, and 10 -
    // 0 must become 0, not 10.
    chiffres[12] = char('0' + (10 - somme % 10) % 10);
    chiffres[13] = '\0';
    return chiffres;
}

// Rounds to the nearest multiple of 25, with 25 as the floor: 112 gives 100, 113 gives 125.
int arrondi25(int montant)
{
    return std::max(25, (montant + 12) / 25 * 25);
}

Json changement(const char *table, std::string uuid, Json data)
{
    Json resultat = Json::object();
    resultat["table"] = table;
    resultat["uuid"] = std::move(uuid);
    resultat["operation"] = "upsert";
    resultat["data"] = std::move(data);
    return resultat;
}

Json magasinDonnees(int rang)
{
    char code[16];
    std::snprintf(code, sizeof code, "MAG%02d", rang + 1);
    const std::string quartier = quartiers[std::size_t(rang) % quartiers.size()];
    std::string nom = "Magasin " + quartier;
    // Past the sixth store the districts repeat, so the store number is added: rank 6 is "Magasin
    // Plateau 7".
    if (rang >= int(quartiers.size())) {
        nom += ' ';
        nom += std::to_string(rang + 1);
    }
    return {{"code", code},
            {"nom", std::move(nom)},
            {"statut", "actif"},
            {"gestion_stock", true},
            {"adresse", quartier + ", Abidjan"}};
}

Json familleDonnees(int rang)
{
    // Here the suffix counts the rounds through the list, not the rank: rank 12 is "Boissons 2".
    const std::size_t tour = std::size_t(rang) / nomsFamilles.size();
    std::string nom = nomsFamilles[std::size_t(rang) % nomsFamilles.size()];
    if (tour > 0) {
        nom += ' ';
        nom += std::to_string(tour + 1);
    }
    return {{"nom", std::move(nom)}};
}

Json produitDonnees(int rang, const std::string &familleUuid, int quantite, Hasard &hasard)
{
    const int achat = arrondi25(hasard.entre(100, 6000));
    // achat is already a multiple of 25 and the factor is at least 1.10, so rounding can bring the
    // sale price down to the purchase price but not below it.
    const int vente = arrondi25(achat * hasard.entre(110, 160) / 100);
    std::string libelle = std::string(hasard.parmi(articles)) + ' ' + hasard.parmi(marques) + ' '
                          + hasard.parmi(contenances);
    return {{"codebarre", codeBarre(rang)},
            {"libelle", std::move(libelle)},
            {"famille_uuid", familleUuid},
            {"unite", "unite"},
            {"tva_code", hasard.entre(100) < 85 ? "TVA18" : "EXO"},
            {"prixachatttc", achat},
            {"prixdeventettc", vente},
            {"quantitestock", quantite},
            {"quantitealerte", hasard.entre(5, 20)},
            {"gestion_stock", true},
            {"type_produit", "Simple"}};
}

Json stockDonnees(const std::string &produitUuid, const std::string &magasinUuid, int quantite)
{
    return {{"produit_uuid", produitUuid}, {"magasin_uuid", magasinUuid}, {"quantite", quantite}};
}

Json clientDonnees(int rang, Hasard &hasard)
{
    const char *prenom = hasard.parmi(prenoms);
    const char *nom = hasard.parmi(noms);
    char code[16];
    std::snprintf(code, sizeof code, "CL%06d", rang + 1);
    char telephone[24];
    std::snprintf(telephone, sizeof telephone, "+225 0%d %02d %02d %02d %02d", hasard.parmi(std::array{1, 5, 7}),
                  hasard.entre(100), hasard.entre(100), hasard.entre(100), hasard.entre(100));
    Json donnees = {{"nom", std::string(prenom) + ' ' + nom}, {"telephone", telephone}, {"code_client", code}};
    // About one customer in three gets an email; for the others the key is absent. The rank inside
    // the address keeps it unique when the names repeat.
    if (hasard.entre(3) == 0) {
        std::string adresse = std::string(prenom) + '.' + nom + std::to_string(rang + 1) + "@exemple.test";
        // The unsigned char parameter matters, as std::tolower is undefined for negative values.
        std::transform(adresse.begin(), adresse.end(), adresse.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        donnees["email"] = std::move(adresse);
    }
    donnees["points_fidelite"] = hasard.entre(0, 500);
    return donnees;
}

} // namespace

Json changementsCatalogue(int n, quint32 graine)
{
    Hasard hasard(graine);
    // For n = 1000: 1 store, 4 families, 995 / 10 = 99 customers, and the 896 remaining rows make
    // 448 products with their stock. The min calls serve tiny counts: n = 1 is one store, n = 2
    // adds a family. Product rows exist only once there is a store and a family, so the modulos
    // below never divide by zero.
    const int nombreMagasins = std::min(n, 1 + n / 50000);
    const int nombreFamilles = std::min(n - nombreMagasins, std::max(1, n / 250));
    const int nombreClients = (n - nombreMagasins - nombreFamilles) / 10;
    const int lignesProduits = n - nombreMagasins - nombreFamilles - nombreClients;

    Json resultat = Json::array();
    // Json has no reserve of its own, hence the access to the underlying array. The max keeps a
    // negative n, which yields an empty array, from turning into a huge size.
    resultat.get_ref<Json::array_t &>().reserve(std::size_t(std::max(n, 0)));
    int rang = 0;
    std::vector<std::string> magasins;
    for (int i = 0; i < nombreMagasins; ++i) {
        magasins.push_back(uuid(graine, magasin, rang++, hasard));
        resultat.push_back(changement("magasins", magasins.back(), magasinDonnees(i)));
    }
    std::vector<std::string> familles;
    for (int i = 0; i < nombreFamilles; ++i) {
        familles.push_back(uuid(graine, famille, rang++, hasard));
        resultat.push_back(changement("familles", familles.back(), familleDonnees(i)));
    }
    // A product and its stock row come in pairs; an odd count ends on a product.
    for (int i = 0; i < lignesProduits; i += 2) {
        // Drawn before the product so that its quantitestock and its stock row carry the same
        // figure.
        const int quantite = hasard.entre(0, 500);
        std::string produitUuid = uuid(graine, produit, rang++, hasard);
        resultat.push_back(changement("produits", produitUuid,
                                      produitDonnees(i / 2, familles[std::size_t(i / 2) % familles.size()],
                                                     quantite, hasard)));
        if (i + 1 < lignesProduits)
            resultat.push_back(changement("stock_magasins", uuid(graine, stock, rang++, hasard),
                                          stockDonnees(produitUuid, magasins[std::size_t(i / 2) % magasins.size()],
                                                       quantite)));
    }
    for (int i = 0; i < nombreClients; ++i)
        resultat.push_back(changement("clients", uuid(graine, client, rang++, hasard), clientDonnees(i, hasard)));
    return resultat;
}
