#pragma once

#include <QString>

// The French name of an outbox operation type; an unknown type is spelt out
// from itself ("fne.certifier" gives "Fne certifier").
QString libelleOperation(const QString &type);

// What the user can do about a refusal code of the server.
QString conseilRefus(const QString &code);
