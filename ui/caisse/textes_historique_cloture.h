#pragma once

#include "caisse/ligne_historique_cloture.h"

#include <QString>

#include <optional>
#include <vector>

class Monnaie;

// How a till session's closing history reads as text, on screen and in its
// CSV copy.

// DD/MM/YYYY HH:MM in local time; empty without a date.
QString dateCloture(const std::optional<QDateTime> &date);

// "Declaration d'origine", "Demande de correction"...; an action the server
// names otherwise stays as it comes.
QString libelleActionCloture(const QString &action);

// The heading line, then one line a step with its eleven fields, each
// quoted with its own quotes doubled, joined by ";"; amounts with the
// currency's symbol. A field that begins with "=", "+", "-", "@", a tab or a
// carriage return begins with "'" before them. Nothing in it is translated.
QString csvHistoriqueCloture(const std::vector<LigneHistoriqueCloture> &lignes, const Monnaie &monnaie);
