#pragma once

#include "data/condition.h"
#include "data/tables/documents.h"

// What the commercial documents read, the same for a query run once and a
// watched one.
class DocumentsCommerciaux
{
public:
    // "devis" or "facture", by date text then uuid, newest first.
    static Selection documentsDuType(const DocumentsLocauxTable &documents, const QString &type);
    static Selection document(const DocumentsLocauxTable &documents, const QString &uuid);
    // The invoices still to be paid ("facture", "emise").
    static Selection facturesAPayer(const DocumentsLocauxTable &documents);
    // In the order of insertion, which is the order of entry: no column
    // orders the lines.
    static Selection lignesDuDocument(const DocumentLignesLocalesTable &lignes, const QString &documentUuid);
    // Newest first: the uniform UTC text of envoye_le sorts as time does.
    static Selection rappels(const RappelsClientsLocauxTable &rappels);
    static Selection rappelsDuDocument(const RappelsClientsLocauxTable &rappels, const QString &documentUuid);
};
