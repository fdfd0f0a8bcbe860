/*
 * Converts basket lines to the text stored with a parked basket and back, relying on the row's own
 * toJson and fromJson for each line.
 */
#include "data/caisse/caisse_lignes_document.h"

#include "data/donnees_exception.h"

QString LignesPanierDocument::encoder(const std::vector<PanierLigneLocale> &lignes)
{
    // Starting from an explicit array makes an empty basket give "[]"; a default JSON value would
    // give "null".
    nlohmann::ordered_json tableau = nlohmann::ordered_json::array();
    for (const auto &ligne : lignes)
        tableau.push_back(ligne.toJson());
    return QString::fromStdString(tableau.dump());
}

std::vector<PanierLigneLocale> LignesPanierDocument::decoder(const QString &document)
{
    // With exceptions turned off, a text that does not parse comes back as a discarded value.
    const auto tableau = nlohmann::ordered_json::parse(document.toStdString(), nullptr, false);
    if (tableau.is_discarded())
        throw DonneesException::json(QStringLiteral("les lignes du panier en attente ne sont pas du JSON"));
    if (!tableau.is_array())
        throw DonneesException::json(QStringLiteral("les lignes du panier en attente ne sont pas une liste"));
    std::vector<PanierLigneLocale> lignes;
    lignes.reserve(tableau.size());
    for (const auto &element : tableau)
        lignes.push_back(PanierLigneLocale::fromJson(element));
    return lignes;
}
