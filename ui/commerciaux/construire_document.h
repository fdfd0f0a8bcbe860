#pragma once

#include "documents/document_simple.h"
#include "data/tables/documents.h"

class SessionController;

// A quote or an invoice as the printable document: its customer, its lines
// with their VAT rate and its totals in the company's base currency, issued
// by the signed-in user.
DocumentSimple construireDocument(SessionController &session, const DocumentLocal &document);

// 1800 gives "18 %", 550 gives "5.50 %", 0 gives "-".
QString tauxImprime(qint64 tvaCentiemes);
