#pragma once

#include <QString>

// The status words of the server's online replies that the workstation acts
// on; any other word is shown as it came.
namespace statuts_en_ligne {

// A stock transfer.
inline const QString transfertBrouillon = QStringLiteral("brouillon");
inline const QString transfertEnvoye = QStringLiteral("envoye");

// A withdrawal authorisation of the reserve.
inline const QString autorisationActive = QStringLiteral("active");
inline const QString autorisationEpuisee = QStringLiteral("epuisee");

} // namespace statuts_en_ligne
