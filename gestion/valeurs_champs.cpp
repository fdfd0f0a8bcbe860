/*
 * Converts change-map values between JSON and optional texts. The two-argument texteChamp gives
 * none for absent, null and non-text alike, so exigerTextes has to run first where none would
 * clear a field. The three-argument one refuses a non-text itself.
 */
#include "valeurs_champs.h"

#include "gestion_exception.h"

std::optional<QString> texteChamp(const nlohmann::ordered_json &champs, const char *cle)
{
    const auto valeur = champs.find(cle);
    if (valeur == champs.end() || !valeur->is_string())
        return std::nullopt;
    return QString::fromStdString(valeur->get<std::string>());
}

std::optional<QString> texteChamp(const nlohmann::ordered_json &champs, const char *cle, const GestionException &refus)
{
    // The key must be present, as at() throws on an absent one.
    const auto &valeur = champs.at(cle);
    if (valeur.is_null())
        return std::nullopt;
    if (!valeur.is_string())
        throw refus;
    return QString::fromStdString(valeur.get<std::string>());
}

nlohmann::ordered_json jsonTexte(const std::optional<QString> &valeur)
{
    return valeur ? nlohmann::ordered_json(valeur->toStdString()) : nlohmann::ordered_json();
}

void exigerTextes(const nlohmann::ordered_json &champs, const QStringList &cles)
{
    QStringList nonTextes;
    // Keys outside cles are passed over; the wrong ones are gathered so that one refusal names
    // them together, as in "nom, email."
    for (const auto &[cle, valeur] : champs.items()) {
        const QString nom = QString::fromStdString(cle);
        if (cles.contains(nom) && !valeur.is_string() && !valeur.is_null())
            nonTextes.append(nom);
    }
    if (!nonTextes.isEmpty())
        throw GestionException(QStringLiteral("valeur_invalide"),
                               QStringLiteral("Texte attendu pour : ") + nonTextes.join(QStringLiteral(", "))
                                   + QLatin1Char('.'));
}
