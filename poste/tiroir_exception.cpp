/*
 * Passes the code "tiroir" and the unchanged message to the base exception.
 */
#include "poste/tiroir_exception.h"

TiroirException::TiroirException(const QString &message)
    : OrvantisException(QStringLiteral("tiroir"), message)
{
}
