#pragma once

#include "caisse/correction_en_cours.h"
#include "caisse/effectif_cloture.h"
#include "caisse/ligne_historique_cloture.h"

#include <optional>
#include <vector>

class AppDatabase;

// The closing history of one till session: the declaration of its session
// row, then the server's steps by creation text and uuid, then this
// workstation's correction operations still to send, in queue order. A
// waiting change or withdrawal is listed only when it names a request
// already listed. No declaration line for a uuid that no session row has.
std::vector<LigneHistoriqueCloture> historiqueCloture(AppDatabase &db, const QString &sessionUuid);

// The request a later approval, refusal or withdrawal has not closed yet.
std::optional<CorrectionEnCours> correctionEnCours(const std::vector<LigneHistoriqueCloture> &lignes);

// The first declaration as the last approval leaves it: its amount, and the
// gap moved by as much, since the expected cash stays. An approval without
// amount leaves the declaration in force. None without a declaration line.
std::optional<EffectifCloture> effectifCloture(const std::vector<LigneHistoriqueCloture> &lignes);
