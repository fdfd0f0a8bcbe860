/*
 * Wraps undo rows in JSON and takes stored snapshots apart again. The writers only assemble
 * values; every check sits in entrees, which looks no deeper than whether each entry is an object.
 */
#include "data/instantane_annulation.h"

nlohmann::ordered_json InstantaneAnnulation::entree(const QString &table, const QString &cle,
                                                    nlohmann::ordered_json ligne)
{
    return {{"table", table.toStdString()}, {"uuid", cle.toStdString()}, {"ligne", std::move(ligne)}};
}

nlohmann::ordered_json InstantaneAnnulation::multi(std::vector<nlohmann::ordered_json> entrees)
{
    // A braced pair that starts with a string makes nlohmann build an object, here with the single
    // member "multi".
    return {{"multi", nlohmann::ordered_json(std::move(entrees))}};
}

std::vector<nlohmann::ordered_json> InstantaneAnnulation::entrees(const QString &texte)
{
    // With exceptions off, bad text comes back as a discarded value, which has to be tested first.
    auto instantane = nlohmann::ordered_json::parse(texte.toStdString(), nullptr, false);
    if (instantane.is_discarded())
        throw invalide(QStringLiteral("le texte n'est pas du JSON"));
    if (!instantane.is_object())
        throw invalide(QStringLiteral("son sommet n'est pas un objet JSON"));
    const auto multi = instantane.find("multi");
    // A lone entry is stored bare, so it becomes a list of one.
    if (multi == instantane.end() || !multi->is_array())
        return {std::move(instantane)};
    // The whole list is checked before converting: one bad element refuses the entire snapshot.
    for (const auto &entree : *multi) {
        if (!entree.is_object())
            throw invalide(QStringLiteral("la liste « multi » contient autre chose qu'un objet"));
    }
    return multi->get<std::vector<nlohmann::ordered_json>>();
}

DonneesException InstantaneAnnulation::invalide(const QString &details)
{
    return DonneesException(QStringLiteral("instantane_invalide"),
                            QStringLiteral("Instantané d'annulation invalide : %1").arg(details));
}
