/*
 * Builds the unreadable-database exception, fixing its code to "base_illisible" whatever the
 * message.
 */
#include "data/base_illisible_exception.h"

BaseIllisibleException::BaseIllisibleException(const QString &message)
    : OrvantisException(QStringLiteral("base_illisible"), message)
{
}
