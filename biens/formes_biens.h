#pragma once

#include <QDate>
#include <QString>

// The forms the property records are written in, locally and to the server.
namespace formes_biens {

// YYYY-MM-DD, the form of every date stored or sent.
QString dateIso(const QDate &date);
// The prefix ("VB-", "LOC-", "RB-") and the uuid's first six characters.
QString numero(const QString &prefixe, const QString &uuid);

} // namespace formes_biens
