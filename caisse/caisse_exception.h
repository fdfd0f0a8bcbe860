#pragma once

#include "data/orvantis_exception.h"

// A refusal of the till: nothing was written. Screens show its message as
// it reads.
class CaisseException : public OrvantisException
{
public:
    CaisseException(QString code, QString message);

    // "CaisseException(code): message"
    const char *what() const noexcept override { return _texte.c_str(); }

    // A product uuid that no product has, or one not on sale.
    static CaisseException produitInconnu();

private:
    std::string _texte;
};
