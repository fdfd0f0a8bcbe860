/*
 * Builds a synchronisation page as JSON: catalogue changes first, then sales with their lines. The
 * page number sets both the seed of the catalogue part and the range of sale numbers, so the same
 * number gives the same sales again.
 */
#include "page_synchro.h"

#include "changements_catalogue.h"

#include <string>

namespace {

using Json = nlohmann::ordered_json;

// A sale takes 1 + 4 changes, so the 40 sales fill 200 of the page's 500 and leave 300 to the
// catalogue. Raising either constant shrinks that share, which must not fall below zero.
constexpr int ventesParPage = 40;
constexpr int lignesParVente = 4;

// Writes i twice, in hexadecimal then in decimal: 40 gives "0028" and "000000000040". The second
// group keeps its four digits for i from 0 to 65,535.
QString uuidNumero(const char *prefixe, int i)
{
    return QStringLiteral("%1-%2-4b2f-9e8d-%3")
        .arg(QLatin1String(prefixe))
        .arg(i, 4, 16, QLatin1Char('0'))
        .arg(i, 12, 10, QLatin1Char('0'));
}

Json ventesSociete(int premiere, int ventes)
{
    Json changements = Json::array();
    for (int v = premiere; v < premiere + ventes; ++v) {
        const QString vente = uuidNumero("5a1e0c3d", v);
        changements.push_back({{"table", "ventes"},
                               {"uuid", vente.toStdString()},
                               {"data",
                                {{"numero", "T2-" + std::to_string(1000 + v)},
                                 {"code_magasin", "PRINC"},
                                 {"vendeur_nom", "Awa Kone"},
                                 {"devise_code", "XOF"},
                                 {"montant_ht", 8475},
                                 {"montant_tva", 1525},
                                 {"total_ttc", 10000},
                                 {"monnaie_rendue", 0},
                                 {"type_caisse", "normale"},
                                 {"vendue_le", "2026-12-20T10:15:00Z"}}}});
        for (int l = 0; l < lignesParVente; ++l)
            changements.push_back({{"table", "vente_lignes"},
                                   {"uuid", uuidNumero("6b2f1d4e", v * lignesParVente + l).toStdString()},
                                   {"data",
                                    {{"vente_uuid", vente.toStdString()},
                                     {"libelle", "Riz parfume 5 kg"},
                                     {"quantite", 1.5},
                                     {"prix_unitaire", 2500},
                                     {"total_ligne", 3750},
                                     {"tva_taux", 18}}}});
    }
    return changements;
}

} // namespace

// Page 0 holds sales 0 to 39 and page 1 sales 40 to 79.
Json pageSynchro(int numero)
{
    Json resultat = changementsCatalogue(taillePageSynchro - ventesParPage * (1 + lignesParVente), quint32(7 + numero));
    for (auto &changement : ventesSociete(numero * ventesParPage, ventesParPage))
        resultat.push_back(std::move(changement));
    return resultat;
}

// These are local table names, which differ from the "table" values in the changes, such as
// "ventes".
const std::vector<QString> &tablesPageSynchro()
{
    static const std::vector<QString> tables = {
        QStringLiteral("magasins_locaux"),          QStringLiteral("familles_locales"),
        QStringLiteral("produits_locaux"),          QStringLiteral("stocks_magasins_locaux"),
        QStringLiteral("clients_locaux"),           QStringLiteral("ventes_societe_locales"),
        QStringLiteral("vente_lignes_societe_locales")};
    return tables;
}
