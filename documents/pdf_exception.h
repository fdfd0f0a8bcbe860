#pragma once

#include "data/orvantis_exception.h"

// A printout that could not be built: unreadable fonts, a logo that is no
// image, content that does not fit a page, a code no barcode can carry.
class PdfException : public OrvantisException
{
public:
    using OrvantisException::OrvantisException;
};
