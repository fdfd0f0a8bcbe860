/*
 * Decodes the articles stored as JSON in each customer order and lists the orders for display.
 * decoderLignes is strict: one bad article refuses the whole text, and the helpers report it
 * through illisible under a single error code. lire relies on that code to keep such an order in
 * the list without its articles, while other failures go through to its caller.
 */
#include "data/resto/resto_commandes_clients_lecture.h"

#include "data/app_database.h"
#include "data/donnees_exception.h"
#include "data/json_borne.h"
#include "data/traces_data.h"
#include "domain/calcul_monnaie.h"
#include "domain/monnaie_exception.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

constexpr int profondeurMax = 32;

// Being noreturn, it lets the readers below end on a refusal without returning a value.
[[noreturn]] void illisible(const QString &raison)
{
    throw DonneesException(QStringLiteral("lignes_illisibles"),
                           QStringLiteral("Lignes de commande client illisibles : %1.").arg(raison));
}

Json analyser(const QString &texte)
{
    JsonBorne lu = JsonBorne::lire(texte.toStdString(), profondeurMax);
    if (lu.valeur.is_discarded())
        illisible(QStringLiteral("JSON invalide"));
    if (lu.tropProfond)
        illisible(QStringLiteral("imbrication de plus de %1 niveaux").arg(profondeurMax));
    return std::move(lu.valeur);
}

QString lireLibelle(const Json &article)
{
    const auto trouve = article.find("libelle");
    if (trouve == article.end() || trouve->is_null())
        return {};
    if (trouve->is_string())
        return QString::fromStdString(trouve->get<std::string>());
    return QString::fromStdString(trouve->dump());
}

qint64 lireQuantite(const Json &article)
{
    const auto trouve = article.find("quantite");
    if (trouve == article.end() || trouve->is_null())
        return 0;
    // Unsigned is tested first because is_number_integer is also true for unsigned values. One
    // above the qint64 maximum, such as 9223372036854775808, falls through to the refusal at the
    // end instead of wrapping to a negative.
    if (trouve->is_number_unsigned()) {
        if (trouve->get<quint64>() <= quint64(std::numeric_limits<qint64>::max()))
            return trouve->get<qint64>();
    } else if (trouve->is_number_integer()) {
        return trouve->get<qint64>();
    } else if (trouve->is_number_float()) {
        const double entiere = std::trunc(trouve->get<double>());
        // The upper bound is strict because 2^63 is exact as a double but one too large for
        // qint64, and converting it would be undefined. Within the range, 2.9 gives 2 and -2.9
        // gives -2.
        if (entiere >= -9223372036854775808.0 && entiere < 9223372036854775808.0)
            return qint64(entiere);
    }
    illisible(QStringLiteral("quantité « %1 »").arg(QString::fromStdString(trouve->dump())));
}

qint64 lirePrix(const Json &article, const ConversionsServeur &conversions)
{
    const auto trouve = article.find("prix");
    // Only a missing price is 0 here. A null one goes to the converter, unlike a null label or
    // quantity, which counts as missing.
    if (trouve == article.end())
        return 0;
    try {
        return conversions.montant(*trouve);
    } catch (const OrvantisException &erreur) {
        // Rethrown under this decoder's code, the only one lire tolerates.
        illisible(erreur.message());
    }
}

QString nomCommande(const CommandeClientLocale &commande)
{
    return commande.numero().isEmpty() ? commande.uuid() : commande.numero();
}

} // namespace

std::vector<LigneCommandeClient> RestoCommandesClientsLecture::decoderLignes(const QString &lignesJson,
                                                                              const ConversionsServeur &conversions)
{
    const Json articles = analyser(lignesJson);
    if (!articles.is_array())
        illisible(QStringLiteral("un tableau est attendu"));
    std::vector<LigneCommandeClient> lignes;
    lignes.reserve(articles.size());
    for (const auto &article : articles) {
        if (!article.is_object())
            illisible(QStringLiteral("un article n'est pas un objet"));
        LigneCommandeClient ligne{
            .libelle = lireLibelle(article), .quantite = lireQuantite(article), .prix = lirePrix(article, conversions)};
        try {
            // A product the money calculation refuses makes the lines unreadable; 3 at 250 gives
            // 750.
            ligne.montant = CalculMonnaie::produit(ligne.quantite, ligne.prix, QStringLiteral("le montant d'un article"));
        } catch (const MonnaieException &erreur) {
            illisible(erreur.message());
        }
        lignes.push_back(std::move(ligne));
    }
    return lignes;
}

std::vector<RestoCommandesClientsLecture::CommandeClientLue>
RestoCommandesClientsLecture::lire(AppDatabase &base, const CommandesClientsLocalesTable &commandes,
                                   const ConversionsServeur &conversions)
{
    std::vector<CommandeClientLue> lues;
    for (auto &commande : base.selectionner(commandes, {.ordre = {{QStringLiteral("rowid"), false}}})) {
        try {
            // Decoded before the order is moved into the list, because the catch below still needs
            // the order intact if decoding fails.
            auto lignes = decoderLignes(commande.lignesJson(), conversions);
            lues.push_back({std::move(commande), std::move(lignes)});
        } catch (const DonneesException &erreur) {
            if (erreur.code() != QLatin1String("lignes_illisibles"))
                throw;
            // The message may quote the customer's articles: the code alone.
            qCWarning(tracesData).noquote() << "Commande client" << nomCommande(commande)
                                            << "listée sans ses articles :" << codeEchec(erreur);
            lues.push_back({std::move(commande), {}, false});
        }
    }
    // The lambda bears the constant's name and hides it, hence the qualified name in the
    // comparison.
    const auto nouvelle = [](const CommandeClientLue &c) { return c.commande.statut() == RestoCommandesClientsLecture::nouvelle; };
    const auto creeLe = [](const CommandeClientLue &c) {
        return c.commande.creeLe() ? c.commande.creeLe()->toMSecsSinceEpoch() : qint64(0);
    };
    // Stable, so orders with the same status group and the same time keep the rowid order of the
    // query. An order without a date counts as 0 and sinks below those created after 1970 in its
    // group.
    std::stable_sort(lues.begin(), lues.end(), [&](const CommandeClientLue &a, const CommandeClientLue &b) {
        if (nouvelle(a) != nouvelle(b))
            return nouvelle(a);
        return creeLe(a) > creeLe(b);
    });
    return lues;
}
