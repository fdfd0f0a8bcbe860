/*
 * Fixes the code at "fne_refusee", so that only the message varies.
 */
#include "fne/fne_exception.h"

FneException::FneException(const QString &message)
    : GestionException(QStringLiteral("fne_refusee"), message)
{
}
