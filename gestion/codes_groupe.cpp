/*
 * Converts right codes between a list and its JSON form. Only codesTries sorts and removes
 * duplicates; the other functions keep what they are given.
 */
#include "gestion/codes_groupe.h"

#include "data/app_database.h"

#include <algorithm>

QStringList codesTries(QStringList codes)
{
    std::sort(codes.begin(), codes.end());
    // unique removes only neighbours, hence the sort before it: b, a, b becomes a, b, b and then
    // a, b.
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

QStringList codesDuGroupe(const GroupeLocal &groupe)
{
    // Unreadable text gives an empty list, not an exception.
    const auto tableau = nlohmann::json::parse(groupe.permissions().toStdString(), nullptr, false);
    QStringList codes;
    if (!tableau.is_array())
        return codes;
    for (const auto &code : tableau) {
        if (code.is_string())
            codes.append(QString::fromStdString(code.get<std::string>()));
    }
    return codes;
}

nlohmann::ordered_json tableauCodes(const QStringList &codes)
{
    // Made an array explicitly, so that an empty list is written [] and not null.
    nlohmann::ordered_json tableau = nlohmann::ordered_json::array();
    for (const QString &code : codes)
        tableau.push_back(code.toStdString());
    return tableau;
}

QString texteCodes(const QStringList &codes)
{
    return QString::fromStdString(tableauCodes(codes).dump());
}
