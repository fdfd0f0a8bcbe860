#pragma once

#include <QLatin1String>
#include <QString>

// The words the treasury tables and payloads share, written once.
namespace natures_tresorerie {

inline constexpr QLatin1String coffre("coffre");
inline constexpr QLatin1String guichet("guichet");
inline constexpr QLatin1String compte("compte");
// The status of a safe, counter or account in use.
inline constexpr QLatin1String actif("actif");
// The account type of a bank account; any other is the central cash desk.
inline constexpr QLatin1String banque("banque");
// A request still waiting for its decision.
inline constexpr QLatin1String enAttente("en_attente");
// A name the workstation does not know.
inline QString sansNom()
{
    return QStringLiteral("—");
}

} // namespace natures_tresorerie
