/*
 * Turns the server's JSON answer into an InfoVersion, field by field, so that an absent one keeps
 * its default while the others are still read. Only types are handled here: the address, hash and
 * version are passed on as text without being judged.
 */
#include "core/info_version.h"

#include "domain/format_fr.h"
#include <cmath>
#include <limits>

namespace {

// Strings come without the quotes dump() would add; other values become their JSON text, so 12
// gives "12".
QString texteJson(const nlohmann::ordered_json &valeur)
{
    return valeur.is_string() ? QString::fromStdString(valeur.get<std::string>()) : QString::fromStdString(valeur.dump());
}

QString texteSousCle(const nlohmann::ordered_json &objet, const char *cle)
{
    const auto valeur = objet.find(cle);
    return valeur == objet.end() || valeur->is_null() ? QString() : texteJson(*valeur);
}

// A number of bytes truncated to a whole number; 0 for anything else,
// a size beyond what a qint64 holds included.
qint64 octetsTronques(const nlohmann::ordered_json &valeur)
{
    // Tested first because is_number_integer() is also true for unsigned values.
    if (valeur.is_number_unsigned())
        return valeur.get<quint64>() <= quint64(std::numeric_limits<qint64>::max()) ? qint64(valeur.get<quint64>()) : 0;
    if (valeur.is_number_integer())
        return valeur.get<qint64>();
    if (!valeur.is_number_float())
        return 0;
    const double octets = std::trunc(valeur.get<double>());
    // The bound lies just under 2^63, so the cast cannot overflow; 1234.9 gives 1234.
    return std::isfinite(octets) && std::abs(octets) < 9.2e18 ? qint64(octets) : 0;
}

} // namespace

InfoVersion InfoVersion::depuisJson(const nlohmann::ordered_json &objet)
{
    InfoVersion info;
    if (!objet.is_object())
        return info;
    const auto disponible = objet.find("disponible");
    // Only a JSON true counts, not the string "true".
    info.disponible = disponible != objet.end() && disponible->is_boolean() && disponible->get<bool>();
    info.version = texteSousCle(objet, "version");
    if (const auto notes = objet.find("notes"); notes != objet.end() && notes->is_array()) {
        for (const auto &note : *notes)
            info.notes << texteJson(note);
    }
    if (const auto taille = objet.find("taille"); taille != objet.end())
        info.taille = octetsTronques(*taille);
    info.sha256 = texteSousCle(objet, "sha256");
    info.url = texteSousCle(objet, "url");
    if (const auto publie = objet.find("publie_le"); publie != objet.end() && publie->is_string()) {
        const QDateTime lu = QDateTime::fromString(QString::fromStdString(publie->get<std::string>()), Qt::ISODateWithMs);
        // An unreadable date leaves publieLe empty.
        if (lu.isValid())
            info.publieLe = lu.toLocalTime();
    }
    return info;
}

QString InfoVersion::tailleLisible() const
{
    if (taille <= 0)
        return {};
    // Divides by 1024 × 1024: 13107200 bytes are shown as 12.5.
    return FormatFr::reel(double(taille) / 1048576.0, 1, 1) + QStringLiteral(" Mo");
}
