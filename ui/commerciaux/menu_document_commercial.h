#pragma once

#include "ui/commun/menu_document.h"

// The share-or-print button of a quote's or an invoice's page; the document
// is built again at each choice, so that it prints what is stored then.
class MenuDocumentCommercial : public MenuDocument
{
public:
    using MenuDocument::MenuDocument;
};
