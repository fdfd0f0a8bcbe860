#pragma once

#include "data/orvantis_exception.h"

// The refusal of a management operation: nothing was written. Pages show
// only its message.
class GestionException : public OrvantisException
{
public:
    GestionException(QString code, QString message);

    const char *what() const noexcept override { return _texte.c_str(); }

    // "droit_insuffisant" with the message every rights check gives.
    static GestionException droitInsuffisant();

private:
    std::string _texte;
};
