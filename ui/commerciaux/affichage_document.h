#pragma once

#include "data/tables/documents.h"

#include <QDate>
#include <QString>

// How the pages and the printout write a document's values.
namespace affichage_document {

// DD/MM/YYYY from the stored YYYY-MM-DD; empty when it is no date.
QString date(const QString &stockee);
// What the customer still owes on it.
qint64 reste(const DocumentLocal &document);
bool estFacture(const DocumentLocal &document);

} // namespace affichage_document
