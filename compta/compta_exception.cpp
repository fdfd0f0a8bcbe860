/*
 * Gives each ComptaException the same code, compta_refusee; only the message varies.
 */
#include "compta/compta_exception.h"

ComptaException::ComptaException(const QString &message)
    : GestionException(QStringLiteral("compta_refusee"), message)
{
}
