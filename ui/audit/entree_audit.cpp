/*
 * Turns the journal's JSON reply into entries and answers what the screen asks of them: their
 * label, whether they failed, whether a search finds them. Fields are read through one lookup that
 * treats a missing member, a null and a parent that is no object alike.
 */
#include "ui/audit/entree_audit.h"

#include <cmath>
#include <limits>

namespace {

using Json = nlohmann::ordered_json;

// The pointer leads into the given object and lasts no longer than it does.
const Json *membre(const Json &objet, const char *cle)
{
    if (!objet.is_object())
        return nullptr;
    const auto valeur = objet.find(cle);
    return valeur == objet.end() || valeur->is_null() ? nullptr : &*valeur;
}

std::optional<QString> texteOuRien(const Json &objet, const char *cle)
{
    const Json *valeur = membre(objet, cle);
    if (!valeur)
        return std::nullopt;
    // A value that is no string is shown as its JSON text: the number 42 gives "42".
    return QString::fromStdString(valeur->is_string() ? valeur->get<std::string>() : valeur->dump());
}

QString texte(const Json &objet, const char *cle)
{
    return texteOuRien(objet, cle).value_or(QString());
}

std::optional<QDateTime> dateLocale(const Json &objet)
{
    // A missing date reads as an empty string, which parses as invalid and so gives none.
    const QDateTime lue = QDateTime::fromString(texte(objet, "date"), Qt::ISODateWithMs);
    if (!lue.isValid())
        return std::nullopt;
    return lue.toLocalTime();
}

// Decimals dropped; a status beyond int, or that is no number, is none.
std::optional<int> statut(const Json &objet)
{
    const Json *valeur = membre(objet, "statut_http");
    if (!valeur)
        return std::nullopt;
    double nombre = 0;
    if (valeur->is_number()) {
        nombre = valeur->get<double>();
    } else if (valeur->is_string()) {
        bool lu = false;
        // Text is accepted as well: " 404 " gives 404, and "404.7" is cut to 404 below.
        nombre = QString::fromStdString(valeur->get<std::string>()).trimmed().toDouble(&lu);
        if (!lu)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    // Checked before the cast, which is undefined outside int's range. NaN would pass both
    // comparisons, so it needs the isfinite test.
    const double entier = std::trunc(nombre);
    if (!std::isfinite(entier) || entier < std::numeric_limits<int>::min()
        || entier > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(entier);
}

} // namespace

EntreeAudit EntreeAudit::depuis(const Json &objet)
{
    return {.date = dateLocale(objet),
            .utilisateur = texte(objet, "utilisateur"),
            .methode = texte(objet, "methode"),
            .route = texteOuRien(objet, "route"),
            .chemin = texte(objet, "chemin"),
            .statutHttp = statut(objet)};
}

QString EntreeAudit::action() const
{
    // An empty label counts as none; the entry then reads like "GET /clients".
    if (route && !route->isEmpty())
        return *route;
    return methode + QLatin1Char(' ') + chemin;
}

bool EntreeAudit::enEchec() const
{
    return statutHttp.value_or(200) >= 400;
}

bool EntreeAudit::correspond(const QString &recherche) const
{
    const QString cherche = recherche.trimmed().toLower();
    // The path is searched besides the action, because a route label hides it from the action's
    // text.
    return cherche.isEmpty() || utilisateur.toLower().contains(cherche) || action().toLower().contains(cherche)
           || chemin.toLower().contains(cherche);
}

std::vector<EntreeAudit> entreesAudit(const Json &reponse)
{
    std::vector<EntreeAudit> entrees;
    const Json *liste = membre(reponse, "entrees");
    if (!liste || !liste->is_array())
        return entrees;
    entrees.reserve(liste->size());
    for (const Json &objet : *liste)
        entrees.push_back(EntreeAudit::depuis(objet));
    return entrees;
}
