#pragma once

#include "data/app_database.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ContexteLocal;
class RequeteSurveillee;

// The cancellation reasons, managed by holders of
// "resto.motifs_annulation.manage". Each change reads the reasons under the
// write lock, so that a code another writer just took counts.
class MotifsResto
{
public:
    explicit MotifsResto(const ContexteLocal &contexte);

    // A code is 1 to 50 of A-Z, a-z, 0-9, "_", "-", unique whatever the case
    // of the others' activity; a label 1 to 150 once trimmed. Gives the uuid.
    QString creer(const QString &code, const QString &libelle);
    // Sends and writes only what changed; nothing at all when nothing did.
    void modifier(const QString &uuid, const std::optional<QString> &libelle, const std::optional<bool> &actif);
    // Refused while a credit note names it: it is switched off instead.
    void supprimer(const QString &uuid);

    // Every one, unranked first, then by rank and label.
    std::unique_ptr<RequeteSurveillee> observer(std::function<void(const std::vector<MotifAnnulationLocal> &)> ecouteur);
    // The active ones, unranked first, then by rank.
    std::vector<MotifAnnulationLocal> actifs() const;

private:
    const ContexteLocal &_contexte;
    AppDatabase &_db;
};
