/*
 * Gathers the keys that are not permitted before refusing, so that one message names them all.
 */
#include "gestion/champs_modifiables.h"

#include "gestion/gestion_exception.h"

void exigerChampsModifiables(const nlohmann::ordered_json &changements, const QStringList &permis)
{
    QStringList inconnus;
    // Only the keys are judged, not the values; an empty map passes. With "nom" permitted, a map
    // of "nom" and "solde" is refused for "solde".
    for (const auto &[cle, valeur] : changements.items()) {
        const QString nom = QString::fromStdString(cle);
        if (!permis.contains(nom))
            inconnus.append(nom);
    }
    if (!inconnus.isEmpty())
        throw GestionException(QStringLiteral("champ_inconnu"),
                               QStringLiteral("Champ non modifiable : ") + inconnus.join(QStringLiteral(", "))
                                   + QLatin1Char('.'));
}
