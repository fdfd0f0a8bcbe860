#pragma once

#include <QStringList>

#include <nlohmann/json.hpp>

class GroupeLocal;

// A group's right codes as they are stored and sent: distinct, in ascending
// text order.
QStringList codesTries(QStringList codes);
// The codes of a group's stored "permissions" array; what is not a text in
// it is no code.
QStringList codesDuGroupe(const GroupeLocal &groupe);
// The codes as the JSON array the payloads carry, and its compact text,
// which "permissions" stores.
nlohmann::ordered_json tableauCodes(const QStringList &codes);
QString texteCodes(const QStringList &codes);
