/*
 * Supplies the sample identity and receipt that the data and PDF tests start from. The functions
 * are inline because several test sources include them, and they return by value, so a test can
 * alter its copy without touching another's.
 */
#pragma once

#include "ui/caisse/recu_donnees.h"

// A receipt as a sale of the shop gives it: its amounts already written in
// FCFA, groups of thousands split by U+202F.
inline IdentiteDoc identiteEssai()
{
    // No logo and no ticket footer are given; tests that need one set it on their copy.
    return {.nom = QStringLiteral("Boutique Awa"),
            .magasin = QStringLiteral("Cocody Riviera"),
            .adresse = QStringLiteral("Rue des Jardins"),
            .telephone = QStringLiteral("0102030405"),
            .email = QStringLiteral("awa@boutique.ci"),
            .auteur = QStringLiteral("Awa Kone")};
}

// The amounts agree: 7 000 + 1 800 - 500 = 8 300, and 5 000 + 3 500 - 200 = 8 300. Without a
// reference or token, the receipt starts out uncertified.
inline RecuDonnees recuEssai(const QString &largeur = QStringLiteral("80"), qint64 copies = 1)
{
    return {
        .identite = identiteEssai(),
        .numero = QStringLiteral("MAG1-AB12-250305-0007"),
        .dateHeure = QStringLiteral("05/03/2025 09:07"),
        .lignes = {{QStringLiteral("Riz parfume 5 kg"), QStringLiteral("2"), QStringLiteral("7\u202F000\u202FFCFA")},
                   {QStringLiteral("Huile de palme 1 L"), QStringLiteral("1,5"), QStringLiteral("1\u202F800\u202FFCFA")},
                   {QStringLiteral("Savon (offert)"), QStringLiteral("1"), QStringLiteral("OFFERT")}},
        .reductions = {{QStringLiteral("-500\u202FFCFA"), QStringLiteral("Remise")}},
        .total = QStringLiteral("8\u202F300\u202FFCFA"),
        .tva = QStringLiteral("1\u202F266\u202FFCFA"),
        .paiements = {{QStringLiteral("5\u202F000\u202FFCFA"), QStringLiteral("Espèces")},
                      {QStringLiteral("3\u202F500\u202FFCFA"), QStringLiteral("Carte")}},
        .monnaieRendue = QStringLiteral("200\u202FFCFA"),
        .largeur = largeur,
        .copies = copies,
        .referenceFne = std::nullopt,
        .tokenFne = std::nullopt,
    };
}
