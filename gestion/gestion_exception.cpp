/*
 * Builds management refusals: a code and a message held by the base class, plus one text ready for
 * what().
 */
#include "gestion/gestion_exception.h"

// The base is built first and has already taken both parameters by move, so _texte must read them
// back through this->code() and this->message().
GestionException::GestionException(QString code, QString message)
    : OrvantisException(std::move(code), std::move(message))
    , _texte(QStringLiteral("GestionException(%1): %2").arg(this->code(), this->message()).toStdString())
{
}

GestionException GestionException::droitInsuffisant()
{
    return {QStringLiteral("droit_insuffisant"), QStringLiteral("Vous n'avez pas le droit d'effectuer cette action.")};
}
