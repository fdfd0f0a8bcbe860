#pragma once

#include "documents/document_simple.h"
#include "ui/rapports/elements_rapport.h"
#include "ui/rapports/periode_rapport.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

// Where the figures shown came from, as the offline banner and the document
// word it.
struct OrigineRapport
{
    bool horsLigne = false;
    bool local = false;
    QDateTime le;
};

// The offline banner's text; none when the figures come from the server.
std::optional<QString> texteHorsLigne(const OrigineRapport &origine);

// The text shared: the title, the period when the report has one, an empty
// line, then "label : value" for each line and each tile.
QString texteRapport(const QString &titre, const std::optional<PlageDates> &periode,
                     const std::vector<ElementRapport> &elements);

// The printable report: the lines as rows under their headings (none without
// a row), the tiles as totals, the origin when not from the server.
DocumentSimple documentRapport(IdentiteDoc identite, const QString &titre, const std::optional<PlageDates> &periode,
                               const OrigineRapport &origine, const std::vector<ElementRapport> &elements);
