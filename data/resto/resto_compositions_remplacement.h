#pragma once

#include "data/tables/resto_compositions.h"

#include <functional>
#include <optional>
#include <vector>

// The replacement of a dish's or menu's whole composition in one
// transaction, so that no reader sees old and new lines of a parent together.
class RestoCompositionsRemplacement
{
public:
    RestoCompositionsRemplacement() = delete;

    struct Enfant
    {
        QString enfantUuid;
        qint64 quantiteMilli = 0;
        std::optional<QString> uniteMesure;
    };

    // Deletes every line of the parent, then inserts one line per child: a
    // child already in the composition keeps its line's uuid, a new one
    // takes nouvelUuid(). Refused ("donnees_invalides"), with nothing
    // written, for a child given twice, the parent itself or a quantity
    // below 1. Returns the lines as stored, in the order given.
    static std::vector<CompositionLocale> remplacer(const CompositionsLocalesTable &compositions, const QString &parentUuid,
                                                    const std::vector<Enfant> &enfants,
                                                    const std::function<QString()> &nouvelUuid);
};
