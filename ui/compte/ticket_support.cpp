/*
 * Turns ticket codes into the French labels the user reads, and ticket values into text.
 * libelleCategorie and libelleStatut each hand their own table to the same search, libelle.
 */
#include "ui/compte/ticket_support.h"

#include <algorithm>

namespace {

const std::vector<LibelleCode> &statuts()
{
    static const std::vector<LibelleCode> liste = {
        {QStringLiteral("ouvert"), QStringLiteral("Ouvert")},
        {QStringLiteral("en_cours"), QStringLiteral("En cours")},
        {QStringLiteral("resolu"), QStringLiteral("Résolu")},
    };
    return liste;
}

QString libelle(const std::vector<LibelleCode> &table, const QString &code)
{
    // A linear search on the exact code: "resolu" gives "Résolu", while a code with no row comes
    // back unchanged, so a new server code still shows something.
    const auto trouve = std::find_if(table.begin(), table.end(), [&](const LibelleCode &l) { return l.code == code; });
    return trouve == table.end() ? code : trouve->libelle;
}

} // namespace

const std::vector<LibelleCode> &categoriesTicket()
{
    static const std::vector<LibelleCode> liste = {
        {QStringLiteral("question"), QStringLiteral("Question")},
        {QStringLiteral("incident"), QStringLiteral("Problème")},
        {QStringLiteral("demande"), QStringLiteral("Demande")},
        {QStringLiteral("autre"), QStringLiteral("Autre")},
    };
    return liste;
}

QString libelleCategorie(const QString &code)
{
    return libelle(categoriesTicket(), code);
}

QString libelleStatut(const QString &code)
{
    return libelle(statuts(), code);
}

QString texteTicket(const nlohmann::ordered_json &valeur)
{
    // dump would keep the JSON quotes and escapes around a string, so strings are taken out
    // directly.
    if (valeur.is_string())
        return QString::fromStdString(valeur.get<std::string>());
    return QString::fromStdString(valeur.dump());
}
