#pragma once

#include <QString>

// A server's identifier as it may go into a request path: a canonical UUID
// (8-4-4-4-12 hexadecimal digits), given back unchanged. Anything else would
// let the server's data choose the address, so it throws "uuid_invalide" and
// nothing is sent.
QString segmentUuid(const QString &identifiant);
