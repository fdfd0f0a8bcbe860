#pragma once

#include <QString>

#include <optional>

// A new product as the product form gives it: texts as typed, amounts in
// minor units of the base currency, quantities in thousandths.
struct ProduitSaisie
{
    QString libelle;
    std::optional<QString> codebarre{};
    // No screen fills it, and a creation never stores one.
    std::optional<QString> familleUuid{};
    // Already trimmed; none when blank.
    std::optional<QString> unite{};
    std::optional<QString> tvaCode{};
    qint64 prixAchatMineur = 0;
    qint64 prixAchatHtMineur = 0;
    qint64 prixVenteMineur = 0;
    qint64 stockInitialMilli = 0;
    std::optional<qint64> quantiteAlerteMilli{};
    QString typeProduit = QStringLiteral("Simple");
    bool gestionStock = true;
    std::optional<QString> categorieUuid{};
};
